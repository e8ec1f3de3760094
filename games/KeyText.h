#pragma once

#include <QString>

class QKeyEvent;

// The text a key press gives the games, as the classic keyboard delivered it: the typed
// character(s), or a control character for keys that type none (Return 13, Tab 9, Escape 27,
// Backspace 8, Delete 127, the arrows 28 to 31, any other key 16). A modifier pressed alone
// gives a null string: it is no key press for a game.
QString KeyText(const QKeyEvent& event);
