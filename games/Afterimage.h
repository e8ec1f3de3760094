#pragma once

class QWidget;

// What a game window leaves on the screen when it closes: a picture of its last frame, in a
// plain window of its own that takes neither input nor focus, so that what lies behind the
// windows never shows between one game window and the next. The game itself has gone by then;
// the picture goes once the next game window's first frame is on the screen, or at once when no
// game window follows.
namespace Afterimage {

// Leaves a picture of window's last frame where window is, in place of any left earlier, and
// above it: once window goes, the picture is what the screen shows there.
void Leave(QWidget* window);
// Takes the picture away, if one is left.
void Remove();
// Whether a picture is left on the screen.
bool Shown();

} // namespace Afterimage
