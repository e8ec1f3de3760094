/*
 * Tests the single menu bar shared by the whole program: it is built once with three top-level
 * menus; the File and Help menus hold their entries in a fixed order, with fixed names, texts,
 * shortcuts, separators and roles; every entry can be looked up by object name; window menu bars
 * show the shared menus rather than copies; and a triggered command goes to a handler bound for
 * the front window before the application's handler. Menu::Instance() returns the same object to
 * every test, so all of them inspect the same bar.
 */
#include "FakePlatform.h"
#include "Menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// One menu action reduced to the five properties the tests compare; a separator is recorded with
// an empty text, whatever text its action holds.
struct Entry
{
    QString name;
    QString text;
    QKeySequence shortcut;
    bool separator;
    QAction::MenuRole role;
};

// Lists the menu's actions in the order the menu shows them, separators included.
QList<Entry> EntriesOf(QMenu* menu)
{
    QList<Entry> entries;
    for (QAction* a : menu->actions())
        entries.append({a->objectName(), a->isSeparator() ? QString() : a->text(), a->shortcut(), a->isSeparator(),
                        a->menuRole()});
    return entries;
}

// The sizes are compared first, so a missing or extra entry fails before entries[i] can be read
// out of range; a failing QCOMPARE here leaves only this helper, but the test is still marked
// failed.
void CompareEntries(const QList<Entry>& entries, const QList<Entry>& expected)
{
    QCOMPARE(entries.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(entries[i].name, expected[i].name);
        QCOMPARE(entries[i].text, expected[i].text);
        QCOMPARE(entries[i].shortcut, expected[i].shortcut);
        QCOMPARE(entries[i].separator, expected[i].separator);
        QCOMPARE(entries[i].role, expected[i].role);
    }
}

} // namespace

class TestMenu : public QObject
{
    Q_OBJECT

private slots:
    void barIsBuiltOnce()
    {
        Menu* first = Menu::Instance();
        // A second call must hand back the same pointer: the bar is built on the first call only.
        QCOMPARE(Menu::Instance(), first);
        QCOMPARE(first->Menus().size(), 3);
    }

    void topLevelMenus()
    {
        const QList<QMenu*> menus = Menu::Instance()->Menus();
        QCOMPARE(menus[0]->menuAction()->objectName(), QStringLiteral("UntitledMenu2"));
        QCOMPARE(menus[0]->title(), QStringLiteral("File"));
        QCOMPARE(menus[1]->menuAction()->objectName(), QStringLiteral("Help"));
        QCOMPARE(menus[1]->title(), QStringLiteral("Help"));
        // The third top-level menu has no title and no entries, yet still counts among the three.
        QCOMPARE(menus[2]->menuAction()->objectName(), QStringLiteral("UntitledMenu7"));
        QCOMPARE(menus[2]->title(), QString());
        QVERIFY(menus[2]->actions().isEmpty());
    }

    void fileMenuEntries()
    {
        const QList<Entry> entries = EntriesOf(Menu::Instance()->Menus()[0]);
        const QList<Entry> expected = {
            {"AblageSpielwechseln", "Choose game...", QKeySequence(Qt::CTRL | Qt::Key_O), false, QAction::NoRole},
            {"UntitledMenu5", "", QKeySequence(), true, QAction::NoRole},
            {"AblageFullscreen", "Fullscreen", QKeySequence(Qt::CTRL | Qt::Key_F), false, QAction::NoRole},
            {"UntitledMenu4", "", QKeySequence(), true, QAction::NoRole},
            {"AblageVoreinstellungen", "Preferences...", QKeySequence(), false, QAction::PreferencesRole},
            {"UntitledMenu3", "", QKeySequence(), true, QAction::NoRole},
            {"AblageBeenden", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), false, QAction::QuitRole},
        };
        CompareEntries(entries, expected);
    }

    void helpMenuEntries()
    {
        const QList<Entry> entries = EntriesOf(Menu::Instance()->Menus()[1]);
        const QList<Entry> expected = {
            {"PimboloHelp", "User guide...", QKeySequence(QStringLiteral("Ctrl+?")), false, QAction::NoRole},
            {"UntitledMenu1", "", QKeySequence(), true, QAction::NoRole},
            {"QuellbarkWeb", "Quell Bark GbR on the web...", QKeySequence(), false, QAction::NoRole},
            {"QuellbarkMail", "Mail to Quell Bark GbR", QKeySequence(), false, QAction::NoRole},
            {"UntitledMenu0", "", QKeySequence(), true, QAction::NoRole},
            {"PimboloWeb", "Pimbolo on the web...", QKeySequence(), false, QAction::NoRole},
            {"AppleAbout", "About Pimbolo...", QKeySequence(), false, QAction::AboutRole},
        };
        CompareEntries(entries, expected);
    }

    void everyEntryIsFoundByName()
    {
        // The seventeen names of the three top-level menu actions and of every entry in File and
        // Help, separators included.
        const QStringList names = {"UntitledMenu7", "Help", "AppleAbout", "PimboloWeb", "UntitledMenu0",
                                   "QuellbarkMail", "QuellbarkWeb", "UntitledMenu1", "PimboloHelp", "UntitledMenu2",
                                   "AblageBeenden", "UntitledMenu3", "AblageVoreinstellungen", "UntitledMenu4",
                                   "AblageFullscreen", "UntitledMenu5", "AblageSpielwechseln"};
        for (const QString& name : names) {
            QAction* item = Menu::Instance()->Item(name);
            QVERIFY2(item, qPrintable(name));
            QCOMPARE(item->objectName(), name);
        }
        // A name that belongs to no action gives a null pointer rather than failing.
        QVERIFY(Menu::Instance()->Item(QStringLiteral("UntitledMenu6")) == nullptr);
    }

    // Every window's bar shows the same menus; closing a window leaves them intact.
    void windowsShareTheMenus()
    {
        auto* window = new QMainWindow;
        window->setMenuBar(Menu::Instance()->CreateMenuBar(window));
        QCOMPARE(window->menuBar()->actions().size(), 3);
        // The bar's first action is the shared File menu's own menuAction, so every bar shows the
        // same menus.
        QCOMPARE(window->menuBar()->actions()[0], Menu::Instance()->Menus()[0]->menuAction());
        delete window;
        // Deleting the window also deletes the bar it owned, but the shared menus keep all seven
        // File entries.
        QCOMPARE(Menu::Instance()->Menus()[0]->actions().size(), 7);
        QVERIFY(Menu::Instance()->Item(QStringLiteral("AblageBeenden")));
    }

    // A command goes to the window in front when it bound the item, else to the application.
    void commandsGoToTheWindowThenToTheApplication()
    {
        // The fake platform takes the place of the real one only until this test ends.
        ScopedFakePlatform platform;
        int appCalls = 0;
        int windowCalls = 0;
        Menu::Instance()->BindAppHandler(QStringLiteral("PimboloWeb"), [&] { ++appCalls; return false; });
        Menu::Instance()->Item(QStringLiteral("PimboloWeb"))->trigger();
        QCOMPARE(appCalls, 1);

        auto* window = new QWidget;
        // Shown, the window counts as the one in front, so its binding is chosen over the
        // application's.
        window->show();
        Menu::Instance()->BindWindowHandler(window, QStringLiteral("PimboloWeb"), [&] { ++windowCalls; return false; });
        Menu::Instance()->Item(QStringLiteral("PimboloWeb"))->trigger();
        QCOMPARE(windowCalls, 1);
        // The window handler took the command on its own; the application handler was not also
        // called.
        QCOMPARE(appCalls, 1);

        delete window; // its binding goes with it
        Menu::Instance()->Item(QStringLiteral("PimboloWeb"))->trigger();
        // Once the window is gone, the same item falls back to the application handler.
        QCOMPARE(appCalls, 2);
        QCOMPARE(windowCalls, 1);
    }

    void quitItemQuitsWithExitCodeZero()
    {
        ScopedFakePlatform platform;
        Menu::Instance()->Item(QStringLiteral("AblageBeenden"))->trigger();
        // Triggering the quit item asks the platform to quit exactly once, with exit code 0.
        QCOMPARE(platform->quitCodes, QList<int>{0});
    }
};

// QTEST_MAIN creates a full QApplication, which the QMainWindow and QWidget in these tests need.
QTEST_MAIN(TestMenu)
#include "test_menu.moc"
