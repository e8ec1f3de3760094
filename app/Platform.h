#pragma once

#include <QString>
#include <QUrl>

// Everything that leaves the program's own logic: message boxes, the folder chooser, opening
// addresses and files, quitting, playing sounds, random numbers and the folders the program
// lives in. The program runs on QtPlatform; tests install a fake that records and scripts.
class Platform
{
public:
    virtual ~Platform() = default;

    // A modal message box with one OK button; returns once the user has closed it.
    virtual void ShowMessage(const QString& text) = 0;
    // The folder chooser; an empty result means the user cancelled.
    virtual QString ChooseFolder() = 0;
    // Asks the system to open an address (web page, mail link) or a local file.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Ends the application with an exit code (once the event loop gets control back).
    virtual void Quit(int exitCode) = 0;
    // Starts playing a sound file. True when the file opened as a sound and is playing; the
    // caller keeps no hold on it and never waits for it.
    virtual bool PlaySound(const QString& path) = 0;
    // A uniform random number, 0 <= r < 1.
    virtual double Random() = 0;
    // The number that the Random() call ahead calls from now will return (0: the next one),
    // without drawing it: a game reads its next step's numbers to prepare that step's picture,
    // and the step then draws the very same numbers.
    virtual double PeekRandom(int ahead) = 0;

    // The folder that holds the application (its executable).
    virtual QString AppFolder() const = 0;
    // The application's resources folder: "Resources" beside the executable's folder.
    virtual QString ResourcesFolder() const = 0;
    // The user's preferences folder.
    virtual QString PreferencesFolder() const = 0;
};

// The platform the program talks to. Set once at start-up (or by a test).
Platform& CurrentPlatform();
// The installed platform, or nullptr before start-up has installed one.
Platform* InstalledPlatform();
void SetPlatform(Platform* platform);
