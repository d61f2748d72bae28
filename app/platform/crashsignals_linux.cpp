#include "app/platform/crashsignals.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <ucontext.h>
#include <unistd.h>

namespace {
std::atomic<int> s_descriptor{-1};
// Local time minus UTC in seconds, taken when the log was handed over: localtime() is not
// safe inside a signal handler.
std::atomic<long> s_utcOffset{0};
std::atomic<bool> s_crashing{false};
Platform::CrashFilter s_filter = nullptr;

// Large enough for backtrace() and the filter's few locals; SIGSTKSZ is no constant on newer
// glibc.
alignas(16) char s_alternateStack[64 * 1024];

const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void writeAll(int fd, const char *text, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written <= 0)
            return;
        text += written;
        size -= size_t(written);
    }
}

// Two digits, or four for the year, into out; returns the next free place.
char *putNumber(char *out, long value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + digits;
}

// "yyyy-MM-dd hh:mm:ss: " for the local time, from the seconds since the epoch alone.
size_t formatStamp(char *out)
{
    const long seconds = long(::time(nullptr)) + s_utcOffset.load();
    long days = seconds / 86400;
    long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    char *p = out;
    p = putNumber(p, year, 4);
    *p++ = '-';
    p = putNumber(p, month, 2);
    *p++ = '-';
    p = putNumber(p, day, 2);
    *p++ = ' ';
    p = putNumber(p, rest / 3600, 2);
    *p++ = ':';
    p = putNumber(p, rest / 60 % 60, 2);
    *p++ = ':';
    p = putNumber(p, rest % 60, 2);
    *p++ = ':';
    *p++ = ' ';
    return size_t(p - out);
}

void writeStamp(int fd)
{
    char stamp[32];
    writeAll(fd, stamp, formatStamp(stamp));
}

void *crashedInstruction(void *context)
{
    if (!context)
        return nullptr;
    const auto *machine = &static_cast<ucontext_t *>(context)->uc_mcontext;
#if defined(__x86_64__)
    return reinterpret_cast<void *>(machine->gregs[REG_RIP]);
#elif defined(__i386__)
    return reinterpret_cast<void *>(machine->gregs[REG_EIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void *>(machine->pc);
#else
    (void)machine;
    return nullptr;
#endif
}

void onFatalSignal(int signal, siginfo_t *, void *context)
{
    // A second thread that crashes meanwhile waits; the first one ends the process.
    if (s_crashing.exchange(true)) {
        for (;;)
            ::pause();
    }
    // A filter that hangs must not keep a dead program on screen.
    struct sigaction alarmAction = {};
    alarmAction.sa_handler = SIG_DFL;
    ::sigaction(SIGALRM, &alarmAction, nullptr);
    ::alarm(10);
    if (s_filter)
        s_filter(signal, context);
    Platform::endCrashedProcess(signal);
}
} // namespace

namespace Platform {

void installCrashFilter(CrashFilter filter)
{
    s_filter = filter;
    // The first backtrace() loads the unwinder; that must not happen inside the handler.
    void *frames[2];
    ::backtrace(frames, 2);

    stack_t stack = {};
    stack.ss_sp = s_alternateStack;
    stack.ss_size = sizeof s_alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : fatalSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : fatalSignals)
        ::sigaction(signal, &action, nullptr);
}

void setCrashLogDescriptor(int descriptor)
{
    s_utcOffset.store(QDateTime::currentDateTime().offsetFromUtc());
    s_descriptor.store(descriptor);
}

int crashLogDescriptor()
{
    return s_descriptor.load();
}

void writeCrashLine(const char *text)
{
    const int fd = s_descriptor.load();
    if (fd < 0)
        return;
    // One write per line, so that the line is whole even if another thread logs meanwhile.
    char line[512];
    size_t size = formatStamp(line);
    const size_t length = std::min(::strlen(text), sizeof line - size - 1);
    ::memcpy(line + size, text, length);
    size += length;
    line[size++] = '\n';
    writeAll(fd, line, size);
}

void writeCrashBacktrace(void *context, int maxFrames)
{
    const int fd = s_descriptor.load();
    if (fd < 0 || maxFrames <= 0)
        return;
    // A few more than shown: the handler's own frames and the signal frame come first.
    void *frames[128];
    const int count = ::backtrace(frames, std::min(maxFrames + 8, 128));
    int first = count > 1 ? 1 : 0;
    if (void *crashed = crashedInstruction(context)) {
        for (int i = 0; i < count; ++i) {
            if (frames[i] == crashed) {
                first = i;
                break;
            }
        }
    }
    const int last = std::min(count, first + maxFrames);
    for (int i = first; i < last; ++i) {
        writeStamp(fd);
        writeAll(fd, "\t", 1);
        // Writes "module(symbol+offset) [address]" and the line end, without allocating.
        ::backtrace_symbols_fd(&frames[i], 1, fd);
    }
}

void endCrashedProcess(int signal)
{
    const int fd = s_descriptor.load();
    if (fd >= 0)
        ::fdatasync(fd);
    ::_exit(128 + signal);
}

} // namespace Platform
