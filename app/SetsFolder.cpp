/*
 * Builds the current set's picture and sound lists in GlobaleDaten from the entries of its folder,
 * and asks the user for a new sets folder when that folder can't be listed. app::ErstellDateiListe
 * checks the set number and derives the folder path from PrefSetsPfad, or from the application
 * folder when it is empty. It lets CorrSetOrdner repair the path, then hands it to ErstelleListen,
 * which walks the sorted entries from Eintraege. CorrSetOrdner either returns true with setOrdner
 * rewritten (and PrefSetsPfad replaced by an accepted choice), or shows the fatal text, asks the
 * platform to quit and returns false.
 */
#include "SetsFolder.h"

#include "App.h"
#include "FileTypes.h"
#include "GlobaleDaten.h"
#include "LocalFile.h"
#include "Platform.h"
#include "Resourcen.h"

#include <QFile>

#include <algorithm>
#include <utility>
#include <vector>

#include <unistd.h>

namespace SetsFolder {

QString SetOrdnerName(std::int64_t set)
{
    return QStringLiteral("Set ") + QString::number(set);
}

QString Pfad(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    // Example: "/a" and "/a/" joined with "Set 1" both give "/a/Set 1"; an empty folder gives the
    // bare name.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString SetOrdnerPfad(const QString& setsPfad, std::int64_t set, const QString& appFolder)
{
    // Example: an empty setsPfad with appFolder "/opt/p" and set 3 gives "/opt/p/Set 3".
    return Pfad(setsPfad.isEmpty() ? appFolder : setsPfad, SetOrdnerName(set));
}

bool IstListbar(const QString& path)
{
    // Existing is not enough: the entries can be listed only with read and search permission on
    // the folder, which access checks for the real user.
    return LocalFile::IsFolder(path) && ::access(LocalFile::SystemPath(path).constData(), R_OK | X_OK) == 0;
}

bool HatErstesSet(const QString& folder)
{
    return LocalFile::KindOf(Pfad(folder, SetOrdnerName(1))) != LocalFile::Kind::Missing;
}

bool IstAppleDouble(const QString& name, const QString& path)
{
    if (!name.startsWith(QLatin1String("._")))
        return false;
    static const QByteArray signatur("\x00\x05\x16\x07", 4);
    QFile file;
    // Reads only the first four bytes. A file that can't be opened or is shorter than that is not
    // taken for a companion and stays in the lists.
    return LocalFile::OpenForReading(file, path) && file.read(signatur.size()) == signatur;
}

QVector<Eintrag> Eintraege(const QString& folder)
{
    // Each entry with its name in lower case, the key it is sorted by.
    std::vector<std::pair<QString, Eintrag>> gefunden;
    for (const QString& name : LocalFile::EntryNames(folder)) {
        const QString pfad = Pfad(folder, name);
        const LocalFile::Kind kind = LocalFile::KindOf(pfad);
        if (kind == LocalFile::Kind::Folder)
            gefunden.push_back({name.toLower(), {name, pfad, QString()}});
        else if (kind == LocalFile::Kind::RegularFile && !IstAppleDouble(name, pfad))
            gefunden.push_back({name.toLower(), {name, pfad, FileTypes::TypeName(name)}});
    }
    // The system lists a folder in no particular order: name order, whatever the letter case,
    // makes the lists the same on every run, as a file manager shows them.
    std::sort(gefunden.begin(), gefunden.end(), [](const auto& a, const auto& b) {
        // Names that differ only in letter case, such as "A.png" and "a.png", tie on the lowered
        // key and fall back to their exact names, so their order is fixed too.
        const int r = a.first.compare(b.first);
        return r != 0 ? r < 0 : a.second.name < b.second.name;
    });
    QVector<Eintrag> eintraege;
    eintraege.reserve(qsizetype(gefunden.size()));
    for (auto& [schluessel, eintrag] : gefunden)
        eintraege.push_back(std::move(eintrag));
    return eintraege;
}

void ErstelleListen(const QString& setOrdner)
{
    using namespace GlobaleDaten;
    // The counts are cleared before the empty check, so an empty path leaves both lists with zero
    // entries.
    TonAnzahl = 0;
    BildAnzahl = 0;
    if (setOrdner.isEmpty())
        return;
    for (const Eintrag& eintrag : Eintraege(setOrdner)) {
        // Entries beyond MaxListEntries are skipped quietly. Sounds and pictures are counted
        // apart, and a sound keeps only its path while a picture keeps its name as well.
        if (FileTypes::IsSound(eintrag.typ) && TonAnzahl < MaxListEntries) {
            TonPfad[TonAnzahl] = eintrag.pfad;
            ++TonAnzahl;
        }
        if (FileTypes::IsPicture(eintrag.typ) && BildAnzahl < MaxListEntries) {
            BildName[BildAnzahl] = eintrag.name;
            BildPfad[BildAnzahl] = eintrag.pfad;
            ++BildAnzahl;
        }
    }
}

QString FatalText(const QString& setNummer)
{
    // The two carriage returns make a blank line once ShowMessage turns them into line breaks.
    return Resourcen::ErstellDateiListe02A() + setNummer + Resourcen::ErstellDateiListe02B()
           + QStringLiteral("\r\r") + Resourcen::ErstellDateiListe02C() + Resourcen::ErstellDateiListe02D();
}

} // namespace SetsFolder

bool app::ErstellDateiListe()
{
    using namespace GlobaleDaten;
    // Only sets 1 to 5 have folders, and 0 means none was chosen. After the message, the call
    // still reports true, so the caller goes on.
    if (AktSpielSet == 0 || AktSpielSet > 5) {
        CurrentPlatform().ShowMessage(Resourcen::ErstellDateiListe01());
        return true; // the lists stay as they were
    }
    QString setOrdner = SetsFolder::SetOrdnerPfad(PrefSetsPfad, AktSpielSet, CurrentPlatform().AppFolder());
    // False here means the application is ending; the lists are not touched.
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
    // setOrdner takes the choice even when it is then rejected.
    setOrdner = gewaehlt;
    if (LocalFile::KindOf(gewaehlt) != LocalFile::Kind::Missing) {
        // Only a folder holding "Set 1" is accepted, and only then does the choice replace
        // PrefSetsPfad.
        if (SetsFolder::HatErstesSet(gewaehlt)) {
            GlobaleDaten::PrefSetsPfad = gewaehlt;
            // The chosen folder may lack this set: it is listed as it is, empty when missing.
            setOrdner = SetsFolder::SetOrdnerPfad(gewaehlt, GlobaleDaten::AktSpielSet, QString());
            return true;
        }
        platform.ShowMessage(ResNichtSetOrdner());
    }
    // Without a sets folder there is nothing to show: the application ends.
    platform.ShowMessage(SetsFolder::FatalText(setNummer));
    // Quit only asks the platform to end, so this function still returns; callers must stop their
    // work on false.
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
