#pragma once

#include "SinglePictureGame.h"

#include <cstdint>

// The rules of "Pictures by random": every key and click shows a random picture of the set on a
// random colour with its sound; the timer repeats that at most 10 times after the last key or
// click.
class RandomGame : public SinglePictureGame
{
public:
    using SinglePictureGame::SinglePictureGame;

    static constexpr int AutoPlayPeriodMs = 10000;
    static constexpr std::int64_t MaxAutoPlay = 10;

    std::int64_t AutoPlayAnzahl() const { return autoPlayAnzahl_; }

    // The opening's reset of the count (before SetzeFullscreen and the first step).
    void ResetAutoPlay() { autoPlayAnzahl_ = 0; }
    // A key or a click: a step, then the count starts again.
    void KeyOrClick();
    // AutoPlay_Action: a step while automatic repetition is on and the count is below 10.
    void AutoPlay_Action();
    // The picture step: timer off, new colour, a random picture and its sound, repaint, timer
    // on again, repeating.
    void ZeigeBildTon();

private:
    std::int64_t autoPlayAnzahl_ = 0;
};
