/*
 * Turns one rewritten formula into a script function and a curve item whose path is still empty.
 * The definition runs under the view's watchdog; on success the global f it left in the engine is
 * kept, otherwise the curve stays null and the error text is set, so a caller checks hasError
 * before using the curve.
 */
#include "tools/math/functionplotdata.h"

#include "tools/math/formulascript.h"
#include "tools/math/functionplotgraphicsview.h"
#include "tools/math/functionplotpath.h"
#include "tools/math/scriptwatchdog.h"

#include <QCoreApplication>
#include <QScriptEngine>

namespace FormulaErrors {

QString forUser(const QString &engineMessage)
{
    if (engineMessage.startsWith(QLatin1String("SyntaxError")) ||
        engineMessage.startsWith(QLatin1String("TypeError")))
        return QCoreApplication::translate("FunctionPlotData", "write 2*x, not 2x, and close brackets");
    return engineMessage;
}

} // namespace FormulaErrors

FunctionPlotData::FunctionPlotData(FunctionPlotGraphicsView *view, const QString &script, const QColor &color)
    : m_view(view)
{
    QScriptEngine *engine = view->engine();
    bool timedOut = false;
    const QScriptValue result = view->watchdog()->evaluate(FormulaScript::definition(script), &timedOut);
    if (timedOut) {
        m_error = true;
        m_errorText = QCoreApplication::translate("FunctionPlotData", "it took too long to evaluate");
        return;
    }
    if (engine->hasUncaughtException()) {
        m_error = true;
        m_errorText = FormulaErrors::forUser(result.toString());
        // The engine is shared with the view's other curves, whose calls are also checked for a
        // pending exception.
        engine->clearExceptions();
        return;
    }
    m_function = engine->globalObject().property(QStringLiteral("f"));
    m_curve = new FunctionPlotPath(color, 2.0, 1.0);
}

FunctionPlotData::~FunctionPlotData()
{
    delete m_curve;
}
