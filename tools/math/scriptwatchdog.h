#pragma once

#include <QObject>
#include <QScriptProgram>
#include <QScriptValue>
#include <QTimer>

class QScriptEngine;

// Runs scripts in one engine within a time limit. While a run lasts the engine looks up every few
// milliseconds; a run past the limit is aborted. What the user types or clicks meanwhile is held
// back, so nothing starts another run or changes what the running one uses.
class ScriptWatchdog : public QObject
{
    Q_OBJECT
public:
    ScriptWatchdog(QScriptEngine *engine, int limitMs, QObject *parent = nullptr);

    // The value of the program. timedOut tells whether it was aborted; its value is then undefined.
    // A run asked for while another lasts does not start and counts as timed out.
    QScriptValue evaluate(const QString &program, bool *timedOut = nullptr);
    // The function called with one number, under the same limit.
    QScriptValue call(const QScriptValue &function, double argument, bool *timedOut = nullptr);

    int limit() const { return m_limit; }
    bool isRunning() const { return m_running; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class Work> QScriptValue run(Work work, bool *timedOut);
    void abortRun();

    QScriptEngine *m_engine;
    int m_limit;
    QTimer m_deadline;
    QScriptProgram m_call;
    bool m_running = false;
    bool m_timedOut = false;
};
