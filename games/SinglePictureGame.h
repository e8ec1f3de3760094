#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

class QPainter;

// What the rules of a single-picture game ask of their window: the canvas's size, a repaint,
// and the window's one timer switched off or (re)started with its period.
class SinglePictureView
{
public:
    virtual ~SinglePictureView() = default;

    // The size of the canvas Bild as it is laid out now.
    virtual QSize CanvasSize() = 0;
    // Bild repainted as a whole.
    virtual void Repaint() = 0;
    virtual void TimerOff() = 0;
    // Switches the timer on, restarting its period: once, or repeating.
    virtual void TimerOn(bool singleShot) = 0;
};

// The picture a single-picture game shows (its AktPic). It is opened at the size at which it is
// drawn fitted into the canvas, so a big photo costs neither a full decode per step nor a
// rescale per paint, and opened again when the canvas changes size. On screen it is the same as
// the whole picture drawn by ZeichneBildEingepasst.
class FittedPicture
{
public:
    // The file opened as a picture for a canvas of that size; none when it does not open.
    void Open(const QString& path, QSize canvas);
    // No picture.
    void Clear();
    // The canvas has a new size: the picture is opened again for it when it would be drawn at
    // another size. If the file no longer opens, the picture at hand stays.
    void CanvasResized(QSize canvas);
    // ZeichneBildEingepasst of the whole picture: drawn where and as large as the whole picture
    // would be, never enlarged, centred; nothing for none.
    void Draw(QPainter& g, QSize canvas) const;
    // The picture as opened (at its drawn size), or nullptr for none.
    const QImage* Image() const;
    // The whole picture's size, as it appears; invalid for none.
    QSize FullSize() const { return fullSize_; }

private:
    QImage image_;
    QString path_;
    QSize fullSize_; // the whole picture's size, as it appears
};

// The first character of a text, whole, upper-cased; empty for an empty text. An umlaut written
// as a letter and a combining mark is one character, and so is a character beyond 16 bits.
QString UpperFirstCharacter(const QString& text);

// The fields and the paint rule every single-picture game shares: the picture shown now and
// its background colour. The games add their steps.
class SinglePictureGame
{
public:
    explicit SinglePictureGame(SinglePictureView& view);
    virtual ~SinglePictureGame();

    const FittedPicture& AktPic() const { return aktPic_; }
    QColor AktFarbe() const { return aktFarbe_; }

    // Bild_Paint: the whole canvas in AktFarbe, then AktPic fitted into it (ZeichneBildEingepasst).
    virtual void Paint(QPainter& g, QSize canvas) const;
    // The canvas has taken a new size.
    void CanvasResized(QSize canvas);

protected:
    // AktPic := the file at path opened as a picture, or none.
    void OeffneBild(const QString& path);
    // GlobaleDaten::BildAnzahl, capped at the lists' bounds so that no count can make a step
    // index past them.
    static std::int64_t BildAnzahl();

    SinglePictureView& view_;
    FittedPicture aktPic_;
    QColor aktFarbe_{0, 0, 0};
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
