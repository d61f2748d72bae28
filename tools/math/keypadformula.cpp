/*
 * Works on the keypad's one-line formula: it gives the display its rich text, the plotter its
 * notation, and tells whether the text ends in something that can be raised or in a number. The
 * display side walks the characters itself and accepts unfinished input, while the plotter side
 * goes through MathML and reports a reason when either step fails.
 */
#include "tools/math/keypadformula.h"

#include "tools/math/keypadnotation.h"
#include "tools/math/linearformula.h"

#include <QStringList>

namespace KeypadFormula {
namespace {

// The names the keypad writes, longest first where one begins another.
const QStringList &keypadFunctionNames()
{
    static const QStringList names{
        QStringLiteral("arcsin"), QStringLiteral("arccos"), QStringLiteral("arctan"),
        QStringLiteral("arccot"), QStringLiteral("sqrt"),   QStringLiteral("sin"),
        QStringLiteral("cos"),    QStringLiteral("tan"),    QStringLiteral("cot"),
        QStringLiteral("sec"),    QStringLiteral("csc"),    QStringLiteral("log"),
        QStringLiteral("ln")};
    return names;
}

// The end of the bracket group that opens at `at`, or the end of the text while it is open.
int groupEnd(const QString &text, int at, int end)
{
    // The count starts at the bracket at `at`, so inner pairs are passed over: "(x+(1))" ends at
    // 7.
    int depth = 0;
    for (int i = at; i < end; ++i) {
        if (text.at(i) == QLatin1Char('('))
            ++depth;
        else if (text.at(i) == QLatin1Char(')') && --depth == 0)
            return i + 1;
    }
    return end;
}

// What a ^ or _ at `at` - 1 raises or lowers, as the line's reader takes it: a number, a name, a
// function with its bracket, or a bracket group.
int scriptEnd(const QString &text, int at, int end)
{
    if (at >= end)
        return end;
    const QChar c = text.at(at);
    if (c == QLatin1Char('('))
        return groupEnd(text, at, end);
    if (c.isDigit() || c == QLatin1Char('.')) {
        int i = at;
        while (i < end && (text.at(i).isDigit() || text.at(i) == QLatin1Char('.')))
            ++i;
        return i;
    }
    for (const QString &name : keypadFunctionNames()) {
        // In "3^sin(x)+1" the name at 2 is followed by a bracket at 5, so the raised part runs to
        // 8 and +1 stays on the line.
        if (text.midRef(at, name.size()) == name && at + name.size() <= end) {
            const int after = at + name.size();
            return after < end && text.at(after) == QLatin1Char('(') ? groupEnd(text, after, end) : after;
        }
    }
    if (text.midRef(at, 2) == QLatin1String("pi"))
        return qMin(at + 2, end);
    // A sign is no script: returning `at` gives an empty script, and "x^+1" shows the box with +1
    // after it.
    return c.isLetter() ? at + 1 : at;
}

QString printed(QChar c)
{
    if (c == QLatin1Char('*'))
        return QString(QChar(0x00D7));
    if (c == QLatin1Char('-'))
        return QString(QChar(0x2212));
    // Escaped because the display takes the result as rich text: a typed less-than sign must not
    // open a tag.
    return QString(c).toHtmlEscaped();
}

QString richText(const QString &text, int from, int end)
{
    QString out;
    int i = from;
    while (i < end) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('^') || c == QLatin1Char('_')) {
            // In "log_2(x)" the script is the 2 alone. scriptTo is at least i + 1, so the loop
            // moves on even when the script is empty.
            const int scriptTo = scriptEnd(text, i + 1, end);
            QString script = richText(text, i + 1, scriptTo);
            if (script.isEmpty())
                script = QString(QChar(0x25A1));
            out += (c == QLatin1Char('^') ? QStringLiteral("<sup>%1</sup>") : QStringLiteral("<sub>%1</sub>"))
                       .arg(script);
            i = scriptTo;
        } else if (text.midRef(i, 2) == QLatin1String("pi") && i + 2 <= end) {
            out += QChar(0x03C0);
            i += 2;
        } else {
            out += printed(c);
            ++i;
        }
    }
    return out;
}

QChar lastSign(const QString &formula)
{
    const QString trimmed = formula.trimmed();
    // The null character for an empty or blank formula matches neither test below.
    return trimmed.isEmpty() ? QChar() : trimmed.at(trimmed.size() - 1);
}

} // namespace

QString toPlotNotation(const QString &formula, QString *error)
{
    QString reason;
    QString result;
    const QString mathML = LinearFormula::toMathML(formula, &reason);
    // The second step runs only on MathML the first produced, so the reason comes from the step
    // that failed.
    if (!mathML.isEmpty())
        result = KeypadNotation::fromMathML(mathML, &reason);
    if (error)
        *error = result.isEmpty() ? reason : QString();
    return result;
}

QString toRichText(const QString &formula)
{
    return richText(formula, 0, formula.size());
}

bool endsWithRaisable(const QString &formula)
{
    const QChar last = lastSign(formula);
    return last == QLatin1Char('x') || last == QLatin1Char(')');
}

bool endsWithNumber(const QString &formula)
{
    const QChar last = lastSign(formula);
    return last.isDigit() || last == QLatin1Char('.');
}

} // namespace KeypadFormula
