#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace FirstFrame {
namespace {

// After a frame has been sent, the time the display takes to put it on the screen: an X server
// takes 15 to 25 ms for a full screen on this kind of machine.
constexpr int DisplayTakesFrameMs = 50;

// Waits for a first paint, of any widget or of a widget in one window, and runs shown once that
// frame is on the screen. It watches every event of the program until then. A watcher of one
// window goes once shown has run; the program's stays, as the record that its frame is shown.
class FrameWatcher : public QObject
{
public:
    // window: the window whose frame counts, nullptr for any. The watcher goes with parent.
    FrameWatcher(QObject* parent, QWidget* window, std::function<void()> shown)
        : QObject(parent)
        , window_(window)
        , shown_(std::move(shown))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && Counts(watched)) {
            // The frame is painted now and sent when the paint is over; the display's time is
            // counted from then.
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { QTimer::singleShot(DisplayTakesFrameMs, this, [this] { Shown(); }); },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Shown()
    {
        shown_();
        if (window_)
            deleteLater();
    }

    bool Counts(QObject* watched) const
    {
        if (!window_)
            return true;
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && widget->window() == window_;
    }

    QWidget* const window_;
    const std::function<void()> shown_;
};

// The program's first frame.
struct Program
{
    FrameWatcher* watcher = nullptr; // goes with the application object
    bool waiting = true;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> pending;

    void Release()
    {
        waiting = false;
        for (auto& [context, work] : std::exchange(pending, {})) {
            if (context)
                work();
        }
    }
};

Program g_program;

} // namespace

void Await()
{
    if (g_program.watcher)
        return;
    g_program = Program();
    g_program.watcher = new FrameWatcher(QCoreApplication::instance(), nullptr, [] { g_program.Release(); });
    QObject::connect(g_program.watcher, &QObject::destroyed, [] { g_program.watcher = nullptr; });
}

bool Waiting()
{
    return g_program.watcher && g_program.waiting;
}

void AfterShown(QObject* context, std::function<void()> work)
{
    if (Waiting())
        g_program.pending.emplace_back(context, std::move(work));
    else if (context)
        work();
}

void AfterWindowShown(QWidget* window, std::function<void()> work)
{
    // A child of the window: gone with it, and with it the work still to run.
    new FrameWatcher(window, window, std::move(work));
}

} // namespace FirstFrame
