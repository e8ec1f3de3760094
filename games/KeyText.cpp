/*
 * Turns a Qt key press into the short text the games compare against: modifiers give a null
 * string, named editing and arrow keys a fixed control character, printable keys their own text,
 * and every other key one fallback character.
 */
#include "KeyText.h"

#include <QKeyEvent>

QString KeyText(const QKeyEvent& event)
{
    // Return and Enter, like Tab and Backtab, give the same code, so a game cannot tell the two of
    // a pair apart.
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return QString();
    case Qt::Key_Return:
    case Qt::Key_Enter: return QString(QChar(13));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(QChar(9));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Delete: return QString(QChar(127));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    default: break;
    }
    if (!event.text().isEmpty())
        return event.text();
    // Function keys and the like: a character that no file name begins with.
    return QString(QChar(16));
}
