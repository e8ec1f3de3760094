#include "GameWindow.h"

#include "Afterimage.h"
#include "FirstFrame.h"
#include "GlobaleDaten.h"
#include "KeyText.h"
#include "Menu.h"

#include <QAction>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <thread>
#include <vector>

GameWindow::GameWindow(QSize designSize, QWidget* parent)
    : QMainWindow(parent)
{
    setMenuBar(Menu::Instance()->CreateMenuBar(this));
    // The bar can be hidden; the window keeps the shortcuts of every command all the same.
    addActions(Menu::Instance()->CommandItems());

    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Pimbolo"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(designSize);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setFocusPolicy(Qt::StrongFocus);
    AddMenuHandlers();
}

namespace {

// The longest the open event waits for its window to be exposed before it shows its frame: a
// window manager that maps windows takes a few milliseconds.
constexpr int ExposeWaitMs = 2000;

// Writes once to every page of a window's new frame buffer, on several threads. A new
// screen-sized buffer is slow to write the first time (every page a fault, on a virtual machine
// in the guest and again in the host: about 20 ms for 1440 x 900 on one thread); the first frame
// then only draws. What is written here is never shown: the first frame paints every pixel.
void TouchBackingStore(QWidget* window)
{
    QBackingStore* store = window->backingStore();
    if (!store)
        return;
    store->resize(window->size());
    store->beginPaint(QRegion(window->rect()));
    if (auto* image = dynamic_cast<QImage*>(store->paintDevice())) {
        uchar* bits = image->bits();
        const qsizetype bytes = image->sizeInBytes();
        constexpr int Parts = 4;
        auto touch = [bits, bytes](int part) {
            const qsizetype begin = bytes * part / Parts;
            std::memset(bits + begin, 0, std::size_t(bytes * (part + 1) / Parts - begin));
        };
        std::vector<std::thread> helpers;
        for (int part = 1; part < Parts; ++part)
            helpers.emplace_back(touch, part);
        touch(0);
        for (std::thread& helper : helpers)
            helper.join();
    }
    store->endPaint();
}

// Runs the window system's events until window is exposed, for at most ExposeWaitMs. Input waits
// meanwhile, as it does while a modal dialog is up: no key or click reaches a game.
void WaitUntilExposed(QWindow* window)
{
    class ExposeWatch : public QObject
    {
    public:
        ExposeWatch(QWindow* window, QEventLoop* wait)
            : wait_(wait)
        {
            window->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The window handles the event (and paints) before the wait ends.
            if (event->type() == QEvent::Expose)
                wait_->quit();
            return false;
        }

    private:
        QEventLoop* const wait_;
    };

    QDeadlineTimer deadline(ExposeWaitMs);
    QEventLoop wait;
    const ExposeWatch watch(window, &wait);
    while (!window->isExposed() && !deadline.hasExpired()) {
        QTimer::singleShot(deadline.remainingTime(), &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace

GameWindow::~GameWindow() = default;

void GameWindow::AddMenuHandlers()
{
    Menu::Instance()->BindWindowHandler(this, QStringLiteral("AblageFullscreen"),
                                        [this] { return AblageFullscreen_Action(); });
}

void GameWindow::ShowAndOpen()
{
    // Without a window manager (a bare X server) full screen alone leaves the design size.
    if (QScreen* s = screen())
        setGeometry(s->geometry());
    // The window comes on the screen ready to paint its first frame at once: its frame buffer made
    // ready and the open event's first step set, the step's colour with its picture when that is
    // ready already. Until that frame the screen shows what lay there before: the closed game's
    // picture (Afterimage), which goes once this frame is on the screen.
    FirstFrame::AfterWindowShown(this, [this] {
        if (closed_)
            return; // closed meanwhile: what the screen shows now is the next window's business
        frameShown_ = true;
        Afterimage::Remove();
    });
    setUpdatesEnabled(false);
    create();
    TouchBackingStore(this);
    Event_Open();
    showFullScreen();
    setUpdatesEnabled(true);
}

void GameWindow::ShowFrameNow()
{
    setUpdatesEnabled(true);
    if (!isVisible())
        showFullScreen();
    if (QWindow* handle = windowHandle())
        WaitUntilExposed(handle);
    repaint();
}

void GameWindow::SetzeFullscreen()
{
    menuBar()->setVisible(!GlobaleDaten::PrefFullscreen);
}

bool GameWindow::AblageFullscreen_Action()
{
    GlobaleDaten::PrefFullscreen = menuBar()->isVisible();
    SetzeFullscreen();
    return false;
}

void GameWindow::LayoutInWindow(const std::function<bool(QSize)>& layout)
{
    // A menu bar shown or hidden a moment ago moves the central widget only once the window's
    // layout has run; the controls must be placed against where it stands now.
    if (QLayout* own = this->layout())
        own->activate();
    const QPoint area = centralWidget()->pos();
    if (!layout(size()) && area != areaAtLastLayout_) {
        for (QWidget* control : centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->move(control->pos() + areaAtLastLayout_ - area);
    }
    areaAtLastLayout_ = area;
}

void GameWindow::PlaceInWindow(QWidget* control, const QRect& inWindow) const
{
    control->setGeometry(inWindow.translated(-centralWidget()->pos()));
}

QAction* GameWindow::MenuItem(const QString& name) const
{
    return Menu::Instance()->Item(name);
}

void GameWindow::Schliessen()
{
    if (frameShown_ && isVisible())
        Afterimage::Leave(this);
    closingAllowed_ = true;
    close();
}

bool GameWindow::Event_KeyDown(const QString&)
{
    return false;
}

bool GameWindow::Event_MouseDown(int, int)
{
    return false;
}

void GameWindow::keyPressEvent(QKeyEvent* event)
{
    const QString key = KeyText(*event);
    if (!key.isNull())
        Event_KeyDown(key);
    event->accept();
}

void GameWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseDown(p.x(), p.y());
    event->accept();
}

void GameWindow::closeEvent(QCloseEvent* event)
{
    // Only the application closes a game window; a child's Alt+F4 is refused.
    if (!closingAllowed_) {
        event->ignore();
        return;
    }
    Event_Close();
    closed_ = true;
    event->accept();
}
