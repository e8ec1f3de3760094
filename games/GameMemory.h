#pragma once

#include "GameWindow.h"

// TODO: the game's window.
class GameMemory : public GameWindow
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameMemory* Instance();

    GameMemory();

protected:
    void Event_Open() override;

private:
    static QPointer<GameMemory> instance_;
};
