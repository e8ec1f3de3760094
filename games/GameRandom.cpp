/*
 * Connects the random-picture window to its RandomGame. Opening shows the end button, resets auto
 * play, applies the full-screen setting and runs the game's first step. Every key, click and
 * AutoPlay tick then goes to the game.
 */
#include "GameRandom.h"

QPointer<GameRandom> GameRandom::instance_;

GameRandom* GameRandom::Instance()
{
    return SingleInstance(instance_);
}

GameRandom::GameRandom()
    : SinglePictureWindow(15, 13, RandomGame::AutoPlayPeriodMs)
    , spiel_(*this)
{
    SetGame(&spiel_);
}

void GameRandom::Event_Open()
{
    ZeigeEndeButton();
    spiel_.ResetAutoPlay();
    SetzeFullscreen();
    spiel_.ZeigeBildTon();
    // The opening's own picture first, then the ones later steps may show.
    spiel_.PrepareAhead();
}

bool GameRandom::Event_KeyDown(const QString&)
{
    spiel_.KeyOrClick();
    return false;
}

// A click counts the same as a key, wherever it lands, since the position is ignored.
bool GameRandom::Event_MouseDown(int, int)
{
    spiel_.KeyOrClick();
    return false;
}

void GameRandom::AutoPlay_Action()
{
    spiel_.AutoPlay_Action();
}
