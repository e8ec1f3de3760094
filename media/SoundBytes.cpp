/*
 * Serves a decoder's reads of one sound file. Open takes the file's size once and sets the stream
 * to the whole file. Read maps the stream position onto the head, then onto the file past from_.
 * ReadFile serves file bytes from the window or by direct reads, then lays the replacement over
 * them. ReadOnce is the only place that calls pread, and it counts every read against the budget.
 */
#include "SoundBytes.h"

#include "LocalFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The window: a few MP3 frames' worth, or a WAV block; reads this big or bigger skip it.
constexpr qint64 kWindowBytes = 32 << 10;

} // namespace

SoundBytes::~SoundBytes()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool SoundBytes::Open(const QString& path)
{
    fd_ = LocalFile::OpenRegular(path, O_RDONLY, &fileSize_);
    if (fd_ < 0)
        return false;
    window_.reset(new char[kWindowBytes]);
    Present(QByteArray(), 0);
    return true;
}

qint64 SoundBytes::ReadAt(qint64 offset, void* buffer, qint64 count)
{
    return Request() ? ReadFile(offset, static_cast<char*>(buffer), count) : 0;
}

void SoundBytes::Present(const QByteArray& head, qint64 from)
{
    head_ = head;
    // Keeping from_ within the file keeps Size() at least the head's length.
    from_ = std::clamp<qint64>(from, 0, fileSize_);
    position_ = 0;
}

void SoundBytes::Replace(qint64 at, const QByteArray& bytes)
{
    replacedAt_ = at;
    replacement_ = bytes;
}

qint64 SoundBytes::Seek(qint64 offset, int whence)
{
    // Any other whence counts from the end. A position past the end is allowed; Read then gives 0.
    const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position_ : Size();
    if (offset < -base)
        return -1;
    position_ = base + offset;
    return position_;
}

qint64 SoundBytes::Read(void* buffer, qint64 count)
{
    if (!Request())
        return 0;
    auto* out = static_cast<char*>(buffer);
    qint64 done = 0;
    const qint64 wanted = std::min(count, Size() - position_);
    if (wanted <= 0)
        return 0;
    if (position_ < head_.size()) {
        done = std::min(wanted, head_.size() - position_);
        std::memcpy(out, head_.constData() + position_, size_t(done));
    }
    // A stream position past the head maps to from_ plus its distance past the head. For example,
    // with a 44-byte head and from_ 40, position 44 reads file offset 40.
    if (done < wanted)
        done += ReadFile(from_ + position_ + done - head_.size(), out + done, wanted - done);
    position_ += done;
    return done;
}

void SoundBytes::Limit(const Budget& budget)
{
    limited_ = true;
    overBudget_ = false;
    budget_ = budget;
    spent_ = Budget();
}

bool SoundBytes::Request()
{
    ++spent_.requests;
    // Once over budget, every later request fails until the next Limit.
    if (limited_ && spent_.requests > budget_.requests)
        overBudget_ = true;
    return !overBudget_;
}

qint64 SoundBytes::ReadFile(qint64 offset, char* buffer, qint64 count)
{
    // An offset at or past the size the file had when it opened gives a count of 0 or less, so
    // nothing is read.
    count = std::min(count, fileSize_ - offset);
    qint64 done = 0;
    while (done < count) {
        const qint64 at = offset + done;
        if (at >= windowStart_ && at < windowStart_ + windowBytes_) {
            const qint64 part = std::min(count - done, windowStart_ + windowBytes_ - at);
            std::memcpy(buffer + done, window_.get() + (at - windowStart_), size_t(part));
            done += part;
            continue;
        }
        // Reads of a window or more go straight into the caller's buffer.
        if (count - done >= kWindowBytes) {
            const qint64 got = ReadOnce(at, buffer + done, count - done);
            if (got <= 0)
                break;
            done += got;
        } else {
            // Refills the window at this offset; the next pass of the loop copies from it. A
            // failed read leaves the window empty.
            const qint64 got = ReadOnce(at, window_.get(), std::min(kWindowBytes, fileSize_ - at));
            windowStart_ = at;
            windowBytes_ = std::max<qint64>(got, 0);
            if (got <= 0)
                break;
        }
    }
    // The replacement covers only the bytes that were delivered, whether they came from the window
    // or from a direct read.
    const qint64 replacedFrom = std::max(offset, replacedAt_);
    const qint64 replacedTo = std::min(offset + done, replacedAt_ + replacement_.size());
    if (replacedFrom < replacedTo)
        std::memcpy(buffer + (replacedFrom - offset), replacement_.constData() + (replacedFrom - replacedAt_),
                    size_t(replacedTo - replacedFrom));
    return done;
}

qint64 SoundBytes::ReadOnce(qint64 offset, char* buffer, qint64 count)
{
    // The budget is checked before reading, against the bytes asked for; spent bytes count only
    // what arrived.
    if (limited_ && (spent_.reads + 1 > budget_.reads || spent_.bytes + count > budget_.bytes))
        overBudget_ = true;
    if (overBudget_)
        return -1;
    ssize_t got;
    do
        got = ::pread(fd_, buffer, size_t(count), off_t(offset));
    while (got < 0 && errno == EINTR);
    ++spent_.reads;
    spent_.bytes += std::max<qint64>(got, 0);
    return got;
}
