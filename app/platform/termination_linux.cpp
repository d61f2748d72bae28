/*
 * Carries termination signals into the Qt event loop through a pipe: the signal handler writes a
 * byte, and a notifier on the reading end calls the program's handler. catchTerminationSignals
 * must run first.
 */
#include "app/platform/termination.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int s_pipe[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe work here: wake the event loop.
    const char byte = 1;
    if (s_pipe[1] >= 0) {
        const ssize_t written = ::write(s_pipe[1], &byte, 1);
        (void)written;
    }
}
} // namespace

namespace Platform {

void catchTerminationSignals()
{
    // A second call keeps the existing pipe. Non-blocking ends keep a full pipe from stalling the
    // signal handler and let the reading loop below end.
    if (s_pipe[0] >= 0 || ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void onTerminationSignal(QObject *context, std::function<void()> handler)
{
    if (s_pipe[0] < 0)
        return;
    auto *notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler]() {
        char buffer[16];
        // Empties the pipe, or the notifier would fire again; signals that arrived together lead
        // to one handler call.
        while (::read(s_pipe[0], buffer, sizeof buffer) > 0) {
        }
        handler();
    });
}

} // namespace Platform
