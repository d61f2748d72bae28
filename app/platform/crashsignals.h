#pragma once

// What stands in for the top-level exception filter: the fatal signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) run a filter on an alternate stack. Everything the filter may
// call from here is async-signal-safe; the log descriptor and the clock offset are prepared
// before any crash.
namespace Platform {
// signal: the signal number; context: the ucontext_t of the crashed thread.
using CrashFilter = void (*)(int signal, void *context);

// Installs the filter for the fatal signals, replacing any handler installed before.
void installCrashFilter(CrashFilter filter);

// The open log file that crash lines go to; -1 for none (no log, or log level 0).
void setCrashLogDescriptor(int descriptor);
int crashLogDescriptor();

// For the filter: one stamped log line ("yyyy-MM-dd hh:mm:ss: " + text).
void writeCrashLine(const char *text);
// For the filter: one stamped line per frame of the crashed thread, innermost first, at
// most maxFrames, starting at the frame that crashed.
void writeCrashBacktrace(void *context, int maxFrames = 62);
// For the filter: the log reaches the disk, then the process ends at once.
[[noreturn]] void endCrashedProcess(int signal);
} // namespace Platform
