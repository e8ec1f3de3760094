/*
 * Makes the disk changes that the header describes. RewriteKeepingTimes first writes a probe file
 * until its change time differs from the target's, so that the write that follows is sure to move
 * the target's change time. Only then does it overwrite the bytes in place and put the old access
 * and modification times back.
 */
#include "FileChanges.h"

#include "TestFixtures.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QThread>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileChanges {

QByteArray BmpBytes(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

bool RewriteKeepingTimes(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    // The length must match because the write below neither truncates nor extends, so shorter
    // bytes would leave the old tail behind.
    if (::stat(name.constData(), &before) != 0 || before.st_size != bytes.size()) {
        qWarning("RewriteKeepingTimes: %s is missing or of another length", name.constData());
        return false;
    }
    // First the file system's clock, which moves in ticks of milliseconds, must have passed the
    // file's change time, or no time could move.
    const QByteArray probe = name + ".clock";
    const QDeadlineTimer deadline(10 * 1000);
    for (;;) {
        TestFixtures::WriteFile(QFile::decodeName(probe), "tick");
        struct stat clock;
        if (::stat(probe.constData(), &clock) != 0)
            return false;
        // Seconds and nanoseconds are both compared, so a tick of one millisecond is enough to end
        // the wait.
        if (clock.st_ctim.tv_sec != before.st_ctim.tv_sec || clock.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            break;
        if (deadline.hasExpired()) {
            qWarning("RewriteKeepingTimes: the file system's clock stood still");
            return false;
        }
        // Probes once a millisecond, for at most the ten-second deadline.
        QThread::msleep(1);
    }
    ::unlink(probe.constData());
    // No O_TRUNC: the inode and its length stay as they are.
    const int fd = ::open(name.constData(), O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == ssize_t(bytes.size());
    ::close(fd);
    // times[0] is the access time and times[1] the modification time. The change time cannot be
    // set, so it alone moves.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return written && ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

bool ReplaceByRename(const QString& path, const QByteArray& bytes)
{
    // The bytes go to path plus ".new" first, and the rename then puts that file, with its own
    // inode, in place of the old one.
    const QString replacement = TestFixtures::WriteFile(path + QStringLiteral(".new"), bytes);
    return std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace FileChanges
