/*
 * Implements the test platform: each call appends what it was given to a public list, and calls
 * that answer take the next value from a scripted queue, or a default once the queue is empty.
 * ScopedFakePlatform installs its own FakePlatform through SetPlatform when built and sets nullptr
 * when destroyed.
 */
#include "FakePlatform.h"

#include <QFileInfo>

FakePlatform::FakePlatform()
{
    // The suffix is lowercased, so "a.MP3" opens, while "broken.wav" or a path that is no existing
    // file does not.
    opensAsSound = [](const QString& path) {
        const QFileInfo info(path);
        const QString suffix = info.suffix().toLower();
        return info.isFile() && (suffix == QLatin1String("wav") || suffix == QLatin1String("mp3"))
               && !info.fileName().contains(QLatin1String("broken"));
    };
}

FakePlatform::~FakePlatform() = default;

void FakePlatform::ShowMessage(const QString& text)
{
    messages << text;
    // The text is already in messages when the callback runs.
    if (whileMessageShows)
        whileMessageShows(text);
}

QString FakePlatform::ChooseFolder()
{
    // Counted even when no choice is scripted and the call answers as a cancel.
    ++folderChooserCalls;
    if (folderChoices.empty())
        return QString();
    QString choice = folderChoices.front();
    folderChoices.pop_front();
    return choice;
}

bool FakePlatform::OpenUrl(const QUrl& url)
{
    openedUrls << url;
    return true;
}

void FakePlatform::Quit(int exitCode)
{
    quitCodes << exitCode;
}

bool FakePlatform::PlaySound(const QString& path)
{
    // Every path is recorded before the check, so a test can tell a refused sound from one never
    // tried.
    triedSounds << path;
    if (!opensAsSound(path))
        return false;
    playedSounds << path;
    return true;
}

double FakePlatform::Random()
{
    ++randomCalls;
    if (randoms.empty())
        return fallbackRandom;
    const double r = randoms.front();
    randoms.pop_front();
    return r;
}

double FakePlatform::PeekRandom(int ahead)
{
    // ahead 0 is what the next Random returns; neither the queue nor randomCalls changes.
    return ahead >= 0 && std::size_t(ahead) < randoms.size() ? randoms[std::size_t(ahead)] : fallbackRandom;
}

ScopedFakePlatform::ScopedFakePlatform()
{
    SetPlatform(&fake_);
}

ScopedFakePlatform::~ScopedFakePlatform()
{
    SetPlatform(nullptr);
}
