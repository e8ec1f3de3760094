#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Where the number game puts its fifteen picture places and nine number buttons in a window
// of W x H pixels, in window coordinates: the picture side v, the button side b, and the rectangles of picture k
// (1..15) and button i (1..9). Index 0 of both arrays is unused.
struct ZahlenLayout
{
    std::int64_t bildSeite = 0;  // v
    std::int64_t knopfSeite = 0; // b, also the caption size of the buttons
    std::array<QRect, 16> bild{};
    std::array<QRect, 10> knopf{};
};

// The layout rule: buttons b = trunc((W - 70) / 9) square along the bottom edge; pictures
// v = min(trunc((W - 42) / 5), trunc((H - b - 50) / 3)) square in three rows of five from the
// top left, shifted down by the offset f (the menu bar's 15 pixels while it shows). Nothing
// is centred or clamped.
ZahlenLayout BerechneZahlenLayout(std::int64_t W, std::int64_t H, std::int64_t f);

// The numeric value of a text as the classic text-to-number conversion reads it: leading
// blanks skipped, then the longest decimal number at the start (sign, digits, fraction,
// exponent); 0 when the text does not start with a number.
double TextZahlWert(const QString& text);

// The rules of "Guess Numbers" without a display: the turn (how many copies of which picture
// on which places), the guesses by button and by key, the hint that hides one wrong number at
// a time, and the layout with its guard against moving controls for an unchanged picture side.
// The window owns the controls and the timer and mirrors this state onto them.
class ZahlenRaten
{
public:
    static constexpr int Plaetze = 15;
    static constexpr int Zahlen = 9;
    static constexpr int HinweisPeriodeMs = 10000;

    // The hint timer as the rules see it: started as a single shot, or switched off.
    class HinweisUhr
    {
    public:
        virtual ~HinweisUhr() = default;
        virtual void StarteEinmal() = 0;
        virtual void Aus() = 0;
    };

    enum class Ergebnis { Nichts, Falsch, Richtig };

    explicit ZahlenRaten(HinweisUhr& uhr);

    // The number to guess (1..9), the turn's index into the picture list (may name no
    // picture: -1 or 0 for an empty set), the picture side of the last layout.
    std::int64_t AktZahl = 0;
    std::int64_t AktBild = 0;
    std::int64_t LetztBildGroesse = 0;

    // Counts the turns picked so far, so the window knows when to open a new picture.
    int Zug() const { return zug_; }

    bool BildSichtbar(std::int64_t k) const;
    bool KnopfSichtbar(std::int64_t i) const;

    // The layout for the window's present size, or nothing when the picture side equals the
    // last one (then no control moves). A new side is remembered before anything moves.
    std::optional<ZahlenLayout> SetzeGroesse(std::int64_t W, std::int64_t H, std::int64_t f);

    // Picks the next turn's number and picture.
    void SetzeAktWerte();
    // Shows the turn: AktZahl random places, each taken place passing the copy on to the next
    // free one upwards; all nine buttons; the hint timer restarted.
    void SetzeBilder();

    // A click on button n.
    Ergebnis RateKnopf(std::int64_t n);
    // A key with the given text.
    Ergebnis RateTaste(const QString& key);
    // A random sound, the next turn's values, the next turn shown.
    void RichtigeAntwort();

    // The hint: hides the first visible wrong button at or after a random start, cyclically,
    // and restarts the timer; with no wrong button left it hides nothing and leaves the timer.
    void RemoveWrong();

    // A place (1..15) from a random number, and a number (1..9) likewise.
    static std::int64_t ZufallsPlatz(double r);
    static std::int64_t ZufallsStartZahl(double r);

private:
    HinweisUhr& uhr_;
    // Index 0 unused. Controls are visible as designed until the first turn is shown.
    std::array<bool, Plaetze + 1> bildSichtbar_{};
    std::array<bool, Zahlen + 1> knopfSichtbar_{};
    int zug_ = 0;
};
