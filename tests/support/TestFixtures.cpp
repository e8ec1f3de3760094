#include "TestFixtures.h"

#include "FileTypes.h"
#include "GlobaleDaten.h"
#include "Pictures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QtEndian>

#include <optional>

#include <sys/mman.h>
#include <unistd.h>

namespace TestFixtures {

int RunOnOffscreenScreen(QObject& test, QSize screen, int argc, char** argv)
{
    // The platform reads its configuration from a file whose path it takes as Latin-1 from
    // QT_QPA_PLATFORM, so a file under a TMPDIR with other letters would not be found. The
    // configuration lives in memory instead, under a path of the process's own that is ASCII
    // wherever TMPDIR lies, and leaves no file behind however the test ends.
    const QByteArray screens = QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0,
        "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                   .arg(screen.width())
                                   .arg(screen.height())
                                   .toUtf8();
    const int config = memfd_create("screens.json", MFD_CLOEXEC);
    if (config < 0 || write(config, screens.constData(), size_t(screens.size())) != screens.size())
        qFatal("Could not hold the offscreen platform's configuration in memory");
    // Only for this process: a program it starts would find no such file under that path.
    const std::optional<QByteArray> platform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
        ? std::optional(qgetenv("QT_QPA_PLATFORM"))
        : std::nullopt;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=/proc/self/fd/" + QByteArray::number(config));
    QApplication app(argc, argv);
    if (platform)
        qputenv("QT_QPA_PLATFORM", *platform);
    else
        qunsetenv("QT_QPA_PLATFORM");
    const int result = QTest::qExec(&test, argc, argv);
    close(config);
    return result;
}

void WhenModalShows(std::function<bool(QWidget*)> tryAct)
{
    auto* poll = new QTimer(qApp);
    const QDeadlineTimer giveUp(60 * 1000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, giveUp, tryAct] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && tryAct(modal)) || giveUp.hasExpired()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

QString WritePng(const QString& path, QSize size, QColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

QString WriteWav(const QString& path, int milliseconds)
{
    const quint32 rate = 8000;
    const quint32 samples = rate * quint32(milliseconds) / 1000;
    QByteArray data;
    auto u32 = [&data](quint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); };
    auto u16 = [&data](quint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); };
    data.append("RIFF");
    u32(36 + samples);
    data.append("WAVEfmt ");
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(rate);
    u32(rate);   // bytes per second
    u16(1);      // block align
    u16(8);      // bits per sample
    data.append("data");
    u32(samples);
    data.append(QByteArray(int(samples), char(0x80)));
    return WriteFile(path, data);
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void ResetProgramState()
{
    GlobaleDaten::ResetAll();
    FileTypes::Initialize();
    ResourcePictures::ResetCache();
}

} // namespace TestFixtures
