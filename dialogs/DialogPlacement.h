#pragma once

class QWidget;

// Where the program's modal dialogs appear.
namespace DialogPlacement {

// Centres the dialog on the screen of the window in front. The dialog is not made a child of
// that window: a game window may close while the dialog is still open (OK of "Choose game").
void ZentriereAufBildschirm(QWidget* dialog);

} // namespace DialogPlacement
