#include "SinglePictureWindow.h"

#include "GlobaleDaten.h"
#include "Pictures.h"
#include "Platform.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

PictureCanvas::PictureCanvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The game paints every pixel each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    emit Painting(g);
}

void PictureCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit Resized(size());
}

QuitButton::QuitButton(QWidget* parent)
    : QWidget(parent)
    , backdrop_(ResourcePictures::QuitButon())
{
    setFixedSize(Width, Height);
    setFocusPolicy(Qt::NoFocus);
}

void QuitButton::paintEvent(QPaintEvent*)
{
    if (backdrop_) {
        QPainter g(this);
        g.drawImage(QPoint(0, 0), *backdrop_);
    }
}

void QuitButton::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // the window's own click step must not follow
    CurrentPlatform().Quit(0);
}

SinglePictureWindow::SinglePictureWindow(int endeRight, int endeBottom, int timerPeriodMs)
    : GameWindow(QSize(800, 600))
    , bild_(new PictureCanvas(this))
    , endeButton_(new QuitButton(bild_))
    , timer_(new QTimer(this))
    , holdTimer_(new QTimer(this))
    , endeRight_(endeRight)
    , endeBottom_(endeBottom)
{
    // The canvas covers the whole window, as the board games lay out on the whole window; the
    // menu bar, where it shows, lies over its top. It is no central widget, which the window
    // would place below the bar.
    bild_->setGeometry(rect());
    bild_->lower();
    connect(bild_, &PictureCanvas::Painting, this, [this](QPainter& g) {
        if (game_)
            game_->Paint(g, bild_->size());
    });
    connect(bild_, &PictureCanvas::Resized, this, [this](QSize size) {
        PlaceEndeButton(size);
        if (game_)
            game_->CanvasResized(size);
    });
    PlaceEndeButton(bild_->size());

    timer_->setInterval(timerPeriodMs);
    timer_->setTimerType(Qt::PreciseTimer); // a coarse timer drifts by up to 5 %
    timer_->setSingleShot(false);
    connect(timer_, &QTimer::timeout, this, [this] { TimerAction(); });
    timer_->start();

    holdTimer_->setSingleShot(true);
    holdTimer_->setInterval(SinglePictureGame::StepHoldMs);
    connect(holdTimer_, &QTimer::timeout, this, &SinglePictureWindow::HoldTimer_Action);
}

SinglePictureWindow::~SinglePictureWindow() = default;

QWidget* SinglePictureWindow::Bild() const
{
    return bild_;
}

QWidget* SinglePictureWindow::EndeButton() const
{
    return endeButton_;
}

PicturePreparer& SinglePictureWindow::Preparer() const
{
    return game_->Preparer();
}

void SinglePictureWindow::SetGame(SinglePictureGame* game)
{
    game_ = game;
}

QTimer* SinglePictureWindow::Timer() const
{
    return timer_;
}

void SinglePictureWindow::ZeigeEndeButton()
{
    endeButton_->setVisible(GlobaleDaten::PrefZeigeEnde);
}

void SinglePictureWindow::Event_Close()
{
    timer_->stop();
    holdTimer_->stop();
}

QSize SinglePictureWindow::CanvasSize()
{
    // A window resized while hidden tells its new size only once it is shown; a picture opened
    // now is opened for the size it will be drawn at.
    if (bild_->geometry() != rect())
        bild_->setGeometry(rect());
    return bild_->size();
}

qreal SinglePictureWindow::DevicePixelRatio()
{
    return bild_->devicePixelRatio();
}

void SinglePictureWindow::Repaint()
{
    bild_->update();
}

void SinglePictureWindow::TimerOff()
{
    timer_->stop();
}

void SinglePictureWindow::TimerOn(bool singleShot)
{
    timer_->setSingleShot(singleShot);
    timer_->start();
}

void SinglePictureWindow::HoldTimer_Action()
{
    if (game_)
        game_->HoldOver();
}

void SinglePictureWindow::StartHold()
{
    holdTimer_->start();
}

void SinglePictureWindow::EndHold()
{
    holdTimer_->stop();
}

void SinglePictureWindow::resizeEvent(QResizeEvent* event)
{
    GameWindow::resizeEvent(event);
    bild_->setGeometry(rect());
}

void SinglePictureWindow::PlaceEndeButton(QSize canvas)
{
    endeButton_->move(canvas.width() - QuitButton::Width - endeRight_,
                      canvas.height() - QuitButton::Height - endeBottom_);
}
