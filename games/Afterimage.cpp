#include "Afterimage.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Afterimage {
namespace {

// The frame a window last painted, read from its backing store as it stands: nothing is painted
// again, so no game rule that a paint runs runs once more for a window that is closing.
QImage LastFrame(QWidget* window)
{
    QBackingStore* store = window->backingStore();
    if (!store || store->size() != window->size())
        return QImage();
    store->beginPaint(QRegion()); // makes the buffer readable and paints nothing
    QImage frame;
    if (const auto* image = dynamic_cast<const QImage*>(store->paintDevice()))
        frame = image->copy();
    store->endPaint();
    return frame;
}

class Picture : public QWidget
{
public:
    Picture(QImage frame, const QRect& place)
        : frame_(std::move(frame))
    {
        // Outside the window manager's care, as a pop-up is: it keeps the place given and is
        // never decorated, activated or listed.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint
                       | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_DeleteOnClose);
        // Never shown; without a title of its own the window would be named as the program's
        // windows are, and be taken for a game window by whatever looks for one by its name.
        setWindowTitle(QStringLiteral("Afterimage"));
        setGeometry(place);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A dialog that asks something before the next game window comes (where the sets are,
        // a message) needs the screen: a window outside the window manager's care may stay
        // above it, so the picture goes at once.
        if (event->type() == QEvent::Show && watched != this) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && widget->isModal())
                close();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        g.drawImage(rect(), frame_);
    }

private:
    const QImage frame_;
};

QPointer<Picture> g_picture;

// The longest a picture stays: a next game window that never comes on this screen (another
// workspace, a window manager that holds it back) must not leave a frozen frame in its place.
constexpr int LongestStayMs = 10000;

} // namespace

void Leave(QWidget* window)
{
    QImage frame = LastFrame(window);
    if (frame.isNull())
        return;
    QPointer<Picture> earlier = g_picture;
    g_picture = new Picture(std::move(frame), window->geometry());
    // Shown before the window goes, and above it: the screen never shows the place empty.
    g_picture->show();
    QTimer::singleShot(LongestStayMs, g_picture, &QWidget::close);
    if (earlier)
        earlier->close();
}

void Remove()
{
    if (g_picture)
        g_picture->close();
}

bool Shown()
{
    return g_picture && g_picture->isVisible();
}

} // namespace Afterimage
