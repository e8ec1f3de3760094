// What a key press costs in "Picture by Keypress", from the key event to the painted frame, on a
// 1440 x 900 full-screen window showing a 12-megapixel JPEG and a 12-megapixel PNG. For
// comparison: opening the whole picture and drawing it fitted, as without opening at the drawn
// size.
//
// Run under a 1440 x 900 X server:  xvfb-run -a -s "-screen 0 1440x900x24" build/bench/bench_keypress
// Without a display it uses Qt's offscreen platform with a 1440 x 900 screen.

#include "GameKeypress.h"
#include "GameRules.h"
#include "GlobaleDaten.h"
#include "Pictures.h"
#include "QtPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Presses = 15;

// A photo-like picture: soft shapes and gradients with sensor-like noise, so that the files are
// about as large as a camera's.
QImage Photo()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter g(&image);
    QLinearGradient sky(0, 0, 0, 3000);
    sky.setColorAt(0, QColor(90, 140, 220));
    sky.setColorAt(1, QColor(230, 200, 150));
    g.fillRect(image.rect(), sky);
    QRandomGenerator random(42);
    g.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 300; ++i) {
        QRadialGradient blob(random.bounded(4000), random.bounded(3000), 100 + random.bounded(500));
        blob.setColorAt(0, QColor::fromHsv(random.bounded(360), 160, 220, 200));
        blob.setColorAt(1, QColor(0, 0, 0, 0));
        g.fillRect(image.rect(), blob);
    }
    g.end();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(9)) - 4;
            line[x] = qRgb(std::clamp(qRed(line[x]) + n, 0, 255), std::clamp(qGreen(line[x]) + n, 0, 255),
                           std::clamp(qBlue(line[x]) + n, 0, 255));
        }
    }
    return image;
}

// Counts the canvas's paint events.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Figures
{
    double median, min, max;
};

Figures Summary(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

// Key presses on the open window: each one opens the picture anew and paints it.
Figures KeyPresses(GameKeypress* window, PaintCounter& counter)
{
    std::vector<double> ms;
    for (int i = 0; i < Presses; ++i) {
        const int painted = counter.paints;
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(window, &press);
        while (counter.paints == painted)
            QApplication::processEvents(QEventLoop::AllEvents);
        ms.push_back(clock.nsecsElapsed() / 1e6);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(window, &release);
    }
    return Summary(ms);
}

// The same work without opening at the drawn size: the whole picture opened and drawn fitted.
Figures WholePicture(const QString& path, QSize canvas)
{
    std::vector<double> ms;
    QImage frame(canvas, QImage::Format_RGB32);
    for (int i = 0; i < Presses / 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QImage picture = Pictures::Open(path);
        QPainter g(&frame);
        g.fillRect(frame.rect(), GlobaleDaten::Blau);
        GameRules::ZeichneBildEingepasst(g, canvas, &picture);
        g.end();
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return Summary(ms);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1440, "height": 900}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    QtPlatform platform;
    SetPlatform(&platform);

    GlobaleDaten::SetzeFarben();
    GlobaleDaten::PrefTonAusgabe = true;
    GlobaleDaten::PrefFullscreen = true;

    std::printf("generating a 4000 x 3000 photo...\n");
    const QImage photo = Photo();
    const QString jpeg = dir.filePath(QStringLiteral("Apfel.jpg"));
    const QString png = dir.filePath(QStringLiteral("Apfel.png"));
    photo.save(jpeg, "JPEG", 90);
    photo.save(png, "PNG");
    std::printf("platform %s; JPEG %.1f MB, PNG %.1f MB\n", qPrintable(QApplication::platformName()),
                QFile(jpeg).size() / 1e6, QFile(png).size() / 1e6);

    for (const QString& path : {jpeg, png}) {
        GlobaleDaten::BildName[0] = QStringLiteral("Apfel") + path.mid(path.lastIndexOf(QLatin1Char('.')));
        GlobaleDaten::BildPfad[0] = path;
        GlobaleDaten::BildAnzahl = 1;
        GameKeypress* window = GameKeypress::Instance();
        // A bare X server has no window manager to carry out "full screen".
        window->setGeometry(window->screen()->geometry());
        // Until the window has its full-screen size and has been painted once.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        PaintCounter counter;
        window->Bild()->installEventFilter(&counter);
        const QSize canvas = window->Bild()->size();
        const Figures press = KeyPresses(window, counter);
        const Figures whole = WholePicture(path, canvas);
        std::printf("%s on a %d x %d canvas: key press to painted frame median %.1f ms (min %.1f, max %.1f); "
                    "whole picture opened and drawn fitted: median %.1f ms (min %.1f, max %.1f)\n",
                    path.endsWith(QLatin1String("jpg")) ? "12 MP JPEG" : "12 MP PNG ", canvas.width(),
                    canvas.height(), press.median, press.min, press.max, whole.median, whole.min, whole.max);
        window->Bild()->removeEventFilter(&counter);
        window->Schliessen();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SetPlatform(nullptr);
    return 0;
}
