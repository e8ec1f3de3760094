#include "QtPlatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
QtPlatform* g_soundOwner = nullptr;

// Sends standard error to /dev/null for its lifetime.
class StandardErrorSilenced
{
public:
    StandardErrorSilenced()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~StandardErrorSilenced()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    StandardErrorSilenced(const StandardErrorSilenced&) = delete;
    StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;

private:
    int saved_ = -1;
};

constexpr int kInitialChannels = 16;
}

QtPlatform::QtPlatform()
    : random_(std::random_device{}())
{
}

QtPlatform::~QtPlatform()
{
    if (audioOpen_) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        for (auto& [channel, chunk] : playing_)
            Mix_FreeChunk(chunk);
        playing_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (g_soundOwner == this)
        g_soundOwner = nullptr;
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

bool QtPlatform::OpenAudio()
{
    if (audioTried_)
        return audioOpen_;
    audioTried_ = true;
    // Sounds are opened lazily so that start-up never waits for the audio system. A machine
    // without an audio device gets SDL's dummy driver: decoding still tells which file plays.
    // The program's own quit on SIGTERM stays in charge of signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool opened = false;
    {
        // The sound libraries complain on standard error while they look for a device that is
        // not there; the program copes, so the complaint is not passed on.
        const StandardErrorSilenced quiet;
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
    }
    if (!opened) {
        if (SDL_WasInit(SDL_INIT_AUDIO))
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0)
            return false;
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(kInitialChannels);
    g_soundOwner = this;
    Mix_ChannelFinished(&QtPlatform::ChannelFinished);
    audioOpen_ = true;
    return true;
}

void QtPlatform::ChannelFinished(int channel)
{
    // Runs on the mixer's thread: the chunk is freed on the GUI thread.
    if (g_soundOwner)
        QMetaObject::invokeMethod(g_soundOwner, [channel] {
            if (g_soundOwner)
                g_soundOwner->FreeFinishedChunk(channel);
        }, Qt::QueuedConnection);
}

void QtPlatform::FreeFinishedChunk(int channel)
{
    auto found = playing_.find(channel);
    if (found == playing_.end() || Mix_Playing(channel))
        return;
    Mix_FreeChunk(found->second);
    playing_.erase(found);
}

bool QtPlatform::PlaySound(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A bare name (the sound name of an empty picture path is ".mp3") is a file beside the
    // application, not one in whatever folder the program was started from.
    const QString file = QDir::isRelativePath(path) ? QDir(AppFolder()).filePath(path) : path;
    if (!QFile::exists(file) || !OpenAudio())
        return false;
    Mix_Chunk* chunk = Mix_LoadWAV(QFile::encodeName(file).constData());
    if (!chunk)
        return false; // not a sound
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel busy: sounds overlap, so make room for one more.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) + kInitialChannels);
        channel = Mix_PlayChannel(-1, chunk, 0);
    }
    if (channel < 0) {
        Mix_FreeChunk(chunk);
        return false;
    }
    // A channel's previous sound has finished by now; its queued free may still be pending.
    auto previous = playing_.find(channel);
    if (previous != playing_.end()) {
        Mix_FreeChunk(previous->second);
        playing_.erase(previous);
    }
    playing_[channel] = chunk;
    return true;
}

double QtPlatform::Random()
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
