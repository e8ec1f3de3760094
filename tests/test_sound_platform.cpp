// Real sound through libsndfile and SDL2, under SDL's dummy driver or, where what is heard
// matters, its disk driver, which writes what the device would play into a file: a file is a
// sound when libsndfile decodes it, whatever its name and length; it plays while it decodes, in
// bounded memory; sounds overlap; nothing a set may hold can block or exhaust the program.
#include "FirstFrame.h"
#include "GameRules.h"
#include "GlobaleDaten.h"
#include "QtPlatform.h"
#include "SinglePictureFixture.h"
#include "StoredText.h"
#include "TestFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QtEndian>

#include <sndfile.h>

#include <cmath>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A WAV header with the given layout whose data chunk claims dataBytes; writtenBytes of them follow.
QByteArray Wav(quint16 channels, quint32 rate, quint16 bits, quint32 dataBytes, int writtenBytes)
{
    QByteArray data;
    auto u32 = [&data](quint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); };
    auto u16 = [&data](quint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); };
    const quint16 block = quint16(channels * ((bits + 7) / 8));
    data.append("RIFF");
    u32(36 + dataBytes);
    data.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(channels);
    u32(rate);
    u32(rate * block);
    u16(block);
    u16(bits);
    data.append("data");
    u32(dataBytes);
    return data + QByteArray(writtenBytes, char(0x80));
}

// A file whose header is that of a WAV of the given layout and length, and whose samples are
// a hole of zeros: long sounds without writing them out.
QString WriteLongWav(const QString& path, quint16 channels, quint32 rate, double seconds)
{
    const quint32 bytes = quint32(seconds * rate * channels * 2);
    TestFixtures::WriteFile(path, Wav(channels, rate, 16, bytes, 0));
    QFile file(path);
    if (!file.resize(44 + qint64(bytes)))
        return QString();
    return path;
}

// An MP3 behind an ID3v2 tag of tagBytes, a hole of zeros (padding): cover art of that size.
QString WriteTaggedMp3(const QString& path, qint64 tagBytes, const QByteArray& mp3)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const char header[10] = {'I', 'D', '3', 3, 0, 0, char(tagBytes >> 21 & 0x7F), char(tagBytes >> 14 & 0x7F),
                             char(tagBytes >> 7 & 0x7F), char(tagBytes & 0x7F)};
    file.write(header, 10);
    file.seek(10 + tagBytes);
    file.write(mp3);
    return path;
}

// A sine tone encoded by libsndfile in format (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...), mono.
// mp3Kbps sets an MP3's constant bit rate.
QByteArray Tone(int format, double seconds, double frequency, int rate, int mp3Kbps = 0)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("tone")));
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.constData(), SFM_WRITE, &info);
    if (!file)
        return QByteArray();
    if (mp3Kbps > 0) {
        int constant = SF_BITRATE_MODE_CONSTANT;
        double level = (320.0 - mp3Kbps) / (320.0 - 32.0); // libsndfile's scale for 32 kHz and more
        sf_command(file, SFC_SET_BITRATE_MODE, &constant, sizeof constant);
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    std::vector<float> samples(size_t(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(2 * M_PI * frequency * double(i) / rate));
    sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    QFile written(dir.filePath(QStringLiteral("tone")));
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

QByteArray WavTone(double seconds, double frequency)
{
    return Tone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, seconds, frequency, 8000);
}

// An MP3 (MPEG-1 layer III, 44.1 kHz mono) of a tone at a constant bit rate, without the Info
// frame in which the encoder states the stream's length: joined one after another, such pieces
// make a stream whose first frame says nothing of the rest.
QByteArray Mp3Tone(double seconds, double frequency, int kbps)
{
    QByteArray bytes = Tone(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, seconds, frequency, 44100, kbps);
    static const int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    const auto header = reinterpret_cast<const uchar*>(bytes.constData());
    const int frameBytes = 144000 * kKbps[header[2] >> 4] / 44100 + ((header[2] >> 1) & 1);
    if (bytes.mid(21, 4) == "Info" || bytes.mid(21, 4) == "Xing") // after a mono frame's side information
        bytes.remove(0, frameBytes);
    return bytes;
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

    // Seconds of sound from the first sample that is not silence on.
    double SecondsHeard() const { return double(Heard().size() / 2) / kRate; }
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

    std::vector<float> Heard() const
    {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        const auto* samples = reinterpret_cast<const float*>(bytes.constData());
        const size_t count = size_t(bytes.size()) / (2 * sizeof(float)) * 2;
        size_t start = 0;
        while (start < count && std::fabs(samples[start]) < 0.01f)
            ++start;
        return std::vector<float>(samples + (start & ~size_t(1)), samples + count);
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
    void thePictureStepPlaysTheSoundItOpens_data();
    void thePictureStepPlaysTheSoundItOpens();
    void filesThatAreNoSoundAreRefusedAtOnce();
    void bigSoundsStartAtOnceAndPlayInLittleMemory();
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
    TestFixtures::WriteFile(Path("aiff.wav"), Tone(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 0.2, 440, 8000));
    TestFixtures::WriteFile(Path("ogg.mp3"), Tone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.2, 440, 8000));
    TestFixtures::WriteFile(Path("flac.wav"), Tone(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.2, 440, 8000));
    TestFixtures::WriteFile(Path("12 bit.wav"), Wav(1, 8000, 12, 1000, 1000));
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
    QTest::newRow("a wav of 12-bit samples") << "12 bit.wav" << true;
    QTest::newRow("text named mp3") << "x.mp3" << false;
    QTest::newRow("a damaged wav") << "x.wav" << false;
    QTest::newRow("an empty file") << "empty.mp3" << false;
    QTest::newRow("a folder") << "folder.mp3" << false;
    QTest::newRow("a missing file") << "missing.mp3" << false;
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

void TestSoundPlatform::thePictureStepPlaysTheSoundItOpens_data()
{
    QTest::addColumn<QByteArray>("mp3");
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<double>("heard"); // the pitch of what the device plays
    const QByteArray wav = WavTone(2, 440);
    QTest::newRow("an own wav of four minutes") << QByteArray() << WavTone(240, 440) << 440.0;
    // Read from its first frame, its length would be four minutes.
    QTest::newRow("a minute of mp3 whose first second is at 32 kbit/s")
        << Mp3Tone(1, 660, 32) + Mp3Tone(1, 660, 128).repeated(59) << wav << 660.0;
    // Read from its first frame, its length would be 26 s.
    QTest::newRow("four minutes of mp3 at 32 kbit/s behind a second at 320")
        << Mp3Tone(1, 660, 320) + Mp3Tone(1, 660, 32).repeated(240) << wav << 660.0;
    QTest::newRow("an mp3 that does not open passes on to the wav") << QByteArray("not a sound") << wav << 440.0;
    QTest::newRow("an aiff named .wav") << QByteArray() << Tone(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 440, 8000)
                                        << 440.0;
    QTest::newRow("an ogg named .mp3") << Tone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 660, 8000) << wav << 660.0;
    QTest::newRow("no own sound: the set's") << QByteArray() << QByteArray() << 1000.0;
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
    TestFixtures::ResetProgramState();
    GlobaleDaten::PrefTonAusgabe = true;
    GlobaleDaten::TonPfad[0] = TestFixtures::WriteFile(path("Zufall.wav"), WavTone(2, 1000));
    GlobaleDaten::TonAnzahl = 1;

    const Recording recording(path("heard.raw"));
    recording.Begin();
    QtPlatform platform;
    SetPlatform(&platform);
    GameRules::SpieleBildTon(path("Hund.png"));
    QVERIFY(platform.Sounds().WaitUntilStarted(10000));
    QCOMPARE(platform.Sounds().SoundsStarted(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(recording.SecondsHeard() > 0.5, 10000);
    QVERIFY2(std::fabs(recording.Frequency() - heard) < heard / 10, qPrintable(QString::number(recording.Frequency())));
}

// Files that once froze the program are turned away by what they are, without being read
// through: a FIFO, links to a FIFO and to a socket (as to a device: no regular file), a
// gigabyte of something else.
void TestSoundPlatform::filesThatAreNoSoundAreRefusedAtOnce()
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
    const qint64 before = ResidentBytes();
    for (const char* name : {"a.wav", "fifo.mp3", "socket.wav", "other.mp3"}) {
        QElapsedTimer timer;
        timer.start();
        QVERIFY2(!platform.PlaySound(QFile::decodeName(path(name))), name);
        QVERIFY2(timer.elapsed() < 20, qPrintable(QStringLiteral("%1 took %2 ms").arg(name).arg(timer.elapsed())));
    }
    QVERIFY(ResidentBytes() - before < 20 << 20);
    ::close(socket);
}

// Sounds of an hour and more, a header that claims hours the file doesn't hold, and an MP3
// behind 200 MB of tags start at once and play in a small buffer each: nothing is decoded or
// read whole (an hour of 44.1 kHz stereo decoded: 635 MB).
void TestSoundPlatform::bigSoundsStartAtOnceAndPlayInLittleMemory()
{
    QTemporaryDir set;
    const auto path = [&set](const char* name) { return set.filePath(QString::fromLatin1(name)); };
    WriteLongWav(path("an hour.wav"), 2, 44100, 3600);
    TestFixtures::WriteFile(path("claims hours.wav"), Wav(2, 44100, 16, 0xFFFFFF00u, 1 << 16));
    TestFixtures::WriteFile(path("half an hour.mp3"), Mp3Tone(1, 440, 128).repeated(1800)); // 29 MB
    WriteTaggedMp3(path("tagged.mp3"), 200 << 20, Mp3Tone(1, 440, 128).repeated(60));

    QtPlatform platform;
    const qint64 before = ResidentBytes();
    for (const char* name : {"an hour.wav", "claims hours.wav", "half an hour.mp3", "tagged.mp3"}) {
        QElapsedTimer timer;
        timer.start();
        QVERIFY2(platform.PlaySound(path(name)), name);
        QVERIFY2(timer.elapsed() < 20, qPrintable(QStringLiteral("%1 took %2 ms").arg(name).arg(timer.elapsed())));
    }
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
    QVERIFY2(ResidentBytes() - before < 24 << 20, qPrintable(QString::number((ResidentBytes() - before) >> 20)));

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
