#pragma once

#include <QObject>

#include <atomic>

class QWidget;

// Writes "Crash detected", a backtrace and an end mark into the log when the program dies
// of a fatal signal, tells the parts that run child processes first, and ends the process.
class CrashHandler : public QObject
{
    Q_OBJECT

public:
    // The parent is used only when the handler is created.
    static CrashHandler *instance(QWidget *parent = nullptr);
    ~CrashHandler() override;

signals:
    // Emitted from the crashing thread; only receivers living there act before the end.
    void crashDetected();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    explicit CrashHandler(QObject *parent);
    friend void crashExceptionFilter(int signal, void *context);

    std::atomic<int> m_crashReceivers{0};
};

// The installed filter: logs, notifies and ends the process; never returns.
void crashExceptionFilter(int signal, void *context);
