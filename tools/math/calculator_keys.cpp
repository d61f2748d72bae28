// The calculator's keys and how it reads its display: the text is split into numbers and
// operator characters, folded right to left, and every key writes the display anew.
#include "tools/math/calculator.h"

#include <QLabel>
#include <QLocale>

#include <cmath>

namespace {

// getResult() skips an operator text that fails this test, so a stray character between two
// numbers takes no part in the arithmetic.
bool isOperatorKey(const QString &c)
{
    return c == QLatin1String("+") || c == QLatin1String("-") || c == QLatin1String("*") ||
           c == QLatin1String("/");
}

// "nan" or "inf" starting at that place, any letter case: the length, else 0.
int wordAt(const QString &text, int at)
{
    // No bounds check is needed: midRef() past the end yields a shorter or empty piece, which
    // matches neither word.
    for (const char *word : {"nan", "inf"}) {
        if (text.midRef(at, 3).compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return 3;
    }
    return 0;
}

// An exponent ("e+06", "E-3", "e7") starting at that place: its length, else 0.
int exponentAt(const QString &text, int at)
{
    if (at >= text.size() || text.at(at).toLower() != QLatin1Char('e'))
        return 0;
    int end = at + 1;
    if (end < text.size() && (text.at(end) == QLatin1Char('+') || text.at(end) == QLatin1Char('-')))
        ++end;
    // At least one digit must follow the optional sign. A bare "e+" gives 0, so tokens() does not
    // take it into the number.
    const int digits = end;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return end > digits ? end - at : 0;
}

// tokens() asks this before it accepts an exponent, so an 'e' continues a number only after a
// digit, as in "1e+06".
bool hasDigit(const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

} // namespace

// Rounds for the screen: a third becomes "0.333333", so callers pass the unrounded value to
// setDisplay() as well. QString::number ignores the user's locale, which lets numberAt() read the
// text back in the C locale.
QString Calculator::format(double value)
{
    return QString::number(value, 'g', 6);
}

QString Calculator::display() const
{
    return m_screenLabel->text();
}

// Searches the whole text, so "inf+" counts as an error just as a lone "inf" does.
bool Calculator::isError() const
{
    const QString d = display();
    return d.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
           d.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

// Numbers are runs of digits and "."; the first character, whatever it is, starts the first
// number ("-5"). The texts the calculator writes itself are numbers too: an exponent after
// digits and the words "nan" and "inf" where a number starts.
QVector<Calculator::Token> Calculator::tokens() const
{
    // Each operator is stored together with the number before it, even an empty one, while the
    // last number is stored only when it has text. So value i stands left of operator i, and a
    // display ending in an operator yields equal counts: "12+" gives one of each, "12+34" two
    // numbers and one operator.
    const QString d = display();
    QVector<Token> out;
    Token number{QString(), true, 0};
    int i = 0;
    auto startWord = [&](int at) {
        const int length = wordAt(d, at);
        number.text += d.mid(at, length);
        return at + length;
    };
    if (!d.isEmpty()) {
        const bool signedWord = d.at(0) == QLatin1Char('-') && wordAt(d, 1);
        if (wordAt(d, 0))
            i = startWord(0);
        else if (!d.at(0).isDigit()) {
            // The sign must be in number.text before startWord() appends to it, so that "-inf"
            // comes out as one number.
            number.text = d.left(1);
            i = signedWord ? startWord(1) : 1;
        }
    }
    while (i < d.size()) {
        const QChar c = d.at(i);
        if (c.isDigit() || c == QLatin1Char('.')) {
            number.text += c;
            ++i;
        } else if (int exponent =
                       hasDigit(number.text) && !number.text.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                           ? exponentAt(d, i)
                           : 0) {
            // Taking the whole exponent in one step keeps its sign from being read as an operator:
            // "1e+06+2" splits into "1e+06", "+" and "2".
            number.text += d.mid(i, exponent);
            i += exponent;
        } else if (number.text.isEmpty() && wordAt(d, i)) {
            i = startWord(i);
        } else {
            out.append(number);
            out.append(Token{QString(c), false, i});
            // The increment does two jobs: it moves the scan past the operator and records that
            // place as the start of the next number.
            number = Token{QString(), true, ++i};
        }
    }
    if (!number.text.isEmpty())
        out.append(number);
    return out;
}

// An entry can be empty where two operators stand side by side: "5+-3" gives "5", "" and "3".
// numberAt() reads the empty one as 0.
QStringList Calculator::getValues()
{
    QStringList values;
    for (const Token &token : tokens()) {
        if (token.isNumber)
            values.append(token.text);
    }
    return values;
}

QStringList Calculator::getCalculations()
{
    QStringList calculations;
    for (const Token &token : tokens()) {
        if (!token.isNumber)
            calculations.append(token.text);
    }
    return calculations;
}

// A number the calculator wrote counts as the value it stands for while the display still shows
// it at its place; any other text is read in the C locale, and what is no number reads as 0.
double Calculator::numberAt(const QStringList &values, int index) const
{
    // Callers rely on this: size() - 1 of an empty list asks for index -1, and getResult() asks
    // for one past the end when the display ends in an operator. Both read as 0.
    if (index < 0 || index >= values.size())
        return 0;
    const QString &text = values.at(index);
    int seen = 0;
    for (const Token &token : tokens()) {
        if (!token.isNumber)
            continue;
        if (seen++ != index)
            continue;
        // Place and text must both match, and the caller's list must agree with the display. After
        // 1/3 the shown "0.333333" still counts as the full third, so times 3 gives 1 and not
        // 0.999999.
        for (const Exact &exact : m_exact) {
            if (exact.start == token.start && exact.text == token.text && token.text == text)
                return exact.value;
        }
        break;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // A number beyond the largest double is an overflow, shown as 'inf' like a result beyond it;
    // one too small for a double reads as 0.
    return ok || std::isinf(value) ? value : 0;
}

// Works from the last operator to the first, with the result so far as the right side of each
// step: "2+3*4" computes 3*4 = 12, then 2+12 = 14. Plain right-to-left folding would misread
// "10-4-3" as 10-(4-3), so the operator keys must work out "10-4" before they add another minus.
double Calculator::getResult(const QStringList &values, const QStringList &calculations)
{
    if (values.isEmpty())
        return 0;
    double result = numberAt(values, values.size() - 1);
    for (int i = calculations.size() - 1; i >= 0; --i) {
        const QString &op = calculations.at(i);
        if (!isOperatorKey(op) || i >= values.size())
            continue;
        const double left = numberAt(values, i);
        const double right = i == calculations.size() - 1 ? numberAt(values, i + 1) : result;
        if (op == QLatin1String("+"))
            result = left + right;
        else if (op == QLatin1String("-"))
            result = left - right;
        else if (op == QLatin1String("*"))
            result = left * right;
        else
            result = left / right;
    }
    return result;
}

// Looks at the number right of the first "/". "6/0" fails, and so does "6/", because a missing
// number reads as 0; a text without "/" passes. Callers check this before getResult(), which
// divides without asking.
bool Calculator::isOperationValid(const QStringList &values, const QStringList &calculations)
{
    const int at = calculations.indexOf(QStringLiteral("/"));
    return at < 0 || numberAt(values, at + 1) != 0;
}

// Rests on tokens() leaving out an empty last number. An empty display counts as well, since both
// lists are then empty.
bool Calculator::endsWithOperator()
{
    return getValues().size() == getCalculations().size();
}

void Calculator::setDisplay(const QString &text, const QVector<QPair<int, double>> &exact)
{
    // The old text must be read before the label changes and tokens() must run after it, because
    // both read the label. Going from "0.333333" to "0.333333*" keeps the first 8 characters and
    // with them the exact value; typing a 5 instead turns the number into "0.3333335", and the
    // entry is dropped.
    const QString before = display();
    int common = 0;
    while (common < qMin(before.size(), text.size()) && before.at(common) == text.at(common))
        ++common;
    m_screenLabel->setText(text);
    const QVector<Token> now = tokens();
    // A kept number must stand unchanged where it stood, not run on into new digits.
    QVector<Exact> kept;
    for (const Exact &old : qAsConst(m_exact)) {
        const int end = old.start + old.text.size();
        if (end > common)
            continue;
        for (const Token &token : now) {
            if (token.isNumber && token.start == old.start && token.text == old.text)
                kept.append(old);
        }
    }
    int index = 0;
    for (const Token &token : now) {
        if (!token.isNumber)
            continue;
        // The index counts numbers only, from the left: in "2+3" an entry {1, v} belongs to the 3.
        for (const auto &entry : exact) {
            if (entry.first == index)
                kept.append(Exact{token.start, token.text, entry.second});
        }
        ++index;
    }
    m_exact = kept;
}

void Calculator::appendClicked(const QString &keyText)
{
    const QString d = display();
    // A lone zero gives way to the key, so 7 makes "7" and not "07". "0." is a different text and
    // goes on to "0.7".
    setDisplay(d == QLatin1String("0") ? keyText : d + keyText);
}

void Calculator::dotClicked()
{
    if (isError())
        return;
    // A point cannot start a number here, so "12+" becomes "12+0.".
    if (endsWithOperator()) {
        setDisplay(display() + QStringLiteral("0."));
        return;
    }
    const QStringList values = getValues();
    const QString last = values.isEmpty() ? QString() : values.last();
    // A written exponent takes no decimal point after it.
    if (!last.contains(QLatin1Char('.')) && !last.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        setDisplay(display() + QLatin1Char('.'));
}

// With no operator yet, "12" becomes "12+". A waiting operator is exchanged, so minus turns "12+"
// into "12-". A complete calculation is worked out first: "12+34" becomes "46+". A zero divisor,
// as in "6/0", leaves "nan" without the new operator.
void Calculator::additiveClicked(QChar sign)
{
    const QStringList values = getValues();
    const QStringList calculations = getCalculations();
    if (calculations.isEmpty()) {
        setDisplay(display() + sign);
    } else if (values.size() == calculations.size()) {
        QString d = display();
        d[d.size() - 1] = sign;
        setDisplay(d);
    } else if (isOperationValid(values, calculations)) {
        // Both getResult() calls finish before setDisplay() starts, so they still see the old
        // display and its exact values.
        setDisplay(format(getResult(values, calculations)) + sign, {{0, getResult(values, calculations)}});
    } else {
        setDisplay(QStringLiteral("nan"));
    }
}

// A complete sum or difference is not worked out yet: "2+3" becomes "2+3*", because the 3 belongs
// to the coming product. Once a * or / is present the calculation is folded instead, so "2+3*4"
// followed by * gives "14*". This keeps the text in a form that getResult() can fold from the
// right.
void Calculator::multiplicativeClicked(QChar sign)
{
    const QStringList values = getValues();
    const QStringList calculations = getCalculations();
    const bool waiting =
        calculations.contains(QStringLiteral("*")) || calculations.contains(QStringLiteral("/"));
    if (!calculations.isEmpty() && values.size() != calculations.size() && !waiting)
        setDisplay(display() + sign);
    else
        additiveClicked(sign);
}

void Calculator::plusClicked()
{
    additiveClicked(QLatin1Char('+'));
}

void Calculator::minusClicked()
{
    additiveClicked(QLatin1Char('-'));
}

void Calculator::multipleClicked()
{
    multiplicativeClicked(QLatin1Char('*'));
}

void Calculator::divideClicked()
{
    multiplicativeClicked(QLatin1Char('/'));
}

void Calculator::equalClicked()
{
    const QStringList values = getValues();
    const QStringList calculations = getCalculations();
    // "12" and "12+" have nothing complete to work out and stay as they are.
    if (calculations.isEmpty() || values.size() == calculations.size())
        return;
    if (!isOperationValid(values, calculations)) {
        setDisplay(QStringLiteral("nan"));
        return;
    }
    const double result = getResult(values, calculations);
    setDisplay(format(result), {{0, result}});
}

void Calculator::backClicked()
{
    if (isError()) {
        setDisplay(QStringLiteral("0"));
        return;
    }
    // chopped() must not be asked for more characters than the text has, hence the qMin for an
    // empty display.
    const QString d = display().chopped(qMin(1, display().size()));
    setDisplay(d.isEmpty() ? QStringLiteral("0") : d);
}

void Calculator::ceClicked()
{
    if (isError()) {
        setDisplay(QStringLiteral("0"));
        return;
    }
    QString d = display();
    // Drops the trailing digits and points: "12+34" becomes "12+". A text made up of one number
    // ends as "0", since its last character is replaced and not removed.
    while (!d.isEmpty() && (d.back().isDigit() || d.back() == QLatin1Char('.'))) {
        if (d.size() < 2) {
            d = QStringLiteral("0");
            break;
        }
        d.chop(1);
    }
    setDisplay(d);
}

void Calculator::clearClicked()
{
    // The memory is left alone; mcClicked() is what empties it.
    setDisplay(QStringLiteral("0"));
}

void Calculator::plusMinusClicked()
{
    QString d = display();
    if (d == QLatin1String("0") || isError())
        return;
    // The rightmost sign is the one that flips: "12+34" becomes "12-34", and the next press turns
    // it back.
    for (int i = d.size() - 1; i >= 0; --i) {
        if (d.at(i) == QLatin1Char('+')) {
            d[i] = QLatin1Char('-');
            setDisplay(d);
            return;
        }
        if (d.at(i) == QLatin1Char('-')) {
            // A minus at the very front has no number before it, so it is removed and not turned
            // into a plus: "-5" becomes "5".
            if (i == 0)
                d.remove(0, 1);
            else
                d[i] = QLatin1Char('+');
            setDisplay(d);
            return;
        }
    }
    // With no sign anywhere the minus goes to the front, so "2*3" becomes "-2*3".
    setDisplay(QLatin1Char('-') + d);
}

// Every number but the last, each with its operator, then the new last number.
void Calculator::replaceLastNumber(double value)
{
    const QStringList values = getValues();
    const QStringList calculations = getCalculations();
    QString d;
    QVector<QPair<int, double>> exact;
    // The exact values are collected here because setDisplay() rebuilds m_exact. For "2+9" and a
    // square root the text becomes "2+3", with 2 and 3 handed over as entries 0 and 1.
    for (int i = 0; i + 1 < values.size(); ++i) {
        exact.append({i, numberAt(values, i)});
        d += values.at(i) + calculations.value(i);
    }
    exact.append({qMax(0, values.size() - 1), value});
    setDisplay(d + format(value), exact);
}

void Calculator::sqrtClicked()
{
    if (isError())
        return;
    const QStringList values = getValues();
    // The root of a negative number comes out as "nan", after which isError() holds back the keys
    // that test it.
    replaceLastNumber(std::sqrt(numberAt(values, values.size() - 1)));
}

void Calculator::oneXClicked()
{
    if (isError())
        return;
    const QStringList values = getValues();
    replaceLastNumber(1.0 / numberAt(values, values.size() - 1));
}

// The last number taken as a percentage of what stands before its operator. Both are combined
// as they are, not as their rounded texts.
void Calculator::percentClicked()
{
    if (isError())
        return;
    QStringList values = getValues();
    QStringList calculations = getCalculations();
    if (calculations.isEmpty()) {
        setDisplay(QStringLiteral("0"));
        return;
    }
    if (values.size() == calculations.size())
        return;
    const double last = numberAt(values, values.size() - 1);
    // The last operator and number come off both lists, so the check and getResult() below see
    // only what stood to the left.
    const QString op = calculations.takeLast();
    values.removeLast();
    if (!isOperationValid(values, calculations)) {
        setDisplay(QStringLiteral("nan"));
        return;
    }
    const double m = getResult(values, calculations);
    // For "200+10" m is 200 and p is 20, which gives 220. With * the same numbers give 200*20 =
    // 4000.
    const double p = last * 0.01 * m;
    double result = m;
    if (op == QLatin1String("+"))
        result = m + p;
    else if (op == QLatin1String("-"))
        result = m - p;
    else if (op == QLatin1String("*"))
        result = m * p;
    else if (op == QLatin1String("/"))
        result = m / p;
    setDisplay(format(result), {{0, result}});
}

void Calculator::mcClicked()
{
    m_memoryLabel->hide();
    m_memory = 0;
}

void Calculator::mrClicked()
{
    // The memory replaces the whole display, a pending calculation included: "12+" with 5 in
    // memory becomes "5".
    if (memoryInUse())
        setDisplay(format(m_memory), {{0, m_memory}});
}

void Calculator::msClicked()
{
    memoryClicked(0);
}

void Calculator::mPlusClicked()
{
    memoryClicked(1);
}

void Calculator::mMinusClicked()
{
    memoryClicked(-1);
}

// kind 0 stores, 1 adds, -1 subtracts.
void Calculator::memoryClicked(int kind)
{
    m_memoryLabel->show();
    const QStringList values = getValues();
    QStringList calculations = getCalculations();
    double value = 0;
    if (calculations.isEmpty()) {
        value = numberAt(values, 0);
    } else {
        // The waiting operator has to go before the check, or "6/" would fail as a division by a
        // missing number. This way it counts as 6.
        if (values.size() == calculations.size())
            calculations.removeLast();
        if (!isOperationValid(values, calculations))
            return;
        value = getResult(values, calculations);
        // Storing also shows the result, so "5+3" becomes "8"; adding or subtracting leaves the
        // display as it was.
        if (kind == 0)
            setDisplay(format(value), {{0, value}});
    }
    if (kind == 0)
        m_memory = value;
    else
        m_memory += kind * value;
}
