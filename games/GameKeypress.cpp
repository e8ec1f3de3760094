#include "GameKeypress.h"

QPointer<GameKeypress> GameKeypress::instance_;

GameKeypress* GameKeypress::Instance()
{
    return SingleInstance(instance_);
}

GameKeypress::GameKeypress()
    : GameWindow(QSize(800, 600))
{
}

void GameKeypress::Event_Open()
{
    SetzeFullscreen();
}
