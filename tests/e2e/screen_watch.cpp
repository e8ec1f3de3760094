// For the end-to-end scripts: reads a point of the screen over and over and counts the reads that
// showed none of the given colours. It watches until the stop file exists and the point shows one
// of the colours again, or until the time is up.
// Usage: screen_watch X Y STOP_FILE TIMEOUT_MS '#RRGGBB'...
// Prints "ready" once it watches, then "READS reads, AWAY without any of the colours, the longest
// stretch MS ms"; exit code 1 when the time ran out first.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: screen_watch X Y STOP_FILE TIMEOUT_MS '#RRGGBB'...\n");
        return 2;
    }
    const int x = QByteArray(argv[1]).toInt();
    const int y = QByteArray(argv[2]).toInt();
    const QString stopFile = QString::fromLocal8Bit(argv[3]);
    const qint64 timeout = QByteArray(argv[4]).toLongLong();
    std::vector<QRgb> colours;
    for (int i = 5; i < argc; ++i)
        colours.push_back(QColor(QString::fromLatin1(argv[i])).rgb());
    QScreen* screen = QGuiApplication::primaryScreen();
    auto shows = [&] {
        const QRgb pixel = screen->grabWindow(0, x, y, 1, 1).toImage().pixel(0, 0);
        return std::find(colours.begin(), colours.end(), pixel) != colours.end();
    };
    shows(); // the first grab sets up the connection
    QElapsedTimer timer;
    timer.start();
    std::printf("ready\n");
    std::fflush(stdout);
    long long reads = 0;
    long long away = 0;
    qint64 awaySince = -1;
    qint64 longest = 0;
    while (timer.elapsed() < timeout) {
        const bool showing = shows();
        const qint64 now = timer.elapsed();
        ++reads;
        if (!showing) {
            ++away;
            if (awaySince < 0)
                awaySince = now;
            longest = std::max(longest, now - awaySince);
        } else {
            awaySince = -1;
            if (QFileInfo::exists(stopFile)) {
                std::printf("%lld reads, %lld without any of the colours, the longest stretch %lld ms\n", reads, away,
                            longest);
                return 0;
            }
        }
    }
    std::printf("timed out: %lld reads, %lld without any of the colours\n", reads, away);
    return 1;
}
