/*
 * Passes the Keypress window's opening, keys, clicks and timer ticks to its game, which also sets
 * the window's timer period.
 */
#include "GameKeypress.h"

QPointer<GameKeypress> GameKeypress::instance_;

GameKeypress* GameKeypress::Instance()
{
    return SingleInstance(instance_);
}

GameKeypress::GameKeypress()
    : SinglePictureWindow(13, 13, KeypressGame::AutoPlayPeriodMs)
    , spiel_(*this)
{
    // Done in the body: spiel_ exists only once all members are built.
    SetGame(&spiel_);
}

void GameKeypress::Event_Open()
{
    ZeigeEndeButton();
    spiel_.ResetAutoPlay();
    SetzeFullscreen();
    spiel_.Start();
    // The opening's own picture first, then the ones later steps may show.
    spiel_.PrepareAhead();
}

bool GameKeypress::Event_KeyDown(const QString& key)
{
    spiel_.KeyDown(key);
    return false;
}

bool GameKeypress::Event_MouseDown(int, int)
{
    spiel_.MouseDown();
    return false;
}

void GameKeypress::AutoPlay_Action()
{
    spiel_.AutoPlay_Action();
}
