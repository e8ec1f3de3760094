// "Pictures by random": the picture step, the count of automatic steps, and the window's
// opening, keys, clicks, timer and closing.
#include "GameRandom.h"
#include "RandomGame.h"
#include "SinglePictureFixture.h"

#include <QTest>
#include <QTimer>

using namespace SinglePictureFixture;

// Each test builds its own fake platform and picture set. The scripted randoms are drawn in order,
// colour before picture, and RecordingView records each call the game makes on its view by name.
class TestGameRandom : public QObject
{
    Q_OBJECT

private slots:
    void stepShowsTheDrawnPictureOnTheDrawnColourWithItsSound();
    void stepWithAPictureThatDoesNotOpenShowsOnlyTheColour();
    void stepWithoutPicturesShowsOnlyTheColour();
    void automaticSteps_data();
    void automaticSteps();
    void openingShowsAPictureAndStartsTheTimer();
    void keysAndClicksMakeAStepAndResetTheCount();
    void timerActionStepsAndRestartsTheTimer();
    void paintsTheColourAndThePictureCentred();
    void closingSwitchesTheTimerOffAndTheNextOpeningStartsAfresh();
};

void TestGameRandom::stepShowsTheDrawnPictureOnTheDrawnColourWithItsSound()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Eins.png"), Qt::red);
    set.AddPicture(QStringLiteral("Zwei.png"), Qt::blue, QSize(60, 40));
    const QString sound = TestFixtures::WriteWav(set.Path(QStringLiteral("Zwei.wav")));
    RecordingView view;
    RandomGame game(view);
    // 0.9 of two pictures takes the second, Zwei.png. So the 60 x 40 size and blue fill checked
    // below are its own, and Zwei.wav is the sound played.
    fake->randoms = {0.5, 0.9}; // Gruen, the second picture

    game.ZeigeBildTon();

    QCOMPARE(game.AktFarbe(), GlobaleDaten::Gruen);
    QVERIFY(game.AktPic().Image());
    QCOMPARE(game.AktPic().FullSize(), QSize(60, 40));
    QCOMPARE(game.AktPic().Image()->pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(fake->playedSounds, QStringList{sound});
    // The timer is switched off before the repaint and started again, repeating, after it, so the
    // next automatic step is timed from this one.
    QCOMPARE(view.calls, (QStringList{"TimerOff", "Repaint", "TimerRepeating"}));
}

void TestGameRandom::stepWithAPictureThatDoesNotOpenShowsOnlyTheColour()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Gut.png"));
    // Kaputt.png is listed in the set, but its file holds only text, so it cannot open as a
    // picture.
    set.List(QStringLiteral("Kaputt.png"), TestFixtures::WriteFile(set.Path(QStringLiteral("Kaputt.png")), "no picture"));
    const QString sound = TestFixtures::WriteWav(set.Path(QStringLiteral("Kaputt.wav")));
    RecordingView view;
    RandomGame game(view);
    // Each step draws two randoms, colour then picture: 0.0 of two pictures gives Gut.png, and 0.9
    // gives Kaputt.png.
    fake->randoms = {0.0, 0.0, 0.0, 0.9}; // the good one, then the broken one
    game.ZeigeBildTon();
    QVERIFY(game.AktPic().Image());
    game.ZeigeBildTon();
    // A picture that fails to open leaves no image, so only the colour shows.
    QVERIFY(!game.AktPic().Image());
    QCOMPARE(fake->playedSounds.last(), sound); // the picture's own sound still plays
}

void TestGameRandom::stepWithoutPicturesShowsOnlyTheColour()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QString sound = set.AddSound(QStringLiteral("Ton.wav"));
    RecordingView view;
    RandomGame game(view);
    // With no pictures only the colour is drawn, so one random is enough; 0.99 gives the last
    // colour, Gelb.
    fake->randoms = {0.99};
    game.ZeigeBildTon();
    QCOMPARE(game.AktFarbe(), GlobaleDaten::Gelb);
    QVERIFY(!game.AktPic().Image());
    // With no picture there is no picture sound: the two extension-only names are tried first,
    // then the set's Ton.wav.
    QCOMPARE(fake->triedSounds, (QStringList{".mp3", ".wav", sound}));
}

// Events after the opening: t a timer action, k a key, c a click.
void TestGameRandom::automaticSteps_data()
{
    QTest::addColumn<bool>("autoPlay");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("steps");
    QTest::addColumn<qint64>("count");
    // Each timer action makes a step and counts it, up to ten; the eleventh finds the count at ten
    // and does nothing.
    QTest::newRow("ten automatic steps after the opening, no eleventh")
        << true << QString(11, QLatin1Char('t')) << 10 << qint64(10);
    // With PrefAutoPlay off, no timer action makes a step or counts.
    QTest::newRow("automatic repetition off") << false << QString(5, QLatin1Char('t')) << 0 << qint64(0);
    QTest::newRow("a key in the resting state brings ten more")
        << true << QString(11, QLatin1Char('t')) + "k" + QString(11, QLatin1Char('t')) << 21 << qint64(10);
    QTest::newRow("a key after three gives back the spent ones")
        << true << QStringLiteral("tttk") + QString(11, QLatin1Char('t')) << 14 << qint64(10);
    QTest::newRow("a click resets the count as a key does")
        << true << QStringLiteral("tttttc") + QString(3, QLatin1Char('t')) << 9 << qint64(3);
}

void TestGameRandom::automaticSteps()
{
    QFETCH(bool, autoPlay);
    QFETCH(QString, events);
    QFETCH(int, steps);
    QFETCH(qint64, count);
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Bild.png"));
    GlobaleDaten::PrefAutoPlay = autoPlay;
    RecordingView view;
    RandomGame game(view);
    // The game is built without a window, so nothing is drawn here; every repaint counted below
    // comes from the events.
    game.ResetAutoPlay();
    for (const QChar event : events) {
        if (event == QLatin1Char('t'))
            game.AutoPlay_Action();
        else
            game.KeyOrClick();
    }
    // Every step repaints once, whether a timer, key or click made it.
    QCOMPARE(view.Count(QStringLiteral("Repaint")), steps);
    QCOMPARE(game.AutoPlayAnzahl(), count);
}

void TestGameRandom::openingShowsAPictureAndStartsTheTimer()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Bild.png"));
    const QString sound = TestFixtures::WriteWav(set.Path(QStringLiteral("Bild.wav")));
    // The opening makes one step of its own, with picture and sound, yet leaves the count at 0.
    OpenGame<GameRandom> window;
    QVERIFY(window->isFullScreen());
    QCOMPARE(window->windowTitle(), QStringLiteral("Pimbolo"));
    QVERIFY(window->Spiel().AktPic().Image());
    QCOMPARE(fake->playedSounds, QStringList{sound});
    QCOMPARE(window->Spiel().AutoPlayAnzahl(), qint64(0));
    // The automatic step comes every 10000 ms from a precise, repeating timer that runs from the
    // opening.
    QCOMPARE(window->AutoPlay()->interval(), 10000);
    QCOMPARE(window->AutoPlay()->timerType(), Qt::PreciseTimer);
    QVERIFY(!window->AutoPlay()->isSingleShot());
    QVERIFY(window->AutoPlay()->isActive());
    // Instance hands out the window that is open, the one OpenGame made.
    QCOMPARE(GameRandom::Instance(), window.get());
}

void TestGameRandom::keysAndClicksMakeAStepAndResetTheCount()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Bild.png"));
    TestFixtures::WriteWav(set.Path(QStringLiteral("Bild.wav")));
    GlobaleDaten::PrefAutoPlay = true;
    OpenGame<GameRandom> window;
    window->AutoPlay_Action();
    window->AutoPlay_Action();
    QCOMPARE(window->Spiel().AutoPlayAnzahl(), qint64(2));
    // One sound for the opening and one for each of the two timer steps.
    QCOMPARE(fake->playedSounds.size(), 3);

    // Escape does not close the window; like any key, it makes one step and sets the count back to
    // 0.
    QTest::keyClick(window.get(), Qt::Key_Escape); // no key has a meaning of its own
    QCOMPARE(window->Spiel().AutoPlayAnzahl(), qint64(0));
    QCOMPARE(fake->playedSounds.size(), 4);
    QVERIFY(window->isVisible());

    window->AutoPlay_Action();
    QTest::mouseClick(window->Bild(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(window->Spiel().AutoPlayAnzahl(), qint64(0));
    // The timer step brings the sounds to five, and the click on the picture widget adds the sixth
    // and resets the count as a key does.
    QCOMPARE(fake->playedSounds.size(), 6);
}

void TestGameRandom::timerActionStepsAndRestartsTheTimer()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Bild.png"));
    GlobaleDaten::PrefAutoPlay = true;
    OpenGame<GameRandom> window;
    for (int i = 0; i < 12; ++i)
        window->AutoPlay_Action();
    // Only ten of the twelve actions count; the last two find the count at ten.
    QCOMPARE(window->Spiel().AutoPlayAnzahl(), qint64(10));
    // Resting: the timer goes on running, without effect.
    QVERIFY(window->AutoPlay()->isActive());
    QVERIFY(!window->AutoPlay()->isSingleShot());
    QCOMPARE(window->AutoPlay()->interval(), 10000);
}

void TestGameRandom::paintsTheColourAndThePictureCentred()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Bild.png"), QColor(0, 0, 255), QSize(100, 50));
    fake->randoms = {0.3}; // Blau
    OpenGame<GameRandom> window;
    QWidget* bild = window->Bild();
    // grab renders the widget into a pixmap, so these pixels are what its paint code draws.
    const QImage shot = bild->grab().toImage();
    QCOMPARE(shot.pixelColor(0, 0), GlobaleDaten::Blau);
    QCOMPARE(shot.pixelColor(shot.width() - 1, 0), GlobaleDaten::Blau);
    // The free space is halved with integer division: on a canvas 1440 wide the picture's left
    // edge is (1440 - 100) / 2 = 670.
    const QRect picture((bild->width() - 100) / 2, (bild->height() - 50) / 2, 100, 50); // centred
    QCOMPARE(shot.pixelColor(picture.topLeft()), QColor(0, 0, 255));
    // QRect's bottomRight is the last pixel inside, here left + 99 and top + 49, so both corners
    // of the 100 x 50 picture are its blue.
    QCOMPARE(shot.pixelColor(picture.bottomRight()), QColor(0, 0, 255));
    QCOMPARE(shot.pixelColor(picture.topLeft() - QPoint(1, 1)), GlobaleDaten::Blau);
    // One pixel out past each corner the colour shows again, so the picture is drawn at its own
    // size, not stretched.
    QCOMPARE(shot.pixelColor(picture.bottomRight() + QPoint(1, 1)), GlobaleDaten::Blau);
}

void TestGameRandom::closingSwitchesTheTimerOffAndTheNextOpeningStartsAfresh()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Bild.png"));
    GlobaleDaten::PrefAutoPlay = true;
    // Instance makes the window itself here; QPointer lets the test see it deleted.
    QPointer<GameRandom> first = GameRandom::Instance();
    first->AutoPlay_Action();
    QPointer<QTimer> timer = first->AutoPlay();
    // Closing stops the timer at once; the window itself goes only when its deferred delete is
    // delivered.
    first->Schliessen();
    QVERIFY(!timer->isActive());
    // Delivers the pending deferred deletes, so the first window is gone before the next opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    OpenGame<GameRandom> second;
    // The new window starts with a count of 0 and its own running timer.
    QCOMPARE(second->Spiel().AutoPlayAnzahl(), qint64(0));
    QVERIFY(second->AutoPlay()->isActive());
}

// QTEST_MAIN, with widgets in use, creates a QApplication, which the full-screen windows need.
QTEST_MAIN(TestGameRandom)
#include "test_game_random.moc"
