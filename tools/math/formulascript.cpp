#include "tools/math/formulascript.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace FormulaScript {
namespace {

struct Step
{
    const char *found;
    const char *replacement;
};

// In this order, each over the text the previous one left. The inverse cotangent goes to a helper
// of its own first: after the cotangent step it would read "arc1/Math.tan(" and never plot. The
// helper's name holds none of the names the later steps look for.
const Step steps[] = {
    {"arccot", "arcctg"},  {"sin", "Math.sin"},   {"cos", "Math.cos"},   {"tan", "Math.tan"},
    {"cot", "1/Math.tan"}, {"sec", "1/Math.cos"}, {"csc", "1/Math.sin"}, {"ln", "Math.log"},
    {"pow", "Math.pow"},   {"pi", "Math.PI"},
};
const Step inverseSteps[] = {
    {"arcMath.sin", "Math.asin"},
    {"arcMath.cos", "Math.acos"},
    {"arcMath.tan", "Math.atan"},
};

// What an allowed expression may name, longest first where one begins another.
const char *const allowedNames[] = {"Math.asin", "Math.acos", "Math.atan", "Math.sin", "Math.cos", "Math.tan",
                                    "Math.log",  "Math.pow",  "Math.PI",   "arcctg",   "x"};

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool dividesOperand(const QString &script, int at)
{
    const QChar before = at > 0 ? script.at(at - 1) : QChar();
    const QChar after = at + 1 < script.size() ? script.at(at + 1) : QChar();
    // An operand ends in a digit, a dot, x, a closing bracket or the I of Math.PI.
    const bool operandBefore = before.isDigit() || before == QLatin1Char('.') || before == QLatin1Char('x') ||
                               before == QLatin1Char(')') || before == QLatin1Char('I');
    return operandBefore && after != QLatin1Char('/') && after != QLatin1Char('*');
}

QString tr(const char *text)
{
    return QCoreApplication::translate("FormulaScript", text);
}

} // namespace

QString rewrite(const QString &formula)
{
    QString text = formula;
    text.remove(QLatin1Char(' '));
    for (const Step &step : steps)
        text.replace(QLatin1String(step.found), QLatin1String(step.replacement));
    // A logarithm to a numeric base: log(b,y) is ln(y)/ln(b).
    static const QRegularExpression logBase(QStringLiteral("log\\(([0-9\\.]+),"));
    text.replace(logBase, QStringLiteral("1/Math.log(\\1)*Math.log("));
    for (const Step &step : inverseSteps)
        text.replace(QLatin1String(step.found), QLatin1String(step.replacement));
    return text;
}

QString refusal(const QString &script)
{
    if (script.isEmpty())
        return tr("the formula is empty");
    if (script.size() > MaximumLength)
        return tr("the formula is too long");
    int i = 0;
    while (i < script.size()) {
        const QChar c = script.at(i);
        // A slash divides only what stands before it: anything else begins a comment or a regular
        // expression.
        if (c == QLatin1Char('/') && !dividesOperand(script, i))
            return tr("\"/\" needs a number on each side");
        if (c.isDigit() || QStringLiteral(".+-*/(),").contains(c)) {
            ++i;
            continue;
        }
        bool named = false;
        for (const char *name : allowedNames) {
            const QLatin1String allowed(name);
            // A whole name: "xx" or "Math.sinh" is another one.
            const int end = i + allowed.size();
            if (script.midRef(i, allowed.size()) == allowed &&
                (end >= script.size() || !isNameCharacter(script.at(end)))) {
                i += allowed.size();
                named = true;
                break;
            }
        }
        if (named)
            continue;
        // Name the whole word the user sees, dotted names included, or the one character.
        int end = i + 1;
        if (isNameCharacter(c)) {
            while (end < script.size() &&
                   (isNameCharacter(script.at(end)) || script.at(end) == QLatin1Char('.')))
                ++end;
        }
        return tr("\"%1\" is not part of a formula of x").arg(script.mid(i, end - i));
    }
    return QString();
}

QString definition(const QString &script)
{
    return QStringLiteral("function f(x) { return %1; }").arg(script);
}

QString helpers()
{
    // The inverse cotangent with values between 0 and pi, continuous across x = 0.
    return QStringLiteral("function arcctg(x) { return Math.PI / 2 - Math.atan(x); }");
}

} // namespace FormulaScript
