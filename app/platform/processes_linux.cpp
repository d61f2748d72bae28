/*
 * Finds processes through /proc and ends them by signal, singly with a grace period or as a whole
 * group.
 */
#include "app/platform/processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {
bool isRunning(pid_t pid)
{
    // Signal 0 only tests for existence. Any error but ESRCH, such as a missing permission, means
    // that the process is there.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    // A child of ours that ended stays a zombie until reaped; it runs no more.
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    const int close = line.lastIndexOf(')');
    // The program name stands in parentheses and may itself contain one, so the state is sought
    // after the last: "42 (a) b) Z 1" gives "Z".
    return close < 0 || line.mid(close + 2, 1) != "Z";
}
} // namespace

namespace Platform {

QList<qint64> processesWithExecutable(const QString &absolutePath)
{
    QList<qint64> pids;
    // The kernel adds this suffix to the link target once the file is gone, as after an update
    // that replaced it.
    const QString deleted = absolutePath + QStringLiteral(" (deleted)");
    const qint64 self = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        // Entries that are no process, such as "sys", fail the number conversion.
        if (!ok || pid == self)
            continue;
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        if (exe == absolutePath || exe == deleted)
            pids.append(pid);
    }
    return pids;
}

QStringList endProcesses(const QList<qint64> &pids, int graceMs)
{
    QStringList report;
    QList<qint64> waiting;
    for (qint64 pid : pids) {
        // A process that cannot be signalled is reported with its error at once and not waited
        // for.
        if (::kill(pid_t(pid), SIGTERM) == 0)
            waiting.append(pid);
        else
            report.append(QStringLiteral("%1: %2").arg(pid).arg(QString::fromLocal8Bit(strerror(errno))));
    }
    QElapsedTimer clock;
    clock.start();
    while (!waiting.isEmpty() && clock.elapsed() < graceMs) {
        // Runs backwards so that removeAt does not shift entries still to be visited.
        for (int i = waiting.size() - 1; i >= 0; --i) {
            if (!isRunning(pid_t(waiting.at(i)))) {
                report.append(QStringLiteral("%1: terminated").arg(waiting.at(i)));
                waiting.removeAt(i);
            }
        }
        if (!waiting.isEmpty())
            QThread::msleep(20);
    }
    for (qint64 pid : qAsConst(waiting)) {
        if (::kill(pid_t(pid), SIGKILL) == 0)
            report.append(QStringLiteral("%1: killed").arg(pid));
        else
            report.append(QStringLiteral("%1: %2").arg(pid).arg(QString::fromLocal8Bit(strerror(errno))));
    }
    return report;
}

void exitNow(int code)
{
    ::_exit(code);
}

// Gives the calling process a group whose id is its own pid, which is why killProcessGroup can
// address the group by the leader's pid.
void leadOwnProcessGroup()
{
    ::setpgid(0, 0);
}

void killProcessGroup(qint64 leaderPid)
{
    // A pid of 0 would make kill signal this program's own group.
    if (leaderPid > 0)
        ::kill(-pid_t(leaderPid), SIGKILL);
}

} // namespace Platform
