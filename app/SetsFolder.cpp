#include "SetsFolder.h"

#include "App.h"
#include "FileTypes.h"
#include "GlobaleDaten.h"
#include "Platform.h"
#include "Resourcen.h"

#include <QDir>
#include <QFileInfo>

namespace SetsFolder {

QString SetOrdnerName(std::int64_t set)
{
    return QStringLiteral("Set ") + QString::number(set);
}

QString SetOrdnerPfad(const QString& setsPfad, std::int64_t set, const QString& appFolder)
{
    return QDir(setsPfad.isEmpty() ? appFolder : setsPfad).filePath(SetOrdnerName(set));
}

bool IstListbar(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QFileInfoList Eintraege(const QString& folder)
{
    // Readdir order is arbitrary on Linux: name order, whatever the letter case, makes the lists
    // the same on every run, as a file manager shows them. Hidden entries are entries too;
    // dangling links are not.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
}

void ErstelleListen(const QString& setOrdner)
{
    using namespace GlobaleDaten;
    TonAnzahl = 0;
    BildAnzahl = 0;
    if (setOrdner.isEmpty())
        return;
    for (const QFileInfo& entry : Eintraege(setOrdner)) {
        const QString type = FileTypes::TypeName(entry);
        const QString path = QDir::toNativeSeparators(entry.absoluteFilePath());
        if (FileTypes::IsSound(type) && TonAnzahl < MaxListEntries) {
            TonPfad[TonAnzahl] = path;
            ++TonAnzahl;
        }
        if (FileTypes::IsPicture(type) && BildAnzahl < MaxListEntries) {
            BildName[BildAnzahl] = entry.fileName();
            BildPfad[BildAnzahl] = path;
            ++BildAnzahl;
        }
    }
}

QString FatalText(const QString& setNummer)
{
    return Resourcen::ErstellDateiListe02A() + setNummer + Resourcen::ErstellDateiListe02B()
           + QStringLiteral("\r\r") + Resourcen::ErstellDateiListe02C() + Resourcen::ErstellDateiListe02D();
}

} // namespace SetsFolder

bool app::ErstellDateiListe()
{
    using namespace GlobaleDaten;
    if (AktSpielSet == 0 || AktSpielSet > 5) {
        CurrentPlatform().ShowMessage(Resourcen::ErstellDateiListe01());
        return true; // the lists stay as they were
    }
    QString setOrdner = SetsFolder::SetOrdnerPfad(PrefSetsPfad, AktSpielSet, CurrentPlatform().AppFolder());
    if (!CorrSetOrdner(setOrdner, QString::number(AktSpielSet)))
        return false;
    SetsFolder::ErstelleListen(setOrdner);
    return true;
}

bool app::CorrSetOrdner(QString& setOrdner, const QString& setNummer)
{
    if (SetsFolder::IstListbar(setOrdner))
        return true;

    Platform& platform = CurrentPlatform();
    platform.ShowMessage(ResSetOrdnerNichtGefunden());
    const QString gewaehlt = platform.ChooseFolder();
    setOrdner = gewaehlt;
    if (!gewaehlt.isEmpty() && QFileInfo::exists(gewaehlt)) {
        if (QFileInfo::exists(QDir(gewaehlt).filePath(SetsFolder::SetOrdnerName(1)))) {
            GlobaleDaten::PrefSetsPfad = QDir::toNativeSeparators(gewaehlt);
            // The chosen folder may lack this set: it is listed as it is, empty when missing.
            setOrdner = QDir(gewaehlt).filePath(SetsFolder::SetOrdnerName(GlobaleDaten::AktSpielSet));
            return true;
        }
        platform.ShowMessage(ResNichtSetOrdner());
    }
    // Without a sets folder there is nothing to show: the application ends.
    platform.ShowMessage(SetsFolder::FatalText(setNummer));
    platform.Quit(0);
    return false;
}

QString app::ResSetOrdnerNichtGefunden(const QString& language)
{
    return Resourcen::Lookup("app.ResSetOrdnerNichtGefunden",
                             QStringLiteral("The folder with the sets was not found.\n\n"
                                            "Please select the folder with the sets (Set 1, Set 2,...) in the following dialog."),
                             language);
}

QString app::ResNichtSetOrdner(const QString& language)
{
    return Resourcen::Lookup("app.ResNichtSetOrdner",
                             QStringLiteral("This selected folder does not contain the necessary sets (Set 1, Set 2...)"),
                             language);
}
