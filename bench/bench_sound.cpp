// What sounds cost the program, through QtPlatform::PlaySound as the games call it. Run it with
// SDL_AUDIODRIVER=dummy (the default here): the dummy device plays in time, like a real one.
//   build/bench/bench_sound [--rounds N] [--gap-seconds S]
//
// 1. Opening a sound on the GUI thread, which holds the program up for as long as it takes:
//    ordinary sounds (3 s of WAV, MP3, AIFF and Ogg), big ones (a WAV whose header claims hours,
//    an MP3 of half an hour, an MP3 behind 50 MB of tags), sounds behind ordinary cover art,
//    files built to hold the program up (chains of empty tags, chunks or metadata before the
//    sound, an Ogg comment of 16 MB) and files that must not play (a 1 GB file of other data
//    named .mp3, a FIFO and a link to it named like sounds): the time PlaySound took (the longest
//    is the longest stall), whether it stayed within 20 ms, the reads it made and the bytes they
//    read (the system's count for the GUI thread), whether it played, and the resident memory.
// 2. Many long sounds at once: 16 one-hour MP3s (real 128 kbit/s audio), 16 one-hour WAVs
//    (44.1 kHz 16-bit stereo), 16 MP3s of 170 s, 64 WAVs of 10 s, each group started by quick
//    "keys" 50 ms apart in a process of its own and left to play for 5 s: how many started, the
//    resident memory they added at most (SDL and the audio device included), the GUI thread's
//    longest stall meanwhile (the longest gap between the ticks of a 1 ms timer, less 1 ms) and
//    what PlaySound took. "no sound" and "1 WAV" give the machine's own stalls and the memory
//    that does not grow with the number of sounds; from "1 WAV" and "64 WAVs", the memory each
//    playing sound holds.
// 3. Sounds framed as sloppy tools and broken recordings leave them (a WAV whose data size reads
//    0, bytes before an MP3's first frame, junk, zeros and damage between its frames), recorded
//    through SDL's disk driver: the seconds heard (0: the file does not open, and the picture step
//    plays the next candidate), the silences of 1 ms or more within them, and the time decoding
//    the whole file takes (the sound thread's work).
// 4. Gaps in a long sound (S seconds of a 440 Hz tone, WAV and MP3, 60 s unless given), recorded
//    through SDL's disk driver, alone and beside a CPU load of one busy loop per core at the
//    program's priority: the gaps (silences within the tone of 1 ms or more), their total and the
//    longest, and the seconds heard; and the priority (nice value) the program's threads got.
#include "BenchFigures.h"
#include "QtPlatform.h"
#include "SoundFile.h"
#include "SoundFixtures.h"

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

constexpr int kMpeg = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A 16-bit stereo 44.1 kHz WAV of the given length whose samples are a hole of zeros: written in
// no time.
void WriteLongWav(const QString& path, double seconds)
{
    const quint32 dataBytes = quint32(seconds * 44100 * 4);
    SoundFixtures::WriteAround(path, SoundFixtures::WavHeader(2, 44100, 16, dataBytes), dataBytes, QByteArray());
}

// Seconds of a chord, 44.1 kHz stereo, encoded by libsndfile in format; an MP3 at 128 kbit/s.
QByteArray Chord(int format, int seconds)
{
    std::vector<float> samples(size_t(2 * 44100 * seconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i / 2) / 44100;
        samples[i] = float(0.2 * (std::sin(2 * M_PI * 262 * t) + std::sin(2 * M_PI * 330 * t)
                                  + std::sin(2 * M_PI * 392 * t)));
    }
    return SoundFixtures::Encode({format, 44100, 2, 128, {}}, samples);
}

void OpeningOneSound(const QTemporaryDir& dir)
{
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const QByteArray mp3Second = SoundFixtures::WithoutInfoFrame(Chord(kMpeg, 1));
    const QByteArray mp3 = mp3Second.repeated(3);
    const QByteArray flac = Chord(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 3);
    const QByteArray wav = Chord(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3);
    const auto ogg = [](int commentBytes) {
        return SoundFixtures::Tone({SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 0, QByteArray(commentBytes, 'x')}, 3,
                                   440);
    };
    Write(path("short.wav"), wav);
    Write(path("short.mp3"), mp3);
    Write(path("short.aiff"), Chord(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 3));
    Write(path("short.ogg"), Chord(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 3));
    Write(path("hours.wav"), SoundFixtures::WavHeader(2, 44100, 16, 0xFFFFFF00u) + QByteArray(1 << 20, '\x10'));
    Write(path("long.mp3"), mp3Second.repeated(1800)); // 29 MB
    SoundFixtures::WriteTagged(path("tagged.mp3"), 50 << 20, mp3);
    SoundFixtures::WriteTagged(path("cover.mp3"), 5 << 20, mp3);
    SoundFixtures::WriteFlacBehindBlocks(path("picture.flac"), flac, 6, 1, 2 << 20);
    Write(path("comment.ogg"), ogg(2 << 20));
    SoundFixtures::WriteBehindEmptyTags(path("tags10.mp3"), 10 << 20, mp3);
    SoundFixtures::WriteBehindEmptyTags(path("tags50.mp3"), 50 << 20, mp3);
    SoundFixtures::WriteFlacBehindBlocks(path("padding.wav"), flac, 1, 10, (16 << 20) - 1);
    SoundFixtures::WriteWavBehindEmptyChunks(path("chunks.wav"), 4000000, 44100, SoundFixtures::Sine(3, 440, 44100));
    Write(path("comment4.ogg"), ogg(4000000));
    Write(path("bigcomment.ogg"), ogg(16 << 20));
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
        {"MP3 behind 5 MB of cover art", "cover.mp3", 7},
        {"FLAC with a 2 MB picture", "picture.flac", 7},
        {"Ogg with a 2 MB comment", "comment.ogg", 7},
        {"MP3 behind 10 MB of empty tags", "tags10.mp3", 3},
        {"MP3 behind 50 MB of empty tags", "tags50.mp3", 1},
        {"FLAC behind 160 MB padding .wav", "padding.wav", 3},
        {"WAV behind 4 M empty chunks", "chunks.wav", 3},
        {"Ogg with a 4 MB comment", "comment4.ogg", 3},
        {"Ogg with a 16 MB comment", "bigcomment.ogg", 3},
        {"1 GB of other data named .mp3", "other.mp3", 1},
        {"link to a FIFO named .mp3", "link.mp3", 1},
        {"FIFO named .wav", "fifo.wav", 1},
    };
    QtPlatform platform;
    platform.PlaySound(path("other.mp3")); // loads libsndfile
    std::printf("Opening one sound on the GUI thread (the longest: the longest stall)\n");
    std::printf("%-32s %9s %9s %9s %6s %8s %8s %7s %8s\n", "file", "median ms", "min ms", "max ms", "<20ms",
                "reads", "MB read", "played", "RSS MiB");
    for (const Case& c : cases) {
        std::vector<double> times;
        bool played = false;
        const SoundFixtures::ThreadReads before = SoundFixtures::ThreadReads::Now();
        for (int run = 0; run < c.runs; ++run) {
            times.push_back(BenchFigures::Milliseconds([&] { played = platform.PlaySound(path(c.file)); }));
            QThread::msleep(20);
        }
        const SoundFixtures::ThreadReads after = SoundFixtures::ThreadReads::Now();
        std::sort(times.begin(), times.end());
        std::printf("%-32s %9.3f %9.3f %9.3f %6s %8.0f %8.2f %7s %8.1f\n", c.name, times[times.size() / 2],
                    times.front(), times.back(), times.back() <= 20 ? "yes" : "NO", double(after.calls - before.calls) / c.runs,
                    double(after.bytes - before.bytes) / c.runs / 1e6, played ? "yes" : "no", BenchFigures::ResidentMiB());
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs this program again with arguments and returns the numbers of the last line it printed.
std::vector<double> RunChild(const QStringList& arguments)
{
    QProcess run;
    run.start(QCoreApplication::applicationFilePath(), arguments);
    run.waitForFinished(-1);
    std::vector<double> figures;
    const QList<QByteArray> lines = run.readAllStandardOutput().trimmed().split('\n');
    for (const QByteArray& figure : lines.back().split(' '))
        figures.push_back(figure.toDouble());
    return figures;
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
    std::vector<double> residentOfOne, residentOf64;
    for (const Group& group : groups) {
        std::vector<double> started, resident, stall, playMedian, playMax;
        for (int round = 0; round < rounds; ++round) {
            const std::vector<double> figures = RunChild({QStringLiteral("--group"),
                                                          dir.filePath(QString::fromLatin1(group.file)),
                                                          QString::number(group.count)});
            if (figures.size() != 5)
                continue;
            for (auto [series, index] : {std::pair{&started, 0}, {&resident, 1}, {&stall, 2}, {&playMedian, 3},
                                         {&playMax, 4}})
                series->push_back(figures[size_t(index)]);
        }
        if (started.empty())
            continue;
        std::printf("%-20s %5.0f of %-3d %9.1f %8.1f (%4.1f-%5.1f) %14.2f %8.2f\n", group.name, Median(started),
                    group.count, Median(resident), Median(stall), *std::min_element(stall.begin(), stall.end()),
                    *std::max_element(stall.begin(), stall.end()), Median(playMedian),
                    *std::max_element(playMax.begin(), playMax.end()));
        std::fflush(stdout);
        if (group.count == 1)
            residentOfOne = resident;
        else if (group.count == 64)
            residentOf64 = resident;
    }
    if (!residentOfOne.empty() && !residentOf64.empty())
        std::printf("memory each playing sound holds (64 WAVs less 1, over 63): %.0f KiB\n",
                    (Median(residentOf64) - Median(residentOfOne)) * 1024 / 63);
}

// The nice values of this process's threads other than the main thread's, as "value x count".
QString RaisedThreads()
{
    const auto niceOf = [](const QString& stat) {
        QFile file(stat);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = file.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 16 ? fields[16].toInt() : 0; // the 19th field of stat
    };
    const int own = niceOf(QStringLiteral("/proc/self/stat"));
    std::vector<int> raised;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (const int nice = niceOf(QStringLiteral("/proc/self/task/%1/stat").arg(task)); nice != own)
            raised.push_back(nice);
    QString text;
    for (const int nice : raised)
        text += QStringLiteral("%1%2").arg(text.isEmpty() ? "" : ",").arg(nice);
    return text.isEmpty() ? QStringLiteral("none") : text;
}

// Plays the sound at path through SDL's disk driver into recording and prints: gaps (silences of
// 1 ms or more within the sound), their total and the longest in ms, the seconds heard, and the
// nice values of the threads that differ from the program's.
void RecordGaps(const QString& path, const QString& recording)
{
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(recording));
    QString raised;
    {
        QtPlatform platform;
        platform.PlaySound(path);
        platform.Sounds().WaitUntilStarted(10000);
        QThread::msleep(200);
        raised = RaisedThreads();
        while (platform.Sounds().SoundsPlaying() > 0)
            QThread::msleep(50);
    } // the device closes, and its file with it
    QFile file(recording);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::vector<float> heard = SoundFixtures::HeardPart(file.readAll());
    const size_t frames = heard.size() / 2;
    const auto loud = [&heard](size_t frame) { return std::fabs(heard[2 * frame]) >= 0.01f; };
    // Silences shorter than this are a tone's zero crossings.
    constexpr size_t kGapFrames = 44;
    int gaps = 0;
    size_t total = 0;
    size_t longest = 0;
    for (size_t i = 0; i < frames;) {
        size_t run = 0;
        while (i + run < frames && !loud(i + run))
            ++run;
        if (run >= kGapFrames) {
            ++gaps;
            total += run;
            longest = std::max(longest, run);
        }
        i += std::max<size_t>(run, 1);
    }
    std::printf("%s\n%d %f %f %f\n", qPrintable(raised), gaps, double(total) / 44.1, double(longest) / 44.1,
                double(frames) / 44100);
}

// Runs this program again to record the sound at path through the disk driver (RecordGaps): what
// it printed, the nice values of its threads and its figures (gaps, their total and the longest
// in ms, seconds heard); false when it printed no figures.
bool RecordInChild(const QTemporaryDir& dir, const QString& path, QByteArray* raised, QList<QByteArray>* figures)
{
    QProcess run;
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gaps"), path, dir.filePath(QStringLiteral("heard.raw"))});
    run.waitForFinished(-1);
    const QList<QByteArray> lines = run.readAllStandardOutput().trimmed().split('\n');
    *raised = lines.front();
    *figures = lines.back().split(' ');
    return lines.size() == 2 && figures->size() == 4;
}

void OddFraming(const QTemporaryDir& dir)
{
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const QByteArray second = SoundFixtures::Tone({kMpeg, 44100, 1, 128, {}}, 1, 660);
    const std::vector<float> tone = SoundFixtures::Sine(1, 220, 8000);
    struct Case
    {
        const char* name;
        const char* file;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"1-s WAV whose data size reads 0", "size0.wav", SoundFixtures::Wav16(8000, tone, 0)},
        {"1-s MP3 behind 4 zero bytes", "zeros4.mp3", QByteArray(4, 0) + second},
        {"1-s MP3 behind 100 zero bytes", "zeros100.mp3", QByteArray(100, 0) + second},
        {"1-s MP3 behind 2000 bytes of text", "text.mp3", SoundFixtures::Prose(2000) + second},
        {"1-s MP3s joined across 2000 junk bytes", "junk.mp3", second + SoundFixtures::RandomBytes(2000, 1) + second},
        {"1-s MP3s joined across 20000 zeros", "zeros.mp3", second + QByteArray(20000, 0) + second},
        {"2-s MP3 with 5000 bytes of damage", "damaged.mp3",
         SoundFixtures::DamagedInTheMiddle(SoundFixtures::Tone({kMpeg, 44100, 1, 128, {}}, 2, 660), 5000)},
        {"1-s MP3s joined across 100 MB of zeros", "hole.mp3", QByteArray()},
    };
    std::printf("\nSounds in odd framing, recorded through the disk driver (heard 0: does not open)\n");
    std::printf("%-40s %9s %6s %10s %18s\n", "sound", "heard s", "gaps", "total ms", "decoding all ms");
    for (const Case& c : cases) {
        if (c.bytes.isEmpty())
            SoundFixtures::WriteAround(path(c.file), second, 100 << 20, second);
        else
            Write(path(c.file), c.bytes);
        bool opens = false;
        const double decoding = BenchFigures::Milliseconds([&] {
            std::vector<float> block(4096);
            std::unique_ptr<SoundFile> file = SoundFile::Open(path(c.file));
            opens = file != nullptr;
            while (file && file->Read(block.data(), int(block.size()) / file->Channels()) > 0) {
            }
        });
        QByteArray raised;
        QList<QByteArray> figures = {"0", "0", "0", "0"};
        if (opens && !RecordInChild(dir, path(c.file), &raised, &figures))
            continue;
        std::printf("%-40s %9.3f %6d %10.1f %18.1f\n", c.name, figures[3].toDouble(), figures[0].toInt(),
                    figures[1].toDouble(), decoding);
        std::fflush(stdout);
    }
}

void GapsUnderLoad(const QTemporaryDir& dir, int seconds)
{
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    const std::vector<float> tone = SoundFixtures::Sine(seconds, 440, 44100);
    Write(wav, SoundFixtures::Encode({SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0, {}}, tone));
    Write(mp3, SoundFixtures::Encode({kMpeg, 44100, 1, 128, {}}, tone));
    std::printf("\nGaps in a %d s tone recorded through the disk driver (silences of 1 ms or more)\n", seconds);
    std::printf("%-6s %-30s %6s %10s %12s %10s  %s\n", "sound", "beside", "gaps", "total ms", "longest ms",
                "heard s", "threads' nice values other than the program's");
    for (const bool loaded : {false, true}) {
        std::vector<std::unique_ptr<QProcess>> load;
        if (loaded) {
            for (int i = 0; i < QThread::idealThreadCount(); ++i) {
                load.push_back(std::make_unique<QProcess>());
                load.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
                load.back()->waitForStarted();
            }
        }
        for (const auto& [name, path] : {std::pair{"WAV", wav}, {"MP3", mp3}}) {
            QByteArray raised;
            QList<QByteArray> figures;
            if (!RecordInChild(dir, path, &raised, &figures))
                continue;
            std::printf("%-6s %-30s %6d %10.1f %12.1f %10.3f  %s\n", name,
                        loaded ? qPrintable(QStringLiteral("a busy loop on each of %1 cores").arg(load.size()))
                               : "nothing",
                        figures[0].toInt(), figures[1].toDouble(), figures[2].toDouble(), figures[3].toDouble(),
                        raised.constData());
            std::fflush(stdout);
        }
        for (const std::unique_ptr<QProcess>& process : load) {
            process->kill();
            process->waitForFinished();
        }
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
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--gaps")) {
        RecordGaps(arguments[2], arguments[3]);
        return 0;
    }
    int rounds = 3;
    int gapSeconds = 60;
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--rounds"))
            rounds = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--gap-seconds"))
            gapSeconds = arguments[i + 1].toInt();
    }

    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    OpeningOneSound(dir);

    const QByteArray mp3Second = SoundFixtures::WithoutInfoFrame(Chord(kMpeg, 1));
    Write(path("hour.mp3"), mp3Second.repeated(3600)); // 58 MB
    WriteLongWav(path("hour.wav"), 3600);              // 635 MB, sparse
    Write(path("170 s.mp3"), mp3Second.repeated(170));
    WriteLongWav(path("10 s.wav"), 10);
    ManySoundsAtOnce(dir, rounds);

    OddFraming(dir);
    GapsUnderLoad(dir, gapSeconds);
    return 0;
}
