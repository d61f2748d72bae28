/*
 * Translates a MathML formula into the plotter's one-line notation. parse builds a bounded tree of
 * elements; Writer::collect then walks it and flattens it into a row of typed items, in which a
 * fraction, root or power is already a finished operand, made by rendering its parts on their own.
 * render joins a row into text, drops what stands before the last equals sign and writes out the
 * products left implicit. The first failure is kept as the reason, stops further collecting and
 * makes the result empty.
 */
#include "tools/math/keypadnotation.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <memory>

namespace KeypadNotation {
namespace {

// Counts the elements of the whole formula. Together with the depth check in parse it bounds the
// tree through which collect recurses.
constexpr int MaximumElements = 10000;

struct Node
{
    QString name;
    // The trimmed characters of a leaf. Attributes named open and close are stored here too, as in
    // "open=(;close=);", for fenced to look at.
    QString text;
    std::vector<std::unique_ptr<Node>> children;
};

// A label is the one letter before an equals sign ("y", "f"): it goes with the sign.
enum class Kind { Operand, Operator, Open, Close, Separator, Function, Equals, Label };

// The text is ready for the output. A Function's text leaves its bracket open, as "sin(" or
// "log(2,", and render must close it or let the formula's own bracket do so.
struct Item
{
    Kind kind;
    QString text;
};

QString tr(const char *text)
{
    return QCoreApplication::translate("KeypadNotation", text);
}

// The element's name without a namespace prefix ("m:mi" is "mi").
QString localName(const QStringRef &qualified)
{
    const int colon = qualified.indexOf(QLatin1Char(':'));
    return (colon >= 0 ? qualified.mid(colon + 1) : qualified).toString();
}

std::unique_ptr<Node> parse(const QString &mathML, QString &error)
{
    QXmlStreamReader reader(mathML);
    // Panels write the "m:" prefix with or without declaring it.
    reader.setNamespaceProcessing(false);
    std::unique_ptr<Node> root;
    // The chain of unclosed elements, innermost last. The tree under root owns the nodes; the
    // pointers stay valid because moving a unique_ptr leaves its node in place.
    QVector<Node *> open;
    int elements = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (++elements > MaximumElements || open.size() >= MaximumDepth) {
                error = tr("the formula is too large");
                return nullptr;
            }
            auto node = std::make_unique<Node>();
            node->name = localName(reader.qualifiedName());
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                const QString name = localName(attribute.qualifiedName());
                if (name == QLatin1String("open") || name == QLatin1String("close"))
                    node->text += name + QLatin1Char('=') + attribute.value().toString() + QLatin1Char(';');
            }
            Node *raw = node.get();
            if (open.isEmpty()) {
                if (root) {
                    error = tr("the formula is not well-formed MathML");
                    return nullptr;
                }
                root = std::move(node);
            } else {
                open.last()->children.push_back(std::move(node));
            }
            open.append(raw);
        } else if (reader.isEndElement()) {
            if (!open.isEmpty())
                open.removeLast();
        } else if (reader.isCharacters() && !open.isEmpty() && open.last()->children.empty()) {
            // Added to, since a leaf's text can arrive in several pieces, for example around a
            // CDATA section. Text after a child element is ignored.
            open.last()->text += reader.text().toString().trimmed();
        }
    }
    // atEnd is also true after an error, so broken XML leaves the loop and is caught here, as is a
    // text without an element.
    if (reader.hasError() || !root) {
        error = tr("the formula is not well-formed MathML");
        return nullptr;
    }
    return root;
}

const QStringList &functionNames()
{
    static const QStringList names{
        QStringLiteral("sin"),    QStringLiteral("cos"),    QStringLiteral("tan"),
        QStringLiteral("cot"),    QStringLiteral("sec"),    QStringLiteral("csc"),
        QStringLiteral("arcsin"), QStringLiteral("arccos"), QStringLiteral("arctan"),
        QStringLiteral("arccot"), QStringLiteral("ln"),     QStringLiteral("log")};
    return names;
}

// Writes one formula: error is not reset, so each formula needs a new Writer.
class Writer
{
public:
    QString error;

    QString write(const Node &node)
    {
        QVector<Item> items;
        collect(node, items);
        return error.isEmpty() ? render(items) : QString();
    }

private:
    void fail(const QString &reason)
    {
        // Later failures are often mere results of the first, such as a part left empty because
        // collect stopped.
        if (error.isEmpty())
            error = reason;
    }

    QString part(const Node &node)
    {
        // A row of its own, so that an operand before the part does not put a * into it. No
        // brackets are added: "x+1" comes back bare, and the caller sets it between brackets or
        // commas.
        QVector<Item> items;
        collect(node, items);
        return written(items);
    }

    QString part(const std::vector<std::unique_ptr<Node>> &nodes)
    {
        QVector<Item> items;
        for (const auto &node : nodes)
            collect(*node, items);
        return written(items);
    }

    QString written(const QVector<Item> &items)
    {
        const QString text = render(items);
        if (text.isEmpty())
            fail(tr("a part of the formula is empty"));
        return text;
    }

    // A single unknown letter is accepted just as the first item of its row, where it may be the y
    // of "y=2x"; render decides once the row is complete. The a of "2a" fails at once.
    void identifier(const QString &text, QVector<Item> &items)
    {
        if (text == QLatin1String("x"))
            items.append({Kind::Operand, text});
        else if (text == QLatin1String("pi") || text == QString(QChar(0x03C0)))
            items.append({Kind::Operand, QStringLiteral("pi")});
        else if (functionNames().contains(text))
            items.append({Kind::Function, text + QLatin1Char('(')});
        else if (text.size() == 1 && items.isEmpty())
            items.append({Kind::Label, text});
        else
            fail(tr("\"%1\" cannot be plotted: the keypad knows x and pi").arg(text));
    }

    void number(const QString &text, QVector<Item> &items)
    {
        QString value = text;
        value.replace(QLatin1Char(','), QLatin1Char('.'));
        for (const QChar c : value) {
            if (!c.isDigit() && c != QLatin1Char('.')) {
                fail(tr("\"%1\" is not a number").arg(text));
                return;
            }
        }
        items.append({Kind::Operand, value});
    }

    void symbol(const QString &text, QVector<Item> &items)
    {
        static const QString times = QStringLiteral("*\u00D7\u00B7\u22C5\u2217\u2062");
        // The sign U+2061 stands invisibly between a function and its argument; dropped, it lets
        // render find the argument right after the name.
        if (text.isEmpty() || text == QString(QChar(0x2061)))
            return;
        if (text == QLatin1String("+"))
            items.append({Kind::Operator, text});
        else if (text == QLatin1String("-") || text == QString(QChar(0x2212)))
            items.append({Kind::Operator, QStringLiteral("-")});
        else if (text.size() == 1 && times.contains(text))
            items.append({Kind::Operator, QStringLiteral("*")});
        else if (text == QLatin1String("/") || text == QString(QChar(0x00F7)))
            items.append({Kind::Operator, QStringLiteral("/")});
        else if (text == QLatin1String("(") || text == QLatin1String("[") || text == QLatin1String("{"))
            items.append({Kind::Open, QStringLiteral("(")});
        else if (text == QLatin1String(")") || text == QLatin1String("]") || text == QLatin1String("}"))
            items.append({Kind::Close, QStringLiteral(")")});
        else if (text == QLatin1String(","))
            items.append({Kind::Separator, text});
        else if (text == QLatin1String("="))
            items.append({Kind::Equals, text});
        else
            fail(tr("\"%1\" cannot be plotted").arg(text));
    }

    void fenced(const Node &node, QVector<Item> &items)
    {
        // The open and close attributes are matched as parse stored them. Any other pair of signs
        // is written as round brackets.
        if (node.text.contains(QLatin1String("open=|")) || node.text.contains(QLatin1String("close=|"))) {
            fail(tr("absolute values cannot be plotted"));
            return;
        }
        // Given as a separate item, so that render can take this bracket as the argument bracket
        // of a function before it.
        items.append({Kind::Open, QStringLiteral("(")});
        bool first = true;
        for (const auto &child : node.children) {
            if (!first)
                items.append({Kind::Separator, QStringLiteral(",")});
            collect(*child, items);
            first = false;
        }
        items.append({Kind::Close, QStringLiteral(")")});
    }

    const Node *child(const Node &node, size_t index)
    {
        if (node.children.size() <= index) {
            fail(tr("<%1> lacks a part").arg(node.name));
            return nullptr;
        }
        return node.children.at(index).get();
    }

    void collect(const Node &node, QVector<Item> &items)
    {
        if (!error.isEmpty())
            return;
        const QString &name = node.name;
        if (name == QLatin1String("mi")) {
            identifier(node.text, items);
        } else if (name == QLatin1String("mn")) {
            number(node.text, items);
        } else if (name == QLatin1String("mo")) {
            symbol(node.text, items);
        } else if (name == QLatin1String("mspace") || name == QLatin1String("annotation") ||
                   name == QLatin1String("annotation-xml")) {
        } else if (name == QLatin1String("mtext")) {
            if (!node.text.isEmpty())
                fail(tr("the text \"%1\" cannot be plotted").arg(node.text));
        } else if (name == QLatin1String("msup")) {
            power(node, items);
        } else if (name == QLatin1String("msub")) {
            subscript(node, items);
        } else if (name == QLatin1String("mfrac")) {
            // Both sides get brackets, or x+1 over 2 would divide the 1 alone; it becomes
            // "(x+1)/(2)".
            const Node *top = child(node, 0), *bottom = child(node, 1);
            if (top && bottom)
                items.append({Kind::Operand, QLatin1Char('(') + part(*top) + QStringLiteral(")/(") +
                                                 part(*bottom) + QLatin1Char(')')});
        } else if (name == QLatin1String("msqrt")) {
            items.append(
                {Kind::Operand, QStringLiteral("pow(") + part(node.children) + QStringLiteral(",0.5)")});
        } else if (name == QLatin1String("mroot")) {
            // MathML puts the radicand before the index: the cube root of x becomes
            // "pow(x,1/(3))".
            const Node *radicand = child(node, 0), *index = child(node, 1);
            if (radicand && index)
                items.append({Kind::Operand, QStringLiteral("pow(") + part(*radicand) +
                                                 QStringLiteral(",1/(") + part(*index) +
                                                 QStringLiteral("))")});
        } else if (name == QLatin1String("mfenced")) {
            fenced(node, items);
        } else if (name == QLatin1String("semantics")) {
            if (const Node *shown = child(node, 0))
                collect(*shown, items);
        } else if (name == QLatin1String("math") || name == QLatin1String("mrow") ||
                   name == QLatin1String("mstyle") || name == QLatin1String("mpadded") ||
                   name == QLatin1String("mphantom")) {
            for (const auto &c : node.children)
                collect(*c, items);
        } else {
            fail(tr("<%1> cannot be plotted").arg(name));
        }
    }

    // A row of one element is that element.
    static const Node *unwrapped(const Node *node)
    {
        while (node && node->name == QLatin1String("mrow") && node->children.size() == 1)
            node = node->children.front().get();
        return node;
    }

    void power(const Node &node, QVector<Item> &items)
    {
        const Node *base = unwrapped(child(node, 0)), *exponent = child(node, 1);
        if (!base || !exponent)
            return;
        // A raised name stands before its argument, so it would enter pow without one; the user is
        // asked for a product instead.
        if (base->name == QLatin1String("mi") && functionNames().contains(base->text)) {
            fail(tr("write the power of %1 as a product").arg(base->text));
            return;
        }
        // x raised to x+1 gives "pow(x,x+1)": the comma keeps the two apart, so neither needs
        // brackets.
        items.append({Kind::Operand, QStringLiteral("pow(") + part(*base) + QLatin1Char(',') +
                                         part(*exponent) + QLatin1Char(')')});
    }

    // Only a logarithm takes a subscript: its base.
    void subscript(const Node &node, QVector<Item> &items)
    {
        const Node *base = unwrapped(child(node, 0)), *index = child(node, 1);
        if (!base || !index)
            return;
        if (base->name != QLatin1String("mi") || base->text != QLatin1String("log")) {
            fail(tr("subscripts cannot be plotted"));
            return;
        }
        // Base 2 gives "log(2,", left open for render to add the argument: "log(2,x)".
        items.append({Kind::Function, QStringLiteral("log(") + part(*index) + QLatin1Char(',')});
    }

    // The items after the last equals sign, each function given its bracketed argument, and the
    // products that handwriting leaves implicit written with *.
    QString render(QVector<Item> items)
    {
        // Searched from the end, so that in a chain of equals signs the last right-hand side is
        // the one kept.
        for (int i = items.size() - 1; i >= 0; --i) {
            if (items.at(i).kind == Kind::Equals) {
                items = items.mid(i + 1);
                break;
            }
        }
        // A label is the first item of its row, so any equals sign after it has cut it away:
        // "y=2x" keeps 2x, while "y+1" still has its label and is refused.
        for (const Item &item : qAsConst(items)) {
            if (item.kind == Kind::Label) {
                fail(tr("\"%1\" cannot be plotted: the keypad knows x and pi").arg(item.text));
                return QString();
            }
        }
        QString out;
        // True once the text so far ends an operand; an item that starts another then needs a *.
        // So "2x(x+1)" becomes "2*x*(x+1)".
        bool afterOperand = false;
        for (int i = 0; i < items.size(); ++i) {
            const Item &item = items.at(i);
            const bool startsOperand =
                item.kind == Kind::Operand || item.kind == Kind::Open || item.kind == Kind::Function;
            if (startsOperand && afterOperand)
                out += QLatin1Char('*');
            switch (item.kind) {
            case Kind::Function:
                out += item.text;
                if (i + 1 < items.size() && items.at(i + 1).kind == Kind::Open) {
                    // The bracket after the name is the function's own; its closing one follows.
                    ++i;
                    // The argument starts here, and a * before it would give "sin(*x)".
                    afterOperand = false;
                } else if (i + 1 < items.size() && items.at(i + 1).kind == Kind::Operand) {
                    // Without a bracket the argument is the next operand alone: the name sin
                    // followed by 2 and x gives "sin(2)*x".
                    out += items.at(++i).text + QLatin1Char(')');
                    afterOperand = true;
                } else {
                    // Also reached when a function is followed by a sign or another function. The
                    // name is cut at its bracket, so "log(2," is reported as log.
                    fail(
                        tr("%1 lacks its argument").arg(item.text.left(item.text.indexOf(QLatin1Char('(')))));
                    return QString();
                }
                break;
            case Kind::Operand:
            case Kind::Close:
                out += item.text;
                afterOperand = true;
                break;
            case Kind::Equals:
                fail(tr("the formula has more than one equals sign"));
                return QString();
            // Operators, separators and opening brackets: an operand may follow them without a *.
            default:
                out += item.text;
                afterOperand = false;
                break;
            }
        }
        return out;
    }
};

} // namespace

QString fromMathML(const QString &mathML, QString *error)
{
    QString reason;
    QString result;
    if (mathML.size() > MaximumBytes) {
        reason = tr("the formula is too large");
    } else if (std::unique_ptr<Node> root = parse(mathML, reason)) {
        Writer writer;
        result = writer.write(*root);
        reason = writer.error;
        if (reason.isEmpty() && result.isEmpty())
            reason = tr("the formula is empty");
    }
    // Exactly one of result and reason is non-empty from here on, so callers such as
    // toPlotNotation can test the result alone.
    if (!reason.isEmpty())
        result.clear();
    if (error)
        *error = reason;
    return result;
}

} // namespace KeypadNotation
