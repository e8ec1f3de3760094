/*
 * Turns each path into its stored bytes through StoredText and passes them to POSIX calls, so
 * names that are not UTF-8 still reach the right file. stat follows links, so a dangling link
 * counts as missing. OpenForReading opens without blocking, checks on the descriptor that it names
 * a regular file, then makes reads blocking again and hands the descriptor to the QFile.
 * EntryNames turns each name back through StoredText.
 */
#include "LocalFile.h"

#include "StoredText.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LocalFile {

QByteArray SystemPath(const QString& path)
{
    return StoredText::ToBytes(path);
}

Kind KindOf(const QString& path)
{
    // An empty path is Missing without any system call.
    if (path.isEmpty())
        return Kind::Missing;
    struct stat info;
    // Any failure of stat, whether no entry, no permission or a dangling link, counts as Missing.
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

bool OpenForReading(QFile& file, const QString& path)
{
    if (path.isEmpty())
        return false;
    // Opened without blocking, so that a FIFO without a writer can't hold the program, and
    // checked on the descriptor itself, so that nothing can be swapped in between.
    const int fd = ::open(SystemPath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // Reads block normally again once the file is known to be regular; if the flags can't be read,
    // the descriptor stays non-blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // On success the QFile owns the descriptor and closes it; on failure it is closed here so it
    // does not leak.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

qint64 RegularFileSize(const QString& path)
{
    struct stat info;
    // An empty path, a failed stat and anything that is not a regular file all give -1.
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
    // The order is whatever readdir returns; nothing is sorted.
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
