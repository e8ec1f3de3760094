// The face-up pictures of the memory board: opened once, kept at the card's size, scaled again
// for a new card size; and opening a picture straight at a smaller size.
#include "MemoryPictures.h"
#include "Pictures.h"
#include "TestFixtures.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// A JPEG that is stored 400 x 200 (left quarter blue, rest red) and says it is to be shown
// turned a quarter clockwise (EXIF orientation 6), so it shows 200 x 400, blue at the top.
QString WriteTurnedJpeg(const QString& path)
{
    QImage stored(400, 200, QImage::Format_RGB32);
    stored.fill(Qt::red);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            stored.setPixel(x, y, qRgb(0, 0, 255));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        stored.save(&buffer, "JPEG", 95);
    }
    QByteArray tiff("II*\0", 4);
    auto u16 = [&tiff](quint16 v) { char b[2]; qToLittleEndian(v, b); tiff.append(b, 2); };
    auto u32 = [&tiff](quint32 v) { char b[4]; qToLittleEndian(v, b); tiff.append(b, 4); };
    u32(8);          // the first directory
    u16(1);          // one entry:
    u16(0x0112);     // orientation
    u16(3);          // short
    u32(1);
    u32(6);          // turned clockwise
    u32(0);          // no further directory
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xff)).append(exif);
    return TestFixtures::WriteFile(path, jpeg.left(2) + segment + jpeg.mid(2));
}

bool IsBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60;
}

} // namespace

class TestMemoryPictures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString Png(const QString& name, QSize size)
    {
        return TestFixtures::WritePng(dir_.filePath(name), size, Qt::darkGreen);
    }

private slots:
    void pictureIsKeptAtTheSizeItIsDrawn_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("card");
        QTest::addColumn<QSize>("drawn");
        QTest::newRow("wide picture") << QSize(400, 200) << QSize(100, 100) << QSize(100, 50);
        QTest::newRow("tall picture") << QSize(90, 300) << QSize(100, 100) << QSize(30, 100);
        QTest::newRow("smaller than the card: never enlarged") << QSize(50, 20) << QSize(100, 100) << QSize(50, 20);
    }
    void pictureIsKeptAtTheSizeItIsDrawn()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, card);
        QFETCH(QSize, drawn);
        MemoryPictures pictures;
        const QString path = Png(QStringLiteral("p.png"), picture);
        const QImage* fitted = pictures.Eingepasst(path, card);
        QVERIFY(fitted);
        QCOMPARE(fitted->size(), drawn);
        QCOMPARE(fitted->pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::darkGreen));
    }

    // A paint only draws: once opened, the file is not read again for the same card size,
    // nor for a smaller card, which is scaled from what was decoded.
    void openedOncePerCardSize()
    {
        MemoryPictures pictures;
        const QString path = Png(QStringLiteral("once.png"), QSize(400, 200));
        QVERIFY(pictures.Eingepasst(path, QSize(100, 100)));
        QVERIFY(QFile::remove(path));
        const QImage* again = pictures.Eingepasst(path, QSize(100, 100));
        QVERIFY(again);
        QCOMPARE(again->size(), QSize(100, 50));
        const QImage* smaller = pictures.Eingepasst(path, QSize(80, 80));
        QVERIFY(smaller);
        QCOMPARE(smaller->size(), QSize(80, 40));
        // A card past twice the first size needs the file again; it is gone.
        QCOMPARE(pictures.Eingepasst(path, QSize(300, 300)), nullptr);
    }

    void aNewDealForgetsTheOldPictures()
    {
        MemoryPictures pictures;
        const QString kept = Png(QStringLiteral("kept.png"), QSize(40, 40));
        const QString dropped = Png(QStringLiteral("dropped.png"), QSize(40, 40));
        QVERIFY(pictures.Eingepasst(kept, QSize(20, 20)));
        QVERIFY(pictures.Eingepasst(dropped, QSize(20, 20)));
        pictures.Behalte({kept});
        QCOMPARE(pictures.Anzahl(), 1);
        QFile::remove(kept);
        QFile::remove(dropped);
        QVERIFY(pictures.Eingepasst(kept, QSize(20, 20)));
        QCOMPARE(pictures.Eingepasst(dropped, QSize(20, 20)), nullptr);
    }

    void fileThatIsNoPictureGivesNone()
    {
        MemoryPictures pictures;
        QCOMPARE(pictures.Eingepasst(TestFixtures::WriteFile(dir_.filePath("not.png"), "no picture"), QSize(50, 50)),
                 nullptr);
        QCOMPARE(pictures.Eingepasst(dir_.filePath("missing.png"), QSize(50, 50)), nullptr);
        QCOMPARE(pictures.Eingepasst(QString(), QSize(50, 50)), nullptr);
        // A card too small for a single pixel of the picture: it opens, and nothing is drawn.
        const QImage* nothing = pictures.Eingepasst(Png(QStringLiteral("thin.png"), QSize(400, 1)), QSize(50, 50));
        QVERIFY(nothing);
        QVERIFY(nothing->isNull());
    }

    // The turn a photo carries is applied after decoding at a smaller size, as in full.
    void turnedJpegOpensAtASmallerSizeTheWayItShows()
    {
        const QString path = WriteTurnedJpeg(dir_.filePath(QStringLiteral("turned.jpg")));
        QCOMPARE(Pictures::Size(path), QSize(200, 400));
        const QImage full = Pictures::Open(path);
        QCOMPARE(full.size(), QSize(200, 400));
        const QImage small = Pictures::Open(path, QSize(50, 100));
        QCOMPARE(small.size(), QSize(50, 100));
        QVERIFY(IsBlue(full.pixel(100, 20)));
        QVERIFY(IsBlue(small.pixel(25, 5)));
        QVERIFY(!IsBlue(small.pixel(25, 90)));
    }

    void openAtASizeRefusesWhatOpenRefuses()
    {
        QVERIFY(Pictures::Open(QString(), QSize(10, 10)).isNull());
        QVERIFY(Pictures::Open(TestFixtures::WriteFile(dir_.filePath("bad.jpg"), "\xff\xd8 broken"), QSize(10, 10)).isNull());
        QVERIFY(!Pictures::Size(dir_.filePath("nothing.png")).isValid());
    }
};

QTEST_GUILESS_MAIN(TestMemoryPictures)
#include "test_memory_pictures.moc"
