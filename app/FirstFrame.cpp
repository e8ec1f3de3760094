#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace FirstFrame {
namespace {

// After the first frame has been sent, the time the display takes to put it on the screen: an
// X server takes 15 to 25 ms for a full screen on this kind of machine.
constexpr int DisplayTakesFrameMs = 50;

class Watcher : public QObject
{
public:
    Watcher()
        : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool waiting = true;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> pending;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The frame is painted now and sent when the paint is over; the display's time is
            // counted from then.
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { QTimer::singleShot(DisplayTakesFrameMs, this, [this] { Release(); }); },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Release()
    {
        waiting = false;
        for (auto& [context, work] : std::exchange(pending, {})) {
            if (context)
                work();
        }
    }
};

Watcher* g_watcher = nullptr;

} // namespace

void Await()
{
    if (g_watcher)
        return;
    g_watcher = new Watcher; // goes with the application object
    QObject::connect(g_watcher, &QObject::destroyed, [] { g_watcher = nullptr; });
}

bool Waiting()
{
    return g_watcher && g_watcher->waiting;
}

void AfterShown(QObject* context, std::function<void()> work)
{
    if (Waiting())
        g_watcher->pending.emplace_back(context, std::move(work));
    else if (context)
        work();
}

} // namespace FirstFrame
