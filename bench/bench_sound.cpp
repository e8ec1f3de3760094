// What sounds cost the program, through QtPlatform::PlaySound as the games call it. Run it with
// SDL_AUDIODRIVER=dummy (the default here): the dummy device plays in time, like a real one.
//   build/bench/bench_sound [--rounds N]
//
// 1. Starting a sound on the GUI thread: ordinary sounds (3 s of WAV, MP3, AIFF and Ogg), big
//    ones (a WAV whose header claims hours, an MP3 of half an hour, an MP3 behind 50 MB of tags)
//    and files that must not play (a 1 GB file of other data named .mp3, a FIFO and a link to it
//    named like sounds), with whether it played and the resident memory after each.
// 2. Many long sounds at once: 16 one-hour MP3s (real 128 kbit/s audio), 16 one-hour WAVs
//    (44.1 kHz 16-bit stereo), 16 MP3s of 170 s, 64 WAVs of 10 s, each group started by quick
//    "keys" 50 ms apart in a process of its own and left to play for 5 s: how many started, the
//    resident memory they added at most (SDL and the audio device included), the GUI thread's
//    longest stall meanwhile (the longest gap between the ticks of a 1 ms timer, less 1 ms) and
//    what PlaySound took. "no sound" and "1 WAV" give the machine's own stalls and the memory
//    that does not grow with the number of sounds.
#include "BenchFigures.h"
#include "QtPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

void Put32(QByteArray& bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// The header of a 16-bit stereo 44.1 kHz WAV whose data chunk claims dataBytes.
QByteArray WavHeader(quint32 dataBytes)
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
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A WAV of the given length whose samples are a hole of zeros: written in no time.
void WriteLongWav(const QString& path, double seconds)
{
    const quint32 dataBytes = quint32(seconds * 44100 * 4);
    Write(path, WavHeader(dataBytes));
    QFile(path).resize(44 + qint64(dataBytes));
}

// Seconds of a chord, 44.1 kHz stereo, encoded by libsndfile in format; an MP3 at 128 kbit/s.
QByteArray Chord(int format, int seconds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chord"));
    SF_INFO info = {};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return QByteArray();
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        int constant = SF_BITRATE_MODE_CONSTANT;
        double level = (320.0 - 128) / (320.0 - 32);
        sf_command(file, SFC_SET_BITRATE_MODE, &constant, sizeof constant);
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    std::vector<float> samples(size_t(2 * 44100 * seconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i / 2) / 44100;
        samples[i] = float(0.2 * (std::sin(2 * M_PI * 262 * t) + std::sin(2 * M_PI * 330 * t)
                                  + std::sin(2 * M_PI * 392 * t)));
    }
    sf_writef_float(file, samples.data(), sf_count_t(samples.size() / 2));
    sf_close(file);
    QFile written(path);
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

// An MP3 of seconds: the encoded second repeated, its Info frame (which would give the
// length of one second) taken off each time.
QByteArray Mp3Of(const QByteArray& second, int seconds)
{
    QByteArray frames = second;
    const int firstFrame = 144000 * 128 / 44100 + ((uchar(frames[2]) >> 1) & 1);
    if (frames.mid(36, 4) == "Info" || frames.mid(36, 4) == "Xing") // after a stereo frame's side information
        frames.remove(0, firstFrame);
    return frames.repeated(seconds);
}

void StartingOneSound(const QTemporaryDir& dir)
{
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const QByteArray mp3Second = Chord(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1);
    Write(path("short.wav"), Chord(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3));
    Write(path("short.mp3"), Mp3Of(mp3Second, 3));
    Write(path("short.aiff"), Chord(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 3));
    Write(path("short.ogg"), Chord(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 3));
    Write(path("hours.wav"), WavHeader(0xFFFFFF00u) + QByteArray(1 << 20, '\x10'));
    Write(path("long.mp3"), Mp3Of(mp3Second, 1800)); // 29 MB
    {
        // 50 MB of ID3v2 tag before 3 s of MP3: cover art, here a hole of zeros.
        QFile tagged(path("tagged.mp3"));
        if (tagged.open(QIODevice::WriteOnly)) {
            tagged.write(QByteArray::fromHex("494433030000") + QByteArray::fromHex("19000000")); // 50 << 20, syncsafe
            tagged.seek(10 + (50 << 20));
            tagged.write(Mp3Of(mp3Second, 3));
        }
    }
    {
        QFile other(path("other.mp3")); // 1 GB of something else, sparse
        if (other.open(QIODevice::WriteOnly)) {
            other.write("not a sound");
            other.resize(qint64(1) << 30);
        }
    }
    ::mkfifo(QFile::encodeName(path("fifo.wav")).constData(), 0600);
    ::symlink(QFile::encodeName(path("fifo.wav")).constData(), QFile::encodeName(path("link.mp3")).constData());

    struct Case
    {
        const char* name;
        const char* file;
        int runs;
    };
    const std::vector<Case> cases = {
        {"3 s WAV", "short.wav", 7},
        {"3 s MP3", "short.mp3", 7},
        {"3 s AIFF", "short.aiff", 7},
        {"3 s Ogg Vorbis", "short.ogg", 7},
        {"WAV claiming hours", "hours.wav", 7},
        {"30 MB MP3 (half an hour)", "long.mp3", 7},
        {"MP3 behind 50 MB of tags", "tagged.mp3", 7},
        {"1 GB of other data named .mp3", "other.mp3", 1},
        {"link to a FIFO named .mp3", "link.mp3", 1},
        {"FIFO named .wav", "fifo.wav", 1},
    };
    QtPlatform platform;
    std::printf("Starting one sound on the GUI thread\n");
    std::printf("%-32s %10s %10s %10s %8s %10s\n", "file", "median ms", "min ms", "max ms", "played", "RSS MiB");
    for (const Case& c : cases) {
        std::vector<double> times;
        bool played = false;
        for (int run = 0; run < c.runs; ++run) {
            times.push_back(BenchFigures::Milliseconds([&] { played = platform.PlaySound(path(c.file)); }));
            QThread::msleep(20);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-32s %10.3f %10.3f %10.3f %8s %10.1f\n", c.name, times[times.size() / 2], times.front(),
                    times.back(), played ? "yes" : "no", BenchFigures::ResidentMiB());
        std::fflush(stdout);
    }
}

// Plays count sounds from path, started 50 ms apart on the GUI thread's timer, watches for 5 s
// more, and prints: sounds started, resident MiB added at most, the longest stall in ms, the
// median and longest PlaySound in ms.
void PlayGroup(const QString& path, int count)
{
    QtPlatform platform;
    const double before = BenchFigures::ResidentMiB();
    double most = before;
    double longestGap = 0;
    std::vector<double> plays;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();

    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, double(now - lastTick) / 1e6);
        lastTick = now;
        most = std::max(most, BenchFigures::ResidentMiB());
    });
    QTimer key;
    key.setInterval(50);
    int keys = 0;
    QObject::connect(&key, &QTimer::timeout, [&] {
        plays.push_back(BenchFigures::Milliseconds([&] { platform.PlaySound(path); }));
        if (++keys == count)
            key.stop();
    });
    tick.start();
    key.start();
    BenchFigures::RunEvents(count * 50 + 5000);
    std::sort(plays.begin(), plays.end());
    std::printf("%d %f %f %f %f\n", platform.Sounds().SoundsStarted(), most - before, longestGap - 1,
                plays[plays.size() / 2], plays.back());
}

// Each group plays in a process of its own, so that no memory freed by another counts, a few
// times over: the stalls of a busy machine vary from run to run.
void ManySoundsAtOnce(const QTemporaryDir& dir, int rounds)
{
    struct Group
    {
        const char* name;
        const char* file;
        int count;
    };
    const std::vector<Group> groups = {
        {"no sound", "none", 16},
        {"1 WAV of 10 s", "10 s.wav", 1},
        {"16 MP3s of an hour", "hour.mp3", 16},
        {"16 WAVs of an hour", "hour.wav", 16},
        {"16 MP3s of 170 s", "170 s.mp3", 16},
        {"64 WAVs of 10 s", "10 s.wav", 64},
    };
    std::printf("\nMany sounds at once, started 50 ms apart and played for 5 s more; medians of %d runs\n", rounds);
    std::printf("%-20s %-10s %9s %22s %24s\n", "sounds", "started", "+RSS MiB", "stall ms (least-most)",
                "PlaySound ms: median max");
    for (const Group& group : groups) {
        std::vector<double> started, resident, stall, playMedian, playMax;
        for (int round = 0; round < rounds; ++round) {
            QProcess run;
            run.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--group"), dir.filePath(QString::fromLatin1(group.file)),
                       QString::number(group.count)});
            run.waitForFinished(-1);
            const QList<QByteArray> figures = run.readAllStandardOutput().trimmed().split(' ');
            if (figures.size() != 5)
                continue;
            for (auto [series, index] : {std::pair{&started, 0}, {&resident, 1}, {&stall, 2}, {&playMedian, 3},
                                         {&playMax, 4}})
                series->push_back(figures[index].toDouble());
        }
        if (started.empty())
            continue;
        const auto median = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        std::printf("%-20s %5.0f of %-3d %9.1f %8.1f (%4.1f-%5.1f) %14.2f %8.2f\n", group.name, median(started),
                    group.count, median(resident), median(stall), *std::min_element(stall.begin(), stall.end()),
                    *std::max_element(stall.begin(), stall.end()), median(playMedian),
                    *std::max_element(playMax.begin(), playMax.end()));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--group")) {
        PlayGroup(arguments[2], arguments[3].toInt());
        return 0;
    }
    const int rounds = arguments.size() == 3 && arguments[1] == QLatin1String("--rounds") ? arguments[2].toInt() : 3;

    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    StartingOneSound(dir);

    const QByteArray mp3Second = Chord(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1);
    Write(path("hour.mp3"), Mp3Of(mp3Second, 3600)); // 58 MB
    WriteLongWav(path("hour.wav"), 3600);            // 635 MB, sparse
    Write(path("170 s.mp3"), Mp3Of(mp3Second, 170));
    WriteLongWav(path("10 s.wav"), 10);
    ManySoundsAtOnce(dir, rounds);
    return 0;
}
