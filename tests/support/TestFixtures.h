#pragma once

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

// Small files that tests build in a temporary folder.
namespace TestFixtures {

// How long a test waits for what the program does in the background, a picture above all: the
// suite's one generous limit, for a busy machine and the sanitizer build. A wait ends as soon as
// its condition holds.
inline constexpr int PatienceMs = 20000;

// A PNG of one colour; returns the path written.
QString WritePng(const QString& path, QSize size, QColor colour = Qt::red);
// A short, valid WAV file (8-bit mono silence).
QString WriteWav(const QString& path, int milliseconds = 50);
// A file with the given bytes.
QString WriteFile(const QString& path, const QByteArray& bytes);

// Runs a Qt Test object on Qt's offscreen platform with one screen of the given size (ratio 1),
// as a test program's main does.
int RunOnOffscreenScreen(QObject& test, QSize screen, int argc, char** argv);

// Runs act on the dialog of class Dialog as soon as it shows modally, from the event loop that
// shows it (checked every 10 ms, for at most a minute): a test reads or closes a dialog that
// the code under test shows with exec().
void WhenModalShows(std::function<bool(QWidget*)> tryAct);
template <typename Dialog>
void WhenModalShows(std::function<void(Dialog*)> act)
{
    WhenModalShows([act](QWidget* modal) {
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (dialog)
            act(dialog);
        return dialog != nullptr;
    });
}

// Puts the program's shared state back to the start of a run: GlobaleDaten, the file types,
// the resource picture cache.
void ResetProgramState();

} // namespace TestFixtures
