#include "GameRules.h"

#include "GlobaleDaten.h"
#include "LocalFile.h"
#include "Pictures.h"
#include "Platform.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace GameRules {

QColor GetZufallsFarbe()
{
    const double k = std::round(CurrentPlatform().Random() * 3.0);
    if (k == 0.0)
        return GlobaleDaten::Rot;
    if (k == 1.0)
        return GlobaleDaten::Blau;
    if (k == 2.0)
        return GlobaleDaten::Gruen;
    return GlobaleDaten::Gelb;
}

namespace {

std::int64_t ZufallsIndex(double r, std::int64_t n)
{
    if (n <= 1)
        return 0;
    const double index = std::round(r * double(n - 1));
    // A faulty random source (outside [0, 1), or not a number) must not give an index past the
    // list, nor a float that no integer holds.
    if (!(index >= 0.0))
        return 0;
    return std::int64_t(std::min(index, double(n - 1)));
}

} // namespace

std::int64_t GetZufallsIndex(std::int64_t n)
{
    // Every pick draws a number, also when the list leaves no choice.
    return ZufallsIndex(CurrentPlatform().Random(), n);
}

std::int64_t PeekZufallsIndex(std::int64_t n, int ahead)
{
    return ZufallsIndex(CurrentPlatform().PeekRandom(ahead), n);
}

QRect FitRect(QSize canvas, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QRect();
    // min(cw / pw, ch / ph, 1) times the picture's sides, truncated, in whole numbers: in floating
    // point 400 x (232 / 400) comes out as 231.999... and would lose a pixel.
    const qint64 cw = std::max(canvas.width(), 0);
    const qint64 ch = std::max(canvas.height(), 0);
    const qint64 pw = picture.width();
    const qint64 ph = picture.height();
    qint64 dw = pw;
    qint64 dh = ph;
    if (cw * ph <= ch * pw && cw < pw) { // the width binds
        dw = cw;
        dh = ph * cw / pw;
    } else if (ch * pw < cw * ph && ch < ph) { // the height binds
        dh = ch;
        dw = pw * ch / ph;
    }
    // Halves truncated toward zero, also where the picture is wider than a negative canvas.
    const int x = int((canvas.width() - dw) / 2);
    const int y = int((canvas.height() - dh) / 2);
    return QRect(x, y, int(dw), int(dh));
}

void ZeichneBildEingepasst(QPainter& g, QSize canvas, const QImage* picture)
{
    if (!picture || picture->isNull())
        return;
    const QRect target = FitRect(canvas, picture->size());
    g.drawImage(target, *picture, picture->rect());
}

void ZeichneBildEingepasst(QPainter& g, QSize canvas, const Pictures::Prepared& picture)
{
    if (picture.image.isNull())
        return;
    // Prepared for another size (a layout just changed), it is scaled smoothly meanwhile.
    const bool smooth = g.renderHints().testFlag(QPainter::SmoothPixmapTransform);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(FitRect(canvas, picture.fullSize), picture.image, picture.image.rect());
    g.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QString GetTonName(const QString& path, const QString& ext)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return path + QLatin1Char('.') + ext;
    return path.left(dot + 1) + ext;
}

namespace {

bool PlayIfSound(const QString& path)
{
    if (path.isEmpty())
        return false;
    return CurrentPlatform().PlaySound(path);
}

// The file that holds a picture's sound of the given name: the name itself when a regular file
// has exactly that name, else the first of the set's sounds whose path matches it without regard
// to letter case ("Hund.png" finds "Hund.WAV" or "hund.mp3"), else the name as it is.
QString SoundFileFor(const QString& name)
{
    if (LocalFile::IsRegularFile(name))
        return name;
    const std::int64_t count = std::min<std::int64_t>(GlobaleDaten::TonAnzahl, GlobaleDaten::MaxListEntries);
    for (std::int64_t i = 0; i < count; ++i) {
        const QString& sound = GlobaleDaten::TonPfad[std::size_t(i)];
        if (sound.compare(name, Qt::CaseInsensitive) == 0)
            return sound;
    }
    return name;
}

} // namespace

void SpieleBildTon(const QString& path)
{
    if (!GlobaleDaten::PrefTonAusgabe)
        return;
    if (PlayIfSound(SoundFileFor(GetTonName(path, QStringLiteral("mp3")))))
        return;
    if (PlayIfSound(SoundFileFor(GetTonName(path, QStringLiteral("wav")))))
        return;
    SpieleTon();
}

void SpieleTon()
{
    if (!GlobaleDaten::PrefTonAusgabe || GlobaleDaten::TonAnzahl < 1)
        return;
    const std::int64_t count = std::min<std::int64_t>(GlobaleDaten::TonAnzahl, GlobaleDaten::MaxListEntries);
    PlayIfSound(GlobaleDaten::TonPfad[std::size_t(GetZufallsIndex(count))]);
}

int FullscreenVersatz()
{
    return GlobaleDaten::PrefFullscreen ? 0 : 15;
}

} // namespace GameRules
