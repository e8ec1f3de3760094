#include "Pictures.h"

#include "DecodeBudget.h"
#include "DecodeStop.h"
#include "GameRules.h"
#include "GifDecoder.h"
#include "JpegDecoder.h"
#include "LocalFile.h"
#include "PictureFileCheck.h"
#include "Platform.h"
#include "PngDecoder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Pictures {

namespace {

constexpr qint64 LimitBytes = qint64(AllocationLimitMB) * 1024 * 1024;

// A picture file as Qt's readers see it: once nobody waits for the decode, every read fails, and
// the reader gives up at its next read (every few kilobytes of the file), whatever it decodes.
class StoppableFile : public QFile
{
public:
    explicit StoppableFile(const DecodeStop* stop)
        : stop_(stop)
    {
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (DecodeStop::Stopped(stop_))
            return -1;
        return QFile::readData(data, maxSize);
    }

private:
    const DecodeStop* stop_;
};

bool IsTurned(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// A picture decoded as stored, turned and mirrored as its orientation tag says, the way Qt's
// reader does it for the pictures it decodes itself: mirrored first, then turned clockwise.
QImage Oriented(QImage image, QImageIOHandler::Transformations transformation)
{
    if (image.isNull() || transformation == QImageIOHandler::TransformationNone)
        return image;
    image = std::move(image).mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
                                      transformation.testFlag(QImageIOHandler::TransformationFlip));
    if (IsTurned(transformation))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// The bytes of pixel data a picture of that size takes in 32-bit colour.
qint64 Bytes32(QSize size)
{
    return size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
}

std::mutex g_decodeGateMutex;
std::function<void(const QString&, const DecodeStop&)> g_decodeGate;

void PassDecodeGate(const QString& path, const DecodeStop* stop)
{
    std::function<void(const QString&, const DecodeStop&)> gate;
    {
        const std::lock_guard<std::mutex> lock(g_decodeGateMutex);
        gate = g_decodeGate;
    }
    static const DecodeStop none; // stops only with every decode
    if (gate)
        gate(path, stop ? *stop : none);
}

// The eighths of its stored size at which libjpeg decodes a picture that is drawn at the wanted
// size: it reduces by 1/2, 1/4 or 1/8 in its inverse DCT, exact in colour and much faster, as long
// as one and a half times the wanted size remains, so that the smooth scaling after it still does
// most of the averaging a full decode would get. A 12-megapixel photo on a 1440 x 900 screen
// decodes at half its size. On photographs this stays within about a level of a full decode on
// average; only lines a pixel wide differ more.
// (Other eighths have no fast path in libjpeg-turbo.)
int JpegEighths(QSize stored, QSize wanted)
{
    for (int eighths : {1, 2, 4}) {
        const QSize reduced(stored.width() * eighths / 8, stored.height() * eighths / 8);
        if (2 * reduced.width() >= 3 * wanted.width() && 2 * reduced.height() >= 3 * wanted.height())
            return eighths;
    }
    return 8;
}

// A picture file's header as the decoding reads it: the decoder of the program's own that takes
// the file (none: Qt's reader decodes it), the size as stored and the orientation tag.
struct Header
{
    std::unique_ptr<PictureDecoder> decoder;
    QSize stored; // invalid: the header holds no picture, or Qt's reader tells its size only by decoding
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
};

// Reads the header of the open file: the program's own decoders for JPEG, PNG and GIF (stop tells
// them when nobody waits for the picture), Qt's reader, which also reads a JPEG's orientation, for
// the rest. Nothing when one of the program's decoders finds no picture there.
std::optional<Header> ReadHeader(QFile& file, QImageReader& reader, const DecodeStop* stop)
{
    Header header;
    const PictureFileCheck::Format format = PictureFileCheck::FormatOf(file);
    if (format == PictureFileCheck::Format::Jpeg)
        header.decoder = std::make_unique<JpegDecoder>(file.handle(), stop, LimitBytes);
    else if (format == PictureFileCheck::Format::Png)
        header.decoder = std::make_unique<PngDecoder>(file.handle(), stop);
    else if (format == PictureFileCheck::Format::Gif)
        header.decoder = std::make_unique<GifDecoder>(file.handle(), stop);
    if (!file.seek(0) || (header.decoder && !header.decoder->ReadHeader()))
        return std::nullopt;
    header.stored = header.decoder ? header.decoder->StoredSize() : reader.size();
    if (!header.decoder || format == PictureFileCheck::Format::Jpeg)
        header.transformation = reader.transformation();
    return header;
}

// The one decoding of a picture file. drawSize, when given, gets the picture's full size as it
// appears (turned by its orientation tag) and gives the size wanted; the result has that size,
// or the full size when it asks for nothing smaller. Whatever the file's storage (palette, grey,
// 16 bits, CMYK), the result is in 32-bit colour and equals the whole picture decoded, converted
// to 32-bit colour and then scaled smoothly. Only a JPEG decodes straight at a smaller size:
// libjpeg's reduced decoding is exact in colour and several times faster.
//
// All the memory the decode will hold at its peak is known before it starts, from the header: it
// is taken from the decode budget and a picture that needs more than the limit does not open. A
// decode that nobody waits for any more (stop) stops soon and gives no picture.
QImage Decode(const QString& path, const std::function<QSize(QSize)>& drawSize, QSize* fullSize,
             const DecodeBudget::Urgency* urgency, const DecodeStop* stop)
{
    StoppableFile file(stop);
    if (!LocalFile::OpenForReading(file, path))
        return QImage();
    const FileStamp version = FileStamp::OfOpen(file.handle());
    if (!PictureFileCheck::Passes(file))
        return QImage();
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(AllocationLimitMB);
    const std::optional<Header> header = ReadHeader(file, reader, stop);
    if (!header)
        return QImage();
    const QSize stored = header->stored;
    // A header that claims an absurd size is refused before any pixel is decoded.
    if (Bytes32(stored) > LimitBytes)
        return QImage();

    const QImageIOHandler::Transformations transformation = header->transformation;
    const bool turned = IsTurned(transformation);
    const QSize shown = turned ? stored.transposed() : stored;
    auto wantedFor = [&drawSize](QSize full) {
        const QSize wanted = drawSize ? drawSize(full) : QSize();
        const bool smaller = !wanted.isEmpty() && wanted.width() <= full.width() && wanted.height() <= full.height();
        return smaller ? wanted : full;
    };
    QSize wanted = stored.isValid() ? wantedFor(shown) : QSize();

    // The peak: what the decoder holds (the pixels as decoded and a progressive JPEG's
    // coefficients), a copy of them in 32-bit colour where they are turned or converted, and the
    // picture at its drawn size.
    PictureDecoder* const decoder = header->decoder.get();
    qint64 decoderBytes = 0;
    qint64 copyBytes = 0;
    QSize decoded = stored;
    if (decoder) {
        // Only libjpeg decodes at a reduced size; the picture is turned by its orientation tag
        // after it is decoded.
        const int eighths = wanted.isValid() ? JpegEighths(stored, turned ? wanted.transposed() : wanted) : 8;
        if (!decoder->SetEighths(eighths))
            return QImage();
        decoded = decoder->DecodedSize();
        decoderBytes = decoder->Bytes();
        const int bitsPerPixel = QImage::toPixelFormat(decoder->DecodedFormat()).bitsPerPixel();
        if (bitsPerPixel != 32 || transformation != QImageIOHandler::TransformationNone)
            copyBytes = Bytes32(decoded);
    } else if (stored.isValid()) {
        const QImage::Format format = reader.imageFormat();
        const int bitsPerPixel = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
        decoderBytes = qint64(stored.width()) * stored.height() * bitsPerPixel / 8;
        if (transformation != QImageIOHandler::TransformationNone)
            copyBytes = decoderBytes;
        if (bitsPerPixel != 32)
            copyBytes = std::max(copyBytes, Bytes32(stored));
    }
    const qint64 scaledBytes = wanted != (turned ? decoded.transposed() : decoded) ? Bytes32(wanted) : 0;
    const qint64 peak = decoderBytes + copyBytes + scaledBytes;
    if (peak > LimitBytes)
        return QImage();

    const DecodeBudget::Share budget(peak, urgency);
    if (DecodeStop::Stopped(stop))
        return QImage();
    if (budget.Taken())
        PassDecodeGate(path, stop);
    QImage image = decoder ? Oriented(decoder->Read(), transformation) : reader.read();
    // A file rewritten in place while it was read: what the decoder filled in for the part that
    // was missing (libjpeg fills it with grey) is no picture.
    if (image.isNull() || DecodeStop::Stopped(stop) || !(FileStamp::OfOpen(file.handle()) == version))
        return QImage();
    if (!stored.isValid())
        wanted = wantedFor(image.size()); // a format that tells its size only by decoding
    if (fullSize)
        *fullSize = stored.isValid() ? shown : image.size();
    // 32-bit colour before any scaling: a palette, grey or 16-bit picture scaled in its own
    // format comes back dithered or banded.
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);
    if (DecodeStop::Stopped(stop))
        return QImage();
    if (image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The size in device pixels at which a picture of the given full size is drawn fitted into
// a box of logical size: the fit rectangle times the ratio, never above the full size. A fit
// too small for one pixel draws nothing; it is kept at one pixel rather than decoded whole.
QSize DeviceSize(QSize box, QSize full, qreal devicePixelRatio)
{
    const QSize fitted = GameRules::FitRect(box, full).size();
    return (QSizeF(fitted) * devicePixelRatio).toSize().boundedTo(full).expandedTo(QSize(1, 1));
}

} // namespace

QImage Open(const QString& path)
{
    return Decode(path, {}, nullptr, nullptr, nullptr);
}

QImage Open(const QString& path, const std::function<QSize(QSize)>& drawSize)
{
    return Decode(path, drawSize, nullptr, nullptr, nullptr);
}

Prepared PrepareFitted(const QString& path, QSize box, qreal devicePixelRatio, const DecodeBudget::Urgency* urgency,
                       const DecodeStop* stop)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    Prepared prepared;
    prepared.image = Decode(
        path, [box, ratio](QSize full) { return DeviceSize(box, full, ratio); }, &prepared.fullSize, urgency, stop);
    if (prepared.image.isNull())
        return Prepared();
    prepared.image.setDevicePixelRatio(ratio);
    return prepared;
}

void SetDecodeGate(std::function<void(const QString&, const DecodeStop&)> gate)
{
    const std::lock_guard<std::mutex> lock(g_decodeGateMutex);
    g_decodeGate = std::move(gate);
}

QSize Size(const QString& path)
{
    QFile file;
    if (!LocalFile::OpenForReading(file, path))
        return QSize();
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const std::optional<Header> header = ReadHeader(file, reader, nullptr);
    if (!header || !header->stored.isValid())
        return QSize();
    return IsTurned(header->transformation) ? header->stored.transposed() : header->stored;
}

} // namespace Pictures

namespace ResourcePictures {

namespace {

std::map<QString, QImage>& Cache()
{
    static std::map<QString, QImage> cache;
    return cache;
}

const QImage* Load(const QString& fileName)
{
    auto found = Cache().find(fileName);
    if (found != Cache().end())
        return &found->second;
    QImage image = Pictures::Open(QDir(CurrentPlatform().ResourcesFolder()).filePath(fileName));
    if (image.isNull())
        return nullptr; // nothing kept: the next call tries again
    return &Cache().emplace(fileName, std::move(image)).first->second;
}

} // namespace

const QImage* AboutBild() { return Load(QStringLiteral("AboutBild.png")); }
const QImage* BildWrong() { return Load(QStringLiteral("BildWrong.png")); }
const QImage* Rueckseite() { return Load(QStringLiteral("Rueckseite.png")); }
const QImage* QuitButon() { return Load(QStringLiteral("QuitButon.png")); }
const QImage* Schriftzug() { return Load(QStringLiteral("Schriftzug.png")); }

void ResetCache()
{
    Cache().clear();
}

} // namespace ResourcePictures
