// The program decodes JPEG, PNG and GIF files itself, so that a decode can stop and count its
// memory first. A PNG or GIF shows exactly as Qt's readers have always shown it, in every storage
// (palettes, grey, alpha, 16 bits, tRNS, interlacing; GIF's logical screen, colour tables,
// transparency, placement and several frames), files from ImageMagick among them; and where
// Qt's readers showed a plainly wrong picture, the picture is right.
#include "GifFixture.h"
#include "PictureStorageFixture.h"
#include "Pictures.h"
#include "TestFixtures.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// What Qt's reader shows of the file, in the 32-bit colour the program shows pictures in.
QImage AsQtShowsIt(const QString& path)
{
    QImage image = QImageReader(path).read();
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

// Whether two pictures show the very same pixels (colour and alpha, premultiplied as drawn).
bool SamePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && PictureStorage::Compare(a, b).max == 0;
}

// A file that ImageMagick's convert writes from arguments; output names the file's format and its
// name ("GIF:out.gif").
QByteArray Convert(QStringList arguments, const QString& output, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(output.section(QLatin1Char(':'), -1));
    QProcess convert;
    const QString format = output.section(QLatin1Char(':'), 0, -2);
    convert.start(QStringLiteral("convert"), arguments << format + QLatin1Char(':') + path);
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0)
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG of the given rows (each without its filter byte) in colour type and depth.
QByteArray PngOfRows(QSize size, int type, int depth, const QList<QByteArray>& rows, const QByteArray& palette = {},
                     const QByteArray& trns = {})
{
    using PictureStorage::PngChunk;
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = char(depth);
    header[9] = char(type);
    QByteArray raw;
    for (const QByteArray& row : rows)
        raw += '\0' + row;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += PngChunk("IHDR", header);
    if (!palette.isEmpty())
        png += PngChunk("PLTE", palette);
    if (!trns.isEmpty())
        png += PngChunk("tRNS", trns);
    png += PngChunk("IDAT", qCompress(raw).mid(4));
    png += PngChunk("IEND", QByteArray());
    return png;
}

QByteArray Samples16(std::initializer_list<int> samples)
{
    QByteArray bytes;
    for (const int sample : samples) {
        bytes += char(sample >> 8);
        bytes += char(sample & 0xFF);
    }
    return bytes;
}

// A table of colours of its own, n entries.
QList<QRgb> Table(int n, int seed = 0)
{
    QList<QRgb> table;
    for (int i = 0; i < n; ++i)
        table << qRgb((i * 37 + seed) % 256, (i * 91 + 40 + seed) % 256, (i * 13 + 200) % 256);
    return table;
}

int Pattern(int x, int y)
{
    return (x * 7 + y * 3 + (x / 5) * (y / 4)) % 256;
}

} // namespace

class TestPictureDecoders : public QObject
{
    Q_OBJECT

private slots:
    void showsAsQtsReaderShowsIt_data();
    void showsAsQtsReaderShowsIt();
    void showsWhatQtsReaderGotWrongRightly_data();
    void showsWhatQtsReaderGotWrongRightly();

private:
    QTemporaryDir dir_;
};

void TestPictureDecoders::showsAsQtsReaderShowsIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    using GifFixture::Picture;
    const QSize screen(90, 70);
    const QRect whole(QPoint(0, 0), screen);
    const QRect part(17, 11, 40, 30);
    const auto pattern = [](int x, int y) { return Pattern(x, y); };
    const auto gif = [](const char* name, const GifFixture::File& file) {
        const QByteArray bytes = GifFixture::Write(file);
        QVERIFY2(!bytes.isEmpty(), name);
        QTest::newRow(name) << "a.gif" << bytes;
    };
    gif("GIF, global table", {screen, Table(256), 0, {{whole, pattern}}});
    gif("GIF, local table", {screen, Table(4), 0, {{whole, pattern, Table(256, 9)}}});
    gif("GIF, picture on part of the screen", {screen, Table(256), 5, {{part, pattern}}});
    gif("GIF, picture on part of the screen, transparent", {screen, Table(256), 5, {{part, pattern, {}, 3}}});
    gif("GIF, transparent colour", {screen, Table(256), 0, {{whole, pattern, {}, 3}}});
    gif("GIF, no screen size", {QSize(0, 0), Table(256), 5, {{part, pattern}}});
    gif("GIF, indexes past the table", {screen, Table(8), 0, {{whole, [](int x, int y) { return (x + y) % 16; }}}});
    gif("GIF, indexes past the table, transparent",
        {screen, Table(8), 0, {{whole, [](int x, int y) { return (x + y) % 16; }, {}, 2}}});
    gif("GIF, background index past the table", {screen, Table(8), 12, {{part, [](int x, int) { return x % 8; }}}});
    gif("GIF, interlaced", {screen, Table(256), 0, {{whole, pattern, {}, -1, true}}});
    for (int rows : {1, 2, 5, 9}) {
        const QByteArray name = "GIF, interlaced, " + QByteArray::number(rows) + " rows";
        gif(name.constData(), {QSize(20, rows), Table(256), 0, {{QRect(0, 0, 20, rows), pattern, {}, -1, true}}});
    }
    gif("GIF, picture wider and taller than the screen", {screen, Table(256), 5, {{QRect(50, 40, 80, 60), pattern}}});
    gif("GIF, two pictures", {screen, Table(256), 0, {{whole, pattern}, {part, [](int, int) { return 1; }, Table(2)}}});

    const auto magick = [this](const char* name, const QStringList& arguments, const QString& output) {
        const QByteArray bytes = Convert(arguments, output, dir_);
        QVERIFY2(!bytes.isEmpty(), name);
        QTest::newRow(name) << output.section(QLatin1Char(':'), -1) << bytes;
    };
    const QStringList plasma{"-seed", "7", "-size", "120x90", "plasma:fractal"};
    magick("ImageMagick GIF, interlaced", plasma + QStringList{"-interlace", "GIF"}, "GIF:i.gif");
    magick("ImageMagick GIF, transparent",
           {"-size", "80x60", "xc:none", "-fill", "red", "-draw", "circle 40,30 40,5"}, "GIF:t.gif");
    magick("ImageMagick GIF, grey", plasma + QStringList{"-colorspace", "Gray"}, "GIF:g.gif");
    magick("ImageMagick GIF, 1-bit", plasma + QStringList{"-monochrome"}, "GIF:m.gif");
    magick("ImageMagick GIF, two frames, local table in the second",
           {"-size", "60x40", "xc:red", "(", "-size", "60x40", "gradient:blue-yellow", ")"}, "GIF:f.gif");
    magick("ImageMagick GIF, picture on part of the screen",
           {"-page", "100x80+20+10", "-size", "40x30", "xc:green"}, "GIF:o.gif");

    using namespace PictureStorage;
    const QSize size(70, 50);
    const struct
    {
        const char* name;
        PngType type;
        int depth;
        QByteArray trns;
    } pngs[] = {
        {"PNG, 1-bit palette", Palette, 1, {}},
        {"PNG, 2-bit palette, tRNS", Palette, 2, QByteArray("\x00\x80", 2)},
        {"PNG, 4-bit palette", Palette, 4, {}},
        {"PNG, 8-bit palette", Palette, 8, {}},
        {"PNG, 8-bit palette, tRNS", Palette, 8, QByteArray("\x10\xFF\x00\x80\x40", 5)},
        {"PNG, 1-bit grey", Grey, 1, {}},
        {"PNG, 1-bit grey, tRNS", Grey, 1, Samples16({0})},
        {"PNG, 2-bit grey", Grey, 2, {}},
        {"PNG, 4-bit grey, tRNS", Grey, 4, Samples16({0})},
        {"PNG, 8-bit grey", Grey, 8, {}},
        {"PNG, 8-bit grey, tRNS", Grey, 8, Samples16({0})},
        {"PNG, 16-bit grey", Grey, 16, {}},
        {"PNG, 16-bit grey, tRNS", Grey, 16, Samples16({0})},
        {"PNG, 8-bit grey and alpha", GreyAlpha, 8, {}},
        {"PNG, 16-bit grey and alpha", GreyAlpha, 16, {}},
        {"PNG, 8-bit RGB", Rgb, 8, {}},
        {"PNG, 8-bit RGB, tRNS", Rgb, 8, Samples16({0, 0, 0})},
        {"PNG, 16-bit RGB", Rgb, 16, {}},
        {"PNG, 8-bit RGBA", Rgba, 8, {}},
        {"PNG, 16-bit RGBA", Rgba, 16, {}},
    };
    for (const auto& png : pngs)
        QTest::newRow(png.name) << "a.png" << Png(size, png.type, png.depth, false, png.trns);
    QTest::newRow("PNG, 1-bit palette of one entry")
        << "o.png"
        << PngOfRows(QSize(3, 2), Palette, 1, {QByteArray(1, '\x40'), QByteArray(1, '\xA0')}, QByteArray("\xC8\x64\x32", 3));
    QTest::newRow("PNG, index past the palette")
        << "p.png"
        << PngOfRows(QSize(3, 1), Palette, 8, {QByteArray("\x00\x01\x05", 3)}, QByteArray("\xC8\x64\x32\x01\x02\x03", 6));
    const QByteArray whole8 = Png(size, Rgb, 8);
    QTest::newRow("PNG lacking only its end checksum") << "e.png" << whole8.left(whole8.size() - 4);
    for (const char* format : {"PNG8", "PNG24", "PNG32", "PNG48", "PNG64"}) {
        const QByteArray name = QByteArray("ImageMagick PNG, interlaced, ") + format;
        magick(name.constData(), plasma + QStringList{"-colors", "200", "-interlace", "PNG"},
               QString::fromLatin1(format) + ":i.png");
    }
    magick("ImageMagick PNG, interlaced, 16-bit grey",
           plasma + QStringList{"-colorspace", "Gray", "-depth", "16", "-interlace", "PNG"}, "PNG:g.png");
}

void TestPictureDecoders::showsAsQtsReaderShowsIt()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = TestFixtures::WriteFile(dir_.filePath(name), bytes);
    const QImage shown = Pictures::Open(path);
    const QImage expected = AsQtShowsIt(path);
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.size(), expected.size());
    const PictureStorage::Difference d = PictureStorage::Compare(shown, expected);
    QVERIFY2(d.max == 0, qPrintable(QStringLiteral("largest difference %1, mean %2").arg(d.max).arg(d.mean)));
    QCOMPARE(Pictures::Size(path), expected.size());
    QCOMPARE(Pictures::PrepareFitted(path, QSize(40, 30), 1.0).fullSize, expected.size());
}

void TestPictureDecoders::showsWhatQtsReaderGotWrongRightly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    // A picture on part of the screen with a local table of its own: the rest of the screen shows
    // the background colour of the global table (Qt's reader took it from the local table before
    // that was read, showing whatever its memory held).
    {
        const QList<QRgb> global{qRgb(0, 0, 0), qRgb(10, 200, 30)};
        const QList<QRgb> local{qRgb(250, 0, 0), qRgb(0, 0, 250)};
        QImage expected(6, 4, QImage::Format_RGB32);
        expected.fill(global[1]);
        for (int y = 1; y < 3; ++y)
            for (int x = 2; x < 5; ++x)
                expected.setPixel(x, y, local[(x + y) % 2]);
        QTest::newRow("GIF, local table, picture on part of the screen")
            << "l.gif"
            << GifFixture::Write({QSize(6, 4), global, 1,
                                  {{QRect(2, 1, 3, 2), [](int x, int y) { return (x + 2 + y + 1) % 2; }, local}}})
            << expected;
    }
    // An interlaced picture taller than the screen: every row in its place, those below the screen
    // left out (Qt's reader counted the passes within the screen and put rows elsewhere).
    {
        const QList<QRgb> colours{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
        QImage expected(4, 10, QImage::Format_RGB32);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 4; ++x)
                expected.setPixel(x, y, colours[y % 4]);
        QTest::newRow("GIF, interlaced picture taller than the screen")
            << "i.gif"
            << GifFixture::Write(
                   {QSize(4, 10), colours, 0, {{QRect(0, 0, 4, 16), [](int, int y) { return y % 4; }, {}, -1, true}}})
            << expected;
    }
    // An interlaced picture of three or four rows: each row in its place (Qt's reader took such a
    // picture for a broken one and put the third row's data in the second pass's place).
    for (int rows : {3, 4}) {
        const QList<QRgb> colours{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
        QImage expected(5, rows, QImage::Format_RGB32);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 5; ++x)
                expected.setPixel(x, y, colours[y]);
        QTest::addRow("GIF, interlaced, %d rows", rows)
            << "r.gif"
            << GifFixture::Write(
                   {QSize(5, rows), colours, 0, {{QRect(0, 0, 5, rows), [](int, int y) { return y; }, {}, -1, true}}})
            << expected;
    }
    // A screen far larger than its picture shows whole, at its own size (Qt's reader said the
    // picture's size and gave the screen's, which was then squeezed into the other).
    {
        const QList<QRgb> colours{qRgb(255, 255, 255), qRgb(200, 0, 100)};
        QImage expected(3000, 30, QImage::Format_RGB32);
        expected.fill(colours[0]);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x)
                expected.setPixel(x, y, colours[1]);
        QTest::newRow("GIF, screen thirty times as wide as its picture")
            << "w.gif"
            << GifFixture::Write({QSize(3000, 30), colours, 0, {{QRect(0, 0, 100, 30), [](int, int) { return 1; }}}})
            << expected;
    }
    // A 16-bit RGB file whose tRNS chunk names a transparent colour (Qt's reader read six bytes a
    // pixel as eight).
    {
        QImage expected(2, 2, QImage::Format_ARGB32_Premultiplied);
        expected.setPixel(0, 0, 0);
        expected.setPixel(1, 0, qRgb(255, 0, 0));
        expected.setPixel(0, 1, qRgb(0, 255, 0));
        expected.setPixel(1, 1, qRgb(0, 0, 255));
        QTest::newRow("PNG, 16-bit RGB, tRNS")
            << "t.png"
            << PngOfRows(QSize(2, 2), PictureStorage::Rgb, 16,
                         {Samples16({1000, 2000, 3000, 65535, 0, 0}), Samples16({0, 65535, 0, 0, 0, 65535})}, {},
                         Samples16({1000, 2000, 3000}))
            << expected;
    }
}

void TestPictureDecoders::showsWhatQtsReaderGotWrongRightly()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    const QString path = TestFixtures::WriteFile(dir_.filePath(name), bytes);
    const QImage shown = Pictures::Open(path);
    QVERIFY2(SamePixels(shown, expected), qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    QCOMPARE(Pictures::Size(path), expected.size());
    QCOMPARE(Pictures::PrepareFitted(path, QSize(400, 300), 1.0).fullSize, expected.size());
}

QTEST_GUILESS_MAIN(TestPictureDecoders)
#include "test_picture_decoders.moc"
