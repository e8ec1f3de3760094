// How long the big memory board takes to paint with 24 different 12-megapixel photos: the
// deal, full repaints of a face-up board (drawing only: the pictures are prepared on the worker
// threads), a click that turns a card, a new layout, for comparison the cost of opening every
// face-up picture at each paint; turning a card at first sight with and without the pictures
// prepared in the background; and a board of giant pictures.
//
// Run: build/bench/bench_memory [photos folder]. The photos Photo00.jpg to Photo23.jpg are read
// from the folder given, and made in the benchmark's temporary folder where missing there.
// Without a display it uses Qt's offscreen platform with a 1440 x 900 screen.
#include "GameMemory.h"
#include "GameRules.h"
#include "BenchFigures.h"
#include "GlobaleDaten.h"
#include "PictureWorkers.h"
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

using namespace BenchFigures;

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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir temp;
    UseOffscreenScreen(temp);
    QApplication application(argc, argv);

    const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString made = temp.filePath(QStringLiteral("photos"));
    QDir().mkpath(made);
    QDir().mkpath(temp.filePath(QStringLiteral("Resources")));
    QImage back(QSize(130, 130), QImage::Format_ARGB32);
    back.fill(QColor(60, 90, 160));
    back.save(temp.filePath(QStringLiteral("Resources/Rueckseite.png")));

    BenchPlatform platform(temp.filePath(QStringLiteral("Resources")));
    SetPlatform(&platform);

    std::printf("Finding %d photos of %dx%d (JPEG) in %s, making those missing ...\n", Photos, PhotoSize.width(),
                PhotoSize.height(), given.isEmpty() ? "no folder given" : qPrintable(given));
    std::fflush(stdout);
    for (int i = 0; i < Photos; ++i) {
        const QString name = QStringLiteral("Photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        QString path = given.isEmpty() ? QString() : QDir(given).filePath(name);
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            path = QDir(made).filePath(name);
            WritePhoto(path, i);
        }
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

    // The first card turned right after a deal: its picture is not ready yet, the colour shows.
    window->SetzeBilder();
    const double click = Milliseconds([&] { window->TesteBild(0); });
    std::printf("Click that turns a card right after a new deal (picture not ready yet): %.1f ms\n", click);

    // Every card face up a second after a deal: the 24 photos have been prepared meanwhile.
    window->SetzeBilder();
    window->TesteBild(0);
    RunEvents(1000);
    turnAllFaceUp();
    const double cold = Milliseconds([&] { area->repaint(); });
    std::printf("First full repaint of 48 face-up cards 1 s after a deal: %.1f ms\n", cold);

    std::vector<double> warm;
    for (int i = 0; i < 20; ++i)
        warm.push_back(Milliseconds([&] { area->repaint(); }));
    std::printf("Later full repaint of 48 face-up cards, median of 20: %.2f ms\n", Median(warm));

    // A new layout (menu bar hidden): the pictures are prepared again in the background, the
    // repaint draws the old ones in the new places.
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

    // Turning each card of a fresh deal for the first time, every card of the big board once
    // (each turned back before the next). Before: its picture decoded at card size on the GUI
    // thread when it is turned. After: the deal's pictures prepared on the worker threads as
    // soon as it is dealt, the deal on screen for 1 s before the first click.
    std::vector<double> before;
    std::vector<double> after;
    for (int round = 0; round < 2; ++round) {
        window->SetzeBilder();
        window->TesteBild(0); // a solved board or not: the deal starts with card 0 closed
        window->TesteBild(0);
        RunEvents(1000);
        for (std::int64_t k = 0; k < board.MemoryAnzahl; ++k) {
            const QString path = GlobaleDaten::BildPfad[std::size_t(board.Bilder[std::size_t(k)])];
            after.push_back(Milliseconds([&] { window->TesteBild(k); }));
            window->TesteBild(k);
            before.push_back(Milliseconds([&] {
                const Pictures::Prepared picture =
                    Pictures::PrepareFitted(path, window->Bild(k)->size(), window->devicePixelRatioF());
                window->TesteBild(k);
            }));
            window->TesteBild(k);
        }
    }
    std::printf("\nTurning a memory card, %d JPEG photos, first sight in the deal (%zu clicks, median (range)):\n",
                Photos, after.size());
    std::printf("  before (decoded when turned): %s   after (prepared in the background): %s\n",
                qPrintable(Spread(before)), qPrintable(Spread(after)));

    window->Schliessen();
    QCoreApplication::processEvents();

    // A small board of 16000 x 8000 PNGs (124 KB each, 488 MiB each decoded): every click
    // answers while the pictures are prepared one at a time within the decoding budget.
    const QString giant = temp.filePath(QStringLiteral("giant0.png"));
    {
        QImage huge(16000, 8000, QImage::Format_RGB32);
        huge.fill(QColor(90, 160, 70));
        huge.save(giant, "PNG");
    }
    for (int i = 0; i < 6; ++i) {
        const QString copy = temp.filePath(QStringLiteral("giant%1.png").arg(i));
        if (i > 0)
            QFile::copy(giant, copy);
        GlobaleDaten::BildPfad[std::size_t(i)] = copy;
    }
    GlobaleDaten::BildAnzahl = 6;
    GlobaleDaten::AktSpielArt = 4;
    GameMemory* small = GameMemory::Instance();
    QCoreApplication::processEvents();
    double peak = 0;
    auto runSampling = [&peak](int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            peak = std::max(peak, ResidentMiB());
        }
    };
    auto allPrepared = [small] {
        for (int i = 0; i < 6; ++i) {
            if (small->Bilder().StandVon(GlobaleDaten::BildPfad[std::size_t(i)]) == BoardPictures::Stand::Unterwegs)
                return false;
        }
        return true;
    };
    QElapsedTimer sinceDeal;
    sinceDeal.start();
    std::vector<double> giantClicks;
    for (int i = 0; i < 40; ++i) {
        giantClicks.push_back(Milliseconds([&] {
            small->TesteBild(i % 12);
            QCoreApplication::processEvents();
        }));
        runSampling(100);
    }
    while (!allPrepared() && sinceDeal.elapsed() < 120000)
        runSampling(50);
    std::printf("\nSmall board of 16000x8000 PNGs, a click every 100 ms from the deal on (%zu clicks): %s\n",
                giantClicks.size(), qPrintable(Spread(giantClicks)));
    std::printf("  all 6 pictures prepared %.1f s after the deal; resident memory meanwhile at most %.0f MiB\n",
                sinceDeal.elapsed() / 1000.0, peak);
    small->Schliessen();
    PictureWorkers::Stop();
    SetPlatform(nullptr);
    return 0;
}
