// Real sound through libmpg123, libsndfile and SDL2, under SDL's dummy driver or, where what is
// heard matters, its disk driver, which writes what the device would play into a file: a file is
// a sound when it decodes, whatever its name and length; it plays to its last sample while it
// decodes, in bounded memory; sounds overlap; nothing a set may hold can block or exhaust the
// program.
#include "FirstFrame.h"
#include "GameRules.h"
#include "GlobaleDaten.h"
#include "QtPlatform.h"
#include "SinglePictureFixture.h"
#include "SoundFile.h"
#include "SoundFixtures.h"
#include "SoundLibrary.h"
#include "SoundVoice.h"
#include "StoredText.h"
#include "TestFixtures.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using SoundFixtures::ThreadReads;
using SoundFixtures::Tone;
using SoundFixtures::Wav;

constexpr int kMpeg = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// A file whose header is that of a WAV of the given layout and length, and whose samples are
// a hole of zeros: long sounds without writing them out.
QString WriteLongWav(const QString& path, quint16 channels, quint32 rate, double seconds)
{
    const quint32 bytes = quint32(seconds * rate * channels * 2);
    return SoundFixtures::WriteAround(path, SoundFixtures::WavHeader(channels, rate, 16, bytes), bytes, QByteArray());
}

QByteArray WavTone(double seconds, double frequency, int rate = 8000)
{
    return Tone({SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate}, seconds, frequency);
}

// The pitch of the set's random sound, which the picture step plays where neither of the
// picture's own sounds does.
constexpr double kRandomPitch = 1000;

// Makes folder the set the picture step plays from, with sound on and one random sound, a
// second at kRandomPitch.
void UseSetWithRandomSound(const QString& folder)
{
    TestFixtures::ResetProgramState();
    GlobaleDaten::PrefTonAusgabe = true;
    GlobaleDaten::TonPfad[0] = TestFixtures::WriteFile(folder + "/Zufall.wav", WavTone(1, kRandomPitch));
    GlobaleDaten::TonAnzahl = 1;
}

qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

bool SdlLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libSDL2");
}

// What SDL's disk driver wrote: the device's output, stereo floats at 44.1 kHz.
class Recording
{
public:
    explicit Recording(const QString& path) : path_(path) {}

    // Makes the next player's device write here.
    void Begin() const
    {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(path_));
    }
    static void End() { qputenv("SDL_AUDIODRIVER", "dummy"); }

    // Seconds from the first sample that is not silence to the last one.
    double SecondsHeard() const { return double(Heard().size() / 2) / kRate; }
    // What is heard first has this pitch, give or take a tenth.
    bool HasPitch(double pitch) const { return std::fabs(Frequency() - pitch) < pitch / 10; }
    // The pitch of the first 0.4 s heard, from the zero crossings of the left channel.
    double Frequency() const
    {
        const std::vector<float> heard = Heard();
        const size_t frames = std::min(heard.size() / 2, size_t(0.4 * kRate));
        int crossings = 0;
        for (size_t i = 1; i < frames; ++i)
            crossings += (heard[2 * i - 2] < 0) != (heard[2 * i] < 0);
        return frames ? crossings / 2.0 / (double(frames) / kRate) : 0.0;
    }

private:
    static constexpr double kRate = 44100;

    // The frames from the first that is not silence to the last, interleaved.
    std::vector<float> Heard() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? SoundFixtures::HeardPart(file.readAll()) : std::vector<float>();
    }

    QString path_;
};

} // namespace

class TestSoundPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void nothingLoadsOrDecodesBeforeTheFirstFrame();
    void opensAsASound_data();
    void opensAsASound();
    void everySoundThatOpensHasAConverter();
    void thePictureStepPlaysTheSoundItOpens_data();
    void thePictureStepPlaysTheSoundItOpens();
    void aSoundIsHeardToItsLastSample_data();
    void aSoundIsHeardToItsLastSample();
    void openingReadsLittleOfAnyFile_data();
    void openingReadsLittleOfAnyFile();
    void filesThatAreNoSoundAreRefusedUnread();
    void bigSoundsStartAndPlayInLittleMemory();
    void quickKeysEachStartASoundAndNoneStopsAnother();
    void bareNameIsLookedForBesideTheApplication();
    void aFileNameThatIsNotUtf8Plays();

private:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
};

void TestSoundPlatform::initTestCase()
{
    QVERIFY(dir_.isValid());
    TestFixtures::WriteWav(Path("ok.wav"));
    SinglePictureFixture::WriteMp3(Path("ok.mp3"));
    TestFixtures::WriteFile(Path("x.mp3"), "this is text, not a sound\n");
    TestFixtures::WriteFile(Path("x.wav"), "RIFF....WAVEbroken");
    TestFixtures::WriteFile(Path("empty.mp3"), QByteArray());
    QDir(dir_.path()).mkdir(QStringLiteral("folder.mp3"));
    TestFixtures::WriteFile(Path("aiff.wav"), Tone({SF_FORMAT_AIFF | SF_FORMAT_PCM_16}, 0.2, 440));
    TestFixtures::WriteFile(Path("ogg.mp3"), Tone({SF_FORMAT_OGG | SF_FORMAT_VORBIS}, 0.2, 440));
    TestFixtures::WriteFile(Path("flac.wav"), Tone({SF_FORMAT_FLAC | SF_FORMAT_PCM_16}, 0.2, 440));
    const QByteArray coverArtOgg =
        Tone({SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1, 0, QByteArray(100000, 'x')}, 0.2, 440);
    TestFixtures::WriteFile(Path("cover art.ogg"), coverArtOgg);
    TestFixtures::WriteFile(Path("broken vendor.ogg"), SoundFixtures::WithVorbisVendorTooLong(coverArtOgg));
    TestFixtures::WriteFile(Path("12 bit.wav"), Wav(1, 8000, 12, 1000, 1000));
    TestFixtures::WriteFile(Path("no samples.wav"), Wav(1, 8000, 16, 0, 0));
    TestFixtures::WriteFile(Path("1 Hz.wav"), Wav(1, 1, 8, 600, 600));
    TestFixtures::WriteFile(Path("16 channels.wav"), Wav(16, 8000, 16, 32000, 32000));
}

void TestSoundPlatform::cleanup()
{
    Recording::End();
    SetPlatform(nullptr);
}

// SDL, the device and the first sound's decoding wait for the first frame, so start-up shows
// its picture first; the sound handed over meanwhile plays after it.
void TestSoundPlatform::nothingLoadsOrDecodesBeforeTheFirstFrame()
{
    QtPlatform platform;
    FirstFrame::Await();
    platform.StartSoundAfterFirstFrame();
    QVERIFY(platform.PlaySound(Path("ok.wav")));
    QVERIFY(!platform.Sounds().WaitUntilStarted(300));
    QCOMPARE(platform.Sounds().SoundsStarted(), 0);
    QVERIFY(!SdlLoaded());

    QWidget window;
    window.resize(100, 100);
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(platform.Sounds().SoundsStarted(), 1, 5000);
    QVERIFY(SdlLoaded());
}

void TestSoundPlatform::opensAsASound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plays");
    QTest::newRow("a wav") << "ok.wav" << true;
    QTest::newRow("an mp3") << "ok.mp3" << true;
    QTest::newRow("an aiff named .wav") << "aiff.wav" << true;
    QTest::newRow("an ogg named .mp3") << "ogg.mp3" << true;
    QTest::newRow("a flac named .wav") << "flac.wav" << true;
    // Comments that run on past their first page (cover art) are not read: the decoder is shown
    // that page with no comments, so whatever they hold, the sound plays.
    QTest::newRow("an ogg with 100 KB of comments") << "cover art.ogg" << true;
    QTest::newRow("an ogg with 100 KB of comments whose vendor is too long") << "broken vendor.ogg" << true;
    QTest::newRow("a wav of 12-bit samples") << "12 bit.wav" << true;
    QTest::newRow("text named mp3") << "x.mp3" << false;
    QTest::newRow("a damaged wav") << "x.wav" << false;
    QTest::newRow("an empty file") << "empty.mp3" << false;
    QTest::newRow("a folder") << "folder.mp3" << false;
    QTest::newRow("a missing file") << "missing.mp3" << false;
    // A header and nothing to play: the next candidate is tried instead.
    QTest::newRow("a wav without samples") << "no samples.wav" << false;
    // Beyond what the device's converter takes (at 1 Hz it would make 170 MB of each block).
    QTest::newRow("a wav at one sample a second") << "1 Hz.wav" << false;
    QTest::newRow("a wav of 16 channels") << "16 channels.wav" << false;
}

// "Plays" is checked three times: PlaySound's answer, the sound thread starting the sound, and
// the sound playing to its end, after which it holds nothing.
void TestSoundPlatform::opensAsASound()
{
    QFETCH(QString, name);
    QFETCH(bool, plays);
    QtPlatform platform;
    SoundPlayer& sounds = platform.Sounds();
    QCOMPARE(platform.PlaySound(dir_.filePath(name)), plays);
    QVERIFY(sounds.WaitUntilStarted(10000));
    QCOMPARE(sounds.SoundsStarted(), plays ? 1 : 0);
    QTRY_COMPARE_WITH_TIMEOUT(sounds.SoundsPlaying(), 0, 10000);
}

// What could fail once PlaySound has answered, the converter to the device's format, is made for
// every layout of a sound that opens, at every device rate the player takes: "plays" is decided
// when the file opens.
void TestSoundPlatform::everySoundThatOpensHasAConverter()
{
    const SoundLibrary* sdl = SoundLibrary::Load();
    QVERIFY(sdl);
    for (const int channels : {1, 2, SoundFile::kMaxChannels}) {
        for (const int rate : {SoundFile::kMinRate, 11025, 44100, SoundFile::kMaxRate}) {
            const QString path = TestFixtures::WriteFile(
                Path("layout.wav"), Wav(quint16(channels), quint32(rate), 8, quint32(channels * 100), channels * 100));
            for (const int deviceRate : {SoundFile::kMinRate, 44100, 48000, SoundFile::kMaxRate}) {
                std::unique_ptr<SoundFile> file = SoundFile::Open(path);
                QVERIFY(file);
                QVERIFY2(SoundVoice::Start(std::move(file), *sdl, deviceRate),
                         qPrintable(QStringLiteral("%1 channels at %2 Hz to %3 Hz").arg(channels).arg(rate).arg(deviceRate)));
            }
        }
    }
}

void TestSoundPlatform::thePictureStepPlaysTheSoundItOpens_data()
{
    QTest::addColumn<QByteArray>("mp3");
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<double>("heard"); // the pitch of what the device plays
    const QByteArray wav = WavTone(2, 440);
    QTest::newRow("an own wav of four minutes") << QByteArray() << WavTone(240, 440) << 440.0;
    QTest::newRow("a minute of mp3 whose first second is at 32 kbit/s")
        << SoundFixtures::Mp3Tone(1, 660, 32) + SoundFixtures::Mp3Tone(1, 660, 128).repeated(59) << wav << 660.0;
    QTest::newRow("four minutes of mp3 at 32 kbit/s behind a second at 320")
        << SoundFixtures::Mp3Tone(1, 660, 320) + SoundFixtures::Mp3Tone(1, 660, 32).repeated(240) << wav << 660.0;
    QTest::newRow("an mp3 that does not open passes on to the wav") << QByteArray("not a sound") << wav << 440.0;
    QTest::newRow("an aiff named .wav") << QByteArray() << Tone({SF_FORMAT_AIFF | SF_FORMAT_PCM_16}, 2, 440)
                                        << 440.0;
    QTest::newRow("an ogg named .mp3") << Tone({SF_FORMAT_OGG | SF_FORMAT_VORBIS}, 2, 660) << wav << 660.0;
    QTest::newRow("no own sound: the set's") << QByteArray() << QByteArray() << kRandomPitch;
}

// The picture step of the single-picture games on the real platform: the first candidate that
// opens is the one heard, and nothing replaces it, however long it is.
void TestSoundPlatform::thePictureStepPlaysTheSoundItOpens()
{
    QFETCH(QByteArray, mp3);
    QFETCH(QByteArray, wav);
    QFETCH(double, heard);
    QTemporaryDir set;
    const auto path = [&set](const char* name) { return set.filePath(QString::fromLatin1(name)); };
    if (!mp3.isEmpty())
        TestFixtures::WriteFile(path("Hund.mp3"), mp3);
    if (!wav.isEmpty())
        TestFixtures::WriteFile(path("Hund.wav"), wav);
    UseSetWithRandomSound(set.path());

    const Recording recording(path("heard.raw"));
    recording.Begin();
    QtPlatform platform;
    SetPlatform(&platform);
    GameRules::SpieleBildTon(path("Hund.png"));
    QVERIFY(platform.Sounds().WaitUntilStarted(10000));
    QCOMPARE(platform.Sounds().SoundsStarted(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(recording.SecondsHeard() > 0.5, 10000);
    QVERIFY2(recording.HasPitch(heard), qPrintable(QString::number(recording.Frequency())));
}

void TestSoundPlatform::aSoundIsHeardToItsLastSample_data()
{
    QTest::addColumn<QString>("name"); // the picture's own sound: Hund.mp3 or Hund.wav
    QTest::addColumn<QByteArray>("sound");
    QTest::addColumn<double>("pitch"); // of what is heard first: the sound's own, not the set's
    QTest::addColumn<double>("least"); // seconds heard, from the first sample that is not silence to the last
    QTest::addColumn<double>("most");
    const QString mp3 = QStringLiteral("Hund.mp3");
    const QString wav = QStringLiteral("Hund.wav");
    // The converter kept back up to 512 frames at the end of these (at 1 kHz half a second).
    for (const int rate : {SoundFile::kMinRate, 8000, 11025, 32000, 48000})
        QTest::addRow("a wav at %d Hz", rate) << wav << WavTone(1, 220, rate) << 220.0 << 0.997 << 1.003;
    // A variable bit rate without the Info frame: its first frame's rate, above the average, made
    // libsndfile take the sound for 0.6 s.
    QTest::newRow("a 48-kHz mp3 of variable bit rate without its Info frame")
        << mp3 << SoundFixtures::WithoutInfoFrame(Tone({kMpeg, 48000}, 3, 440)) << 440.0 << 2.995 << 3.005;
    // The first Info frame counts the first file's frames only; between the two tones the second
    // file's Info frame and encoder delay are heard as 51 ms of silence.
    const QByteArray second = Tone({kMpeg, 44100, 1, 128}, 1.5, 440);
    QTest::newRow("two mp3s joined, each with its Info frame") << mp3 << second + second << 440.0 << 2.995 << 3.06;

    // A recording whose header was never finished says 0 bytes of data: the samples are read to
    // the end of the file (before, the file was refused and the set's sound played). A size the
    // file holds stays: a chunk after the data is not heard (its bytes would be a loud 0.5 s).
    const std::vector<float> tone = SoundFixtures::Sine(1, 220, 8000);
    QTest::newRow("a wav whose data size reads 0") << wav << SoundFixtures::Wav16(8000, tone, 0) << 220.0 << 0.997
                                                   << 1.003;
    const QByteArray loudChunk = "LIST" + SoundFixtures::Le32(8000) + QByteArray(8000, '\x7f');
    QTest::newRow("a wav with a chunk after its data")
        << wav << SoundFixtures::Wav16(8000, tone, quint32(2 * tone.size()), loudChunk) << 220.0 << 0.997 << 1.003;

    // Bytes before the first frame, as sloppy taggers leave them: the first frame is found
    // wherever it begins (before, the file was refused).
    const QByteArray oneSecond = Tone({kMpeg, 44100, 1, 128}, 1, 660);
    QTest::newRow("an mp3 behind 4 zero bytes") << mp3 << QByteArray(4, 0) + oneSecond << 660.0 << 0.995 << 1.005;
    QTest::newRow("an mp3 behind 100 zero bytes") << mp3 << QByteArray(100, 0) + oneSecond << 660.0 << 0.995 << 1.005;
    QTest::newRow("an mp3 behind 2000 bytes of text")
        << mp3 << SoundFixtures::Prose(2000) + oneSecond << 660.0 << 0.995 << 1.005;
    // Past more than a kilobyte that is not frames the sound goes on to the end of its frames
    // (before, it stopped there: 1.0 s heard of 2.05, and of the damaged 2 s). The second
    // file's Info frame and encoder delay are heard as 51 ms of silence; damage loses the
    // frames it hit, 0.3 s.
    QTest::newRow("two mp3s joined across 2000 bytes of junk")
        << mp3 << oneSecond + SoundFixtures::RandomBytes(2000, 1) + oneSecond << 660.0 << 2.04 << 2.06;
    QTest::newRow("two mp3s joined across 20000 zero bytes")
        << mp3 << oneSecond + QByteArray(20000, 0) + oneSecond << 660.0 << 2.04 << 2.06;
    QTest::newRow("a 2-s mp3 with 5000 bytes of damage in its middle")
        << mp3 << SoundFixtures::DamagedInTheMiddle(Tone({kMpeg, 44100, 1, 128}, 2, 660), 5000) << 660.0 << 1.6
        << 1.75;
}

// Recorded through the disk driver, through the picture step: the picture's own sound is heard
// whole, to its last sample, whatever a header says of its length, whatever its rate and
// whatever bytes lie before and between its MP3 frames.
void TestSoundPlatform::aSoundIsHeardToItsLastSample()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, sound);
    QFETCH(double, pitch);
    QFETCH(double, least);
    QFETCH(double, most);
    QTemporaryDir set;
    TestFixtures::WriteFile(set.filePath(name), sound);
    UseSetWithRandomSound(set.path());
    const Recording recording(set.filePath(QStringLiteral("heard.raw")));
    recording.Begin();
    {
        QtPlatform platform;
        SetPlatform(&platform);
        GameRules::SpieleBildTon(set.filePath(QStringLiteral("Hund.png")));
        QVERIFY(platform.Sounds().WaitUntilStarted(10000));
        QCOMPARE(platform.Sounds().SoundsStarted(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(platform.Sounds().SoundsPlaying(), 0, TestFixtures::PatienceMs);
        SetPlatform(nullptr);
    } // the device closes, and its file with it
    QVERIFY2(recording.HasPitch(pitch), qPrintable(QString::number(recording.Frequency())));
    const double heard = recording.SecondsHeard();
    QVERIFY2(heard >= least && heard <= most, qPrintable(QStringLiteral("%1 s heard").arg(heard, 0, 'f', 4)));
}

void TestSoundPlatform::openingReadsLittleOfAnyFile_data()
{
    QTest::addColumn<QString>("set"); // with Hund.mp3 or Hund.wav or both
    QTest::addColumn<double>("heard"); // the pitch of what the device plays
    const auto set = [this](const char* name) {
        QDir(dir_.path()).mkpath(QString::fromLatin1(name));
        return dir_.filePath(QString::fromLatin1(name));
    };
    const QByteArray mp3 = SoundFixtures::Mp3Tone(1, 660, 128);
    const QByteArray flac = Tone({SF_FORMAT_FLAC | SF_FORMAT_PCM_16}, 1, 660);
    const QByteArray wav = WavTone(1, 440);

    // Built to hold the program up with a read for each tag or chunk. Neither plays; the next
    // candidate does. (An Ogg comment of megabytes, read through to the budget's bytes, is in
    // the sound benchmark: libvorbis takes minutes to write one under the address sanitizer.)
    QString folder = set("tags");
    SoundFixtures::WriteBehindEmptyTags(folder + "/Hund.mp3", 10 << 20, mp3);
    TestFixtures::WriteFile(folder + "/Hund.wav", wav);
    QTest::newRow("an mp3 behind 10 MB of empty ID3 tags") << folder << 440.0;
    folder = set("chunks");
    SoundFixtures::WriteWavBehindEmptyChunks(folder + "/Hund.wav", 4000000, 8000, SoundFixtures::Sine(1, 660, 8000));
    QTest::newRow("a wav behind 4 million empty chunks") << folder << kRandomPitch;

    // Stepped over by their sizes, without a read through: these play.
    folder = set("padding");
    SoundFixtures::WriteFlacBehindBlocks(folder + "/Hund.wav", flac, 1, 10, (16 << 20) - 1);
    QTest::newRow("a flac behind ten blocks of 16 MB of padding named .wav") << folder << 660.0;
    folder = set("picture");
    SoundFixtures::WriteFlacBehindBlocks(folder + "/Hund.wav", flac, 6, 1, 2 << 20);
    QTest::newRow("a flac with a picture of 2 MB") << folder << 660.0;
    folder = set("cover");
    SoundFixtures::WriteTagged(folder + "/Hund.mp3", 5 << 20, mp3);
    TestFixtures::WriteFile(folder + "/Hund.wav", wav);
    QTest::newRow("an mp3 behind 5 MB of cover art") << folder << 660.0;

    // An MP3's first frame is looked for through what comes before it, as far as the budget's
    // bytes reach.
    folder = set("noise");
    TestFixtures::WriteFile(folder + "/Hund.mp3", SoundFixtures::RandomBytes(3 << 20, 3) + mp3);
    TestFixtures::WriteFile(folder + "/Hund.wav", wav);
    QTest::newRow("an mp3 behind 3 MB of noise") << folder << 660.0;
    folder = set("zeros");
    SoundFixtures::WriteAround(folder + "/Hund.mp3", QByteArray(), 5 << 20, mp3);
    TestFixtures::WriteFile(folder + "/Hund.wav", wav);
    QTest::newRow("an mp3 behind 5 MB of zeros, beyond the budget") << folder << 440.0;
}

// Whatever a file holds, the picture step reads at most SoundFile::kOpeningBudget of each
// candidate on the GUI thread (a read or two besides, which the system counts too), and the right
// candidate plays.
void TestSoundPlatform::openingReadsLittleOfAnyFile()
{
    QFETCH(QString, set);
    QFETCH(double, heard);
    UseSetWithRandomSound(set);

    const Recording recording(set + "/heard.raw");
    recording.Begin();
    QtPlatform platform;
    SetPlatform(&platform);
    QVERIFY(!platform.PlaySound(Path("x.mp3"))); // loads libsndfile
    const ThreadReads before = ThreadReads::Now();
    GameRules::SpieleBildTon(set + "/Hund.png");
    const ThreadReads after = ThreadReads::Now();
    constexpr int kCandidates = 3;
    QVERIFY2(after.calls - before.calls <= kCandidates * (SoundFile::kOpeningBudget.reads + 2),
             qPrintable(QStringLiteral("%1 reads").arg(after.calls - before.calls)));
    QVERIFY2(after.bytes - before.bytes <= kCandidates * (SoundFile::kOpeningBudget.bytes + 1024),
             qPrintable(QStringLiteral("%1 bytes").arg(after.bytes - before.bytes)));
    QVERIFY(platform.Sounds().WaitUntilStarted(10000));
    QCOMPARE(platform.Sounds().SoundsStarted(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(recording.SecondsHeard() > 0.5, 10000);
    QVERIFY2(recording.HasPitch(heard), qPrintable(QString::number(recording.Frequency())));
}

// Files that once froze the program are turned away by what they are, without being read
// through: a FIFO, links to a FIFO and to a socket (as to a device: no regular file), a
// gigabyte of something else (in which an MP3's first frame is looked for as far as the opening
// budget's bytes reach).
void TestSoundPlatform::filesThatAreNoSoundAreRefusedUnread()
{
    QTemporaryDir set;
    const auto path = [&set](const char* name) { return QFile::encodeName(set.filePath(QString::fromLatin1(name))); };
    QCOMPARE(::mkfifo(path("a.wav").constData(), 0600), 0);
    QCOMPARE(::symlink(path("a.wav").constData(), path("fifo.mp3").constData()), 0);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path("s").constData(), sizeof address.sun_path);
    QCOMPARE(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QCOMPARE(::symlink(path("s").constData(), path("socket.wav").constData()), 0);
    {
        QFile other(QFile::decodeName(path("other.mp3"))); // sparse
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not a sound");
        QVERIFY(other.resize(qint64(1) << 30));
    }

    QtPlatform platform;
    QVERIFY(!platform.PlaySound(Path("x.mp3"))); // loads libsndfile
    const qint64 before = ResidentBytes();
    const ThreadReads readBefore = ThreadReads::Now();
    for (const char* name : {"a.wav", "fifo.mp3", "socket.wav", "other.mp3"})
        QVERIFY2(!platform.PlaySound(QFile::decodeName(path(name))), name);
    QVERIFY(ThreadReads::Now().bytes - readBefore.bytes < SoundFile::kOpeningBudget.bytes + (1 << 20));
    QVERIFY(ResidentBytes() - before < 20 << 20);
    ::close(socket);
}

// Sounds of an hour and more, a header that claims hours the file doesn't hold, and an MP3
// behind 200 MB of tags start and play in a small buffer each: nothing is decoded or read whole
// (an hour of 44.1 kHz stereo decoded: 635 MB).
void TestSoundPlatform::bigSoundsStartAndPlayInLittleMemory()
{
    QTemporaryDir set;
    const auto path = [&set](const char* name) { return set.filePath(QString::fromLatin1(name)); };
    WriteLongWav(path("an hour.wav"), 2, 44100, 3600);
    TestFixtures::WriteFile(path("claims hours.wav"), Wav(2, 44100, 16, 0xFFFFFF00u, 1 << 16));
    const QByteArray mp3Second = SoundFixtures::Mp3Tone(1, 440, 128);
    TestFixtures::WriteFile(path("half an hour.mp3"), mp3Second.repeated(1800)); // 29 MB
    SoundFixtures::WriteTagged(path("tagged.mp3"), 200 << 20, mp3Second.repeated(60));

    QtPlatform platform;
    const qint64 before = ResidentBytes();
    for (const char* name : {"an hour.wav", "claims hours.wav", "half an hour.mp3", "tagged.mp3"})
        QVERIFY2(platform.PlaySound(path(name)), name);
    QVERIFY(platform.Sounds().WaitUntilStarted(10000));
    QCOMPARE(platform.Sounds().SoundsStarted(), 4);
    // The 0.4 s that "claims hours" holds play, and it ends there.
    QTRY_COMPARE_WITH_TIMEOUT(platform.Sounds().SoundsPlaying(), 3, 5000);
    QVERIFY(ResidentBytes() - before < 20 << 20);
}

// Quick keys: every one starts its sound and none stops another, 64 ten-second sounds at once
// (before, keys past the 16th were silent). Only past that bound does a sound go early: the
// one that started first.
void TestSoundPlatform::quickKeysEachStartASoundAndNoneStopsAnother()
{
    // 44.1 kHz stereo: 1.7 MB decoded for each, if sounds were decoded whole.
    const QString sound = WriteLongWav(Path("ten seconds.wav"), 2, 44100, 10);
    QtPlatform platform;
    SoundPlayer& sounds = platform.Sounds();
    const qint64 before = ResidentBytes();
    for (int i = 0; i < SoundPlayer::kMaxSounds; ++i)
        QVERIFY2(platform.PlaySound(sound), qPrintable(QString::number(i)));
    QVERIFY(sounds.WaitUntilStarted(10000));
    QCOMPARE(sounds.SoundsStarted(), SoundPlayer::kMaxSounds);
    QCOMPARE(sounds.SoundsPlaying(), SoundPlayer::kMaxSounds);
    QCOMPARE(sounds.SoundsLetGo(), 0);
    QVERIFY2(ResidentBytes() - before < 40 << 20, qPrintable(QString::number((ResidentBytes() - before) >> 20)));

    QVERIFY(platform.PlaySound(sound));
    QVERIFY(sounds.WaitUntilStarted(10000));
    QCOMPARE(sounds.SoundsStarted(), SoundPlayer::kMaxSounds + 1);
    QCOMPARE(sounds.SoundsPlaying(), SoundPlayer::kMaxSounds);
    QCOMPARE(sounds.SoundsLetGo(), 1);
}

void TestSoundPlatform::bareNameIsLookedForBesideTheApplication()
{
    // ".wav" is the sound name of an empty picture path. One in the working folder must not
    // play: a bare name means a file beside the application.
    QtPlatform platform;
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    TestFixtures::WriteWav(Path(".wav"));
    const bool played = platform.PlaySound(QStringLiteral(".wav"));
    QDir::setCurrent(saved);
    QVERIFY(!QFile::exists(QDir(platform.AppFolder()).filePath(QStringLiteral(".wav"))));
    QVERIFY(!played);
}

// A name stored from an old archive: its bytes reach the system as they are.
void TestSoundPlatform::aFileNameThatIsNotUtf8Plays()
{
    const QByteArray name = QFile::encodeName(dir_.path()) + "/Fr\xfc" "chte.wav";
    const QByteArray bytes = WavTone(0.05, 440);
    const int fd = ::creat(name.constData(), 0600);
    QVERIFY(fd >= 0);
    // QTemporaryDir can't remove a name that is not UTF-8.
    const auto removed = qScopeGuard([&name] { ::unlink(name.constData()); });
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    QtPlatform platform;
    QVERIFY(platform.PlaySound(StoredText::FromBytes(name)));
    QVERIFY(platform.Sounds().WaitUntilStarted(10000));
    QCOMPARE(platform.Sounds().SoundsStarted(), 1);
}

QTEST_MAIN(TestSoundPlatform)
#include "test_sound_platform.moc"
