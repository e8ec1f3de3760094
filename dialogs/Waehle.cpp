#include "Waehle.h"

void Waehle::ShowModal()
{
    Waehle dialog;
    dialog.exec();
}

Waehle::Waehle(QWidget* parent)
    : QDialog(parent)
{
}
