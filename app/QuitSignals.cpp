/*
 * Uses the self-pipe pattern to quit on SIGTERM, SIGINT or SIGHUP. The signal handler only writes
 * the signal number into one end of a socket pair. A QSocketNotifier watches the other end, so the
 * event loop wakes, reads that byte and ends the loop with exit code 0. The two descriptors are
 * shared through g_fds, because a plain signal handler gets no object.
 */
#include "QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_fds[2] = {-1, -1};
}

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    // If the pair can't be made, no handler is installed and the three signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
        return;
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [] {
        char signal = 0;
        if (::read(g_fds[1], &signal, 1) == 1)
            QCoreApplication::exit(0); // quit() would ask the game window, which refuses to close
    });
    struct sigaction action = {};
    action.sa_handler = &QuitSignals::Handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // The default actions come back before the sockets close, so a late signal never reaches
    // Handler with a closed descriptor.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    if (g_fds[0] >= 0) {
        ::close(g_fds[0]);
        ::close(g_fds[1]);
        g_fds[0] = g_fds[1] = -1;
    }
}

void QuitSignals::Handler(int signal)
{
    // Only async-signal-safe work here: the event loop does the rest.
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_fds[0], &byte, 1);
}
