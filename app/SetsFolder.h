#pragma once

#include <QFileInfoList>
#include <QString>

#include <cstdint>

// The sets folder and the picture and sound lists of a set: plain functions that app uses to
// build GlobaleDaten's lists, kept apart so that tests can run them on fixture folders.
namespace SetsFolder {

// The name of the folder of set n inside the sets folder: "Set 3".
QString SetOrdnerName(std::int64_t set);
// The folder of a set inside the sets folder; an empty sets folder path stands for appFolder.
QString SetOrdnerPfad(const QString& setsPfad, std::int64_t set, const QString& appFolder);
// True when path is a folder whose entries can be listed (links followed).
bool IstListbar(const QString& path);
// The entries of a folder in the order the program shows and lists them: by name, whatever the
// letter case, hidden entries included, dangling links left out.
QFileInfoList Eintraege(const QString& folder);
// Fills BildListe and TonListe from the entries of the folder, in name order (letter case ignored), at most 255 of
// each; entries beyond the new counts keep what they held. A folder that can't be listed gives
// empty lists.
void ErstelleListen(const QString& setOrdner);
// The message of the fatal end for the set with the number given as text.
QString FatalText(const QString& setNummer);

} // namespace SetsFolder
