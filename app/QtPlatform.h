#pragma once

#include "Platform.h"
#include "SoundPlayer.h"

#include <QObject>

#include <random>

// The platform as the program runs it: Qt's message boxes, folder chooser and desktop services,
// libsndfile and SDL2 for sound (on a thread of its own), a random source seeded from the system.
class QtPlatform : public QObject, public Platform
{
    Q_OBJECT

public:
    QtPlatform();
    ~QtPlatform() override;

    void ShowMessage(const QString& text) override;
    QString ChooseFolder() override;
    bool OpenUrl(const QUrl& url) override;
    void Quit(int exitCode) override;
    bool PlaySound(const QString& path) override;
    double Random() override;
    QString AppFolder() const override;
    QString ResourcesFolder() const override;
    QString PreferencesFolder() const override;

    // Holds back SDL, the audio device and the first sound's decoding until the first frame is
    // on the screen (FirstFrame), so that start-up shows its picture first.
    void StartSoundAfterFirstFrame();
    // For tests: the sound player behind PlaySound.
    SoundPlayer& Sounds() { return sounds_; }

private:
    std::mt19937_64 random_;
    SoundPlayer sounds_;
};
