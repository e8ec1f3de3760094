#pragma once

#include "RandomGame.h"
#include "SinglePictureWindow.h"

// The window of "Pictures by random": any key or click shows a random picture of the set; the
// timer AutoPlay repeats that every 10 seconds, at most 10 times after the last key or click.
class GameRandom : public SinglePictureWindow
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameRandom* Instance();

    GameRandom();

    QTimer* AutoPlay() const { return Timer(); }
    const RandomGame& Spiel() const { return spiel_; }

    void AutoPlay_Action();

protected:
    void Event_Open() override;
    bool Event_KeyDown(const QString& key) override;
    bool Event_MouseDown(int x, int y) override;
    void TimerAction() override { AutoPlay_Action(); }

private:
    static QPointer<GameRandom> instance_;
    RandomGame spiel_;
};
