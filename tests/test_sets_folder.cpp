// The sets folder and the picture and sound lists: which entries count, their order and limits,
// and the dialogue when the set folder is missing, with its fatal end.
#include "App.h"
#include "ByteNames.h"
#include "FakePlatform.h"
#include "GlobaleDaten.h"
#include "Resourcen.h"
#include "SetFolderView.h"
#include "SetsFolder.h"
#include "StoredText.h"
#include "TestFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Expected text of the first message whenever the current set's folder is missing. Every case that
// reaches the folder chooser begins with it.
const QString kNichtGefunden = QStringLiteral(
    "The folder with the sets was not found.\n\n"
    "Please select the folder with the sets (Set 1, Set 2,...) in the following dialog.");
// Expected when the chosen folder holds no "Set 1". The row "chosen folder without Set 1" expects
// it between kNichtGefunden and the fatal message.
const QString kNichtSetOrdner =
    QStringLiteral("This selected folder does not contain the necessary sets (Set 1, Set 2...)");

// Builds the fatal message for a set number given as text. For example, FatalFor("-3") names the
// folder 'Set -3', so negative numbers are printed as they are.
QString FatalFor(const QString& set)
{
    // The breaks here are two "\r", not "\n". The test compares whole strings, so they must match
    // exactly.
    return QStringLiteral("The folder 'Set ") + set
           + QStringLiteral("' doesn't exist.\r\rPlease, create this again or copy it from the original archive. "
                            "Pimbolo needs this folder to work correctly and therefore Pimbolo will end.");
}

// Only the first BildAnzahl slots count. Stale entries past the count stay out of this list, which
// is why entriesBeyondTheCountsKeepTheirValues reads BildName directly.
QStringList Names()
{
    QStringList names;
    for (int i = 0; i < GlobaleDaten::BildAnzahl; ++i)
        names << GlobaleDaten::BildName[i];
    return names;
}

// Keeps only the file-name part of each TonPfad up to TonAnzahl, so the expected lists do not
// depend on the temporary folder.
QStringList Sounds()
{
    QStringList paths;
    for (int i = 0; i < GlobaleDaten::TonAnzahl; ++i)
        paths << QFileInfo(GlobaleDaten::TonPfad[i]).fileName();
    return paths;
}

void Touch(const QString& path)
{
    TestFixtures::WriteFile(path, QByteArray());
}

// The names of the rows the preferences window lists for a folder.
QStringList ListedNames(const QString& folder)
{
    QStringList names;
    // ListFolder yields rows for the folder. Only each row's name is compared, so other row fields
    // do not matter here.
    for (const SetFolderView::FileRow& row : SetFolderView::ListFolder(folder))
        names << row.name;
    return names;
}

// The start of a Mac's AppleDouble companion file: its signature, version 2, filler, entries.
const QByteArray kAppleDouble = QByteArray("\x00\x05\x16\x07\x00\x02\x00\x00", 8) + QByteArray(16, '\0')
                                + QByteArray("\x00\x02", 2);

} // namespace

// Each test starts from reset program state, a new temporary folder and a fake platform. The fake
// records messages, quit codes and chooser calls, and answers the chooser from folderChoices.
class TestSetsFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsHoldAtMost255InNameOrder();
    void onlyPicturesAndSoundsOfTheFolderItselfCount();
    void entriesBeyondTheCountsKeepTheirValues();
    void noSetChosenShowsMessageAndKeepsLists_data();
    void noSetChosenShowsMessageAndKeepsLists();
    void emptyPathMeansTheAppFolder();
    void missingSetFolderAsksForTheSetsFolder_data();
    void missingSetFolderAsksForTheSetsFolder();
    void fatalEndOpensNoGameWindow();
    void appleDoubleCompanionsAreNoEntries();
    void namesThatAreNoUtf8AreListedByTheirBytes();
    void chosenSetsFolderThatIsNoUtf8IsTaken();

private:
    // Gives an absolute path under the current test's temporary folder. dir_ only exists between
    // init and cleanup.
    QString Path(const QString& relative) const { return dir_->filePath(relative); }

    // Recreated in every init and dropped in cleanup, so no test sees another test's files.
    std::unique_ptr<QTemporaryDir> dir_;
    // Lives for the whole run. fake_ points into it and stays valid as long as it does.
    std::unique_ptr<ScopedFakePlatform> fake_platform_;
    FakePlatform* fake_ = nullptr;
    // One app object serves every test. Its state is reset through
    // TestFixtures::ResetProgramState, not by making a new app.
    std::unique_ptr<app> app_;
};

void TestSetsFolder::initTestCase()
{
    fake_platform_ = std::make_unique<ScopedFakePlatform>();
    fake_ = &fake_platform_->get();
    app_ = std::make_unique<app>();
}

void TestSetsFolder::init()
{
    // Resets first, so that counts and lists left by the previous test cannot satisfy this one.
    TestFixtures::ResetProgramState();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fake_->messages.clear();
    fake_->quitCodes.clear();
    fake_->folderChoices.clear();
    // An empty folderChoices plus a zero call count means an unexpected chooser call behaves like
    // a cancel and is visible in the count.
    fake_->folderChooserCalls = 0;
    fake_->appFolder = Path("bin");
    fake_->preferencesFolder = Path("config");
    QDir().mkpath(fake_->appFolder);
    // The "sets" folder is not created here. A test that makes no files under it therefore meets
    // the missing-folder dialogue.
    GlobaleDaten::PrefSetsPfad = Path("sets");
    GlobaleDaten::AktSpielSet = 1;
}

void TestSetsFolder::cleanup()
{
    // Removes the tree by its bytes before QTemporaryDir deletes what remains, because tests
    // create names that are not UTF-8.
    ByteNames::RemoveAll(dir_->path());
    dir_.reset();
}

void TestSetsFolder::listsHoldAtMost255InNameOrder()
{
    // Created in reverse so that the order on disk is not already the name order.
    for (int i = 299; i >= 0; --i)
        Touch(Path(QStringLiteral("sets/Set 1/p%1.png").arg(i, 3, 10, QLatin1Char('0'))));
    // i*31 gives p279, p248, … down to p000, so the ten sounds are spread across the picture
    // names. Sorting must still place p000 first and p279 last.
    for (int i = 9; i >= 0; --i)
        Touch(Path(QStringLiteral("sets/Set 1/p%1.wav").arg(i * 31, 3, 10, QLatin1Char('0'))));

    QVERIFY(app_->ErstellDateiListe());
    // 300 pictures exist, but the list stops at 255. In name order these are p000 to p254, thanks
    // to the zero padding from arg(i, 3, 10, '0').
    QCOMPARE(GlobaleDaten::BildAnzahl, std::int64_t(255));
    QCOMPARE(GlobaleDaten::TonAnzahl, std::int64_t(10));
    QCOMPARE(GlobaleDaten::BildName[0], QStringLiteral("p000.png"));
    QCOMPARE(GlobaleDaten::BildName[254], QStringLiteral("p254.png"));
    QCOMPARE(GlobaleDaten::BildPfad[254], QDir::toNativeSeparators(Path("sets/Set 1/p254.png")));
    // Slot 255 is never written, which shows nothing beyond the cap is stored.
    QCOMPARE(GlobaleDaten::BildName[255], QString());
    QCOMPARE(GlobaleDaten::TonPfad[9], QDir::toNativeSeparators(Path("sets/Set 1/p279.wav")));
    QCOMPARE(Sounds().first(), QStringLiteral("p000.wav"));
    QVERIFY(fake_->messages.isEmpty());
}

void TestSetsFolder::onlyPicturesAndSoundsOfTheFolderItselfCount()
{
    // Counts: extensions in any case, .swa as a sound, a hidden file, and a link to an existing
    // picture. Does not count: text, svg, no extension, the preferences file, subfolder contents,
    // a folder named like a picture, and a dangling link.
    const QString set = Path("sets/Set 1/");
    Touch(set + "B.JPG");
    Touch(set + "a.png");
    Touch(set + "a.MP3");
    Touch(set + "c.swa");
    Touch(set + "notes.txt");
    Touch(set + "drawing.svg");
    Touch(set + "README");
    Touch(set + "Pimbolo (Pref.)");
    Touch(set + ".hidden.gif");
    TestFixtures::WritePng(set + "more/inner.png", QSize(2, 2));
    Touch(set + "more/inner.wav");
    QDir().mkpath(set + "folder.png");
    QVERIFY(QFile::link(set + "gone.png", set + "dangling.png"));
    QVERIFY(QFile::link(set + "a.png", set + "z-link.png"));

    QVERIFY(app_->ErstellDateiListe());
    // Name order ignores case: "a.png" sorts before "B.JPG". ".hidden.gif" comes first.
    QCOMPARE(Names(), (QStringList{".hidden.gif", "a.png", "B.JPG", "z-link.png"}));
    QCOMPARE(Sounds(), (QStringList{"a.MP3", "c.swa"}));
}

void TestSetsFolder::entriesBeyondTheCountsKeepTheirValues()
{
    for (int i = 0; i < 5; ++i)
        Touch(Path(QStringLiteral("sets/Set 1/old%1.png").arg(i)));
    Touch(Path("sets/Set 1/old.wav"));
    Touch(Path("sets/Set 2/new.png"));
    // Set 1 fills five picture slots and one sound slot. Set 2 then lists one picture and no
    // sounds.
    QVERIFY(app_->ErstellDateiListe());
    GlobaleDaten::AktSpielSet = 2;
    QVERIFY(app_->ErstellDateiListe());
    QCOMPARE(Names(), QStringList{"new.png"});
    QCOMPARE(GlobaleDaten::TonAnzahl, std::int64_t(0));
    // Slots 1 to 4 and TonPfad[0] still hold Set 1's values. Only the first count entries are
    // overwritten.
    QCOMPARE(GlobaleDaten::BildName[1], QStringLiteral("old1.png"));
    QCOMPARE(GlobaleDaten::BildName[4], QStringLiteral("old4.png"));
    QCOMPARE(QFileInfo(GlobaleDaten::TonPfad[0]).fileName(), QStringLiteral("old.wav"));
}

void TestSetsFolder::noSetChosenShowsMessageAndKeepsLists_data()
{
    QTest::addColumn<qint64>("set");
    // Set numbers with no folder behind them, including one far past the int range.
    QTest::newRow("set 0") << qint64(0);
    QTest::newRow("set 6") << qint64(6);
    QTest::newRow("set 1e18") << qint64(1000000000000000000LL);
}

void TestSetsFolder::noSetChosenShowsMessageAndKeepsLists()
{
    QFETCH(qint64, set);
    Touch(Path("sets/Set 1/a.png"));
    Touch(Path("sets/Set 1/a.wav"));
    QVERIFY(app_->ErstellDateiListe());
    GlobaleDaten::AktSpielSet = set;
    // Run twice. Each call shows the message once, returns true, leaves the lists from Set 1
    // untouched and never asks the chooser.
    for (int run = 0; run < 2; ++run)
        QVERIFY(app_->ErstellDateiListe());
    const QString message = QStringLiteral("No game set was selected. No pictures can therefore be shown.");
    QCOMPARE(fake_->messages, (QStringList{message, message}));
    QCOMPARE(Names(), QStringList{"a.png"});
    QCOMPARE(GlobaleDaten::TonAnzahl, std::int64_t(1));
    QCOMPARE(fake_->folderChooserCalls, 0);
}

void TestSetsFolder::emptyPathMeansTheAppFolder()
{
    // With an empty sets path the app folder ("bin") is searched. The path stays empty afterwards
    // instead of being filled in with the app folder.
    GlobaleDaten::PrefSetsPfad.clear();
    Touch(Path("bin/Set 1/here.png"));
    QVERIFY(app_->ErstellDateiListe());
    QCOMPARE(GlobaleDaten::BildPfad[0], QDir::toNativeSeparators(Path("bin/Set 1/here.png")));
    QCOMPARE(GlobaleDaten::PrefSetsPfad, QString());
}

void TestSetsFolder::missingSetFolderAsksForTheSetsFolder_data()
{
    QTest::addColumn<qint64>("set");
    // "missing" makes nothing, "file" puts a plain file in place of the folder, and "dangling"
    // puts a link to a path that does not exist.
    QTest::addColumn<QString>("setFolderAs");   // how "Set n" stands in the sets folder
    QTest::addColumn<QString>("choice");        // the chooser's answer, relative; "" cancels
    QTest::addColumn<QStringList>("messages");
    // A false result means a fatal end, which expects quit code 0. PrefSetsPfad then stays at
    // "sets".
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QString>("setsPath");      // PrefSetsPfad afterwards, relative
    QTest::addColumn<QStringList>("pictures");

    // Used where nothing is listed. Because BildAnzahl is zeroed before the call, Names() is empty
    // unless the call fills the list.
    const QStringList none;
    QTest::newRow("missing, chooser cancelled")
        << qint64(3) << "missing" << "" << QStringList{kNichtGefunden, FatalFor("3")} << false << "sets" << none;
    QTest::newRow("plain file, chooser cancelled")
        << qint64(1) << "file" << "" << QStringList{kNichtGefunden, FatalFor("1")} << false << "sets" << none;
    QTest::newRow("dangling link, chooser cancelled")
        << qint64(1) << "dangling" << "" << QStringList{kNichtGefunden, FatalFor("1")} << false << "sets" << none;
    QTest::newRow("negative set, chooser cancelled")
        << qint64(-3) << "missing" << "" << QStringList{kNichtGefunden, FatalFor("-3")} << false << "sets" << none;
    // Only this row lists a picture: "other" holds Set 2, but not Set 4 or Set -3. Those rows
    // accept the folder yet list nothing, with no further message.
    QTest::newRow("missing, other sets folder chosen")
        << qint64(2) << "missing" << "other" << QStringList{kNichtGefunden} << true << "other"
        << QStringList{"other2.png"};
    QTest::newRow("negative set, other sets folder chosen")
        << qint64(-3) << "missing" << "other" << QStringList{kNichtGefunden} << true << "other" << none;
    QTest::newRow("chosen folder lacks the current set")
        << qint64(4) << "missing" << "other" << QStringList{kNichtGefunden} << true << "other" << none;
    QTest::newRow("chosen folder without Set 1")
        << qint64(2) << "missing" << "noset1" << QStringList{kNichtGefunden, kNichtSetOrdner, FatalFor("2")}
        << false << "sets" << none;
    // "vanished" is never created, so the chooser returns a path that does not exist. Only the
    // fatal message follows, with no kNichtSetOrdner.
    QTest::newRow("chosen folder vanished")
        << qint64(2) << "missing" << "vanished" << QStringList{kNichtGefunden, FatalFor("2")} << false << "sets"
        << none;
}

void TestSetsFolder::missingSetFolderAsksForTheSetsFolder()
{
    QFETCH(qint64, set);
    QFETCH(QString, setFolderAs);
    QFETCH(QString, choice);
    QFETCH(QStringList, messages);
    QFETCH(bool, goesOn);
    QFETCH(QString, setsPath);
    QFETCH(QStringList, pictures);

    // The sets folder holds a usable "Set 1" unless that is the set under test.
    QDir().mkpath(Path("sets"));
    // When Set 1 is under test, its folder must stay missing (or be made a file or link below), so
    // no picture is placed in it.
    if (set != 1)
        Touch(Path("sets/Set 1/mine.png"));
    const QString setFolder = Path("sets/Set ") + QString::number(set);
    if (setFolderAs == QLatin1String("file"))
        Touch(setFolder);
    else if (setFolderAs == QLatin1String("dangling"))
        QVERIFY(QFile::link(Path("nowhere"), setFolder));
    // "other" holds Set 1 and Set 2. "noset1" holds only Set 2.
    Touch(Path("other/Set 1/other1.png"));
    Touch(Path("other/Set 2/other2.png"));
    Touch(Path("noset1/Set 2/x.png"));
    // An empty choice queues nothing, so the fake chooser answers as if cancelled.
    if (!choice.isEmpty())
        fake_->folderChoices.push_back(Path(choice));
    GlobaleDaten::BildAnzahl = 0;
    GlobaleDaten::AktSpielSet = set;

    QCOMPARE(app_->ErstellDateiListe(), goesOn);
    QCOMPARE(fake_->messages, messages);
    // In every row the chooser is asked exactly once, even when its answer is then rejected.
    QCOMPARE(fake_->folderChooserCalls, 1);
    QCOMPARE(fake_->quitCodes, goesOn ? QList<int>{} : QList<int>{0});
    QCOMPARE(GlobaleDaten::PrefSetsPfad, QDir::toNativeSeparators(Path(setsPath)));
    QCOMPARE(Names(), pictures);
}

void TestSetsFolder::fatalEndOpensNoGameWindow()
{
    // The sets folder was never created, so Set 5 is missing. No choice is queued, so the chooser
    // cancels and the run takes the fatal path.
    GlobaleDaten::AktSpielArt = 1;
    GlobaleDaten::AktSpielSet = 5;
    app_->StarteSpiel();
    QCOMPARE(fake_->quitCodes, QList<int>{0});
    QCOMPARE(fake_->messages.last(), FatalFor("5"));
    // After the fatal end, no top-level window may be visible. The failure message names the
    // offending window by its title.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->windowTitle()));
}

// A set copied from a Mac holds "._Apfel.jpg" beside "Apfel.jpg": the Mac's companion that holds
// its resource fork. Listed as pictures, they never opened and gave the child blank turns.
void TestSetsFolder::appleDoubleCompanionsAreNoEntries()
{
    const QString set = Path("sets/Set 1/");
    Touch(set + "Apfel.jpg");
    // The companion is dropped only when its name starts with "._" and its content starts with
    // kAppleDouble.
    TestFixtures::WriteFile(set + "._Apfel.jpg", kAppleDouble);
    Touch(set + "Apfel.mp3");
    TestFixtures::WriteFile(set + "._Apfel.mp3", kAppleDouble);
    // A companion of the preferences file is not listed in either list.
    TestFixtures::WriteFile(set + "._Pimbolo (Pref.)", kAppleDouble);
    // Kept: a "._" file that is a real picture, one too short for the signature, and a picture
    // whose content happens to begin like a companion but whose name does not.
    TestFixtures::WritePng(set + "._Birne.png", QSize(2, 2));
    // Two bytes are shorter than the signature, so the file cannot match it and is kept.
    TestFixtures::WriteFile(set + "._Kurz.png", QByteArray("\x00\x05", 2));
    // Signature content without the "._" name is still a picture.
    TestFixtures::WriteFile(set + "Kiwi.png", kAppleDouble);

    QVERIFY(app_->ErstellDateiListe());
    // "._" names sort before letters, so both kept companions come first.
    const QStringList pictures{"._Birne.png", "._Kurz.png", "Apfel.jpg", "Kiwi.png"};
    QCOMPARE(Names(), pictures);
    QCOMPARE(Sounds(), QStringList{"Apfel.mp3"});
    // The preferences window lists the same entries, its own file type among them.
    QCOMPARE(ListedNames(set), (QStringList{"._Birne.png", "._Kurz.png", "Apfel.jpg", "Apfel.mp3", "Kiwi.png"}));
}

// Sets unpacked from old archives hold names in Latin-1: QDir decoded them as UTF-8, so that
// they were missing from the lists (or listed under a name that opens nothing).
void TestSetsFolder::namesThatAreNoUtf8AreListedByTheirBytes()
{
    const QString temp = dir_->path();
    // Builds the path as raw bytes, so the folder name is not passed through UTF-8 decoding.
    const QByteArray sets = ByteNames::Join(temp, "Spiels\xe4tze");
    QVERIFY(!ByteNames::MakeFolder(sets).isEmpty());
    QVERIFY(!ByteNames::MakeFolder(sets + "/Set 1").isEmpty());
    QVERIFY(!ByteNames::MakeFolder(sets + "/Set 2").isEmpty());
    const QByteArray apfel = sets + "/Set 1/\xc4pfel.png";
    const QByteArray apfelTon = sets + "/Set 1/\xc4pfel.MP3";
    const QByteArray macName = sets + "/Set 1/Fr\x9f" "chte.jpg"; // "ü" in the Mac's own encoding
    QVERIFY(!ByteNames::WriteFile(apfel, "png").isEmpty());
    QVERIFY(!ByteNames::WriteFile(apfelTon, "mp3").isEmpty());
    QVERIFY(!ByteNames::WriteFile(macName, "jpg").isEmpty());
    QVERIFY(!ByteNames::WriteFile(sets + "/Set 1/Birne.png", "png").isEmpty());
    // A companion beside a non-UTF-8 picture must be dropped as well, which is why only three
    // pictures are counted.
    QVERIFY(!ByteNames::WriteFile(sets + "/Set 1/._\xc4pfel.png", kAppleDouble).isEmpty());
    // FromBytes carries the raw bytes in a QString. The list code has to recover them to open the
    // folder.
    GlobaleDaten::PrefSetsPfad = StoredText::FromBytes(sets);

    QVERIFY(app_->ErstellDateiListe());
    QVERIFY(fake_->messages.isEmpty());
    QCOMPARE(GlobaleDaten::BildAnzahl, std::int64_t(3));
    QCOMPARE(GlobaleDaten::TonAnzahl, std::int64_t(1));
    QStringList shown;
    // Shown converts each stored name into the text the window displays, for comparison with the
    // readable names below.
    for (int i = 0; i < 3; ++i)
        shown << StoredText::Shown(GlobaleDaten::BildName[std::size_t(i)]);
    // In name order, a byte that is no UTF-8 after every letter.
    QCOMPARE(shown, (QStringList{"Birne.png", QString::fromUtf8("Fr\xc5\xb8" "chte.jpg"),
                                 QString::fromUtf8("\xc3\x84pfel.png")}));
    // The paths hold the bytes on disk, so that the picture and the sound open by them.
    QCOMPARE(StoredText::ToBytes(GlobaleDaten::BildPfad[1]), macName);
    QCOMPARE(StoredText::ToBytes(GlobaleDaten::BildPfad[2]), apfel);
    QCOMPARE(StoredText::ToBytes(GlobaleDaten::TonPfad[0]), apfelTon);

    // The preferences window finds the same folder and lists the same names.
    QVERIFY(SetFolderView::SetFolderExists(1));
    // The preferences window resolves the same non-UTF-8 sets folder: Sets 1 and 2 are found and
    // Set 3 is not.
    QVERIFY(SetFolderView::SetFolderExists(2));
    QVERIFY(!SetFolderView::SetFolderExists(3));
    QCOMPARE(SetFolderView::SetsButtonCaption(), QString::fromUtf8("Spiels\xc3\xa4tze"));
    // This lists the sound as well, and its picture names equal BildName exactly, so both views
    // hold the same stored text.
    QCOMPARE(ListedNames(SetFolderView::SetFolderPath(1)),
             (QStringList{"Birne.png", GlobaleDaten::BildName[1], StoredText::FromBytes("\xc4pfel.MP3"),
                          GlobaleDaten::BildName[2]}));
}

void TestSetsFolder::chosenSetsFolderThatIsNoUtf8IsTaken()
{
    // The chosen sets folder itself has a name that is not UTF-8. Only its Set 1 exists.
    const QByteArray chosen = ByteNames::Join(dir_->path(), "S\xe4tze");
    QVERIFY(!ByteNames::MakeFolder(chosen).isEmpty());
    QVERIFY(!ByteNames::MakeFolder(chosen + "/Set 1").isEmpty());
    QVERIFY(!ByteNames::WriteFile(chosen + "/Set 1/a.png", "png").isEmpty());
    fake_->folderChoices.push_back(StoredText::FromBytes(chosen));
    // Checked directly first, so a failure here points at the check and not at the list building.
    QCOMPARE(SetFolderView::CheckChosenFolder(StoredText::FromBytes(chosen)), SetFolderView::ChosenFolder::Accepted);

    QVERIFY(app_->ErstellDateiListe()); // "sets/Set 1" is missing: the chooser is asked
    QCOMPARE(fake_->messages, QStringList{kNichtGefunden});
    // The stored sets path keeps the exact bytes, not a decoded and re-encoded form.
    QCOMPARE(StoredText::ToBytes(GlobaleDaten::PrefSetsPfad), chosen);
    QCOMPARE(Names(), QStringList{"a.png"});
    QCOMPARE(StoredText::ToBytes(GlobaleDaten::BildPfad[0]), chosen + "/Set 1/a.png");
}

// QTEST_MAIN rather than the GUI-less form, because fatalEndOpensNoGameWindow inspects
// QApplication's top-level widgets.
QTEST_MAIN(TestSetsFolder)
#include "test_sets_folder.moc"
