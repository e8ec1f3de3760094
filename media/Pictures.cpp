#include "Pictures.h"

#include "DecodeBudget.h"
#include "GameRules.h"
#include "LocalFile.h"
#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace Pictures {

namespace {

// A file read forward in blocks, by reads whose results are checked. Never through a map:
// a picture rewritten while it is read (a sync tool, a copy made again) shrinks under the reader,
// and a mapped page past its new end would end the program with SIGBUS. Here the file just ends
// sooner.
class FileBytes
{
public:
    explicit FileBytes(QFile& file)
        : file_(file)
    {
    }

    // The byte at offset at; -1 past the end of the file.
    int At(qint64 at)
    {
        return Load(at) ? uchar(block_.at(at - start_)) : -1;
    }

    // The offset of the first 0xFF at or after from; -1 when the file ends before one.
    qint64 NextFF(qint64 from)
    {
        while (Load(from)) {
            const char* begin = block_.constData();
            const void* ff = std::memchr(begin + (from - start_), 0xFF, size_t(start_ + block_.size() - from));
            if (ff)
                return start_ + (static_cast<const char*>(ff) - begin);
            from = start_ + block_.size();
        }
        return -1;
    }

private:
    static constexpr qint64 BlockBytes = 256 * 1024;

    // Whether the byte at offset at is in the block, reading the block that starts there if not.
    bool Load(qint64 at)
    {
        if (at >= start_ && at < start_ + block_.size())
            return true;
        if (at < 0 || !file_.seek(at))
            return false;
        block_ = file_.read(BlockBytes);
        start_ = at;
        return !block_.isEmpty();
    }

    QFile& file_;
    QByteArray block_;
    qint64 start_ = 0;
};

// Whether the JPEG data run to their end-of-image marker. Qt decodes a truncated JPEG without
// complaint and fills the missing part with grey; such a file must give no picture. Marker
// segments are skipped by their length, so a thumbnail's own end marker inside them does not
// count, and data after the end marker (some cameras append a video) does not matter.
bool JpegComplete(FileBytes& bytes)
{
    if (bytes.At(0) != 0xFF || bytes.At(1) != 0xD8)
        return false;
    qint64 i = 2;
    for (;;) {
        // The next marker; libjpeg passes over stray bytes before it, and so does this scan.
        i = bytes.NextFF(i);
        if (i < 0)
            return false;
        int marker = 0xFF;
        while (marker == 0xFF)
            marker = bytes.At(++i);
        if (marker < 0)
            return false;
        ++i;
        if (marker == 0xD9)
            return true; // end of image
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length follows
        const int high = bytes.At(i);
        const int low = bytes.At(i + 1);
        if (high < 0 || low < 0)
            return false;
        const int length = (high << 8) | low;
        if (length < 2)
            return false;
        i += length;
        if (marker != 0xDA)
            continue;
        // After a start-of-scan header come the coded data: 0xFF there is a stuffed byte
        // (0xFF 0x00) or a restart marker, anything else is the next marker.
        for (;;) {
            const qint64 next = bytes.NextFF(i);
            if (next < 0)
                return false;
            const int after = bytes.At(next + 1);
            if (after < 0)
                return false;
            if (after == 0x00 || (after >= 0xD0 && after <= 0xD7)) {
                i = next + 2;
                continue;
            }
            i = next;
            break; // the marker search above takes it from here
        }
    }
}

// Where the first scan's coded data begin, found by walking the marker segments from the
// start of the file; -1 when the header is broken or ends before a scan.
qint64 JpegFirstScan(QFile& file)
{
    qint64 at = 2;
    const qint64 size = file.size();
    for (;;) {
        if (!file.seek(at))
            return -1;
        const QByteArray head = file.read(4);
        if (head.size() < 4)
            return -1;
        const auto* d = reinterpret_cast<const uchar*>(head.constData());
        if (d[0] != 0xFF)
            return -1; // the segments of a well-formed header follow each other without gaps
        if (d[1] == 0xFF) {
            ++at; // fill byte
            continue;
        }
        const int length = (d[2] << 8) | d[3];
        if (length < 2 || at + 2 + length > size)
            return -1;
        at += 2 + length;
        if (d[1] == 0xDA)
            return at;
    }
}

// Whether a JPEG file is whole. Coded data never hold 0xFF 0xD9, so an end marker in the last
// bytes, past the start of the first scan, ends the picture itself, not a thumbnail in its
// header: reading the header and the tail is enough. A file with other data after its end
// (a camera's video) is scanned in full.
bool JpegFileComplete(QFile& file)
{
    const qint64 size = file.size();
    const qint64 scan = JpegFirstScan(file);
    if (scan > 0) {
        constexpr qint64 TailBytes = 4096;
        const qint64 from = std::max(scan, size - TailBytes);
        if (file.seek(from)) {
            const QByteArray tail = file.read(size - from);
            if (tail.lastIndexOf(QByteArrayView("\xFF\xD9", 2)) >= 0)
                return true;
        }
    }
    FileBytes bytes(file);
    return JpegComplete(bytes);
}

// Whether an uncompressed BMP holds all the pixel rows that its header announces. Qt decodes a
// truncated BMP without complaint and leaves the missing rows blank; such a file must give no
// picture. Run-length coded BMPs and unknown headers are left to the reader.
bool BmpFileComplete(QFile& file)
{
    file.seek(0);
    const QByteArray h = file.read(34);
    if (h.size() < 26)
        return false;
    const auto* d = reinterpret_cast<const uchar*>(h.constData());
    const qint64 offBits = qFromLittleEndian<quint32>(d + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(d + 14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitCount = 0;
    if (infoSize == 12) { // OS/2 core header
        width = qFromLittleEndian<quint16>(d + 18);
        height = qFromLittleEndian<quint16>(d + 20);
        bitCount = qFromLittleEndian<quint16>(d + 24);
    } else if (infoSize >= 40 && h.size() >= 34) {
        const quint32 compression = qFromLittleEndian<quint32>(d + 30);
        if (compression != 0 && compression != 3 && compression != 6)
            return true; // run-length or embedded JPEG/PNG data: no fixed size
        width = qAbs(qint64(qFromLittleEndian<qint32>(d + 18)));
        height = qAbs(qint64(qFromLittleEndian<qint32>(d + 22)));
        bitCount = qFromLittleEndian<quint16>(d + 28);
    } else {
        return true;
    }
    if (width > 0xFFFFFF || height > 0xFFFFFF || bitCount > 64)
        return true; // beyond any real picture: the reader's own limits decide
    const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
    return file.size() >= offBits + rowBytes * height;
}

// Formats whose reader cuts no corners on a short file: the first bytes tell them.
bool IsWholeFile(QFile& file)
{
    file.seek(0);
    const QByteArray magic = file.read(2);
    if (magic == QByteArrayView("\xFF\xD8", 2))
        return JpegFileComplete(file);
    if (magic == "BM")
        return BmpFileComplete(file);
    return true;
}

bool IsTurned(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The bytes of pixel data a picture of that size takes in 32-bit colour.
qint64 Bytes32(QSize size)
{
    return qint64(size.width()) * size.height() * 4;
}

std::mutex g_decodeGateMutex;
std::function<void(const QString&)> g_decodeGate;

void PassDecodeGate(const QString& path)
{
    std::function<void(const QString&)> gate;
    {
        const std::lock_guard<std::mutex> lock(g_decodeGateMutex);
        gate = g_decodeGate;
    }
    if (gate)
        gate(path);
}

// The size at which libjpeg decodes a stored picture that is drawn at the wanted size: it
// reduces by 1/2, 1/4 or 1/8 in its inverse DCT, exact in colour and much faster, as long as
// one and a half times the wanted size remains, so that the smooth scaling after it still does
// most of the averaging a full decode would get. A 12-megapixel photo on a 1440 x 900 screen
// decodes at half its size. On photographs this stays within about a level of a full decode on
// average; only lines a pixel wide differ more.
// (Other eighths have no fast path in libjpeg-turbo.)
// Sizes are rounded down, so that Qt's reader picks that very eighth.
QSize JpegReducedSize(QSize stored, QSize wanted)
{
    for (int eighths : {1, 2, 4}) {
        const QSize reduced(stored.width() * eighths / 8, stored.height() * eighths / 8);
        if (2 * reduced.width() >= 3 * wanted.width() && 2 * reduced.height() >= 3 * wanted.height())
            return reduced;
    }
    return stored;
}

// The one decoding of a picture file. drawSize, when given, gets the picture's full size as it
// appears (turned by its orientation tag) and gives the size wanted; the result has that size,
// or the full size when it asks for nothing smaller. Whatever the file's storage (palette, grey,
// 16 bits, CMYK), the result is in 32-bit colour and equals the whole picture decoded, converted
// to 32-bit colour and then scaled smoothly. Only a JPEG decodes straight at a smaller size:
// libjpeg's reduced decoding is exact in colour and several times faster.
QImage Decode(const QString& path, const std::function<QSize(QSize)>& drawSize, QSize* fullSize,
             const DecodeBudget::Urgency* urgency)
{
    QFile file;
    if (!LocalFile::OpenForReading(file, path))
        return QImage();
    const FileStamp version = FileStamp::OfOpen(file.handle());
    if (!IsWholeFile(file) || !file.seek(0))
        return QImage();
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(AllocationLimitMB);
    const QSize stored = reader.size();
    // A header that claims an absurd size is refused before any pixel is decoded.
    if (stored.isValid() && Bytes32(stored) > qint64(AllocationLimitMB) * 1024 * 1024)
        return QImage();

    const bool turned = IsTurned(reader.transformation());
    const QSize shown = turned ? stored.transposed() : stored;
    auto wantedFor = [&drawSize](QSize full) {
        const QSize wanted = drawSize ? drawSize(full) : QSize();
        const bool smaller = !wanted.isEmpty() && wanted.width() <= full.width() && wanted.height() <= full.height();
        return smaller ? wanted : full;
    };
    QSize wanted = stored.isValid() ? wantedFor(shown) : QSize();
    QSize decoded = stored;
    if (reader.format() == "jpeg" && wanted.isValid()) {
        // The reader scales before it turns the picture by its orientation tag.
        decoded = JpegReducedSize(stored, turned ? wanted.transposed() : wanted);
        if (decoded != stored)
            reader.setScaledSize(decoded);
    }

    QImage image;
    {
        const DecodeBudget::Share budget(Bytes32(decoded), urgency);
        if (budget.Taken())
            PassDecodeGate(path);
        image = reader.read();
    }
    // A file rewritten in place while it was read: what the decoder filled in for the part that
    // was missing (libjpeg fills it with grey) is no picture.
    if (image.isNull() || !(FileStamp::OfOpen(file.handle()) == version))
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
    return Decode(path, {}, nullptr, nullptr);
}

QImage Open(const QString& path, const std::function<QSize(QSize)>& drawSize)
{
    return Decode(path, drawSize, nullptr, nullptr);
}

Prepared PrepareFitted(const QString& path, QSize box, qreal devicePixelRatio, const DecodeBudget::Urgency* urgency)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    Prepared prepared;
    prepared.image = Decode(
        path, [box, ratio](QSize full) { return DeviceSize(box, full, ratio); }, &prepared.fullSize, urgency);
    if (prepared.image.isNull())
        return Prepared();
    prepared.image.setDevicePixelRatio(ratio);
    return prepared;
}

void SetDecodeGate(std::function<void(const QString&)> gate)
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
    const QSize stored = reader.size();
    if (!stored.isValid())
        return QSize();
    return IsTurned(reader.transformation()) ? stored.transposed() : stored;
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
