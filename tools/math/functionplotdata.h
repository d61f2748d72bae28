#pragma once

#include <QColor>
#include <QScriptValue>
#include <QString>

class FunctionPlotGraphicsView;
class FunctionPlotPath;

// One plotted formula: the function its definition gave and the curve that draws it. Each keeps
// its own function object, so a later formula, which defines f anew, leaves earlier curves as
// they are.
class FunctionPlotData
{
public:
    // Evaluates the definition of f for the rewritten expression in the view's engine; on failure
    // there is no curve and errorText says why.
    FunctionPlotData(FunctionPlotGraphicsView *view, const QString &script, const QColor &color);
    ~FunctionPlotData();
    FunctionPlotData(const FunctionPlotData &) = delete;
    FunctionPlotData &operator=(const FunctionPlotData &) = delete;

    FunctionPlotGraphicsView *view() const { return m_view; }
    FunctionPlotPath *curve() const { return m_curve; }
    bool hasError() const { return m_error; }
    QString errorText() const { return m_errorText; }
    QScriptValue function() const { return m_function; }

private:
    FunctionPlotGraphicsView *m_view;
    FunctionPlotPath *m_curve = nullptr;
    bool m_error = false;
    QString m_errorText;
    QScriptValue m_function;
};

namespace FormulaErrors {
// What the user is told for a script error of a formula: a syntax or type error mostly means a
// product written without * or an unclosed bracket.
QString forUser(const QString &engineMessage);
} // namespace FormulaErrors
