/*
 * Gives the program its file access through POSIX calls on each path's stored bytes (SystemPath):
 * stamps that tell versions of a file apart, what a path names, opening, sizes and folder
 * listings. OpenRegular is the way in for reading, and OpenForReading hands its descriptor on to a
 * QFile.
 */
#include "LocalFile.h"

#include "StoredText.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileStamp StampOf(const struct stat& info)
{
    FileStamp stamp;
    stamp.size = qint64(info.st_size);
    // Nanoseconds in one 64-bit count: a second count of 1700000000 gives 1.7e18, within qint64's
    // range of about 9.2e18.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.inode = quint64(info.st_ino);
    return stamp;
}

} // namespace

FileStamp FileStamp::Of(const QString& path)
{
    struct stat info;
    // An empty path gives the default stamp, size -1, without asking the system.
    if (path.isEmpty() || ::stat(LocalFile::SystemPath(path).constData(), &info) != 0)
        return FileStamp();
    return StampOf(info);
}

FileStamp FileStamp::OfOpen(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return FileStamp();
    return StampOf(info);
}

namespace LocalFile {

QByteArray SystemPath(const QString& path)
{
    return StoredText::ToBytes(path);
}

Kind KindOf(const QString& path)
{
    if (path.isEmpty())
        return Kind::Missing;
    struct stat info;
    if (::stat(SystemPath(path).constData(), &info) != 0)
        return Kind::Missing;
    if (S_ISREG(info.st_mode))
        return Kind::RegularFile;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    return Kind::Other;
}

bool IsRegularFile(const QString& path)
{
    return KindOf(path) == Kind::RegularFile;
}

bool IsFolder(const QString& path)
{
    return KindOf(path) == Kind::Folder;
}

int OpenRegular(const QString& path, int accessFlags, qint64* size)
{
    if (path.isEmpty())
        return -1;
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(SystemPath(path).constData(), accessFlags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info;
    // The type is checked on the descriptor that was opened, not on the path, so what is returned
    // is what was checked.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = 0; // opened, but no regular file
        return -1;
    }
    // Once the file is known to be regular, reads block again; if F_GETFL fails, the descriptor
    // stays non-blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = qint64(info.st_size);
    return fd;
}

bool OpenForReading(QFile& file, const QString& path)
{
    const int fd = OpenRegular(path, O_RDONLY);
    if (fd < 0)
        return false;
    // On failure the QFile has not taken the descriptor, so it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

qint64 RegularFileSize(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(SystemPath(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return qint64(info.st_size);
}

QStringList EntryNames(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(SystemPath(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        names.append(StoredText::FromBytes(name));
    }
    ::closedir(dir);
    return names;
}

} // namespace LocalFile
