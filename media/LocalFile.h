#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

// Tells one version of a file from another: a file replaced, removed or written anew in place.
// The inode's change time moves with every write, also one that keeps the size and sets the
// modification time back (a copy that keeps times, a file system with coarse times).
struct FileStamp
{
    qint64 size = -1; // -1: no file
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;

    // The file at path as it is now, links followed.
    static FileStamp Of(const QString& path);
    // The file open as fd as it is now.
    static FileStamp OfOpen(int fd);
    bool operator==(const FileStamp& other) const
    {
        return size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs
               && inode == other.inode;
    }
};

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

// Opens the regular file at path with the given open(2) access flags (O_RDONLY, O_WRONLY):
// the descriptor, or -1 for anything that is not a regular file. Opened without blocking, so that
// a FIFO without a peer can't hold the program, and checked on the descriptor itself, so that
// nothing can be swapped in between. size, when given, gets the file's size. On -1, errno tells
// why the file did not open, or is 0 for a path that opened but names no regular file.
int OpenRegular(const QString& path, int accessFlags, qint64* size = nullptr);

// Opens the regular file at path for reading into file (which takes the descriptor). False, with
// file left closed, for anything that is not a regular file or can't be read.
bool OpenForReading(QFile& file, const QString& path);

// The size in bytes of the regular file at path; -1 for anything else.
qint64 RegularFileSize(const QString& path);

// The names of a folder's entries, "." and ".." left out, in the order the system gives them;
// each name as StoredText holds it. Empty when the folder can't be listed.
QStringList EntryNames(const QString& folder);

} // namespace LocalFile
