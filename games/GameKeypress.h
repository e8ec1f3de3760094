#pragma once

#include "GameWindow.h"

// TODO: the game's window.
class GameKeypress : public GameWindow
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameKeypress* Instance();

    GameKeypress();

protected:
    void Event_Open() override;

private:
    static QPointer<GameKeypress> instance_;
};
