#pragma once

#include <QDialog>

// TODO: the dialog.
class About : public QDialog
{
    Q_OBJECT

public:
    // Builds the dialog anew, shows it modally and returns once it has closed.
    static void ShowModal();

    explicit About(QWidget* parent = nullptr);
};
