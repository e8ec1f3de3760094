#include "QtPlatform.h"

#include "FirstFrame.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

QtPlatform::QtPlatform()
    : QtPlatform(std::random_device{}())
{
}

QtPlatform::QtPlatform(std::uint64_t seed)
    : random_(seed)
{
}

QtPlatform::~QtPlatform() = default;

void QtPlatform::StartSoundAfterFirstFrame()
{
    sounds_.Hold();
    FirstFrame::AfterShown(this, [this] { sounds_.Start(); });
}

void QtPlatform::ShowMessage(const QString& text)
{
    // The messages break their lines with carriage returns, which a Qt label does not.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pimbolo"), shown, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString QtPlatform::ChooseFolder()
{
    // Qt's file dialog keeps its history through QSettings in "QtProject.conf" in the user's
    // configuration folder, and there is no switch to stop it. The program's configuration is
    // its preference file alone, so those settings are sent where no file can ever be made:
    // /dev/null is no folder. The program itself uses no QSettings. The desktop's own chooser
    // is not used either, as it keeps a history of its own.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    QFileDialog dialog(QApplication::activeWindow(), QString(), QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool QtPlatform::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void QtPlatform::Quit(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

bool QtPlatform::PlaySound(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A bare name (the sound name of an empty picture path is ".mp3") is a file beside the
    // application, not one in whatever folder the program was started from.
    return sounds_.Play(QDir::isRelativePath(path) ? QDir(AppFolder()).filePath(path) : path);
}

double QtPlatform::Random()
{
    if (peeked_.empty())
        return Draw();
    const double r = peeked_.front();
    peeked_.pop_front();
    return r;
}

double QtPlatform::PeekRandom(int ahead)
{
    while (int(peeked_.size()) <= ahead)
        peeked_.push_back(Draw());
    return peeked_[std::size_t(ahead)];
}

double QtPlatform::Draw()
{
    return std::generate_canonical<double, 53>(random_) * (1.0 - 1e-16);
}

QString QtPlatform::AppFolder() const
{
    return QCoreApplication::applicationDirPath();
}

QString QtPlatform::ResourcesFolder() const
{
    return QDir::cleanPath(AppFolder() + QStringLiteral("/../Resources"));
}

QString QtPlatform::PreferencesFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
