// The window of "Guess Numbers": its controls as built, the play through its handlers, and
// what it paints.
#include "FakePlatform.h"
#include "GameNumbers.h"
#include "GameRules.h"
#include "GlobaleDaten.h"
#include "PictureStorageFixture.h"
#include "TestFixtures.h"
#include "WorkersBusyFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Waits until the turn's picture is prepared (or found to be none), as it is a moment after the
// turn began.
bool TurnPrepared(const GameNumbers& window)
{
    return QTest::qWaitFor([&window] {
        const std::int64_t index = window.Spiel().AktBild;
        if (index < 0 || index >= GlobaleDaten::BildAnzahl)
            return true;
        return window.Bilder().Box() == window.Bild(1)->size()
               && window.Bilder().StandVon(GlobaleDaten::BildPfad[std::size_t(index)]) != BoardPictures::Stand::Unterwegs;
    }, TestFixtures::PatienceMs);
}

QList<int> SichtbarePlaetze(const GameNumbers& window)
{
    QList<int> places;
    for (int k = 1; k <= 15; ++k)
        if (window.Bild(k)->isVisibleTo(window.centralWidget()))
            places << k;
    return places;
}

QList<int> SichtbareKnoepfe(const GameNumbers& window)
{
    QList<int> buttons;
    for (int i = 1; i <= 9; ++i)
        if (window.RateZahl(i)->isVisibleTo(window.centralWidget()))
            buttons << i;
    return buttons;
}

QList<int> AlleKnoepfeAusser(QList<int> hidden)
{
    QList<int> buttons;
    for (int i = 1; i <= 9; ++i)
        if (!hidden.contains(i))
            buttons << i;
    return buttons;
}

// Where a control stands in the window's coordinates.
QRect PlaceInWindow(const GameNumbers& window, const QWidget* control)
{
    return QRect(control->mapTo(&window, QPoint(0, 0)), control->size());
}

// Every canvas and button stands where the layout puts it in the window.
void VerifyLayout(const GameNumbers& window, const ZahlenLayout& expected)
{
    QCOMPARE(window.Spiel().LetztBildGroesse, expected.bildSeite);
    for (int k = 1; k <= 15; ++k)
        QCOMPARE(PlaceInWindow(window, window.Bild(k)), expected.bild[k]);
    for (int i = 1; i <= 9; ++i) {
        QCOMPARE(PlaceInWindow(window, window.RateZahl(i)), expected.knopf[i]);
        QCOMPARE(window.RateZahl(i)->font().pixelSize(), int(expected.knopfSeite));
    }
}

// Every shown canvas is filled by the turn's picture, and the window shows between them;
// the menu bar, while it shows, lies over the top of the window. A scaled picture may end a
// pixel short of the right and bottom edges (its size is cut toward zero).
void VerifyPicturesFillTheShownCanvases(GameNumbers& window)
{
    window.grab(); // a paint takes the places' new size, for which the picture is prepared
    QVERIFY(TurnPrepared(window));
    const QImage shot = window.grab().toImage();
    const QColor background = window.palette().color(QPalette::Window);
    const QRect underTheBar(0, 0, window.width(), window.centralWidget()->y());
    for (int k = 1; k <= 15; ++k) {
        if (!window.Bild(k)->isVisibleTo(&window))
            continue;
        const QRect place = PlaceInWindow(window, window.Bild(k));
        const QPoint inside[] = {place.topLeft(), place.center(), place.bottomRight() - QPoint(1, 1)};
        for (const QPoint p : inside) {
            if (!underTheBar.contains(p))
                QCOMPARE(shot.pixelColor(p), QColor(Qt::green));
        }
        const QPoint outside[] = {place.bottomLeft() + QPoint(-1, 0), place.bottomRight() + QPoint(1, 1)};
        for (const QPoint p : outside)
            QCOMPARE(shot.pixelColor(p), background);
    }
}

void VerifyHintTimerWaits(const GameNumbers& window)
{
    QVERIFY(window.ShowAnswer()->isActive());
    QVERIFY(window.ShowAnswer()->isSingleShot());
    QCOMPARE(window.ShowAnswer()->interval(), 10000);
    QCOMPARE(window.ShowAnswer()->timerType(), Qt::PreciseTimer);
}

} // namespace

class TestNumbersWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestFixtures::ResetProgramState();
        platform_ = std::make_unique<ScopedFakePlatform>();
        QVERIFY(dir_.isValid());
    }

    void cleanup()
    {
        if (open_)
            open_->Schliessen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!open_);
        platform_.reset();
    }

    void controlsStandAtTheirDesignValuesBeforeOpening()
    {
        GameNumbers window;
        QWidget* area = window.centralWidget();

        // Built out of index order: canvases 1, 2, 6-9, 3-5, the buttons, then canvases 10-15.
        QStringList order;
        for (QObject* child : area->children()) {
            if (auto* canvas = qobject_cast<GameNumbersBild*>(child))
                order << QStringLiteral("B%1").arg(canvas->Index());
            else if (auto* button = qobject_cast<GameNumbersRateZahl*>(child))
                order << QStringLiteral("R%1").arg(button->Index());
        }
        QCOMPARE(order.join(' '), QStringLiteral("B1 B2 B6 B7 B8 B9 B3 B4 B5 R1 R2 R3 R4 R5 R6 R7 R8 R9 "
                                                 "B10 B11 B12 B13 B14 B15"));

        QCOMPARE(window.Bild(0), nullptr);
        QCOMPARE(window.Bild(16), nullptr);
        QCOMPARE(window.RateZahl(0), nullptr);
        QCOMPARE(window.RateZahl(10), nullptr);

        for (int k = 1; k <= 15; ++k) {
            GameNumbersBild* canvas = window.Bild(k);
            QVERIFY(canvas);
            QCOMPARE(int(canvas->Index()), k);
            QCOMPARE(canvas->objectName(), QStringLiteral("Bild"));
            QCOMPARE(canvas->geometry(), QRect(5 + 140 * ((k - 1) % 5), 5 + 140 * ((k - 1) / 5), 120, 120));
            QVERIFY(canvas->isVisibleTo(area));
            QCOMPARE(canvas->focusPolicy(), Qt::NoFocus);
            QVERIFY(!canvas->autoFillBackground());
        }
        for (int i = 1; i <= 9; ++i) {
            GameNumbersRateZahl* button = window.RateZahl(i);
            QVERIFY(button);
            QCOMPARE(int(button->Index()), i);
            QCOMPARE(button->objectName(), QStringLiteral("RateZahl"));
            QCOMPARE(button->geometry(), QRect(6 + 76 * (i - 1), 425, 70, 70));
            QCOMPARE(button->text(), QString::number(i));
            QVERIFY(button->font().bold());
            QCOMPARE(button->font().pixelSize(), 25);
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(button->isVisibleTo(area));
        }
        VerifyHintTimerWaits(window);
        QCOMPARE(window.ShowAnswer()->objectName(), QStringLiteral("ShowAnswer"));
    }

    void openingLaysOutAndShowsTheFirstTurn()
    {
        GlobaleDaten::PrefFullscreen = true;
        // Number 6 (r 0.6), no picture in the set, places 3, 4, 4 -> 5, 11, 14, 14 -> 15.
        (*platform_)->randoms = {0.6, 0.0, 0.15, 0.2, 0.2, 0.7, 0.9, 0.9};
        open_ = GameNumbers::Instance();
        QCOMPARE(GameNumbers::Instance(), open_.data());
        GameNumbers& window = *open_;

        QVERIFY(!window.menuBar()->isVisible());
        QCOMPARE(int(window.Spiel().AktZahl), 6);
        QCOMPARE(SichtbarePlaetze(window), (QList<int>{3, 4, 5, 11, 14, 15}));
        QCOMPARE(SichtbareKnoepfe(window), AlleKnoepfeAusser({}));
        VerifyHintTimerWaits(window);

        // Laid out for the window, which covers the 1440 x 900 screen.
        QCOMPARE(window.size(), QSize(1440, 900));
        VerifyLayout(window, BerechneZahlenLayout(1440, 900, 0));
        QCOMPARE(PlaceInWindow(window, window.Bild(1)), QRect(7, 7, 232, 232));
        QCOMPARE(PlaceInWindow(window, window.RateZahl(9)), QRect(1279, 741, 152, 152));
    }

    // The layout reads the window's size and places the controls in window coordinates, with
    // the menu bar lying over the window's top while it shows (the rows' 15-pixel offset keeps
    // the top row clear of it), also in a first layout right after the bar came or went. A
    // toggle keeps the window's size and so the picture side: nothing moves in the window,
    // and the rows keep the offset of the last layout.
    void layoutStandsInTheWindowUnderTheMenuBar_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("barHidden");

        for (const QSize size : {QSize(1440, 900), QSize(1024, 768), QSize(1920, 1080)}) {
            const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow(name + ", bar shown") << size << false;
            QTest::newRow(name + ", bar hidden") << size << true;
        }
    }

    void layoutStandsInTheWindowUnderTheMenuBar()
    {
        QFETCH(QSize, size);
        QFETCH(bool, barHidden);

        // A one-colour square picture larger than any place: it fills every shown canvas.
        GlobaleDaten::BildAnzahl = 1;
        GlobaleDaten::BildPfad[0] = TestFixtures::WritePng(dir_.filePath("green.png"), QSize(400, 400), Qt::green);
        GlobaleDaten::PrefFullscreen = barHidden;
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        if (window.size() != size) {
            // Another screen size: the window takes it, then opens again right after the bar
            // came or went, as when the game starts.
            window.showNormal();
            window.setGeometry(QRect(QPoint(0, 0), size));
            QCoreApplication::processEvents();
            window.menuBar()->setVisible(barHidden);
            window.Initialize();
        }
        QCOMPARE(window.size(), size);
        QCOMPARE(window.menuBar()->isVisible(), !barHidden);
        const ZahlenLayout expected = BerechneZahlenLayout(size.width(), size.height(), barHidden ? 0 : 15);
        VerifyLayout(window, expected);
        VerifyPicturesFillTheShownCanvases(window);

        for (bool hidden : {!barHidden, barHidden}) {
            QVERIFY(!window.AblageFullscreen_Action());
            QCOMPARE(window.menuBar()->isVisible(), !hidden);
            QCOMPARE(GlobaleDaten::PrefFullscreen, hidden);
            VerifyLayout(window, expected);
            // Once the window has settled, its paints move nothing either.
            QCoreApplication::processEvents();
            VerifyPicturesFillTheShownCanvases(window);
            VerifyLayout(window, expected);
        }
    }

    void openingAlwaysLaysOutAnew()
    {
        GlobaleDaten::PrefFullscreen = true;
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        const std::int64_t side = window.Spiel().LetztBildGroesse;
        // Controls thrown out of place with a remembered side that matches: a paint keeps them,
        // opening again does not.
        window.Bild(1)->setGeometry(0, 0, 1, 1);
        window.Event_Paint();
        QCOMPARE(window.Bild(1)->geometry(), QRect(0, 0, 1, 1));
        window.Initialize();
        QCOMPARE(window.Spiel().LetztBildGroesse, side);
        QCOMPARE(PlaceInWindow(window, window.Bild(1)), QRect(7, 7, int(side), int(side)));
    }

    void clickOnAButtonGuesses()
    {
        const QString sound = TestFixtures::WriteWav(dir_.filePath("ja.wav"));
        GlobaleDaten::PrefTonAusgabe = true;
        GlobaleDaten::TonAnzahl = 1;
        GlobaleDaten::TonPfad[0] = sound;
        (*platform_)->randoms = {0.25}; // number 3
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        QCOMPARE(int(window.Spiel().AktZahl), 3);

        window.ShowAnswer()->start(4000); // part of the wait gone
        QTest::mousePress(window.RateZahl(8), Qt::LeftButton);
        QTest::mousePress(window.RateZahl(2), Qt::LeftButton);
        QCOMPARE(SichtbareKnoepfe(window), AlleKnoepfeAusser({2, 8}));
        // A wrong answer does not restart the wait.
        QCOMPARE(window.ShowAnswer()->interval(), 4000);
        QVERIFY((*platform_)->triedSounds.isEmpty());

        // The set's one sound, then next: number 9, places 8, then 1 and each later copy on to
        // the next free place.
        (*platform_)->randoms = {0.0, 0.99, 0.0, 0.5};
        QTest::mousePress(window.RateZahl(3), Qt::LeftButton);
        QCOMPARE((*platform_)->playedSounds, QStringList{sound});
        QCOMPARE(int(window.Spiel().AktZahl), 9);
        QCOMPARE(SichtbarePlaetze(window), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(SichtbareKnoepfe(window), AlleKnoepfeAusser({}));
        VerifyHintTimerWaits(window);
    }

    void keyGuesses_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QList<int>>("hidden");

        QTest::newRow("right digit") << int(Qt::Key_4) << "4" << false << true << QList<int>{};
        QTest::newRow("right keypad digit") << int(Qt::Key_4) << "4" << true << true << QList<int>{};
        QTest::newRow("wrong digit") << int(Qt::Key_7) << "7" << false << false << QList<int>{7};
        QTest::newRow("wrong keypad digit") << int(Qt::Key_1) << "1" << true << false << QList<int>{1};
        QTest::newRow("zero") << int(Qt::Key_0) << "0" << false << false << QList<int>{};
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << false << false << QList<int>{};
        QTest::newRow("return") << int(Qt::Key_Return) << "\r" << false << false << QList<int>{};
    }

    void keyGuesses()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, keypad);
        QFETCH(bool, right);
        QFETCH(QList<int>, hidden);

        (*platform_)->randoms = {0.4}; // number 4
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        const int zug = window.Spiel().Zug();
        QCOMPARE(int(window.Spiel().AktZahl), 4);

        QKeyEvent press(QEvent::KeyPress, key, keypad ? Qt::KeypadModifier : Qt::NoModifier, text);
        QApplication::sendEvent(&window, &press);
        QCOMPARE(window.Spiel().Zug(), right ? zug + 1 : zug);
        QCOMPARE(SichtbareKnoepfe(window), AlleKnoepfeAusser(hidden));
        if (!right)
            QCOMPARE(int(window.Spiel().AktZahl), 4);

        // A key that reaches a canvas counts the same.
        if (!right && !hidden.isEmpty()) {
            QVERIFY(!window.Bild_KeyDown(window.Bild(1), QStringLiteral("9")));
            QCOMPARE(SichtbareKnoepfe(window), AlleKnoepfeAusser(hidden << 9));
        }
    }

    void hintTimerTakesAWrongNumberAtATime()
    {
        (*platform_)->randoms = {0.5}; // number 5
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        (*platform_)->randoms = {0.5}; // hints start at 5, the right number: 6 goes first
        (*platform_)->fallbackRandom = 0.5;
        QList<int> gone;
        for (int expected : {6, 7, 8, 9, 1, 2, 3, 4}) {
            window.ShowAnswer_Action();
            gone << expected;
            QCOMPARE(SichtbareKnoepfe(window), AlleKnoepfeAusser(gone));
            VerifyHintTimerWaits(window);
        }
        // The right button alone: the next hint hides nothing and leaves the timer off.
        window.ShowAnswer()->stop();
        window.ShowAnswer_Action();
        QCOMPARE(SichtbareKnoepfe(window), QList<int>{5});
        QVERIFY(!window.ShowAnswer()->isActive());
    }

    void fullscreenFlipsTheBarAndLaysOutAgain()
    {
        GlobaleDaten::PrefFullscreen = false;
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        QVERIFY(window.menuBar()->isVisible());
        const QList<int> places = SichtbarePlaetze(window);

        window.Spiel().LetztBildGroesse = 1; // any side but the present one
        QVERIFY(!window.AblageFullscreen_Action());
        QVERIFY(GlobaleDaten::PrefFullscreen);
        QVERIFY(!window.menuBar()->isVisible());
        // Laid out at once, for the window's size and the rows without the offset.
        VerifyLayout(window, BerechneZahlenLayout(1440, 900, 0));
        // The turn goes on.
        QCOMPARE(SichtbarePlaetze(window), places);
        VerifyHintTimerWaits(window);

        QVERIFY(!window.AblageFullscreen_Action());
        QVERIFY(!GlobaleDaten::PrefFullscreen);
        QVERIFY(window.menuBar()->isVisible());
    }

    void closingStopsTheHintTimer()
    {
        open_ = GameNumbers::Instance();
        QPointer<QTimer> timer = open_->ShowAnswer();
        QVERIFY(timer->isActive());
        open_->Schliessen();
        QVERIFY(!timer->isActive());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!open_);
        // The next use builds a new window with a fresh turn and all nine buttons.
        open_ = GameNumbers::Instance();
        QCOMPARE(SichtbareKnoepfe(*open_), AlleKnoepfeAusser({}));
    }

    void paintsThePictureOnExactlyTheTurnsPlaces()
    {
        GlobaleDaten::PrefFullscreen = true;
        GlobaleDaten::BildAnzahl = 2;
        GlobaleDaten::BildPfad[0] = TestFixtures::WritePng(dir_.filePath("a.png"), QSize(10, 10), Qt::blue);
        GlobaleDaten::BildPfad[1] = TestFixtures::WritePng(dir_.filePath("b.png"), QSize(40, 40), Qt::red);
        // Number 5, picture 1, places 1, 7, 7 -> 8, 13, 15.
        (*platform_)->randoms = {0.55, 0.9, 0.0, 0.4, 0.4, 0.8, 0.95};
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        QCOMPARE(int(window.Spiel().AktZahl), 5);
        QCOMPARE(int(window.Spiel().AktBild), 1);
        // Prepared once for the turn: the file can go, the picture stays.
        QVERIFY(TurnPrepared(window));
        QVERIFY(QFile::remove(GlobaleDaten::BildPfad[1]));

        const QImage shot = window.grab().toImage();
        const QPoint origin = window.centralWidget()->mapTo(&window, QPoint(0, 0));
        QList<int> red;
        for (int k = 1; k <= 15; ++k) {
            const QRect place = window.Bild(k)->geometry().translated(origin);
            const QColor centre = shot.pixelColor(place.center());
            if (centre == QColor(Qt::red))
                red << k;
            // No background of its own: the corner of every place shows the window.
            QCOMPARE(shot.pixelColor(place.topLeft() + QPoint(1, 1)), window.palette().color(QPalette::Window));
        }
        QCOMPARE(red, (QList<int>{1, 7, 8, 13, 15}));
        QCOMPARE(red.size(), int(window.Spiel().AktZahl));

        // A right answer: every place of the new turn shows the new picture, also a place
        // that stays visible from the last turn (1).
        (*platform_)->randoms = {0.3, 0.0, 0.0, 0.2, 0.6};  // number 3, picture 0, places 1, 4, 10
        QTest::mousePress(window.RateZahl(5), Qt::LeftButton);
        QVERIFY(TurnPrepared(window));
        const QImage next = window.grab().toImage();
        QList<int> blue;
        for (int k = 1; k <= 15; ++k)
            if (next.pixelColor(window.Bild(k)->geometry().translated(origin).center()) == QColor(Qt::blue))
                blue << k;
        QCOMPARE(blue, (QList<int>{1, 4, 10}));
    }

    // A turn whose picture is not prepared yet begins at once and shows its places empty; the
    // picture appears as soon as it is ready, prepared at the size of a place.
    void turnPictureShowsOnceReady()
    {
        GlobaleDaten::PrefFullscreen = true;
        GlobaleDaten::BildAnzahl = 1;
        GlobaleDaten::BildPfad[0] = TestFixtures::WritePng(dir_.filePath("big.png"), QSize(2400, 1600), Qt::red);
        (*platform_)->randoms = {0.99, 0.0}; // number 9, picture 0
        WorkersBusy busy;
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        QVERIFY(window.AktPic().isNull());
        const QPoint origin = window.centralWidget()->mapTo(&window, QPoint(0, 0));
        const QRect place = window.Bild(1)->geometry().translated(origin);
        QCOMPARE(window.grab().toImage().pixelColor(place.center()), window.palette().color(QPalette::Window));
        busy.Release();
        QTRY_VERIFY_WITH_TIMEOUT(!window.AktPic().isNull(), TestFixtures::PatienceMs);
        QCOMPARE(window.AktPic().size(), GameRules::FitRect(window.Bild(1)->size(), QSize(2400, 1600)).size());
        QCOMPARE(window.grab().toImage().pixelColor(place.center()), QColor(Qt::red));
    }

    // The turn's picture shows as stored: an 8-bit palette picture equals on screen the whole
    // picture in 32-bit colour scaled smoothly to its place.
    void pictureShowsAsStored()
    {
        GlobaleDaten::PrefFullscreen = true;
        GlobaleDaten::BildAnzahl = 1;
        const QSize full(900, 600);
        GlobaleDaten::BildPfad[0] = TestFixtures::WriteFile(dir_.filePath("palette.png"),
                                                            PictureStorage::Png(full, PictureStorage::Palette, 8));
        (*platform_)->randoms = {0.99, 0.0}; // number 9, picture 0
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        QVERIFY(TurnPrepared(window));
        const QRect drawn = GameRules::FitRect(window.Bild(1)->size(), full);
        const QImage shot = window.Bild(1)->grab().toImage().copy(drawn);
        const PictureStorage::Difference d =
            PictureStorage::Compare(shot, PictureStorage::Reference(GlobaleDaten::BildPfad[0], drawn.size()));
        QVERIFY2(d.max <= 1, qPrintable(QStringLiteral("mean %1, largest %2").arg(d.mean).arg(d.max)));
    }

    void missingPicturesLeaveThePlacesEmpty_data()
    {
        QTest::addColumn<int>("bildAnzahl");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("empty set") << 0 << QByteArray();
        QTest::newRow("not a picture") << 1 << QByteArray("no picture here");
    }

    void missingPicturesLeaveThePlacesEmpty()
    {
        QFETCH(int, bildAnzahl);
        QFETCH(QByteArray, bytes);

        GlobaleDaten::PrefFullscreen = true;
        GlobaleDaten::BildAnzahl = bildAnzahl;
        GlobaleDaten::BildPfad[0] = TestFixtures::WriteFile(dir_.filePath("x.png"), bytes);
        (*platform_)->randoms = {0.99, 0.9}; // number 9; for the empty set picture -1
        open_ = GameNumbers::Instance();
        GameNumbers& window = *open_;
        QCOMPARE(SichtbarePlaetze(window).size(), 9);
        QVERIFY(window.AktPic().isNull());

        const QImage shot = window.grab().toImage();
        const QPoint origin = window.centralWidget()->mapTo(&window, QPoint(0, 0));
        const QColor background = window.palette().color(QPalette::Window);
        for (int k = 1; k <= 15; ++k)
            QCOMPARE(shot.pixelColor(window.Bild(k)->geometry().translated(origin).center()), background);

        // The game goes on: guesses and hints work.
        window.ShowAnswer_Action();
        QCOMPARE(SichtbareKnoepfe(window).size(), 8);
        (*platform_)->randoms = {0.0};
        window.Event_KeyDown(QStringLiteral("9"));
        QCOMPARE(int(window.Spiel().AktZahl), 1);
        QCOMPARE(SichtbareKnoepfe(window).size(), 9);
    }

private:
    std::unique_ptr<ScopedFakePlatform> platform_;
    QTemporaryDir dir_;
    QPointer<GameNumbers> open_;
};

// The screen is 1440 x 900, the size of the layout's first examples.
int main(int argc, char** argv)
{
    TestNumbersWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestFixtures::RunOnOffscreenScreen(test, QSize(1440, 900), argc, argv);
}
#include "test_numbers_window.moc"
