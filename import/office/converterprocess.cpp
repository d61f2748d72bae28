/*
 * Runs an external program under an optional time limit and can end it together with its child
 * processes. A run clears the result flags, starts the program and then the timer; finishing or
 * failing to start stops the timer. When time runs out, the same stop path is taken as for a stop
 * by the caller, with one more flag set.
 */
#include "import/office/converterprocess.h"

#include "app/platform/processes.h"

#include <QDebug>

ConverterProcess::ConverterProcess(QObject *parent) : QProcess(parent)
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &ConverterProcess::onTimeLimit);
    connect(this, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &m_limit, &QTimer::stop);
    // finished() is not emitted for a program that never started, so the timer needs this second
    // way to be stopped.
    connect(this, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            m_limit.stop();
    });
}

ConverterProcess::~ConverterProcess()
{
    stop();
}

void ConverterProcess::run(const QString &program, const QStringList &arguments, OpenMode mode)
{
    m_stopped = false;
    m_timedOut = false;
    start(program, arguments, mode);
    if (m_timeLimitMs > 0)
        m_limit.start(m_timeLimitMs);
}

void ConverterProcess::stop()
{
    m_limit.stop();
    if (state() == QProcess::NotRunning)
        return;
    // Set before the kill, since finished() can be emitted during the waits below and its
    // receivers may ask wasStopped().
    m_stopped = true;
    // Also while the start is not yet noticed: the program may have started children already.
    if (processId() > 0)
        Platform::killProcessGroup(processId());
    close();
    kill();
    waitForFinished(5000);
}

// QProcess calls this in the child before the program is executed, so whatever the program starts
// belongs to the group that stop() kills.
void ConverterProcess::setupChildProcess()
{
    Platform::leadOwnProcessGroup();
}

void ConverterProcess::onTimeLimit()
{
    if (state() == QProcess::NotRunning)
        return;
    qWarning().noquote() << "ConverterProcess:" << program() << "did not finish within" << m_timeLimitMs
                         << "ms, stopping it";
    m_timedOut = true;
    stop();
}
