/*
 * Tests the application object: its version constants, which game window StarteSpiel opens for
 * each game kind, and the application's own menu-bar window that stands in when no game window is
 * open. It also checks the picture a closed game leaves on screen until the next game's first
 * frame, the colours Initialise sets, the link and dialog commands, and whether the user guide
 * item is enabled. One fake platform serves every test, so init resets the program state, points
 * the platform at temporary folders and clears what the fake recorded. cleanup closes every game
 * window and removes the leftover picture.
 */
#include "Afterimage.h"
#include "App.h"
#include "FakePlatform.h"
#include "GameKinds.h"
#include "GameMemory.h"
#include "GameWindow.h"
#include "GlobaleDaten.h"
#include "Menu.h"
#include "TestFixtures.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The game windows that are open now.
QList<GameWindow*> OpenGameWindows()
{
    // Pending deferred deletes run first, so windows already closed with deleteLater no longer
    // appear among the top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<GameWindow*> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* game = qobject_cast<GameWindow*>(w); game && game->isVisible())
            open << game;
    }
    return open;
}

// Closes whatever modal dialog comes up next, as a user pressing Escape would.
void RejectNextDialog()
{
    // A zero-delay single shot fires from inside the dialog's modal loop, because the command that
    // opens the dialog blocks until it closes.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

    QTemporaryDir sets_;
    // These members live as long as the test object, so the same temporary folders and fake
    // platform serve every test function.
    QTemporaryDir resources_;
    ScopedFakePlatform platform_;

private slots:
    void init()
    {
        TestFixtures::ResetProgramState();
        // Five set folders, "Set 1" to "Set 5", are created under the sets folder, and set 1 is
        // made current below.
        for (int i = 1; i <= 5; ++i)
            QDir(sets_.path()).mkpath(QStringLiteral("Set %1").arg(i));
        platform_->appFolder = sets_.path();
        platform_->resourcesFolder = resources_.path();
        platform_->preferencesFolder = sets_.filePath("prefs");
        GlobaleDaten::PrefSetsPfad = sets_.path();
        GlobaleDaten::AktSpielSet = 1;
        // The fake keeps records across tests, so earlier messages and opened URLs are cleared
        // here.
        platform_->messages.clear();
        platform_->openedUrls.clear();
    }

    void cleanup()
    {
        for (GameWindow* w : OpenGameWindows())
            w->Schliessen();
        // The picture a closed game leaves is removed, so Afterimage::Shown starts false in the
        // next test.
        Afterimage::Remove();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void versionData()
    {
        QCOMPARE(app::MajorVersion, 4);
        QCOMPARE(app::MinorVersion, 3);
        QCOMPARE(app::BugVersion, 0);
        QCOMPARE(app::NonReleaseVersion, 426);
        QCOMPARE(app::StageCode, 3);
        QCOMPARE(app::ShortVersion(), QStringLiteral("Pimbolo"));
        QCOMPARE(app::LongVersion(), QStringLiteral("Pimbolo"));
        QCOMPARE(app::PackageInfo(), QString::fromUtf8("für Lirabel"));
        app application;
        // App() returns the application object that was constructed most recently.
        QCOMPARE(App(), &application);
        QCOMPARE(application.GetResourceOrdner(), QStringLiteral("Resources"));
    }

    void startDispatchesByKind_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<QString>("windowClass");
        QTest::newRow("1 random") << qint64(1) << "GameRandom";
        QTest::newRow("2 keypress") << qint64(2) << "GameKeypress";
        QTest::newRow("3 letter") << qint64(3) << "GameLetter";
        // Kinds 4 and 5 both open a GameMemory window; any kind outside 1 to 6 opens no game
        // window.
        QTest::newRow("4 memory small") << qint64(4) << "GameMemory";
        QTest::newRow("5 memory big") << qint64(5) << "GameMemory";
        QTest::newRow("6 numbers") << qint64(6) << "GameNumbers";
        QTest::newRow("0 none") << qint64(0) << "";
        QTest::newRow("7 none") << qint64(7) << "";
        QTest::newRow("negative none") << qint64(-3) << "";
    }

    void startDispatchesByKind()
    {
        QFETCH(qint64, kind);
        QFETCH(QString, windowClass);
        app application;
        GlobaleDaten::AktSpielArt = kind;
        application.StarteSpiel();
        const QList<GameWindow*> open = OpenGameWindows();
        if (windowClass.isEmpty()) {
            QVERIFY(open.isEmpty());
        } else {
            QCOMPARE(open.size(), 1);
            QCOMPARE(QString::fromLatin1(open[0]->metaObject()->className()), windowClass);
            // Every game window is shown full screen and titled "Pimbolo".
            QVERIFY(open[0]->isFullScreen());
            QCOMPARE(open[0]->windowTitle(), QStringLiteral("Pimbolo"));
        }
        application.SchliesseSpiel();
        // SchliesseSpiel closes the window of the current kind, leaving no game window open.
        QVERIFY(OpenGameWindows().isEmpty());
    }

    // Without a game window the menu bar still has a home, so a parent can choose a game.
    void unknownKindShowsTheApplicationsOwnBar()
    {
        app application;
        GlobaleDaten::AktSpielArt = 7;
        application.StarteSpiel();
        bool barShown = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The application's own window is the visible QMainWindow that is not a GameWindow;
            // its bar counts only if a menu widget is present and not hidden.
            if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible() && !qobject_cast<GameWindow*>(w))
                barShown = main->menuWidget() && !main->menuWidget()->isHidden();
        }
        QVERIFY(barShown);

        // Choosing a game afterwards works and the bar's window steps back.
        application.SchliesseSpiel(); // kind 7: closes nothing
        GlobaleDaten::AktSpielArt = 1;
        application.StarteSpiel();
        // Starting kind 1 afterwards opens exactly one game window.
        QCOMPARE(OpenGameWindows().size(), 1);
    }

    // That window is all there is on screen: closing it quits rather than leaving the program
    // running unseen. Only quitting does that: hiding it for a game does not.
    void closingTheApplicationsOwnWindowQuits()
    {
        // The recorded quit codes are cleared, so the single code checked at the end can only come
        // from the close below.
        platform_->quitCodes.clear();
        app application;
        GlobaleDaten::AktSpielArt = 0;
        application.StarteSpiel();
        QMainWindow* own = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible() && !qobject_cast<GameWindow*>(w))
                own = main;
        }
        QVERIFY(own);
        GlobaleDaten::AktSpielArt = 1;
        application.StarteSpiel();
        // Hiding the application's window for a game must not be taken as quitting.
        QVERIFY(!own->isVisible());
        QVERIFY(platform_->quitCodes.isEmpty());

        GlobaleDaten::AktSpielArt = 0;
        application.StarteSpiel();
        QVERIFY(own->isVisible());
        own->close();
        // Closing the window itself quits once, with code 0.
        QCOMPARE(platform_->quitCodes, QList<int>{0});
    }

    // Closing a kind whose window is not open creates that window and closes it at once. It has
    // shown nothing, and leaves no picture of itself.
    void closingAWindowThatIsNotOpenLeavesNoneOpen()
    {
        app application;
        GlobaleDaten::AktSpielArt = 2;
        // Kind 2 has no window open, so this closing builds one and closes it at once.
        application.SchliesseSpiel();
        QVERIFY(OpenGameWindows().isEmpty());
        QVERIFY(!Afterimage::Shown());
    }

    // Switching games: the closed game leaves a picture of its last frame on the screen until the
    // next game window's first frame is there, so that what lies behind the windows never shows
    // between them; the picture goes at once when no game window follows.
    void theClosedGamesPictureStaysUntilTheNextGameIsShown_data()
    {
        QTest::addColumn<qint64>("next");
        QTest::addColumn<bool>("gameFollows");
        QTest::newRow("another game") << qint64(2) << true;
        QTest::newRow("the same game anew") << qint64(1) << true;
        QTest::newRow("a kind without a game window") << qint64(7) << false;
    }
    void theClosedGamesPictureStaysUntilTheNextGameIsShown()
    {
        QFETCH(qint64, next);
        QFETCH(bool, gameFollows);
        app application;
        GlobaleDaten::AktSpielArt = 1;
        application.StarteSpiel();
        // A QPointer lets the test tell later whether the closed window has been deleted.
        const QPointer<GameWindow> closed = OpenGameWindows().value(0);
        QVERIFY(closed);
        // The game must have shown a frame before closing, so that there is a last frame to leave
        // on screen.
        QTRY_VERIFY_WITH_TIMEOUT(closed->FrameShown(), TestFixtures::PatienceMs);
        application.SchliesseSpiel();
        QVERIFY(Afterimage::Shown());

        GlobaleDaten::AktSpielArt = next;
        application.StarteSpiel();
        if (!gameFollows) {
            QVERIFY(!Afterimage::Shown());
            return;
        }
        const QList<GameWindow*> open = OpenGameWindows();
        QCOMPARE(open.size(), 1);
        // A new window is built even when the same kind starts anew.
        QVERIFY(open[0] != closed);
        QVERIFY(Afterimage::Shown());
        // The picture stays until the new window's first frame is shown, and goes as soon as it
        // is.
        QTRY_VERIFY_WITH_TIMEOUT(open[0]->FrameShown(), TestFixtures::PatienceMs);
        QVERIFY(!Afterimage::Shown());
    }

    // A dialog that asks something before the next game window comes (where the sets are) is not
    // left behind the picture: the picture goes as the dialog shows.
    void aDialogBeforeTheNextGameTakesThePictureAway()
    {
        app application;
        GlobaleDaten::AktSpielArt = 1;
        application.StarteSpiel();
        QTRY_VERIFY_WITH_TIMEOUT(OpenGameWindows().value(0)->FrameShown(), TestFixtures::PatienceMs);
        application.SchliesseSpiel();
        QVERIFY(Afterimage::Shown());
        QDialog question;
        question.setModal(true);
        question.show();
        // Showing a modal dialog is enough to remove the picture; no game window needs to follow.
        QVERIFY(!Afterimage::Shown());
    }

    void changingFromSmallToBigMemoryBuildsANewWindow()
    {
        app application;
        GlobaleDaten::AktSpielArt = 4;
        application.StarteSpiel();
        QPointer<GameWindow> small = OpenGameWindows().value(0);
        QVERIFY(small);
        application.SchliesseSpiel();
        GlobaleDaten::AktSpielArt = 5;
        application.StarteSpiel();
        // Deferred deletes are flushed, so a window closed with deleteLater is actually destroyed
        // before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The small board's window is gone, so the big board gets a window of its own rather than
        // reusing it.
        QVERIFY(small.isNull());
        QCOMPARE(OpenGameWindows().size(), 1);
    }

    void initialiseSetsTheColoursBeforeTheFirstWindow()
    {
        app application;
        // Black before Initialise, as the reset program state leaves the colour.
        QCOMPARE(GlobaleDaten::Rot, QColor(0, 0, 0));
        application.Initialise();
        QCOMPARE(GlobaleDaten::Rot, QColor(250, 169, 147));
        QCOMPARE(GlobaleDaten::Blau, QColor(193, 228, 235));
        QCOMPARE(GlobaleDaten::Gelb, QColor(255, 249, 188));
        QCOMPARE(GlobaleDaten::Gruen, QColor(226, 240, 136));
        // The colours are fully opaque.
        QCOMPARE(GlobaleDaten::Rot.alpha(), 255);
    }

    void linksOpenTheirAddresses()
    {
        app application;
        QCOMPARE(application.QuellbarkWeb_Action(), false);
        QCOMPARE(application.PimboloWeb_Action(), false);
        QCOMPARE(application.QuellbarkMail_Action(), false);
        // Each link command opens exactly one URL, in the order the commands were called.
        QCOMPARE(platform_->openedUrls.size(), 3);
        QCOMPARE(platform_->openedUrls[0], QUrl(GlobaleDaten::QuellbarkURL()));
        QCOMPARE(platform_->openedUrls[1], QUrl(GlobaleDaten::PimboloURL()));
        QCOMPARE(platform_->openedUrls[2].scheme(), QStringLiteral("mailto"));
        QVERIFY(app::MailLink().startsWith(QStringLiteral("mailto:")));
        QVERIFY(app::MailLink().endsWith(QStringLiteral("?subject=Pimbolo")));
        QVERIFY(QUrl(GlobaleDaten::PimboloURL()).isValid());
        QVERIFY(QUrl(GlobaleDaten::QuellbarkURL()).isValid());
    }

    void dialogCommandsReturnOnceTheDialogHasClosed()
    {
        app application;
        // A reject is queued before each command, since each one blocks until its dialog closes
        // and then returns false.
        RejectNextDialog();
        QCOMPARE(application.AppleAbout_Action(), false);
        RejectNextDialog();
        QCOMPARE(application.AblageSpielwechseln_Action(), false);
        RejectNextDialog();
        QCOMPARE(application.AblageVoreinstellungen_Action(), false);
    }

    void userGuidePresent()
    {
        app application;
        const QString guide = TestFixtures::WriteFile(resources_.filePath("User guide.pdf"), "%PDF-1.4");
        // GetDokuAvailable finds the guide just written, even before Initialise.
        QVERIFY(application.GetDokuAvailable());
        // Initialise records the guide's presence in GlobaleDaten::DokuAvailable and enables the
        // help item to match.
        application.Initialise();
        QVERIFY(GlobaleDaten::DokuAvailable);
        QVERIFY(app::PimboloHelp()->isEnabled());

        QCOMPARE(application.PimboloHelp_Action(), false);
        // The guide is opened as a local file URL.
        QCOMPARE(platform_->openedUrls, QList<QUrl>{QUrl::fromLocalFile(guide)});

        // Deleted after start-up: the item stays enabled, the command does nothing, silently.
        QFile::remove(guide);
        // Refreshing the menu items keeps the state found at start-up, even though the file is now
        // gone.
        application.Event_EnableMenuItems();
        QVERIFY(app::PimboloHelp()->isEnabled());
        QCOMPARE(application.PimboloHelp_Action(), false);
        QCOMPARE(platform_->openedUrls.size(), 1);
        // Nothing is opened for the missing file, and no message is shown.
        QVERIFY(platform_->messages.isEmpty());
    }

    void userGuideMissing()
    {
        app application;
        application.Initialise();
        QVERIFY(!GlobaleDaten::DokuAvailable);
        QVERIFY(!app::PimboloHelp()->isEnabled());

        // Added later: the item keeps the state found at start-up, and so does the command.
        TestFixtures::WriteFile(resources_.filePath("User guide.pdf"), "%PDF-1.4");
        // Refreshing again does not look for the guide anew.
        application.Event_EnableMenuItems();
        QVERIFY(!app::PimboloHelp()->isEnabled());
        QCOMPARE(application.PimboloHelp_Action(), false);
        QVERIFY(platform_->openedUrls.isEmpty());
    }

    void menuCommandsReachTheApplication()
    {
        app application;
        // Triggering the menu item reaches the application's handler, which opens the Pimbolo URL
        // through the platform.
        Menu::Instance()->Item(QStringLiteral("PimboloWeb"))->trigger();
        QCOMPARE(platform_->openedUrls, QList<QUrl>{QUrl(GlobaleDaten::PimboloURL())});
    }
};

QTEST_MAIN(TestApp)
#include "test_app.moc"
