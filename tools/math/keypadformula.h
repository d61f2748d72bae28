#pragma once

#include <QString>

// The formula the keypad composes, as a teacher writes it on one line ("2x^2+sin(x)",
// "log_2(x)+3^x", "pi*x"): shown typeset in the keypad's display, and written in the plotter's
// notation (pow, log(base, ...), products with *) when it is applied.
namespace KeypadFormula {

// The plotter's notation, or empty with the reason in error (an unclosed bracket, a power without
// its exponent, ...).
QString toPlotNotation(const QString &formula, QString *error = nullptr);
// Rich text for the display: powers raised, a logarithm's base lowered, π, × and − as printed.
// A power still waiting for its exponent shows an empty box there.
QString toRichText(const QString &formula);
// Whether the formula ends with something a power can raise (x or a closing bracket).
bool endsWithRaisable(const QString &formula);
// Whether the formula ends with a number, so that a number put after it needs a sign between.
bool endsWithNumber(const QString &formula);

} // namespace KeypadFormula
