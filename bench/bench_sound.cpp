// What starting a sound costs the GUI thread: QtPlatform::PlaySound on ordinary sounds (a
// 3-second WAV and MP3) and on files that must not play (a WAV whose header claims hours, a
// large MP3, a large file of other data named .mp3, a FIFO and a link to /dev/zero named like
// sounds), with the resident memory after each. Run it with SDL_AUDIODRIVER=dummy.
#include "BenchFigures.h"
#include "QtPlatform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void Put32(QByteArray& bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// A 16-bit stereo 44.1 kHz WAV whose header claims dataBytes; only writtenBytes of them follow.
QByteArray Wav(quint32 dataBytes, int writtenBytes)
{
    QByteArray bytes("RIFF");
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    bytes += QByteArray::fromHex("01000200"); // PCM, two channels
    Put32(bytes, 44100);
    Put32(bytes, 44100 * 4);
    bytes += QByteArray::fromHex("04001000"); // block of 4 bytes, 16 bits
    bytes += "data";
    Put32(bytes, dataBytes);
    QByteArray samples(writtenBytes, '\0');
    for (int i = 0; i < writtenBytes; ++i)
        samples[i] = char((i * 7) & 0x3F);
    return bytes + samples;
}

// MPEG-1 layer III frames, 128 kbit/s, 44.1 kHz: 26 ms each.
QByteArray Mp3(int frames)
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    return frame.repeated(frames);
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication application(argc, argv);
    QtPlatform platform;

    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    Write(path("short.wav"), Wav(3 * 44100 * 4, 3 * 44100 * 4));
    Write(path("short.mp3"), Mp3(115));
    Write(path("hours.wav"), Wav(0xFFFFFF00u, 1 << 20));
    Write(path("long.mp3"), Mp3(72000)); // 30 MB, half an hour
    {
        QFile other(path("other.mp3")); // 1 GB of something else, sparse
        if (other.open(QIODevice::WriteOnly)) {
            other.write("not a sound");
            other.resize(qint64(1) << 30);
        }
    }
    ::mkfifo(QFile::encodeName(path("fifo.wav")).constData(), 0600);
    ::symlink("/dev/zero", QFile::encodeName(path("zero.wav")).constData());

    struct Case
    {
        const char* name;
        const char* file;
        int runs;
    };
    // The hostile files last: before the mending some of them block or exhaust the process.
    const std::vector<Case> cases = {
        {"3 s WAV", "short.wav", 7},   {"3 s MP3", "short.mp3", 7},
        {"WAV claiming hours", "hours.wav", 3}, {"30 MB MP3", "long.mp3", 3},
        {"1 GB of other data named .mp3", "other.mp3", 1}, {"link to /dev/zero", "zero.wav", 1},
        {"FIFO named a.wav", "fifo.wav", 1},
    };
    std::printf("%-32s %10s %10s %10s %8s %10s\n", "file", "median ms", "min ms", "max ms", "played", "RSS MiB");
    for (const Case& c : cases) {
        std::vector<double> times;
        bool played = false;
        for (int run = 0; run < c.runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            played = platform.PlaySound(path(c.file));
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            QThread::msleep(20);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-32s %10.2f %10.2f %10.2f %8s %10.1f\n", c.name, times[times.size() / 2], times.front(),
                    times.back(), played ? "yes" : "no", BenchFigures::ResidentMiB());
        std::fflush(stdout);
    }
    return 0;
}
