#include "Pictures.h"

#include "Platform.h"

#include <QDir>
#include <QImageReader>

#include <map>
#include <optional>

namespace Pictures {

QImage Open(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(AllocationLimitMB);
    const QSize size = reader.size();
    // A header that claims an absurd size is refused before any pixel is decoded.
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(AllocationLimitMB) * 1024 * 1024)
        return QImage();
    QImage image = reader.read();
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
