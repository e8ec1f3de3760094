// "Picture by Keypress": the search for a key's picture, the picture step, the count of
// automatic steps per opening, and the window's opening, keys, clicks and timer.
#include "GameKeypress.h"
#include "KeypressGame.h"
#include "SinglePictureFixture.h"

#include <QTest>
#include <QTimer>

using namespace SinglePictureFixture;

// Drives KeypressGame directly through a RecordingView that logs view calls, and the GameKeypress
// window through OpenGame, each on a fake platform whose random draws, played sounds and tried
// sounds the tests read back.
class TestGameKeypress : public QObject
{
    Q_OBJECT

private slots:
    void getTastenBild_data();
    void getTastenBild();
    void stepShowsTheKeysPictureWithItsSound();
    void keyWithoutPictureShowsOnlyTheColour();
    void stepWithoutPicturesKeepsThePicture();
    void automaticSteps_data();
    void automaticSteps();
    void openingShowsThePictureOfA();
    void openingOnASetWithoutAShowsTheBareColour();
    void keysClicksAndTimerInTheWindow();
    void silentWithSoundOutputOff();
};

// The key's first character is compared, ignoring case, with the first character of each listed
// picture name, and the earliest listed match wins; keys such as space, escape (27) or an arrow
// (28) find nothing.
void TestGameKeypress::getTastenBild_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // the name of the picture found, or empty
    QTest::newRow("lower-case key") << "a" << "Apfel.png";
    QTest::newRow("upper-case key") << "A" << "Apfel.png";
    QTest::newRow("lower-case name found by an upper-case key") << "B" << "birne.jpg";
    QTest::newRow("the earlier of two with one letter") << "h" << "Hund.png";
    QTest::newRow("digit") << "7" << "7 Zwerge.png";
    QTest::newRow("umlaut") << QString::fromUtf8("\u00e4") << QString::fromUtf8("\u00c4rmel.png");
    QTest::newRow("only the first character of the key counts") << "Hx" << "Hund.png";
    QTest::newRow("letter without a picture") << "q" << "";
    QTest::newRow("space") << " " << "";
    QTest::newRow("escape") << QString(QChar(27)) << "";
    QTest::newRow("arrow") << QString(QChar(28)) << "";
    QTest::newRow("an entry beyond the count is never matched") << "z" << "";
}

void TestGameKeypress::getTastenBild()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    ScopedFakePlatform fake;
    Set set(fake.get());
    // Listing order matters: Hund.png comes before Haus.png, so the key h finds Hund.
    for (const QString& name : {QStringLiteral("Apfel.png"), QStringLiteral("birne.jpg"), QStringLiteral("Hund.png"),
                                QStringLiteral("Haus.png"), QStringLiteral("7 Zwerge.png"),
                                QString::fromUtf8("\u00c4rmel.png")})
        set.List(name, set.Path(name));
    // An earlier set's entry, left beyond the count.
    GlobaleDaten::BildName[6] = QStringLiteral("Zebra.png");
    // The path is set alongside the name, so only the count of listed pictures keeps the search
    // from reaching Zebra.png.
    GlobaleDaten::BildPfad[6] = set.Path(QStringLiteral("Zebra.png"));
    RecordingView view;
    KeypressGame game(view);
    game.KeyDown(key);
    // GetTastenBild answers the path of the found picture, or a null string when none matches.
    QCOMPARE(game.GetTastenBild(), expected.isEmpty() ? QString() : set.Path(expected));
}

void TestGameKeypress::stepShowsTheKeysPictureWithItsSound()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"), Qt::red);
    set.AddPicture(QStringLiteral("Birne.png"), Qt::green);
    const QString sound = WriteMp3(set.Path(QStringLiteral("Birne.mp3")));
    RecordingView view;
    KeypressGame game(view);
    // The next random draw decides the colour; 0.0 gives Rot, as checked below.
    fake->randoms = {0.0};
    game.KeyDown(QStringLiteral("b"));
    QCOMPARE(game.AktTaste(), QStringLiteral("b"));
    QCOMPARE(game.AktFarbe(), GlobaleDaten::Rot);
    QCOMPARE(game.AktPic().Image()->pixelColor(0, 0), QColor(Qt::green));
    // Birne.mp3 shares the picture's base name, so it is the sound played with it.
    QCOMPARE(fake->playedSounds, QStringList{sound});
    // A step switches the repeating timer off, repaints, then starts it again.
    QCOMPARE(view.calls, (QStringList{"TimerOff", "Repaint", "TimerRepeating"}));
    // The same key again, or a click: the same picture and sound, on a colour drawn anew.
    fake->randoms = {0.5};
    game.MouseDown();
    QCOMPARE(game.AktFarbe(), GlobaleDaten::Gruen);
    QCOMPARE(game.AktPic().Image()->pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(fake->playedSounds, (QStringList{sound, sound}));
}

void TestGameKeypress::keyWithoutPictureShowsOnlyTheColour()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    const QString sound = set.AddSound(QStringLiteral("Ton.wav"));
    RecordingView view;
    KeypressGame game(view);
    game.KeyDown(QStringLiteral("a"));
    QVERIFY(game.AktPic().Image());
    fake->triedSounds.clear();
    // Return (13) matches no picture, so the picture is cleared and only the colour remains.
    game.KeyDown(QString(QChar(13)));
    QVERIFY(!game.AktPic().Image());
    // Without a picture the first two tries are the bare extensions, and the set's own sound comes
    // last.
    QCOMPARE(fake->triedSounds, (QStringList{".mp3", ".wav", sound}));
}

void TestGameKeypress::stepWithoutPicturesKeepsThePicture()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    RecordingView view;
    KeypressGame game(view);
    game.KeyDown(QStringLiteral("a"));
    // The list emptied under the window (a damaged set): nothing is searched, the picture stays.
    GlobaleDaten::BildAnzahl = 0;
    // With a count of zero this key leaves the picture of a in place.
    game.KeyDown(QStringLiteral("x"));
    QVERIFY(game.AktPic().Image());
}

// Events after the opening: t a timer action, k a key, c a click. The count starts again only
// with a new opening.
void TestGameKeypress::automaticSteps_data()
{
    QTest::addColumn<bool>("autoPlay");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("steps");
    QTest::addColumn<qint64>("count");
    // Eleven timer actions but only ten steps: the eleventh does nothing once the count reaches
    // ten.
    QTest::newRow("ten automatic steps after the opening, no eleventh")
        << true << QString(11, QLatin1Char('t')) << 10 << qint64(10);
    // With repetition off, timer actions make no step and the count stays at zero.
    QTest::newRow("automatic repetition off") << false << QString(5, QLatin1Char('t')) << 0 << qint64(0);
    // Three timer steps, the key's own step, then seven more before the count reaches ten: 3 + 1 +
    // 7 = 11 repaints.
    QTest::newRow("a key after three: seven more")
        << true << QStringLiteral("tttk") + QString(11, QLatin1Char('t')) << 11 << qint64(10);
    // After ten timer steps the key still makes its step, but the count stays at ten and the five
    // actions after it do nothing.
    QTest::newRow("a key in the resting state: its step, no more")
        << true << QString(10, QLatin1Char('t')) + "k" + QString(5, QLatin1Char('t')) << 11 << qint64(10);
    // Four timer steps, two click steps, then six timer steps: 12 repaints, with clicks never
    // added to the count.
    QTest::newRow("clicks give back nothing either")
        << true << QStringLiteral("ttcttc") + QString(10, QLatin1Char('t')) << 12 << qint64(10);
}

void TestGameKeypress::automaticSteps()
{
    QFETCH(bool, autoPlay);
    QFETCH(QString, events);
    QFETCH(int, steps);
    QFETCH(qint64, count);
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    // Set before the game is built; ResetAutoPlay then starts the count from zero before the
    // events.
    GlobaleDaten::PrefAutoPlay = autoPlay;
    RecordingView view;
    KeypressGame game(view);
    game.ResetAutoPlay();
    for (const QChar event : events) {
        if (event == QLatin1Char('t'))
            game.AutoPlay_Action();
        else if (event == QLatin1Char('k'))
            game.KeyDown(QStringLiteral("a"));
        else
            game.MouseDown();
    }
    // Every step repaints once, so the count of Repaint calls is the count of steps.
    QCOMPARE(view.Count(QStringLiteral("Repaint")), steps);
    QCOMPARE(game.AutoPlayAnzahl(), count);
}

void TestGameKeypress::openingShowsThePictureOfA()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Birne.png"), Qt::green);
    set.AddPicture(QStringLiteral("apfel.png"), Qt::red);
    const QString sound = TestFixtures::WriteWav(set.Path(QStringLiteral("apfel.wav")));
    OpenGame<GameKeypress> window;
    // The opening acts as the key A, which finds apfel.png despite the case.
    QCOMPARE(window->Spiel().AktTaste(), QStringLiteral("A"));
    QCOMPARE(window->Spiel().AktPic().Image()->pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(fake->playedSounds, QStringList{sound});
    // Repeating, precise and running, every 10000 ms.
    QCOMPARE(window->AutoPlay()->interval(), 10000);
    QCOMPARE(window->AutoPlay()->timerType(), Qt::PreciseTimer);
    QVERIFY(!window->AutoPlay()->isSingleShot());
    QVERIFY(window->AutoPlay()->isActive());
}

void TestGameKeypress::openingOnASetWithoutAShowsTheBareColour()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Birne.png"), Qt::green);
    fake->randoms = {0.99}; // Gelb
    OpenGame<GameKeypress> window;
    QVERIFY(!window->Spiel().AktPic().Image());
    // With no picture the widget shows only the drawn colour, read at its centre.
    const QImage shot = window->Bild()->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.rect().center()), GlobaleDaten::Gelb);
}

void TestGameKeypress::keysClicksAndTimerInTheWindow()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"), Qt::red);
    set.AddPicture(QStringLiteral("Birne.png"), Qt::green);
    GlobaleDaten::PrefAutoPlay = true;
    OpenGame<GameKeypress> window;
    for (int i = 0; i < 3; ++i)
        window->AutoPlay_Action();
    QTest::keyClick(window.get(), 'B');
    QCOMPARE(window->Spiel().AktTaste(), QStringLiteral("B"));
    QCOMPARE(window->Spiel().AktPic().Image()->pixelColor(0, 0), QColor(Qt::green));
    // The key neither resets nor adds to the count of three timer steps.
    QCOMPARE(window->Spiel().AutoPlayAnzahl(), qint64(3));
    QTest::mouseClick(window->Bild(), Qt::LeftButton, {}, QPoint(5, 5));
    // The click repeats B's step and keeps the key.
    QCOMPARE(window->Spiel().AktTaste(), QStringLiteral("B"));
    for (int i = 0; i < 10; ++i)
        window->AutoPlay_Action();
    // 3 + 10 actions, but the count stops at ten.
    QCOMPARE(window->Spiel().AutoPlayAnzahl(), qint64(10));
    // The timer keeps running after the limit; only the steps stop.
    QVERIFY(window->AutoPlay()->isActive());
    QVERIFY(!window->AutoPlay()->isSingleShot());
}

void TestGameKeypress::silentWithSoundOutputOff()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    TestFixtures::WriteWav(set.Path(QStringLiteral("Apfel.wav")));
    set.AddSound(QStringLiteral("Ton.wav"));
    GlobaleDaten::PrefTonAusgabe = false;
    OpenGame<GameKeypress> window;
    QTest::keyClick(window.get(), Qt::Key_A);
    QTest::keyClick(window.get(), Qt::Key_Q);
    // With sound output off nothing is even tried, neither the picture's own sound for A nor the
    // set's sound for Q, which has no picture.
    QVERIFY(fake->triedSounds.isEmpty());
}

QTEST_MAIN(TestGameKeypress)
#include "test_game_keypress.moc"
