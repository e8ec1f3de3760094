#include "GameRandom.h"

QPointer<GameRandom> GameRandom::instance_;

GameRandom* GameRandom::Instance()
{
    return SingleInstance(instance_);
}

GameRandom::GameRandom()
    : GameWindow(QSize(800, 600))
{
}

void GameRandom::Event_Open()
{
    SetzeFullscreen();
}
