// For the end-to-end scripts: reads a few points of the screen at one moment, in milliseconds
// where a screenshot of the whole screen takes seconds on a busy machine, and waits until they
// show what the script expects.
//
//   screen_wait [--ready] [--timeout MS] X,Y[=COLOURS] ...
//
// COLOURS is one '#RRGGBB' or several joined by '|'. The screen is looked at until every point
// given colours shows one of them, all in the same look, or until MS milliseconds have passed
// (none unless given: one look). Then one line is printed: the milliseconds looked for and the
// colour of every point, in order, from the last look. Exit code 0 when the colours came, 1 when
// the time ran out, 2 for a wrong call. With --ready, "ready" is printed on a line of its own
// first, once it looks, so that a script can then do what it waits for the answer of.
#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A point to read, with the colours it is to show one of (none: only read).
struct Point
{
    QPoint at;
    std::vector<QRgb> colours;

    bool Shows(QRgb seen) const
    {
        const QRgb opaque = qRgb(qRed(seen), qGreen(seen), qBlue(seen));
        return colours.empty() || std::find(colours.begin(), colours.end(), opaque) != colours.end();
    }
};

bool Parse(const QString& argument, Point& point)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d+),(\d+)(?:=(#[0-9A-Fa-f]{6}(?:\|#[0-9A-Fa-f]{6})*))?$)"));
    const QRegularExpressionMatch match = form.match(argument);
    if (!match.hasMatch())
        return false;
    point.at = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
    const QString colours = match.captured(3);
    if (!colours.isEmpty()) {
        for (const QString& colour : colours.split(QLatin1Char('|')))
            point.colours.push_back(QColor(colour).rgb());
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool ready = arguments.removeAll(QStringLiteral("--ready")) > 0;
    qint64 timeout = 0;
    const qsizetype timeoutAt = arguments.indexOf(QStringLiteral("--timeout"));
    if (timeoutAt >= 0 && timeoutAt + 1 < arguments.size()) {
        timeout = arguments.at(timeoutAt + 1).toLongLong();
        arguments.remove(timeoutAt, 2);
    }
    std::vector<Point> points(std::size_t(arguments.size()));
    QRect area;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (!Parse(arguments.at(i), points[std::size_t(i)])) {
            std::fprintf(stderr, "usage: screen_wait [--ready] [--timeout MS] X,Y[=#RRGGBB[|...]] ...\n");
            return 2;
        }
        area |= QRect(points[std::size_t(i)].at, QSize(1, 1));
    }
    if (points.empty()) {
        std::fprintf(stderr, "screen_wait: no point given\n");
        return 2;
    }

    // Only the rectangle around the points is read, in one request: all from the same moment.
    QScreen* screen = QGuiApplication::primaryScreen();
    std::vector<QRgb> seen(points.size());
    auto look = [&] {
        const QImage image = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        bool shows = true;
        for (std::size_t i = 0; i < points.size(); ++i) {
            seen[i] = image.pixel(points[i].at - area.topLeft());
            shows = shows && points[i].Shows(seen[i]);
        }
        return shows;
    };
    look(); // the first look sets up the connection
    QElapsedTimer timer;
    timer.start();
    if (ready) {
        std::printf("ready\n");
        std::fflush(stdout);
    }
    bool shows = look();
    while (!shows && timer.elapsed() < timeout) {
        QThread::msleep(2); // leaves the X server time to paint
        shows = look();
    }
    std::printf("%lld", timer.elapsed());
    for (QRgb colour : seen)
        std::printf(" #%02X%02X%02X", qRed(colour), qGreen(colour), qBlue(colour));
    std::printf("\n");
    return shows ? 0 : 1;
}
