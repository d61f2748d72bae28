#pragma once

#include <QProcess>
#include <QTimer>

// One outside converter run: a program and its arguments, never a command line, in a process
// group of its own so that stopping it also ends what it started, and bounded in time: a run
// that outlasts its limit is stopped and then reports like any failed run.
class ConverterProcess : public QProcess
{
    Q_OBJECT

public:
    explicit ConverterProcess(QObject *parent = nullptr);
    ~ConverterProcess() override;

    // 0 means no limit.
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }
    int timeLimit() const { return m_timeLimitMs; }

    void run(const QString &program, const QStringList &arguments, OpenMode mode);
    // Ends the program and everything it started, and waits for it; nothing when not running.
    void stop();
    // Whether the last run was ended by stop() or by its time limit.
    bool wasStopped() const { return m_stopped; }
    bool timedOut() const { return m_timedOut; }

protected:
    void setupChildProcess() override;

private:
    void onTimeLimit();

    QTimer m_limit;
    int m_timeLimitMs = 0;
    bool m_stopped = false;
    bool m_timedOut = false;
};
