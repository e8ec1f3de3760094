#pragma once

#include "PicturePreparer.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

class QPainter;

// What the rules of a single-picture game ask of their window: the canvas's size, a repaint,
// the window's one timer switched off or (re)started with its period, and the hold of the frame
// on screen while a step's picture is prepared.
class SinglePictureView
{
public:
    virtual ~SinglePictureView() = default;

    // The size of the canvas Bild as it is laid out now, in logical pixels.
    virtual QSize CanvasSize() = 0;
    // The device pixel ratio of the screen the canvas is on.
    virtual qreal DevicePixelRatio() = 0;
    // Bild repainted as a whole.
    virtual void Repaint() = 0;
    virtual void TimerOff() = 0;
    // Switches the timer on, restarting its period: once, or repeating.
    virtual void TimerOn(bool singleShot) = 0;
    // SinglePictureGame::HoldOver is to follow in StepHoldMs, unless EndHold comes first.
    virtual void StartHold() = 0;
    virtual void EndHold() = 0;
};

// The picture a single-picture game shows (its AktPic): the file a step chose and, once they are
// prepared, its pixels at the size it is drawn on the screen, in device pixels. On screen it is
// the same as the whole picture drawn by ZeichneBildEingepasst.
class FittedPicture
{
public:
    // The file at path, prepared for key's canvas: its pixels are to come.
    void Await(const PreparedKey& key);
    // The same file for another canvas: the pixels at hand stay until the new ones come.
    void AwaitAgain(const PreparedKey& key);
    // The pixels have come; none when the file did not open. Pixels at hand for another size
    // stay when the file no longer opens.
    void Take(const Pictures::Prepared& prepared);
    // No picture.
    void Clear();
    // ZeichneBildEingepasst of the whole picture: drawn where and as large as the whole picture
    // would be, never enlarged, centred; nothing for none.
    void Draw(QPainter& g, QSize canvas) const;
    // The pixels as prepared, or nullptr for none and while they are to come.
    const QImage* Image() const;
    // The whole picture's size, as it appears; invalid for none.
    QSize FullSize() const { return fullSize_; }
    // The file and the canvas the pixels are (to be) prepared for; an empty path for none.
    const PreparedKey& Key() const { return key_; }
    bool Waiting() const { return waiting_; }

private:
    QImage image_;
    PreparedKey key_;
    QSize fullSize_; // the whole picture's size, as it appears
    bool waiting_ = false;
};

// The first character of a text, whole, upper-cased; empty for an empty text. An umlaut written
// as a letter and a combining mark is one character, and so is a character beyond 16 bits.
QString UpperFirstCharacter(const QString& text);

// The fields and the paint rule every single-picture game shares: the picture shown now and
// its background colour. A step's picture is prepared on the worker threads, and the rules never
// wait for it: the step is complete at once, and only the picture's pixels come later. Until they
// come, the canvas keeps the frame of the step before for at most StepHoldMs, so that a picture
// ready within that time appears together with its colour as one change; after that, or at once
// where there is no earlier frame or the step shows more than its picture (the letter game's
// mark), the canvas shows the step's colour alone, and the picture fills in when it comes. The
// games add their steps.
class SinglePictureGame
{
public:
    // How long the frame of the step before may stay while a step's picture is prepared: about
    // what a decode of a photo takes, short enough to be seen as the same moment.
    static constexpr int StepHoldMs = 100;

    explicit SinglePictureGame(SinglePictureView& view);
    virtual ~SinglePictureGame();

    // The rules' picture: the file the last step chose, with its pixels once they are prepared.
    const FittedPicture& AktPic() const { return aktPic_; }
    QColor AktFarbe() const { return aktFarbe_; }

    // Bild_Paint: the whole canvas in the colour of the step on screen, then its picture fitted
    // into it (ZeichneBildEingepasst).
    virtual void Paint(QPainter& g, QSize canvas) const;
    // The canvas has taken a new size: the picture and those prepared ahead are prepared anew
    // for it; until then the picture at hand is drawn at its new place.
    void CanvasResized(QSize canvas);
    // Starts preparing, at low priority, the pictures the game's steps may show.
    void PrepareAhead();
    // The last step's picture is still being prepared.
    bool PictureWaiting() const { return aktPic_.Waiting(); }
    // The hold of the previous frame is over: the canvas shows the step's colour, without the
    // picture that is still to come.
    void HoldOver();
    PicturePreparer& Preparer() { return preparer_; }

protected:
    // The pictures a step may show, in the order they are prepared ahead: by default every
    // picture of the set.
    virtual QStringList PicturesAhead() const;
    // AktPic := the file at path opened as a picture, or none; its pixels may come later.
    void OeffneBild(const QString& path);
    // AktPic := none.
    void KeinBild();
    // The end of a step's choices: its colour and picture go on screen together when the picture
    // is at hand; else the previous frame is held a moment (see the class comment).
    void ShowWhenReady();
    // The step goes on screen now, with or without its picture: for a change the canvas must show
    // at once, whatever the picture.
    void ShowStep();
    // GlobaleDaten::BildAnzahl, capped at the lists' bounds so that no count can make a step
    // index past them.
    static std::int64_t BildAnzahl();

    SinglePictureView& view_;
    FittedPicture aktPic_;
    QColor aktFarbe_{0, 0, 0};

private:
    void TakePrepared(const Pictures::Prepared& prepared);

    // What the canvas shows: the step on screen, or for a moment the one before it.
    FittedPicture shownPic_;
    QColor shownFarbe_{0, 0, 0};
    bool stepShown_ = false; // a step has been on screen since the window opened
    bool holding_ = false;   // the frame of the step before is held
    bool preparingAhead_ = false;
    PicturePreparer preparer_;
};

// A single-picture game whose timer repeats the picture step every 10 seconds, at most 10 times
// in a row. When the count starts again is the game's own rule.
class RepeatingGame : public SinglePictureGame
{
public:
    using SinglePictureGame::SinglePictureGame;

    static constexpr int AutoPlayPeriodMs = 10000;
    static constexpr std::int64_t MaxAutoPlay = 10;

    std::int64_t AutoPlayAnzahl() const { return autoPlayAnzahl_; }
    // The opening's reset of the count.
    void ResetAutoPlay() { autoPlayAnzahl_ = 0; }
    // AutoPlay_Action: a step while automatic repetition is on and the count is below 10.
    void AutoPlay_Action();
    // The game's picture step.
    virtual void ZeigeBildTon() = 0;

protected:
    std::int64_t autoPlayAnzahl_ = 0;
};
