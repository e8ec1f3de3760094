#pragma once

#include "GameWindow.h"

// TODO: the game's window.
class GameNumbers : public GameWindow
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameNumbers* Instance();

    GameNumbers();

protected:
    void Event_Open() override;

private:
    static QPointer<GameNumbers> instance_;
};
