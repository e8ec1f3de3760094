/*
 * Holds the rules of the memory board: which board a set allows, how big the cards are and where
 * they stand, how pictures are dealt in pairs, and how a click changes the open, solved and
 * picture arrays. SetzeBrett has to run before the layout and the deal, because both read
 * MemoryBreite, MemoryHoehe and MemoryAnzahl. SetzeGroesse keeps the last card side in
 * LetztBreite. TesteBild reports each change through View, so the window repaints and starts or
 * stops its timer in step with the turn.
 */
#include "MemoryBoard.h"

#include "GameRules.h"
#include "GlobaleDaten.h"
#include "Platform.h"
#include "Resourcen.h"

#include <algorithm>
#include <cmath>

MemoryBoard::Brett MemoryBoard::BrettFuer(std::int64_t bildAnzahl, std::int64_t spielArt)
{
    // KartenZahl / 2 is 24: in kind 5 a set of 24 pictures gets the big board, while one of 23
    // gets only the small one.
    if (bildAnzahl >= KartenZahl / 2 && spielArt == 5)
        return Brett::Gross;
    if (bildAnzahl >= MindestBilder)
        return Brett::Klein;
    return Brett::Keines;
}

void MemoryBoard::SetzeBrett(Brett brett)
{
    if (brett == Brett::Gross) {
        MemoryBreite = 8;
        MemoryHoehe = 6;
        MemoryAnzahl = 48;
    } else if (brett == Brett::Klein) {
        MemoryBreite = 4;
        MemoryHoehe = 3;
        MemoryAnzahl = 12;
    }
}

QString MemoryBoard::ZuWenigBilderText()
{
    return Resourcen::GameMemory01A() + QString::number(MindestBilder) + Resourcen::GameMemory01B()
           + QStringLiteral("\r\r") + Resourcen::GameMemory01C();
}

int MemoryBoard::KartenSeite(int w, int h, int f, std::int64_t breite, std::int64_t hoehe)
{
    // A row of breite cards with breite + 1 gaps of a seventh of a card is (8 breite + 1) / 7
    // cards wide; w = 800 and breite = 8 give trunc(5600 / 65) = 86. The height adds the offset f
    // back before the same division.
    const double sW = std::trunc(7.0 * w / double(8 * breite + 1));
    const double sH = std::trunc(7.0 * (double(h) + f) / double(8 * hoehe + 1));
    return int(std::min(sW, sH));
}

std::vector<QRect> MemoryBoard::KartenPlaetze(int w, int h, int f, std::int64_t breite, std::int64_t hoehe)
{
    const int l = KartenSeite(w, h, f, breite, hoehe);
    // The gap between the cards and at the edges is a seventh of a card, kept as a fraction.
    const double gap = l / 7.0;
    // The gaps are summed and truncated once, then the cards are added: l = 86 and breite = 8 give
    // trunc(9 * 86 / 7) = 110, plus 688, which is 798.
    const double totW = std::trunc(double(breite + 1) * l / 7.0) + double(breite) * l;
    const double totH = std::trunc(double(hoehe + 1) * l / 7.0) + double(hoehe) * l;
    // Halving truncates toward zero, also for a board taller than the area.
    const double x0 = std::trunc((w - totW) / 2.0);
    const double y0 = std::trunc((h - totH) / 2.0);
    const double top0 = std::trunc(y0 + gap);

    std::vector<QRect> places;
    places.reserve(std::size_t(std::max<std::int64_t>(0, breite * hoehe)));
    for (std::int64_t i = 0; i < hoehe; ++i) {
        for (std::int64_t j = 0; j < breite; ++j) {
            // Each edge comes from the fractional gap, so truncation never adds up along a row; f
            // moves every row down by the menu bar's offset.
            const int left = int(std::trunc(x0 + gap + (gap + l) * double(j)));
            const int top = int(std::trunc(top0 + (gap + l) * double(i) + f));
            places.emplace_back(left, top, l, l);
        }
    }
    return places;
}

std::optional<std::vector<QRect>> MemoryBoard::SetzeGroesse(int w, int h, int f)
{
    const int l = KartenSeite(w, h, f, MemoryBreite, MemoryHoehe);
    if (l == LetztBreite)
        return std::nullopt;
    // LetztBreite starts at 0, so the first layout with a positive card side always returns
    // places.
    LetztBreite = l;
    return KartenPlaetze(w, h, f, MemoryBreite, MemoryHoehe);
}

void MemoryBoard::SetzeBilder()
{
    for (std::int64_t k = 0; k < MemoryAnzahl; ++k) {
        Offen[std::size_t(k)] = false;
        Bilder[std::size_t(k)] = -1;
        Geloest[std::size_t(k)] = false;
    }
    const std::int64_t paare = MemoryAnzahl / 2;
    // spanne counts the possible starts: 30 pictures on the big board (24 pairs) give 6, so start
    // is 0 to 6 and pictures start to start + 23 are dealt.
    const double spanne = double(GlobaleDaten::BildAnzahl - paare);
    // With r in [0, 1) start stays within the list; the clamp only guards against a random
    // source outside that range, or a list that shrank below the board.
    const double start = std::clamp(std::round(CurrentPlatform().Random() * spanne), 0.0, std::max(0.0, spanne));
    std::int64_t pos = 0;
    for (std::int64_t e = 0; e < paare; ++e) {
        // Both calls place the same picture number, so each picture of the deal lands on two
        // cards, and pos keeps running between them.
        SetzeEinBild(std::int64_t(start) + e, pos);
        SetzeEinBild(std::int64_t(start) + e, pos);
    }
    ++dealNummer_;
}

void MemoryBoard::SetzeEinBild(std::int64_t nr, std::int64_t& pos)
{
    if (MemoryAnzahl <= 0)
        return;
    // The step is 0 to MemoryAnzahl cards from the last place, and one subtraction brings it back
    // onto the board; taken cards are then skipped forward, wrapping to 0.
    const double schritt = std::round(CurrentPlatform().Random() * double(MemoryAnzahl));
    pos += std::int64_t(std::clamp(schritt, 0.0, double(MemoryAnzahl)));
    if (pos >= MemoryAnzahl)
        pos -= MemoryAnzahl;
    // Every placement of a deal finds a free card: a deal puts exactly MemoryAnzahl pictures.
    for (std::int64_t geprueft = 0; Bilder[std::size_t(pos)] >= 0 && geprueft < MemoryAnzahl; ++geprueft) {
        ++pos;
        if (pos >= MemoryAnzahl)
            pos = 0;
    }
    Bilder[std::size_t(pos)] = nr;
}

void MemoryBoard::SetzeHintergrund()
{
    AktFarbe = GameRules::GetZufallsFarbe();
}

void MemoryBoard::TesteBild(std::int64_t a, View& view)
{
    if (!ImSpielfeld(a))
        return;
    const std::size_t ka = std::size_t(a);
    // n counts the cards open before this click, and the branches handle zero, one and two open
    // cards.
    const std::int64_t n = CalcOffenAnzahl();
    view.ShowAnswerAus();
    if (n == 0) {
        // A click with no card open on a fully solved board starts a new deal with a new colour
        // instead of opening the card.
        if (KomplettGeloest()) {
            SetzeBilder();
            SetzeHintergrund();
            view.FensterNeuZeichnen();
        } else {
            Offen[ka] = true;
        }
    } else if (n == 1) {
        view.ShowAnswerEinmal();
        const std::int64_t g = GetLetztOffen();
        const std::size_t kg = std::size_t(g);
        // Clicking the one open card again closes it.
        if (a == g) {
            Offen[kg] = false;
            view.KarteNeuZeichnen(g);
        } else {
            Offen[ka] = true;
            // A match marks both cards solved and closed and plays the sound. A mismatch leaves
            // both open until the single-shot timer started above runs out.
            if (Bilder[kg] == Bilder[ka]) {
                Geloest[kg] = true;
                Offen[kg] = false;
                view.KarteNeuZeichnen(g);
                Geloest[ka] = true;
                Offen[ka] = false;
                view.SpieleTon();
                view.KarteNeuZeichnen(a);
            }
        }
    } else if (n == 2) {
        // When two cards are open, this click closes both (lowest index first), and the clicked
        // card itself stays closed.
        std::int64_t g = GetLetztOffen();
        Offen[std::size_t(g)] = false;
        view.KarteNeuZeichnen(g);
        g = GetLetztOffen();
        Offen[std::size_t(g)] = false;
        view.KarteNeuZeichnen(g);
    }
    // The clicked card is repainted in every branch, also after a new deal.
    view.KarteNeuZeichnen(a);
}

void MemoryBoard::ShowAnswerAbgelaufen()
{
    // With fewer than two cards open the second step falls on card 0, which is closed then.
    Offen[std::size_t(GetLetztOffen())] = false;
    Offen[std::size_t(GetLetztOffen())] = false;
}

std::int64_t MemoryBoard::CalcOffenAnzahl() const
{
    std::int64_t anzahl = 0;
    for (std::int64_t k = 0; k < MemoryAnzahl; ++k) {
        if (Offen[std::size_t(k)])
            ++anzahl;
    }
    return anzahl;
}

std::int64_t MemoryBoard::GetLetztOffen() const
{
    for (std::int64_t k = 0; k < MemoryAnzahl; ++k) {
        if (Offen[std::size_t(k)])
            return k;
    }
    return 0;
}

bool MemoryBoard::KomplettGeloest() const
{
    for (std::int64_t k = 0; k < MemoryAnzahl; ++k) {
        if (!Geloest[std::size_t(k)])
            return false;
    }
    return true;
}
