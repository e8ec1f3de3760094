/*
 * Rules of the number game without a display: the layout, the reading of a typed key, the choice
 * of each turn, the guesses and the hint. A correct guess runs RichtigeAntwort, which picks new
 * values with SetzeAktWerte before SetzeBilder shows them. The hint timer is reached only through
 * HinweisUhr: SetzeBilder switches it off and starts it once, and RemoveWrong starts it again only
 * when it hides a button.
 */
#include "ZahlenRaten.h"

#include "GameRules.h"
#include "GlobaleDaten.h"
#include "Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>
#if defined(__APPLE__)
#include <xlocale.h> // strtod_l
#endif

namespace {

// Division in floating point, quotient cut toward zero.
std::int64_t TruncDiv(std::int64_t a, std::int64_t b)
{
    // The quotient is cut toward zero, not floored: TruncDiv(-5, 9) is 0, not -1.
    return std::int64_t(std::trunc(double(a) / double(b)));
}

QRect Rect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
{
    return QRect(int(x), int(y), int(w), int(h));
}

} // namespace

ZahlenLayout BerechneZahlenLayout(std::int64_t W, std::int64_t H, std::int64_t f)
{
    ZahlenLayout layout;
    // For an 800 x 600 window: b = trunc(730 / 9) = 81, pW = trunc(758 / 5) = 151, pH = trunc(469
    // / 3) = 156, so v = 151.
    const std::int64_t b = TruncDiv(W - 70, 9);
    const std::int64_t pW = TruncDiv(W - 42, 5);
    // The 15 is taken off whether the menu bar shows or not.
    const std::int64_t pH = TruncDiv(H - b - 35 - 15, 3);
    const std::int64_t v = std::min(pH, pW);
    layout.knopfSeite = b;
    layout.bildSeite = v;
    for (int k = 1; k <= ZahlenRaten::Plaetze; ++k) {
        const int row = (k - 1) / 5;
        const int column = (k - 1) % 5;
        // Rows of five, 7 pixels apart: place 7 is row 1, column 1, at x = 7 + 158 = 165 and y = f
        // + 165 for v = 151.
        layout.bild[k] = Rect(7 + column * (v + 7), f + 7 + row * (v + 7), v, v);
    }
    // With b = 81, button 9 starts at x = 7 + 8 * 88 = 711 and ends at 792.
    for (int i = 1; i <= ZahlenRaten::Zahlen; ++i)
        layout.knopf[i] = Rect(7 + (i - 1) * (b + 7), H - b - 7, b, b);
    return layout;
}

double TextZahlWert(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    const char* p = latin.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digitsStart = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    bool anyDigit = p != digitsStart;
    // A fraction alone is a number too: ".5" reads as 0.5.
    if (*p == '.') {
        const char* fraction = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        anyDigit = anyDigit || p != fraction;
    }
    // A sign or point with no digit, as in "-" or ".", is no number.
    if (!anyDigit)
        return 0.0;
    // The exponent is taken only when a digit follows it: "2e+" reads as 2.
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (*e >= '0' && *e <= '9') {
            p = e;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
    }
    // The prefix found above, converted in the C locale whatever the user's locale is: plain
    // strtod follows LC_NUMERIC, and under a decimal comma it would read "3.5" as 3.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string number(start, p);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

ZahlenRaten::ZahlenRaten(HinweisUhr& uhr)
    : uhr_(uhr)
{
    bildSichtbar_.fill(true);
    knopfSichtbar_.fill(true);
    bildSichtbar_[0] = false;
    knopfSichtbar_[0] = false;
}

bool ZahlenRaten::BildSichtbar(std::int64_t k) const
{
    return k >= 1 && k <= Plaetze && bildSichtbar_[std::size_t(k)];
}

bool ZahlenRaten::KnopfSichtbar(std::int64_t i) const
{
    return i >= 1 && i <= Zahlen && knopfSichtbar_[std::size_t(i)];
}

std::optional<ZahlenLayout> ZahlenRaten::SetzeGroesse(std::int64_t W, std::int64_t H, std::int64_t f)
{
    ZahlenLayout layout = BerechneZahlenLayout(W, H, f);
    // LetztBildGroesse starts at 0, so the first layout with a non-zero side is always returned.
    if (layout.bildSeite == LetztBildGroesse)
        return std::nullopt;
    LetztBildGroesse = layout.bildSeite;
    return layout;
}

void ZahlenRaten::SetzeAktWerte()
{
    AktZahl = GameRules::GetZufallsIndex(Zahlen) + 1;
    // Drawn even for a list of one or none: an empty set gives 0 or -1, which names no picture.
    const double r = CurrentPlatform().Random();
    const double n = double(GlobaleDaten::BildAnzahl);
    // For ten pictures and r = 0.96 the index is round(8.64) = 9. The bounds are ordered with min
    // and max because n - 1 is -1 for an empty set.
    const double index = std::round(r * (n - 1.0));
    AktBild = std::int64_t(std::clamp(index, std::min(0.0, n - 1.0), std::max(0.0, n - 1.0)));
    ++zug_;
}

std::int64_t ZahlenRaten::ZufallsPlatz(double r)
{
    // r = 0.5 gives trunc(8.5) = 8; an r near 1 is held at 15.
    return std::clamp<std::int64_t>(std::int64_t(std::clamp(r * 15.0 + 1.0, 1.0, 15.0)), 1, Plaetze);
}

std::int64_t ZahlenRaten::ZufallsStartZahl(double r)
{
    return std::clamp<std::int64_t>(std::int64_t(std::clamp(r * 9.0 + 1.0, 1.0, 9.0)), 1, Zahlen);
}

void ZahlenRaten::SetzeBilder()
{
    uhr_.Aus();
    for (int k = 1; k <= Plaetze; ++k)
        bildSichtbar_[k] = false;
    // At most nine of the fifteen places are taken, so the walk to a free place always ends.
    const std::int64_t copies = std::clamp<std::int64_t>(AktZahl, 0, Zahlen);
    for (std::int64_t copy = 0; copy < copies; ++copy) {
        std::int64_t k = ZufallsPlatz(CurrentPlatform().Random());
        // A taken place passes the copy upwards, wrapping from 15 to 1.
        while (bildSichtbar_[std::size_t(k)])
            k = k == Plaetze ? 1 : k + 1;
        bildSichtbar_[std::size_t(k)] = true;
    }
    for (int i = 1; i <= Zahlen; ++i)
        knopfSichtbar_[i] = true;
    uhr_.StarteEinmal();
}

ZahlenRaten::Ergebnis ZahlenRaten::RateKnopf(std::int64_t n)
{
    // The match is checked before the range, so the range test only guards the array index of a
    // wrong guess.
    if (n == AktZahl) {
        RichtigeAntwort();
        return Ergebnis::Richtig;
    }
    if (n < 1 || n > Zahlen)
        return Ergebnis::Nichts;
    // Clicking a button that is already hidden still counts as Falsch.
    knopfSichtbar_[std::size_t(n)] = false;
    return Ergebnis::Falsch;
}

ZahlenRaten::Ergebnis ZahlenRaten::RateTaste(const QString& key)
{
    const double v = TextZahlWert(key);
    // "7" and "7.0" both match 7. "3.5" hides button 3, and "0.5" hides nothing yet is Falsch.
    if (v == double(AktZahl)) {
        RichtigeAntwort();
        return Ergebnis::Richtig;
    }
    if (v > 0.0 && v < 10.0) {
        // A fraction below 1 names no button.
        const std::int64_t n = std::int64_t(v);
        if (n >= 1)
            knopfSichtbar_[std::size_t(n)] = false;
        return Ergebnis::Falsch;
    }
    return Ergebnis::Nichts;
}

void ZahlenRaten::RichtigeAntwort()
{
    GameRules::SpieleTon();
    SetzeAktWerte();
    SetzeBilder();
}

void ZahlenRaten::RemoveWrong()
{
    const std::int64_t s = ZufallsStartZahl(CurrentPlatform().Random());
    std::int64_t i = s;
    // Each of the nine numbers is visited once, starting at s. For s = 9 with AktZahl 9, the walk
    // goes on from 1.
    do {
        if (knopfSichtbar_[std::size_t(i)] && i != AktZahl) {
            knopfSichtbar_[std::size_t(i)] = false;
            uhr_.StarteEinmal();
            return;
        }
        i = i == Zahlen ? 1 : i + 1;
    } while (i != s);
}
