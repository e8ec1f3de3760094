// Pictures rewritten on disk while a game steps through them (a sync tool, a parent copying the
// set again): the files are truncated and written anew over and over, and the program neither
// dies of a signal nor leaves a step unanswered.
#include "FileChanges.h"
#include "KeypressGame.h"
#include "Pictures.h"
#include "SinglePictureFixture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace SinglePictureFixture;

namespace {

// A photo-like picture that takes megabytes in any format: noise, the same on every run.
QImage Noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(20);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// Rewrites files the way a copy does, truncated first and then written in small pieces, until it
// goes.
class Rewriter
{
public:
    Rewriter(QStringList paths, QByteArray bytes)
        : thread_([this, paths = std::move(paths), bytes = std::move(bytes)] {
            constexpr qsizetype Piece = 16 * 1024;
            while (!stop_) {
                for (const QString& path : paths) {
                    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
                    if (fd < 0)
                        continue;
                    for (qsizetype at = 0; at < bytes.size() && !stop_; at += Piece)
                        if (::write(fd, bytes.constData() + at, size_t(std::min(Piece, bytes.size() - at))) < 0)
                            break;
                    ::close(fd);
                    ++rewrites_;
                }
            }
        })
    {
    }
    ~Rewriter() { Stop(); }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    int Rewrites() const { return rewrites_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> rewrites_{0};
    std::thread thread_;
};

} // namespace

class TestPicturesRewritten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyStepIsAnsweredWhilePicturesAreRewritten_data();
    void everyStepIsAnsweredWhilePicturesAreRewritten();
    void pictureChangedWhileItIsDecodedIsNoPicture_data();
    void pictureChangedWhileItIsDecodedIsNoPicture();
    void pictureRewrittenWithItsSizeAndTimesKeptShowsAnew();
};

void TestPicturesRewritten::initTestCase()
{
    // A SIGBUS ends this program as it ends Pimbolo. Qt Test's own handler would print a stack
    // and return, and the faulting read, tried again once the file has grown back, would pass.
    std::signal(SIGBUS, SIG_DFL);
}

void TestPicturesRewritten::everyStepIsAnsweredWhilePicturesAreRewritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    const QImage noise = Noise(QSize(1600, 1200));
    // Bytes after the end marker, as some cameras and editors write them: the check that the
    // JPEG is whole then reads the file through to its end marker.
    QTest::newRow("JPEG with data after its end") << Encoded(noise, "JPG") + QByteArray(64 * 1024, 'v')
                                                  << QStringLiteral(".jpg");
    QTest::newRow("BMP") << Encoded(noise, "BMP") << QStringLiteral(".bmp");
}

// The check that a JPEG is whole read the file through a memory map: a page past the end of the
// file, truncated meanwhile, ended the program with SIGBUS.
void TestPicturesRewritten::everyStepIsAnsweredWhilePicturesAreRewritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QStringList keys = {"a", "b", "c"};
    QStringList paths;
    for (const QString& key : keys) {
        const QString name = key.toUpper() + suffix;
        paths << TestFixtures::WriteFile(set.Path(name), bytes);
        set.List(name, paths.last());
    }
    RecordingView view;
    KeypressGame game(view);

    int steps = 0;
    {
        Rewriter rewriter(paths, bytes);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500 || rewriter.Rewrites() < 10) {
            game.KeyDown(keys.at(steps % keys.size()));
            QVERIFY2(WaitForPicture(game), qPrintable(QStringLiteral("step %1 unanswered").arg(steps)));
            ++steps;
        }
    }
    QVERIFY(steps >= keys.size());
    // Copied once more a moment later, whole, the picture shows. (The moment apart: a file's time
    // stamp moves in ticks of milliseconds, and a stamp seen during the rewriting may name a
    // picture that did not open.)
    QTest::qWait(20);
    TestFixtures::WriteFile(paths.first(), bytes);
    game.KeyDown(QStringLiteral("a"));
    QVERIFY(WaitForPicture(game));
    QVERIFY(game.AktPic().Image());
    QCOMPARE(game.AktPic().Image()->size(), QSize(800, 600));
}

void TestPicturesRewritten::pictureChangedWhileItIsDecodedIsNoPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("rewritten"); // empty: the file is cut to half its length
    QImage noise = Noise(QSize(1600, 1200));
    QTest::newRow("JPEG cut short") << "A.jpg" << Encoded(noise, "JPG") << QByteArray();
    const QByteArray bmp = Encoded(noise, "BMP");
    noise.invertPixels();
    QTest::newRow("BMP rewritten with its size and times kept") << "A.bmp" << bmp << Encoded(noise, "BMP");
}

// A file changed after the check that it is whole, while its pixels are decoded, gives no
// picture: cut short, libjpeg fills the missing part with grey; rewritten in place, the picture
// would be of old and new bytes.
void TestPicturesRewritten::pictureChangedWhileItIsDecodedIsNoPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, rewritten);
    QTemporaryDir dir;
    const QString path = TestFixtures::WriteFile(dir.filePath(name), bytes);
    const FileStamp before = FileStamp::Of(path);
    Pictures::SetDecodeGate([&](const QString&, const DecodeStop&) {
        if (rewritten.isEmpty())
            QVERIFY(::truncate(QFile::encodeName(path).constData(), bytes.size() / 2) == 0);
        else
            QVERIFY(FileChanges::RewriteKeepingTimes(path, rewritten));
    });
    Pictures::Prepared prepared;
    // On a thread of its own, as the workers decode: the gate holds only their decodes.
    std::thread([&] { prepared = Pictures::PrepareFitted(path, QSize(800, 600), 1.0); }).join();
    Pictures::SetDecodeGate({});
    QVERIFY(prepared.image.isNull());
    const FileStamp after = FileStamp::Of(path);
    QVERIFY(!(after == before));
    if (!rewritten.isEmpty()) {
        QCOMPARE(after.size, before.size);
        QCOMPARE(after.modifiedNs, before.modifiedNs);
    }
}

// A picture rewritten with its size and modification time kept is no longer the one the cache
// holds: the next step shows the new one.
void TestPicturesRewritten::pictureRewrittenWithItsSizeAndTimesKeptShowsAnew()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = TestFixtures::WriteFile(set.Path(QStringLiteral("Apfel.bmp")), Encoded(picture, "BMP"));
    set.List(QStringLiteral("Apfel.bmp"), path);
    RecordingView view;
    KeypressGame game(view);
    game.KeyDown(QStringLiteral("a"));
    QVERIFY(WaitForPicture(game));
    QVERIFY(game.AktPic().Image());
    QCOMPARE(game.AktPic().Image()->pixelColor(10, 10), QColor(Qt::red));
    QTRY_VERIFY_WITH_TIMEOUT(game.Preparer().Idle(), TestFixtures::PatienceMs);
    QCOMPARE(game.Preparer().Cache().Count(), 1); // the red picture is kept

    picture.fill(Qt::blue);
    QVERIFY(FileChanges::RewriteKeepingTimes(path, Encoded(picture, "BMP")));
    game.KeyDown(QStringLiteral("a"));
    QVERIFY(WaitForPicture(game));
    QVERIFY(game.AktPic().Image());
    QCOMPARE(game.AktPic().Image()->pixelColor(10, 10), QColor(Qt::blue));
}

QTEST_MAIN(TestPicturesRewritten)
#include "test_pictures_rewritten.moc"
