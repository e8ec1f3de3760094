#include "About.h"

void About::ShowModal()
{
    About dialog;
    dialog.exec();
}

About::About(QWidget* parent)
    : QDialog(parent)
{
}
