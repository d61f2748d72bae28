#pragma once

#include <QString>

// A formula written on one line, as the teacher corrects it in the formula panel ("2x^2 + sin(x)",
// "sqrt(x+1)", "log_2(x)", "y = 3x"), turned into presentation MathML: numbers, names and
// operators in a row, ^ as a superscript, _ as a subscript, sqrt and √ as a root. Names of
// functions are recognised inside a run of letters ("sinx" is sin x); other letters stand alone.
namespace LinearFormula {

constexpr int MaximumLength = 1000;

// Empty, with the reason in error, when the text is not a formula (an unclosed bracket, a power
// without an exponent, a sign the panel does not know).
QString toMathML(const QString &text, QString *error = nullptr);

} // namespace LinearFormula
