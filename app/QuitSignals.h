#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the system's requests to end the program (SIGTERM at log-out or shut-down, SIGINT,
// SIGHUP) into an ordinary quit, so the preference file is written as on every other way out.
// Lives only while the event loop runs: once it goes, such a signal ends the program at once, as
// by default, instead of waiting unheard for a loop that no longer reads it.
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
