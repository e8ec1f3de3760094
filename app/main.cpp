#include "AfterQuit.h"
#include "App.h"
#include "FileTypes.h"
#include "FirstFrame.h"
#include "PimboloApplication.h"
#include "QtPlatform.h"
#include "QuitSignals.h"
#include "StartupWarmUp.h"
#include "Translations.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would abort with a core dump; say plainly what is missing instead.
bool HasDisplay()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

QtMessageHandler g_previousHandler = nullptr;

// Qt aborts with a core dump when the display that DISPLAY names can't be reached (a stale
// DISPLAY, a closed X server): while the window system is being opened, that fatal error
// becomes the same plain message and exit code as a missing display.
void DisplayOpenHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (g_previousHandler)
            g_previousHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        display = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "pimbolo: the graphical display \"%s\" could not be opened.\n"
                         "Pimbolo is a desktop program: start it from a desktop session.\n",
                 display ? display : "");
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (!HasDisplay()) {
        std::fprintf(stderr, "pimbolo: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                             "Pimbolo is a desktop program: start it from a desktop session.\n");
        return 1;
    }

    g_previousHandler = qInstallMessageHandler(DisplayOpenHandler);
    PimboloApplication application(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    // The font configuration and the picture plug-ins load while the GUI thread sets up.
    const StartupWarmUp warmUp;
    // One game window closes before the next opens: only quitting ends the program.
    application.setQuitOnLastWindowClosed(false);

    const Translations translations;

    FileTypes::Initialize();
    QtPlatform platform;
    FirstFrame::Await();
    platform.StartSoundAfterFirstFrame();
    SetPlatform(&platform);

    app pimbolo;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &pimbolo, &app::Event_Close);
    QTimer::singleShot(0, &pimbolo, &app::Event_Open);

    int exitCode = 0;
    {
        const QuitSignals quitSignals;
        exitCode = application.exec();
    }
    // The preference file is written. From here a signal ends the program at once, as it does by
    // default; the workers stop before the windows and the platform go.
    AfterQuit::CloseDown();
    SetPlatform(nullptr);
    return exitCode;
}
