// Every stored form of a picture looks like itself on screen: the picture prepared for a box
// (palette, grey, alpha, 16 bits, CMYK or grey JPEG, GIF, BMP; smaller and larger than the box,
// at device pixel ratio 1 and 2) equals the whole picture decoded, converted to 32-bit colour and
// scaled smoothly to the size it is drawn at.
#include "GameRules.h"
#include "PictureStorageFixture.h"
#include "Pictures.h"
#include "TestFixtures.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Writer = std::function<QByteArray(QSize)>;

struct Storage
{
    const char* name;
    const char* file;
    Writer write;
    bool jpeg; // decoded at a reduced size by libjpeg, which rounds its own way
};

QList<Storage> Storages()
{
    using namespace PictureStorage;
    return {
        {"1-bit palette PNG", "p1.png", [](QSize s) { return Png(s, Palette, 1); }, false},
        {"1-bit palette PNG of one colour", "f1.png", [](QSize s) { return Png(s, Palette, 1, true); }, false},
        {"2-bit palette PNG", "p2.png", [](QSize s) { return Png(s, Palette, 2); }, false},
        {"4-bit palette PNG", "p4.png", [](QSize s) { return Png(s, Palette, 4); }, false},
        {"8-bit palette PNG", "p8.png", [](QSize s) { return Png(s, Palette, 8); }, false},
        {"grey PNG", "g8.png", [](QSize s) { return Png(s, Grey, 8); }, false},
        {"grey PNG with alpha", "ga.png", [](QSize s) { return Png(s, GreyAlpha, 8); }, false},
        {"RGBA PNG", "rgba.png", [](QSize s) { return Png(s, Rgba, 8); }, false},
        {"16-bit RGB PNG", "rgb16.png", [](QSize s) { return Png(s, Rgb, 16); }, false},
        {"16-bit RGBA PNG", "rgba16.png", [](QSize s) { return Png(s, Rgba, 16); }, false},
        {"colour JPEG", "c.jpg", [](QSize s) { return Jpeg(s, false); }, true},
        {"grey JPEG", "g.jpg", [](QSize s) { return Jpeg(s, true); }, true},
        {"CMYK JPEG", "k.jpg", [](QSize s) { return CmykJpeg(s); }, true},
        {"GIF", "a.gif", [](QSize s) { return Gif(s); }, false},
        {"8-bit palette BMP", "p8.bmp", [](QSize s) { return Bmp(s, true); }, false},
        {"24-bit BMP", "c24.bmp", [](QSize s) { return Bmp(s, false); }, false},
    };
}

} // namespace

class TestPictureFidelity : public QObject
{
    Q_OBJECT

private slots:
    void preparedEqualsTheWholePictureScaled_data();
    void preparedEqualsTheWholePictureScaled();
    void drawnOneToOneWithTheScreensPixels();

private:
    QTemporaryDir dir_;
};

void TestPictureFidelity::preparedEqualsTheWholePictureScaled_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("jpeg");

    const QSize box(300, 200);
    // Below half the drawn size (never enlarged), between the box and twice it, and past
    // twice it (where JPEG decodes reduced); the last once more on a screen of ratio 2.
    const struct
    {
        const char* name;
        QSize picture;
        qreal ratio;
    } sizes[] = {
        {"small", QSize(110, 70), 1.0},
        {"larger than the box", QSize(520, 350), 1.0},
        {"past twice the box", QSize(1300, 900), 1.0},
        {"far past twice the box", QSize(2600, 1800), 1.0},
        {"past twice the box, ratio 2", QSize(1300, 900), 2.0},
    };
    for (const Storage& storage : Storages()) {
        for (const auto& size : sizes) {
            QTest::addRow("%s, %s", storage.name, size.name)
                << storage.file << storage.write(size.picture) << box << size.ratio << storage.jpeg;
        }
    }
}

void TestPictureFidelity::preparedEqualsTheWholePictureScaled()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    QFETCH(qreal, ratio);
    QFETCH(bool, jpeg);

    const QString path = TestFixtures::WriteFile(dir_.filePath(file), bytes);
    const QSize full = QImageReader(path).size();
    QVERIFY(full.isValid());
    const QSize drawn = (QSizeF(GameRules::FitRect(box, full).size()) * ratio).toSize().boundedTo(full);

    const Pictures::Prepared prepared = Pictures::PrepareFitted(path, box, ratio);
    QCOMPARE(prepared.fullSize, full);
    QCOMPARE(prepared.image.size(), drawn);
    QCOMPARE(prepared.image.devicePixelRatio(), ratio);
    QVERIFY(prepared.image.format() == QImage::Format_RGB32
            || prepared.image.format() == QImage::Format_ARGB32_Premultiplied);

    const PictureStorage::Difference d = PictureStorage::Compare(prepared.image, PictureStorage::Reference(path, drawn));
    qInfo("mean difference %.3f, largest %d, average colour %.3f", d.mean, d.max, d.colour);
    // Only libjpeg's reduced decoding may round otherwise than a full decode (a pixel of fine
    // grain here and there); everything else is the very same computation. Colours stay.
    QVERIFY2(d.mean <= (jpeg ? 1.0 : 0.01), qPrintable(QString::number(d.mean)));
    QVERIFY2(d.max <= (jpeg ? 48 : 1), qPrintable(QString::number(d.max)));
    QVERIFY2(d.colour <= (jpeg ? 0.5 : 0.01), qPrintable(QString::number(d.colour)));
}

// On a screen of ratio 2 the picture is drawn at its full sharpness: the screen's pixels in
// the fit rectangle are the prepared pixels, not a copy scaled down to logical pixels and up.
void TestPictureFidelity::drawnOneToOneWithTheScreensPixels()
{
    const QSize box(300, 200);
    const QString path = TestFixtures::WriteFile(dir_.filePath(QStringLiteral("sharp.png")),
                                                 PictureStorage::Png(QSize(1300, 900), PictureStorage::Rgb, 8));
    const Pictures::Prepared prepared = Pictures::PrepareFitted(path, box, 2.0);
    QImage screen(box * 2, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2.0);
    screen.fill(Qt::white);
    {
        QPainter g(&screen);
        GameRules::ZeichneBildEingepasst(g, box, prepared);
    }
    const QRect fitted = GameRules::FitRect(box, QSize(1300, 900));
    const QRect device(fitted.topLeft() * 2, prepared.image.size());
    QCOMPARE(device.size(), fitted.size() * 2);
    const QImage reference = PictureStorage::Reference(path, device.size());
    const PictureStorage::Difference d = PictureStorage::Compare(screen.copy(device), reference);
    QVERIFY2(d.max <= 1, qPrintable(QString::number(d.max)));
    QCOMPARE(screen.pixelColor(device.left() - 1, device.top()), QColor(Qt::white));
}

QTEST_GUILESS_MAIN(TestPictureFidelity)
#include "test_picture_fidelity.moc"
