#pragma once

#include <thread>

// Start-up work that the first frame needs but that depends on nothing the program reads: the
// system's font configuration (the menu bar's titles) and the picture-format plug-ins (the first
// picture). It runs on a thread of its own from the moment the application object exists,
// alongside the GUI thread's own start-up; the GUI thread finds it done, or waits for the rest of
// it, when it first measures text or opens a picture.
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
    std::thread worker_;
};
