// What the three single-picture windows share: the quit button, "Fullscreen", the canvas that
// follows the window, and keys and clicks reaching the game.
#include "GameKeypress.h"
#include "GameLetter.h"
#include "GameRandom.h"
#include "GameRules.h"
#include "Menu.h"
#include "SinglePictureFixture.h"

#include <QMenuBar>
#include <QTest>
#include <QTimer>

using namespace SinglePictureFixture;

namespace {

// Opens the window of a kind, runs a check on it and closes it.
template <class Check>
void WithWindow(int kind, Check check)
{
    // Kind 1 opens GameRandom, 2 GameKeypress and any other value GameLetter. Each window lives
    // only inside its branch, so it is closed as soon as the check returns. The cast hands every
    // check the common SinglePictureWindow, so one lambda serves all three kinds.
    if (kind == 1) {
        OpenGame<GameRandom> window;
        check(static_cast<SinglePictureWindow*>(window.get()));
    } else if (kind == 2) {
        OpenGame<GameKeypress> window;
        check(static_cast<SinglePictureWindow*>(window.get()));
    } else {
        OpenGame<GameLetter> window;
        check(static_cast<SinglePictureWindow*>(window.get()));
    }
}

// The quit button's distances from the window's right and bottom edges.
QPoint EndeDistances(SinglePictureWindow* window)
{
    // The button's rectangle in window coordinates: mapTo carries its origin up through its
    // parent, the canvas, into the window.
    const QRect button(window->EndeButton()->mapTo(window, QPoint(0, 0)), window->EndeButton()->size());
    // QRect's right() and bottom() are the last pixels inside, so width - 1 - right() counts the
    // free pixels beside the button. For example, a window 800 wide with the button's right() at
    // 784 gives a distance of 15.
    return QPoint(window->width() - 1 - button.right(), window->height() - 1 - button.bottom());
}

// Fullscreen is toggled through the menu command, so each call flips the state. A test that must
// leave the window as it found it calls this an even number of times.
void ToggleFullscreen()
{
    Menu::Instance()->Dispatch(QStringLiteral("AblageFullscreen"));
    QCoreApplication::processEvents(); // the canvas takes its new size
}

} // namespace

// Each test first builds a fake platform and a Set, then sets the GlobaleDaten preferences it
// depends on, and only then opens a window, so the window starts from those values.
class TestSinglePictureWindow : public QObject
{
    Q_OBJECT

private slots:
    void quitButtonKeepsItsCorner_data();
    void quitButtonKeepsItsCorner();
    void quitButtonHidden_data();
    void quitButtonHidden();
    void quitButtonShownQuits_data();
    void quitButtonShownQuits();
    void fullscreenTwiceRestoresAndCarriesOver();
    void controlFBringsAHiddenMenuBarBack();
    void pictureFollowsTheCanvas();
    void canvasCoversTheWholeWindowBeneathTheMenuBar();
    void keysReachTheGameWhereverTheyArrive();
    void windowManagerCannotCloseIt();
};

// Expected gaps between the quit button and the window's right and bottom edges. They differ by a
// pixel or two between the three kinds of game.
void TestSinglePictureWindow::quitButtonKeepsItsCorner_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("distances");
    QTest::newRow("Pictures by random") << 1 << QPoint(15, 13);
    QTest::newRow("Picture by Keypress") << 2 << QPoint(13, 13);
    QTest::newRow("Guess first letter") << 3 << QPoint(14, 12);
}

void TestSinglePictureWindow::quitButtonKeepsItsCorner()
{
    QFETCH(int, kind);
    QFETCH(QPoint, distances);
    ScopedFakePlatform fake;
    Set set(fake.get());
    GlobaleDaten::PrefZeigeEnde = true;
    WithWindow(kind, [&](SinglePictureWindow* window) {
        // The button is a fixed 56 x 51 and a child of the canvas. The checks after the toggle
        // show that these gaps hold when the canvas changes size with fullscreen.
        QCOMPARE(window->EndeButton()->size(), QSize(56, 51));
        QCOMPARE(window->EndeButton()->parentWidget(), window->Bild());
        QCOMPARE(EndeDistances(window), distances);
        ToggleFullscreen();
        QCOMPARE(EndeDistances(window), distances);
        ToggleFullscreen();
    });
}

void TestSinglePictureWindow::quitButtonHidden_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Pictures by random") << 1;
    QTest::newRow("Picture by Keypress") << 2;
}

// Hidden, the quit button's place is the window's like any other.
void TestSinglePictureWindow::quitButtonHidden()
{
    QFETCH(int, kind);
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    GlobaleDaten::PrefZeigeEnde = false;
    WithWindow(kind, [&](SinglePictureWindow* window) {
        // With the button hidden, a click at its centre reaches the canvas instead. No quit code
        // is recorded, and the rise in random draws shows that a picture step ran.
        QVERIFY(!window->EndeButton()->isVisible());
        const QPoint place = window->EndeButton()->geometry().center();
        // The button's colour must not be painted at its place while it is hidden.
        QVERIFY(PixelAt(window->Bild(), place) != QuitColour);
        const int draws = fake->randomCalls;
        QTest::mouseClick(window->Bild(), Qt::LeftButton, {}, place);
        QVERIFY(fake->quitCodes.isEmpty());
        QVERIFY(fake->randomCalls > draws); // a picture step
    });
}

void TestSinglePictureWindow::quitButtonShownQuits_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Pictures by random") << 1;
    QTest::newRow("Picture by Keypress") << 2;
    QTest::newRow("Guess first letter") << 3;
}

void TestSinglePictureWindow::quitButtonShownQuits()
{
    QFETCH(int, kind);
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"));
    GlobaleDaten::PrefZeigeEnde = true;
    WithWindow(kind, [&](SinglePictureWindow* window) {
        QVERIFY(window->EndeButton()->isVisible());
        const QPoint place = window->EndeButton()->geometry().center();
        QCOMPARE(PixelAt(window->Bild(), place), QuitColour);
        const int draws = fake->randomCalls;
        // (28, 25) is the centre of the 56 x 51 button in its own coordinates.
        QTest::mouseClick(window->EndeButton(), Qt::LeftButton, {}, QPoint(28, 25));
        // Exactly one quit is requested, with code 0.
        QCOMPARE(fake->quitCodes, QList<int>{0});
        QCOMPARE(fake->randomCalls, draws); // the window's click step did not follow
    });
}

void TestSinglePictureWindow::fullscreenTwiceRestoresAndCarriesOver()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    // The test starts windowed, so the first toggle enters fullscreen and the second one leaves
    // it.
    GlobaleDaten::PrefFullscreen = false;
    {
        OpenGame<GameRandom> window;
        QCoreApplication::processEvents(); // the window takes the screen's size
        QVERIFY(window->menuBar()->isVisible());
        QCOMPARE(window->Bild()->size(), window->size());
        ToggleFullscreen();
        QVERIFY(!window->menuBar()->isVisible());
        QVERIFY(GlobaleDaten::PrefFullscreen);
        QCOMPARE(window->Bild()->size(), window->size());
        QVERIFY(window->isFullScreen());
        ToggleFullscreen();
        QVERIFY(window->menuBar()->isVisible());
        QVERIFY(!GlobaleDaten::PrefFullscreen);
        QCOMPARE(window->Bild()->size(), window->size());
        // The third toggle leaves PrefFullscreen true when this block's window closes, which is
        // the state the next window must pick up.
        ToggleFullscreen();
    }
    // The next game window opens with the bar hidden.
    OpenGame<GameLetter> next;
    QCoreApplication::processEvents();
    QVERIFY(!next->menuBar()->isVisible());
    QCOMPARE(next->Bild()->size(), next->size());
}

void TestSinglePictureWindow::controlFBringsAHiddenMenuBarBack()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    GlobaleDaten::PrefFullscreen = true;
    OpenGame<GameKeypress> window;
    // The window must be active before the key click, so that Ctrl+F is delivered to it.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(!window->menuBar()->isVisible());
    // Ctrl+F leaves fullscreen from inside the game window, which clears the preference and shows
    // the menu bar.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(window->menuBar()->isVisible());
    QVERIFY(!GlobaleDaten::PrefFullscreen);
    QCOMPARE(window->Spiel().AktTaste(), QStringLiteral("A")); // a command, not a key of the game
}

void TestSinglePictureWindow::pictureFollowsTheCanvas()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    // A 4000 x 3000 picture is larger than the canvas, so it is always scaled down. The check is
    // repeated on the windowed, fullscreen and windowed-again canvas sizes.
    set.AddPicture(QStringLiteral("Apfel.png"), Qt::blue, QSize(4000, 3000));
    GlobaleDaten::PrefFullscreen = false;
    OpenGame<GameKeypress> window;
    auto check = [&] {
        QVERIFY(WaitForPicture(window->Spiel()));
        const QSize canvas = window->Bild()->size();
        const QRect place = GameRules::FitRect(canvas, QSize(4000, 3000));
        // The scaled image must be the size that FitRect gives for the current canvas, not the
        // size from the previous layout.
        QCOMPARE(window->Spiel().AktPic().Image()->size(), place.size());
        const QImage shot = window->Bild()->grab().toImage();
        QCOMPARE(shot.pixelColor(place.topLeft()), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(place.bottomRight()), QColor(Qt::blue));
        // Blue at both corners of place, and no blue one pixel to the left or right, pins the
        // picture to exactly that rectangle.
        QVERIFY(shot.pixelColor(place.topLeft() - QPoint(1, 0)) != QColor(Qt::blue));
        QVERIFY(shot.pixelColor(place.bottomRight() + QPoint(1, 0)) != QColor(Qt::blue));
    };
    check();
    ToggleFullscreen();
    check();
    ToggleFullscreen();
    check();
}

// The canvas covers the whole window, and the menu bar, where it shows, lies over its top: a
// picture is fitted into the whole window, as the board games lay out on the whole window.
void TestSinglePictureWindow::canvasCoversTheWholeWindowBeneathTheMenuBar()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Turm.png"), Qt::blue, QSize(400, 2000));
    // Every draw returns 0.0, and a draw of 0.0 picks Rot, so the background around the picture is
    // Rot.
    fake->fallbackRandom = 0.0; // Rot
    GlobaleDaten::PrefFullscreen = false;
    OpenGame<GameRandom> window;
    QVERIFY(WaitForPicture(window->Spiel()));
    QVERIFY(window->menuBar()->isVisible());
    QCOMPARE(QRect(window->Bild()->mapTo(window.get(), QPoint(0, 0)), window->Bild()->size()), window->rect());

    // A 400 x 2000 picture is tall, so the height binds: it fills the window's full height and
    // leaves Rot margins at the left and right.
    const QRect place = GameRules::FitRect(window->size(), QSize(400, 2000));
    QCOMPARE(place.height(), window->height());
    const QImage shot = window->grab().toImage();
    const int y = window->height() / 2;
    QCOMPARE(shot.pixelColor(place.left(), y), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(place.right(), y), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(place.left() - 1, y), GlobaleDaten::Rot);
    QCOMPARE(shot.pixelColor(place.right() + 1, y), GlobaleDaten::Rot);
    // Blue in the window's last row shows that the picture reaches the bottom, fitted into the
    // whole window rather than the area below the bar.
    QCOMPARE(shot.pixelColor(place.center().x(), window->height() - 1), QColor(Qt::blue));
    // The bar shows over the picture's top.
    const QWidget* bar = window->menuBar();
    QCOMPARE(bar->mapTo(window.get(), QPoint(0, 0)), QPoint(0, 0));
    // Halfway down the bar the pixel is not blue, because the bar is drawn over the picture's top.
    QVERIFY(shot.pixelColor(place.center().x(), bar->height() / 2) != QColor(Qt::blue));
}

void TestSinglePictureWindow::keysReachTheGameWhereverTheyArrive()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    GlobaleDaten::PrefZeigeEnde = true;
    OpenGame<GameKeypress> window;
    // Neither the canvas nor the button takes focus, yet keys sent to the window, the canvas or
    // the button all reach the game.
    QCOMPARE(window->Bild()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(window->EndeButton()->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    // Tab reaches the game as character 9, and the Left arrow below as character 28.
    QCOMPARE(window->Spiel().AktTaste(), QString(QChar(9)));
    QTest::keyClick(window->Bild(), 'q');
    QCOMPARE(window->Spiel().AktTaste(), QStringLiteral("q"));
    QTest::keyClick(window->EndeButton(), Qt::Key_Left);
    QCOMPARE(window->Spiel().AktTaste(), QString(QChar(28)));
    // Draws are counted before Shift, so the comparison shows that a lone modifier starts no step.
    const int draws = fake->randomCalls;
    QTest::keyClick(window.get(), Qt::Key_Shift);
    QCOMPARE(fake->randomCalls, draws); // a modifier alone is no key
}

void TestSinglePictureWindow::windowManagerCannotCloseIt()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    OpenGame<GameRandom> window;
    // close() returns false because the close is refused. The window stays visible, its AutoPlay
    // timer keeps running, and it offers no close button.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QVERIFY(window->AutoPlay()->isActive());
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

QTEST_MAIN(TestSinglePictureWindow)
#include "test_single_picture_window.moc"
