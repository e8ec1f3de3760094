// The "Choose game" dialog: the set menu's rules, OK and Cancel, and each showing built anew.
#include "App.h"
#include "FakePlatform.h"
#include "GameKinds.h"
#include "GameLetter.h"
#include "GameRandom.h"
#include "GameWindow.h"
#include "GlobaleDaten.h"
#include "SpielsetMenue.h"
#include "StoredText.h"
#include "TestFixtures.h"
#include "Waehle.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// An application object that records the calls a dialog makes, with the kind and set stored
// at the time of each call, instead of opening game windows.
class RecordingApp : public app
{
public:
    // Records the call instead of opening a game window; the kind and set are read at call time,
    // so the calls list shows whether the choice was stored before or after each call.
    void StarteSpiel() override { calls << Call("StarteSpiel"); }
    void SchliesseSpiel() override { calls << Call("SchliesseSpiel"); }

    // Every call in order. The tests compare the whole list, so an extra or missing call fails
    // them.
    QStringList calls;

private:
    static QString Call(const char* name)
    {
        // Formats as "name kind/set": for example, StarteSpiel with kind 2 and set 2 gives
        // "StarteSpiel 2/2".
        return QStringLiteral("%1 %2/%3").arg(QLatin1String(name)).arg(GlobaleDaten::AktSpielArt).arg(GlobaleDaten::AktSpielSet);
    }
};

// The set table as a fresh installation has it.
void DefaultSetTable()
{
    // Index 0 is unused so that names[i] lines up with set number i. Set 1 "Figures" is on for
    // random, memory and numbers. Set 2 "Animals" is on for every kind. Sets 3 to 5 are "Empty"
    // with every flag off.
    const QString names[] = {QString(), "Figures", "Animals", "Empty", "Empty", "Empty"};
    for (int i = 1; i <= 5; ++i) {
        GlobaleDaten::SetName[i] = names[i];
        GlobaleDaten::SetRandom[i] = i <= 2;
        GlobaleDaten::SetKeyPress[i] = i == 2;
        GlobaleDaten::SetLetter[i] = i == 2;
        GlobaleDaten::SetMemory[i] = i <= 2;
        GlobaleDaten::SetNumbers[i] = i <= 2;
    }
}

// Returns the texts of the set button's menu actions in menu order, so row numbers here match the
// indexes ChooseRow takes.
QStringList MenuRows(const Waehle& dialog)
{
    QStringList rows;
    for (QAction* action : dialog.Spielset()->menu()->actions())
        rows << action->text();
    return rows;
}

// Chooses a row of the set button's menu as a click on it does.
void ChooseRow(Waehle& dialog, int row)
{
    // Triggering the action runs the same slot a mouse choice would, without opening the popup
    // menu.
    dialog.Spielset()->menu()->actions().at(row)->trigger();
}

// Gathers every checked radio button rather than the first one, so a check of the list's size also
// proves that only one button is checked.
QList<QRadioButton*> CheckedRadios(const Waehle& dialog)
{
    QList<QRadioButton*> checked;
    for (const GameKinds::GameKind& kind : GameKinds::All()) {
        if (dialog.Radio(kind.kind)->isChecked())
            checked << dialog.Radio(kind.kind);
    }
    return checked;
}

// Runs act on the next modal dialog as soon as it shows, so that no modal loop is left open.
void WhenModalShows(std::function<void(QWidget*)> act)
{
    // The timer is parented to the application, so it outlives the dialog it waits for. It is
    // armed before the call that opens the modal loop, because that call blocks until the dialog
    // closes.
    auto* poll = new QTimer(qApp);
    // The lambda is not mutable, so the try count lives behind a shared pointer that every copy of
    // the lambda changes.
    auto tries = std::make_shared<int>(0);
    // The timer is stopped before act runs, so a click inside act that spins the event loop cannot
    // fire the timer again. After 500 tries of 10 ms, about five seconds, it gives up without
    // calling act.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            act(modal);
        } else if (++*tries > 500) {
            poll->deleteLater();
            poll->stop();
        }
    });
    poll->start(10);
}

} // namespace

// Qt Test runs each private slot as one test. A slot with a _data twin runs once per data row,
// with init before each run.
class TestWaehle : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void setMenuFollowsTheStoredKindAndSet_data();
    void setMenuFollowsTheStoredKindAndSet();
    void chosenRowBecomesTheCaption();
    void checkingARadioButtonPutsTheCaptionBackOnTheStoredSet_data();
    void checkingARadioButtonPutsTheCaptionBackOnTheStoredSet();
    void setNumberIsTheLastCaseInsensitiveMatch_data();
    void setNumberIsTheLastCaseInsensitiveMatch();

    void dialogHasItsDesignAndTexts();
    void openingChecksTheStoredKindAndListsItsSets_data();
    void openingChecksTheStoredKindAndListsItsSets();

    void okClosesTheOldGameStoresTheChoiceThenStartsTheNew();
    void okWithAThirdEmptyRowStoresTheLastSetOfThatName();
    void okWithNamesDifferingInCaseStoresTheLaterSet_data();
    void okWithNamesDifferingInCaseStoresTheLaterSet();
    void namesThatAreNoUtf8AreShownReadableAndComparedAsStored_data();
    void namesThatAreNoUtf8AreShownReadableAndComparedAsStored();
    void okWithAStoredKindOf7StoresKind6();
    void returnPressesOk();
    void cancelChangesNothing_data();
    void cancelChangesNothing();

    void okSwitchesTheOpenGameWindow();
    void eachShowingIsBuiltAnew();

private:
    RecordingApp* application_ = nullptr;
};

void TestWaehle::init()
{
    // Every test starts from the same globals. The set table is then overwritten with the
    // fresh-installation values that the expected rows and captions below assume.
    TestFixtures::ResetProgramState();
    DefaultSetTable();
}

// A kind lists a set when that kind's flag is on for the set. The selected row is the stored set's
// row, or else the row of the last listed set before it. For example, kind 1 with stored set 3
// lists Figures and Animals; set 3 has no row, so row 1 "Animals" is chosen.
void TestWaehle::setMenuFollowsTheStoredKindAndSet_data()
{
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<qint64>("storedSet");
    QTest::addColumn<int>("usableEmptyName"); // a set made usable for every kind with an empty name, or 0
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<QString>("caption");

    const QStringList both = {"Figures", "Animals"};
    QTest::newRow("kind 1, stored set 1: its own row") << qint64(1) << qint64(1) << 0 << both << 0 << "Figures";
    // Kind 2 lists only set 2. Set 1 has no row and no listed set comes before it, so nothing is
    // selected, yet the caption still shows the first row.
    QTest::newRow("kind 2, stored set 1 has no row: none before it") << qint64(2) << qint64(1) << 0 << QStringList{"Animals"} << -1 << "Animals";
    QTest::newRow("kind 1, stored set 3 has no row: the last before it") << qint64(1) << qint64(3) << 0 << both << 1 << "Animals";
    QTest::newRow("kind 5 reads the memory flags") << qint64(5) << qint64(2) << 0 << both << 1 << "Animals";
    QTest::newRow("kind 6, stored set 5") << qint64(6) << qint64(5) << 0 << both << 1 << "Animals";
    QTest::newRow("stored set 0: no row selected, the first shown") << qint64(1) << qint64(0) << 0 << both << -1 << "Figures";
    // Stored sets outside 1 to 5 act as 0: no selection, and the caption is the first row.
    QTest::newRow("stored set 6: as set 0") << qint64(3) << qint64(6) << 0 << QStringList{"Animals"} << -1 << "Animals";
    // Kinds outside 1 to 6 list no sets and leave an empty caption.
    QTest::newRow("kind 7: no sets") << qint64(7) << qint64(1) << 0 << QStringList() << -1 << "";
    QTest::newRow("kind 0: no sets") << qint64(0) << qint64(1) << 0 << QStringList() << -1 << "";
    // Set 2 is usable for kind 1 but has no name, so it gets no row. Stored set 2 then falls back
    // to row 0, "Figures".
    QTest::newRow("usable set without a name gets no row") << qint64(1) << qint64(2) << 2 << QStringList{"Figures"} << 0 << "Figures";
}

void TestWaehle::setMenuFollowsTheStoredKindAndSet()
{
    QFETCH(qint64, kind);
    QFETCH(qint64, storedSet);
    QFETCH(int, usableEmptyName);
    QFETCH(QStringList, rows);
    QFETCH(int, selectedRow);
    QFETCH(QString, caption);

    // The stored set and the table must be set before ErstelleListe, which reads both when it
    // builds the rows.
    GlobaleDaten::AktSpielSet = storedSet;
    if (usableEmptyName) {
        GlobaleDaten::SetName[usableEmptyName].clear();
        GlobaleDaten::SetRandom[usableEmptyName] = true;
    }
    // The menu is tested on its own here, without a dialog, so only ErstelleListe decides its
    // rows.
    SpielsetMenue menu;
    menu.ErstelleListe(kind);
    QCOMPARE(menu.Zeilen(), rows);
    QCOMPARE(menu.GewaehlteZeile(), selectedRow);
    QCOMPARE(menu.Caption(), caption);
}

void TestWaehle::chosenRowBecomesTheCaption()
{
    GlobaleDaten::AktSpielSet = 1;
    SpielsetMenue menu;
    menu.ErstelleListe(1);
    // Choosing a row moves both the selection and the caption, whatever the stored set is.
    menu.WaehleZeile(1);
    QCOMPARE(menu.GewaehlteZeile(), 1);
    QCOMPARE(menu.Caption(), QStringLiteral("Animals"));

    // A kind without sets leaves the menu empty and the caption as it was.
    menu.ErstelleListe(3);
    // Kind 3 lists only Animals, so the caption is already "Animals" at this point. Kind 7 then
    // clears the rows but leaves that caption unchanged.
    menu.ErstelleListe(7);
    QVERIFY(menu.Zeilen().isEmpty());
    QCOMPARE(menu.Caption(), QStringLiteral("Animals"));
}

// A radio click rebuilds the list from the stored set, not from the row chosen earlier. Stored set
// 3 has no row for kind 4, so its replacement is the last row before it, "Animals".
void TestWaehle::checkingARadioButtonPutsTheCaptionBackOnTheStoredSet_data()
{
    QTest::addColumn<qint64>("storedSet");
    QTest::addColumn<QString>("captionAfterRadio");
    QTest::newRow("stored set 1") << qint64(1) << "Figures";
    QTest::newRow("stored set 3: its replacement") << qint64(3) << "Animals";
    QTest::newRow("stored set 0: the first row") << qint64(0) << "Figures";
}

void TestWaehle::checkingARadioButtonPutsTheCaptionBackOnTheStoredSet()
{
    QFETCH(qint64, storedSet);
    QFETCH(QString, captionAfterRadio);
    RecordingApp application;
    GlobaleDaten::AktSpielArt = 1;
    GlobaleDaten::AktSpielSet = storedSet;
    // Set 3 becomes a numbers set only, so it is listed for kind 6 and for no other kind.
    GlobaleDaten::SetNumbers[3] = true;
    GlobaleDaten::SetName[3] = QStringLiteral("Numbers");

    Waehle dialog;
    ChooseRow(dialog, 1);
    QCOMPARE(dialog.Spielset()->text(), QStringLiteral("Animals"));

    // Kind 4 reads the memory flags, which are off for set 3. Only Figures and Animals are listed,
    // and the Animals row chosen above is dropped in favour of the stored set.
    dialog.Radio(4)->click();
    QCOMPARE(MenuRows(dialog), (QStringList{"Figures", "Animals"}));
    QCOMPARE(dialog.Spielset()->text(), captionAfterRadio);

    dialog.Radio(6)->click();
    QCOMPARE(MenuRows(dialog), (QStringList{"Figures", "Animals", "Numbers"}));
    // The radio buttons exclude one another: checking kind 6 unchecks kind 4.
    QCOMPARE(CheckedRadios(dialog), (QList<QRadioButton*>{dialog.Radio(6)}));
}

// SetNummer searches sets 1 to 5 and keeps the last name that matches without regard to case,
// including non-ASCII letters; it gives 0 when nothing matches. For example, "tiere" matches sets
// 2 and 4, so the result is 4.
void TestWaehle::setNumberIsTheLastCaseInsensitiveMatch_data()
{
    QTest::addColumn<QStringList>("names"); // sets 1 to 5
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qint64>("set");
    QTest::newRow("default names, Figures") << QStringList{"Figures", "Animals", "Empty", "Empty", "Empty"} << "Figures" << qint64(1);
    QTest::newRow("Empty: the last of three") << QStringList{"Figures", "Animals", "Empty", "Empty", "Empty"} << "Empty" << qint64(5);
    QTest::newRow("letter case ignored") << QStringList{"Figures", "Tiere", "Empty", "TIERE", "x"} << "tiere" << qint64(4);
    QTest::newRow("umlaut case ignored") << QStringList{"\u00c4pfel", "b", "c", "d", "e"} << "\u00e4PFEL" << qint64(1);
    // The match is on the whole name: "Figure" does not match "Figures".
    QTest::newRow("no match") << QStringList{"Figures", "Animals", "Empty", "Empty", "Empty"} << "Figure" << qint64(0);
    QTest::newRow("empty caption matches an empty name") << QStringList{"Figures", "", "Empty", "Empty", "Empty"} << "" << qint64(2);
}

void TestWaehle::setNumberIsTheLastCaseInsensitiveMatch()
{
    QFETCH(QStringList, names);
    QFETCH(QString, caption);
    QFETCH(qint64, set);
    // The names list starts at index 0 while set numbers start at 1.
    for (int i = 1; i <= 5; ++i)
        GlobaleDaten::SetName[i] = names[i - 1];
    QCOMPARE(SpielsetMenue::SetNummer(caption), set);
}

void TestWaehle::dialogHasItsDesignAndTexts()
{
    RecordingApp application;
    Waehle dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose game"));
    // Minimum and maximum size being equal keeps the dialog at 274 by 284 and not resizable.
    QCOMPARE(dialog.size(), QSize(274, 284));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.isModal());
    const Qt::WindowFlags flags = dialog.windowFlags();
    // CustomizeWindowHint without the close, minimize and maximize hints leaves the title bar
    // without those buttons.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QCOMPARE(dialog.SpielartGroup()->title(), QStringLiteral("Kind of game:"));
    QCOMPARE(dialog.SpielsetGroup()->text(), QStringLiteral("Gameset:"));
    const QStringList captions = {"Pictures by random", "Picture by Keypress", "Guess first letter",
                                  "Find same pictures (Small)", "Find same pictures (Big)", "Guess Numbers"};
    for (int kind = 1; kind <= 6; ++kind) {
        QRadioButton* radio = dialog.Radio(kind);
        QCOMPARE(radio->text(), captions[kind - 1]);
        QCOMPARE(radio->parentWidget(), dialog.SpielartGroup());
        // Window coordinates 29, 35 + 20 * row inside the group at 13, 13.
        QCOMPARE(radio->geometry(), QRect(16, 22 + 20 * (kind - 1), 215, 20));
    }
    // Radio returns null outside kinds 1 to 6. The opening test relies on this for kind 7.
    QVERIFY(!dialog.Radio(0));
    QVERIFY(!dialog.Radio(7));
    QCOMPARE(dialog.Spielset()->geometry(), QRect(29, 203, 221, 22));
    // The set button never takes focus, so keyboard focus stays on the radio buttons and OK.
    QCOMPARE(dialog.Spielset()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(dialog.Abbrechen()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.Abbrechen()->geometry(), QRect(73, 247, 90, 20));
    QCOMPARE(dialog.OK()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.OK()->geometry(), QRect(193, 247, 62, 20));
    QVERIFY(dialog.OK()->isDefault());
    // Cancel is neither default nor autoDefault, so Return stays bound to OK wherever the focus
    // is.
    QVERIFY(!dialog.Abbrechen()->isDefault() && !dialog.Abbrechen()->autoDefault());
}

void TestWaehle::openingChecksTheStoredKindAndListsItsSets_data()
{
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("caption");
    for (int kind = 1; kind <= 6; ++kind) {
        // Kinds 1, 4, 5 and 6 read flags that are on for sets 1 and 2. Kinds 2 and 3 list only set
        // 2, and stored set 1's caption then falls back to "Animals".
        const bool bothSets = kind == 1 || kind >= 4;
        QTest::addRow("kind %d", kind) << qint64(kind)
                                        << (bothSets ? QStringList{"Figures", "Animals"} : QStringList{"Animals"})
                                        << (bothSets ? "Figures" : "Animals");
    }
    QTest::newRow("kind 7") << qint64(7) << QStringList() << "";
}

void TestWaehle::openingChecksTheStoredKindAndListsItsSets()
{
    QFETCH(qint64, kind);
    QFETCH(QStringList, rows);
    QFETCH(QString, caption);
    RecordingApp application;
    GlobaleDaten::AktSpielArt = kind;
    GlobaleDaten::AktSpielSet = 1;

    Waehle dialog;
    const QList<QRadioButton*> checked = CheckedRadios(dialog);
    // Kind 7 has no radio button, so no button may be checked.
    if (dialog.Radio(kind))
        QCOMPARE(checked, QList<QRadioButton*>{dialog.Radio(kind)});
    else
        QVERIFY(checked.isEmpty());
    QCOMPARE(MenuRows(dialog), rows);
    QCOMPARE(dialog.Spielset()->text(), caption);
    // Building the dialog must neither start nor close a game.
    QVERIFY(application.calls.isEmpty());
}

void TestWaehle::okClosesTheOldGameStoresTheChoiceThenStartsTheNew()
{
    RecordingApp application;
    GlobaleDaten::AktSpielArt = 1;
    GlobaleDaten::AktSpielSet = 1;

    Waehle dialog;
    // The dialog is shown so that the check after OK can prove that OK hides it.
    dialog.show();
    dialog.Radio(2)->click();
    // Kind 2 has only "Animals": the caption moves to it although set 1 is stored.
    QCOMPARE(dialog.Spielset()->text(), QStringLiteral("Animals"));
    dialog.OK()->click();

    // The old game is closed while kind and set are still 1/1. The choice is then stored, and the
    // new game starts with 2/2, because the caption "Animals" maps to set 2.
    QCOMPARE(application.calls, (QStringList{"SchliesseSpiel 1/1", "StarteSpiel 2/2"}));
    QCOMPARE(GlobaleDaten::AktSpielArt, 2);
    QCOMPARE(GlobaleDaten::AktSpielSet, 2);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestWaehle::okWithAThirdEmptyRowStoresTheLastSetOfThatName()
{
    RecordingApp application;
    GlobaleDaten::AktSpielArt = 1;
    GlobaleDaten::AktSpielSet = 1;
    // Set 3 becomes usable for kind 1, so one "Empty" row is listed, although sets 4 and 5 share
    // that name.
    GlobaleDaten::SetRandom[3] = true;

    Waehle dialog;
    QCOMPARE(MenuRows(dialog), (QStringList{"Figures", "Animals", "Empty"}));
    ChooseRow(dialog, 2);
    QCOMPARE(dialog.Spielset()->text(), QStringLiteral("Empty"));
    dialog.OK()->click();

    QCOMPARE(GlobaleDaten::AktSpielArt, 1);
    // OK maps the caption back to a set by name, so the "Empty" row stores set 5, the last set
    // with that name. Set 5 is not usable for kind 1.
    QCOMPARE(GlobaleDaten::AktSpielSet, 5);
    QCOMPARE(application.calls, (QStringList{"SchliesseSpiel 1/1", "StarteSpiel 1/5"}));
}

void TestWaehle::okWithNamesDifferingInCaseStoresTheLaterSet_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("row of set 2") << 1;
    QTest::newRow("row of set 4") << 2;
}

void TestWaehle::okWithNamesDifferingInCaseStoresTheLaterSet()
{
    QFETCH(int, row);
    RecordingApp application;
    GlobaleDaten::AktSpielArt = 1;
    GlobaleDaten::AktSpielSet = 2;
    GlobaleDaten::SetName[2] = QStringLiteral("Tiere");
    GlobaleDaten::SetName[4] = QStringLiteral("TIERE");
    GlobaleDaten::SetRandom[4] = true;

    Waehle dialog;
    // Each set usable for kind 1 gets its own row, even when two names differ only in case.
    QCOMPARE(MenuRows(dialog), (QStringList{"Figures", "Tiere", "TIERE"}));
    ChooseRow(dialog, row);
    dialog.OK()->click();
    QCOMPARE(GlobaleDaten::AktSpielArt, 1);
    // Either row gives set 4: the caption is looked up without regard to case, and the later set
    // wins.
    QCOMPARE(GlobaleDaten::AktSpielSet, 4);
}

void TestWaehle::namesThatAreNoUtf8AreShownReadableAndComparedAsStored_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("storedSet");
    QTest::newRow("the Latin-1 name's row") << 1 << qint64(2);
    QTest::newRow("the UTF-8 name's row") << 2 << qint64(4);
}

// A set name stored in Latin-1 showed "Fr\uFFFDchte". Set 2 holds "Früchte" in Latin-1, set 4 the
// same word in UTF-8: both read "Früchte", yet OK finds each by the bytes it holds.
void TestWaehle::namesThatAreNoUtf8AreShownReadableAndComparedAsStored()
{
    QFETCH(int, row);
    QFETCH(qint64, storedSet);
    RecordingApp application;
    GlobaleDaten::AktSpielArt = 1;
    GlobaleDaten::AktSpielSet = 2;
    // Each name is built from raw bytes through StoredText::FromBytes, one per encoding named
    // above.
    GlobaleDaten::SetName[2] = StoredText::FromBytes("Fr\xfc" "chte & \x80");
    GlobaleDaten::SetName[4] = StoredText::FromBytes("Fr\xc3\xbc" "chte & \xe2\x82\xac");
    GlobaleDaten::SetRandom[4] = true;

    Waehle dialog;
    // Menu and button text mark a mnemonic with "&", so the shown text doubles the ampersand to
    // display it literally.
    const QString shown = QString::fromUtf8("Fr\xc3\xbc" "chte && \xe2\x82\xac");
    QCOMPARE(MenuRows(dialog), (QStringList{"Figures", shown, shown}));
    QCOMPARE(dialog.Spielset()->text(), shown);
    ChooseRow(dialog, row);
    QCOMPARE(dialog.Spielset()->text(), shown);
    dialog.OK()->click();
    // Both rows show the same text, yet row 1 stores set 2 and row 2 stores set 4. OK therefore
    // does not decide by the shown caption alone.
    QCOMPARE(GlobaleDaten::AktSpielSet, storedSet);
}

void TestWaehle::okWithAStoredKindOf7StoresKind6()
{
    RecordingApp application;
    GlobaleDaten::AktSpielArt = 7;
    GlobaleDaten::AktSpielSet = 1;

    Waehle dialog;
    // Kind 7 checks no radio button and lists no rows, so the caption stays empty.
    QVERIFY(CheckedRadios(dialog).isEmpty());
    QVERIFY(MenuRows(dialog).isEmpty());
    QCOMPARE(dialog.Spielset()->text(), QString());
    dialog.OK()->click();

    // No radio button checked: kind 6; the empty caption names no set.
    QCOMPARE(application.calls, (QStringList{"SchliesseSpiel 7/1", "StarteSpiel 6/0"}));
}

// Kind 5 reads the memory flags, which are on for set 2. The stored set keeps its row, and OK
// stores 5/2.
void TestWaehle::returnPressesOk()
{
    RecordingApp application;
    GlobaleDaten::AktSpielArt = 4;
    GlobaleDaten::AktSpielSet = 2;

    Waehle dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Radio(5)->click(); // a click gives the radio button focus; Return still means OK
    // The key goes to the focused widget when there is one, as a real key press would.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
    QCOMPARE(application.calls, (QStringList{"SchliesseSpiel 4/2", "StarteSpiel 5/2"}));
    QVERIFY(!dialog.isVisible());
}

void TestWaehle::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape") << true;
}

void TestWaehle::cancelChangesNothing()
{
    QFETCH(bool, escape);
    RecordingApp application;
    GlobaleDaten::AktSpielArt = 1;
    GlobaleDaten::AktSpielSet = 1;

    Waehle dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog's kind and row are changed before cancelling, so the checks below show that these
    // choices are dropped rather than stored.
    dialog.Radio(6)->click();
    ChooseRow(dialog, 1);
    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.Abbrechen()->click();

    QVERIFY(!dialog.isVisible());
    // Cancel and Escape both reject the dialog. Neither calls into the application or changes the
    // stored kind and set.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(GlobaleDaten::AktSpielArt, 1);
    QCOMPARE(GlobaleDaten::AktSpielSet, 1);
    QVERIFY(application.calls.isEmpty());
}

void TestWaehle::okSwitchesTheOpenGameWindow()
{
    // The real application object with the game windows: OK closes the running game's window
    // and opens the chosen game's.
    QTemporaryDir folder;
    ScopedFakePlatform platform;
    // All folders the fake platform reports lie inside the temporary folder, so the game windows
    // read and write nothing outside it.
    platform->appFolder = folder.path();
    platform->resourcesFolder = folder.filePath(QStringLiteral("Resources"));
    platform->preferencesFolder = folder.filePath(QStringLiteral("prefs"));
    // Each of sets 1 to 5 gets one 8 by 8 picture in its "Set N" folder, so whichever set a game
    // opens has a picture to show.
    for (int set = 1; set <= 5; ++set)
        TestFixtures::WritePng(folder.filePath(QStringLiteral("Set %1/picture.png").arg(set)), QSize(8, 8));
    app application;
    GlobaleDaten::AktSpielArt = 1;
    GlobaleDaten::AktSpielSet = 1;
    application.StarteSpiel();
    // The QPointer turns null if the window is deleted, so the later check accepts either a
    // deleted window or a hidden one.
    QPointer<GameWindow> before = GameRandom::Instance();
    QVERIFY(before->isVisible());

    Waehle dialog;
    // Kind 3 lists only set 2, so stored set 1 falls back to "Animals", and OK stores 3/2.
    dialog.Radio(3)->click();
    dialog.OK()->click();
    // Windows released with deleteLater are destroyed only when their posted deferred-delete
    // events run, so this is done before counting the top-level windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(before.isNull() || !before->isVisible());
    QCOMPARE(GlobaleDaten::AktSpielArt, 3);
    QCOMPARE(GlobaleDaten::AktSpielSet, 2);
    QList<GameWindow*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<GameWindow*>(widget); window && window->isVisible())
            open << window;
    }
    // Exactly one game window stays visible, and it is the one for kind 3.
    QCOMPARE(open.size(), 1);
    QVERIFY(qobject_cast<GameLetter*>(open.first()));
    QVERIFY(platform->messages.isEmpty());
    // The started game is closed so that its window does not carry over into the tests that
    // follow.
    application.SchliesseSpiel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestWaehle::eachShowingIsBuiltAnew()
{
    RecordingApp application;
    GlobaleDaten::AktSpielArt = 1;
    GlobaleDaten::AktSpielSet = 1;

    // First showing: choose kind 2 and press OK.
    QString firstTitle;
    // The callback is armed before the action, because the action shows the dialog modally and
    // returns only after it closes.
    WhenModalShows([&firstTitle](QWidget* modal) {
        auto* dialog = qobject_cast<Waehle*>(modal);
        QVERIFY(dialog);
        firstTitle = dialog->windowTitle();
        dialog->Radio(2)->click();
        dialog->OK()->click();
    });
    // The first showing ends with OK, and the action is expected to return false.
    QCOMPARE(application.AblageSpielwechseln_Action(), false);
    QCOMPARE(firstTitle, QStringLiteral("Choose game"));
    QCOMPARE(GlobaleDaten::AktSpielArt, 2);

    // Second showing: a new dialog on the stored state; the choice of the first is gone.
    QStringList checked;
    QString caption;
    // The second showing must start from the stored kind 2 and set 2, not from any state the first
    // dialog held.
    WhenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<Waehle*>(modal);
        QVERIFY(dialog);
        for (QRadioButton* radio : CheckedRadios(*dialog))
            checked << radio->objectName();
        caption = dialog->Spielset()->text();
        // A row is chosen and then cancelled, so the rejected choice must not reach the stored
        // state.
        ChooseRow(*dialog, 0);
        dialog->Abbrechen()->click();
    });
    application.AblageSpielwechseln_Action();
    // "KeypressRadio" is the button for kind 2, the kind stored by the first showing.
    QCOMPARE(checked, QStringList{"KeypressRadio"});
    QCOMPARE(caption, QStringLiteral("Animals"));
    // No modal dialog may stay open, or it would block the tests that follow.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestWaehle)
#include "test_waehle.moc"
