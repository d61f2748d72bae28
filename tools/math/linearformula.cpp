/*
 * Turns a formula typed on one line into presentation MathML in two passes: tokenize cuts the text
 * into typed tokens, then Parser walks them by recursive descent, its methods returning the markup
 * for what they consumed. Operators have no precedence here and stay in the row as plain signs, so
 * a slash makes no fraction. The first failure fills an error text that stops the parse, and
 * toMathML then returns an empty string with that reason.
 */
#include "tools/math/linearformula.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVector>

namespace LinearFormula {
namespace {

enum class Kind { Number, Name, Function, Operator, Open, Close, Caret, Underscore, Root };

struct Token
{
    Kind kind;
    QString text;
};

QString tr(const char *text)
{
    return QCoreApplication::translate("LinearFormula", text);
}

// Longest first where one begins another.
const QStringList &functionNames()
{
    static const QStringList names{
        QStringLiteral("arcsin"), QStringLiteral("arccos"), QStringLiteral("arctan"),
        QStringLiteral("arccot"), QStringLiteral("sqrt"),   QStringLiteral("sin"),
        QStringLiteral("cos"),    QStringLiteral("tan"),    QStringLiteral("cot"),
        QStringLiteral("sec"),    QStringLiteral("csc"),    QStringLiteral("log"),
        QStringLiteral("ln"),     QStringLiteral("pi")};
    return names;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Appends to tokens and stops at the first unknown character, with the reason in error. Spaces
// make no token but do part what they stand between: "sin" is one function, "s in" is three names.
bool tokenize(const QString &text, QVector<Token> &tokens, QString &error)
{
    static const QString operators = QStringLiteral("+-*/=,\u00D7\u00B7\u00F7\u2212");
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c.isDigit() || c == QLatin1Char('.')) {
            int end = i;
            while (end < text.size() && (text.at(end).isDigit() || text.at(end) == QLatin1Char('.')))
                ++end;
            tokens.append({Kind::Number, text.mid(i, end - i)});
            i = end;
        } else if (c.isLetter() && c != QChar(0x03C0)) {
            // Qt counts π as a letter, so it has to be kept out of the run to reach its own branch
            // below.
            int end = i;
            while (end < text.size() && text.at(end).isLetter() && text.at(end) != QChar(0x03C0))
                ++end;
            // A run of letters: the function names in it, every other letter a name of its own.
            int at = i;
            // In "sinxpi" this finds the function sin, the single name x, and pi, which becomes
            // the same token as a typed π.
            while (at < end) {
                QString found;
                for (const QString &name : functionNames()) {
                    if (text.midRef(at, name.size()) == name && at + name.size() <= end) {
                        found = name;
                        break;
                    }
                }
                if (found == QLatin1String("pi")) {
                    tokens.append({Kind::Name, QString(QChar(0x03C0))});
                    at += 2;
                } else if (found == QLatin1String("sqrt")) {
                    tokens.append({Kind::Root, found});
                    at += found.size();
                } else if (!found.isEmpty()) {
                    tokens.append({Kind::Function, found});
                    at += found.size();
                } else {
                    tokens.append({Kind::Name, text.mid(at, 1)});
                    ++at;
                }
            }
            i = end;
        } else if (c == QChar(0x03C0)) {
            tokens.append({Kind::Name, QString(c)});
            ++i;
        } else if (c == QChar(0x221A)) {
            tokens.append({Kind::Root, QStringLiteral("sqrt")});
            ++i;
        } else if (operators.contains(c)) {
            tokens.append({Kind::Operator, QString(c)});
            ++i;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            tokens.append({Kind::Open, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            tokens.append({Kind::Close, QStringLiteral(")")});
            ++i;
        } else if (c == QLatin1Char('^')) {
            tokens.append({Kind::Caret, QString(c)});
            ++i;
        } else if (c == QLatin1Char('_')) {
            tokens.append({Kind::Underscore, QString(c)});
            ++i;
        } else {
            error = tr("\"%1\" is not a sign of a formula").arg(c);
            return false;
        }
    }
    return true;
}

// Keeps only a reference to the tokens, so the vector must outlive the parser. m_at only moves
// forward, and peek needs a token to be left. Once error is set, the returned strings are of no
// use.
class Parser
{
public:
    explicit Parser(const QVector<Token> &tokens) : m_tokens(tokens) {}

    QString error;

    QString formula()
    {
        // sequence also stops at a closing bracket. None was opened at this level, so leftover
        // tokens mean a stray one: "x)" stops with m_at at 1 of 2.
        const QString row = sequence();
        if (error.isEmpty() && m_at < m_tokens.size())
            error = tr("a closing bracket has no opening one");
        return row;
    }

private:
    bool atEnd() const { return m_at >= m_tokens.size(); }
    const Token &peek() const { return m_tokens.at(m_at); }

    // Items up to the end or a closing bracket.
    QString sequence()
    {
        QString out;
        while (error.isEmpty() && !atEnd() && peek().kind != Kind::Close)
            out += scripted();
        return out;
    }

    // An item with its superscript or subscript; a function's name takes them before the sign
    // that applies it.
    QString scripted()
    {
        const bool function = peek().kind == Kind::Function;
        // The name is taken here because item() would add the invisible apply sign U+2061 at once.
        // "sin^2(x)" gives sin with its superscript, then the sign, and the bracketed x follows as
        // the next item of sequence.
        QString base = function ? QStringLiteral("<mi>%1</mi>").arg(m_tokens.at(m_at++).text) : item();
        // Scripts nest to the left: "x_1^2" is an msup whose base is the msub of x and 1.
        while (error.isEmpty() && !atEnd() &&
               (peek().kind == Kind::Caret || peek().kind == Kind::Underscore)) {
            const bool super = peek().kind == Kind::Caret;
            ++m_at;
            // A script cannot start with an operator: "x^-2" is refused, while "x^(-2)" passes
            // because the group reads the minus.
            if (base.isEmpty() || atEnd() || peek().kind == Kind::Close || peek().kind == Kind::Operator) {
                error = super ? tr("a power lacks its base or its exponent")
                              : tr("a subscript lacks its base or its index");
                return QString();
            }
            const QString script = argument(true);
            // msup and msub take exactly two children, hence the mrow around each part. One arg
            // call with both strings fills the two markers in a single pass.
            base = QString::fromLatin1(super ? "<msup>%1%2</msup>" : "<msub>%1%2</msub>")
                       .arg(QStringLiteral("<mrow>%1</mrow>").arg(base), script);
        }
        if (function)
            base += QStringLiteral("<mo>&#x2061;</mo>");
        return base;
    }

    // One item as a single element: a bracketed group loses its brackets when asked.
    QString argument(bool bare)
    {
        // The brackets only mark how far a script or root reaches, so "x^(n+1)" shows n+1 raised
        // without them. Unbracketed, a single item is taken: "x^2y" raises the 2 and leaves y on
        // the line.
        if (!atEnd() && peek().kind == Kind::Open && bare) {
            ++m_at;
            bool closed = false;
            const QString inner = group(closed);
            return closed ? QStringLiteral("<mrow>%1</mrow>").arg(inner) : QString();
        }
        const QString one = item();
        return QStringLiteral("<mrow>%1</mrow>").arg(one);
    }

    // What stands between an opening bracket, already read, and its closing one.
    QString group(bool &closed)
    {
        closed = false;
        // Brackets recurse, so their depth bounds the stack they use: 32 levels pass and the 33rd
        // is refused. The count stays raised then, which is harmless as the error ends the parse.
        if (++m_depth > MaximumDepth) {
            error = tr("the formula has too many brackets inside one another");
            return QString();
        }
        const QString inner = sequence();
        --m_depth;
        closed = closing();
        return inner;
    }

    bool closing()
    {
        if (atEnd() || peek().kind != Kind::Close) {
            // An error inside the brackets also stops sequence early, and that first reason must
            // not be replaced by this one.
            if (error.isEmpty())
                error = tr("a bracket is not closed");
            return false;
        }
        ++m_at;
        return true;
    }

    QString item()
    {
        const Token token = peek();
        ++m_at;
        switch (token.kind) {
        case Kind::Number:
            return QStringLiteral("<mn>%1</mn>").arg(escaped(token.text));
        case Kind::Name:
            return QStringLiteral("<mi>%1</mi>").arg(escaped(token.text));
        case Kind::Function:
            return QStringLiteral("<mi>%1</mi><mo>&#x2061;</mo>").arg(token.text);
        case Kind::Operator:
            return QStringLiteral("<mo>%1</mo>").arg(escaped(token.text));
        case Kind::Open: {
            bool closed = false;
            const QString inner = group(closed);
            return closed ? QStringLiteral("<mrow><mo>(</mo>%1<mo>)</mo></mrow>").arg(inner) : QString();
        }
        case Kind::Root:
            if (atEnd()) {
                error = tr("a root lacks what is under it");
                return QString();
            }
            // The root covers one item: only the 2 in "√2x". In "√x^2" the power goes to the whole
            // root, since scripted attaches it afterwards.
            return QStringLiteral("<msqrt>%1</msqrt>").arg(argument(true));
        default:
            error = tr("a power or a subscript lacks its base");
            return QString();
        }
    }

    static constexpr int MaximumDepth = 32;

    const QVector<Token> &m_tokens;
    int m_at = 0;
    int m_depth = 0;
};

} // namespace

QString toMathML(const QString &text, QString *error)
{
    QString reason;
    QString result;
    QVector<Token> tokens;
    // The length comes first, so an overlong text is not tokenized at all. A failed tokenize has
    // already set reason and skips the emptiness test; a text of spaces alone yields no tokens and
    // counts as empty.
    if (text.size() > MaximumLength)
        reason = tr("the formula is longer than %1 characters").arg(MaximumLength);
    else if (tokenize(text, tokens, reason) && tokens.isEmpty())
        reason = tr("the formula is empty");
    if (reason.isEmpty()) {
        Parser parser(tokens);
        const QString row = parser.formula();
        reason = parser.error;
        if (reason.isEmpty())
            result =
                QStringLiteral("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow>%1</mrow></math>")
                    .arg(row);
    }
    // Written on success too, which clears a reason left by an earlier call.
    if (error)
        *error = reason;
    return result;
}

} // namespace LinearFormula
