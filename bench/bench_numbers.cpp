// What a turn of "Guess Numbers" costs with camera-sized pictures: from the right answer to the
// new turn's picture painted on its places. Before: the turn's picture decoded on the GUI thread
// when the turn begins (whole, as at first, and at the size of a place). After: the set's
// pictures prepared at the size of a place on the worker threads while the window is open, the
// turn only drawing (or, for a picture not ready yet, showing it as soon as it is).
#include "GameNumbers.h"
#include "BenchFigures.h"
#include "GlobaleDaten.h"
#include "PictureWorkers.h"
#include "Pictures.h"
#include "QtPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace BenchFigures;

namespace {

constexpr int Photos = 8;
constexpr int Turns = 24;

// A 4000 x 3000 photo-like JPEG: colour fields with fine grain.
void WritePhoto(const QString& path, int seed)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    quint32 random = quint32(seed) * 7919u + 1u;
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            random = random * 1664525u + 1013904223u;
            const int grain = int(random >> 28) - 8;
            const QColor field = QColor::fromHsv((x / 10 + y / 20 + seed * 40) % 360, 200, 230);
            line[x] = qRgb(std::clamp(field.red() + grain, 0, 255), std::clamp(field.green() + grain, 0, 255),
                           std::clamp(field.blue() + grain, 0, 255));
        }
    }
    photo.save(path, "JPG", 90);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    UseOffscreenScreen(dir);
    QApplication application(argc, argv);
    QtPlatform platform;
    SetPlatform(&platform);

    for (int i = 0; i < Photos; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        WritePhoto(path, i);
        GlobaleDaten::BildPfad[std::size_t(i)] = path;
    }
    GlobaleDaten::PrefFullscreen = true;
    GlobaleDaten::BildAnzahl = Photos;

    GameNumbers* window = GameNumbers::Instance();
    QCoreApplication::processEvents();
    window->grab();
    RunEvents(1000); // the window on screen for a second: the set is prepared meanwhile

    auto rightAnswer = [window] {
        window->RateZahl_MouseDown(window->RateZahl(window->Spiel().AktZahl), 0, 0);
    };
    auto turnPath = [window] { return GlobaleDaten::BildPfad[std::size_t(window->Spiel().AktBild)]; };

    std::vector<double> whole;
    std::vector<double> placeSize;
    std::vector<double> prepared;
    for (int turn = 0; turn < Turns; ++turn) {
        // After: the turn, then its picture on the places (waiting for it if it is not ready).
        prepared.push_back(Milliseconds([&] {
            rightAnswer();
            while (window->AktPic().isNull() && window->Spiel().AktBild >= 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            window->repaint();
        }));
        // Before, on the same turn: the picture decoded on the GUI thread, then painted.
        const QString path = turnPath();
        whole.push_back(Milliseconds([&] {
            const QImage picture = Pictures::Open(path);
            window->repaint();
        }));
        placeSize.push_back(Milliseconds([&] {
            const Pictures::Prepared picture =
                Pictures::PrepareFitted(path, window->Bild(1)->size(), window->devicePixelRatioF());
            window->repaint();
        }));
    }
    std::printf("window %dx%d, places %dx%d, %d pictures of 4000x3000 (JPEG), %d turns, median (range)\n",
                window->width(), window->height(), window->Bild(1)->width(), window->Bild(1)->height(), Photos,
                Turns);
    std::printf("A new turn of Guess Numbers, 12-megapixel JPEG, from the answer to the picture painted:\n");
    std::printf("  before, decoded whole on the GUI thread: %s\n", qPrintable(Spread(whole)));
    std::printf("  before, decoded at the size of a place on the GUI thread: %s\n", qPrintable(Spread(placeSize)));
    std::printf("  after, prepared in the background: %s\n", qPrintable(Spread(prepared)));

    window->Schliessen();
    PictureWorkers::Stop();
    SetPlatform(nullptr);
    return 0;
}
