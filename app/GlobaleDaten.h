#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

// The shared state of the whole application: options, the table of the five game sets, the
// current kind of game and set, the picture and sound lists of the current set and the four
// background colours. One copy for the whole run; every part reads and writes it directly.
namespace GlobaleDaten {

// Options, stored in the preference file.
inline bool PrefTonAusgabe = false;
inline bool PrefAutoPlay = false;
inline bool PrefFullscreen = false;
inline bool PrefZeigeEnde = false;
inline QString PrefSetsPfad;
inline std::int64_t AktSpielArt = 0;
inline std::int64_t AktSpielSet = 0;

// Flags found at start-up.
inline bool LokalesVerzeichnis = false;
inline bool DokuAvailable = false;

// The set table: entry i (1 to 5) describes set i; entries 0 and 6 stay unused.
constexpr int SetUpperBound = 6;
inline std::array<QString, SetUpperBound + 1> SetName;
inline std::array<bool, SetUpperBound + 1> SetRandom{};
inline std::array<bool, SetUpperBound + 1> SetKeyPress{};
inline std::array<bool, SetUpperBound + 1> SetLetter{};
inline std::array<bool, SetUpperBound + 1> SetMemory{};
inline std::array<bool, SetUpperBound + 1> SetNumbers{};

// The picture and sound lists of the current set: entries 0 to count - 1 are valid; entries
// beyond the count keep whatever an earlier set left there.
constexpr int ListUpperBound = 256;
constexpr int MaxListEntries = 255;
inline std::array<QString, ListUpperBound + 1> BildName;
inline std::array<QString, ListUpperBound + 1> BildPfad;
inline std::int64_t BildAnzahl = 0;
inline std::array<QString, ListUpperBound + 1> TonPfad;
inline std::int64_t TonAnzahl = 0;

// The background colours of the game windows: black until start-up sets them.
inline QColor Rot{0, 0, 0};
inline QColor Blau{0, 0, 0};
inline QColor Gelb{0, 0, 0};
inline QColor Gruen{0, 0, 0};

// Sets the four background colours, in the order Rot, Blau, Gelb, Gruen (done at start-up).
void SetzeFarben();

// Localisable constants (the language argument is always empty: the user's language).
QString PimboloURL(const QString& language = QString());
QString QuellbarkURL(const QString& language = QString());
QString DokuDatei(const QString& language = QString());

// The maker's contact address for the mail link.
QString KontaktAdresse();

// Gives every field its initial value again, as at process start (used by tests).
void ResetAll();

} // namespace GlobaleDaten
