#include "app/mainwindow/crashhandler.h"

#include "app/platform/crashsignals.h"

#include <QMetaMethod>
#include <QWidget>

namespace {
// Read by the filter: a plain atomic pointer, so no lock is taken inside a signal handler.
std::atomic<CrashHandler *> s_handler{nullptr};
} // namespace

CrashHandler *CrashHandler::instance(QWidget *parent)
{
    CrashHandler *handler = s_handler.load();
    if (!handler) {
        handler = new CrashHandler(parent);
        s_handler.store(handler);
    }
    return handler;
}

CrashHandler::CrashHandler(QObject *parent) : QObject(parent)
{
    Platform::installCrashFilter(crashExceptionFilter);
}

CrashHandler::~CrashHandler()
{
    // The filter stays installed; without a handler it only logs and ends.
    CrashHandler *self = this;
    s_handler.compare_exchange_strong(self, nullptr);
}

void CrashHandler::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&CrashHandler::crashDetected))
        ++m_crashReceivers;
}

void CrashHandler::disconnectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&CrashHandler::crashDetected) && m_crashReceivers > 0)
        --m_crashReceivers;
}

void crashExceptionFilter(int signal, void *context)
{
    Platform::writeCrashLine("Crash detected");
    // Emitting is the one step that is not async-signal-safe; it runs only when someone
    // listens (the capture processes must be stopped), after the crash line is written.
    CrashHandler *handler = s_handler.load();
    if (handler && handler->m_crashReceivers.load() > 0)
        emit handler->crashDetected();
    Platform::writeCrashLine(".Backtrace begin");
    Platform::writeCrashBacktrace(context);
    Platform::writeCrashLine(".Backtrace end");
    Platform::endCrashedProcess(signal);
}
