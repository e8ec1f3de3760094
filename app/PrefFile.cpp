#include "App.h"

#include "FileTypes.h"
#include "GlobaleDaten.h"
#include "Platform.h"
#include "PrefRecord.h"
#include "Resourcen.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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

} // namespace

void app::LesePref()
{
    // Beside the application first: a file placed there stays there.
    QFile lokal(PrefPfad(CurrentPlatform().AppFolder()));
    if (!lokal.fileName().isEmpty() && lokal.open(QIODevice::ReadOnly)) {
        LesePrefDaten(lokal);
        lokal.close();
        GlobaleDaten::LokalesVerzeichnis = true;
        return;
    }
    QFile benutzer(PrefPfad(CurrentPlatform().PreferencesFolder()));
    if (!benutzer.fileName().isEmpty() && benutzer.open(QIODevice::ReadOnly)) {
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

    // Written beside the old file and then put in its place, so that a crash or a full disk
    // never leaves half a file behind.
    QSaveFile file(path);
    bool ok = !path.isEmpty() && file.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray record = PrefRecord::Encode();
        ok = file.write(record) == record.size() && file.commit();
    }
    if (!ok) {
        const QString reason = path.isEmpty() ? QStringLiteral("No folder to write to.") : file.errorString();
        CurrentPlatform().ShowMessage(ResPrefNichtGeschrieben(path.isEmpty() ? folder : path, reason));
    }
}
