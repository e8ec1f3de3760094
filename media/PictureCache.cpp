#include "PictureCache.h"

#include "FrameBuffers.h"
#include "LocalFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace {

// zlib level 4: a screen-sized photo packs to under 1 MB in about a tenth of a second; higher
// levels cost several times the time for a few per cent.
constexpr int PngQuality = 50;

} // namespace

Pictures::Prepared PrepareForCanvas(const QString& path, QSize canvas, qreal devicePixelRatio,
                                    const DecodeBudget::Urgency* urgency)
{
    Pictures::Prepared prepared = Pictures::PrepareFitted(path, canvas, devicePixelRatio, urgency);
    if (!prepared.image.isNull())
        prepared.image.convertTo(prepared.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
    return prepared;
}

FileStamp FileStamp::Of(const QString& path)
{
    FileStamp stamp;
    struct stat info;
    if (path.isEmpty() || ::stat(LocalFile::SystemPath(path).constData(), &info) != 0)
        return stamp;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = quint64(info.st_ino);
    return stamp;
}

int PackedPicture::StripTop(int i) const
{
    const int rows = (pixelSize.height() + Strips - 1) / Strips;
    return std::min(pixelSize.height(), i * rows);
}

int PackedPicture::StripHeight(int i) const
{
    return StripTop(i + 1) - StripTop(i);
}

qint64 PackedPicture::Bytes() const
{
    qint64 bytes = sizeof(PackedPicture);
    for (const QByteArray& strip : strips)
        bytes += strip.capacity();
    return bytes;
}

PackedPicture PackedPicture::Pack(const Pictures::Prepared& prepared)
{
    PackedPicture packed;
    if (prepared.image.isNull())
        return packed;
    const QImage& image = prepared.image;
    packed.fullSize = prepared.fullSize;
    packed.pixelSize = image.size();
    packed.devicePixelRatio = image.devicePixelRatio();
    packed.format = image.format();
    for (int i = 0; i < Strips; ++i) {
        if (packed.StripHeight(i) <= 0) {
            packed.strips.emplace_back(); // an empty strip of a picture lower than Strips rows
            continue;
        }
        QImage strip = image.copy(0, packed.StripTop(i), image.width(), packed.StripHeight(i));
        // PNG keeps four channels exactly as they are; premultiplied values are stored as such.
        if (strip.format() == QImage::Format_ARGB32_Premultiplied)
            strip.reinterpretAsFormat(QImage::Format_ARGB32);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(PngQuality);
        writer.write(strip);
        bytes.squeeze();
        packed.strips.push_back(std::move(bytes));
    }
    return packed;
}

QImage::Format PackedPicture::StoredFormat() const
{
    return format == QImage::Format_ARGB32_Premultiplied ? QImage::Format_ARGB32 : format;
}

QImage PackedPicture::NewFrame() const
{
    return None() ? QImage() : FrameBuffers::Take(pixelSize, StoredFormat());
}

bool PackedPicture::UnpackStripInto(int i, uchar* frameBits, qsizetype bytesPerLine) const
{
    const int height = StripHeight(i);
    if (height <= 0)
        return true;
    uchar* rows = frameBits + qsizetype(StripTop(i)) * bytesPerLine;
    // The PNG reader fills an image of the size and format it reads in place, so the strip is
    // read straight into the frame's rows.
    QImage strip(rows, pixelSize.width(), height, bytesPerLine, StoredFormat());
    QBuffer buffer;
    buffer.setData(strips[std::size_t(i)]);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    if (!reader.read(&strip) || strip.size() != QSize(pixelSize.width(), height))
        return false;
    if (strip.constBits() == rows)
        return true;
    // A reader that made an image of its own: copied in.
    strip.convertTo(StoredFormat());
    const qsizetype rowBytes = std::min(bytesPerLine, strip.bytesPerLine());
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + y * bytesPerLine, strip.constScanLine(y), std::size_t(rowBytes));
    return true;
}

Pictures::Prepared PackedPicture::Finish(QImage frame) const
{
    Pictures::Prepared prepared;
    if (None() || frame.size() != pixelSize)
        return prepared;
    frame.reinterpretAsFormat(format);
    frame.setDevicePixelRatio(devicePixelRatio);
    prepared.image = std::move(frame);
    prepared.fullSize = fullSize;
    return prepared;
}

Pictures::Prepared PackedPicture::Unpack() const
{
    QImage frame = NewFrame();
    if (frame.isNull())
        return Pictures::Prepared();
    for (int i = 0; i < int(strips.size()); ++i) {
        if (!UnpackStripInto(i, frame.bits(), frame.bytesPerLine()))
            return Pictures::Prepared();
    }
    return Finish(std::move(frame));
}

PictureCache::PictureCache(qint64 budgetBytes)
    : budget_(budgetBytes)
{
}

const PackedPicture* PictureCache::Find(const PreparedKey& key)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.first == key; });
    if (found == entries_.end())
        return nullptr;
    entries_.splice(entries_.begin(), entries_, found);
    return &entries_.front().second;
}

bool PictureCache::Contains(const PreparedKey& key) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.first == key; });
}

void PictureCache::Insert(const PreparedKey& key, PackedPicture picture)
{
    const auto old = std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.first == key; });
    if (old != entries_.end())
        Drop(old);
    const qint64 bytes = picture.Bytes();
    if (bytes > budget_)
        return;
    while (!entries_.empty() && bytes_ + bytes > budget_)
        Drop(std::prev(entries_.end()));
    entries_.emplace_front(key, std::move(picture));
    bytes_ += bytes;
}

void PictureCache::KeepOnlySizeOf(const PreparedKey& key)
{
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        const auto next = std::next(entry);
        if (!entry->first.SameSize(key))
            Drop(entry);
        entry = next;
    }
}

void PictureCache::Drop(std::list<Entry>::iterator entry)
{
    bytes_ -= entry->second.Bytes();
    entries_.erase(entry);
}
