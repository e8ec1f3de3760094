/*
 * Answers the preferences window's questions about the sets folder. It reads
 * GlobaleDaten::PrefSetsPfad on every call and asks LocalFile and SetsFolder about the disk, so a
 * newly chosen path takes effect at once.
 */
#include "SetFolderView.h"

#include "GlobaleDaten.h"
#include "LocalFile.h"
#include "Platform.h"
#include "Resourcen.h"
#include "SetsFolder.h"
#include "StoredText.h"

namespace SetFolderView {

QString SetsFolderPath()
{
    if (GlobaleDaten::PrefSetsPfad.isEmpty())
        return CurrentPlatform().AppFolder();
    return GlobaleDaten::PrefSetsPfad;
}

QString SetsButtonCaption()
{
    QString path = SetsFolderPath();
    if (LocalFile::KindOf(path) == LocalFile::Kind::Missing)
        return QStringLiteral("...");
    // Trailing slashes go, but a lone "/" stays: "/a/b/" becomes "/a/b" with name "b", while "/"
    // keeps an empty name and shows its path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // The root folder has no name of its own: show its path.
    return StoredText::Shown(name.isEmpty() ? path : name);
}

QString SetFolderPath(std::int64_t n)
{
    // Passes the raw preference and the application folder, not SetsFolderPath().
    return SetsFolder::SetOrdnerPfad(GlobaleDaten::PrefSetsPfad, n, CurrentPlatform().AppFolder());
}

bool SetFolderExists(std::int64_t n)
{
    return !SetsFolderPath().isEmpty() && LocalFile::IsFolder(SetFolderPath(n));
}

QString MissingSetFolderMessage(std::int64_t n)
{
    return Resourcen::VoreinMenue01A() + QString::number(n) + Resourcen::VoreinMenue01B()
           + QStringLiteral("\r\r") + Resourcen::VoreinMenue01C() + Resourcen::VoreinMenue01D();
}

QVector<FileRow> ListFolder(const QString& folder)
{
    QVector<FileRow> rows;
    for (const SetsFolder::Eintrag& item : SetsFolder::Eintraege(folder)) {
        // Entries with an empty type are not program file types and are dropped.
        if (!item.typ.isEmpty())
            rows.push_back({item.name, item.typ});
    }
    return rows;
}

ChosenFolder CheckChosenFolder(const QString& folder)
{
    // Anything that is not an existing folder, a cancelled choice included, is Ignored.
    if (!LocalFile::IsFolder(folder))
        return ChosenFolder::Ignored;
    if (!SetsFolder::HatErstesSet(folder))
        return ChosenFolder::NoSets;
    return ChosenFolder::Accepted;
}

} // namespace SetFolderView
