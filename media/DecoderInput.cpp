/*
 * Reads a picture file forward through one 64 KB buffer, each refill a pread at its own offset
 * that is retried when a signal interrupts it. Next hands out the rest of the buffer whole; Read
 * copies across refills; Skip moves past bytes. A stop, an error or a read of zero leaves the
 * buffer empty, so the file seems to end there.
 */
#include "DecoderInput.h"

#include "DecodeStop.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qint64 BlockBytes = 64 * 1024;

} // namespace

DecoderInput::DecoderInput(int fd, const DecodeStop* stop)
    : fd_(fd)
    , stop_(stop)
    , buffer_(std::make_unique<uchar[]>(BlockBytes))
{
}

DecoderInput::~DecoderInput() = default;

bool DecoderInput::Fill()
{
    // Emptied first, so that a failed refill leaves nothing to take and callers see the end.
    taken_ = held_ = 0;
    if (DecodeStop::Stopped(stop_))
        return false;
    ssize_t count;
    do
        count = ::pread(fd_, buffer_.get(), size_t(BlockBytes), off_t(fileOffset_));
    while (count < 0 && errno == EINTR);
    if (count <= 0)
        return false;
    fileOffset_ += count;
    held_ = count;
    return true;
}

DecoderInput::Block DecoderInput::Next()
{
    if (taken_ == held_ && !Fill())
        return Block();
    const Block block{buffer_.get() + taken_, held_ - taken_};
    taken_ = held_;
    return block;
}

qint64 DecoderInput::Read(void* to, qint64 count)
{
    auto* out = static_cast<uchar*>(to);
    qint64 done = 0;
    while (done < count) {
        if (taken_ == held_ && !Fill())
            break;
        const qint64 part = std::min(count - done, held_ - taken_);
        std::memcpy(out + done, buffer_.get() + taken_, size_t(part));
        taken_ += part;
        done += part;
    }
    return done;
}

void DecoderInput::Skip(qint64 count)
{
    if (count <= 0)
        return;
    const qint64 inBlock = std::min(count, held_ - taken_);
    taken_ += inBlock;
    // Bytes past the block are never read; the next Fill starts beyond them. With 10 bytes left in
    // the block, Skip(100) takes those 10 and moves the offset on by 90.
    fileOffset_ += count - inBlock;
}
