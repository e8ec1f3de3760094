#include "SetFolderView.h"

#include "FileTypes.h"
#include "GlobaleDaten.h"
#include "Platform.h"
#include "Resourcen.h"
#include "SetsFolder.h"

#include <QDir>
#include <QFileInfo>

namespace SetFolderView {

QString SetsFolderPath()
{
    if (GlobaleDaten::PrefSetsPfad.isEmpty())
        return CurrentPlatform().AppFolder();
    return GlobaleDaten::PrefSetsPfad;
}

QString SetsButtonCaption()
{
    const QString path = SetsFolderPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QStringLiteral("...");
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    // The root folder has no name of its own: show its path.
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

QString SetFolderPath(std::int64_t n)
{
    return QDir(SetsFolderPath()).filePath(SetsFolder::SetOrdnerName(n));
}

bool SetFolderExists(std::int64_t n)
{
    return !SetsFolderPath().isEmpty() && QFileInfo(SetFolderPath(n)).isDir();
}

QString MissingSetFolderMessage(std::int64_t n)
{
    return Resourcen::VoreinMenue01A() + QString::number(n) + Resourcen::VoreinMenue01B()
           + QStringLiteral("\r\r") + Resourcen::VoreinMenue01C() + Resourcen::VoreinMenue01D();
}

QVector<FileRow> ListFolder(const QString& folder)
{
    QVector<FileRow> rows;
    const QFileInfo info(folder);
    if (!info.isDir())
        return rows;
    for (const QFileInfo& item : SetsFolder::Eintraege(folder)) {
        const QString typeName = FileTypes::TypeName(item);
        if (!typeName.isEmpty())
            rows.push_back({item.fileName(), typeName});
    }
    return rows;
}

ChosenFolder CheckChosenFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return ChosenFolder::Ignored;
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Set 1"))))
        return ChosenFolder::NoSets;
    return ChosenFolder::Accepted;
}

} // namespace SetFolderView
