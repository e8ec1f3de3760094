#pragma once

#include "Platform.h"

#include <QObject>

#include <map>
#include <random>

struct Mix_Chunk;

// The platform as the program runs it: Qt's message boxes, folder chooser and desktop services,
// SDL2_mixer for sound, a random source seeded from the system.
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

private:
    bool OpenAudio();
    void FreeFinishedChunk(int channel);
    static void ChannelFinished(int channel);

    std::mt19937_64 random_;
    bool audioTried_ = false;
    bool audioOpen_ = false;
    std::map<int, Mix_Chunk*> playing_; // channel -> the sound it plays, freed when it ends
};
