#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The rules of "Find same pictures" without a display: the choice of the board, the layout of
// the cards in the window's area, the deal and the player's turns. The window owns one, paints
// the cards from its state and carries out what a turn asks of it (MemoryBoard::View).
class MemoryBoard
{
public:
    // The window has this many card controls; the big board uses all of them.
    static constexpr int KartenZahl = 48;
    // Fewer pictures than this in the set give no board at all.
    static constexpr int MindestBilder = 6;

    enum class Brett { Keines, Klein, Gross };

    // What a turn asks of the window. Repaints happen in the order the turn asks for them,
    // because painting a solved card switches the timer off.
    class View
    {
    public:
        virtual ~View() = default;
        virtual void ShowAnswerAus() = 0;        // the timer off
        virtual void ShowAnswerEinmal() = 0;     // the timer on as a single shot
        virtual void KarteNeuZeichnen(std::int64_t k) = 0;
        virtual void FensterNeuZeichnen() = 0;
        virtual void SpieleTon() = 0;
    };

    // The board for a set of bildAnzahl pictures and the kind of game: the big one needs
    // kind 5 and at least 24 pictures, the small one at least 6 pictures.
    static Brett BrettFuer(std::int64_t bildAnzahl, std::int64_t spielArt);
    // Sets MemoryBreite, MemoryHoehe and MemoryAnzahl for the board (nothing for Keines).
    void SetzeBrett(Brett brett);
    // The message for a set with too few pictures, in the user's language.
    static QString ZuWenigBilderText();

    // The card side for an area of w x h pixels, f the vertical offset of the menu bar.
    static int KartenSeite(int w, int h, int f, std::int64_t breite, std::int64_t hoehe);
    // The places of cards 0 to breite x hoehe - 1, row by row, for an area of w x h pixels.
    static std::vector<QRect> KartenPlaetze(int w, int h, int f, std::int64_t breite, std::int64_t hoehe);
    // The layout of the current board (SetzeGroesse): the places of the cards in play, or
    // nothing when the card side equals LetztBreite (then no card moves).
    std::optional<std::vector<QRect>> SetzeGroesse(int w, int h, int f);

    // A new deal of MemoryAnzahl / 2 consecutive pictures of the set, each on two cards.
    void SetzeBilder();
    // Puts picture nr on the next free card from the running position pos on.
    void SetzeEinBild(std::int64_t nr, std::int64_t& pos);
    // The colour of the face-up cards of this deal.
    void SetzeHintergrund();

    // The player's click on card a.
    void TesteBild(std::int64_t a, View& view);
    // The timer ran out: the cards of a mismatched pair turn back.
    void ShowAnswerAbgelaufen();

    std::int64_t CalcOffenAnzahl() const;
    // The lowest index of an open card; 0 when none is open.
    std::int64_t GetLetztOffen() const;
    // True when every card in play is solved (also with no card in play).
    bool KomplettGeloest() const;

    // Counts the deals, so that a cache of the dealt pictures sees when a new one came.
    std::uint64_t DealNummer() const { return dealNummer_; }

    // The state of the board. Entries 0 to MemoryAnzahl - 1 are in play; entry 48 is never used.
    QColor AktFarbe;
    std::array<std::int64_t, KartenZahl + 1> Bilder{};
    std::array<bool, KartenZahl + 1> Geloest{};
    std::array<bool, KartenZahl + 1> Offen{};
    std::int64_t MemoryAnzahl = 0;
    std::int64_t MemoryHoehe = 0;
    std::int64_t MemoryBreite = 0;
    std::int64_t LetztBreite = 0;

private:
    static bool ImSpielfeld(std::int64_t k) { return k >= 0 && k < KartenZahl; }

    std::uint64_t dealNummer_ = 0;
};
