#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

// The sets folder and the picture and sound lists of a set: plain functions that app uses to
// build GlobaleDaten's lists, kept apart so that tests can run them on fixture folders. Paths
// and names are held as StoredText, so a name that is no UTF-8 keeps its bytes, and every
// look at the disk goes through LocalFile.
namespace SetsFolder {

// One entry of a folder as the lists and the preferences window take it.
struct Eintrag
{
    QString name; // the file name with its extension
    QString pfad; // the folder's path joined with the name
    QString typ;  // the name of the program's file type; "" for a folder and for no type
};

// The name of the folder of set n inside the sets folder: "Set 3".
QString SetOrdnerName(std::int64_t set);
// A folder's path joined with the name of an entry, as text (nothing is looked up).
QString Pfad(const QString& folder, const QString& name);
// The folder of a set inside the sets folder; an empty sets folder path stands for appFolder.
QString SetOrdnerPfad(const QString& setsPfad, std::int64_t set, const QString& appFolder);
// True when path is a folder whose entries can be listed (links followed).
bool IstListbar(const QString& path);
// True when the folder holds an entry named "Set 1" (of any kind), which makes it a sets folder.
bool HatErstesSet(const QString& folder);
// True for a Mac's companion file "._Name" that holds the resource fork of "Name": its name
// begins with "._" and its content with the AppleDouble signature 00 05 16 07.
bool IstAppleDouble(const QString& name, const QString& path);
// The entries of a folder in the order the program shows and lists them: by name, whatever the
// letter case, hidden entries included. Left out: dangling links and whatever is neither a
// file nor a folder (a FIFO, a device), and the Mac's AppleDouble companions.
QVector<Eintrag> Eintraege(const QString& folder);
// Fills BildListe and TonListe from the entries of the folder, in that order, at most 255 of
// each; entries beyond the new counts keep what they held. A folder that can't be listed gives
// empty lists.
void ErstelleListen(const QString& setOrdner);
// The message of the fatal end for the set with the number given as text.
QString FatalText(const QString& setNummer);

} // namespace SetsFolder
