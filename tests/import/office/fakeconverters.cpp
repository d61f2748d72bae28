/*
 * Writes small shell scripts that stand in for office converters, and looks through /proc to see
 * whether the processes they start are still running. A test takes a number from uniqueMarker(),
 * passes it to writeHanging() and later asks childRuns() for the same number. The process checks
 * need a Linux /proc and report false without one.
 */
#include "fakeconverters.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace FakeConverters {

namespace {
QByteArray markerArgument(int marker)
{
    return "0." + QByteArray::number(marker);
}
} // namespace

bool writeScript(const QString &path, const QByteArray &body)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    script.write("#!/bin/sh\n" + body + '\n');
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Copies the pictures to the last argument plus "-1.png", "-2.png" and so on, but waits for the
// gate file before the last one. With a non-zero exit code that last picture is never written.
bool writeGatedRenderer(const QString &path, const QStringList &pictures, const QString &gate, int exitCode)
{
    QByteArray body = "for root; do :; done\n";
    // The empty loop over the arguments leaves the last one in root.
    for (int i = 0; i < pictures.size(); ++i) {
        if (i == pictures.size() - 1) {
            body += "while [ ! -e '" + gate.toUtf8() + "' ]; do /bin/sleep 0.05; done\n";
            if (exitCode != 0)
                break;
        }
        body +=
            "/bin/cp '" + pictures.at(i).toUtf8() + "' \"${root}-" + QByteArray::number(i + 1) + ".png\"\n";
    }
    body += "exit " + QByteArray::number(exitCode);
    return writeScript(path, body);
}

bool writeHanging(const QString &path, int marker)
{
    // Five minutes at most: a converter the test fails to stop must not outlive the suite, nor
    // hold what it inherited (a lock, a pipe) for days. The marker, as a fraction, finds it.
    return writeScript(path, "/bin/sleep 300 " + markerArgument(marker));
}

int uniqueMarker()
{
    static int next = 0;
    // Process 12345 starts at 100000 + 2345 x 100 = 334500. The numbers repeat after 100 calls.
    return 100000 + int(QCoreApplication::applicationPid() % 10000) * 100 + (next++ % 100);
}

bool childRuns(int marker)
{
    // The kernel ends each argument with a zero byte, the last one too, so this matches the whole
    // command line exactly.
    const QByteArray wanted = QByteArray("/bin/sleep") + '\0' + "300" + '\0' + markerArgument(marker) + '\0';
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly) || cmdline.readAll() != wanted)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The process name stands in brackets and may itself contain one, so the state letter is
        // sought after the last. Z is a zombie: ended, only not yet collected.
        const int close = line.lastIndexOf(')');
        if (close < 0 || line.mid(close + 2, 1) != "Z")
            return true;
    }
    return false;
}

// All texts must occur in the same command line, as parts of it; an empty list matches the first
// readable process.
bool processWithArgumentRuns(const QStringList &texts)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        const bool all = std::all_of(texts.cbegin(), texts.cend(),
                                     [&](const QString &text) { return line.contains(text.toUtf8()); });
        if (all)
            return true;
    }
    return false;
}

bool ownLibreOfficeRuns()
{
    return processWithArgumentRuns({QStringLiteral("libreoffice-profile-"), QDir::tempPath()});
}

bool linkInstalled(const QString &folder, const QString &name)
{
    const QString installed = QStandardPaths::findExecutable(name);
    return !installed.isEmpty() && QFile::link(installed, QDir(folder).filePath(name));
}

} // namespace FakeConverters
