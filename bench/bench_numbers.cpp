// What a turn of "Guess Numbers" costs with a camera-sized picture: opening the turn's picture
// once, and repainting the window with nine copies scaled from the opened picture, against
// decoding the file again for each of the nine copies.
#include "GameNumbers.h"
#include "GlobaleDaten.h"
#include "Pictures.h"
#include "QtPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double Millis(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QtPlatform platform;
    SetPlatform(&platform);

    QTemporaryDir dir;
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    for (int y = 0; y < 3000; y += 100)
        for (int x = 0; x < 4000; x += 100)
            painter.fillRect(x, y, 100, 100, QColor::fromHsv((x / 10 + y / 20) % 360, 200, 230));
    painter.end();
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    photo.save(path, "JPG", 90);

    GlobaleDaten::PrefFullscreen = true;
    GlobaleDaten::BildAnzahl = 1;
    GlobaleDaten::BildPfad[0] = path;

    GameNumbers* window = GameNumbers::Instance();
    constexpr int rounds = 5;

    QElapsedTimer timer;
    double turns = 0;
    double paints = 0;
    double decodes = 0;
    for (int round = 0; round < rounds; ++round) {
        // A right answer: the next turn opens its picture once.
        timer.start();
        window->RateZahl_MouseDown(window->RateZahl(window->Spiel().AktZahl), 0, 0);
        turns += Millis(timer);

        timer.start();
        const QImage shot = window->grab().toImage();
        paints += Millis(timer);

        timer.start();
        for (int copy = 0; copy < 9; ++copy)
            Pictures::Open(path);
        decodes += Millis(timer);
    }
    std::printf("window %dx%d, picture 4000x3000 JPEG\n", window->width(), window->height());
    std::printf("new turn (opens the picture once): %.1f ms\n", turns / rounds);
    std::printf("repaint of the window (copies scaled from the open picture): %.1f ms\n", paints / rounds);
    std::printf("nine decodes, as one repaint would cost opening at every paint: %.1f ms\n", decodes / rounds);

    window->Schliessen();
    SetPlatform(nullptr);
    return 0;
}
