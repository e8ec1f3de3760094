#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Start-up work that would compete with the first frame for the processors, the memory and the
// display (loading the audio libraries, preparing pictures ahead) waits until that frame is on
// the screen: a moment after the first window has painted and sent its frame. A single window's
// first frame is watched the same way.
namespace FirstFrame {

// From now on, work handed to AfterShown waits for the first frame. Without this call (tests,
// benchmarks) nothing waits.
void Await();
// Whether work handed over now would wait.
bool Waiting();
// Runs work on the GUI thread once the first frame is on the screen, at once if it already is;
// not at all if context is gone by then.
void AfterShown(QObject* context, std::function<void()> work);

// Runs work on the GUI thread once window's own first frame is on the screen: a moment after the
// window, or a widget in it, has painted for the first time from now on. Not at all if window is
// gone by then.
void AfterWindowShown(QWidget* window, std::function<void()> work);

} // namespace FirstFrame
