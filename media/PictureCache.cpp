#include "PictureCache.h"

#include "FrameBuffers.h"
#include "LocalFile.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>


namespace {

// zlib level 4: a screen-sized photo packs to under 1 MB in about a tenth of a second; higher
// levels cost several times the time for a few per cent.
constexpr int PngQuality = 50;
// A screen-sized photo keeps to about 200 KB (a sixth of its PNG strips) and unpacks in about
// 4 ms on one core; its pixels differ from those prepared by about 3 levels in 255 on average on
// grainy photos, which no one sees on a screen. Higher qualities cost half as many bytes again for
// a few tenths of a level.
constexpr int JpegQuality = 90;
// JPEG codes blocks of up to 16 x 16 pixels: strips that begin on a block's edge keep the blocks
// of one picture coded as a whole, so no seam shows between strips.
constexpr int StripRowsMultiple = 16;

bool IsJpegFile(const QString& path)
{
    QFile file;
    if (!LocalFile::OpenForReading(file, path))
        return false;
    return file.read(2) == QByteArrayView("\xFF\xD8", 2);
}

const char* FormatOf(PackedPicture::Storage storage)
{
    return storage == PackedPicture::Storage::Jpeg ? "jpeg" : "png";
}

} // namespace

Pictures::Prepared PrepareForCanvas(const QString& path, QSize canvas, qreal devicePixelRatio,
                                    const DecodeBudget::Urgency* urgency, const DecodeStop* stop)
{
    Pictures::Prepared prepared = Pictures::PrepareFitted(path, canvas, devicePixelRatio, urgency, stop);
    if (!prepared.image.isNull())
        prepared.image.convertTo(prepared.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
    return prepared;
}

PackedPicture::Storage PackedPicture::StorageFor(const QString& path, const Pictures::Prepared& prepared)
{
    return !prepared.image.hasAlphaChannel() && IsJpegFile(path) ? Storage::Jpeg : Storage::Png;
}

int PackedPicture::StripTop(int i) const
{
    const int rows = ((pixelSize.height() + Strips - 1) / Strips + StripRowsMultiple - 1) / StripRowsMultiple
        * StripRowsMultiple;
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

PackedPicture PackedPicture::Pack(const Pictures::Prepared& prepared, Storage storage)
{
    PackedPicture packed;
    if (prepared.image.isNull())
        return packed;
    const QImage& image = prepared.image;
    packed.fullSize = prepared.fullSize;
    packed.pixelSize = image.size();
    packed.devicePixelRatio = image.devicePixelRatio();
    packed.format = image.format();
    // JPEG has no alpha: a picture with alpha stays lossless whatever it is asked.
    packed.storage = image.hasAlphaChannel() ? Storage::Png : storage;
    for (int i = 0; i < Strips; ++i) {
        if (packed.StripHeight(i) <= 0) {
            packed.strips.emplace_back(); // an empty strip at the foot of a low picture
            continue;
        }
        QImage strip = image.copy(0, packed.StripTop(i), image.width(), packed.StripHeight(i));
        // PNG keeps four channels exactly as they are; premultiplied values are stored as such.
        if (strip.format() == QImage::Format_ARGB32_Premultiplied)
            strip.reinterpretAsFormat(QImage::Format_ARGB32);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, FormatOf(packed.storage));
        writer.setQuality(packed.storage == Storage::Jpeg ? JpegQuality : PngQuality);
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
    // The PNG and JPEG readers fill an image of the size and format they read in place, so the
    // strip is read straight into the frame's rows.
    QImage strip(rows, pixelSize.width(), height, bytesPerLine, StoredFormat());
    QBuffer buffer;
    buffer.setData(strips[std::size_t(i)]);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, FormatOf(storage));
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

void PictureCache::Insert(const PreparedKey& key, PackedPicture picture, Place place)
{
    const auto old = std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.first == key; });
    if (old != entries_.end())
        Drop(old);
    const qint64 bytes = picture.Bytes();
    if (bytes > budget_)
        return;
    while (!entries_.empty() && bytes_ + bytes > budget_)
        Drop(std::prev(entries_.end()));
    entries_.emplace(place == Place::Front ? entries_.begin() : entries_.end(), key, std::move(picture));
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
