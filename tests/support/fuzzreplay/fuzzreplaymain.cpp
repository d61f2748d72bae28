// The replay of a folder's fuzz targets in the plain and the sanitizer build: each target starts as
// libFuzzer starts it, then takes every input its .inputs file names, once.
//
// An .inputs file holds one file pattern a line, relative to the repository, with wildcards in the
// file name only; a pattern that matches nothing fails the replay. "#" starts a comment. "+HH pattern" puts
// the byte HH (hexadecimal) in front of each file, for the targets whose first byte picks how the rest is
// read. The seeds a target writes itself at its start (into the folder named by LUMORA_FUZZ_WRITE_SEEDS, or
// by the older SORVEL_, IWB_ and FLIPCHART_FUZZ_WRITE_SEEDS) are fed as well. Arguments: the names of the
// targets to replay (none replays all), then, after "--", files to feed them instead of their inputs (a
// finding of a libFuzzer run, say).
#include "fuzzreplay.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVector>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

struct ReplayInput
{
    QString path;
    QByteArray prefix;
};

// The input being fed, for the line a crash leaves.
char currentInput[4096];

// What handled each fatal signal before (the sanitizers' reports): it handles it again.
struct sigaction previousActions[NSIG];

void tellCurrentInput(int signal)
{
    const char before[] = "\nfuzz replay: stopped by a signal while feeding ";
    if (write(STDERR_FILENO, before, sizeof before - 1) < 0 ||
        write(STDERR_FILENO, currentInput, strlen(currentInput)) < 0 || write(STDERR_FILENO, "\n", 1) < 0) {
    }
    // Back to the handler before; a fault happens again as the handler returns, abort() goes on.
    sigaction(signal, &previousActions[signal], nullptr);
}

QVector<ReplayInput> namedInputs(const QString &inputsFile, QString *why)
{
    QFile file(inputsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *why = QStringLiteral("cannot read ") + inputsFile;
        return {};
    }
    QVector<ReplayInput> inputs;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QByteArray prefix;
        if (line.startsWith(QLatin1Char('+'))) {
            prefix = QByteArray::fromHex(line.mid(1, 2).toLatin1());
            line = line.mid(3).trimmed();
        }
        const QFileInfo pattern(QStringLiteral(LUMORA_SOURCE_DIR "/") + line);
        const QDir folder = pattern.dir();
        const QStringList names = folder.entryList({pattern.fileName()}, QDir::Files, QDir::Name);
        if (names.isEmpty()) {
            *why = QStringLiteral("nothing matches ") + line;
            return {};
        }
        for (const QString &name : names)
            inputs.append({folder.filePath(name), prefix});
    }
    return inputs;
}

QVector<ReplayInput> writtenSeeds(const QString &folder)
{
    QVector<ReplayInput> inputs;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        inputs.append({dir.filePath(name), QByteArray()});
    return inputs;
}

bool replay(const FuzzReplay::Target &target, const QString &scratch, const QStringList &files, int argc,
            char **argv)
{
    const QString written = scratch + QLatin1Char('/') + QString::fromLatin1(target.name);
    QDir().mkpath(written);
    for (const char *variable : {"LUMORA_FUZZ_WRITE_SEEDS", "SORVEL_FUZZ_WRITE_SEEDS", "IWB_FUZZ_WRITE_SEEDS",
                                 "FLIPCHART_FUZZ_WRITE_SEEDS"})
        qputenv(variable, QFile::encodeName(written));
    QString why;
    QVector<ReplayInput> named;
    for (const QString &file : files)
        named.append({file, QByteArray()});
    if (files.isEmpty())
        named = namedInputs(QString::fromUtf8(target.inputs), &why);
    if (!why.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", target.name, qPrintable(why));
        return false;
    }
    if (target.initialize)
        target.initialize(&argc, &argv);
    const QVector<ReplayInput> inputs = files.isEmpty() ? named + writtenSeeds(written) : named;
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "%s: no inputs\n", target.name);
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    for (const ReplayInput &input : inputs) {
        QFile file(input.path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot read %s\n", target.name, qPrintable(input.path));
            return false;
        }
        const QByteArray bytes = input.prefix + file.readAll();
        std::snprintf(currentInput, sizeof currentInput, "%s to %s", qPrintable(input.path), target.name);
        target.testOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
    std::printf("%s: %d inputs replayed (%d of them written by the target) in %lld ms\n", target.name,
                int(inputs.size()), int(inputs.size() - named.size()), timer.elapsed());
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (!TestMain::enterSanitizedRun(argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Several targets show pages or widgets: one application for all, made before any of them.
    QApplication application(argc, argv);
    QStringList only = application.arguments().mid(1);
    QStringList files;
    if (const int split = int(only.indexOf(QStringLiteral("--"))); split >= 0) {
        files = only.mid(split + 1);
        only = only.mid(0, split);
    }
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 2;
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction action = {};
        action.sa_handler = tellCurrentInput;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &previousActions[signal]);
    }
    int failed = 0;
    const QStringList wanted = only;
    for (const FuzzReplay::Target &target : FuzzReplay::targets()) {
        if (!wanted.isEmpty() && !wanted.contains(QString::fromLatin1(target.name)))
            continue;
        only.removeAll(QString::fromLatin1(target.name));
        if (!replay(target, scratch.path(), files, argc, argv))
            ++failed;
    }
    for (const QString &unknown : qAsConst(only)) {
        std::fprintf(stderr, "no fuzz target %s here\n", qPrintable(unknown));
        ++failed;
    }
    return failed == 0 ? 0 : 1;
}
