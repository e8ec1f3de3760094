#include "FrameBuffers.h"

#include <QMutex>

#include <cstdlib>
#include <vector>

namespace FrameBuffers {
namespace {

// The frame on screen is in use; this many wait for the next ones.
constexpr std::size_t MaxKept = 1;

struct Buffer
{
    uchar* data = nullptr;
    qsizetype bytes = 0;
};

struct Kept
{
    QMutex mutex;
    std::vector<Buffer*> buffers;
};

Kept& TheKept()
{
    // Never destroyed: the last pictures may go after static destruction has begun.
    static Kept* kept = new Kept;
    return *kept;
}

void Free(Buffer* buffer)
{
    std::free(buffer->data);
    delete buffer;
}

// Kept as the newest; the oldest goes when too many are kept (after a change of screen size it is
// the one of the old size).
void GiveBack(void* info)
{
    Buffer* oldest = nullptr;
    {
        Kept& kept = TheKept();
        QMutexLocker lock(&kept.mutex);
        kept.buffers.push_back(static_cast<Buffer*>(info));
        if (kept.buffers.size() > MaxKept) {
            oldest = kept.buffers.front();
            kept.buffers.erase(kept.buffers.begin());
        }
    }
    if (oldest)
        Free(oldest);
}

} // namespace

QImage Take(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    // Rows padded to 32 bits, as QImage lays them out.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    Buffer* buffer = nullptr;
    {
        Kept& kept = TheKept();
        QMutexLocker lock(&kept.mutex);
        for (auto it = kept.buffers.begin(); it != kept.buffers.end(); ++it) {
            if ((*it)->bytes == bytes) {
                buffer = *it;
                kept.buffers.erase(it);
                break;
            }
        }
    }
    if (!buffer) {
        auto* data = static_cast<uchar*>(std::malloc(std::size_t(bytes)));
        if (!data)
            return QImage();
        buffer = new Buffer{data, bytes};
    }
    return QImage(buffer->data, size.width(), size.height(), bytesPerLine, format, GiveBack, buffer);
}

} // namespace FrameBuffers
