#pragma once

#include "SinglePictureGame.h"

// The rules of "Pictures by random": every key and click shows a random picture of the set on a
// random colour with its sound; the timer repeats that at most 10 times after the last key or
// click.
class RandomGame : public RepeatingGame
{
public:
    using RepeatingGame::RepeatingGame;

    // A key or a click: a step, then the count starts again.
    void KeyOrClick();
    // The picture step: timer off, new colour, a random picture and its sound, repaint, timer
    // on again, repeating.
    void ZeigeBildTon() override;

protected:
    QString NextPicture() const override;
};
