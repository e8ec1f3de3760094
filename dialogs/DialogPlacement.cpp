/*
 * Centres a dialog on the screen of the active window, or on the primary screen when no window is
 * active; with no screen at all the dialog is left untouched.
 */
#include "DialogPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace DialogPlacement {

void ZentriereAufBildschirm(QWidget* dialog)
{
    QScreen* screen = nullptr;
    if (QWidget* front = QApplication::activeWindow())
        screen = front->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog->setScreen(screen);
    // alignedRect centres the dialog's current size inside the screen's available area, so the
    // size must be final beforehand.
    dialog->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, dialog->size(),
                                            screen->availableGeometry()));
}

} // namespace DialogPlacement
