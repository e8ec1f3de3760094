/*
 * Hides each visible top-level window first, then stops the picture workers, so nothing stays on
 * screen while they stop.
 */
#include "AfterQuit.h"

#include "PictureWorkers.h"

#include <QApplication>
#include <QWidget>

namespace AfterQuit {

void CloseDown()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->hide();
    }
    PictureWorkers::Stop();
}

} // namespace AfterQuit
