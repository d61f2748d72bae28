#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

// What stands in for a job object around a converter: a child started through QProcess leads a
// process group of its own, so that whatever it starts in turn ends with it.
namespace Platform {
// Call in the child between fork and exec (QProcess::setupChildProcess).
void leadOwnProcessGroup();
// SIGKILL to every process of the group the process leads.
void killProcessGroup(qint64 leaderPid);
} // namespace Platform
