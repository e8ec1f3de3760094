// "Guess first letter": the test of a key, the wrong-answer mark with its geometry and timer, and
// the window's two states.
#include "GameLetter.h"
#include "LetterGame.h"
#include "SinglePictureFixture.h"

#include <QTest>
#include <QTimer>

using namespace SinglePictureFixture;

// Checks LetterGame through a RecordingView and the GameLetter window through OpenGame, with the
// ShowAnswer timer holding the wrong-answer mark on screen.
class TestGameLetter : public QObject
{
    Q_OBJECT

private slots:
    void wrongMarkRect_data();
    void wrongMarkRect();
    void testeTaste_data();
    void testeTaste();
    void secondWrongKeyRestartsTheTimer();
    void withoutPicturesEveryKeyIsWrong();
    void pathWithoutAFileKeepsThePictureButTakesTheName();
    void openingShowsAPictureWithTheTimerOff();
    void stateTable_data();
    void stateTable();
    void markIsPaintedOverThePictureAndOnTheBareColour();
    void closingWhileTheMarkShowsSwitchesTheTimerOff();
};

// The mark is shrunk to fit within 0.6 of the canvas width and height, never enlarged, and
// centred. For 800x600 and a 1000x500 mark, the width limit 480 gives 480x240 at ((800-480)/2,
// (600-240)/2) = (160, 180).
void TestGameLetter::wrongMarkRect_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("mark");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("never enlarged") << QSize(1440, 900) << QSize(500, 500) << QRect(470, 200, 500, 500);
    QTest::newRow("0.6 of the height") << QSize(1440, 900) << QSize(1000, 1000) << QRect(450, 180, 540, 540);
    QTest::newRow("0.6 of the width") << QSize(800, 600) << QSize(1000, 500) << QRect(160, 180, 480, 240);
    // 0.6 of 601 is 360.6 and becomes 360, the tighter limit; the offsets (801-360)/2 = 220.5 and
    // (601-360)/2 = 120.5 become 220 and 120.
    QTest::newRow("sizes and offsets truncated") << QSize(801, 601) << QSize(1000, 1000) << QRect(220, 120, 360, 360);
}

void TestGameLetter::wrongMarkRect()
{
    QFETCH(QSize, canvas);
    QFETCH(QSize, mark);
    QFETCH(QRect, expected);
    QCOMPARE(WrongMarkRect(canvas, mark), expected);
}

// A key is right when its first character equals, ignoring case, the first character of the
// picture name; space, return, escape and arrows never count.
void TestGameLetter::testeTaste_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("right");
    QTest::newRow("Apfel, a") << "Apfel.jpg" << "a" << true;
    QTest::newRow("Apfel, A") << "Apfel.jpg" << "A" << true;
    QTest::newRow("apfel, A") << "apfel.png" << "A" << true;
    QTest::newRow("Apfel, b") << "Apfel.jpg" << "b" << false;
    QTest::newRow("7 Zwerge, 7") << "7 Zwerge.png" << "7" << true;
    QTest::newRow("7 Zwerge, space") << "7 Zwerge.png" << " " << false;
    QTest::newRow("7 Zwerge, return") << "7 Zwerge.png" << QString(QChar(13)) << false;
    QTest::newRow("7 Zwerge, escape") << "7 Zwerge.png" << QString(QChar(27)) << false;
    QTest::newRow("7 Zwerge, arrow") << "7 Zwerge.png" << QString(QChar(30)) << false;
    QTest::newRow("umlaut") << QString::fromUtf8("\u00c4rmel.png") << QString::fromUtf8("\u00e4") << true;
    // Ä and a are different letters, not case forms of one.
    QTest::newRow("umlaut is not its letter") << QString::fromUtf8("\u00c4rmel.png") << "a" << false;
}

void TestGameLetter::testeTaste()
{
    QFETCH(QString, picture);
    QFETCH(QString, key);
    QFETCH(bool, right);
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(picture);
    RecordingView view;
    LetterGame game(view);
    game.ZeigeBild();
    QCOMPARE(game.BildTaste(), picture);
    view.calls.clear();
    // The random draws so far; a new picture step draws again, a wrong answer must not.
    const int draws = fake->randomCalls;

    game.TesteTaste(key);

    QCOMPARE(game.ShowWrong(), !right);
    if (right) {
        QCOMPARE(view.calls, (QStringList{"TimerOff", "Repaint"}));
        QVERIFY(fake->randomCalls > draws); // a new picture step
    } else {
        // A wrong key adds a one-shot timer start after the repaint, for the mark.
        QCOMPARE(view.calls, (QStringList{"TimerOff", "Repaint", "TimerOnce"}));
        QCOMPARE(fake->randomCalls, draws); // picture, colour and answer stay
    }
}

void TestGameLetter::secondWrongKeyRestartsTheTimer()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    RecordingView view;
    LetterGame game(view);
    game.ZeigeBild();
    game.TesteTaste(QStringLiteral("x"));
    view.calls.clear();
    game.TesteTaste(QStringLiteral("y"));
    QVERIFY(game.ShowWrong());
    // The same calls again: the running one-shot timer is stopped and started anew.
    QCOMPARE(view.calls, (QStringList{"TimerOff", "Repaint", "TimerOnce"}));
}

void TestGameLetter::withoutPicturesEveryKeyIsWrong()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QString sound = set.AddSound(QStringLiteral("Ton.wav"));
    RecordingView view;
    LetterGame game(view);
    game.ZeigeBild();
    // Without pictures the tries are the bare extensions and then the set's sound, and the answer
    // name stays empty.
    QCOMPARE(fake->triedSounds, (QStringList{".mp3", ".wav", sound}));
    QVERIFY(game.BildTaste().isEmpty());
    game.TesteTaste(QStringLiteral("a"));
    QVERIFY(game.ShowWrong());
}

void TestGameLetter::pathWithoutAFileKeepsThePictureButTakesTheName()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    // Birne.png is listed with an empty path, so choosing it opens no picture.
    set.List(QStringLiteral("Birne.png"), QString());
    RecordingView view;
    LetterGame game(view);
    // The draws are set so that the second ZeigeBild call lands on Birne.png.
    fake->randoms = {0.0, 0.0, 0.0, 0.9};
    game.ZeigeBild();
    QVERIFY(game.AktPic().Image());
    game.ZeigeBild();
    QCOMPARE(game.BildTaste(), QStringLiteral("Birne.png"));
    // The name changes to Birne.png, yet a picture is still shown because the empty path opens
    // nothing.
    QVERIFY(game.AktPic().Image());
}

void TestGameLetter::openingShowsAPictureWithTheTimerOff()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    const QString sound = TestFixtures::WriteWav(set.Path(QStringLiteral("Apfel.wav")));
    GlobaleDaten::PrefAutoPlay = true; // not read by this game
    OpenGame<GameLetter> window;
    QCOMPARE(window->Spiel().BildTaste(), QStringLiteral("Apfel.png"));
    QVERIFY(window->Spiel().AktPic().Image());
    QVERIFY(!window->Spiel().ShowWrong());
    QCOMPARE(fake->playedSounds, QStringList{sound});
    // The mark timer lasts 2000 ms and is idle until a wrong key.
    QCOMPARE(window->ShowAnswer()->interval(), 2000);
    QVERIFY(!window->ShowAnswer()->isActive());
}

// Each row: the state, an event, and what follows. One picture, "Apfel.png", with its sound.
void TestGameLetter::stateTable_data()
{
    QTest::addColumn<bool>("markShown");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("markAfter");
    QTest::addColumn<bool>("pictureStep");
    // A click is ignored while guessing; while the mark shows, a click or the timer only removes
    // it, with no new picture step.
    QTest::newRow("guessing, right key") << false << "right" << false << true;
    QTest::newRow("guessing, wrong key") << false << "wrong" << true << false;
    QTest::newRow("guessing, click") << false << "click" << false << false;
    QTest::newRow("mark, wrong key") << true << "wrong" << true << false;
    QTest::newRow("mark, right key") << true << "right" << false << true;
    QTest::newRow("mark, timer fires") << true << "timer" << false << false;
    QTest::newRow("mark, click") << true << "click" << false << false;
}

void TestGameLetter::stateTable()
{
    QFETCH(bool, markShown);
    QFETCH(QString, event);
    QFETCH(bool, markAfter);
    QFETCH(bool, pictureStep);
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    TestFixtures::WriteWav(set.Path(QStringLiteral("Apfel.wav")));
    OpenGame<GameLetter> window;
    // X is wrong for Apfel, so this sets the mark and starts the timer.
    if (markShown)
        QTest::keyClick(window.get(), Qt::Key_X);
    QCOMPARE(window->Spiel().ShowWrong(), markShown);
    // A picture step plays Apfel.wav, so the sound count grows by exactly one per step.
    const int sounds = int(fake->playedSounds.size());

    if (event == QLatin1String("right"))
        QTest::keyClick(window.get(), Qt::Key_A);
    else if (event == QLatin1String("wrong"))
        QTest::keyClick(window.get(), Qt::Key_Escape);
    else if (event == QLatin1String("click"))
        QTest::mouseClick(window->Bild(), Qt::LeftButton, {}, QPoint(20, 20));
    else
        window->ShowAnswer_Action();

    QCOMPARE(window->Spiel().ShowWrong(), markAfter);
    QCOMPARE(int(fake->playedSounds.size()) - sounds, pictureStep ? 1 : 0);
    // Mark shown exactly while the timer runs, once, 2 seconds.
    QCOMPARE(window->ShowAnswer()->isActive(), markAfter);
    if (markAfter) {
        QVERIFY(window->ShowAnswer()->isSingleShot());
        QCOMPARE(window->ShowAnswer()->interval(), 2000);
        QCOMPARE(window->ShowAnswer()->timerType(), Qt::PreciseTimer);
    }
    // Escape counts as a wrong key here and never closes the window.
    QVERIFY(window->isVisible());
}

void TestGameLetter::markIsPaintedOverThePictureAndOnTheBareColour()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    // Blue, so mark pixels can be told apart from picture pixels.
    set.AddPicture(QStringLiteral("Apfel.png"), Qt::blue, QSize(700, 500));
    OpenGame<GameLetter> window;
    QWidget* bild = window->Bild();
    const QPoint centre = QRect(QPoint(0, 0), bild->size()).center();
    QCOMPARE(PixelAt(bild, centre), QColor(Qt::blue));
    QTest::keyClick(window.get(), Qt::Key_X);
    const QImage shot = bild->grab().toImage();
    // Expected place of the mark for this widget size and a 500x500 mark.
    const QRect mark = WrongMarkRect(bild->size(), QSize(500, 500));
    QCOMPARE(shot.pixelColor(centre), WrongColour);
    QCOMPARE(shot.pixelColor(mark.topLeft()), WrongColour);
    // Just outside the mark's top-left corner the picture still shows.
    QCOMPARE(shot.pixelColor(mark.topLeft() - QPoint(1, 1)), QColor(Qt::blue));
    // The timer action takes the mark away and the picture is whole again.
    window->ShowAnswer_Action();
    QCOMPARE(PixelAt(bild, centre), QColor(Qt::blue));

    // A picture that does not open: the mark on the bare colour.
    QFile::remove(set.Path(QStringLiteral("Apfel.png")));
    // The right key steps to a new picture, which now fails to open.
    QTest::keyClick(window.get(), Qt::Key_A);
    QVERIFY(!window->Spiel().AktPic().Image());
    QTest::keyClick(window.get(), Qt::Key_X);
    QCOMPARE(PixelAt(bild, centre), WrongColour);
    // Away from the centre, outside the mark, the widget shows the game's current colour.
    QCOMPARE(PixelAt(bild, QPoint(2, 2)), window->Spiel().AktFarbe());
}

void TestGameLetter::closingWhileTheMarkShowsSwitchesTheTimerOff()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    // QPointer turns null once the window is deleted, which the end checks.
    QPointer<GameLetter> window = GameLetter::Instance();
    QTest::keyClick(window.data(), Qt::Key_X);
    QPointer<QTimer> timer = window->ShowAnswer();
    QVERIFY(timer->isActive());
    // Closing while the mark shows must stop the one-shot timer.
    window->Schliessen();
    QVERIFY(!timer->isActive());
    // Runs the pending deferred deletions, so a window closed with deleteLater is gone by the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
}

QTEST_MAIN(TestGameLetter)
#include "test_game_letter.moc"
