#pragma once

#include "SinglePictureGame.h"

#include <QRect>

// The rules of "Guess first letter": a random picture of the set with its sound; the right first
// letter brings the next one, a wrong key puts the wrong-answer mark over the picture for 2
// seconds. Two states: guessing (no mark, timer off) and mark shown (timer running once).
class LetterGame : public SinglePictureGame
{
public:
    using SinglePictureGame::SinglePictureGame;

    static constexpr int ShowAnswerPeriodMs = 2000;

    bool ShowWrong() const { return showWrong_; }
    const QString& BildTaste() const { return bildTaste_; }

    // The picture step: new colour, a random picture and its sound, no mark, timer off. Its
    // callers repaint.
    void ZeigeBild();
    // The test of a key: the right first letter gives the next picture; any other key the mark,
    // kept until 2 seconds after the last wrong key.
    void TesteTaste(const QString& key);
    // Removes the mark if it is shown (a click, the timer).
    void ResetWrongPic();

    // The background and the picture, then the mark while it is shown.
    void Paint(QPainter& g, QSize canvas) const override;

protected:
    QString NextPicture() const override;

private:
    bool showWrong_ = false;
    QString bildTaste_;
};

// Where the wrong-answer mark of a given size is drawn on a canvas: scaled to fill at most 0.6
// of the canvas in the limiting direction, never enlarged, sizes and offsets truncated, centred.
QRect WrongMarkRect(QSize canvas, QSize mark);
