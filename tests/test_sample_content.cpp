// What the build lays out beside the program: the sample sets where the program looks for them,
// the resource pictures at the sizes the windows draw them, and the user guide. Only what the
// build made is checked: the sets are the parents' folders too, and what a parent put there
// (own pictures in "Set 3", a photo added to "Set 1") is none of the build's business.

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

// The sample pictures the build draws, from the list it draws them from: set folder and name,
// one entry a line ("Set 2|Ant|1F41C"), '#' starting a comment.
struct Sample
{
    QString set;
    QString name;
};

QList<Sample> SampleList()
{
    QList<Sample> samples;
    QFile list(qEnvironmentVariable("PIMBOLO_SOURCE_DIR") + QStringLiteral("/tools/sample-sets.txt"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return samples;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QByteArray entry = line.trimmed();
        const QList<QByteArray> fields = entry.split('|');
        if (!entry.startsWith('#') && fields.size() == 3)
            samples.append({QString::fromUtf8(fields[0].trimmed()), QString::fromUtf8(fields[1].trimmed())});
    }
    return samples;
}

QStringList NamesIn(const QList<Sample>& samples, const QString& set)
{
    QStringList names;
    for (const Sample& sample : samples)
        if (sample.set == set)
            names << sample.name;
    return names;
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
        samples_ = SampleList();
        QVERIFY2(!samples_.isEmpty(), "no sample list: PIMBOLO_SOURCE_DIR is not set");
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
        const QStringList names = NamesIn(samples_, set);
        QVERIFY2(names.size() >= atLeast, qPrintable(QString::number(names.size())));
        const QDir folder(ProgramFolder().filePath(set));
        for (const QString& name : names) {
            const QFileInfo picture(folder.filePath(name + QStringLiteral(".png")));
            QVERIFY2(FileTypes::IsPicture(FileTypes::TypeName(picture.fileName())), qPrintable(picture.fileName()));
            const QImage image = Pictures::Open(picture.filePath());
            QVERIFY2(!image.isNull(), qPrintable(picture.fileName()));
            QVERIFY2(image.hasAlphaChannel() && image.pixelColor(0, 0).alpha() == 0, qPrintable(picture.fileName()));
            QVERIFY2(IsColourfulDrawing(image), qPrintable(picture.fileName()));

            const QFileInfo sound(folder.filePath(name + QStringLiteral(".wav")));
            QCOMPARE(FileTypes::TypeName(sound.fileName()), FileTypes::SoundWAV()->name);
            const QString problem = WaveProblem(sound.filePath());
            QVERIFY2(problem.isEmpty(), qPrintable(sound.fileName() + QStringLiteral(": ") + problem));
        }
    }

    // "Picture by Keypress" and "Guess first letter" look a picture up by its first letter.
    void animalsCoverEveryLetter()
    {
        QSet<QChar> letters;
        for (const QString& name : NamesIn(samples_, QStringLiteral("Set 2")))
            letters.insert(name.at(0).toUpper());
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            QVERIFY2(letters.contains(QLatin1Char(letter)), QByteArray(1, letter).constData());
    }

    // The program needs every set's folder, empty or not; sets 3 to 5 are the parents' to fill.
    void setsThreeToFiveAreThere_data()
    {
        QTest::addColumn<QString>("set");
        QTest::newRow("3") << QStringLiteral("Set 3");
        QTest::newRow("4") << QStringLiteral("Set 4");
        QTest::newRow("5") << QStringLiteral("Set 5");
    }

    void setsThreeToFiveAreThere()
    {
        QFETCH(QString, set);
        QVERIFY(QFileInfo(ProgramFolder().filePath(set)).isDir());
        QVERIFY(NamesIn(samples_, set).isEmpty());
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

private:
    QList<Sample> samples_;
};

QTEST_GUILESS_MAIN(TestSampleContent)
#include "test_sample_content.moc"
