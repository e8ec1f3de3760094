#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

// The program's reads of files whose paths may hold bytes that are not UTF-8 (see StoredText):
// every path goes to the system as its stored bytes. A path that names no regular file (a FIFO,
// a device, a folder, a dangling link) is never opened for reading, so nothing can block on it.
namespace LocalFile {

// The bytes of a path as the system takes them.
QByteArray SystemPath(const QString& path);

enum class Kind { Missing, RegularFile, Folder, Other };
// What the path names, links followed.
Kind KindOf(const QString& path);
bool IsRegularFile(const QString& path);
bool IsFolder(const QString& path);

// Opens the regular file at path for reading into file (which takes the descriptor). False, with
// file left closed, for anything that is not a regular file or can't be read.
bool OpenForReading(QFile& file, const QString& path);

// The size in bytes of the regular file at path; -1 for anything else.
qint64 RegularFileSize(const QString& path);

// The names of a folder's entries, "." and ".." left out, in the order the system gives them;
// each name as StoredText holds it. Empty when the folder can't be listed.
QStringList EntryNames(const QString& folder);

} // namespace LocalFile
