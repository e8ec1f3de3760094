#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The application's one menu bar: a File menu, a Help menu and an empty third menu, built once
// and shared by the application and every game window. Every entry has a unique name
// (objectName); a triggered command goes to the handler that the window in front bound for
// that name, else to the application's handler for it.
class Menu : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool()>;

    // The shared instance, built on the first call.
    static Menu* Instance();

    // The entry of that name (top-level menus by their menu action), or nullptr.
    QAction* Item(const QString& name) const;
    // The three top-level menus, left to right.
    QList<QMenu*> Menus() const;
    // A menu bar widget for a window that shows the shared menus.
    QMenuBar* CreateMenuBar(QWidget* parent) const;
    // Every command item, so a window can take their shortcuts while its bar is hidden.
    QList<QAction*> CommandItems() const;

    void BindAppHandler(const QString& itemName, Handler handler);
    void BindWindowHandler(QWidget* window, const QString& itemName, Handler handler);

    // Runs the handler for a command, as a triggered item does.
    void Dispatch(const QString& itemName);

private:
    Menu();
    void Untitled0();
    void Untitled1();
    void Untitled2();

    enum class Kind { Plain, Separator, About, Preferences, Quit };
    QAction* AddEntry(QMenu* menu, const QString& name, Kind kind, const QString& text,
                      const QString& shortcut);

    QList<QMenu*> menus_;
    std::map<QString, Handler> appHandlers_;
    struct WindowHandler
    {
        QPointer<QWidget> window;
        QString itemName;
        Handler handler;
    };
    std::vector<WindowHandler> windowHandlers_;
};
