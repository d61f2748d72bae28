#pragma once

#include <QString>

// The formula text of the keypad turned into script for the plot's engine: the keypad's names
// rewritten to the script's Math functions, and a check that the result is an expression of x
// made only of numbers, operators and those functions. The text comes from the keypad and from
// handwriting, so anything else (a statement, a loop, another name) is refused before it runs.
namespace FormulaScript {

// Longer formulas are refused before they reach the engine.
constexpr int MaximumLength = 1000;

// The keypad's notation rewritten step by step (sin to Math.sin, log(2, to a quotient of
// natural logarithms, ...); see the table in the source.
QString rewrite(const QString &formula);
// Empty when the rewritten text is an allowed expression; otherwise the reason, for the user.
QString refusal(const QString &script);
// The script that defines the global function f of one variable with that expression.
QString definition(const QString &script);
// The functions the rewritten text may call besides Math's, defined once in every engine.
QString helpers();

} // namespace FormulaScript
