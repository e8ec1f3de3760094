#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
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

// The resident memory of this process now, in MiB.
inline double ResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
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
