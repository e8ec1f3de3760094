/*
 * The application object registers itself as the one instance that App() returns, binds its seven
 * menu handlers to the shared Menu by item name, and runs start-up when Event_Open arrives.
 * Initialise checks for the user guide, reads the preferences, sets the colours and the guide
 * item's state, then calls StarteSpiel. StarteSpiel either shows the window of the current game
 * kind full screen or, for a number GameKinds does not know, shows a plain main window whose
 * closing quits the program. All the data it reads and writes lives in GlobaleDaten.
 */
#include "App.h"

#include "About.h"
#include "Afterimage.h"
#include "GameKinds.h"
#include "GameWindow.h"
#include "GlobaleDaten.h"
#include "Menu.h"
#include "Platform.h"
#include "VoreinMenue.h"
#include "Waehle.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
// Set by the constructor and cleared by the destructor only while it still points at that object,
// so App() returns nullptr before construction and after destruction.
app* g_app = nullptr;
}

app* App()
{
    return g_app;
}

QString app::ShortVersion()
{
    return QStringLiteral("Pimbolo");
}

QString app::LongVersion()
{
    return QStringLiteral("Pimbolo");
}

QString app::PackageInfo()
{
    return QStringLiteral("f\u00fcr Lirabel");
}

app::app()
{
    QCoreApplication::setApplicationName(ShortVersion());
    // With the constants in App.h this gives "4.3.0".
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion));
    // The first call to Menu::Instance() builds every menu, so the items exist before handlers are
    // bound and before the loop below connects to them.
    Menu* menu = Menu::Instance();
    g_app = this;
    AddMenuHandlers();
    // The help menu asks for the guide item's state each time it opens.
    for (QMenu* m : menu->Menus())
        connect(m, &QMenu::aboutToShow, this, &app::Event_EnableMenuItems);
}

app::~app()
{
    // The window sends events while it is being destroyed; by then it is no QMainWindow any
    // more, and the filter must not look at it through the pointer.
    if (QMainWindow* fenster = appFenster_) {
        fenster->removeEventFilter(this);
        delete fenster;
    }
    if (g_app == this)
        g_app = nullptr;
}

void app::AddMenuHandlers()
{
    Menu* menu = Menu::Instance();
    // Each key must equal the object name Menu gives the item, since Dispatch finds app handlers
    // by that name alone; a key that names no item is never called.
    menu->BindAppHandler(QStringLiteral("AppleAbout"), [this] { return AppleAbout_Action(); });
    menu->BindAppHandler(QStringLiteral("AblageVoreinstellungen"), [this] { return AblageVoreinstellungen_Action(); });
    menu->BindAppHandler(QStringLiteral("AblageSpielwechseln"), [this] { return AblageSpielwechseln_Action(); });
    menu->BindAppHandler(QStringLiteral("QuellbarkWeb"), [this] { return QuellbarkWeb_Action(); });
    menu->BindAppHandler(QStringLiteral("QuellbarkMail"), [this] { return QuellbarkMail_Action(); });
    menu->BindAppHandler(QStringLiteral("PimboloWeb"), [this] { return PimboloWeb_Action(); });
    menu->BindAppHandler(QStringLiteral("PimboloHelp"), [this] { return PimboloHelp_Action(); });
}

void app::Event_Open()
{
    Initialise();
}

void app::Event_Close()
{
    SchreibePref();
}

void app::Event_EnableMenuItems()
{
    // Item returns nullptr when no item has that name; nothing is changed then.
    if (QAction* help = PimboloHelp())
        help->setEnabled(GlobaleDaten::DokuAvailable);
}

void app::Initialise()
{
    // The guide flag is set before anything reads it; the colours are set before StarteSpiel,
    // whose game window draws with them.
    GlobaleDaten::DokuAvailable = GetDokuAvailable();
    LesePref();
    GlobaleDaten::SetzeFarben();
    // Shortcuts work without the menu ever opening, so the guide item's state is set now too.
    Event_EnableMenuItems();
    StarteSpiel();
}

void app::StarteSpiel()
{
    // A false result means the application is already ending, so no window may be shown; only the
    // leftover picture is removed.
    if (!ErstellDateiListe()) {
        Afterimage::Remove();
        return; // the application is ending
    }
    const GameKinds::GameKind* kind = GameKinds::Find(GlobaleDaten::AktSpielArt);
    // AktSpielArt is 0 after ResetAll and before the preferences set it; 0, like any number
    // outside 1 to 6, takes this branch and shows the application window instead.
    if (!kind) {
        // No game window follows the one that closed: the picture it left goes.
        Afterimage::Remove();
        ZeigeAppFenster(true);
        return;
    }
    GameWindow* window = kind->window();
    // The application window is hidden before the game goes full screen, so it can't stay behind
    // the game.
    ZeigeAppFenster(false);
    window->showFullScreen();
}

void app::SchliesseSpiel()
{
    const GameKinds::GameKind* kind = GameKinds::Find(GlobaleDaten::AktSpielArt);
    // An unknown kind has no window to close.
    if (!kind)
        return;
    kind->window()->Schliessen();
}

QString app::GetResourceOrdner() const
{
    return QStringLiteral("Resources");
}

QAction* app::PimboloHelp()
{
    return Menu::Instance()->Item(QStringLiteral("PimboloHelp"));
}

QString app::MailLink()
{
    return QStringLiteral("mailto:") + GlobaleDaten::KontaktAdresse() + QStringLiteral("?subject=Pimbolo");
}

QString app::DokuPfad() const
{
    // The guide's localised file name joined to the platform's resources folder.
    return QDir(CurrentPlatform().ResourcesFolder()).filePath(GlobaleDaten::DokuDatei());
}

bool app::GetDokuAvailable() const
{
    return QFileInfo(DokuPfad()).isFile();
}

bool app::AppleAbout_Action()
{
    About::ShowModal();
    return false;
}

bool app::AblageVoreinstellungen_Action()
{
    VoreinMenue::ShowModal();
    return false;
}

bool app::AblageSpielwechseln_Action()
{
    Waehle::ShowModal();
    return false;
}

bool app::QuellbarkWeb_Action()
{
    CurrentPlatform().OpenUrl(QUrl(GlobaleDaten::QuellbarkURL()));
    return false;
}

bool app::QuellbarkMail_Action()
{
    CurrentPlatform().OpenUrl(QUrl(MailLink()));
    return false;
}

bool app::PimboloWeb_Action()
{
    CurrentPlatform().OpenUrl(QUrl(GlobaleDaten::PimboloURL()));
    return false;
}

bool app::PimboloHelp_Action()
{
    // The start-up flag is checked first, then the file again, since it may have been removed
    // after start-up; with either missing, nothing opens.
    if (!GlobaleDaten::DokuAvailable)
        return false;
    const QString path = DokuPfad();
    if (QFileInfo(path).isFile())
        CurrentPlatform().OpenUrl(QUrl::fromLocalFile(path));
    return false;
}

bool app::eventFilter(QObject* watched, QEvent* event)
{
    // With no game window open, this window is all the user has; closing it must not leave the
    // program running unseen.
    if (event->type() == QEvent::Close && watched == appFenster_) {
        // With no installed platform, the close goes ahead but nothing quits.
        if (Platform* platform = InstalledPlatform())
            platform->Quit(0);
    }
    // The event is never swallowed: the base class's answer lets the close proceed.
    return QObject::eventFilter(watched, event);
}

void app::ZeigeAppFenster(bool show)
{
    if (!show) {
        // Hiding never creates the window; with none yet, nothing happens.
        if (appFenster_)
            appFenster_->hide();
        return;
    }
    // Built once on first show and reused; the QPointer becomes null if the window is deleted, and
    // the next show builds a new one.
    if (!appFenster_) {
        appFenster_ = new QMainWindow();
        appFenster_->setWindowTitle(QStringLiteral("Pimbolo"));
        // The bar holds the same shared QMenu objects the game windows use, so one set of items
        // serves every window.
        appFenster_->setMenuBar(Menu::Instance()->CreateMenuBar(appFenster_));
        // Added to the window too, so the items' shortcuts reach it while it has focus.
        appFenster_->addActions(Menu::Instance()->CommandItems());
        appFenster_->resize(640, 400);
        appFenster_->installEventFilter(this);
    }
    appFenster_->show();
}
