#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the system's requests to end the program (SIGTERM at log-out or shut-down, SIGINT,
// SIGHUP) into an ordinary quit, so the preference file is written as on every other way out.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    static void Handler(int signal);

    QSocketNotifier* notifier_ = nullptr;
};
