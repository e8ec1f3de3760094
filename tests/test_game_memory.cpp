// The memory window: its cards and timer, the board it opens with, the layout in the window,
// clicks on real cards, the timer and what the cards show on screen.
#include "FakePlatform.h"
#include "FileChanges.h"
#include "GameMemory.h"
#include "GameRules.h"
#include "GlobaleDaten.h"
#include "PictureStorageFixture.h"
#include "WorkersBusyFixture.h"
#include "Pictures.h"
#include "TestFixtures.h"

#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <map>

namespace {

// The colour of picture i of the fixture set: distinct from the four card colours and green.
QColor PictureColour(int i)
{
    return QColor(QColor::fromHsv((i * 37) % 360, 255, 40 + (i % 5) * 30).rgb());
}

QRect DesignPlace(int k)
{
    return QRect(5 + 40 * (k % 8), k / 8 == 2 ? 86 : 5 + 40 * (k / 8), 35, 35);
}

} // namespace

class TestGameMemory : public QObject
{
    Q_OBJECT

private:
    ScopedFakePlatform platform_;
    QTemporaryDir dir_;

    // Opens the window for a set of `pictures` pictures (each 200 x 100 of its own colour),
    // of which the one numbered `broken`, if any, is a file that is no picture, and waits until
    // the deal's pictures are prepared.
    GameMemory* Open(int pictures, int kind, int broken = -1)
    {
        WriteSet(pictures, kind, broken);
        GameMemory* window = Show();
        DealPrepared(window);
        return window;
    }

    void WriteSet(int pictures, int kind, int broken = -1)
    {
        GlobaleDaten::AktSpielArt = kind;
        GlobaleDaten::BildAnzahl = pictures;
        for (int i = 0; i < pictures; ++i) {
            const QString path = dir_.filePath(QStringLiteral("set/Bild%1.png").arg(i));
            GlobaleDaten::BildPfad[std::size_t(i)] = i == broken
                ? TestFixtures::WriteFile(path, "no picture")
                : TestFixtures::WritePng(path, QSize(200, 100), PictureColour(i));
        }
    }

    static GameMemory* Show()
    {
        GameMemory* window = GameMemory::Instance();
        QCoreApplication::processEvents(); // the full-screen size arrives from the platform
        window->grab();                    // a paint lays the board out for that size
        return window;
    }

    // Waits until the deal's pictures are prepared for the cards, as they are once the deal has
    // been on screen a moment.
    static void DealPrepared(GameMemory* window)
    {
        const bool prepared = QTest::qWaitFor([window] {
            for (std::int64_t k = 0; k < window->Spiel().MemoryAnzahl; ++k) {
                const std::int64_t nr = window->Spiel().Bilder[std::size_t(k)];
                const QString path = GlobaleDaten::BildPfad[std::size_t(nr)];
                if (window->Bilder().Box() != window->Bild(k)->size()
                    || window->Bilder().StandVon(path) == BoardPictures::Stand::Unterwegs)
                    return false;
            }
            return true;
        }, TestFixtures::PatienceMs);
        QVERIFY(prepared);
    }

    // The window's pixel at point p of card k.
    static QColor Pixel(GameMemory* window, int k, QPoint p)
    {
        const QImage shot = window->grab().toImage();
        return shot.pixelColor(window->Bild(k)->mapTo(window, p));
    }

    static QColor Background(GameMemory* window)
    {
        return window->palette().color(QPalette::Window);
    }

    static void Click(GameMemory* window, int k)
    {
        QTest::mouseClick(window->Bild(k), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        platform_->resourcesFolder = dir_.filePath(QStringLiteral("Resources"));
    }

    void init()
    {
        TestFixtures::ResetProgramState();
        GlobaleDaten::SetzeFarben();
        platform_->messages.clear();
        platform_->playedSounds.clear();
        platform_->randoms.clear();
        platform_->fallbackRandom = 0.0; // start 0, steps of 0, colour Rot
        // The card back: 20 x 20 blue, smaller than any card here.
        TestFixtures::WritePng(dir_.filePath(QStringLiteral("Resources/Rueckseite.png")), QSize(20, 20), Qt::blue);
    }

    void cleanup()
    {
        // Not through the accessor, which would build a window when none is open.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<GameMemory*>(widget))
                window->Schliessen();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void tooFewPicturesShowTheMessageAndNoBoard()
    {
        GameMemory* window = Open(5, 5);
        QCOMPARE(platform_->messages,
                 QStringList{QStringLiteral("You need at least 6 pictures for this game.\r\r"
                                            "Please, put the sufficient number of pictures into the set.")});
        QCOMPARE(window->Spiel().MemoryAnzahl, 0);
        // All 48 cards are built, in order, and stay as designed.
        for (int k = 0; k < 48; ++k) {
            MemoryBild* card = window->Bild(k);
            QVERIFY(card);
            QCOMPARE(card->Index(), k);
            QCOMPARE(card->geometry(), DesignPlace(k));
            QVERIFY(card->isVisible());
            QVERIFY(card->isEnabled());
            QCOMPARE(card->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(window->Bild(48), nullptr);
        QCOMPARE(window->Bild(-1), nullptr);
        QCOMPARE(window->centralWidget()->findChildren<MemoryBild*>().size(), 48);
        // Nothing is painted, not even the card back, and the window stays open.
        QCOMPARE(Pixel(window, 0, QPoint(5, 5)), Background(window));
        QVERIFY(window->isVisible());
        // A click deals an empty board and opens nothing.
        Click(window, 9);
        QCOMPARE(window->Spiel().CalcOffenAnzahl(), 0);
        QCOMPARE(platform_->messages.size(), 1);
    }

    // The message stands over the window's own colour: the window has put its frame on the
    // screen before the message opens. It used to open before the window painted anything (over
    // a black screen, on a bare X server), the window's colour coming only after OK.
    void tooFewPicturesShowTheMessageOverTheWindowsColour()
    {
        WriteSet(5, 4);
        QImage screenAtMessage;
        platform_->whileMessageShows = [&screenAtMessage](const QString&) {
            GameMemory* window = GameMemory::Instance(); // the window being opened
            screenAtMessage = window->screen()->grabWindow(window->winId()).toImage();
        };
        GameMemory* window = GameMemory::Instance();
        platform_->whileMessageShows = {};
        QCOMPARE(platform_->messages.size(), 1);
        QCOMPARE(screenAtMessage.size(), window->size());
        const int w = window->width();
        const int h = window->height();
        for (const QPoint& p : {QPoint(0, h - 1), QPoint(w / 2, h / 2), QPoint(w - 1, h / 2)})
            QCOMPARE(screenAtMessage.pixelColor(p), Background(window));
    }

    // A picture changed on disk while the window is open shows its new content the next time a
    // card shows it: here rewritten in place with its size and modification time kept. The board
    // used to keep every picture by its path for as long as its window was open.
    void pictureChangedOnDiskShowsAnewWhenTheCardShowsIt()
    {
        WriteSet(6, 4);
        const QSize size(200, 100);
        const QString path = TestFixtures::WriteFile(dir_.filePath(QStringLiteral("set/Bild0.bmp")),
                                                     FileChanges::BmpBytes(size, PictureColour(0)));
        GlobaleDaten::BildPfad[0] = path;
        GameMemory* window = Show();
        DealPrepared(window);
        Click(window, 0); // steps of 0: cards 0 and 1 hold picture 0
        const QPoint middle = GameRules::FitRect(window->Bild(0)->size(), size).center();
        QCOMPARE(Pixel(window, 0, middle), PictureColour(0));
        Click(window, 0); // turned back

        QVERIFY(FileChanges::RewriteKeepingTimes(path, FileChanges::BmpBytes(size, Qt::black)));
        Click(window, 0);
        QTRY_COMPARE_WITH_TIMEOUT(Pixel(window, 0, middle), QColor(Qt::black), TestFixtures::PatienceMs);
        Click(window, 1); // the pair, shown for the first time since
        QCOMPARE(Pixel(window, 1, middle), QColor(Qt::black));
    }

    void timerIsBuiltOffWithItsPeriod()
    {
        GameMemory* window = Open(6, 4);
        QTimer* timer = window->ShowAnswer();
        QVERIFY(timer);
        QCOMPARE(timer->objectName(), QStringLiteral("ShowAnswer"));
        QCOMPARE(timer->interval(), 2000);
        QVERIFY(!timer->isActive());
        QCOMPARE(window->findChild<QTimer*>(QStringLiteral("ShowAnswer")), timer);
    }

    // The accessor hands out the window being opened: opening builds exactly one.
    void openingBuildsOneWindow()
    {
        GameMemory* window = Open(6, 4);
        QCOMPARE(GameMemory::Instance(), window);
        int windows = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows += qobject_cast<GameMemory*>(w) && w->isVisible() ? 1 : 0;
        QCOMPARE(windows, 1);
    }

    // Switching between the small and the big board closes the window and opens a new one at
    // once; the closed window must not be handed out again while it waits to be deleted.
    void aClosedWindowIsNotHandedOutAgain()
    {
        GameMemory* small = Open(30, 4);
        QCOMPARE(small->Spiel().MemoryAnzahl, 12);
        small->Schliessen();
        GlobaleDaten::AktSpielArt = 5;
        GameMemory* big = GameMemory::Instance();
        QVERIFY(big != small);
        QCOMPARE(big->Spiel().MemoryAnzahl, 48);
        QVERIFY(big->isVisible());
    }

    void smallBoardHidesTheCardsItDoesNotUse_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("kind");
        QTest::newRow("6 pictures") << 6 << 4;
        QTest::newRow("23 pictures, big kind") << 23 << 5;
        QTest::newRow("100 pictures, small kind") << 100 << 4;
    }
    void smallBoardHidesTheCardsItDoesNotUse()
    {
        QFETCH(int, pictures);
        QFETCH(int, kind);
        GameMemory* window = Open(pictures, kind);
        QVERIFY(platform_->messages.isEmpty());
        QCOMPARE(window->Spiel().MemoryAnzahl, 12);
        for (int k = 0; k < 12; ++k)
            QVERIFY(window->Bild(k)->isVisible());
        for (int k = 12; k < 48; ++k) {
            QVERIFY(!window->Bild(k)->isVisible());
            QVERIFY(!window->Bild(k)->isEnabled());
            QCOMPARE(window->Bild(k)->geometry(), DesignPlace(k));
        }
    }

    void dealUsesEveryPictureOfTheRunTwice_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cards");
        QTest::newRow("6 pictures: all of them") << 6 << 4 << 12;
        QTest::newRow("24 pictures, big: all of them") << 24 << 5 << 48;
    }
    void dealUsesEveryPictureOfTheRunTwice()
    {
        QFETCH(int, pictures);
        QFETCH(int, kind);
        QFETCH(int, cards);
        platform_->randoms = {0.99}; // the start: always 0 when the board needs every picture
        GameMemory* window = Open(pictures, kind);
        QCOMPARE(window->Spiel().MemoryAnzahl, cards);
        std::map<std::int64_t, int> count;
        for (int k = 0; k < cards; ++k)
            ++count[window->Spiel().Bilder[std::size_t(k)]];
        QCOMPARE(int(count.size()), cards / 2);
        for (const auto& [picture, n] : count) {
            QVERIFY(picture >= 0 && picture < cards / 2);
            QCOMPARE(n, 2);
        }
        for (int k = 0; k < cards; ++k) {
            QVERIFY(window->Bild(k)->isVisible());
            QVERIFY(window->Bild(k)->isEnabled());
        }
    }

    // The board uses the window's size (the screen's, 1440 x 900 here) and window coordinates,
    // so the cards land where the layout examples put them; the cards themselves sit in the
    // central widget below the menu bar.
    void layoutFollowsTheWindowAndTheMenuBar_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("card");
        QTest::addColumn<QRect>("withBar");
        QTest::addColumn<QRect>("withoutBar");
        QTest::newRow("small, card 0") << 4 << 0 << QRect(153, 44, 256, 256) << QRect(162, 36, 252, 252);
        QTest::newRow("small, card 1") << 4 << 1 << QRect(446, 44, 256, 256) << QRect(162 + 288, 36, 252, 252);
        QTest::newRow("small, card 11") << 4 << 11 << QRect(1031, 629, 256, 256) << QRect(1026, 612, 252, 252);
        QTest::newRow("big, card 0") << 5 << 0 << QRect(134, 28, 130, 130) << QRect(144, 20, 128, 128);
        QTest::newRow("big, card 47") << 5 << 47 << QRect(1174, 770, 130, 130) << QRect(1168, 751, 128, 128);
    }
    void layoutFollowsTheWindowAndTheMenuBar()
    {
        QFETCH(int, kind);
        QFETCH(int, card);
        QFETCH(QRect, withBar);
        QFETCH(QRect, withoutBar);
        GameMemory* window = Open(24, kind);
        QCOMPARE(window->size(), QSize(1440, 900));
        auto placeInWindow = [&] {
            return QRect(window->Bild(card)->mapTo(window, QPoint(0, 0)), window->Bild(card)->size());
        };
        QVERIFY(window->menuBar()->isVisible());
        QCOMPARE(window->centralWidget()->y(), window->menuBar()->height());
        QCOMPARE(placeInWindow(), withBar);

        QCOMPARE(window->AblageFullscreen_Action(), false);
        QVERIFY(GlobaleDaten::PrefFullscreen);
        QVERIFY(!window->menuBar()->isVisible());
        QCOMPARE(window->centralWidget()->pos(), QPoint(0, 0));
        QCOMPARE(placeInWindow(), withoutBar);

        window->AblageFullscreen_Action();
        QVERIFY(!GlobaleDaten::PrefFullscreen);
        window->grab();
        QCOMPARE(placeInWindow(), withBar);
    }

    // In a square window the width limits the card side, so "Fullscreen" changes no side:
    // the cards keep their place in the window, with the old offset.
    void fullscreenWithTheSameSideMovesNoCard()
    {
        GameMemory* window = Open(6, 4);
        window->showNormal();
        window->setGeometry(0, 0, 800, 800);
        QCoreApplication::processEvents();
        window->grab();
        QCOMPARE(window->size(), QSize(800, 800));
        const QRect before(window->Bild(5)->mapTo(window, QPoint(0, 0)), window->Bild(5)->size());
        QCOMPARE(before.size(), QSize(169, 169)); // trunc(7 * 800 / 33)
        window->AblageFullscreen_Action();
        window->grab();
        QCOMPARE(window->centralWidget()->pos(), QPoint(0, 0));
        QCOMPARE(QRect(window->Bild(5)->mapTo(window, QPoint(0, 0)), window->Bild(5)->size()), before);
    }

    void closedCardShowsTheCardBackAtItsOwnSize()
    {
        GameMemory* window = Open(6, 4);
        QVERIFY(window->Bild(0)->width() > 20);
        QCOMPARE(Pixel(window, 0, QPoint(0, 0)), QColor(Qt::blue));
        QCOMPARE(Pixel(window, 0, QPoint(19, 19)), QColor(Qt::blue));
        // Not scaled: the rest of the card is unpainted and the window shows through.
        QCOMPARE(Pixel(window, 0, QPoint(20, 5)), Background(window));
        QCOMPARE(Pixel(window, 11, QPoint(30, 30)), Background(window));
    }

    void missingCardBackLeavesClosedCardsUnpainted()
    {
        QFile::remove(dir_.filePath(QStringLiteral("Resources/Rueckseite.png")));
        ResourcePictures::ResetCache();
        GameMemory* window = Open(6, 4);
        QCOMPARE(Pixel(window, 0, QPoint(2, 2)), Background(window));
        // Play goes on.
        Click(window, 0);
        QVERIFY(window->Spiel().Offen[0]);
        QCOMPARE(Pixel(window, 0, QPoint(2, 2)), GlobaleDaten::Rot);
    }

    void openCardShowsItsPictureOnTheDealsColour()
    {
        platform_->randoms = {0.0};    // start
        for (int i = 0; i < 12; ++i)
            platform_->randoms.push_back(0.0);
        platform_->randoms.push_back(0.4); // the colour: Blau
        GameMemory* window = Open(6, 4);
        QCOMPARE(window->Spiel().AktFarbe, GlobaleDaten::Blau);
        Click(window, 4);
        QVERIFY(window->Spiel().Offen[4]);
        const QSize card = window->Bild(4)->size();
        const QRect drawn = GameRules::FitRect(card, QSize(200, 100));
        const QColor picture = PictureColour(int(window->Spiel().Bilder[4]));
        QCOMPARE(Pixel(window, 4, drawn.center()), picture);
        QCOMPARE(Pixel(window, 4, drawn.topLeft()), picture);
        QCOMPARE(Pixel(window, 4, drawn.bottomRight()), picture);
        QCOMPARE(Pixel(window, 4, drawn.topLeft() - QPoint(0, 1)), GlobaleDaten::Blau);
        QCOMPARE(Pixel(window, 4, drawn.bottomRight() + QPoint(0, 1)), GlobaleDaten::Blau);
        QCOMPARE(Pixel(window, 4, QPoint(0, 0)), GlobaleDaten::Blau);
        // The other cards stay closed.
        QCOMPARE(Pixel(window, 5, QPoint(1, 1)), QColor(Qt::blue));
    }

    void foundPairIsFramedGreenAndStopsTheTimer()
    {
        GlobaleDaten::PrefTonAusgabe = true;
        GlobaleDaten::TonAnzahl = 1;
        GlobaleDaten::TonPfad[0] = TestFixtures::WriteWav(dir_.filePath(QStringLiteral("set/Ton.wav")));
        GameMemory* window = Open(6, 4); // steps of 0: cards 2j and 2j + 1 hold picture j
        QCOMPARE(window->Spiel().Bilder[0], window->Spiel().Bilder[1]);
        Click(window, 0);
        Click(window, 1);
        QVERIFY(window->Spiel().Geloest[0] && window->Spiel().Geloest[1]);
        QCOMPARE(window->Spiel().CalcOffenAnzahl(), 0);
        QCOMPARE(platform_->playedSounds, QStringList{GlobaleDaten::TonPfad[0]});
        // The click on the second card started the timer; painting the solved card stopped it.
        QVERIFY(!window->ShowAnswer()->isActive());
        const QSize card = window->Bild(1)->size();
        QCOMPARE(Pixel(window, 1, QPoint(0, 0)), GlobaleDaten::Gruen);
        QCOMPARE(Pixel(window, 1, QPoint(card.width() - 1, card.height() - 1)), GlobaleDaten::Gruen);
        QCOMPARE(Pixel(window, 1, QPoint(card.width() / 2, 0)), GlobaleDaten::Gruen);
        QCOMPARE(Pixel(window, 1, QPoint(1, 1)), GlobaleDaten::Rot);
        QCOMPARE(Pixel(window, 1, QPoint(card.width() / 2, card.height() / 2)), PictureColour(0));
    }

    // The rules never wait for a picture: a pair found before its picture is ready is solved at
    // once, framed and painted as solved cards are (which switches the timer off), on its colour
    // until the picture fills in by itself.
    void pairFoundBeforeItsPictureIsReadyIsFramedAtOnce()
    {
        WorkersBusy busy;
        WriteSet(6, 4);
        GameMemory* window = Show();
        Click(window, 0);
        Click(window, 1); // steps of 0: cards 0 and 1 hold picture 0
        QVERIFY(window->Spiel().Geloest[0] && window->Spiel().Geloest[1]);
        QVERIFY(!window->ShowAnswer()->isActive());
        const QSize card = window->Bild(1)->size();
        const QPoint middle(card.width() / 2, card.height() / 2);
        QCOMPARE(Pixel(window, 1, middle), GlobaleDaten::Rot);
        QCOMPARE(Pixel(window, 1, QPoint(0, 0)), GlobaleDaten::Gruen);
        QCOMPARE(Pixel(window, 1, QPoint(card.width() - 1, card.height() - 1)), GlobaleDaten::Gruen);
        busy.Release();
        QTRY_COMPARE_WITH_TIMEOUT(Pixel(window, 1, middle), PictureColour(0), TestFixtures::PatienceMs);
        QCOMPARE(Pixel(window, 1, QPoint(0, 0)), GlobaleDaten::Gruen);
    }

    // A picture that comes late fills in its card and changes nothing else: the mismatched pair
    // opened meanwhile keeps its timer and turns back when it runs out.
    void latePictureOfASolvedPairLeavesTheWaitingPairsTimer()
    {
        WorkersBusy busy;
        WriteSet(6, 4);
        GameMemory* window = Show();
        // However long the pictures take to come, the timer is not to run out meanwhile: its
        // handler is called below.
        window->ShowAnswer()->setInterval(std::numeric_limits<int>::max());
        Click(window, 0);
        Click(window, 1); // picture 0, found
        Click(window, 2);
        Click(window, 4); // pictures 1 and 2: a mismatch
        QVERIFY(window->ShowAnswer()->isActive());
        busy.Release();
        const BoardPictures& bilder = window->Bilder();
        QTRY_VERIFY_WITH_TIMEOUT(bilder.StandVon(GlobaleDaten::BildPfad[0]) == BoardPictures::Stand::Fertig
                                     && bilder.StandVon(GlobaleDaten::BildPfad[1]) == BoardPictures::Stand::Fertig
                                     && bilder.StandVon(GlobaleDaten::BildPfad[2]) == BoardPictures::Stand::Fertig,
                                 TestFixtures::PatienceMs);
        QCoreApplication::processEvents();
        QVERIFY(window->ShowAnswer()->isActive());
        QVERIFY(window->Spiel().Offen[2] && window->Spiel().Offen[4]);
        window->ShowAnswer_Action();
        QCOMPARE(window->Spiel().CalcOffenAnzahl(), 0);
        const QSize card = window->Bild(1)->size();
        QCOMPARE(Pixel(window, 1, QPoint(card.width() / 2, card.height() / 2)), PictureColour(0));
        QCOMPARE(Pixel(window, 2, QPoint(1, 1)), QColor(Qt::blue)); // the card back again
    }

    // A new card size prepares the pictures anew in the background; meanwhile a face-up card
    // shows its picture from the old size, in its place for the new one.
    void newCardSizeShowsThePictureWhileItIsPreparedAgain()
    {
        GameMemory* window = Open(6, 4);
        Click(window, 0);
        const QSize before = window->Bild(0)->size();
        WorkersBusy busy;
        window->AblageFullscreen_Action();
        window->grab();
        const QSize card = window->Bild(0)->size();
        QVERIFY(card != before);
        QCOMPARE(window->Bilder().Box(), card);
        const QRect drawn = GameRules::FitRect(card, QSize(200, 100));
        QCOMPARE(Pixel(window, 0, drawn.center()), PictureColour(0));
        busy.Release();
        DealPrepared(window);
        QCOMPARE(window->Bilder().Bild(GlobaleDaten::BildPfad[0])->image.size(), drawn.size());
        QCOMPARE(Pixel(window, 0, drawn.center()), PictureColour(0));
    }

    // A face-up card shows its picture as stored: an 8-bit palette picture, larger than twice the
    // card, equals on screen the whole picture in 32-bit colour scaled smoothly to its place.
    void cardShowsThePictureAsStored()
    {
        WriteSet(6, 4);
        const QSize full(900, 600);
        for (int i = 0; i < 6; ++i)
            TestFixtures::WriteFile(GlobaleDaten::BildPfad[std::size_t(i)],
                                    PictureStorage::Png(full, PictureStorage::Palette, 8));
        GameMemory* window = Show();
        DealPrepared(window);
        Click(window, 0);
        const QRect drawn = GameRules::FitRect(window->Bild(0)->size(), full);
        const QImage shot = window->Bild(0)->grab().toImage().copy(drawn);
        const PictureStorage::Difference d =
            PictureStorage::Compare(shot, PictureStorage::Reference(GlobaleDaten::BildPfad[0], drawn.size()));
        QVERIFY2(d.max <= 1, qPrintable(QStringLiteral("mean %1, largest %2").arg(d.mean).arg(d.max)));
    }

    void solvedCardWithoutItsPictureKeepsTheTimer()
    {
        GameMemory* window = Open(6, 4, 0); // steps of 0: cards 0 and 1 hold picture 0
        Click(window, 0);
        Click(window, 1);
        QVERIFY(window->Spiel().Geloest[1]);
        // No picture: the colour alone, no frame, and the timer runs on.
        QCOMPARE(Pixel(window, 1, QPoint(0, 0)), GlobaleDaten::Rot);
        QVERIFY(window->ShowAnswer()->isActive());
        window->ShowAnswer_Action();
        QCOMPARE(window->Spiel().CalcOffenAnzahl(), 0);
    }

    void mismatchedPairTurnsBackWhenTheTimerRunsOut()
    {
        GameMemory* window = Open(6, 4);
        Click(window, 0);
        QVERIFY(!window->ShowAnswer()->isActive());
        Click(window, 2);
        QTimer* timer = window->ShowAnswer();
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 2000);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QVERIFY(window->Spiel().Offen[0] && window->Spiel().Offen[2]);
        QCOMPARE(Pixel(window, 2, QPoint(1, 1)), GlobaleDaten::Rot);

        timer->stop();
        window->ShowAnswer_Action();
        QCOMPARE(window->Spiel().CalcOffenAnzahl(), 0);
        QVERIFY(!timer->isActive()); // not restarted
        QCOMPARE(Pixel(window, 0, QPoint(1, 1)), QColor(Qt::blue));
        QCOMPARE(Pixel(window, 2, QPoint(1, 1)), QColor(Qt::blue));
    }

    // While a mismatched pair waits, a repaint of a solved card stops the timer; the pair then
    // stays open until the next click, which only turns it back.
    void repaintOfASolvedCardStopsAWaitingPair()
    {
        GameMemory* window = Open(6, 4);
        Click(window, 0);
        Click(window, 1);
        Click(window, 2);
        Click(window, 4);
        QVERIFY(window->ShowAnswer()->isActive());
        window->Bild(0)->repaint();
        QVERIFY(!window->ShowAnswer()->isActive());
        QCOMPARE(window->Spiel().CalcOffenAnzahl(), 2);
        Click(window, 6);
        QCOMPARE(window->Spiel().CalcOffenAnzahl(), 0);
        QVERIFY(!window->ShowAnswer()->isActive());
    }

    // With one unsolved card open, a click on a solved card paints it and so stops the timer.
    void clickOnASolvedCardStopsTheTimer()
    {
        GameMemory* window = Open(6, 4);
        Click(window, 0);
        Click(window, 1);
        Click(window, 2);
        Click(window, 0);
        QVERIFY(window->Spiel().Offen[0] && window->Spiel().Offen[2]);
        QVERIFY(!window->ShowAnswer()->isActive());
    }

    void solvedBoardIsDealtAnewByTheNextClick()
    {
        GameMemory* window = Open(30, 4);
        for (int k = 0; k < 12; k += 2) {
            Click(window, k);
            Click(window, k + 1);
        }
        QVERIFY(window->Spiel().KomplettGeloest());
        QCOMPARE(Pixel(window, 11, QPoint(0, 0)), GlobaleDaten::Gruen);
        platform_->randoms = {0.5};          // start 12
        platform_->fallbackRandom = 0.4;     // steps of 5, colour Blau
        Click(window, 3);
        QCOMPARE(window->Spiel().CalcOffenAnzahl(), 0);
        QVERIFY(!window->Spiel().KomplettGeloest());
        QCOMPARE(window->Spiel().AktFarbe, GlobaleDaten::Blau);
        std::map<std::int64_t, int> count;
        for (int k = 0; k < 12; ++k)
            ++count[window->Spiel().Bilder[std::size_t(k)]];
        QCOMPARE(count.begin()->first, 12);
        QCOMPARE(count.rbegin()->first, 17);
        QCOMPARE(Pixel(window, 3, QPoint(1, 1)), QColor(Qt::blue));
        // The new deal's pictures show on its colour.
        DealPrepared(window);
        Click(window, 3);
        QCOMPARE(Pixel(window, 3, QPoint(1, 1)), GlobaleDaten::Blau);
        const QSize card = window->Bild(3)->size();
        QCOMPARE(Pixel(window, 3, QPoint(card.width() / 2, card.height() / 2)),
                 PictureColour(int(window->Spiel().Bilder[3])));
    }

    void closingSwitchesTheTimerOff()
    {
        GameMemory* window = Open(6, 4);
        Click(window, 0);
        Click(window, 2);
        QVERIFY(window->ShowAnswer()->isActive());
        QPointer<QTimer> timer = window->ShowAnswer();
        window->Schliessen();
        QVERIFY(!timer || !timer->isActive());
    }
};

// The screen is 1440 x 900, the size of the layout examples.
int main(int argc, char** argv)
{
    TestGameMemory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestFixtures::RunOnOffscreenScreen(test, QSize(1440, 900), argc, argv);
}
#include "test_game_memory.moc"
