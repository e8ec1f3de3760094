#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// Measuring and printing the benchmarks' figures.
namespace BenchFigures {

inline double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// "median ms (least-most)" of a series.
inline QString Spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 ms (%2-%3)")
        .arg(values[values.size() / 2], 0, 'f', 1)
        .arg(values.front(), 0, 'f', 1)
        .arg(values.back(), 0, 'f', 1);
}

// A memory figure of this process's /proc status ("VmRSS:", "VmHWM:"), in MiB.
inline double StatusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The resident memory of this process now, in MiB.
inline double ResidentMiB()
{
    return StatusMiB("VmRSS:");
}

// The most resident memory this process has had since its start or the last ResetPeakResident,
// in MiB.
inline double PeakResidentMiB()
{
    return StatusMiB("VmHWM:");
}

// From now on PeakResidentMiB counts from the memory resident now.
inline void ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// count different photos as a phone takes them: 4000 x 3000 pixels, JPEG quality 90, 2.5 to
// 3.5 MB each, fractal clouds of colour seeded by their number, named photo-001.jpg and on; the
// paths in order. Those in the folder given (only read; none when empty) are taken as they are;
// the others are made in made, a folder of the benchmark's own, with ImageMagick's convert
// (several at once; about 6 s each on one core). A set to give in later runs is made once with
//   for i in $(seq 255); do convert -seed $i -size 4000x3000 plasma:fractal -quality 90 \
//       "$(printf photo-%03d.jpg $i)"; done
inline QStringList PhoneSizedPhotos(const QString& given, const QString& made, int count)
{
    QDir().mkpath(made);
    QStringList paths;
    std::vector<std::unique_ptr<QProcess>> running;
    const int atOnce = std::max(1, QThread::idealThreadCount() / 3);
    auto finishOne = [&running] {
        running.front()->waitForFinished(-1);
        running.erase(running.begin());
    };
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        if (!given.isEmpty() && QFile::exists(QDir(given).filePath(name))) {
            paths << QDir(given).filePath(name);
            continue;
        }
        const QString path = QDir(made).filePath(name);
        paths << path;
        if (int(running.size()) >= atOnce)
            finishOne();
        auto convert = std::make_unique<QProcess>();
        // Written under another name and renamed at the end, so that a photo cut off is never taken.
        convert->setProgram(QStringLiteral("sh"));
        convert->setArguments({QStringLiteral("-c"),
                               QStringLiteral("convert -seed %1 -size 4000x3000 plasma:fractal -quality 90 \"$0.part.jpg\" && mv \"$0.part.jpg\" \"$0\"").arg(i),
                               path});
        convert->start();
        running.push_back(std::move(convert));
    }
    while (!running.empty())
        finishOne();
    for (const QString& path : paths) {
        if (!QFile::exists(path)) {
            std::fprintf(stderr, "no photo at %s: is ImageMagick's convert installed?\n", qPrintable(path));
            std::exit(1);
        }
    }
    return paths;
}

// The value below which the share p of the values lie (p in (0, 1]).
inline double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t rank = std::size_t(std::ceil(p * double(values.size())));
    return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

// Lets the event loop run for a while, so that pictures prepared on the workers arrive.
inline void RunEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Without a display, Qt's offscreen platform with one 1440 x 900 screen of ratio 1 (its
// configuration written into temp); call before the application object is made.
inline void UseOffscreenScreen(const QTemporaryDir& temp)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const QString screens = temp.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1440, "height": 900,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toUtf8());
}

} // namespace BenchFigures
