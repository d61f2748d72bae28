/*
 * Reads and resets the process's memory figures through the kernel's files under /proc/self.
 */
#include "bench/support/benchmemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace BenchMemory {

double statusMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel gives kilobytes: "VmRSS:   204800 kB" loses its key and spaces, then its
        // unit, and yields 200.
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace BenchMemory
