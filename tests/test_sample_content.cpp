// What the build lays out beside the program: the sample sets where the program looks for them,
// the resource pictures at the sizes the windows draw them, and the user guide.

#include "FileTypes.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace {

// The folder that holds the program: the sets lie in it, the resources in ../Resources.
QDir ProgramFolder()
{
    return QFileInfo(qEnvironmentVariable("PIMBOLO_EXECUTABLE")).absoluteDir();
}

QDir ResourcesFolder()
{
    return QDir(ProgramFolder().filePath(QStringLiteral("../Resources")));
}

QFileInfoList PicturesIn(const QDir& set)
{
    QFileInfoList pictures;
    for (const QFileInfo& file : set.entryInfoList(QDir::Files, QDir::Name))
        if (FileTypes::IsPicture(FileTypes::TypeName(file.fileName())))
            pictures << file;
    return pictures;
}

// A RIFF/WAVE file whose header agrees with its length and that holds PCM samples.
QString WaveProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing");
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return QStringLiteral("not RIFF/WAVE");
    if (qFromLittleEndian<quint32>(bytes.constData() + 4) + 8 != quint32(bytes.size()))
        return QStringLiteral("RIFF length does not match the file");
    const int data = bytes.indexOf("data", 12);
    if (data < 0 || qFromLittleEndian<quint32>(bytes.constData() + data + 4) == 0)
        return QStringLiteral("no samples");
    return QString();
}

// An emoji that fell back to a black-and-white font, or to a box, would fail this.
bool IsColourfulDrawing(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    qint64 opaque = 0;
    bool lighterThanInk = false;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 255)
                continue;
            ++opaque;
            lighterThanInk = lighterThanInk || qRed(line[x]) > 60 || qGreen(line[x]) > 60 || qBlue(line[x]) > 60;
        }
    }
    return lighterThanInk && opaque > image.width() * image.height() / 10;
}

} // namespace

// The built tree, checked as the program will find it.
class TestSampleContent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(qEnvironmentVariable("PIMBOLO_EXECUTABLE")).isFile(), "PIMBOLO_EXECUTABLE is not set");
        FileTypes::Initialize();
    }

    void everyPictureHasItsSpokenName_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("atLeast");
        // 6 pictures make the small memory board, 24 the big one.
        QTest::newRow("Set 1, Figures") << QStringLiteral("Set 1") << 6;
        QTest::newRow("Set 2, Animals") << QStringLiteral("Set 2") << 24;
    }

    void everyPictureHasItsSpokenName()
    {
        QFETCH(QString, set);
        QFETCH(int, atLeast);
        const QDir folder(ProgramFolder().filePath(set));
        const QFileInfoList pictures = PicturesIn(folder);
        QVERIFY2(pictures.size() >= atLeast, qPrintable(QString::number(pictures.size())));
        for (const QFileInfo& picture : pictures) {
            const QImage image = Pictures::Open(picture.filePath());
            QVERIFY2(!image.isNull(), qPrintable(picture.fileName()));
            QVERIFY2(image.hasAlphaChannel() && image.pixelColor(0, 0).alpha() == 0, qPrintable(picture.fileName()));
            QVERIFY2(IsColourfulDrawing(image), qPrintable(picture.fileName()));

            const QFileInfo sound(folder.filePath(picture.completeBaseName() + QStringLiteral(".wav")));
            QCOMPARE(FileTypes::TypeName(sound.fileName()), FileTypes::SoundWAV()->name);
            const QString problem = WaveProblem(sound.filePath());
            QVERIFY2(problem.isEmpty(), qPrintable(sound.fileName() + QStringLiteral(": ") + problem));
        }
        // Nothing else lies in the set: every file is a picture or a sound.
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
            QVERIFY2(FileTypes::IsPicture(FileTypes::TypeName(file.fileName())) || FileTypes::IsSound(FileTypes::TypeName(file.fileName())),
                     qPrintable(file.fileName()));
    }

    // "Picture by Keypress" and "Guess first letter" look a picture up by its first letter.
    void animalsCoverEveryLetter()
    {
        QSet<QChar> letters;
        for (const QFileInfo& picture : PicturesIn(QDir(ProgramFolder().filePath(QStringLiteral("Set 2")))))
            letters.insert(picture.fileName().at(0));
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            QVERIFY2(letters.contains(QLatin1Char(letter)), QByteArray(1, letter).constData());
    }

    void setsThreeToFiveAreThereAndEmpty_data()
    {
        QTest::addColumn<QString>("set");
        QTest::newRow("3") << QStringLiteral("Set 3");
        QTest::newRow("4") << QStringLiteral("Set 4");
        QTest::newRow("5") << QStringLiteral("Set 5");
    }

    void setsThreeToFiveAreThereAndEmpty()
    {
        QFETCH(QString, set);
        const QDir folder(ProgramFolder().filePath(set));
        QVERIFY(folder.exists());
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void resourcePicturesFitTheirPlaces_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("about box canvas") << QStringLiteral("AboutBild.png") << QSize(201, 216);
        QTest::newRow("lettering canvas") << QStringLiteral("Schriftzug.png") << QSize(320, 70);
        QTest::newRow("quit button") << QStringLiteral("QuitButon.png") << QSize(56, 51);
        // Drawn at most 0.6 of the window and never enlarged: large enough for a big screen.
        QTest::newRow("wrong-answer mark") << QStringLiteral("BildWrong.png") << QSize(512, 512);
        // Drawn unscaled from the card's top left: large enough for the small board's cards.
        QTest::newRow("card back") << QStringLiteral("Rueckseite.png") << QSize(512, 512);
    }

    void resourcePicturesFitTheirPlaces()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        const QImage image = Pictures::Open(ResourcesFolder().filePath(file));
        QVERIFY2(!image.isNull(), qPrintable(file));
        QCOMPARE(image.size(), size);
    }

    // A closed card shows its back wherever it is cropped: no transparent holes in it.
    void cardBackIsOpaque()
    {
        const QImage back = Pictures::Open(ResourcesFolder().filePath(QStringLiteral("Rueckseite.png")));
        QVERIFY(!back.isNull());
        for (const QPoint corner : {QPoint(0, 0), QPoint(129, 129), QPoint(255, 255), QPoint(511, 511)})
            QCOMPARE(back.pixelColor(corner).alpha(), 255);
    }

    void userGuideIsAPdf()
    {
        QFile guide(ResourcesFolder().filePath(QStringLiteral("User guide.pdf")));
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QByteArray bytes = guide.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    }
};

QTEST_GUILESS_MAIN(TestSampleContent)
#include "test_sample_content.moc"
