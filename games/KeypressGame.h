#pragma once

#include "SinglePictureGame.h"

// The rules of "Picture by Keypress": a key shows the first picture of the set whose name begins
// with the key's character, on a random colour with its sound; a click and the timer show the
// last key's picture again, the timer at most 10 times per opening of the window.
class KeypressGame : public RepeatingGame
{
public:
    using RepeatingGame::RepeatingGame;

    const QString& AktTaste() const { return aktTaste_; }

    // The rest of the opening: the last key counts as "A", and its picture is shown.
    void Start();
    // A key: its text, whole, becomes the last key; a step. The count stays.
    void KeyDown(const QString& key);
    // A click: the last key's picture again. The count stays.
    void MouseDown();
    // The picture step: new colour, the key's picture and its sound, timer off, repaint, timer
    // on again, repeating.
    void ZeigeBildTon() override;
    // The path of the first listed picture whose name begins with AktTaste's first character,
    // upper-cased on both sides; empty when there is none.
    QString GetTastenBild() const;

protected:
    // The picture of each first character that the search finds.
    QStringList PicturesAhead() const override;

private:
    QString aktTaste_;
};
