#pragma once

#include "GameWindow.h"
#include "SinglePictureGame.h"

#include <QWidget>

class QTimer;

// The canvas Bild of a single-picture window: covers the whole window, beneath the menu bar where
// the bar shows, and paints the game. It never takes the focus and handles no mouse press, so keys
// and clicks reach the window, in the window's own coordinates.
class PictureCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PictureCanvas(QWidget* parent);

signals:
    void Painting(QPainter& g);
    void Resized(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The quit button EndeButton: the resource picture QuitButon, taken when the button is built, on
// a 56 x 51 canvas; a press quits the application with exit code 0.
class QuitButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Width = 56;
    static constexpr int Height = 51;

    explicit QuitButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const QImage* backdrop_;
};

// What the three single-picture windows share: the canvas Bild, the quit button kept at fixed
// distances from the bottom-right corner, the one timer (running, repeating, from the window's
// creation; the close event switches it off), the paint and size of the canvas handed to the
// game's rules, and the short hold of the frame on screen while a step's picture is prepared.
class SinglePictureWindow : public GameWindow, protected SinglePictureView
{
    Q_OBJECT

public:
    QWidget* Bild() const;
    QWidget* EndeButton() const;
    // The timer that ends the hold of the previous frame while a step's picture is prepared,
    // and its action.
    QTimer* HoldTimer() const { return holdTimer_; }
    void HoldTimer_Action();
    // Where the game's pictures are prepared (benchmarks and tests switch its cache).
    PicturePreparer& Preparer() const;

protected:
    // endeRight and endeBottom: the quit button's distances from the window's right and bottom
    // edges; timerPeriodMs: the timer's period.
    SinglePictureWindow(int endeRight, int endeBottom, int timerPeriodMs);
    ~SinglePictureWindow() override;

    // The rules the canvas paints and the timer drives; set by the game's constructor.
    void SetGame(SinglePictureGame* game);
    QTimer* Timer() const;
    // The timer's action.
    virtual void TimerAction() = 0;

    // The first step of every opening: EndeButton visible exactly when PrefZeigeEnde.
    void ZeigeEndeButton();
    void Event_Close() override;

    // SinglePictureView
    QSize CanvasSize() override;
    qreal DevicePixelRatio() override;
    void Repaint() override;
    void TimerOff() override;
    void TimerOn(bool singleShot) override;
    void StartHold() override;
    void EndHold() override;

    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceEndeButton(QSize canvas);

    PictureCanvas* bild_;
    QuitButton* endeButton_;
    QTimer* timer_;
    QTimer* holdTimer_;
    SinglePictureGame* game_ = nullptr;
    int endeRight_;
    int endeBottom_;
};
