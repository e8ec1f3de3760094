#include "Pictures.h"

#include "Platform.h"

#include <QDir>
#include <QImageReader>

#include <map>
#include <optional>

namespace Pictures {

namespace {

// A header that claims an absurd size is refused before any pixel is decoded.
bool TooLarge(QSize size)
{
    return size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(AllocationLimitMB) * 1024 * 1024;
}

// True when the picture is stored turned by a quarter, so that its shown size is transposed.
bool StoredTurned(const QImageReader& reader)
{
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}

} // namespace

QImage Open(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(AllocationLimitMB);
    if (TooLarge(reader.size()))
        return QImage();
    QImage image = reader.read();
    return image;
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
    return StoredTurned(reader) ? stored.transposed() : stored;
}

QImage Open(const QString& path, QSize size)
{
    if (path.isEmpty() || size.isEmpty())
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(AllocationLimitMB);
    if (TooLarge(reader.size()))
        return QImage();
    // The decoder works in the stored orientation; the turn is applied after decoding.
    reader.setScaledSize(StoredTurned(reader) ? size.transposed() : size);
    reader.setQuality(100); // asks the JPEG decoder for smooth scaling
    QImage image = reader.read();
    if (!image.isNull() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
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
