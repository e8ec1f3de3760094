#pragma once

#include "StoredText.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// Files and folders whose names are given as bytes, so that a test can make names that are no
// UTF-8 (which QFile and QDir can't spell). Paths come back held as StoredText.
namespace ByteNames {

inline QByteArray Join(const QString& folder, const QByteArray& name)
{
    return StoredText::ToBytes(folder) + '/' + name;
}

// Writes content to the file at the path's bytes; returns the path held as StoredText.
inline QString WriteFile(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return QString();
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return ok ? StoredText::FromBytes(path) : QString();
}

// Makes the folder at the path's bytes (its parent must exist); returns the path held.
inline QString MakeFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0755) != 0)
        return QString();
    return StoredText::FromBytes(path);
}

// Removes a folder and everything in it, whatever the names' bytes (QDir can't remove a name
// that is no UTF-8, so a QTemporaryDir holding one is left behind).
inline void RemoveAll(const QString& folder)
{
    ::nftw(
        StoredText::ToBytes(folder).constData(),
        [](const char* path, const struct stat*, int, FTW*) {
            ::remove(path);
            return 0; // on with the rest, whatever happened to this one
        }, 16,
        FTW_DEPTH | FTW_PHYS);
}

} // namespace ByteNames
