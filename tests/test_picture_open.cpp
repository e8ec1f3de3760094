// Opening picture files: what is not a whole picture gives none, and a picture opened at its
// drawn size shows exactly as the whole picture fitted into the canvas.
#include "DecodeBudget.h"
#include "GameRules.h"
#include "GifFixture.h"
#include "JpegDecoder.h"
#include "PictureFileCheck.h"
#include "PictureStorageFixture.h"
#include "Pictures.h"
#include "SinglePictureGame.h"
#include "StoredText.h"
#include "SyntheticJpeg.h"
#include "TestFixtures.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray Jpeg(const QImage& image, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A JPEG whose orientation tag says: turn 90 degrees clockwise to show it.
QByteArray TurnedJpeg(const QImage& stored)
{
    QByteArray jpeg = Jpeg(stored);
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                                 // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12);    // Orientation = 6
    tiff += QByteArray(4, '\0');
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xFF);
    segment += exif;
    jpeg.insert(2, segment);
    return jpeg;
}

// A PNG whose header claims width x height pixels, followed by one tiny compressed row.
QByteArray PngClaiming(quint32 width, quint32 height)
{
    using PictureStorage::PngChunk;
    QByteArray ihdr(13, '\0');
    qToBigEndian(width, ihdr.data());
    qToBigEndian(height, ihdr.data() + 4);
    ihdr[8] = 8;  // bit depth
    ihdr[9] = 6;  // RGBA
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += PngChunk("IHDR", ihdr);
    png += PngChunk("IDAT", QByteArray::fromHex("789c030000000001"));
    png += PngChunk("IEND", QByteArray());
    return png;
}

// A file in memory that counts how often it is read and sought in, as a file on disk would be.
class CountingFile : public QBuffer
{
public:
    explicit CountingFile(const QByteArray& bytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    bool seek(qint64 at) override
    {
        ++calls;
        return QBuffer::seek(at);
    }
    int calls = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        ++calls;
        return QBuffer::readData(data, maxSize);
    }
};

// A JPEG with count fill bytes (0xFF) at offset at, before the marker that begins there.
QByteArray WithFillBytes(const QByteArray& jpeg, qsizetype at, qsizetype count)
{
    return jpeg.left(at) + QByteArray(count, char(0xFF)) + jpeg.mid(at);
}

struct Opening
{
    bool opened = false;
    qint64 peakGrowthKiB = 0; // the most resident memory the opening added
};

// Opens a picture, drawn at most 1440 x 900, in a child process of its own, so that the most
// memory it ever held can be told apart from what this program held before.
Opening OpenInChild(const QString& path)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            long size = 0;
            if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2)
                pages = 0;
            std::fclose(statm);
        }
        const qint64 before = qint64(pages) * ::sysconf(_SC_PAGESIZE) / 1024;
        Opening opening;
        opening.opened = !Pictures::Open(path, [](QSize) { return QSize(1440, 900); }).isNull();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        opening.peakGrowthKiB = qint64(usage.ru_maxrss) - before;
        const ssize_t written = ::write(pipe[1], &opening, sizeof opening);
        ::_exit(written == sizeof opening ? 0 : 1);
    }
    ::close(pipe[1]);
    Opening opening;
    const bool read = ::read(pipe[0], &opening, sizeof opening) == sizeof opening;
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        opening.peakGrowthKiB = -1;
    return opening;
}

} // namespace

class TestPictureOpen : public QObject
{
    Q_OBJECT

private slots:
    void opensWholePictures_data();
    void opensWholePictures();
    void givesNoPictureForBrokenFiles_data();
    void givesNoPictureForBrokenFiles();
    void refusesAPictureBombAtOnce();
    void countsAProgressiveJpegsCoefficientsBeforeItDecodes_data();
    void countsAProgressiveJpegsCoefficientsBeforeItDecodes();
    void takesAllItHoldsFromTheBudget_data();
    void takesAllItHoldsFromTheBudget();
    void passesOverAPngsTexts();
    void checksAJpegInBlocksWhateverItsBytes_data();
    void checksAJpegInBlocksWhateverItsBytes();
    void opensAtTheDrawnSize();
    void turnedJpegIsFittedAsShown();
    void fittedPictureLooksLikeTheWholePictureFitted_data();
    void fittedPictureLooksLikeTheWholePictureFitted();
    void fittedPictureFollowsTheCanvas();
    void opensAFileByItsBytes();

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

void TestPictureOpen::opensWholePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QTest::newRow("png") << "a.png" << png;
    QTest::newRow("jpeg") << "a.jpg" << Jpeg(image);
    QTest::newRow("progressive jpeg") << "p.jpg" << Jpeg(image, true);
    QTest::newRow("jpeg with data after its end") << "v.jpg" << Jpeg(image) + QByteArray(5000, 'x');
    QTest::newRow("jpeg named png") << "j.png" << Jpeg(image);
    // Rows padded to four bytes: 120, 160 and 8 bytes a row.
    auto bmp = [](const QImage& picture) {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        picture.save(&out, "BMP");
        return bytes;
    };
    QTest::newRow("gif") << "a.gif" << PictureStorage::Gif(QSize(40, 30));
    QTest::newRow("jpeg with a megabyte of fill bytes before a marker") << "f.jpg"
                                                                      << WithFillBytes(Jpeg(image), 2, 1 << 20);
    QTest::newRow("progressive jpeg of the most scans") << "s.jpg"
                                                        << SyntheticJpeg::Flat(QSize(40, 30), 1, true, JpegDecoder::MaxScans);
    QTest::newRow("bmp") << "a.bmp" << bmp(image);
    QTest::newRow("bmp with alpha") << "t.bmp" << bmp(image.convertToFormat(QImage::Format_ARGB32));
    QTest::newRow("two-colour bmp") << "m.bmp" << bmp(image.convertToFormat(QImage::Format_Mono));
}

void TestPictureOpen::opensWholePictures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QImage image = Pictures::Open(TestFixtures::WriteFile(Path(name), bytes));
    QCOMPARE(image.size(), QSize(40, 30));
}

void TestPictureOpen::givesNoPictureForBrokenFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 300; ++y) // detail, so the data are long enough to cut
        image.setPixel(y, y, qRgb(y, 255 - y, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray jpeg = Jpeg(image);
    const QByteArray gif = PictureStorage::Gif(image.size());
    QByteArray bmp;
    QBuffer bmpBuffer(&bmp);
    bmpBuffer.open(QIODevice::WriteOnly);
    image.save(&bmpBuffer, "BMP");
    QTest::newRow("text named png") << "t.png" << QByteArray("just some text\n");
    QTest::newRow("empty file") << "e.jpg" << QByteArray();
    QTest::newRow("png cut in half") << "h.png" << png.left(png.size() / 2);
    QTest::newRow("png without its end") << "c.png" << png.left(png.size() - 12);
    QTest::newRow("jpeg cut in half") << "h.jpg" << jpeg.left(jpeg.size() / 2);
    QTest::newRow("jpeg without its end marker") << "m.jpg" << jpeg.left(jpeg.size() - 2);
    QTest::newRow("progressive jpeg cut") << "p.jpg" << Jpeg(image, true).left(jpeg.size() / 2);
    QTest::newRow("jpeg header only") << "o.jpg" << jpeg.left(200);
    // Its last bytes are the end marker of a thumbnail in the header, not of the picture.
    QByteArray thumbnail = QByteArray("Exif\0\0", 6) + Jpeg(QImage(8, 8, QImage::Format_RGB32));
    QByteArray app1("\xFF\xE1", 2);
    app1 += char((thumbnail.size() + 2) >> 8);
    app1 += char((thumbnail.size() + 2) & 0xFF);
    app1 += thumbnail;
    QTest::newRow("jpeg cut after its thumbnail") << "t.jpg" << jpeg.left(2) + app1;
    QTest::newRow("jpeg cut in its data, thumbnail in front")
        << "d.jpg" << (jpeg.left(2) + app1 + jpeg.mid(2)).left(app1.size() + jpeg.size() / 2);
    QTest::newRow("jpeg of one scan too many") << "s.jpg"
                                               << SyntheticJpeg::Flat(QSize(40, 30), 1, true, JpegDecoder::MaxScans + 1);
    QTest::newRow("jpeg start and a megabyte of fill bytes") << "f.jpg" << WithFillBytes(jpeg.left(2), 2, 1 << 20);
    QTest::newRow("gif cut in half") << "h.gif" << gif.left(gif.size() / 2);
    QTest::newRow("gif cut in its colour table") << "c.gif" << gif.left(100);
    QTest::newRow("gif without the end of its data") << "e.gif" << gif.left(gif.size() - 2);
    // Whole blocks, but pixel data for half the rows the picture's descriptor names (its height
    // follows the colour table, the introducer and four numbers).
    QByteArray gifOfHalfItsRows = gif;
    qToLittleEndian(quint16(2 * image.height()), gifOfHalfItsRows.data() + 13 + 3 * 256 + 1 + 6);
    QTest::newRow("gif whose pixel data end early") << "d.gif" << gifOfHalfItsRows;
    QTest::newRow("bmp cut in half") << "h.bmp" << bmp.left(bmp.size() / 2);
}

void TestPictureOpen::givesNoPictureForBrokenFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(Pictures::Open(TestFixtures::WriteFile(Path(name), bytes)).isNull());
    QVERIFY(Pictures::Open(Path(name), [](QSize) { return QSize(10, 10); }).isNull());
}

void TestPictureOpen::refusesAPictureBombAtOnce()
{
    // 100000 x 100000 pixels would take 40 GB: refused from the header, without decoding.
    const QString path = TestFixtures::WriteFile(Path(QStringLiteral("bomb.png")), PngClaiming(100000, 100000));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(Pictures::Open(path).isNull());
    QVERIFY(Pictures::Open(path, [](QSize) { return QSize(1440, 900); }).isNull());
    QVERIFY2(clock.elapsed() < 5000, "a picture bomb must not stall the program");
    // One pixel on a GIF's screen of 12000 x 12000, which the picture fills: 576 MB in 32-bit colour.
    const QList<QRgb> colours{qRgb(0, 0, 0), qRgb(255, 0, 0)};
    const QString gif = TestFixtures::WriteFile(
        Path(QStringLiteral("bomb.gif")),
        GifFixture::Write({QSize(12000, 12000), colours, 0, {{QRect(0, 0, 1, 1), [](int, int) { return 1; }}}}));
    QVERIFY(Pictures::Open(gif).isNull());
    QCOMPARE(Pictures::Size(gif), QSize(12000, 12000));
    QVERIFY(Pictures::Open(QString()).isNull());
    QVERIFY(Pictures::Open(Path(QStringLiteral("missing.png"))).isNull());
    QVERIFY(Pictures::Open(dir_.path()).isNull());
}

void TestPictureOpen::countsAProgressiveJpegsCoefficientsBeforeItDecodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    // 11584 x 11584 pixels in full colour take 512 MB less 112 KB in 32-bit colour, and libjpeg
    // decodes them at an eighth for the screen; but a progressive file keeps its coefficients
    // for the whole picture, 768 MiB, whatever size it is decoded at.
    const QSize size(11584, 11584);
    QTest::newRow("progressive: coefficients beyond the limit") << SyntheticJpeg::Flat(size, 3, true, 3) << false;
    QTest::newRow("baseline: decoded in one pass") << SyntheticJpeg::Flat(size, 3, false) << true;
}

// A progressive JPEG whose coefficients would take more than the limit does not open, and
// nothing of that size is ever taken: the count is made from its header.
void TestPictureOpen::countsAProgressiveJpegsCoefficientsBeforeItDecodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    const QString path = TestFixtures::WriteFile(Path(QStringLiteral("giant.jpg")), bytes);
    const Opening opening = OpenInChild(path);
    QVERIFY2(opening.peakGrowthKiB >= 0, "the child that opened the picture failed");
    QCOMPARE(opening.opened, opens);
    QVERIFY2(opening.peakGrowthKiB < 128 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(opening.peakGrowthKiB)));
}

void TestPictureOpen::takesAllItHoldsFromTheBudget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("fullSize");
    QTest::addColumn<int>("leastMB");
    // A progressive JPEG's coefficients, 32 MiB here, beside 4 MiB of grey pixels decoded at half
    // size.
    QTest::newRow("progressive JPEG") << SyntheticJpeg::Flat(QSize(4096, 4096), 1, true, 3) << QSize(4096, 4096)
                                      << 32 + 4;
    // A GIF's picture is composed on its logical screen: the screen's pixels, 3000 x 3000 (34 MiB),
    // however small the picture on it.
    const QList<QRgb> colours{qRgb(0, 0, 0), qRgb(250, 200, 0)};
    QTest::newRow("GIF of a small picture on a large screen")
        << GifFixture::Write({QSize(3000, 3000), colours, 0, {{QRect(0, 0, 100, 100), [](int, int) { return 1; }}}})
        << QSize(3000, 3000) << 34;
}

// Decodes side by side take their shares of the budget for all they hold.
void TestPictureOpen::takesAllItHoldsFromTheBudget()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, fullSize);
    QFETCH(int, leastMB);
    const QString path = TestFixtures::WriteFile(Path(QStringLiteral("budget")), bytes);
    int takenMB = 0;
    Pictures::SetDecodeGate([&takenMB](const QString&, const DecodeStop&) {
        takenMB = DecodeBudget::BudgetMB - DecodeBudget::FreeMB();
    });
    Pictures::Prepared prepared;
    // On a thread of its own, as the workers decode: the GUI thread takes no share.
    std::thread([&] { prepared = Pictures::PrepareFitted(path, QSize(1440, 900), 1.0); }).join();
    Pictures::SetDecodeGate({});
    QCOMPARE(prepared.fullSize, fullSize);
    QCOMPARE(prepared.image.size(), GameRules::FitRect(QSize(1440, 900), fullSize).size());
    QCOMPARE(Pictures::Size(path), fullSize);
    QVERIFY2(takenMB >= leastMB, qPrintable(QStringLiteral("%1 MB").arg(takenMB)));
    QCOMPARE(DecodeBudget::FreeMB(), DecodeBudget::BudgetMB);
}

// The texts of a PNG take no memory: a file of one pixel and sixteen compressed texts of 8 MB
// each (128 KB on disk) opens within a few megabytes.
void TestPictureOpen::passesOverAPngsTexts()
{
    using PictureStorage::PngChunk;
    const QByteArray text = "Comment" + QByteArray(2, '\0') + qCompress(QByteArray(7900000, 'a'), 9).mid(4);
    QByteArray png = PictureStorage::Png(QSize(1, 1), PictureStorage::Rgb, 8);
    const qsizetype afterHeader = 8 + 12 + 13;
    for (int i = 0; i < 16; ++i)
        png.insert(afterHeader, PngChunk("zTXt", text));
    const Opening opening = OpenInChild(TestFixtures::WriteFile(Path(QStringLiteral("texts.png")), png));
    QVERIFY2(opening.peakGrowthKiB >= 0, "the child that opened the picture failed");
    QVERIFY(opening.opened);
    QVERIFY2(opening.peakGrowthKiB < 32 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(opening.peakGrowthKiB)));
}

void TestPictureOpen::checksAJpegInBlocksWhateverItsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("passes");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QByteArray jpeg = Jpeg(image);
    constexpr qsizetype Fill = 3 << 20;
    QTest::newRow("3 MB of fill bytes after the start") << WithFillBytes(jpeg, 2, Fill) << true;
    QTest::newRow("3 MB of fill bytes before the end") << WithFillBytes(jpeg, jpeg.size() - 2, Fill) << true;
    QTest::newRow("the start, then 3 MB of fill bytes") << WithFillBytes(jpeg.left(2), 2, Fill) << false;
    QTest::newRow("3 MB of stuffed bytes in the coded data")
        << jpeg.left(jpeg.size() - 2) + QByteArray("\xFF\x00", 2).repeated(Fill / 2) + jpeg.right(2) << true;
}

// The check that a JPEG is whole reads the file in large blocks, never a few bytes for each fill
// byte: its cost follows the file's size, whatever its bytes are.
void TestPictureOpen::checksAJpegInBlocksWhateverItsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, passes);
    CountingFile file(bytes);
    QCOMPARE(PictureFileCheck::Passes(file), passes);
    const int blocks = int(bytes.size() / (256 * 1024)) + 1;
    QVERIFY2(file.calls <= 4 * blocks + 8, qPrintable(QStringLiteral("%1 reads and seeks").arg(file.calls)));
}

void TestPictureOpen::opensAtTheDrawnSize()
{
    const QString png = TestFixtures::WritePng(Path(QStringLiteral("big.png")), QSize(4000, 3000), Qt::red);
    QImage big(4000, 3000, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString jpg = TestFixtures::WriteFile(Path(QStringLiteral("big.jpg")), Jpeg(big));
    for (const QString& path : {png, jpg}) {
        QSize seen;
        const QImage image = Pictures::Open(path, [&seen](QSize full) {
            seen = full;
            return GameRules::FitRect(QSize(1440, 900), full).size();
        });
        QCOMPARE(seen, QSize(4000, 3000));
        QCOMPARE(image.size(), QSize(1200, 900));
    }
    // Never enlarged: a picture smaller than its drawn size asked for comes back whole.
    const QString small = TestFixtures::WritePng(Path(QStringLiteral("small.png")), QSize(30, 20), Qt::red);
    QCOMPARE(Pictures::Open(small, [](QSize) { return QSize(300, 200); }).size(), QSize(30, 20));
}

void TestPictureOpen::turnedJpegIsFittedAsShown()
{
    QImage stored(400, 200, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    const QString path = TestFixtures::WriteFile(Path(QStringLiteral("turned.jpg")), TurnedJpeg(stored));
    QCOMPARE(Pictures::Open(path).size(), QSize(200, 400));
    QSize seen;
    const QImage image = Pictures::Open(path, [&seen](QSize full) {
        seen = full;
        return GameRules::FitRect(QSize(100, 100), full).size();
    });
    QCOMPARE(seen, QSize(200, 400));
    QCOMPARE(image.size(), QSize(50, 100));
}

void TestPictureOpen::fittedPictureLooksLikeTheWholePictureFitted_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas");
    QTest::newRow("wide, scaled down") << QSize(1600, 600) << QSize(800, 600);
    QTest::newRow("small, centred, odd canvas") << QSize(100, 50) << QSize(801, 600);
    QTest::newRow("photo on a full screen") << QSize(4000, 3000) << QSize(1440, 900);
    QTest::newRow("photo below a menu bar") << QSize(4000, 3000) << QSize(1440, 877);
    QTest::newRow("tall") << QSize(300, 2000) << QSize(1440, 900);
}

// On screen the opened-at-size picture is exactly the whole picture drawn fitted.
void TestPictureOpen::fittedPictureLooksLikeTheWholePictureFitted()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    const QString path = TestFixtures::WritePng(Path(QStringLiteral("p.png")), picture, QColor(0, 120, 240));

    QImage expected(canvas, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter g(&expected);
        const QImage whole = Pictures::Open(path);
        GameRules::ZeichneBildEingepasst(g, canvas, &whole);
    }
    FittedPicture fitted;
    fitted.Take(PrepareForCanvas(path, canvas, 1.0));
    QVERIFY(fitted.Image());
    QCOMPARE(fitted.Image()->size(), GameRules::FitRect(canvas, picture).size());
    QImage actual(canvas, QImage::Format_RGB32);
    actual.fill(Qt::white);
    {
        QPainter g(&actual);
        fitted.Draw(g, canvas);
    }
    QCOMPARE(actual, expected);
}

void TestPictureOpen::fittedPictureFollowsTheCanvas()
{
    const QString path = TestFixtures::WritePng(Path(QStringLiteral("f.png")), QSize(4000, 3000), Qt::red);
    FittedPicture fitted;
    fitted.Take(PrepareForCanvas(path, QSize(1440, 877), 1.0));
    QCOMPARE(fitted.Image()->size(), QSize(1169, 877));
    fitted.Take(PrepareForCanvas(path, QSize(1440, 900), 1.0));
    QCOMPARE(fitted.Image()->size(), QSize(1200, 900));
    // A file that has gone keeps the picture at hand, drawn at the whole picture's place.
    QVERIFY(QFile::remove(path));
    fitted.Take(PrepareForCanvas(path, QSize(800, 600), 1.0));
    QVERIFY(fitted.Image());
    QImage canvas(800, 600, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter g(&canvas);
        fitted.Draw(g, canvas.size());
    }
    QCOMPARE(canvas.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(canvas.pixelColor(799, 599), QColor(Qt::red));
    // A failed open gives none.
    fitted.Clear();
    fitted.Take(PrepareForCanvas(path, QSize(800, 600), 1.0));
    QVERIFY(!fitted.Image());
}

// A name in Latin-1 (not UTF-8) is opened by its bytes; a FIFO named like a picture is no
// picture and does not block.
void TestPictureOpen::opensAFileByItsBytes()
{
    const QByteArray name = QFile::encodeName(dir_.path()) + "/Fr\xfc" "chte.png";
    const QString path = StoredText::FromBytes(name);
    {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QByteArray png = PictureStorage::Written(image, "PNG");
        FILE* out = std::fopen(name.constData(), "wb");
        QVERIFY(out);
        std::fwrite(png.constData(), 1, size_t(png.size()), out);
        std::fclose(out);
    }
    const Pictures::Prepared prepared = Pictures::PrepareFitted(path, QSize(15, 10), 1.0);
    QCOMPARE(prepared.fullSize, QSize(30, 20));
    QCOMPARE(prepared.image.size(), QSize(15, 10));
    QCOMPARE(prepared.image.pixelColor(7, 5), QColor(Qt::red));
    ::unlink(name.constData()); // the temporary folder removes only names that are UTF-8

    const QByteArray fifo = QFile::encodeName(Path(QStringLiteral("fifo.png")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(Pictures::PrepareFitted(Path(QStringLiteral("fifo.png")), QSize(15, 10), 1.0).image.isNull());
}

QTEST_MAIN(TestPictureOpen)
#include "test_picture_open.moc"
