/*
 * Runs the work in a forked child and judges it by the exit status, polling until the time is up.
 */
#include "app/platform/survives.h"

#include <QDebug>

#include <csignal>
#include <ctime>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform {

bool survives(const std::function<bool()> &work, int timeoutMs)
{
    const pid_t child = fork();
    if (child < 0) {
        qWarning() << "Platform: no copy of the process for a guarded call";
        return true;
    }
    if (child == 0) {
        // The program's crash filter would write its report for the copy: the copy just ends.
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(signal, SIG_DFL);
        // _exit skips the exit handlers and static destructors that the copy inherited from the
        // program.
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    const timespec pause{0, 5 * 1000 * 1000};
    // Counts the pauses, not a clock: a timeout of 10 polls at 0, 5 and 10.
    for (int waited = 0; waited <= timeoutMs; waited += 5) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // The child's status cannot be had, so the outcome is unknown and counts as good.
        if (ended < 0)
            return true;
        nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(child, &status, 0);
    qWarning() << "Platform: a guarded call took longer than" << timeoutMs << "ms";
    return false;
}

} // namespace Platform
