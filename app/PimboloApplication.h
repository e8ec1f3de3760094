#pragma once

#include <QApplication>

// The Qt application with a last line of defence: an error that nothing in the program caught
// is shown to the user with what failed and where, and the program carries on.
class PimboloApplication : public QApplication
{
public:
    PimboloApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
