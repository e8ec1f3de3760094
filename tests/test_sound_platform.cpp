// Real sound through SDL2_mixer under SDL's dummy driver: "opens as a sound" means the file reads
// as a WAV or MP3 of bounded length; the sound thread decodes it; sounds overlap within bounds;
// nothing a set may hold can block or exhaust the program.
#include "FirstFrame.h"
#include "QtPlatform.h"
#include "SinglePictureFixture.h"
#include "SoundProbe.h"
#include "StoredText.h"
#include "TestFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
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

// An 8 kHz mono 8-bit WAV of the given length.
QByteArray WavSeconds(double seconds)
{
    const quint32 bytes = quint32(seconds * 8000);
    return Wav(1, 8000, 8, bytes, int(bytes));
}

// An MPEG audio frame of the given header and length with empty audio data.
QByteArray Mp3Frame(const char* header, int bytes)
{
    return QByteArray(header, 4) + QByteArray(bytes - 4, '\0');
}
// MPEG-1 layer III at 128 kbit/s, 44.1 kHz: 26 ms in 417 bytes.
QByteArray Mp3Frame128k() { return Mp3Frame("\xFF\xFB\x90\x64", 417); }
// MPEG-2.5 layer III at 8 kbit/s, 8 kHz: 72 ms in 72 bytes.
QByteArray Mp3Frame8k() { return Mp3Frame("\xFF\xE3\x18\xC4", 72); }

qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

bool AudioLibraryLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libSDL2_mixer");
}

} // namespace

class TestSoundPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingLoadsOrDecodesBeforeTheFirstFrame();
    void probeReadsTheLengthFromTheHeader_data();
    void probeReadsTheLengthFromTheHeader();
    void opensOnlyBoundedSounds_data();
    void opensOnlyBoundedSounds();
    void hostileFilesAreRefusedAtOnceWithoutGrowingMemory();
    void aSoundThatPassesTheHeaderButNotTheDecoderDoesNotPlay_data();
    void aSoundThatPassesTheHeaderButNotTheDecoderDoesNotPlay();
    void overlappingSoundsStayWithinTheirNumber();
    void overlappingSoundsStayWithinTheirMemory();
    void bareNameIsLookedForBesideTheApplication();
    void aFileNameThatIsNotUtf8Plays();

private:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    bool NothingHeld() { return QTest::qWaitFor([this] { return platform_.Sounds().SoundsHeld() == 0; }, 10000); }

    QTemporaryDir dir_;
    QtPlatform platform_;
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
    TestFixtures::WriteFile(Path("too long.wav"), WavSeconds(SoundPlayer::kMaxSeconds + 1));
    TestFixtures::WriteFile(Path("hours.wav"), Wav(2, 44100, 16, 0xFFFFFF00u, 1 << 16));
    TestFixtures::WriteFile(Path("half an hour.mp3"), Mp3Frame128k().repeated(70000)); // 29 MB
    {
        QFile other(Path("other.mp3")); // 1 GB of something else, sparse
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not a sound");
        QVERIFY(other.resize(qint64(1) << 30));
    }
    QCOMPARE(::mkfifo(QFile::encodeName(Path("a.wav")).constData(), 0600), 0);
    QCOMPARE(::symlink("/dev/zero", QFile::encodeName(Path("zero.wav")).constData()), 0);
    QCOMPARE(::symlink("/dev/zero", QFile::encodeName(Path("zero.mp3")).constData()), 0);
}

// The audio libraries, the device and the first sound's decoding wait for the first frame, so
// start-up shows its picture first; the sound handed over meanwhile plays after it.
void TestSoundPlatform::nothingLoadsOrDecodesBeforeTheFirstFrame()
{
    FirstFrame::Await();
    platform_.StartSoundAfterFirstFrame();
    QVERIFY(platform_.PlaySound(Path("ok.wav")));
    QVERIFY(!platform_.Sounds().WaitUntilDecoded(300));
    QCOMPARE(platform_.Sounds().SoundsStarted(), 0);
    QVERIFY(!AudioLibraryLoaded());

    QWidget window;
    window.resize(100, 100);
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(platform_.Sounds().SoundsStarted(), 1, 5000);
    QVERIFY(AudioLibraryLoaded());
}

void TestSoundPlatform::probeReadsTheLengthFromTheHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("seconds"); // what the head of the file says
    QTest::addColumn<double>("counted"); // an MP3's frames counted, or -1
    const auto wav = int(SoundProbe::Format::Wav);
    const auto mp3 = int(SoundProbe::Format::Mp3);
    const auto none = int(SoundProbe::Format::None);
    QByteArray xing = Mp3Frame128k();
    xing.replace(36, 12, QByteArray("Xing\0\0\0\x01\0\0\x03\xe8", 12)); // 1000 frames
    const QByteArray id3 = QByteArray("ID3\x03\0\0\0\0\x01\0", 10) + QByteArray(128, 'x');
    QTest::newRow("a wav of three minutes, less a second") << WavSeconds(179) << wav << 179.0 << -1.0;
    QTest::newRow("a wav whose header claims hours")
        << Wav(2, 44100, 16, 0xFFFFFF00u, 64) << wav << 0xFFFFFF00u / 176400.0 << -1.0;
    // The layout counts, not the byte rate a damaged header may state.
    QTest::newRow("a wav at one sample a second") << Wav(1, 1, 8, 600, 600) << wav << 600.0 << -1.0;
    QTest::newRow("an mp3 of 100 frames") << Mp3Frame128k().repeated(100) << mp3 << 100 * 1152 / 44100.0
                                          << 100 * 1152 / 44100.0;
    QTest::newRow("an mp3 behind an ID3 tag") << id3 + Mp3Frame128k().repeated(10) << mp3 << 10 * 1152 / 44100.0
                                              << 10 * 1152 / 44100.0;
    QTest::newRow("an mp3 whose Xing header counts its frames")
        << xing + Mp3Frame128k().repeated(999) << mp3 << 1000 * 1152 / 44100.0 << 1000 * 1152 / 44100.0;
    QTest::newRow("an mp3 with other data between its frames")
        << Mp3Frame128k() + QByteArray(300, 'z') + Mp3Frame128k() << none << 0.0 << -1.0;
    QTest::newRow("a wav whose data comes before its format")
        << QByteArray("RIFF\x24\0\0\0WAVEdata\0\0\0\0fmt \x10\0\0\0", 28) + QByteArray(16, '\x01') << none
        << 0.0 << -1.0;
}

// What the head of a file says, and what counting an MP3's frames finds.
void TestSoundPlatform::probeReadsTheLengthFromTheHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(double, seconds);
    QFETCH(double, counted);
    QFile file(TestFixtures::WriteFile(Path("probe"), bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const SoundProbe::Result probe = SoundProbe::Probe(file.handle(), file.size());
    QCOMPARE(int(probe.format), format);
    QVERIFY2(qAbs(probe.seconds - seconds) < 0.01, qPrintable(QString::number(probe.seconds)));
    if (counted >= 0) {
        const std::atomic<bool> stop{false};
        const double frames = SoundProbe::Mp3Seconds(file.handle(), file.size(), probe.audioStart, 1e9, stop);
        QVERIFY2(qAbs(frames - counted) < 0.01, qPrintable(QString::number(frames)));
    }
}

void TestSoundPlatform::opensOnlyBoundedSounds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plays");
    QTest::newRow("a wav") << "ok.wav" << true;
    QTest::newRow("an mp3") << "ok.mp3" << true;
    QTest::newRow("text named mp3") << "x.mp3" << false;
    QTest::newRow("a damaged wav") << "x.wav" << false;
    QTest::newRow("an empty file") << "empty.mp3" << false;
    QTest::newRow("a folder") << "folder.mp3" << false;
    QTest::newRow("a missing file") << "missing.mp3" << false;
    QTest::newRow("a wav just over the longest length") << "too long.wav" << false;
}

// "Plays" is checked twice: PlaySound's answer, and the sound thread really decoding and
// starting the sound.
void TestSoundPlatform::opensOnlyBoundedSounds()
{
    QFETCH(QString, name);
    QFETCH(bool, plays);
    SoundPlayer& sounds = platform_.Sounds();
    QVERIFY(NothingHeld());
    const int started = sounds.SoundsStarted();
    QCOMPARE(platform_.PlaySound(dir_.filePath(name)), plays);
    QVERIFY(sounds.WaitUntilDecoded(10000));
    QCOMPARE(sounds.SoundsStarted(), started + (plays ? 1 : 0));
}

// Files that once froze the program or grew it past gigabytes are turned away by what their
// kind, size and header say, without being read through.
void TestSoundPlatform::hostileFilesAreRefusedAtOnceWithoutGrowingMemory()
{
    const qint64 before = ResidentBytes();
    for (const char* name : {"hours.wav", "half an hour.mp3", "other.mp3", "a.wav", "zero.wav", "zero.mp3"}) {
        QElapsedTimer timer;
        timer.start();
        QVERIFY2(!platform_.PlaySound(Path(name)), name);
        QVERIFY2(timer.elapsed() < 20, qPrintable(QStringLiteral("%1 took %2 ms").arg(name).arg(timer.elapsed())));
    }
    QVERIFY(platform_.Sounds().WaitUntilDecoded(10000));
    QVERIFY(ResidentBytes() < 200 << 20);
    QVERIFY(ResidentBytes() - before < 20 << 20);
}

void TestSoundPlatform::aSoundThatPassesTheHeaderButNotTheDecoderDoesNotPlay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    // Its first frame suggests seconds; its frames, counted, last minutes.
    QTest::newRow("an mp3 that proves too long")
        << Mp3Frame128k() + Mp3Frame8k().repeated(int(SoundPlayer::kMaxSeconds / 0.072) + 100) << "long.mp3";
    QTest::newRow("a wav of a sample size the decoder refuses") << Wav(1, 8000, 12, 1000, 1000) << "odd.wav";
}

// Such a file is handed over (PlaySound is true), then silently does not play: like a file
// that does not open as a sound, only found out later, and its room is given back.
void TestSoundPlatform::aSoundThatPassesTheHeaderButNotTheDecoderDoesNotPlay()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    SoundPlayer& sounds = platform_.Sounds();
    QVERIFY(NothingHeld());
    const int started = sounds.SoundsStarted();
    const int refused = sounds.SoundsRefusedLate();
    QVERIFY(platform_.PlaySound(TestFixtures::WriteFile(dir_.filePath(name), bytes)));
    QVERIFY(sounds.WaitUntilDecoded(10000));
    QCOMPARE(sounds.SoundsStarted(), started);
    QCOMPARE(sounds.SoundsRefusedLate(), refused + 1);
    QCOMPARE(sounds.SoundsHeld(), 0);
}

// Sounds overlap, none stops another; one more than the bound does not start, and room comes
// back as sounds end.
void TestSoundPlatform::overlappingSoundsStayWithinTheirNumber()
{
    const QString sound = TestFixtures::WriteWav(Path("three seconds.wav"), 3000);
    QVERIFY(NothingHeld());
    const int started = platform_.Sounds().SoundsStarted();
    for (int i = 0; i < SoundPlayer::kMaxSounds; ++i)
        QVERIFY2(platform_.PlaySound(sound), qPrintable(QString::number(i)));
    QVERIFY(!platform_.PlaySound(sound));
    QVERIFY(platform_.Sounds().WaitUntilDecoded(10000));
    QCOMPARE(platform_.Sounds().SoundsStarted(), started + SoundPlayer::kMaxSounds);
    QVERIFY(NothingHeld());
    QVERIFY(platform_.PlaySound(sound));
}

void TestSoundPlatform::overlappingSoundsStayWithinTheirMemory()
{
    // Decoded for the device (44.1 kHz 16-bit stereo), 70 s take about 12 MiB.
    const QString sound = TestFixtures::WriteFile(Path("seventy seconds.wav"), WavSeconds(70));
    const int fit = int(SoundPlayer::kMaxDecodedBytes / (70 * 44100 * 4));
    QVERIFY(NothingHeld());
    for (int i = 0; i < fit; ++i)
        QVERIFY2(platform_.PlaySound(sound), qPrintable(QString::number(i)));
    QVERIFY(!platform_.PlaySound(sound));
    QVERIFY(platform_.PlaySound(Path("ok.wav")));
    QVERIFY(platform_.Sounds().WaitUntilDecoded(10000));
    QCOMPARE(platform_.Sounds().SoundsHeld(), fit + 1);
}

void TestSoundPlatform::bareNameIsLookedForBesideTheApplication()
{
    // ".wav" is the sound name of an empty picture path. One in the working folder must not
    // play: a bare name means a file beside the application.
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    TestFixtures::WriteWav(Path(".wav"));
    const bool played = platform_.PlaySound(QStringLiteral(".wav"));
    QDir::setCurrent(saved);
    QVERIFY(!QFile::exists(QDir(platform_.AppFolder()).filePath(QStringLiteral(".wav"))));
    QVERIFY(!played);
}

// A name stored from an old archive: its bytes reach the system as they are.
void TestSoundPlatform::aFileNameThatIsNotUtf8Plays()
{
    const QByteArray name = QFile::encodeName(dir_.path()) + "/Fr\xfc" "chte.wav";
    const QByteArray bytes = WavSeconds(0.05);
    const int fd = ::creat(name.constData(), 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    const int started = platform_.Sounds().SoundsStarted();
    QVERIFY(platform_.PlaySound(StoredText::FromBytes(name)));
    QVERIFY(platform_.Sounds().WaitUntilDecoded(10000));
    QCOMPARE(platform_.Sounds().SoundsStarted(), started + 1);
}

QTEST_MAIN(TestSoundPlatform)
#include "test_sound_platform.moc"
