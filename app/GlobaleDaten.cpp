/*
 * Defines the functions of the shared data. The three localisable constants pass a key, a default
 * text and the language to Resourcen::Lookup. SetzeFarben gives the four colours fixed RGB values,
 * and ResetAll puts every field back to the value the header declares.
 */
#include "GlobaleDaten.h"

#include "Resourcen.h"

namespace GlobaleDaten {

QString PimboloURL(const QString& language)
{
    return Resourcen::Lookup("GlobaleDaten.PimboloURL", "https://www.quellbark.de/en/pimbolo.html",
                             language);
}

QString QuellbarkURL(const QString& language)
{
    return Resourcen::Lookup("GlobaleDaten.QuellbarkURL", "https://www.quellbark.de/en/", language);
}

QString DokuDatei(const QString& language)
{
    return Resourcen::Lookup("GlobaleDaten.DokuDatei", "User guide.pdf", language);
}

QString KontaktAdresse()
{
    return QStringLiteral("info@quellbark.de");
}

void SetzeFarben()
{
    // Each colour is a fixed RGB triple; until this runs all four are black.
    Rot = QColor(250, 169, 147);
    Blau = QColor(193, 228, 235);
    Gelb = QColor(255, 249, 188);
    Gruen = QColor(226, 240, 136);
}

void ResetAll()
{
    PrefTonAusgabe = false;
    PrefAutoPlay = false;
    PrefFullscreen = false;
    PrefZeigeEnde = false;
    PrefSetsPfad.clear();
    AktSpielArt = 0;
    AktSpielSet = 0;
    LokalesVerzeichnis = false;
    DokuAvailable = false;
    SetName.fill(QString());
    SetRandom.fill(false);
    SetKeyPress.fill(false);
    SetLetter.fill(false);
    SetMemory.fill(false);
    SetNumbers.fill(false);
    BildName.fill(QString());
    BildPfad.fill(QString());
    BildAnzahl = 0;
    TonPfad.fill(QString());
    TonAnzahl = 0;
    // Back to black, the same as before SetzeFarben has ever run.
    Rot = Blau = Gelb = Gruen = QColor(0, 0, 0);
}

} // namespace GlobaleDaten
