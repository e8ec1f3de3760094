/*
 * Builds one shared set of three menus (file, help and an untitled one) and keeps them in menus_
 * in that order. Every item carries an object name; choosing an item calls Dispatch with that
 * name, except Quit, which asks the platform to quit directly. Dispatch runs a handler a window
 * bound for the name, preferring the active window and otherwise the first visible one, and falls
 * back to the handler the application bound. Windows share these same QMenu objects through the
 * menu bars CreateMenuBar makes.
 */
#include "Menu.h"

#include "Platform.h"
#include "Resourcen.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// The stored shortcut texts say "Cmd"; Qt's Ctrl is the Command key on macOS.
QKeySequence ToKeySequence(QString text)
{
    // Example: "Cmd+O" becomes "Ctrl+O", and "Cmd-" followed by a letter becomes "Ctrl+" and that
    // letter.
    text.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    text.replace(QLatin1String("Cmd-"), QLatin1String("Ctrl+"));
    return QKeySequence(text);
}

} // namespace

Menu* Menu::Instance()
{
    static Menu* shared = nullptr;
    if (!shared)
        shared = new Menu(); // stored only once the build has finished
    return shared;
}

Menu::Menu()
{
    // The call order fixes the order of menus_ and so of every menu bar: file, help, then the
    // untitled menu.
    Untitled0();
    Untitled1();
    Untitled2();
}

QAction* Menu::AddEntry(QMenu* menu, const QString& name, Kind kind, const QString& text,
                        const QString& shortcut)
{
    // Parented to its menu, which owns and deletes it.
    QAction* action = new QAction(menu);
    action->setObjectName(name);
    // A separator takes neither the text nor the shortcut passed in.
    if (kind == Kind::Separator) {
        action->setSeparator(true);
    } else {
        action->setText(text);
        if (!shortcut.isEmpty())
            action->setShortcut(ToKeySequence(shortcut));
    }
    // On macOS Qt moves items with the About, Preferences and Quit roles into the application
    // menu; elsewhere the roles change nothing.
    switch (kind) {
    case Kind::About: action->setMenuRole(QAction::AboutRole); break;
    case Kind::Preferences: action->setMenuRole(QAction::PreferencesRole); break;
    case Kind::Quit: action->setMenuRole(QAction::QuitRole); break;
    default: action->setMenuRole(QAction::NoRole); break;
    }
    action->setVisible(true);
    menu->addAction(action);
    // Quit goes straight to the platform, so no handler is needed for it; separators get no
    // connection at all.
    if (kind == Kind::Quit) {
        connect(action, &QAction::triggered, this, [] { CurrentPlatform().Quit(0); });
    } else if (kind != Kind::Separator) {
        // The name is captured by value, so the lambda does not depend on the argument's lifetime.
        connect(action, &QAction::triggered, this, [this, name] { Dispatch(name); });
    }
    return action;
}

void Menu::Untitled0()
{
    QMenu* file = new QMenu(Resourcen::MenuAblage());
    file->setObjectName(QStringLiteral("UntitledMenu2"));
    // The menu's own action carries the menu's name too, so Item can find the menu itself by name.
    file->menuAction()->setObjectName(QStringLiteral("UntitledMenu2"));
    menus_ << file;
    AddEntry(file, QStringLiteral("AblageSpielwechseln"), Kind::Plain, Resourcen::MenuAblageSpielwechseln(),
             QStringLiteral("Cmd+O"));
    AddEntry(file, QStringLiteral("UntitledMenu5"), Kind::Separator, QStringLiteral("-"), QString());
    AddEntry(file, QStringLiteral("AblageFullscreen"), Kind::Plain, Resourcen::MenuAblageFullscreen(),
             QStringLiteral("Cmd+F"));
    AddEntry(file, QStringLiteral("UntitledMenu4"), Kind::Separator, QStringLiteral("-"), QString());
    AddEntry(file, QStringLiteral("AblageVoreinstellungen"), Kind::Preferences,
             Resourcen::MenuAblageVoreinstellungen(), QString());
    AddEntry(file, QStringLiteral("UntitledMenu3"), Kind::Separator, QStringLiteral("-"), QString());
    // The quit shortcut's letter is localisable; an empty letter means no shortcut at all.
    const QString quitLetter = Resourcen::MenueAblageBeendenShort();
    AddEntry(file, QStringLiteral("AblageBeenden"), Kind::Quit, Resourcen::MenueAblageBeenden(),
             quitLetter.isEmpty() ? QString() : QStringLiteral("Cmd-") + Resourcen::MenueAblageBeendenShort());
}

void Menu::Untitled1()
{
    QMenu* help = new QMenu(Resourcen::MenuHelp());
    help->setObjectName(QStringLiteral("Help"));
    help->menuAction()->setObjectName(QStringLiteral("Help"));
    menus_ << help;
    AddEntry(help, QStringLiteral("PimboloHelp"), Kind::Plain, Resourcen::MenDoku(), QStringLiteral("Cmd+?"));
    AddEntry(help, QStringLiteral("UntitledMenu1"), Kind::Separator, QStringLiteral("-"), QString());
    AddEntry(help, QStringLiteral("QuellbarkWeb"), Kind::Plain, Resourcen::MenuHelpQuellbarkWeb(), QString());
    AddEntry(help, QStringLiteral("QuellbarkMail"), Kind::Plain, Resourcen::MenuHelpQuellbarkMail(), QString());
    AddEntry(help, QStringLiteral("UntitledMenu0"), Kind::Separator, QStringLiteral("-"), QString());
    AddEntry(help, QStringLiteral("PimboloWeb"), Kind::Plain, Resourcen::MenuHelpPimboloWeb(), QString());
    AddEntry(help, QStringLiteral("AppleAbout"), Kind::About, Resourcen::MenuAppleAbout(), QString());
}

void Menu::Untitled2()
{
    QMenu* empty = new QMenu(QString());
    empty->setObjectName(QStringLiteral("UntitledMenu7"));
    empty->menuAction()->setObjectName(QStringLiteral("UntitledMenu7"));
    menus_ << empty;
}

QAction* Menu::Item(const QString& name) const
{
    for (QMenu* menu : menus_) {
        // The menu's own action is checked before its items, menus in menus_ order; the first
        // match is returned.
        if (menu->menuAction()->objectName() == name)
            return menu->menuAction();
        for (QAction* action : menu->actions()) {
            if (action->objectName() == name)
                return action;
        }
    }
    return nullptr;
}

QList<QMenu*> Menu::Menus() const
{
    return menus_;
}

QMenuBar* Menu::CreateMenuBar(QWidget* parent) const
{
    // Each call makes a new bar holding the same shared QMenu objects.
    QMenuBar* bar = new QMenuBar(parent);
    for (QMenu* menu : menus_)
        bar->addMenu(menu);
    return bar;
}

QList<QAction*> Menu::CommandItems() const
{
    QList<QAction*> items;
    for (QMenu* menu : menus_) {
        for (QAction* action : menu->actions()) {
            // Separators are left out; every other item, Quit included, is returned.
            if (!action->isSeparator())
                items << action;
        }
    }
    return items;
}

void Menu::BindAppHandler(const QString& itemName, Handler handler)
{
    // Binding the same name again replaces the earlier handler.
    appHandlers_[itemName] = std::move(handler);
}

void Menu::BindWindowHandler(QWidget* window, const QString& itemName, Handler handler)
{
    // Nothing is replaced: one window may bind the same name more than once, and Dispatch chooses
    // among the entries.
    windowHandlers_.push_back({window, itemName, std::move(handler)});
}

void Menu::Dispatch(const QString& itemName)
{
    // Forget the bindings of windows that have gone.
    windowHandlers_.erase(std::remove_if(windowHandlers_.begin(), windowHandlers_.end(),
                                         [](const WindowHandler& h) { return h.window.isNull(); }),
                          windowHandlers_.end());
    // The window in front: the active window, or else a visible window that bound the item.
    const WindowHandler* chosen = nullptr;
    // Example: with hidden A, visible B and active C all bound to the name, C is chosen at once;
    // with none active, B, the first visible one in binding order.
    for (const WindowHandler& h : windowHandlers_) {
        if (h.itemName != itemName)
            continue;
        if (h.window == QApplication::activeWindow()) {
            chosen = &h;
            break;
        }
        if (!chosen && h.window->isVisible())
            chosen = &h;
    }
    if (chosen) {
        const Handler handler = chosen->handler; // a handler may bind others meanwhile
        handler();
        return;
    }
    // With no fitting window handler, the application's handler runs; with neither, the choice
    // does nothing.
    auto found = appHandlers_.find(itemName);
    if (found != appHandlers_.end())
        found->second();
}
