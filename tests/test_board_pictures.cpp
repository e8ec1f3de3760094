// The pictures of a board game prepared in the background: at the box's device pixels, ready
// without a decode on the GUI thread, old ones drawable until the new box's are ready, stale
// results dropped, and the bytes kept within their bound.
#include "BoardPictures.h"
#include "FileChanges.h"
#include "GameRules.h"
#include "PictureWorkers.h"
#include "Pictures.h"
#include "TestFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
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

constexpr qint64 Plenty = 64 << 20;

// Waits until every given picture is no longer under way.
bool AllSettled(const BoardPictures& pictures, const QStringList& paths)
{
    return QTest::qWaitFor([&] {
        for (const QString& path : paths) {
            if (pictures.StandVon(path) == BoardPictures::Stand::Unterwegs)
                return false;
        }
        return true;
    }, TestFixtures::PatienceMs);
}

// Waits until the workers have done every job and hands their results over: whatever a board
// was preparing has come back, and been kept or dropped.
void AllResultsIn()
{
    PictureWorkers::Pool().waitForDone();
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TestBoardPictures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString Png(const QString& name, QSize size, QColor colour = Qt::darkGreen)
    {
        return TestFixtures::WritePng(dir_.filePath(name), size, colour);
    }

private slots:
    void preparedAtTheSizeItIsDrawn_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("prepared");
        QTest::newRow("wide picture") << QSize(400, 200) << QSize(100, 100) << 1.0 << QSize(100, 50);
        QTest::newRow("tall picture") << QSize(90, 300) << QSize(100, 100) << 1.0 << QSize(30, 100);
        QTest::newRow("smaller than the box: never enlarged") << QSize(50, 20) << QSize(100, 100) << 1.0 << QSize(50, 20);
        QTest::newRow("ratio 2: the screen's pixels") << QSize(400, 200) << QSize(100, 100) << 2.0 << QSize(200, 100);
        QTest::newRow("ratio 2, no larger than the picture") << QSize(150, 60) << QSize(100, 100) << 2.0 << QSize(150, 60);
    }
    void preparedAtTheSizeItIsDrawn()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(qreal, ratio);
        QFETCH(QSize, prepared);
        BoardPictures pictures(Plenty);
        QSignalSpy ready(&pictures, &BoardPictures::Bereit);
        const QString path = Png(QStringLiteral("p.png"), picture);
        pictures.Bereite({path}, box, ratio);
        QVERIFY(AllSettled(pictures, {path}));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.at(0).at(0).toString(), path);
        QCOMPARE(pictures.StandVon(path), BoardPictures::Stand::Fertig);
        const Pictures::Prepared* bild = pictures.Bild(path);
        QVERIFY(bild);
        QCOMPARE(bild->fullSize, picture);
        QCOMPARE(bild->image.size(), prepared);
        QCOMPARE(bild->image.devicePixelRatio(), ratio);
        QCOMPARE(bild->image.pixelColor(prepared.width() / 2, prepared.height() / 2), QColor(Qt::darkGreen));
        // Once prepared, a picture whose file has not changed is not prepared again for the same box.
        pictures.Bereite({path}, box, ratio);
        QCOMPARE(pictures.StandVon(path), BoardPictures::Stand::Fertig);
    }

    // A picture is known by its file's stamp, not its path alone: a file rewritten or replaced
    // since it was prepared is prepared anew for the next deal, and when a card shows it again.
    // The board used to keep the old picture for as long as its window was open.
    void aChangedFileIsPreparedAnew_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("nextDeal"); // else the card shows it again in the same deal
        for (const char* change : {"rewritten in place, size and times kept", "replaced by rename", "removed"}) {
            QTest::addRow("%s, next deal", change) << QString::fromLatin1(change) << true;
            QTest::addRow("%s, shown again", change) << QString::fromLatin1(change) << false;
        }
    }
    void aChangedFileIsPreparedAnew()
    {
        QFETCH(QString, change);
        QFETCH(bool, nextDeal);
        const QSize box(100, 100);
        BoardPictures pictures(Plenty);
        const QString path = dir_.filePath(QStringLiteral("changed.bmp"));
        TestFixtures::WriteFile(path, FileChanges::BmpBytes(QSize(200, 100), Qt::red));
        pictures.Bereite({path}, box, 1.0);
        QVERIFY(AllSettled(pictures, {path}));
        QCOMPARE(pictures.Bild(path)->image.pixelColor(10, 10), QColor(Qt::red));

        if (change.startsWith(QLatin1String("rewritten")))
            QVERIFY(FileChanges::RewriteKeepingTimes(path, FileChanges::BmpBytes(QSize(200, 100), Qt::blue)));
        else if (change.startsWith(QLatin1String("replaced")))
            QVERIFY(FileChanges::ReplaceByRename(path, FileChanges::BmpBytes(QSize(200, 100), Qt::blue)));
        else
            QVERIFY(QFile::remove(path));
        if (nextDeal) {
            pictures.Bereite({path}, box, 1.0);
        } else {
            pictures.PruefeDatei(path);
            pictures.Vorziehen(path);
        }
        // The old picture is not drawn meanwhile: the card shows its colour until the new one is ready.
        QCOMPARE(pictures.StandVon(path), BoardPictures::Stand::Unterwegs);
        QCOMPARE(pictures.Bild(path), nullptr);
        QVERIFY(AllSettled(pictures, {path}));
        if (change == QLatin1String("removed")) {
            QCOMPARE(pictures.StandVon(path), BoardPictures::Stand::Keines);
            QCOMPARE(pictures.Bytes(), 0);
        } else {
            QCOMPARE(pictures.Bild(path)->image.pixelColor(10, 10), QColor(Qt::blue));
            QCOMPARE(pictures.Bytes(), pictures.Bild(path)->image.sizeInBytes());
        }
    }

    // A new card size: what was prepared stays drawable until the new size is ready.
    void aNewBoxKeepsTheOldPictureUntilTheNewOneIsReady()
    {
        BoardPictures pictures(Plenty);
        const QString path = Png(QStringLiteral("box.png"), QSize(400, 200));
        pictures.Bereite({path}, QSize(100, 100), 1.0);
        QVERIFY(AllSettled(pictures, {path}));
        pictures.Bereite({path}, QSize(60, 60), 1.0);
        QCOMPARE(pictures.StandVon(path), BoardPictures::Stand::Unterwegs);
        QVERIFY(pictures.Bild(path));
        QCOMPARE(pictures.Bild(path)->image.size(), QSize(100, 50));
        QVERIFY(AllSettled(pictures, {path}));
        QCOMPARE(pictures.Bild(path)->image.size(), QSize(60, 30));
    }

    // A new board while the old one is being prepared: the old pictures are dropped, also when
    // their results come back later, and the bytes count only what is kept.
    void aNewBoardDropsTheOldPictures()
    {
        BoardPictures pictures(Plenty);
        QStringList old;
        for (int i = 0; i < 12; ++i)
            old << Png(QStringLiteral("old%1.png").arg(i), QSize(800, 600));
        const QString kept = Png(QStringLiteral("kept.png"), QSize(80, 60), Qt::blue);
        pictures.Bereite(old + QStringList{kept}, QSize(100, 100), 1.0);
        pictures.Bereite({kept}, QSize(100, 100), 1.0);
        QVERIFY(AllSettled(pictures, {kept}));
        AllResultsIn(); // the old board's, if any, are dropped
        for (const QString& path : old)
            QCOMPARE(pictures.Bild(path), nullptr);
        QCOMPARE(pictures.Bytes(), pictures.Bild(kept)->image.sizeInBytes());
    }

    void fileThatIsNoPictureGivesNone()
    {
        BoardPictures pictures(Plenty);
        const QString text = TestFixtures::WriteFile(dir_.filePath("not.png"), "no picture");
        const QString missing = dir_.filePath("missing.png");
        pictures.Bereite({text, missing}, QSize(50, 50), 1.0);
        QVERIFY(AllSettled(pictures, {text, missing}));
        QCOMPARE(pictures.StandVon(text), BoardPictures::Stand::Keines);
        QCOMPARE(pictures.StandVon(missing), BoardPictures::Stand::Keines);
        QCOMPARE(pictures.Bild(text), nullptr);
    }

    // More pictures than the bound holds: preparation stops at the bound; a picture needed now
    // is prepared all the same, and the oldest others make room for it.
    void staysWithinItsBound()
    {
        const QSize box(100, 100);
        const qint64 onePicture = 100 * 100 * 4;
        BoardPictures pictures(3 * onePicture + onePicture / 2);
        QStringList paths;
        for (int i = 0; i < 10; ++i)
            paths << Png(QStringLiteral("b%1.png").arg(i), QSize(200, 200));
        pictures.Bereite(paths, box, 1.0);
        QVERIFY(AllSettled(pictures, paths.mid(0, 3)));
        AllResultsIn();
        int ready = 0;
        for (const QString& path : paths)
            ready += pictures.StandVon(path) == BoardPictures::Stand::Fertig;
        QCOMPARE(ready, 3);
        QVERIFY(pictures.Bytes() <= pictures.MaxBytes());

        pictures.Vorziehen(paths.last());
        QVERIFY(AllSettled(pictures, {paths.last()}));
        QCOMPARE(pictures.StandVon(paths.last()), BoardPictures::Stand::Fertig);
        QVERIFY(pictures.Bytes() <= pictures.MaxBytes());
        QCOMPARE(pictures.Bild(paths.first()), nullptr); // the oldest made room
    }

    // The turn a photo carries is applied after decoding at a reduced size, as in full.
    void turnedJpegIsPreparedTheWayItShows()
    {
        const QString path = WriteTurnedJpeg(dir_.filePath(QStringLiteral("turned.jpg")));
        QCOMPARE(Pictures::Size(path), QSize(200, 400));
        BoardPictures pictures(Plenty);
        pictures.Bereite({path}, QSize(50, 100), 1.0);
        QVERIFY(AllSettled(pictures, {path}));
        const QImage small = pictures.Bild(path)->image;
        QCOMPARE(small.size(), QSize(50, 100));
        QVERIFY(IsBlue(small.pixel(25, 5)));
        QVERIFY(!IsBlue(small.pixel(25, 90)));
    }
};

QTEST_GUILESS_MAIN(TestBoardPictures)
#include "test_board_pictures.moc"
