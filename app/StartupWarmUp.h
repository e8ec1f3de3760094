#pragma once

#include <thread>

// Start-up work that the first frame needs but that depends on nothing the program reads: the
// picture-format plug-ins (the menu bar's icons, the first picture) and the system's font
// configuration (the menu bar's titles). Each runs on a thread of its own from the moment the
// application object exists, alongside the GUI thread's own start-up; the GUI thread finds it
// done, or waits for the rest of it, when it first reads a picture or measures text.
class StartupWarmUp
{
public:
    // Starts the work; the QApplication must exist.
    StartupWarmUp();
    // Waits for the work to end: it uses the application's font database, so it must be over
    // before the application goes, however early the program quits.
    ~StartupWarmUp();

    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::thread pictureFormats_;
    std::thread fonts_;
};
