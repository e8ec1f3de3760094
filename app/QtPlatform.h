#pragma once

#include "Platform.h"
#include "SoundPlayer.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <random>

// The platform as the program runs it: Qt's message boxes, folder chooser and desktop services,
// libmpg123, libsndfile and SDL2 for sound (on a thread of its own), a random source seeded from
// the system.
class QtPlatform : public QObject, public Platform
{
    Q_OBJECT

public:
    QtPlatform();
    // With its random source seeded as given (tests).
    explicit QtPlatform(std::uint64_t seed);
    ~QtPlatform() override;

    void ShowMessage(const QString& text) override;
    QString ChooseFolder() override;
    bool OpenUrl(const QUrl& url) override;
    void Quit(int exitCode) override;
    bool PlaySound(const QString& path) override;
    double Random() override;
    double PeekRandom(int ahead) override;
    QString AppFolder() const override;
    QString ResourcesFolder() const override;
    QString PreferencesFolder() const override;

    // Holds back SDL, the audio device and the first sound's decoding until the first frame is
    // on the screen (FirstFrame), so that start-up shows its picture first.
    void StartSoundAfterFirstFrame();
    // For tests: the sound player behind PlaySound.
    SoundPlayer& Sounds() { return sounds_; }

private:
    double Draw();

    std::mt19937_64 random_;
    std::deque<double> peeked_; // drawn from random_ ahead, handed out first
    SoundPlayer sounds_;
};
