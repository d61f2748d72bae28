#pragma once

#include <QList>
#include <QString>

// What stands in for wmic's "process where ExecutablePath=... delete": the running processes
// are found by their executable (/proc/<pid>/exe), never through a command line.
namespace Platform {
// Every process of the machine, other than this one, whose executable is the file at the
// absolute path (a file deleted since it started counts too).
QList<qint64> processesWithExecutable(const QString &absolutePath);
// SIGTERM to each, then SIGKILL to those still running after graceMs; returns what happened,
// one entry per process, for the log.
QStringList endProcesses(const QList<qint64> &pids, int graceMs);
// Ends this process with the code at once: no destructors, no exit handlers, no buffers flushed.
[[noreturn]] void exitNow(int code);
} // namespace Platform
