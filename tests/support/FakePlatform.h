#pragma once

#include "Platform.h"

#include <QStringList>

#include <deque>
#include <functional>

// The platform for tests: records what the program showed, opened and played, and answers with
// scripted values. Folders default to the ones a test sets; nothing touches the real desktop.
class FakePlatform : public Platform
{
public:
    FakePlatform();
    ~FakePlatform() override;

    void ShowMessage(const QString& text) override;
    QString ChooseFolder() override;
    bool OpenUrl(const QUrl& url) override;
    void Quit(int exitCode) override;
    bool PlaySound(const QString& path) override;
    double Random() override;
    // The scripted number ahead, or fallbackRandom past the script; not counted as a call.
    double PeekRandom(int ahead) override;
    QString AppFolder() const override { return appFolder; }
    QString ResourcesFolder() const override { return resourcesFolder; }
    QString PreferencesFolder() const override { return preferencesFolder; }

    // Recorded.
    QStringList messages;
    // Called with each message at the moment it would show, to look at what else the screen
    // shows then.
    std::function<void(const QString&)> whileMessageShows;
    QList<QUrl> openedUrls;
    QList<int> quitCodes;
    QStringList playedSounds;    // sounds that opened and started
    QStringList triedSounds;     // every PlaySound call, in order

    // Scripted.
    std::deque<double> randoms;  // consumed in order; when empty, fallbackRandom is returned
    double fallbackRandom = 0.0;
    int randomCalls = 0;
    std::deque<QString> folderChoices; // answers of the folder chooser; empty means cancel
    int folderChooserCalls = 0;
    // Decides whether a path "opens as a sound"; by default any existing file whose name ends
    // in .wav or .mp3 and that does not contain the text "broken".
    std::function<bool(const QString&)> opensAsSound;

    QString appFolder;
    QString resourcesFolder;
    QString preferencesFolder;
};

// Installs a FakePlatform for the lifetime of a test object.
class ScopedFakePlatform
{
public:
    ScopedFakePlatform();
    ~ScopedFakePlatform();
    FakePlatform* operator->() { return &fake_; }
    FakePlatform& get() { return fake_; }

private:
    FakePlatform fake_;
};
