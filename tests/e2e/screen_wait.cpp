// For the end-to-end scripts: waits until the screen shows a colour at a point and says how
// long that took. Usage: screen_wait X Y '#RRGGBB' TIMEOUT_MS. Prints "ready" once it watches,
// then the milliseconds from then until the colour showed; exit code 1 on timeout.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: screen_wait X Y '#RRGGBB' TIMEOUT_MS\n");
        return 2;
    }
    const int x = QByteArray(argv[1]).toInt();
    const int y = QByteArray(argv[2]).toInt();
    const QRgb wanted = QColor(QString::fromLatin1(argv[3])).rgb();
    const qint64 timeout = QByteArray(argv[4]).toLongLong();
    QScreen* screen = QGuiApplication::primaryScreen();
    auto shows = [&] { return screen->grabWindow(0, x, y, 1, 1).toImage().pixel(0, 0) == wanted; };
    shows(); // the first grab sets up the connection
    QElapsedTimer timer;
    timer.start();
    std::printf("ready\n");
    std::fflush(stdout);
    while (timer.elapsed() < timeout) {
        if (shows()) {
            std::printf("%lld\n", timer.elapsed());
            return 0;
        }
    }
    return 1;
}
