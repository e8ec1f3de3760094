#pragma once

#include "GameWindow.h"

// TODO: the game's window.
class GameLetter : public GameWindow
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameLetter* Instance();

    GameLetter();

protected:
    void Event_Open() override;

private:
    static QPointer<GameLetter> instance_;
};
