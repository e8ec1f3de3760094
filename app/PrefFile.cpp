#include "App.h"

#include "FileTypes.h"
#include "GlobaleDaten.h"
#include "LocalFile.h"
#include "Platform.h"
#include "PrefRecord.h"
#include "Resourcen.h"
#include "StoredText.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The preference file inside folder; "" when there is no folder to look in.
QString PrefPfad(const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QString::fromLatin1(FileTypes::PreferenceFileName));
}

// The message shown when the preference file could not be written.
QString ResPrefNichtGeschrieben(const QString& path, const QString& reason)
{
    return Resourcen::Lookup("app.ResPrefNichtGeschrieben",
                             QStringLiteral("The preferences could not be saved in the file \"%1\".\n\n%2"))
        .arg(QDir::toNativeSeparators(path), reason);
}

// While it lives, a file size limit fails a write with an error instead of ending the program
// with SIGXFSZ, so that the failure can be reported and the old file kept.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved_ok_ = ::sigaction(SIGXFSZ, &ignore, &saved_) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (saved_ok_)
            ::sigaction(SIGXFSZ, &saved_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction saved_ = {};
    bool saved_ok_ = false;
};

// Writes all of data at offset 0 of the descriptor; false with errno set on any failure.
bool WriteAllAtStart(int fd, const QByteArray& data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Overwrites the regular file at path with record, for a folder that allows no temporary file.
// The old file is never truncated before the new bytes are in: should they fail to go in, its
// old bytes are put back. Returns "" on success, else the reason.
QString SchreibeAnOrt(const QString& path, const QByteArray& record)
{
    QFile alt;
    if (!LocalFile::OpenForReading(alt, path))
        return QStringLiteral("The old file could not be read.");
    const QByteArray altBytes = alt.readAll();
    // Its bytes are put back should the new ones fail: they must be all of them.
    if (alt.error() != QFileDevice::NoError)
        return QStringLiteral("The old file could not be read.");
    alt.close();

    const int fd = LocalFile::OpenRegular(path, O_WRONLY);
    if (fd < 0)
        return errno ? qt_error_string(errno) : QStringLiteral("Not a regular file.");
    QString reason;
    if (!WriteAllAtStart(fd, record) || ::ftruncate(fd, off_t(record.size())) != 0 || ::fsync(fd) != 0) {
        reason = qt_error_string(errno);
        if (WriteAllAtStart(fd, altBytes))
            (void)::ftruncate(fd, off_t(altBytes.size()));
    }
    if (::close(fd) != 0 && reason.isEmpty())
        reason = qt_error_string(errno);
    return reason;
}

// Why nothing may be written at path, or "" when the preference file may go there. It goes only
// where the reader would read it: to a regular file, or where there is nothing yet, once links
// are followed. A link to anything else (a FIFO, a socket, a folder, a device) is left as it is:
// QSaveFile would put its file in the place of what the link leads to, and for root that may be
// a device node of the whole system.
QString NotWritableReason(const QString& path)
{
    struct stat info;
    if (::stat(LocalFile::SystemPath(path).constData(), &info) == 0)
        return S_ISREG(info.st_mode) ? QString() : QStringLiteral("Not a regular file.");
    return errno == ENOENT ? QString() : qt_error_string(errno);
}

// Writes record to the file at path; "" on success, else the reason. The new bytes go to a
// temporary file that takes the old file's place only once every one of them is written, so a
// full disk or a file size limit leaves the old file as it was.
QString SchreibeDatei(const QString& path, const QByteArray& record)
{
    if (const QString reason = NotWritableReason(path); !reason.isEmpty())
        return reason;
    const FileSizeSignalIgnored fileSizeSignal;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const QString reason = file.errorString();
        // A folder that forbids the temporary file may still hold a file the user can write.
        if (LocalFile::IsRegularFile(path) && ::access(LocalFile::SystemPath(path).constData(), W_OK) == 0)
            return SchreibeAnOrt(path, record);
        return reason;
    }
    // QSaveFile buffers what it is given and its commit overlooks a failed flush: the bytes are
    // flushed here, and any error cancels the write.
    if (file.write(record) != record.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

// Whether name is that of a temporary file of QSaveFile's for the preference file: the file's
// name, a dot and six letters.
bool IsTemporaryName(const QByteArray& name)
{
    const QByteArray prefix = QByteArray(FileTypes::PreferenceFileName) + '.';
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    return std::all_of(name.begin() + prefix.size(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Removes the temporary files that writes cut short (the program killed, the power gone) left
// beside the preference file at path, links followed; they would stay there for good. Only
// regular files of exactly such a name go.
void RemoveLeftTemporaryFiles(const QString& path)
{
    char* resolved = ::realpath(LocalFile::SystemPath(path).constData(), nullptr);
    if (!resolved)
        return;
    QByteArray folder(resolved);
    std::free(resolved);
    folder.truncate(folder.lastIndexOf('/') + 1);
    for (const QString& entry : LocalFile::EntryNames(StoredText::FromBytes(folder))) {
        const QByteArray name = StoredText::ToBytes(entry);
        if (!IsTemporaryName(name))
            continue;
        const QByteArray left = folder + name;
        struct stat info;
        if (::lstat(left.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(left.constData());
    }
}

} // namespace

void app::LesePref()
{
    // Beside the application first: a file placed there stays there. Only a regular file is
    // read: a FIFO, a folder or a dangling link at either place counts as no file.
    QFile lokal;
    if (LocalFile::OpenForReading(lokal, PrefPfad(CurrentPlatform().AppFolder()))) {
        LesePrefDaten(lokal);
        lokal.close();
        GlobaleDaten::LokalesVerzeichnis = true;
        return;
    }
    QFile benutzer;
    if (LocalFile::OpenForReading(benutzer, PrefPfad(CurrentPlatform().PreferencesFolder()))) {
        LesePrefDaten(benutzer);
        benutzer.close();
        GlobaleDaten::LokalesVerzeichnis = false;
        return;
    }
    GlobaleDaten::LokalesVerzeichnis = false;
    SetInitialDaten();
}

void app::LesePrefDaten(QIODevice& stream)
{
    PrefRecord::Decode(stream.read(PrefRecord::MaxRecordBytes), QDir::toNativeSeparators(CurrentPlatform().AppFolder()));
}

void app::SetInitialDaten()
{
    using namespace GlobaleDaten;
    PrefAutoPlay = true;
    PrefTonAusgabe = true;
    AktSpielArt = 1;
    AktSpielSet = 1;
    PrefFullscreen = false;
    // The kinds of game each sample set suits: set 1 "Figures", set 2 "Animals", sets 3 to 5 empty.
    struct Nutzbar
    {
        bool letter, memory, random, keyPress, numbers;
    };
    static const Nutzbar defaults[6] = {
        {}, {false, true, true, false, true}, {true, true, true, true, true}, {}, {}, {}};
    for (int i = 1; i <= 5; ++i) {
        SetLetter[i] = defaults[i].letter;
        SetMemory[i] = defaults[i].memory;
        SetRandom[i] = defaults[i].random;
        SetKeyPress[i] = defaults[i].keyPress;
        SetNumbers[i] = defaults[i].numbers;
        SetName[i] = i == 1 ? Resourcen::Figuren() : i == 2 ? Resourcen::Tierbilder() : Resourcen::LeeresSet();
    }
}

void app::SchreibePref()
{
    const QString folder = GlobaleDaten::LokalesVerzeichnis ? CurrentPlatform().AppFolder()
                                                            : CurrentPlatform().PreferencesFolder();
    // A fresh account may have no preferences folder yet.
    if (!GlobaleDaten::LokalesVerzeichnis && !folder.isEmpty())
        QDir().mkpath(folder);
    const QString path = PrefPfad(folder);
    if (path.isEmpty()) {
        CurrentPlatform().ShowMessage(ResPrefNichtGeschrieben(folder, QStringLiteral("No folder to write to.")));
        return;
    }
    const QString reason = SchreibeDatei(path, PrefRecord::Encode());
    if (!reason.isEmpty()) {
        CurrentPlatform().ShowMessage(ResPrefNichtGeschrieben(path, reason));
        return;
    }
    RemoveLeftTemporaryFiles(path);
}
