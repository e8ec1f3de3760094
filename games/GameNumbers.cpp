#include "GameNumbers.h"

QPointer<GameNumbers> GameNumbers::instance_;

GameNumbers* GameNumbers::Instance()
{
    return SingleInstance(instance_);
}

GameNumbers::GameNumbers()
    : GameWindow(QSize(690, 515))
{
}

void GameNumbers::Event_Open()
{
    SetzeFullscreen();
}
