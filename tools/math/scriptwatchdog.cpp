/*
 * Runs scripts synchronously under a time limit. Both public entry points hand their work to run,
 * which arms a deadline, filters input for the whole application and lets the engine process
 * events while it works, so the deadline can fire in the middle of a script. abortRun then marks
 * the run and stops the evaluation, and run reports the timeout with an undefined value.
 */
#include "tools/math/scriptwatchdog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QScriptContext>
#include <QScriptEngine>

namespace {
// How often a long run lets the deadline timer fire.
constexpr int LookUpMs = 10;

// Timer events are not in the list, so the deadline itself gets through the filter.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    // Closing counts as input, as it could destroy a window whose data the running script uses.
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Gesture:
        return true;
    default:
        return false;
    }
}
} // namespace

ScriptWatchdog::ScriptWatchdog(QScriptEngine *engine, int limitMs, QObject *parent)
    : QObject(parent), m_engine(engine), m_limit(limitMs),
      m_call(QStringLiteral("plotFunction(plotArgument)"))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &ScriptWatchdog::abortRun);
}

QScriptValue ScriptWatchdog::evaluate(const QString &program, bool *timedOut)
{
    return run([&] { return m_engine->evaluate(program); }, timedOut);
}

// Through an evaluation, not QScriptValue::call: the engine aborts evaluations only.
QScriptValue ScriptWatchdog::call(const QScriptValue &function, double argument, bool *timedOut)
{
    return run(
        [&] {
            // The two names live in a context of their own and go with popContext, so they do not
            // end up in the global object. Push and pop must stay paired.
            QScriptContext *context = m_engine->pushContext();
            QScriptValue scope = context->activationObject();
            scope.setProperty(QStringLiteral("plotFunction"), function);
            scope.setProperty(QStringLiteral("plotArgument"), argument);
            const QScriptValue result = m_engine->evaluate(m_call);
            m_engine->popContext();
            return result;
        },
        timedOut);
}

template <class Work> QScriptValue ScriptWatchdog::run(Work work, bool *timedOut)
{
    // A nested request can come from an event processed during a run. Letting it in would restart
    // the shared deadline, and its end would remove the filter while the outer script still runs.
    if (m_running) {
        qWarning() << "ScriptWatchdog: a script asked to run while another runs";
        if (timedOut)
            *timedOut = true;
        return QScriptValue();
    }
    m_running = true;
    m_timedOut = false;
    // Without this the timeout could not be delivered until the script had returned.
    m_engine->setProcessEventsInterval(LookUpMs);
    QCoreApplication::instance()->installEventFilter(this);
    m_deadline.start(m_limit);
    QScriptValue result = work();
    m_deadline.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    m_engine->setProcessEventsInterval(-1);
    m_running = false;
    if (m_timedOut) {
        qWarning() << "ScriptWatchdog: a script ran past" << m_limit << "ms and was stopped";
        // Only a stopped run is wiped. An error thrown by a script that ended in time stays on the
        // engine for the caller to look up.
        m_engine->clearExceptions();
        result = QScriptValue();
    }
    if (timedOut)
        *timedOut = m_timedOut;
    return result;
}

void ScriptWatchdog::abortRun()
{
    if (!m_running)
        return;
    m_timedOut = true;
    m_engine->abortEvaluation();
}

bool ScriptWatchdog::eventFilter(QObject *watched, QEvent *event)
{
    if (m_running && isUserInput(event->type())) {
        // Ignoring matters for a close event, which is accepted by default: the window stays open.
        // Returning true discards the event; it is not delivered after the run.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
