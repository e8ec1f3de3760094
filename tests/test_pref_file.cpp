// The preference file "Pimbolo (Pref.)": its record byte for byte, where it is read and written,
// and what damaged, hostile or oversized content does.
#include "App.h"
#include "FakePlatform.h"
#include "GlobaleDaten.h"
#include "PrefRecord.h"
#include "TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <cstring>
#include <limits>

namespace {

const char* const kPrefName = "Pimbolo (Pref.)";

// The first-run file, spelled out field by field (big-endian floats, length-prefixed names).
QByteArray GoldenFirstRun()
{
    const QByteArray one = "3f800000", zero = "00000000";
    QByteArray hex;
    hex += one + one + zero + zero;  // sound on, auto-play on, fullscreen off, quit button off
    hex += one + one;                // kind 1, set 1
    hex += "07" + QByteArray("Figures").toHex() + one + zero + one + zero;   // Random Letter Memory KeyPress
    hex += "07" + QByteArray("Animals").toHex() + one + one + one + one;
    for (int i = 0; i < 3; ++i)
        hex += "05" + QByteArray("Empty").toHex() + zero + zero + zero + zero;
    hex += one + one + zero + zero + zero; // SetNumbers 1..5
    hex += "00";                           // sets folder: empty
    return QByteArray::fromHex(hex);
}

QByteArray FloatBytes(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[4];
    qToBigEndian(bits, bytes);
    return QByteArray(bytes, 4);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}


// Limits the size of any file this process writes, and restores the limit and the handling of
// SIGXFSZ when it goes. The signal is ignored only when asked: the writer must not need that.
class FileSizeLimit
{
public:
    FileSizeLimit(rlim_t bytes, bool ignoreSignal)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        if (ignoreSignal)
            savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ignored_ = ignoreSignal;
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        if (ignored_)
            std::signal(SIGXFSZ, savedHandler_);
    }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = SIG_DFL;
    bool ignored_ = false;
};

// Makes a FIFO, a Unix socket (as a program that listened there leaves it) or a folder at path.
bool MakeNode(const QString& kind, const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(bytes.constData(), 0600) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (kind != QLatin1String("socket") || bytes.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// What lies at path, links not followed: its type and inode, and a link's target.
QString Entry(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    struct stat info;
    if (::lstat(bytes.constData(), &info) != 0)
        return QStringLiteral("<missing>");
    const QString entry = QStringLiteral("mode %1 inode %2").arg(info.st_mode & S_IFMT, 0, 8).arg(info.st_ino);
    return S_ISLNK(info.st_mode) ? entry + QStringLiteral(" -> ") + QFile::symLinkTarget(path) : entry;
}

// The names in folder, hidden ones too, "." and ".." left out, sorted.
QStringList Names(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Runs work bound by the modes of files and folders, as an ordinary user is: when the tests run
// as root (who may write anywhere), in a child process that gives up every capability, else
// right here. The child stays the owner of the test's files, so only the modes of the test's own
// folders count, wherever the temporary folder lies. Returns what work returns, or -1 when the
// child did not end normally.
int WithoutRootRights(const std::function<int()>& work)
{
    if (::geteuid() != 0)
        return work();
    const pid_t child = ::fork();
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capset, &header, none) != 0)
            ::_exit(99);
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class TestPrefFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstRunAppliesDefaultsAndWritesGoldenFile();
    void nextStartTurnsEmptyPathIntoAppFolder();
    void fileBesideAppIsReadAndWrittenBackThere();
    void unchangedFileIsWrittenBackByteForByte_data();
    void unchangedFileIsWrittenBackByteForByte();
    void storedFloatsReadAsFlagsAndWholeNumbers_data();
    void storedFloatsReadAsFlagsAndWholeNumbers();
    void damagedFileOfEveryLengthReadsWhatItHolds();
    void hostileBytesNeverCrashAndWriteBackConsistently();
    void longTextsAreCutAtCharacterBoundary_data();
    void longTextsAreCutAtCharacterBoundary();
    void failedWriteShowsMessageAndProgramGoesOn();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void readOnlyFolderIsWrittenInPlace_data();
    void readOnlyFolderIsWrittenInPlace();
    void onlyARegularFileIsRead_data();
    void onlyARegularFileIsRead();
    void onlyARegularFileOrNothingIsWritten_data();
    void onlyARegularFileOrNothingIsWritten();
    void leftTemporaryFilesGoAtTheNextWrite_data();
    void leftTemporaryFilesGoAtTheNextWrite();

private:
    QString PrefInApp() const { return QDir(fake_->appFolder).filePath(kPrefName); }
    QString PrefInUser() const { return QDir(fake_->preferencesFolder).filePath(kPrefName); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScopedFakePlatform> fake_platform_;
    FakePlatform* fake_ = nullptr;
    std::unique_ptr<app> app_;
};

void TestPrefFile::initTestCase()
{
    fake_platform_ = std::make_unique<ScopedFakePlatform>();
    fake_ = &fake_platform_->get();
    app_ = std::make_unique<app>();
}

void TestPrefFile::init()
{
    TestFixtures::ResetProgramState();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fake_->messages.clear();
    fake_->quitCodes.clear();
    fake_->appFolder = dir_->filePath("bin");
    QDir().mkpath(fake_->appFolder);
    // Not created: a fresh account may have no preferences folder yet.
    fake_->preferencesFolder = dir_->filePath("home/.config");
}

void TestPrefFile::cleanup()
{
    dir_.reset();
}

void TestPrefFile::firstRunAppliesDefaultsAndWritesGoldenFile()
{
    using namespace GlobaleDaten;
    app_->LesePref();
    QCOMPARE(LokalesVerzeichnis, false);
    QCOMPARE(PrefTonAusgabe, true);
    QCOMPARE(PrefAutoPlay, true);
    QCOMPARE(PrefFullscreen, false);
    QCOMPARE(PrefZeigeEnde, false);
    QCOMPARE(PrefSetsPfad, QString());
    QCOMPARE(AktSpielArt, std::int64_t(1));
    QCOMPARE(AktSpielSet, std::int64_t(1));
    QCOMPARE(SetName[1], QStringLiteral("Figures"));
    QCOMPARE(SetName[2], QStringLiteral("Animals"));
    QCOMPARE(SetName[5], QStringLiteral("Empty"));
    QCOMPARE(SetName[0], QString());
    QCOMPARE(SetName[6], QString());

    app_->SchreibePref();
    QVERIFY(fake_->messages.isEmpty());
    const QByteArray written = ReadAll(PrefInUser());
    QCOMPARE(written.size(), 159);
    QCOMPARE(written.toHex(), GoldenFirstRun().toHex());
    QVERIFY(!QFile::exists(PrefInApp()));
    // The temporary file of the atomic write is gone.
    QCOMPARE(QDir(fake_->preferencesFolder).entryList(QDir::Files | QDir::Hidden), QStringList{kPrefName});
}

void TestPrefFile::nextStartTurnsEmptyPathIntoAppFolder()
{
    TestFixtures::WriteFile(PrefInUser(), GoldenFirstRun());
    app_->LesePref();
    QCOMPARE(GlobaleDaten::LokalesVerzeichnis, false);
    QCOMPARE(GlobaleDaten::PrefSetsPfad, fake_->appFolder);
    app_->SchreibePref();
    const QByteArray path = fake_->appFolder.toUtf8();
    QCOMPARE(ReadAll(PrefInUser()).toHex(), (GoldenFirstRun().chopped(1) + char(path.size()) + path).toHex());
}

void TestPrefFile::fileBesideAppIsReadAndWrittenBackThere()
{
    QByteArray beside = GoldenFirstRun();
    beside.replace(12, 4, FloatBytes(1.0f)); // the quit button shown
    beside.chop(1);
    beside += QByteArray("\x05/sets", 6);
    TestFixtures::WriteFile(PrefInApp(), beside);
    QByteArray user = GoldenFirstRun();
    user.replace(16, 4, FloatBytes(4.0f));
    TestFixtures::WriteFile(PrefInUser(), user);

    app_->LesePref();
    QCOMPARE(GlobaleDaten::LokalesVerzeichnis, true);
    QCOMPARE(GlobaleDaten::PrefZeigeEnde, true);
    QCOMPARE(GlobaleDaten::AktSpielArt, std::int64_t(1));
    QCOMPARE(GlobaleDaten::PrefSetsPfad, QStringLiteral("/sets"));

    GlobaleDaten::AktSpielSet = 2;
    app_->SchreibePref();
    QByteArray expected = beside;
    expected.replace(20, 4, FloatBytes(2.0f));
    QCOMPARE(ReadAll(PrefInApp()).toHex(), expected.toHex());
    QCOMPARE(ReadAll(PrefInUser()).toHex(), user.toHex());
}

void TestPrefFile::unchangedFileIsWrittenBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("record");
    const QByteArray golden = GoldenFirstRun();

    QByteArray withPath = golden.chopped(1);
    withPath += char(22) + QByteArray("/home/anna/Pimbolo Set");
    QTest::newRow("first run with a path") << withPath;

    QByteArray changed = withPath;
    changed.replace(0, 4, FloatBytes(0.0f));
    changed.replace(8, 4, FloatBytes(1.0f));
    changed.replace(16, 4, FloatBytes(6.0f));
    changed.replace(20, 4, FloatBytes(5.0f));
    changed.replace(24, 8, QByteArray("\x08Tiere \xC3\xA4", 9)); // "Tiere ä"
    QTest::newRow("other options, kind 6, set 5, umlaut") << changed;

    QByteArray oddNumbers = withPath;
    oddNumbers.replace(16, 4, FloatBytes(0.0f));
    oddNumbers.replace(20, 4, FloatBytes(-3.0f));
    QTest::newRow("kind 0, set -3") << oddNumbers;

    QByteArray longName = golden.left(24) + char(255) + QByteArray(255, 'x') + golden.mid(32);
    longName.chop(1);
    longName += char(255) + QByteArray(255, 'p');
    QTest::newRow("255-byte name and path") << longName;

    // Names and paths in bytes that are no UTF-8 (written by older systems or other programs)
    // were read as UTF-8 and came back with every such byte replaced by EF BF BD.
    const auto withName = [&](const QByteArray& name, const QByteArray& path = "/sets") {
        QByteArray record = golden.left(24) + char(name.size()) + name + golden.mid(32);
        record.chop(1);
        return record + char(path.size()) + path;
    };
    QTest::newRow("Latin-1 name") << withName("Fr\xfc" "chte");
    QTest::newRow("Mac Roman name") << withName("Fr\x9f" "chte f\x8ar Kinder");
    QTest::newRow("a lone 0x80") << withName("\x80");
    QTest::newRow("byte-order mark") << withName("\xEF\xBB\xBFTiere");
    QByteArray twoByte;
    for (int i = 0; i < 127; ++i)
        twoByte += "\xC3\xBC"; // "ü"
    QTest::newRow("255 bytes of two-byte characters") << withName(twoByte + 'x');
    QTest::newRow("255 bytes, the last character cut") << withName(twoByte + "\xC3");
    QTest::newRow("Latin-1 sets path") << withName("Figures", "/home/j\xf6rg/Spiels\xe4tze");
    QTest::newRow("a zero byte in a name") << withName(QByteArray("A\0B", 3));
}

void TestPrefFile::unchangedFileIsWrittenBackByteForByte()
{
    QFETCH(QByteArray, record);
    TestFixtures::WriteFile(PrefInUser(), record);
    app_->LesePref();
    app_->SchreibePref();
    QCOMPARE(ReadAll(PrefInUser()).toHex(), record.toHex());
}

void TestPrefFile::storedFloatsReadAsFlagsAndWholeNumbers_data()
{
    QTest::addColumn<int>("offset");  // 0: the sound flag, 16: the kind of game
    QTest::addColumn<float>("stored");
    QTest::addColumn<qint64>("expected"); // flag as 0/1, or the kind
    QTest::addColumn<float>("writtenBack");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("flag -1.0") << 0 << -1.0f << qint64(0) << 0.0f;
    QTest::newRow("flag 0.5") << 0 << 0.5f << qint64(1) << 1.0f;
    QTest::newRow("flag NaN") << 0 << nan << qint64(0) << 0.0f;
    QTest::newRow("flag -0.0") << 0 << -0.0f << qint64(0) << 0.0f;
    QTest::newRow("flag 1e-30") << 0 << 1e-30f << qint64(1) << 1.0f;
    QTest::newRow("kind 6.7") << 16 << 6.7f << qint64(6) << 6.0f;
    QTest::newRow("kind -2.0") << 16 << -2.0f << qint64(-2) << -2.0f;
    QTest::newRow("kind -0.5") << 16 << -0.5f << qint64(0) << 0.0f;
    QTest::newRow("kind 1e30") << 16 << 1e30f << max << float(max);
    QTest::newRow("kind -1e30") << 16 << -1e30f << min << float(min);
    QTest::newRow("kind +inf") << 16 << inf << max << float(max);
    QTest::newRow("kind -inf") << 16 << -inf << min << float(min);
    QTest::newRow("kind NaN") << 16 << nan << qint64(0) << 0.0f;
    QTest::newRow("kind 2^62") << 16 << 4611686018427387904.0f << qint64(4611686018427387904LL)
                               << 4611686018427387904.0f;
}

void TestPrefFile::storedFloatsReadAsFlagsAndWholeNumbers()
{
    QFETCH(int, offset);
    QFETCH(float, stored);
    QFETCH(qint64, expected);
    QFETCH(float, writtenBack);

    QByteArray record = GoldenFirstRun();
    record.replace(offset, 4, FloatBytes(stored));
    TestFixtures::WriteFile(PrefInUser(), record);
    app_->LesePref();
    const qint64 read = offset == 0 ? qint64(GlobaleDaten::PrefTonAusgabe) : qint64(GlobaleDaten::AktSpielArt);
    QCOMPARE(read, expected);

    app_->SchreibePref();
    QCOMPARE(ReadAll(PrefInUser()).mid(offset, 4).toHex(), FloatBytes(writtenBack).toHex());
}

void TestPrefFile::damagedFileOfEveryLengthReadsWhatItHolds()
{
    // Each field of the first-run record: where it starts, how long it is, and how to read it.
    struct Field
    {
        int start;
        int size;
        std::function<QVariant()> value;
    };
    using namespace GlobaleDaten;
    std::vector<Field> fields = {
        {0, 4, [] { return QVariant(PrefTonAusgabe); }},
        {4, 4, [] { return QVariant(PrefAutoPlay); }},
        {8, 4, [] { return QVariant(PrefFullscreen); }},
        {12, 4, [] { return QVariant(PrefZeigeEnde); }},
        {16, 4, [] { return QVariant(qint64(AktSpielArt)); }},
        {20, 4, [] { return QVariant(qint64(AktSpielSet)); }},
    };
    int pos = 24;
    for (int i = 1; i <= 5; ++i) {
        const int nameSize = 1 + (i <= 2 ? 7 : 5);
        fields.push_back({pos, nameSize, [i] { return QVariant(SetName[i]); }});
        pos += nameSize;
        fields.push_back({pos, 4, [i] { return QVariant(SetRandom[i]); }});
        fields.push_back({pos + 4, 4, [i] { return QVariant(SetLetter[i]); }});
        fields.push_back({pos + 8, 4, [i] { return QVariant(SetMemory[i]); }});
        fields.push_back({pos + 12, 4, [i] { return QVariant(SetKeyPress[i]); }});
        pos += 16;
    }
    for (int i = 1; i <= 5; ++i, pos += 4)
        fields.push_back({pos, 4, [i] { return QVariant(SetNumbers[i]); }});
    QCOMPARE(pos, 158);

    // What the whole file gives, and what a field that lies wholly past the end gives.
    const QByteArray golden = GoldenFirstRun();
    TestFixtures::WriteFile(PrefInUser(), golden);
    app_->LesePref();
    QVariantList full;
    for (const Field& f : fields)
        full << f.value();

    for (int length = 0; length <= golden.size(); ++length) {
        TestFixtures::ResetProgramState();
        GlobaleDaten::LokalesVerzeichnis = true;
        TestFixtures::WriteFile(PrefInUser(), golden.left(length));
        app_->LesePref();
        const QByteArray where = QByteArray("length ") + QByteArray::number(length);
        QVERIFY2(!GlobaleDaten::LokalesVerzeichnis, where);
        QVERIFY2(GlobaleDaten::PrefSetsPfad == fake_->appFolder, where);
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const Field& f = fields[k];
            const QVariant got = f.value();
            const QByteArray what = where + " field at " + QByteArray::number(f.start);
            if (f.start + f.size <= length) {
                QVERIFY2(got == full[int(k)], what);
            } else if (f.start >= length) {
                const QVariant zero = got.typeId() == QMetaType::QString ? QVariant(QString())
                                    : got.typeId() == QMetaType::Bool    ? QVariant(false)
                                                                         : QVariant(qint64(0));
                QVERIFY2(got == zero, what);
            } else if (got.typeId() == QMetaType::QString) {
                QVERIFY2(full[int(k)].toString().startsWith(got.toString()), what);
            }
        }
    }
}

void TestPrefFile::hostileBytesNeverCrashAndWriteBackConsistently()
{
    // All 0xFF: NaN floats, length bytes of 255 and bytes that are no UTF-8; far longer than a record.
    TestFixtures::WriteFile(PrefInUser(), QByteArray(1 << 20, char(0xFF)));
    app_->LesePref();
    QCOMPARE(GlobaleDaten::PrefTonAusgabe, false);
    QCOMPARE(GlobaleDaten::AktSpielArt, std::int64_t(0));
    app_->SchreibePref();
    const QByteArray written = ReadAll(PrefInUser());
    // Every string's length byte agrees with what follows: reading it again gives the same bytes.
    app_->LesePref();
    app_->SchreibePref();
    QCOMPARE(ReadAll(PrefInUser()).toHex(), written.toHex());
    int pos = 24;
    for (int i = 1; i <= 5; ++i) {
        const int n = quint8(written.at(pos));
        // The names keep the bytes read, none of which is UTF-8.
        QCOMPARE(n, 255);
        QCOMPARE(written.mid(pos + 1, n), QByteArray(255, char(0xFF)));
        pos += 1 + n + 16;
    }
    pos += 20;
    QCOMPARE(written.size(), pos + 1 + quint8(written.at(pos)));
}

void TestPrefFile::longTextsAreCutAtCharacterBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("storedBytes");
    const QString a254 = QString(254, QLatin1Char('a'));
    QTest::newRow("255 bytes stored whole") << QString(255, QLatin1Char('n')) << 255;
    QTest::newRow("300 bytes cut to 255") << QString(300, QLatin1Char('n')) << 255;
    QTest::newRow("2-byte character across the cut") << a254 + QStringLiteral("\u00e4bc") << 254;
    QTest::newRow("3-byte character across the cut") << a254.left(253) + QStringLiteral("\u20ac\u20ac") << 253;
    QTest::newRow("4-byte character across the cut") << a254 + QStringLiteral("\U0001F600") << 254;
    QTest::newRow("3-byte character ending at 255") << a254.left(252) + QStringLiteral("\u20ac\u20ac") << 255;
    QTest::newRow("only umlauts, 300 bytes") << QString(150, QChar(0x00FC)) << 254;
}

void TestPrefFile::longTextsAreCutAtCharacterBoundary()
{
    QFETCH(QString, text);
    QFETCH(int, storedBytes);
    app_->SetInitialDaten();
    GlobaleDaten::SetName[1] = text;
    GlobaleDaten::PrefSetsPfad = text;
    app_->SchreibePref();

    const QByteArray written = ReadAll(PrefInUser());
    QCOMPARE(int(quint8(written.at(24))), storedBytes);
    const QByteArray name = written.mid(25, storedBytes);
    QCOMPARE(name, text.toUtf8().left(storedBytes));
    QCOMPARE(int(quint8(written.at(written.size() - storedBytes - 1))), storedBytes);
    QCOMPARE(written.right(storedBytes), name);
    QCOMPARE(written.size(), 159 - 7 + storedBytes + storedBytes);

    app_->LesePref();
    QCOMPARE(GlobaleDaten::SetName[1], text.left(GlobaleDaten::SetName[1].size()));
    QCOMPARE(GlobaleDaten::SetName[1].toUtf8(), name);
    QCOMPARE(GlobaleDaten::PrefSetsPfad.toUtf8(), name);
    QCOMPARE(GlobaleDaten::SetName[2], QStringLiteral("Animals"));
}

void TestPrefFile::failedWriteShowsMessageAndProgramGoesOn()
{
    // Tests run as root, who may write anywhere: a folder below a plain file can't exist at all.
    const QString blocker = TestFixtures::WriteFile(dir_->filePath("plain"), "not a folder");
    fake_->preferencesFolder = blocker + QStringLiteral("/config");
    app_->SetInitialDaten();
    app_->SchreibePref();
    QCOMPARE(fake_->messages.size(), 1);
    const QString message = fake_->messages.first();
    const QString path = QDir(fake_->preferencesFolder).filePath(kPrefName);
    const QString opening = QStringLiteral("The preferences could not be saved in the file \"%1\".\n\n").arg(path);
    QVERIFY2(message.startsWith(opening), qPrintable(message));
    QVERIFY2(message.size() > opening.size(), qPrintable(message)); // the reason follows
    QVERIFY(fake_->quitCodes.isEmpty());
    QCOMPARE(ReadAll(blocker), QByteArray("not a folder"));

    // Beside the application the same: the message names that file.
    fake_->messages.clear();
    fake_->appFolder = blocker + QStringLiteral("/bin");
    GlobaleDaten::LokalesVerzeichnis = true;
    app_->SchreibePref();
    QCOMPARE(fake_->messages.size(), 1);
    QVERIFY(fake_->messages.first().contains(QDir(fake_->appFolder).filePath(kPrefName)));
}

void TestPrefFile::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("signalIgnored");
    QTest::newRow("nothing fits") << 0 << true;
    QTest::newRow("half the record fits") << 100 << true;
    // Without the test's help too: the writer itself keeps the signal from ending the program.
    QTest::newRow("half fits, signal not ignored by the caller") << 100 << false;
}

// A full disk or a file size limit replaced the preference file with an empty one, silently:
// QSaveFile's commit overlooked the failed flush of its buffer.
void TestPrefFile::failedWriteKeepsTheOldFile()
{
    QFETCH(int, limit);
    QFETCH(bool, signalIgnored);
    const QByteArray old = GoldenFirstRun();
    TestFixtures::WriteFile(PrefInUser(), old);
    app_->LesePref();
    GlobaleDaten::AktSpielSet = 2;
    {
        const FileSizeLimit sizeLimit(rlim_t(limit), signalIgnored);
        app_->SchreibePref();
    }
    QCOMPARE(ReadAll(PrefInUser()).toHex(), old.toHex());
    QCOMPARE(QDir(fake_->preferencesFolder).entryList(QDir::Files | QDir::Hidden), QStringList{kPrefName});
    QCOMPARE(fake_->messages.size(), 1);
    QVERIFY2(fake_->messages.first().startsWith(QStringLiteral("The preferences could not be saved in the file \"%1\"")
                                                    .arg(PrefInUser())),
             qPrintable(fake_->messages.first()));

    // With room again the same write goes through.
    fake_->messages.clear();
    app_->SchreibePref();
    QVERIFY(fake_->messages.isEmpty());
    QCOMPARE(ReadAll(PrefInUser()).mid(20, 4).toHex(), FloatBytes(2.0f).toHex());
}

void TestPrefFile::readOnlyFolderIsWrittenInPlace_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<int>("limit"); // a file size limit in the writer; 0: none
    QTest::addColumn<bool>("written");
    QTest::newRow("writable file") << true << 0 << true;
    QTest::newRow("writable file, too little room for the new bytes") << true << 300 << false;
    QTest::newRow("read-only file") << false << 0 << false;
}

// A writable preference file in a folder that forbids new files could never be updated: every
// write went through a temporary file in that folder.
void TestPrefFile::readOnlyFolderIsWrittenInPlace()
{
    QFETCH(bool, fileWritable);
    QFETCH(int, limit);
    QFETCH(bool, written);
    const QByteArray old = GoldenFirstRun();
    TestFixtures::WriteFile(PrefInUser(), old);
    app_->LesePref();
    // A longer name: the new file needs more room than the old one took.
    GlobaleDaten::SetName[1] = QString(200, QLatin1Char('L'));
    const QString folder = fake_->preferencesFolder;
    // The preferences folder read-only.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    QVERIFY(::chmod(QFile::encodeName(PrefInUser()).constData(), fileWritable ? 0666 : 0444) == 0);

    const int messages = WithoutRootRights([&] {
        std::unique_ptr<FileSizeLimit> sizeLimit;
        if (limit > 0)
            sizeLimit = std::make_unique<FileSizeLimit>(rlim_t(limit), false);
        app_->SchreibePref();
        return int(fake_->messages.size());
    });
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

    QCOMPARE(messages, written ? 0 : 1);
    QCOMPARE(ReadAll(PrefInUser()).toHex(), (written ? PrefRecord::Encode() : old).toHex());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{kPrefName});
}

void TestPrefFile::onlyARegularFileIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("besideTheApp");
    for (const bool beside : {false, true}) {
        const QByteArray where = beside ? " beside the application" : " in the preferences folder";
        for (const char* kind : {"fifo", "folder", "dangling link", "link to a socket", "link to a FIFO"})
            QTest::newRow(QByteArray(kind) + where) << QString::fromLatin1(kind) << beside;
    }
}

// A FIFO named "Pimbolo (Pref.)" blocked start-up for good; a folder or a device there was
// "read" as well.
void TestPrefFile::onlyARegularFileIsRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, besideTheApp);
    QDir().mkpath(fake_->preferencesFolder);
    const QString path = besideTheApp ? PrefInApp() : PrefInUser();
    if (kind == QLatin1String("fifo") || kind == QLatin1String("folder")) {
        QVERIFY(MakeNode(kind, path));
    } else if (kind == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(dir_->filePath("nowhere"), path));
    } else {
        const QString node = dir_->filePath("node");
        QVERIFY(MakeNode(kind == QLatin1String("link to a FIFO") ? "fifo" : "socket", node));
        QVERIFY(QFile::link(node, path));
    }

    QElapsedTimer clock;
    clock.start();
    GlobaleDaten::LokalesVerzeichnis = true;
    app_->LesePref();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(GlobaleDaten::LokalesVerzeichnis, false);
    QCOMPARE(GlobaleDaten::SetName[1], QStringLiteral("Figures"));
    QCOMPARE(GlobaleDaten::AktSpielArt, std::int64_t(1));
    QVERIFY(fake_->messages.isEmpty());

    // A link to a regular file is read through the link.
    if (!besideTheApp && kind == QLatin1String("dangling link")) {
        QByteArray record = GoldenFirstRun();
        record.replace(16, 4, FloatBytes(3.0f));
        TestFixtures::WriteFile(dir_->filePath("nowhere"), record);
        app_->LesePref();
        QCOMPARE(GlobaleDaten::AktSpielArt, std::int64_t(3));
    }
}

void TestPrefFile::onlyARegularFileOrNothingIsWritten_data()
{
    QTest::addColumn<QString>("kind");   // what lies at the preference path
    QTest::addColumn<QString>("target"); // for a link: what it leads to
    QTest::addColumn<bool>("written");
    QTest::newRow("link to a FIFO") << "link" << "fifo" << false;
    QTest::newRow("link to a socket") << "link" << "socket" << false;
    QTest::newRow("link to a folder") << "link" << "folder" << false;
    QTest::newRow("a FIFO") << "fifo" << "" << false;
    QTest::newRow("a socket") << "socket" << "" << false;
    QTest::newRow("a folder") << "folder" << "" << false;
    QTest::newRow("link to a regular file") << "link" << "file" << true;
    QTest::newRow("link to nothing yet") << "link" << "" << true;
}

// With "Pimbolo (Pref.)" a link to a FIFO, quitting replaced the FIFO with a regular file; with
// a link to a device and the program run as root, the device node of the whole machine.
void TestPrefFile::onlyARegularFileOrNothingIsWritten()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(bool, written);
    QDir().mkpath(fake_->preferencesFolder);
    const QString path = PrefInUser();
    const QString elsewhere = dir_->filePath("elsewhere");
    QDir().mkpath(elsewhere);
    const QString node = QDir(elsewhere).filePath("node");
    if (target == QLatin1String("file"))
        TestFixtures::WriteFile(node, "old bytes");
    else if (!target.isEmpty())
        QVERIFY(MakeNode(target, node));
    if (target == QLatin1String("folder"))
        TestFixtures::WriteFile(QDir(node).filePath("inside"), "kept");
    QVERIFY(kind == QLatin1String("link") ? QFile::link(node, path) : MakeNode(kind, path));
    const QString pathBefore = Entry(path);
    const QString nodeBefore = Entry(node);

    app_->SetInitialDaten();
    app_->Event_Close();

    QCOMPARE(Entry(path), pathBefore);
    if (written) {
        QVERIFY(fake_->messages.isEmpty());
        QCOMPARE(ReadAll(node).toHex(), PrefRecord::Encode().toHex());
    } else {
        QCOMPARE(fake_->messages.size(), 1);
        const QString opening = QStringLiteral("The preferences could not be saved in the file \"%1\"").arg(path);
        QVERIFY2(fake_->messages.first().startsWith(opening), qPrintable(fake_->messages.first()));
        QCOMPARE(Entry(node), nodeBefore);
        if (target == QLatin1String("folder"))
            QCOMPARE(Names(node), QStringList{"inside"});
    }
    // No temporary file stays behind.
    QCOMPARE(Names(fake_->preferencesFolder), QStringList{kPrefName});
    QCOMPARE(Names(elsewhere), target.isEmpty() && !written ? QStringList() : QStringList{"node"});
}

void TestPrefFile::leftTemporaryFilesGoAtTheNextWrite_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("beside the preference file") << false;
    QTest::newRow("beside the file that the preference path links to") << true;
}

// After a kill -9 during a write, its temporary file "Pimbolo (Pref.).XXXXXX" stayed in the
// folder for good.
void TestPrefFile::leftTemporaryFilesGoAtTheNextWrite()
{
    QFETCH(bool, throughALink);
    QDir().mkpath(fake_->preferencesFolder);
    const QString folder = throughALink ? dir_->filePath("elsewhere") : fake_->preferencesFolder;
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(kPrefName);
    TestFixtures::WriteFile(file, GoldenFirstRun());
    if (throughALink)
        QVERIFY(QFile::link(file, PrefInUser()));
    const QStringList left = {"Pimbolo (Pref.).AbCdEf", "Pimbolo (Pref.).zyxwvu"};
    for (const QString& name : left)
        TestFixtures::WriteFile(QDir(folder).filePath(name), "cut short");
    // Names a temporary file of the writer never has, or no regular file: all stay.
    QStringList kept = {"Pimbolo (Pref.).bak", "Pimbolo (Pref.).AbCdE1", "Pimbolo (Pref.).AbCdEfG",
                        "Other.AbCdEf"};
    for (const QString& name : kept)
        TestFixtures::WriteFile(QDir(folder).filePath(name), "someone's");
    QVERIFY(QDir(folder).mkdir("Pimbolo (Pref.).Folder"));
    TestFixtures::WriteFile(dir_->filePath("linked"), "someone's");
    QVERIFY(QFile::link(dir_->filePath("linked"), QDir(folder).filePath("Pimbolo (Pref.).Linked")));
    kept << "Pimbolo (Pref.).Folder" << "Pimbolo (Pref.).Linked" << kPrefName;
    kept.sort();
    app_->LesePref();

    // A write that fails removes nothing.
    {
        const FileSizeLimit sizeLimit(0, true);
        app_->SchreibePref();
    }
    QCOMPARE(fake_->messages.size(), 1);
    QStringList all = kept + left;
    all.sort();
    QCOMPARE(Names(folder), all);

    fake_->messages.clear();
    GlobaleDaten::AktSpielSet = 2;
    app_->SchreibePref();
    QVERIFY(fake_->messages.isEmpty());
    QCOMPARE(ReadAll(file).mid(20, 4).toHex(), FloatBytes(2.0f).toHex());
    QCOMPARE(Names(folder), kept);
    QCOMPARE(ReadAll(dir_->filePath("linked")), QByteArray("someone's"));
}

QTEST_MAIN(TestPrefFile)
#include "test_pref_file.moc"
