#include "VoreinMenue.h"

void VoreinMenue::ShowModal()
{
    VoreinMenue dialog;
    dialog.exec();
}

VoreinMenue::VoreinMenue(QWidget* parent)
    : QDialog(parent)
{
}
