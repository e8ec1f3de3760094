// The preferences window: its layout and control arrays, loading from GlobaleDaten, the file
// lists of the set tabs, the sets-folder chooser, OK and Cancel.
#include "App.h"
#include "ByteNames.h"
#include "FakePlatform.h"
#include "GlobaleDaten.h"
#include "PrefRecord.h"
#include "StoredText.h"
#include "TestFixtures.h"
#include "VoreinMenue.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The application object with the preference writer replaced by a recorder: each call keeps
// the set table as it was at the moment of writing.
class RecordingApp : public app
{
public:
    // Counts the call and takes a copy of SetName[1] to [5] and PrefSetsPfad before any real
    // write, so a test sees what the window had stored into GlobaleDaten at the moment of writing,
    // even if later steps change it.
    void SchreibePref() override
    {
        ++writes;
        namesAtWrite.clear();
        for (int k = 1; k <= 5; ++k)
            namesAtWrite << GlobaleDaten::SetName[k];
        setsPathAtWrite = GlobaleDaten::PrefSetsPfad;
        // Only tests that need the file's bytes turn realWrite on; then the application's own
        // writer runs after the copy is taken.
        if (realWrite)
            app::SchreibePref();
    }

    // Reset to false in init, so each test starts without touching the disk.
    bool realWrite = false; // also write the real preference file

    // Also reset in init, since one RecordingApp lives through the whole run.
    int writes = 0;
    QStringList namesAtWrite;
    QString setsPathAtWrite;
};

using Rows = QList<QStringList>;

// Gives the title and type columns of each top-level row in list order, so a whole list compares
// in one QCOMPARE.
Rows RowsOf(QTreeWidget* list)
{
    Rows rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << QStringList{list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1)};
    return rows;
}

// The text a button shows, as a screen reader reads it: "&&" is a plain "&".
QString ShownText(QWidget* button)
{
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(button);
    // Without an accessible interface the result is empty, so a compare fails instead of crashing.
    return shown ? shown->text(QAccessible::Name) : QString();
}

QRect RectInWindow(QWidget* control, QWidget* window)
{
    // mapTo gives the control's top-left corner in the window's coordinates, so rects compare with
    // the window-relative design numbers whatever the tab bar's height.
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// The nine arrays that exist only on the set tabs 1 to 5; OK and Abbrechen are left out because
// they also have a member 0 on General.
const QStringList kSetArrays{QStringLiteral("NameText"), QStringLiteral("Name"), QStringLiteral("VerwendText"),
                             QStringLiteral("RandomPlay"), QStringLiteral("Letter"), QStringLiteral("KeyPress"),
                             QStringLiteral("Memory"), QStringLiteral("GuessNumber"), QStringLiteral("Dateien")};

} // namespace

class TestVoreinMenue : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and kept until cleanupTestCase, so its counters are reset per test
    // rather than rebuilt.
    std::unique_ptr<RecordingApp> app_;
    // Rebuilt in every init, so recorded messages, quit codes and folder choices start empty.
    std::unique_ptr<ScopedFakePlatform> fake_;
    std::unique_ptr<QTemporaryDir> temp_;
    QString sets_; // a sets folder holding "Set 1" to "Set 5"

    // A window built and shown (without a modal loop), as the menu command would show it.
    std::unique_ptr<VoreinMenue> Open()
    {
        // Shown without exec(), so the test keeps control and can click, type and switch tabs; the
        // unique_ptr destroys the window when the test ends.
        auto window = std::make_unique<VoreinMenue>();
        window->show();
        return window;
    }

private slots:
    void initTestCase() { app_ = std::make_unique<RecordingApp>(); }
    void cleanupTestCase() { app_.reset(); }

    void init()
    {
        // GlobaleDaten is global and shared by every test, so the program state is reset before
        // anything is set up.
        TestFixtures::ResetProgramState();
        fake_ = std::make_unique<ScopedFakePlatform>();
        temp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(temp_->isValid());
        sets_ = temp_->filePath(QStringLiteral("My Sets"));
        // All five set folders exist, so only tests that remove one see a missing-folder message.
        for (int k = 1; k <= 5; ++k)
            QVERIFY(QDir().mkpath(QStringLiteral("%1/Set %2").arg(sets_).arg(k)));
        GlobaleDaten::PrefSetsPfad = sets_;
        (*fake_)->appFolder = temp_->filePath(QStringLiteral("Pimbolo App"));
        // The application folder is created so that an empty sets path has a real folder whose
        // name the sets button can show.
        QDir().mkpath((*fake_)->appFolder);
        app_->writes = 0;
        app_->realWrite = false;
    }

    void cleanup()
    {
        // The fake platform goes first; ByteNames::RemoveAll then deletes names that are not
        // UTF-8, which QTemporaryDir's removal would miss, before the folder itself goes.
        fake_.reset();
        ByteNames::RemoveAll(temp_->path());
        temp_.reset();
    }

    // ---- Layout ---------------------------------------------------------------------------

    void windowAndTabsAsDesigned()
    {
        auto w = Open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Preferences"));
        QVERIFY(w->isModal());
        QCOMPARE(w->size(), QSize(420, 329));
        // Minimum and maximum size equal, so the window cannot be resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);

        QTabWidget* tabs = w->VoreinTab();
        // The panel reaches 9 pixels below the window's bottom edge.
        QCOMPARE(tabs->geometry(), QRect(0, 0, 420, 338));
        QCOMPARE(tabs->count(), 6);
        const QStringList labels{"General", "Set 1", "Set 2", "Set 3", "Set 4", "Set 5"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(tabs->tabText(i), labels[i]);
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void controlsSitAtTheirDesignedPlaces_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");

        // Index 0 is the pair of buttons on General; the loop adds the rows for set tabs 1 to 5.
        QTest::newRow("Abbrechen 0") << "Abbrechen" << 0 << QRect(227, 296, 90, 20) << "Cancel";
        QTest::newRow("OK 0") << "OK" << 0 << QRect(347, 296, 62, 20) << "OK";
        for (int k = 1; k <= 5; ++k) {
            const QByteArray tab = "Set " + QByteArray::number(k) + ": ";
            // The design's small differences between tabs are kept: NameText sits one pixel lower
            // on tab 3, and Name one pixel higher on tab 2.
            QTest::newRow(tab + "NameText") << "NameText" << k << QRect(11, k == 3 ? 38 : 37, 50, 16) << "Name:";
            QTest::newRow(tab + "Name") << "Name" << k << QRect(62, k == 2 ? 34 : 35, 347, 22) << "";
            QTest::newRow(tab + "VerwendText") << "VerwendText" << k << QRect(11, 66, 114, 18) << "Usable for:";
            QTest::newRow(tab + "RandomPlay") << "RandomPlay" << k << QRect(13, 85, 195, 20) << "Pictures by random";
            QTest::newRow(tab + "Letter") << "Letter" << k << QRect(220, 85, 180, 20) << "Guess first letter";
            QTest::newRow(tab + "KeyPress") << "KeyPress" << k << QRect(13, 105, 195, 20) << "Picture by Keypress";
            QTest::newRow(tab + "Memory") << "Memory" << k << QRect(220, 105, 180, 20) << "Find same pictures";
            QTest::newRow(tab + "GuessNumber") << "GuessNumber" << k << QRect(13, 125, 195, 20) << "Guess Numbers";
            QTest::newRow(tab + "Dateien") << "Dateien" << k << QRect(11, 156, 398, 121) << "";
            QTest::newRow(tab + "Abbrechen") << "Abbrechen" << k << QRect(227, 296, 90, 20) << "Cancel";
            QTest::newRow(tab + "OK") << "OK" << k << QRect(347, 296, 62, 20) << "OK";
        }
    }

    void controlsSitAtTheirDesignedPlaces()
    {
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QRect, rect);
        QFETCH(QString, text);

        auto w = Open();
        // Controls on a tab that is not current are not visible, so the control's tab is brought
        // to the front before isVisible is checked.
        w->VoreinTab()->setCurrentIndex(index);
        QWidget* control = w->Member(array, index);
        QVERIFY(control);
        // Window coordinates, although the control lives on its tab below the tab bar.
        QCOMPARE(RectInWindow(control, w.get()), rect);
        // Each member must sit on the page of its own index, not on the window or on another tab.
        QCOMPARE(control->parentWidget(), w->VoreinTab()->widget(index));
        QVERIFY(control->isVisible());
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), text);
        if (auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(label->text(), text);
    }

    void generalTabHoldsOptionsAndSetsFolder()
    {
        auto w = Open();
        // The five controls of General with their designed place and text, checked in one loop.
        const struct
        {
            QWidget* control;
            QRect rect;
            QString text;
        } rows[] = {
            {w->TonAusgabe(), {19, 50, 149, 20}, "Output of sound"},
            {w->AutoPlay(), {19, 80, 336, 20}, "Automatic repetition"},
            {w->ZeigeEnde(), {19, 110, 336, 20}, "Show Button \"Quit\""},
            {w->SetsText(), {20, 140, 37, 18}, "Sets:"},
            {w->SetsButton(), {60, 139, 349, 20}, "My Sets"},
        };
        for (const auto& row : rows) {
            QCOMPARE(RectInWindow(row.control, w.get()), row.rect);
            QCOMPARE(row.control->parentWidget(), w->VoreinTab()->widget(0));
            // Each row's control is either a label or a button, so its text is read through
            // whichever cast succeeds.
            const QString text = qobject_cast<QLabel*>(row.control) ? qobject_cast<QLabel*>(row.control)->text()
                                                                    : qobject_cast<QAbstractButton*>(row.control)->text();
            QCOMPARE(text, row.text);
        }
        // The tab "General" holds these seven and nothing else.
        QCOMPARE(w->VoreinTab()->widget(0)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 7);
    }

    void onlyTheSetsButtonIsATabStop()
    {
        auto w = Open();
        // The sets button is the only control reached with the Tab key; every other one checked
        // below lacks TabFocus.
        QCOMPARE(w->SetsButton()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QList<QWidget*> others{w->TonAusgabe(), w->AutoPlay(), w->ZeigeEnde(), w->Abbrechen(0), w->OK(0)};
        for (int k = 1; k <= 5; ++k)
            others << w->Name(k) << w->RandomPlay(k) << w->Letter(k) << w->KeyPress(k) << w->Memory(k)
                   << w->GuessNumber(k) << w->Dateien(k) << w->Abbrechen(k) << w->OK(k);
        for (QWidget* control : others)
            QVERIFY2(!(control->focusPolicy() & Qt::TabFocus), qPrintable(control->metaObject()->className()));
        // A name field still takes the focus when clicked, or nobody could type a name.
        QVERIFY(w->Name(1)->focusPolicy() & Qt::ClickFocus);
    }

    void fileListsHaveTwoHeadingsAndResizeOnOddTabsOnly()
    {
        auto w = Open();
        for (int k = 1; k <= 5; ++k) {
            QTreeWidget* list = w->Dateien(k);
            QCOMPARE(list->columnCount(), 2);
            QCOMPARE(list->headerItem()->text(0), QStringLiteral("Title"));
            QCOMPARE(list->headerItem()->text(1), QStringLiteral("Type"));
            QVERIFY(!list->isHeaderHidden());
            QCOMPARE(list->topLevelItemCount(), 0);
            // The first column takes 70 percent of the 398-pixel list: 398 * 70 / 100 = 278
            // pixels.
            QCOMPARE(list->columnWidth(0), 398 * 70 / 100);
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // Tabs 1, 3 and 5 let the user resize the first column; on tabs 2 and 4 it is fixed.
            const auto expected = k % 2 == 1 ? QHeaderView::Interactive : QHeaderView::Fixed;
            QCOMPARE(list->header()->sectionResizeMode(0), expected);
        }
    }

    // ---- Control arrays -------------------------------------------------------------------

    void arraysFindMembersByNameAndIndex()
    {
        auto w = Open();
        for (const QString& array : kSetArrays) {
            // Index 0 and index 6 lie outside the set tabs, so every set array gives null there.
            QVERIFY2(!w->Member(array, 0), qPrintable(array));
            QVERIFY(!w->Member(array, 6));
        }
        QVERIFY(!w->Member(QStringLiteral("Unknown"), 1));
        QCOMPARE(w->Member(QStringLiteral("OK"), 0), w->OK(0));
        QCOMPARE(w->Abbrechen(0)->parentWidget(), w->VoreinTab()->widget(0));
        for (int k = 1; k <= 5; ++k) {
            // OK and Abbrechen are set arrays too, and each member's objectName equals its array's
            // name.
            for (const QString& array : kSetArrays + QStringList{"OK", "Abbrechen"}) {
                QWidget* member = w->Member(array, k);
                QVERIFY(member);
                QCOMPARE(member->objectName(), array);
                QCOMPARE(member->parentWidget(), w->VoreinTab()->widget(k));
            }
            // Each member's Index matches the tab it was placed on.
            QCOMPARE(w->Name(k)->Index(), k);
            QCOMPARE(w->Dateien(k)->Index(), k);
        }
        QCOMPARE(w->OK(3)->Index(), 3);
        QVERIFY(!w->Name(0));
    }

    void aMemberMadeAloneHasOnlyItsIndex()
    {
        // A member built outside the window has its index only: no text and no parent, so those
        // come from the window's building.
        VoreinMenueElemente::OK button(4);
        QCOMPARE(button.Index(), 4);
        QVERIFY(button.text().isEmpty());
        QVERIFY(!button.parentWidget());
        VoreinMenueElemente::Dateien list(2);
        QCOMPARE(list.Index(), 2);
        QCOMPARE(list.topLevelItemCount(), 0);
    }

    void allSixButtonPairsLeadToTheSameHandlers()
    {
        // Each click closes the dialog, so every button gets a fresh window; six pairs cover
        // General and the five set tabs.
        for (int k = 0; k <= 5; ++k) {
            {
                auto w = Open();
                QSignalSpy accepted(w.get(), &QDialog::accepted);
                w->OK(k)->click();
                QCOMPARE(accepted.size(), 1);
            }
            {
                auto w = Open();
                QSignalSpy rejected(w.get(), &QDialog::rejected);
                w->Abbrechen(k)->click();
                QCOMPARE(rejected.size(), 1);
            }
        }
        // Six writes: one for each OK, none for any Abbrechen.
        QCOMPARE(app_->writes, 6);
    }

    // ---- Opening --------------------------------------------------------------------------

    void buildingRunsNoHandlerAndFillsNoList()
    {
        // Even with every set folder missing, building and opening the window stays quiet.
        GlobaleDaten::PrefSetsPfad = temp_->filePath(QStringLiteral("gone"));
        auto w = Open();
        // No message and no quit request, although no set folder exists.
        QVERIFY((*fake_)->messages.isEmpty());
        QVERIFY((*fake_)->quitCodes.isEmpty());
        QCOMPARE(w->VoreinTab()->currentIndex(), 0);
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(w->Dateien(k)->topLevelItemCount(), 0);
    }

    void openLoadsEveryControlFromTheSetTable()
    {
        GlobaleDaten::PrefTonAusgabe = false;
        GlobaleDaten::PrefAutoPlay = true;
        GlobaleDaten::PrefZeigeEnde = true;
        // The names include an empty one and one with letters outside ASCII and an emoji, so each
        // must reach its field unchanged.
        const QStringList names{"Figures", "", QString::fromUtf8("Tiere \xc3\xa4\xc3\xb6\xc3\xbc \xf0\x9f\x90\xb1"),
                                "Four", "Five"};
        for (int k = 1; k <= 5; ++k) {
            GlobaleDaten::SetName[k] = names[k - 1];
            // A different pattern on every set, so that a mixed-up index shows.
            GlobaleDaten::SetRandom[k] = k & 1;
            GlobaleDaten::SetLetter[k] = k & 2;
            GlobaleDaten::SetKeyPress[k] = k & 4;
            GlobaleDaten::SetMemory[k] = k == 2;
            GlobaleDaten::SetNumbers[k] = k >= 4;
        }
        auto w = Open();
        QVERIFY(!w->TonAusgabe()->isChecked());
        QVERIFY(w->AutoPlay()->isChecked());
        QVERIFY(w->ZeigeEnde()->isChecked());
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(w->Name(k)->text(), names[k - 1]);
            QCOMPARE(w->RandomPlay(k)->isChecked(), bool(k & 1));
            QCOMPARE(w->Letter(k)->isChecked(), bool(k & 2));
            QCOMPARE(w->KeyPress(k)->isChecked(), bool(k & 4));
            QCOMPARE(w->Memory(k)->isChecked(), k == 2);
            QCOMPARE(w->GuessNumber(k)->isChecked(), k >= 4);
        }
    }

    void setsButtonShowsTheFoldersOwnName_data()
    {
        QTest::addColumn<QString>("setsPath");
        QTest::addColumn<QString>("caption");
        QTest::newRow("chosen folder") << "My Sets" << "My Sets";
        // A trailing slash does not change the name shown.
        QTest::newRow("chosen folder, trailing slash") << "My Sets/" << "My Sets";
        // An empty sets path shows the name of the application's folder.
        QTest::newRow("empty: the application's folder") << "" << "Pimbolo App";
        // This folder is never created, so the button shows three dots, and still no message
        // appears.
        QTest::newRow("folder gone") << "gone" << "...";
        // An "&" in the folder's name made the button underline the next letter instead.
        QTest::newRow("name with an ampersand") << "Tom & Anna" << "Tom & Anna";
    }

    void setsButtonShowsTheFoldersOwnName()
    {
        QFETCH(QString, setsPath);
        QFETCH(QString, caption);
        // An empty row keeps PrefSetsPfad a null QString instead of the temporary folder's path.
        GlobaleDaten::PrefSetsPfad = setsPath.isEmpty() ? QString() : temp_->filePath(setsPath);
        if (!setsPath.isEmpty() && caption != QLatin1String("..."))
            QVERIFY(QDir().mkpath(GlobaleDaten::PrefSetsPfad));
        auto w = Open();
        QCOMPARE(ShownText(w->SetsButton()), caption);
        QVERIFY((*fake_)->messages.isEmpty());
    }

    // ---- File lists -----------------------------------------------------------------------

    void setTabListsProgramFilesInFolderOrder()
    {
        const QString set2 = sets_ + QStringLiteral("/Set 2");
        // Pictures in two cases of extension, a sound, a text file, the preference file and a
        // folder named like a picture: only the four expected rows may appear.
        TestFixtures::WritePng(set2 + "/Zebra.png", {4, 4});
        TestFixtures::WriteFile(set2 + "/Apple.JPG", "not decoded here");
        TestFixtures::WriteWav(set2 + "/Moo.wav");
        TestFixtures::WriteFile(set2 + "/notes.txt", "text");
        TestFixtures::WriteFile(set2 + "/Pimbolo (Pref.)", "prefs");
        QDir().mkpath(set2 + "/Sub.png");

        auto w = Open();
        // The list stays empty until its tab is brought to the front.
        QCOMPARE(w->Dateien(2)->topLevelItemCount(), 0);
        w->VoreinTab()->setCurrentIndex(2);
        // Rows come in name order; the upper-case JPG counts as a picture and the text file and
        // the folder are left out.
        const Rows expected{{"Apple.JPG", "Picture (JPEG)"},
                            {"Moo.wav", "Sound (WAV)"},
                            {"Pimbolo (Pref.)", "Preference"},
                            {"Zebra.png", "Picture (PNG)"}};
        QCOMPARE(RowsOf(w->Dateien(2)), expected);
        // Only the chosen tab's list is read.
        for (int k : {1, 3, 4, 5})
            QCOMPARE(w->Dateien(k)->topLevelItemCount(), 0);
        QVERIFY((*fake_)->messages.isEmpty());
    }

    void choosingATabAgainReadsTheFolderAgain()
    {
        const QString set1 = sets_ + QStringLiteral("/Set 1");
        TestFixtures::WritePng(set1 + "/B.png", {4, 4});
        auto w = Open();
        w->VoreinTab()->setCurrentIndex(1);
        QCOMPARE(RowsOf(w->Dateien(1)), (Rows{{"B.png", "Picture (PNG)"}}));

        TestFixtures::WritePng(set1 + "/A.png", {4, 4});
        // A file added later does not appear by itself while the tab stays current.
        QCOMPARE(w->Dateien(1)->topLevelItemCount(), 1);
        w->VoreinTab()->setCurrentIndex(0);
        // Leaving the tab and coming back reads the folder again and shows both files.
        w->VoreinTab()->setCurrentIndex(1);
        QCOMPARE(RowsOf(w->Dateien(1)), (Rows{{"A.png", "Picture (PNG)"}, {"B.png", "Picture (PNG)"}}));
    }

    void missingSetFolderShowsMessageAndQuits_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("fileInItsPlace");
        QTest::newRow("Set 3 missing") << 3 << false;
        // A file where the folder should be counts as missing, just like no entry at all.
        QTest::newRow("Set 5 is a file") << 5 << true;
    }

    void missingSetFolderShowsMessageAndQuits()
    {
        QFETCH(int, set);
        QFETCH(bool, fileInItsPlace);
        const QString folder = QStringLiteral("%1/Set %2").arg(sets_).arg(set);
        QVERIFY(QDir(folder).removeRecursively());
        if (fileInItsPlace)
            TestFixtures::WriteFile(folder, "not a folder");
        GlobaleDaten::SetName[set] = QStringLiteral("stored");

        auto w = Open();
        // A name typed into the field must not reach SetName, since the window quits on the
        // message and no OK follows.
        w->Name(set)->setText(QStringLiteral("typed, never stored"));
        w->VoreinTab()->setCurrentIndex(set);
        // The message is joined from pieces, with the set's number in the first one and two
        // carriage returns before the advice.
        const QString expected = QStringLiteral("The folder 'Set %1' doesn't exist.\r\r"
                                                "Please, create this again or copy it from the original archive. "
                                                "Pimbolo needs this folder to work correctly and therefore Pimbolo will end.")
                                     .arg(set);
        QCOMPARE((*fake_)->messages, QStringList{expected});
        // Exactly one quit request, with code 0.
        QCOMPARE((*fake_)->quitCodes, QList<int>{0});
        QCOMPARE(w->Dateien(set)->topLevelItemCount(), 0);
        QCOMPARE(GlobaleDaten::SetName[set], QStringLiteral("stored"));
        QCOMPARE(app_->writes, 0);
    }

    // ---- Names and files whose bytes are no UTF-8 ---------------------------------------------

    // A name stored in Latin-1 showed as "Fr\uFFFDchte" and OK stored the damage: EF BF BD for
    // every such byte, though the user never touched the name.
    void storedBytesAreShownReadableAndKeptUnlessEdited()
    {
        (*fake_)->preferencesFolder = temp_->filePath(QStringLiteral("config"));
        // The real writer runs here, since the file's bytes are checked.
        app_->realWrite = true;
        QByteArray twoByte;
        // 127 ü are 254 bytes; the x added below makes 255, the most a one-byte length can count.
        for (int i = 0; i < 127; ++i)
            twoByte += "\xc3\xbc"; // "ü"
        // Entry 0 is unused, so both arrays are indexed by set number.
        const QByteArray stored[6] = {{},
                                      "Fr\xfc" "chte",           // Latin-1
                                      "\x80",                     // a lone byte: the euro sign in Windows-1252
                                      "\xef\xbb\xbfTiere",         // a byte-order mark, valid UTF-8
                                      twoByte + "x",              // 255 bytes of two-byte characters
                                      "Fr\x9f" "chte f\x8ar Kinder"}; // the Mac's own encoding
        for (int k = 1; k <= 5; ++k)
            GlobaleDaten::SetName[k] = StoredText::FromBytes(stored[k]);

        auto w = Open();
        const QString shown[6] = {{},
                                  QString::fromUtf8("Fr\xc3\xbc" "chte"),
                                  QString::fromUtf8("\xe2\x82\xac"),
                                  QChar(0xfeff) + QStringLiteral("Tiere"),
                                  QString::fromUtf8(twoByte) + QLatin1Char('x'),
                                  QString::fromUtf8("Fr\xc5\xb8" "chte f\xc5\xa0r Kinder")};
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(w->Name(k)->text(), shown[k]);
        // What the field draws is that text.
        QLineEdit reference;
        // A plain QLineEdit of the same size holding the shown text is the reference image.
        reference.setFixedSize(w->Name(1)->size());
        reference.setText(shown[1]);
        w->Name(1)->setCursorPosition(0);
        // Both fields show from the start of the text, so a long text scrolls the same way in
        // each.
        reference.setCursorPosition(0);
        QCOMPARE(w->Name(1)->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 reference.grab().toImage().convertToFormat(QImage::Format_RGB32));

        // Set 4 edited by one letter in front: stored as UTF-8, cut to 255 bytes at a character
        // boundary (254 here). Set 5 edited and edited back: it reads as it did, so its bytes stay.
        w->Name(4)->setText(QChar(0x00e4) + w->Name(4)->text());
        w->Name(5)->setText(QStringLiteral("anders"));
        w->Name(5)->setText(shown[5]);
        w->OK(0)->click();

        // ä (2 bytes) in front of 127 ü (254) and x (1) makes 257 bytes; with 126 ü it is 2 + 252
        // = 254, and one more ü would reach 256, so the cut keeps 254 bytes.
        const QByteArray edited = "\xc3\xa4" + twoByte.left(252);
        QCOMPARE(StoredText::ToBytes(GlobaleDaten::SetName[4]), edited);
        QFile file(QDir((*fake_)->preferencesFolder).filePath(QStringLiteral("Pimbolo (Pref.)")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The first set record starts after the six fixed floats, 24 bytes in.
        int pos = 24;
        for (int k = 1; k <= 5; ++k) {
            const QByteArray expected = k == 4 ? edited : stored[k];
            // Each record is a length byte followed by the name's bytes; hex makes a failed
            // compare readable.
            QCOMPARE(bytes.mid(pos, 1 + expected.size()).toHex(), (char(expected.size()) + expected).toHex());
            // Next record: past the length byte, the name and the 16 bytes of flags.
            pos += 1 + expected.size() + 16;
        }
        file.close();

        // Quitting writes the file again, and so does the next run's quit: the same bytes.
        app_->SchreibePref();
        GlobaleDaten::ResetAll();
        app_->LesePref();
        app_->SchreibePref();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().toHex(), bytes.toHex());
    }

    void filesAndFolderThatAreNoUtf8AreShownReadable()
    {
        // The sets folder's name is not UTF-8, so it is built and joined as raw bytes.
        const QByteArray sets = ByteNames::Join(temp_->path(), "Spiels\xe4tze");
        QVERIFY(!ByteNames::MakeFolder(sets).isEmpty());
        for (int k = 1; k <= 5; ++k)
            QVERIFY(!ByteNames::MakeFolder(sets + "/Set " + QByteArray::number(k)).isEmpty());
        ByteNames::WriteFile(sets + "/Set 1/\xc4pfel.png", "png");
        ByteNames::WriteFile(sets + "/Set 1/\xc4pfel.wav", "wav");
        // A file whose name starts with "._" is written beside the picture; the expected rows
        // below leave it out.
        ByteNames::WriteFile(sets + "/Set 1/._\xc4pfel.png", QByteArray("\x00\x05\x16\x07\x00\x02\x00\x00", 8));
        // PrefSetsPfad holds the held form of the raw bytes, as the preference file would give it.
        GlobaleDaten::PrefSetsPfad = StoredText::FromBytes(sets);

        auto w = Open();
        QCOMPARE(ShownText(w->SetsButton()), QString::fromUtf8("Spiels\xc3\xa4tze"));
        w->VoreinTab()->setCurrentIndex(1);
        QCOMPARE(RowsOf(w->Dateien(1)), (Rows{{QString::fromUtf8("\xc3\x84pfel.png"), "Picture (PNG)"},
                                              {QString::fromUtf8("\xc3\x84pfel.wav"), "Sound (WAV)"}}));
        QVERIFY((*fake_)->messages.isEmpty());
    }

    // ---- Sets folder ----------------------------------------------------------------------

    void setsFolderChooser_data()
    {
        QTest::addColumn<QString>("choice"); // relative to the temporary folder; "" cancels
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("complains");
        QTest::newRow("cancelled") << "" << false << false;
        // A folder that does not exist is neither taken nor complained about.
        QTest::newRow("folder does not exist") << "nowhere" << false << false;
        QTest::newRow("folder without Set 1") << "Other" << false << true;
        // The rows show the chooser taking the folder when an entry named Set 1 exists, even a
        // file.
        QTest::newRow("Set 1 is a file") << "With File" << true << false;
        QTest::newRow("real sets") << "New Sets" << true << false;
    }

    void setsFolderChooser()
    {
        QFETCH(QString, choice);
        QFETCH(bool, accepted);
        QFETCH(bool, complains);
        // All three candidate folders are prepared for every row, so each row differs only in the
        // choice.
        QDir().mkpath(temp_->filePath("Other/Set 2"));
        TestFixtures::WriteFile(temp_->filePath("With File/Set 1"), "a file");
        QDir().mkpath(temp_->filePath("New Sets/Set 1"));
        (*fake_)->folderChoices.push_back(choice.isEmpty() ? QString() : temp_->filePath(choice));

        auto w = Open();
        w->SetsButton()->click();
        QCOMPARE((*fake_)->folderChooserCalls, 1);
        if (accepted) {
            // The chosen path is stored with native separators, and the button shows the folder's
            // own name.
            QCOMPARE(GlobaleDaten::PrefSetsPfad, QDir::toNativeSeparators(temp_->filePath(choice)));
            QCOMPARE(w->SetsButton()->text(), choice);
        } else {
            QCOMPARE(GlobaleDaten::PrefSetsPfad, sets_);
            QCOMPARE(w->SetsButton()->text(), QStringLiteral("My Sets"));
        }
        const QStringList message{"This selected folder does not contain the necessary sets (Set 1, Set 2...)"};
        QCOMPARE((*fake_)->messages, complains ? message : QStringList());
        QVERIFY((*fake_)->quitCodes.isEmpty());
        QVERIFY(w->isVisible());
        // Choosing a folder writes nothing; only OK writes.
        QCOMPARE(app_->writes, 0);
    }

    // ---- OK and Cancel --------------------------------------------------------------------

    void okStoresAllFiveSetsAndWritesThePreferenceFile()
    {
        GlobaleDaten::PrefTonAusgabe = true;
        for (int k = 1; k <= 5; ++k)
            GlobaleDaten::SetName[k] = QStringLiteral("old %1").arg(k);
        // OK must leave the current game kind untouched.
        GlobaleDaten::AktSpielArt = 4;
        auto w = Open();

        // Edits on set tabs that are never brought to the front.
        w->TonAusgabe()->setChecked(false);
        w->ZeigeEnde()->setChecked(true);
        w->Name(2)->clear();
        w->Name(4)->setText(QString::fromUtf8("K\xc3\xa4tzchen \xf0\x9f\x90\xb1"));
        w->Letter(5)->setChecked(true);
        w->RandomPlay(3)->setChecked(true);
        w->Memory(1)->setChecked(true);
        w->KeyPress(2)->setChecked(true);
        w->GuessNumber(4)->setChecked(true);
        // Ticking a box alone changes nothing yet.
        QVERIFY(!GlobaleDaten::SetLetter[5]);

        QSignalSpy accepted(w.get(), &QDialog::accepted);
        w->OK(0)->click();

        QCOMPARE(accepted.size(), 1);
        QVERIFY(!w->isVisible());
        QCOMPARE(app_->writes, 1);
        // The copy taken at the write shows that OK stores the names into GlobaleDaten before it
        // writes.
        QCOMPARE(app_->namesAtWrite,
                 (QStringList{"old 1", "", "old 3", QString::fromUtf8("K\xc3\xa4tzchen \xf0\x9f\x90\xb1"), "old 5"}));
        QVERIFY(!GlobaleDaten::PrefTonAusgabe);
        QVERIFY(GlobaleDaten::PrefZeigeEnde);
        QVERIFY(GlobaleDaten::SetLetter[5]);
        QVERIFY(GlobaleDaten::SetRandom[3]);
        QVERIFY(GlobaleDaten::SetMemory[1]);
        QVERIFY(GlobaleDaten::SetKeyPress[2]);
        QVERIFY(GlobaleDaten::SetNumbers[4]);
        // Set 3's GuessNumber was never ticked and stays off; only boxes the user touched change.
        QVERIFY(!GlobaleDaten::SetNumbers[3]);
        QCOMPARE(GlobaleDaten::AktSpielArt, 4);
        QCOMPARE(GlobaleDaten::PrefSetsPfad, sets_);
        QVERIFY((*fake_)->messages.isEmpty());
    }

    // OK writes what the window stored, straight away: the names as UTF-8, a name too long for
    // its length byte cut at a character boundary, the flags in the record's order.
    void okWritesThePreferenceFileAtOnce()
    {
        (*fake_)->preferencesFolder = temp_->filePath(QStringLiteral("config"));
        app_->realWrite = true;
        auto w = Open();
        const QString kitten = QString::fromUtf8("K\xc3\xa4tzchen \xf0\x9f\x90\xb1");
        const QString tooLong = QString(130, QChar(0x00e4)); // 260 bytes in UTF-8
        w->Name(1)->setText(kitten);
        w->Name(2)->setText(tooLong);
        w->Letter(1)->setChecked(true);
        w->GuessNumber(5)->setChecked(true);
        w->OK(0)->click();

        QFile file(QDir((*fake_)->preferencesFolder).filePath(QStringLiteral("Pimbolo (Pref.)")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QByteArray kittenBytes = kitten.toUtf8();
        // The first set record starts after the six fixed floats.
        QCOMPARE(bytes.mid(24, 1 + kittenBytes.size()), char(kittenBytes.size()) + kittenBytes);
        // The flags follow the name as four values of four bytes each, in the order the comment on
        // the compare gives.
        const QByteArray flags1 = bytes.mid(25 + kittenBytes.size(), 16);
        const QByteArray one("\x3f\x80\x00\x00", 4), zero(4, '\0');
        QCOMPARE(flags1, zero + one + zero + zero); // Random, Letter, Memory, KeyPress
        // The second record starts after the first one's length byte, name and 16 bytes of flags.
        const int second = 25 + kittenBytes.size() + 16;
        // 130 ä make 260 bytes, more than one length byte can count; 127 characters are 254 bytes
        // and a 128th would need 256.
        QCOMPARE(quint8(bytes.at(second)), quint8(254)); // 127 whole characters of two bytes
        QCOMPARE(bytes.mid(second + 1, 254), QString(127, QChar(0x00e4)).toUtf8());

        // Read back, the file gives the window's values.
        GlobaleDaten::ResetAll();
        // Decoding the written bytes must give back the window's values.
        PrefRecord::Decode(bytes, (*fake_)->appFolder);
        QCOMPARE(GlobaleDaten::SetName[1], kitten);
        QVERIFY(GlobaleDaten::SetLetter[1]);
        QVERIFY(GlobaleDaten::SetNumbers[5]);
        // The sets path was never chosen here, so it comes back unchanged.
        QCOMPARE(GlobaleDaten::PrefSetsPfad, sets_);
    }

    void cancelKeepsOnlyAChosenSetsFolder()
    {
        GlobaleDaten::SetName[1] = QStringLiteral("Figures");
        GlobaleDaten::SetRandom[1] = true;
        QDir().mkpath(temp_->filePath("New Sets/Set 1"));
        (*fake_)->folderChoices.push_back(temp_->filePath("New Sets"));

        auto w = Open();
        // The chosen folder goes into PrefSetsPfad at once, which is why Cancel keeps it.
        w->SetsButton()->click();
        w->Name(1)->setText(QStringLiteral("Renamed"));
        w->RandomPlay(1)->setChecked(false);
        w->AutoPlay()->setChecked(true);
        QSignalSpy rejected(w.get(), &QDialog::rejected);
        w->Abbrechen(0)->click();

        QCOMPARE(rejected.size(), 1);
        QCOMPARE(GlobaleDaten::PrefSetsPfad, QDir::toNativeSeparators(temp_->filePath("New Sets")));
        QCOMPARE(GlobaleDaten::SetName[1], QStringLiteral("Figures"));
        QVERIFY(GlobaleDaten::SetRandom[1]);
        // AutoPlay was ticked in the window but, after Cancel, stays off.
        QVERIFY(!GlobaleDaten::PrefAutoPlay);
        QCOMPARE(app_->writes, 0);

        // Closing the window any other way is a Cancel, and the next window loads afresh.
        auto again = Open();
        QCOMPARE(again->Name(1)->text(), QStringLiteral("Figures"));
        // The new window shows the folder kept from the Cancel above.
        QCOMPARE(again->SetsButton()->text(), QStringLiteral("New Sets"));
        again->Name(1)->setText(QStringLiteral("Lost"));
        // Closing the window counts as Cancel: the typed name is lost and nothing is written.
        again->close();
        QCOMPARE(GlobaleDaten::SetName[1], QStringLiteral("Figures"));
        QCOMPARE(app_->writes, 0);
    }

    void returnAndEscapeAnswerTheShownTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("key");
        // General, a middle set tab and the last one.
        for (int tab : {0, 2, 5}) {
            QTest::addRow("Return on tab %d", tab) << tab << int(Qt::Key_Return);
            QTest::addRow("Enter on tab %d", tab) << tab << int(Qt::Key_Enter);
            QTest::addRow("Escape on tab %d", tab) << tab << int(Qt::Key_Escape);
        }
    }

    void returnAndEscapeAnswerTheShownTab()
    {
        QFETCH(int, tab);
        QFETCH(int, key);
        auto w = Open();
        w->VoreinTab()->setCurrentIndex(tab);
        // Return and Enter act as OK; Escape acts as Cancel.
        const bool isOk = key != Qt::Key_Escape;
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (int k = 0; k <= 5; ++k) {
            // The cast gives both arms of the condition one pointer type.
            QPushButton* button = isOk ? static_cast<QPushButton*>(w->OK(k)) : w->Abbrechen(k);
            spies << std::make_shared<QSignalSpy>(button, &QPushButton::clicked);
            // Only the shown tab's OK carries the default mark.
            QCOMPARE(w->OK(k)->isDefault(), k == tab);
        }
        // Typed into a name field (or on "General", at the dialog): the field passes the key on.
        QWidget* target = tab > 0 ? static_cast<QWidget*>(w->Name(tab)) : w.get();
        // Enter is the keypad key, so it is sent with the keypad modifier.
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        for (int k = 0; k <= 5; ++k)
            QCOMPARE(spies[k]->size(), k == tab ? 1 : 0);
        QCOMPARE(w->result(), isOk ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Only OK writes the preference file.
        QCOMPARE(app_->writes, isOk ? 1 : 0);
    }
};

QTEST_MAIN(TestVoreinMenue)
#include "test_voreinmenue.moc"
