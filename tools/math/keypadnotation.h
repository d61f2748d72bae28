#pragma once

#include <QString>

// Presentation MathML, as a handwritten-formula panel inserts it, written in the formula keypad's
// own notation: sin( … ), pow(base,exponent), log(base, … ), x, pi and the four operators, with
// every product written out (2x becomes 2*x). The right-hand side of "y = …" or "f(x) = …" is
// what is written. Only what the plotter can draw is taken; anything else is refused with a reason.
namespace KeypadNotation {

// Larger or deeper MathML is refused before it is read.
constexpr int MaximumBytes = 64 * 1024;
constexpr int MaximumDepth = 64;

// Empty, with the reason in error, when the MathML cannot be written in the keypad's notation.
QString fromMathML(const QString &mathML, QString *error = nullptr);

} // namespace KeypadNotation
