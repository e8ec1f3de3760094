#pragma once

#include <QObject>

#include <functional>

// Start-up work that would compete with the first frame for the processors, the memory and the
// display (loading the audio libraries, preparing pictures ahead) waits until that frame is on
// the screen: a moment after the first window has painted and sent its frame.
namespace FirstFrame {

// From now on, work handed to AfterShown waits for the first frame. Without this call (tests,
// benchmarks) nothing waits.
void Await();
// Whether work handed over now would wait.
bool Waiting();
// Runs work on the GUI thread once the first frame is on the screen, at once if it already is;
// not at all if context is gone by then.
void AfterShown(QObject* context, std::function<void()> work);

} // namespace FirstFrame
