#pragma once

#include <QApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

// What a fuzz target starts with: no messages (unless LUMORA_FUZZ_VERBOSE is set), and an application without
// a screen for the targets that make pages or widgets (the replay program has made one already).
namespace FuzzApplication {

inline void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

inline void start(const char *name)
{
    // LUMORA_FUZZ_VERBOSE=1 keeps the messages, to see why an input is refused.
    if (qEnvironmentVariableIsEmpty("LUMORA_FUZZ_VERBOSE"))
        qInstallMessageHandler(quiet);
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    new QApplication(argc, argv);
}

// The folder the run script (or the replay program) wants the target's own seeds in; empty
// when none is wanted.
inline QString seedFolder()
{
    return QString::fromLocal8Bit(qgetenv("LUMORA_FUZZ_WRITE_SEEDS"));
}

// A check of the target that does not hold: what and why on standard error, then the run stops as
// on a crash, so that libFuzzer keeps the input.
inline void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, qPrintable(detail.left(400)));
    std::fflush(stderr);
    std::abort();
}

} // namespace FuzzApplication
