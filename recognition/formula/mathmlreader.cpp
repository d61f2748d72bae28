/*
 * Turns MathML text into a tree of nodes by recursive descent over an XML stream, stopping at the
 * first fault. The entry function clears the results and checks the length, then a Reader used for
 * that one text takes the first element as the root and calls itself for each element inside. All
 * levels share one stream position, one element count and the caller's error object, so each call
 * must leave the stream on its own element's end. Entities that XML does not define are looked up
 * in a table on the way.
 */
#include "recognition/formula/mathmlreader.h"

#include <QCoreApplication>
#include <QSet>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

namespace MathMLReader {
namespace {

// Free functions have no class to supply a translation context, so it is named here.
QString tr(const char *text)
{
    return QCoreApplication::translate("MathMLReader", text);
}

// The named characters that formulas from outside use most; MathML text has no DTD to declare
// them.
class Entities : public QXmlStreamEntityResolver
{
public:
    // Called by the stream reader for a name it does not know. A name missing from the table gives
    // a null string, which leaves the entity unresolved.
    QString resolveUndeclaredEntity(const QString &name) override
    {
        static const QHash<QString, QString> table{
            {QStringLiteral("InvisibleTimes"), QStringLiteral("\u2062")},
            {QStringLiteral("it"), QStringLiteral("\u2062")},
            {QStringLiteral("ApplyFunction"), QStringLiteral("\u2061")},
            {QStringLiteral("af"), QStringLiteral("\u2061")},
            {QStringLiteral("InvisibleComma"), QStringLiteral("\u2063")},
            {QStringLiteral("minus"), QStringLiteral("\u2212")},
            {QStringLiteral("plus"), QStringLiteral("+")},
            {QStringLiteral("PlusMinus"), QStringLiteral("\u00B1")},
            {QStringLiteral("pm"), QStringLiteral("\u00B1")},
            {QStringLiteral("times"), QStringLiteral("\u00D7")},
            {QStringLiteral("divide"), QStringLiteral("\u00F7")},
            {QStringLiteral("sdot"), QStringLiteral("\u22C5")},
            {QStringLiteral("middot"), QStringLiteral("\u00B7")},
            {QStringLiteral("le"), QStringLiteral("\u2264")},
            {QStringLiteral("ge"), QStringLiteral("\u2265")},
            {QStringLiteral("ne"), QStringLiteral("\u2260")},
            {QStringLiteral("approx"), QStringLiteral("\u2248")},
            {QStringLiteral("infin"), QStringLiteral("\u221E")},
            {QStringLiteral("pi"), QStringLiteral("\u03C0")},
            {QStringLiteral("alpha"), QStringLiteral("\u03B1")},
            {QStringLiteral("beta"), QStringLiteral("\u03B2")},
            {QStringLiteral("gamma"), QStringLiteral("\u03B3")},
            {QStringLiteral("theta"), QStringLiteral("\u03B8")},
            {QStringLiteral("lambda"), QStringLiteral("\u03BB")},
            {QStringLiteral("rarr"), QStringLiteral("\u2192")},
            {QStringLiteral("nbsp"), QStringLiteral("\u00A0")},
        };
        return table.value(name);
    }
};

// How many arguments an element takes; -1 for any number.
int argumentCount(const QString &name)
{
    static const QHash<QString, int> counts{
        {QStringLiteral("msup"), 2},  {QStringLiteral("msub"), 2},       {QStringLiteral("msubsup"), 3},
        {QStringLiteral("mfrac"), 2}, {QStringLiteral("mroot"), 2},      {QStringLiteral("munder"), 2},
        {QStringLiteral("mover"), 2}, {QStringLiteral("munderover"), 3},
    };
    // Elements such as mrow or msqrt are not listed and take any number. The layout fetches the
    // children of scripts, limits and fractions by position without checking, so an element laid
    // out that way must have its count in this table.
    return counts.value(name, -1);
}

// Decides how content is treated: a token keeps its text and drops its child elements, any other
// element keeps its children and refuses text other than whitespace.
bool isToken(const QString &name)
{
    static const QSet<QString> tokens{QStringLiteral("mi"), QStringLiteral("mn"), QStringLiteral("mo"),
                                      QStringLiteral("mtext"), QStringLiteral("ms")};
    return tokens.contains(name);
}

// Token text as MathML shows it: whitespace at the ends dropped, inner runs made one space.
QString collapsed(const QString &text)
{
    return text.simplified();
}

// Serves a single text: neither the stream nor the element count is ever reset. It writes faults
// into the caller's Error, which must outlive it.
class Reader
{
public:
    Reader(const QString &text, Error &error) : m_xml(text), m_error(error)
    {
        m_xml.setEntityResolver(&m_entities);
    }

    bool read(MathMLNode &root)
    {
        // atEnd() is also true after an XML error, so the loops end there and hasError() has to be
        // asked afterwards.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) {
                if (!element(root, 1))
                    return false;
                // Nothing but whitespace and comments may follow.
                while (!m_xml.atEnd()) {
                    // Reading on to the end also brings out XML faults that come after the root.
                    m_xml.readNext();
                    if (m_xml.isStartElement())
                        return fail(tr("There is more than one formula element at the top level"));
                }
            }
        }
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        if (root.name.isEmpty())
            return fail(tr("The text holds no formula"));
        // A bare mrow or mfrac will do as the root too. The stream has reached its end by now, so
        // the root's stored place is reported.
        if (root.name != QLatin1String("math") && !root.name.startsWith(QLatin1Char('m')))
            return fail(tr("The formula does not start with a math element"), root.line, root.column);
        return true;
    }

private:
    // Gives false so that callers can return it directly. Without a place, the stream's present
    // position is used.
    bool fail(const QString &message, int line = -1, int column = -1)
    {
        m_error.message = message;
        m_error.line = line >= 0 ? line : int(m_xml.lineNumber());
        // The stream reader counts columns from 0.
        m_error.column = column >= 0 ? column : int(m_xml.columnNumber()) + 1;
        return false;
    }

    // The reader stands on the element's start; it returns standing on its end.
    bool element(MathMLNode &node, int depth)
    {
        // The name is copied because the stream's view of it does not last beyond the next
        // readNext().
        node.name = m_xml.name().toString();
        node.line = int(m_xml.lineNumber());
        node.column = int(m_xml.columnNumber()) + 1;
        // Tested before any child is read, which bounds the recursion: with the root at depth 1,
        // depth 64 passes and 65 is refused.
        if (depth > MaxDepth)
            return fail(tr("The formula is nested deeper than %1 elements").arg(MaxDepth));
        // Counts the whole formula, including elements inside tokens that are dropped later.
        if (++m_elements > MaxElements)
            return fail(tr("The formula has more than %1 elements").arg(MaxElements));
        for (const QXmlStreamAttribute &attribute : m_xml.attributes())
            node.attributes.insert(attribute.name().toString(), attribute.value().toString());
        const bool token = isToken(node.name);
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            // Each child's call has used up its own end tag, so the end seen here belongs to this
            // element.
            if (m_xml.isEndElement())
                break;
            if (m_xml.isCharacters() && token) {
                // Text can arrive in pieces, for instance around a comment, so it is gathered here
                // and its whitespace collapsed only once the element is complete.
                node.text += m_xml.text();
            } else if (m_xml.isCharacters() && !m_xml.isWhitespace()) {
                return fail(
                    tr("Text \"%1\" stands outside a token element").arg(m_xml.text().trimmed().left(20)));
            } else if (m_xml.isStartElement()) {
                // Children of a token are read in full as well, to move the stream past them; a
                // fault inside them still refuses the formula.
                MathMLNode child;
                if (!element(child, depth + 1))
                    return false;
                // Glyphs and marks inside tokens are not drawn.
                if (!token)
                    node.children.append(child);
            }
        }
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        if (token)
            node.text = collapsed(node.text);
        // The stream now stands at the end tag, so the message is given the place where the
        // element started.
        const int count = argumentCount(node.name);
        if (count >= 0 && node.children.size() != count)
            return fail(tr("The element %1 takes %2 arguments, not %3")
                            .arg(node.name)
                            .arg(count)
                            .arg(node.children.size()),
                        node.line, node.column);
        return true;
    }

    QXmlStreamReader m_xml;
    Entities m_entities;
    Error &m_error;
    int m_elements = 0;
};

} // namespace

// Both results are cleared first, so nothing from an earlier call remains. After a failure root
// may hold part of a tree and must not be used.
bool read(const QString &text, MathMLNode &root, Error &error)
{
    root = MathMLNode();
    error = Error();
    // The limit is in UTF-16 units, as QString counts them, and is tested before any parsing.
    if (text.size() > MaxTextLength) {
        error.message = tr("The formula text is longer than %1 characters").arg(MaxTextLength);
        error.line = 1;
        error.column = 1;
        return false;
    }
    Reader reader(text, error);
    return reader.read(root);
}

} // namespace MathMLReader
