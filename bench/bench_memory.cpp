// How long the big memory board takes to paint with 24 different 12-megapixel photos: the
// deal, the first full repaint of a face-up board (each picture opened once, at card size),
// later full repaints (drawing only), a click that turns a card, a new layout, and for
// comparison the cost of opening every face-up picture at each paint.
//
// Run: build/bench/bench_memory [photos folder]. Without a display it uses Qt's offscreen
// platform with a 1440 x 900 screen.
#include "GameMemory.h"
#include "GameRules.h"
#include "GlobaleDaten.h"
#include "Pictures.h"
#include "QtPlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Photos = 24;
constexpr QSize PhotoSize(4000, 3000);

// The real platform, with the card back taken from the benchmark's own folder.
class BenchPlatform : public QtPlatform
{
public:
    explicit BenchPlatform(QString resources) : resources_(std::move(resources)) {}
    QString ResourcesFolder() const override { return resources_; }

private:
    QString resources_;
};

// A photo-like 4000 x 3000 JPEG: smooth colour fields with fine noise, so that it compresses
// and decodes like a camera picture rather than like a flat colour.
void WritePhoto(const QString& path, int seed)
{
    QImage image(PhotoSize, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed) * 7919u + 1u);
    const int hue = (seed * 47) % 360;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(24u)) - 12;
            const int r = std::clamp(((x + seed * 97) % 1024) / 4 + noise, 0, 255);
            const int g = std::clamp(((y * 3 + hue) % 768) / 3 + noise, 0, 255);
            const int b = std::clamp(((x + y) / 31 + hue) % 256 + noise, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    image.save(path, "JPEG", 90);
}

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir temp;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        const QString screens = temp.filePath(QStringLiteral("screens.json"));
        QFile file(screens);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1440, "height": 900,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toUtf8());
    }
    QApplication application(argc, argv);

    const QString photos = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.filePath(QStringLiteral("photos"));
    QDir().mkpath(photos);
    QDir().mkpath(temp.filePath(QStringLiteral("Resources")));
    QImage back(QSize(130, 130), QImage::Format_ARGB32);
    back.fill(QColor(60, 90, 160));
    back.save(temp.filePath(QStringLiteral("Resources/Rueckseite.png")));

    BenchPlatform platform(temp.filePath(QStringLiteral("Resources")));
    SetPlatform(&platform);

    std::printf("Generating %d photos of %dx%d (JPEG) in %s ...\n", Photos, PhotoSize.width(),
                PhotoSize.height(), qPrintable(photos));
    std::fflush(stdout);
    for (int i = 0; i < Photos; ++i) {
        const QString path = QDir(photos).filePath(QStringLiteral("Photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(path))
            WritePhoto(path, i);
        GlobaleDaten::BildPfad[std::size_t(i)] = path;
    }
    std::printf("Photo size on disk: %.1f MB each\n", QFileInfo(GlobaleDaten::BildPfad[0]).size() / 1e6);

    GlobaleDaten::BildAnzahl = Photos;
    GlobaleDaten::AktSpielArt = 5;
    GlobaleDaten::PrefFullscreen = false;
    GlobaleDaten::SetzeFarben();

    GameMemory* window = GameMemory::Instance();
    QCoreApplication::processEvents();
    window->grab();
    MemoryBoard& board = window->Spiel();
    QWidget* area = window->centralWidget();
    std::printf("Window %dx%d, %lld cards of %dx%d\n", window->width(), window->height(),
                (long long)board.MemoryAnzahl, window->Bild(0)->width(), window->Bild(0)->height());

    auto turnAllFaceUp = [&] {
        for (std::int64_t k = 0; k < board.MemoryAnzahl; ++k)
            board.Geloest[std::size_t(k)] = true;
    };

    // The deal itself: rules only, no picture is opened.
    std::vector<double> deals;
    for (int i = 0; i < 200; ++i)
        deals.push_back(Milliseconds([&] { window->SetzeBilder(); window->SetzeHintergrund(); }));
    std::printf("Deal (SetzeBilder + SetzeHintergrund), median of 200: %.3f ms\n", Median(deals));

    // A closed board repaints only card backs.
    const double closed = Milliseconds([&] { area->repaint(); });
    std::printf("Full repaint, all 48 cards closed: %.1f ms\n", closed);

    // The first card turned after a deal: one picture opened at card size.
    window->SetzeBilder();
    const double click = Milliseconds([&] { window->TesteBild(0); });
    std::printf("Click that turns a card after a new deal (opens its picture): %.1f ms\n", click);

    // Every card face up right after a deal: each of the 24 photos is opened once.
    window->SetzeBilder();
    turnAllFaceUp();
    const double cold = Milliseconds([&] { area->repaint(); });
    std::printf("First full repaint of 48 face-up cards after a deal (24 photos opened): %.1f ms\n", cold);

    std::vector<double> warm;
    for (int i = 0; i < 20; ++i)
        warm.push_back(Milliseconds([&] { area->repaint(); }));
    std::printf("Later full repaint of 48 face-up cards, median of 20: %.2f ms\n", Median(warm));

    // A new layout (menu bar hidden): every face-up picture is opened again at the new size.
    const double relayout = Milliseconds([&] {
        window->AblageFullscreen_Action();
        QCoreApplication::processEvents();
        area->repaint();
    });
    std::printf("\"Fullscreen\" with a new card size, then a full repaint: %.1f ms (card %dx%d)\n", relayout,
                window->Bild(0)->width(), window->Bild(0)->height());

    // For comparison: opening each face-up card's picture at every paint.
    const QSize card = window->Bild(0)->size();
    QImage canvas(card, QImage::Format_ARGB32_Premultiplied);
    const double uncached = Milliseconds([&] {
        for (std::int64_t k = 0; k < board.MemoryAnzahl; ++k) {
            QPainter g(&canvas);
            g.fillRect(canvas.rect(), board.AktFarbe);
            const QImage picture = Pictures::Open(GlobaleDaten::BildPfad[std::size_t(board.Bilder[std::size_t(k)])]);
            GameRules::ZeichneBildEingepasst(g, card, &picture);
        }
    });
    std::printf("For comparison, opening the picture at every paint: one full repaint takes %.1f ms\n", uncached);

    window->Schliessen();
    SetPlatform(nullptr);
    return 0;
}
