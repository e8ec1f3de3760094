#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

// What the preferences window knows about the sets folder on disk: where it is, what its
// button shows, what a set folder holds and whether a chosen folder can serve as sets folder.
// The path is resolved from GlobaleDaten::PrefSetsPfad on every call, never kept.
namespace SetFolderView {

// The sets folder: PrefSetsPfad, or the application's folder when that is empty.
QString SetsFolderPath();

// The sets folder's own name as a person sees it, or "..." when it does not exist.
QString SetsButtonCaption();

// The folder of set n ("Set n" in the sets folder).
QString SetFolderPath(std::int64_t n);

// True when the folder of set n exists and is a folder (not a file).
bool SetFolderExists(std::int64_t n);

// The message shown when the folder of set n is missing; the application ends after it.
QString MissingSetFolderMessage(std::int64_t n);

// One row of a set's file list.
struct FileRow
{
    QString name;     // the full file name with its extension, held as StoredText
    QString typeName; // the program's file type, e.g. "Picture (PNG)"
};

// The items of a folder that are of one of the program's file types, in folder order (the
// entries sorted by name, the same order in which the game lists are built; a Mac's AppleDouble
// companions left out as there). Empty for a folder that does not exist.
QVector<FileRow> ListFolder(const QString& folder);

// Outcome of choosing a folder as the sets folder.
enum class ChosenFolder {
    Ignored,  // the chooser was cancelled or the folder does not exist
    Accepted, // it holds an item named "Set 1" (a file of that name passes as well)
    NoSets,   // it holds no "Set 1"
};
ChosenFolder CheckChosenFolder(const QString& folder);

} // namespace SetFolderView
