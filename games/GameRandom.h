#pragma once

#include "GameWindow.h"

// TODO: the game's window.
class GameRandom : public GameWindow
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameRandom* Instance();

    GameRandom();

protected:
    void Event_Open() override;

private:
    static QPointer<GameRandom> instance_;
};
