// The rules the single-picture games share: fitting, colour and index draws (also read ahead),
// sound names and the sound step's fall-back order.
#include "GameRules.h"
#include "GlobaleDaten.h"
#include "QtPlatform.h"
#include "SinglePictureFixture.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace SinglePictureFixture;

class TestSharedRules : public QObject
{
    Q_OBJECT

private slots:
    void fitRect_data();
    void fitRect();
    void getTonName_data();
    void getTonName();
    void getZufallsFarbe_data();
    void getZufallsFarbe();
    void getZufallsIndex_data();
    void getZufallsIndex();
    void drawsOverTheWholeRange();
    void qtPlatformDrawsTheNumbersReadAhead();
    void spieleBildTon_data();
    void spieleBildTon();
    void spieleBildTonIsSilentWithSoundOff();
    void spieleBildTonWithEmptyPathTriesBareNamesThenASetSound();
};

void TestSharedRules::fitRect_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("wide picture scaled down") << QSize(800, 600) << QSize(1600, 600) << QRect(0, 150, 800, 300);
    QTest::newRow("small picture never enlarged, offset truncated")
        << QSize(801, 600) << QSize(100, 50) << QRect(350, 275, 100, 50);
    QTest::newRow("canvas size unscaled") << QSize(800, 600) << QSize(800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("twice the canvas fills it") << QSize(800, 600) << QSize(1600, 1200) << QRect(0, 0, 800, 600);
    QTest::newRow("12 megapixels on 1440 x 900") << QSize(1440, 900) << QSize(4000, 3000) << QRect(120, 0, 1200, 900);
    QTest::newRow("size truncated") << QSize(100, 100) << QSize(300, 200) << QRect(0, 17, 100, 66);
    // 232 / 400 is no exact binary fraction: the binding side must still come out whole.
    QTest::newRow("scale without binary fraction") << QSize(232, 232) << QSize(400, 400) << QRect(0, 0, 232, 232);
    QTest::newRow("odd margin halved toward zero") << QSize(801, 600) << QSize(1600, 1200) << QRect(0, 0, 800, 600);
}

void TestSharedRules::fitRect()
{
    QFETCH(QSize, canvas);
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);
    QCOMPARE(GameRules::FitRect(canvas, picture), expected);
}

void TestSharedRules::getTonName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("extension replaced") << "/Sets/Set 1/Hund.jpg" << "/Sets/Set 1/Hund.mp3";
    QTest::newRow("no extension") << "/Sets/Set 1/Hund" << "/Sets/Set 1/Hund.mp3";
    QTest::newRow("ends in a dot") << "/Sets/Set 1/Hund." << "/Sets/Set 1/Hund.mp3";
    QTest::newRow("dot in a folder name") << "/My.Sets/Set 1/Hund" << "/My.mp3";
    QTest::newRow("two extensions") << "Bild.tar.gz" << "Bild.tar.mp3";
    QTest::newRow("empty path") << "" << ".mp3";
    QTest::newRow("umlauts count as characters") << QString::fromUtf8("/S\u00e4tze/\u00c4pfel.png")
                                                 << QString::fromUtf8("/S\u00e4tze/\u00c4pfel.mp3");
}

void TestSharedRules::getTonName()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(GameRules::GetTonName(path, QStringLiteral("mp3")), expected);
}

void TestSharedRules::getZufallsFarbe_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<QString>("colour");
    QTest::newRow("0") << 0.0 << "Rot";
    QTest::newRow("just below 1/6") << 0.1666 << "Rot";
    QTest::newRow("1/6 rounds half away from zero") << 1.0 / 6.0 << "Blau";
    QTest::newRow("0.49") << 0.49 << "Blau";
    QTest::newRow("0.5 rounds up to 2") << 0.5 << "Gruen";
    QTest::newRow("0.8") << 0.8 << "Gruen";
    QTest::newRow("5/6") << 5.0 / 6.0 << "Gelb";
    QTest::newRow("almost 1") << 0.9999 << "Gelb";
}

void TestSharedRules::getZufallsFarbe()
{
    QFETCH(double, r);
    QFETCH(QString, colour);
    ScopedFakePlatform fake;
    Set set(fake.get());
    const std::map<QString, QColor> colours = {{"Rot", GlobaleDaten::Rot},
                                               {"Blau", GlobaleDaten::Blau},
                                               {"Gruen", GlobaleDaten::Gruen},
                                               {"Gelb", GlobaleDaten::Gelb}};
    fake->randoms = {r};
    QCOMPARE(GameRules::GetZufallsFarbe(), colours.at(colour));
}

void TestSharedRules::getZufallsIndex_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<double>("r");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("one entry") << qint64(1) << 0.99 << qint64(0);
    QTest::newRow("two entries, below half") << qint64(2) << 0.4999 << qint64(0);
    QTest::newRow("two entries, half") << qint64(2) << 0.5 << qint64(1);
    QTest::newRow("five entries, first") << qint64(5) << 0.12 << qint64(0);
    QTest::newRow("five entries, 0.125 rounds up") << qint64(5) << 0.125 << qint64(1);
    QTest::newRow("five entries, last") << qint64(5) << 0.99 << qint64(4);
    QTest::newRow("255 entries") << qint64(255) << 0.9999 << qint64(254);
    // A faulty source never gives an index outside the list.
    QTest::newRow("source gives 1.5") << qint64(5) << 1.5 << qint64(4);
    QTest::newRow("source gives -1") << qint64(5) << -1.0 << qint64(0);
    QTest::newRow("source gives NaN") << qint64(5) << std::nan("") << qint64(0);
}

void TestSharedRules::getZufallsIndex()
{
    QFETCH(qint64, n);
    QFETCH(double, r);
    QFETCH(qint64, expected);
    ScopedFakePlatform fake;
    fake->randoms = {0.7, r};
    // Read ahead, the same index, and nothing drawn.
    QCOMPARE(GameRules::PeekZufallsIndex(n, 1), expected);
    QCOMPARE(fake->randomCalls, 0);
    fake->randoms.pop_front();
    QCOMPARE(GameRules::GetZufallsIndex(n), expected);
    QCOMPARE(fake->randomCalls, 1); // one draw per pick, also for a single entry
}

// The program's random source hands out the numbers read ahead as the very numbers it draws
// next, in their order: a game that reads its next step's numbers changes none of its draws.
void TestSharedRules::qtPlatformDrawsTheNumbersReadAhead()
{
    QtPlatform plain(20261214);
    QtPlatform peeked(20261214);
    for (int step = 0; step < 50; ++step) {
        const int ahead = step % 4;
        const double read = peeked.PeekRandom(ahead);
        QCOMPARE(peeked.PeekRandom(ahead), read);
        std::vector<double> drawn;
        for (int i = 0; i <= ahead; ++i) {
            drawn.push_back(peeked.Random());
            QCOMPARE(drawn.back(), plain.Random());
            QVERIFY(drawn.back() >= 0.0 && drawn.back() < 1.0);
        }
        QCOMPARE(drawn.back(), read);
    }
}

// Evenly spread random numbers: Blau and Gruen come twice as often as Rot and Gelb, and the
// first and last of three or more entries half as often as an inner one.
void TestSharedRules::drawsOverTheWholeRange()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    constexpr int draws = 6000;
    std::map<QRgb, int> colours;
    std::map<qint64, int> ofTwo, ofFour;
    for (int i = 0; i < draws; ++i) {
        const double r = (i + 0.5) / draws;
        fake->randoms = {r, r, r};
        ++colours[GameRules::GetZufallsFarbe().rgb()];
        ++ofTwo[GameRules::GetZufallsIndex(2)];
        ++ofFour[GameRules::GetZufallsIndex(4)];
    }
    QCOMPARE(colours[GlobaleDaten::Rot.rgb()], 1000);
    QCOMPARE(colours[GlobaleDaten::Blau.rgb()], 2000);
    QCOMPARE(colours[GlobaleDaten::Gruen.rgb()], 2000);
    QCOMPARE(colours[GlobaleDaten::Gelb.rgb()], 1000);
    QCOMPARE(ofTwo[0], 3000);
    QCOMPARE(ofTwo[1], 3000);
    QCOMPARE(ofFour[0], 1000);
    QCOMPARE(ofFour[1], 2000);
    QCOMPARE(ofFour[2], 2000);
    QCOMPARE(ofFour[3], 1000);
}

// Which sound the step plays: the picture's mp3, else its wav, else a random sound of the set.
// A sound name with no file of exactly that name finds the set's sound of that name in any case.
void TestSharedRules::spieleBildTon_data()
{
    QTest::addColumn<QStringList>("files");    // beside the picture Hund.png, listed as the set's sounds
    QTest::addColumn<bool>("setHasSounds");    // "Set.wav", listed first
    QTest::addColumn<QStringList>("tried");    // file names, in order
    QTest::addColumn<QString>("played");       // file name, or empty for none
    QTest::newRow("mp3 and wav: only the mp3")
        << QStringList{"Hund.mp3", "Hund.wav"} << true << QStringList{"Hund.mp3"} << "Hund.mp3";
    QTest::newRow("only a wav") << QStringList{"Hund.wav"} << true << QStringList{"Hund.mp3", "Hund.wav"}
                                << "Hund.wav";
    QTest::newRow("neither: a sound of the set")
        << QStringList{} << true << QStringList{"Hund.mp3", "Hund.wav", "Set.wav"} << "Set.wav";
    QTest::newRow("neither and no set sounds: nothing")
        << QStringList{} << false << QStringList{"Hund.mp3", "Hund.wav"} << "";
    QTest::newRow("an mp3 that does not decode: the wav")
        << QStringList{"Hund.mp3:broken", "Hund.wav"} << true << QStringList{"Hund.mp3", "Hund.wav"} << "Hund.wav";
    QTest::newRow("an mp3 that does not decode, no wav: a sound of the set")
        << QStringList{"Hund.mp3:broken"} << true << QStringList{"Hund.mp3", "Hund.wav", "Set.wav"} << "Set.wav";
    // Names in another case, as a parent may store them.
    QTest::newRow("only Hund.WAV: it is the picture's wav")
        << QStringList{"Hund.WAV"} << true << QStringList{"Hund.mp3", "Hund.WAV"} << "Hund.WAV";
    QTest::newRow("hund.mp3 and Hund.wav: the mp3 in any case comes first")
        << QStringList{"Hund.wav", "hund.mp3"} << true << QStringList{"hund.mp3"} << "hund.mp3";
    QTest::newRow("exact name first, though another case is listed before it")
        << QStringList{"HUND.MP3", "Hund.mp3"} << true << QStringList{"Hund.mp3"} << "Hund.mp3";
    QTest::newRow("an exact name that does not decode: no other case, the wav")
        << QStringList{"HUND.MP3", "Hund.mp3:broken", "Hund.wav"} << true << QStringList{"Hund.mp3", "Hund.wav"}
        << "Hund.wav";
    QTest::newRow("another case that does not decode: the wav in another case")
        << QStringList{"HUND.mp3:broken", "hund.Wav"} << true << QStringList{"HUND.mp3", "hund.Wav"} << "hund.Wav";
    QTest::newRow("no name of the picture in any case: a sound of the set")
        << QStringList{"Hunde.mp3", "Katze.wav"} << true << QStringList{"Hund.mp3", "Hund.wav", "Set.wav"}
        << "Set.wav";
}

void TestSharedRules::spieleBildTon()
{
    QFETCH(QStringList, files);
    QFETCH(bool, setHasSounds);
    QFETCH(QStringList, tried);
    QFETCH(QString, played);
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QString picture = set.AddPicture(QStringLiteral("Hund.png"));
    if (setHasSounds)
        set.AddSound(QStringLiteral("Set.wav"));
    for (const QString& file : files) {
        const QStringList parts = file.split(QLatin1Char(':'));
        if (parts.size() > 1)
            TestFixtures::WriteFile(set.Path(parts[0]), "not a sound at all");
        else if (file.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
            WriteMp3(set.Path(file));
        else
            TestFixtures::WriteWav(set.Path(file));
        set.ListSound(set.Path(parts[0]));
    }
    // Decoding decides, as on the real platform: a file opens as a sound when it is one.
    fake->opensAsSound = [](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray head = file.read(4);
        return head == "RIFF" || head.startsWith("\xFF\xFB");
    };

    GameRules::SpieleBildTon(picture);

    QStringList triedNames;
    for (const QString& path : fake->triedSounds)
        triedNames << QFileInfo(path).fileName();
    QCOMPARE(triedNames, tried);
    QCOMPARE(fake->playedSounds.size(), played.isEmpty() ? 0 : 1);
    if (!played.isEmpty())
        QCOMPARE(fake->playedSounds.first(), set.Path(played));
    // The random sound is drawn only when neither of the picture's own sounds played.
    QCOMPARE(fake->randomCalls, tried.size() > 2 ? 1 : 0);
}

void TestSharedRules::spieleBildTonIsSilentWithSoundOff()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QString picture = set.AddPicture(QStringLiteral("Hund.png"));
    TestFixtures::WriteWav(set.Path(QStringLiteral("Hund.wav")));
    set.AddSound(QStringLiteral("Set.wav"));
    GlobaleDaten::PrefTonAusgabe = false;
    GameRules::SpieleBildTon(picture);
    QVERIFY(fake->triedSounds.isEmpty());
}

void TestSharedRules::spieleBildTonWithEmptyPathTriesBareNamesThenASetSound()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddSound(QStringLiteral("Eins.wav"));
    const QString zwei = set.AddSound(QStringLiteral("Zwei.wav"));
    fake->randoms = {0.7};
    GameRules::SpieleBildTon(QString());
    QCOMPARE(fake->triedSounds, (QStringList{".mp3", ".wav", zwei}));
    QCOMPARE(fake->playedSounds, QStringList{zwei});
}

QTEST_MAIN(TestSharedRules)
#include "test_shared_rules.moc"
