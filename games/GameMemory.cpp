#include "GameMemory.h"

QPointer<GameMemory> GameMemory::instance_;

GameMemory* GameMemory::Instance()
{
    return SingleInstance(instance_);
}

GameMemory::GameMemory()
    : GameWindow(QSize(978, 747))
{
}

void GameMemory::Event_Open()
{
    SetzeFullscreen();
}
