// Feeds arbitrary bytes to the calculator as key presses, one key a byte: the display text it reads
// again at every key, the values it keeps behind rounded results, the memory. Typed numbers may be
// of any length; every display the keys leave must hold only numbers and operators, or show what
// went wrong ("nan", "inf").
#include "tests/support/fuzzreplay/fuzzapplication.h"
#include "tools/math/calculator.h"

#include <QRegularExpression>

#include <cstdint>

namespace {

Calculator *fuzzedCalculator;
QVector<CustomWidget *> calculatorKeys;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_calculator_keys");
    fuzzedCalculator = new Calculator;
    const QStringList texts = {
        QStringLiteral("MC"),  QStringLiteral("MR"),     QStringLiteral("MS"), QStringLiteral("M+"),
        QStringLiteral("M-"),  QStringLiteral("\u2190"), QStringLiteral("CE"), QStringLiteral("C"),
        QStringLiteral("+/-"), QStringLiteral("\u221A"), QStringLiteral("7"),  QStringLiteral("8"),
        QStringLiteral("9"),   QStringLiteral("/"),      QStringLiteral("%"),  QStringLiteral("4"),
        QStringLiteral("5"),   QStringLiteral("6"),      QStringLiteral("*"),  QStringLiteral("1/x"),
        QStringLiteral("1"),   QStringLiteral("2"),      QStringLiteral("3"),  QStringLiteral("-"),
        QStringLiteral("="),   QStringLiteral("0"),      QStringLiteral("."),  QStringLiteral("+")};
    for (const QString &text : texts) {
        if (CustomWidget *key = fuzzedCalculator->key(text))
            calculatorKeys.append(key);
    }
    if (calculatorKeys.size() != texts.size())
        FuzzApplication::fail("the calculator lacks keys");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Numbers and operators; a number may be one the calculator wrote ("1e+06", "nan", "-inf"), and
    // the digit keys go on appending to what the display shows ("nan6"), as the keys are specified.
    static const QRegularExpression readable(QStringLiteral("^-?([0-9.]|e[+-]?|nan|inf|[-+*/])*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    emit calculatorKeys.at(7)->clicked(); // "C": a fresh display, the memory stays as it was
    for (size_t i = 0; i < size && i < 4096; ++i) {
        emit calculatorKeys.at(data[i] % calculatorKeys.size())->clicked();
        if (!readable.match(fuzzedCalculator->displayText()).hasMatch())
            FuzzApplication::fail("the display does not read as numbers and operators:",
                                  fuzzedCalculator->displayText());
    }
    return 0;
}
