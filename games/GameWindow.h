#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;

// The design every game window shares: always full screen with the title "Pimbolo", the shared
// menu bar (hidden while "Fullscreen" is on), "Fullscreen" as the window's only menu command,
// keys and clicks routed to the game, and a single instance reached through an accessor.
// The board games lay their controls out in the window's size and coordinates, as if the
// menu bar lay over the window's top; the controls are children of the central widget below
// the bar, and LayoutInWindow maps the one onto the other.
class GameWindow : public QMainWindow
{
    Q_OBJECT

public:
    ~GameWindow() override;

    // Shows the menu bar exactly when GlobaleDaten::PrefFullscreen is off.
    void SetzeFullscreen();
    // The "Fullscreen" command: stores whether the bar shows now, then applies the rule, so
    // it toggles. Board games lay themselves out again afterwards.
    virtual bool AblageFullscreen_Action();

    // The entry of the shared menu bar with that name (the window's menu-item lookups).
    QAction* MenuItem(const QString& name) const;

    // Closes and destroys the window; the only way a game window closes. A window that has shown
    // a frame leaves a picture of it on the screen until the next game window's first frame is
    // there (Afterimage).
    void Schliessen();
    // Whether the window's first frame has been on the screen.
    bool FrameShown() const { return frameShown_; }

    // Builds the window of class W if none is open, runs its open event and shows it full
    // screen; while the event runs, the accessor already hands out the window being opened.
    template <class W>
    static W* SingleInstance(QPointer<W>& instance)
    {
        // A closed window waits for its deletion; the next use builds a fresh one.
        if (instance && !instance->closed_)
            return instance;
        W* window = new W();
        instance = window;
        window->ShowAndOpen();
        return window;
    }

protected:
    // Layout: the shared menu bar first, then the window's properties.
    explicit GameWindow(QSize designSize, QWidget* parent = nullptr);

    // Binds "AblageFullscreen" to this window (called by the constructor).
    void AddMenuHandlers();

    virtual void Event_Open() = 0;
    // Puts the window with its frame on the screen now, from within the open event (which runs
    // before the window shows), ahead of whatever holds the program next: a message box that
    // waits for OK. The window is painted as soon as it is exposed, and waited for until then,
    // for at most a moment.
    void ShowFrameNow();
    // Switches the window's timer off.
    virtual void Event_Close() {}
    // The game's key step; key is KeyText() of the press. Answers not handled.
    virtual bool Event_KeyDown(const QString& key);
    // The game's click step, in window coordinates. Answers not handled.
    virtual bool Event_MouseDown(int x, int y);

    // Runs a board game's layout: `layout` gets the window's size, read once a menu bar shown
    // or hidden a moment ago has taken effect, places the controls with PlaceInWindow and
    // answers whether it placed any. When it placed none, the controls keep their place in
    // the window although the central widget has moved with the menu bar since.
    void LayoutInWindow(const std::function<bool(QSize)>& layout);
    // Places a child of the central widget at a rectangle in window coordinates.
    void PlaceInWindow(QWidget* control, const QRect& inWindow) const;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowAndOpen();

    bool closingAllowed_ = false;
    bool closed_ = false;
    bool frameShown_ = false;
    // Where the central widget stood in the window at the last layout.
    QPoint areaAtLastLayout_;
};
