#include "Pictures.h"

#include "GameRules.h"
#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstring>
#include <map>

namespace Pictures {

namespace {

// Whether a JPEG's data runs to its end-of-image marker. Qt decodes a truncated JPEG without
// complaint and fills the missing part with grey; such a file must give no picture. Marker
// segments are skipped by their length, so a thumbnail's own end marker inside them does not
// count, and data after the end marker (some cameras append a video) does not matter.
bool JpegComplete(const uchar* data, qint64 size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qint64 i = 2;
    for (;;) {
        // The next marker; libjpeg passes over stray bytes before it, and so does this scan.
        const void* ff = std::memchr(data + i, 0xFF, size_t(size - i));
        if (!ff)
            return false;
        i = static_cast<const uchar*>(ff) - data;
        while (i < size && data[i] == 0xFF)
            ++i;
        if (i >= size)
            return false;
        const uchar marker = data[i++];
        if (marker == 0xD9)
            return true; // end of image
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length follows
        if (i + 2 > size)
            return false;
        const int length = (data[i] << 8) | data[i + 1];
        if (length < 2)
            return false;
        i += length;
        if (i > size)
            return false;
        if (marker != 0xDA)
            continue;
        // After a start-of-scan header come the coded data: 0xFF there is a stuffed byte
        // (0xFF 0x00) or a restart marker, anything else is the next marker.
        for (;;) {
            const void* next = std::memchr(data + i, 0xFF, size_t(size - i));
            if (!next)
                return false;
            i = static_cast<const uchar*>(next) - data;
            if (i + 1 >= size)
                return false;
            const uchar after = data[i + 1];
            if (after == 0x00 || (after >= 0xD0 && after <= 0xD7)) {
                i += 2;
                continue;
            }
            break; // the marker search above takes it from here
        }
    }
}

bool JpegFileComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (const uchar* mapped = file.map(0, size))
        return JpegComplete(mapped, size);
    const QByteArray bytes = file.readAll();
    return JpegComplete(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}

// Whether an uncompressed BMP holds all the pixel rows that its header announces. Qt decodes a
// truncated BMP without complaint and leaves the missing rows blank; such a file must give no
// picture. Run-length coded BMPs and unknown headers are left to the reader.
bool BmpFileComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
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

bool IsTurned(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

} // namespace

QImage Open(const QString& path)
{
    return Open(path, std::function<QSize(QSize)>());
}

QImage Open(const QString& path, const std::function<QSize(QSize)>& drawSize)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(AllocationLimitMB);
    const QSize stored = reader.size();
    // A header that claims an absurd size is refused before any pixel is decoded.
    if (stored.isValid() && qint64(stored.width()) * stored.height() * 4 > qint64(AllocationLimitMB) * 1024 * 1024)
        return QImage();
    if (reader.format() == "jpeg" && !JpegFileComplete(path))
        return QImage();
    if (reader.format() == "bmp" && !BmpFileComplete(path))
        return QImage();

    QSize wanted;
    if (drawSize && stored.isValid()) {
        // The reader scales before it turns the picture by its orientation tag.
        const bool turned = IsTurned(reader.transformation());
        const QSize shown = turned ? stored.transposed() : stored;
        wanted = drawSize(shown);
        if (!wanted.isEmpty() && wanted.width() <= shown.width() && wanted.height() <= shown.height()
            && wanted != shown)
            reader.setScaledSize(turned ? wanted.transposed() : wanted);
    }
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    if (drawSize && !stored.isValid())
        wanted = drawSize(image.size()); // a format that tells its size only by decoding
    // Whatever the reader did, the caller gets the size it asked for.
    if (!wanted.isEmpty() && wanted.width() <= image.width() && wanted.height() <= image.height()
        && wanted != image.size())
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage Open(const QString& path, QSize size)
{
    return Open(path, [size](QSize) { return size; });
}

Prepared PrepareFitted(const QString& path, QSize box, qreal devicePixelRatio)
{
    Prepared prepared;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    prepared.image = Open(path, [&prepared, box, ratio](QSize full) {
        prepared.fullSize = full;
        const QSize fitted = GameRules::FitRect(box, full).size();
        return (QSizeF(fitted) * ratio).toSize().boundedTo(full);
    });
    if (prepared.image.isNull())
        return Prepared();
    if (!prepared.fullSize.isValid())
        prepared.fullSize = prepared.image.size();
    prepared.image.setDevicePixelRatio(ratio);
    return prepared;
}

QSize Size(const QString& path)
{
    if (path.isEmpty())
        return QSize();
    QImageReader reader(path);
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
