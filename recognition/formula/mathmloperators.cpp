/*
 * Sorts an operator's text into a class by its character and gives the spacing, stretching and
 * shown text for that class. The classes are tested in a fixed order and the first match wins;
 * text that fits none keeps the defaults of Entry. The form changes the result for plus and minus
 * signs only, and a form given by name is turned into its enum value separately.
 */
#include "recognition/formula/mathmloperators.h"

namespace MathMLOperators {

Entry lookup(const QString &text, Form form)
{
    Entry entry;
    // A hyphen in an operator is the minus sign.
    entry.shown = text == QLatin1String("-") ? QStringLiteral("\u2212") : text;
    static const QString fences = QStringLiteral("()[]{}|\u2016\u2308\u2309\u230A\u230B\u27E8\u27E9");
    static const QString relations =
        QStringLiteral("=<>\u2264\u2265\u2260\u2248\u2261\u2192\u2190\u2194\u21D2\u221D");
    static const QString additive = QStringLiteral("+-\u2212\u00B1\u2213");
    static const QString multiplicative = QStringLiteral("*\u00D7\u00B7\u22C5\u00F7\u2217");
    // Empty or longer text gives a null character, which the checks below pass over.
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    if (text.size() == 1 && c.unicode() >= 0x2061 && c.unicode() <= 0x2064) {
        entry.invisible = true;
        entry.leftSpace = entry.rightSpace = 0;
        // A function's name stands a thin space from its argument ("sin x").
        if (c.unicode() == 0x2061)
            entry.rightSpace = 3;
        entry.shown.clear();
    } else if (!c.isNull() && fences.contains(c)) {
        // These signs stretch in whatever form they are used.
        entry.stretchy = true;
        entry.leftSpace = entry.rightSpace = 0;
    } else if (!c.isNull() && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
        entry.leftSpace = 0;
        entry.rightSpace = 3;
    } else if (!c.isNull() && relations.contains(c)) {
        entry.leftSpace = entry.rightSpace = 5;
    } else if (!c.isNull() && additive.contains(c)) {
        // A sign between two operands gets 4 on each side; as a prefix, as in "-x", it gets 0 and
        // 1, and as a postfix none.
        entry.leftSpace = entry.rightSpace = form == Form::Infix ? 4 : 0;
        if (form == Form::Prefix)
            entry.rightSpace = 1;
    } else if (!c.isNull() && multiplicative.contains(c)) {
        entry.leftSpace = entry.rightSpace = 4;
    } else if (c == QLatin1Char('/')) {
        entry.leftSpace = entry.rightSpace = 1;
    } else if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('\'')) {
        entry.leftSpace = entry.rightSpace = 0;
    } else if (text.size() > 1 && text.at(0).isLetter()) {
        // Words such as lim or max: a thin space on each side.
        entry.leftSpace = entry.rightSpace = 3;
    }
    return entry;
}

// A missing or unknown name yields the caller's fallback; names are matched exactly, in lower
// case.
Form formFromName(const QString &name, Form fallback)
{
    if (name == QLatin1String("prefix"))
        return Form::Prefix;
    if (name == QLatin1String("infix"))
        return Form::Infix;
    if (name == QLatin1String("postfix"))
        return Form::Postfix;
    return fallback;
}

} // namespace MathMLOperators
