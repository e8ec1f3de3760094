#include "GameLetter.h"

QPointer<GameLetter> GameLetter::instance_;

GameLetter* GameLetter::Instance()
{
    return SingleInstance(instance_);
}

GameLetter::GameLetter()
    : GameWindow(QSize(800, 600))
{
}

void GameLetter::Event_Open()
{
    SetzeFullscreen();
}
