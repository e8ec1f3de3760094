/*
 * Passes the Letter window's opening, keys, clicks and timer ticks to its game; a click and the
 * timer both clear the wrong-answer picture.
 */
#include "GameLetter.h"

QPointer<GameLetter> GameLetter::instance_;

GameLetter* GameLetter::Instance()
{
    return SingleInstance(instance_);
}

GameLetter::GameLetter()
    : SinglePictureWindow(14, 12, LetterGame::ShowAnswerPeriodMs)
    , spiel_(*this)
{
    SetGame(&spiel_);
}

void GameLetter::Event_Open()
{
    ZeigeEndeButton();
    SetzeFullscreen();
    spiel_.ZeigeBild();
    Repaint();
    // The opening's own picture first, then the ones later steps may show.
    spiel_.PrepareAhead();
}

bool GameLetter::Event_KeyDown(const QString& key)
{
    spiel_.TesteTaste(key);
    return false;
}

bool GameLetter::Event_MouseDown(int, int)
{
    // The same reset the timer runs, so a click ends the mark early.
    spiel_.ResetWrongPic();
    return false;
}

void GameLetter::ShowAnswer_Action()
{
    spiel_.ResetWrongPic();
}
