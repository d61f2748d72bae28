/*
 * Colours text block by block with a list of regular expression rules and a separate pass for
 * block comments. The constructor fills the list once, and highlightBlock runs it in order, so
 * where two rules match the same characters the later one decides the format. Block comments come
 * last and use the block state to carry an open comment into the next block.
 */
#include "panels/editing/texteditsyntaxhighlighter.h"

#include <QFont>
#include <QStringList>

namespace {

const QStringList cppWords{
    QStringLiteral("char"),     QStringLiteral("class"),     QStringLiteral("const"),
    QStringLiteral("double"),   QStringLiteral("enum"),      QStringLiteral("explicit"),
    QStringLiteral("friend"),   QStringLiteral("inline"),    QStringLiteral("int"),
    QStringLiteral("long"),     QStringLiteral("namespace"), QStringLiteral("operator"),
    QStringLiteral("private"),  QStringLiteral("protected"), QStringLiteral("public"),
    QStringLiteral("short"),    QStringLiteral("signals"),   QStringLiteral("signed"),
    QStringLiteral("slots"),    QStringLiteral("static"),    QStringLiteral("struct"),
    QStringLiteral("template"), QStringLiteral("typedef"),   QStringLiteral("typename"),
    QStringLiteral("union"),    QStringLiteral("unsigned"),  QStringLiteral("virtual"),
    QStringLiteral("void"),     QStringLiteral("volatile")};

// Matching is case-sensitive, so DOCTYPE is coloured only in capitals and the other words only in
// lower case.
const QStringList markupWords{
    QStringLiteral("html"),  QStringLiteral("DOCTYPE"), QStringLiteral("meta"),
    QStringLiteral("name"),  QStringLiteral("link"),    QStringLiteral("title"),
    QStringLiteral("tr"),    QStringLiteral("br"),      QStringLiteral("body"),
    QStringLiteral("lang"),  QStringLiteral("table"),   QStringLiteral("p"),
    QStringLiteral("span"),  QStringLiteral("img"),     QStringLiteral("href"),
    QStringLiteral("media"), QStringLiteral("style"),   QStringLiteral("a"),
    QStringLiteral("td"),    QStringLiteral("head"),    QStringLiteral("script"),
    QStringLiteral("div"),   QStringLiteral("border"),  QStringLiteral("cellpadding"),
    QStringLiteral("width"), QStringLiteral("type"),    QStringLiteral("src")};

QTextCharFormat coloured(const QColor &colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    if (italic)
        format.setFontItalic(true);
    return format;
}

} // namespace

TextEditSyntaxHighlighter::TextEditSyntaxHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    m_keywordFormat = coloured(Qt::darkBlue, true);
    addWordRules(cppWords, m_keywordFormat);
    // Each rule keeps its own copy, so the C++ words stay dark blue.
    m_keywordFormat.setForeground(Qt::darkMagenta);
    addWordRules(markupWords, m_keywordFormat);

    m_classFormat = coloured(Qt::darkMagenta, true);
    // Needs at least one letter after the Q and nothing but letters: QLabel matches, while a lone
    // Q or QVector3D does not.
    addRule(QStringLiteral("\\bQ[A-Za-z]+\\b"), m_classFormat);
    m_lineCommentFormat = coloured(Qt::red);
    addRule(QStringLiteral("//[^\n]*"), m_lineCommentFormat);
    m_blockCommentFormat = coloured(Qt::red);
    m_quotationFormat = coloured(Qt::darkGreen);
    // Greedy, so in "a" + "b" one match runs from the first quote to the last. As it comes after
    // the line comment rule, "see // here" ends up wholly dark green.
    addRule(QStringLiteral("\".*\""), m_quotationFormat);
    m_functionFormat = coloured(Qt::blue, false, true);
    // The lookahead requires the parenthesis but leaves it uncoloured: in foo(1) only foo is
    // matched.
    addRule(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()"), m_functionFormat);

    m_commentStart = QRegExp(QStringLiteral("/\\*"));
    m_commentEnd = QRegExp(QStringLiteral("\\*/"));
}

void TextEditSyntaxHighlighter::addWordRules(const QStringList &words, const QTextCharFormat &format)
{
    // The word boundaries keep int from being coloured inside print.
    for (const QString &word : words)
        addRule(QStringLiteral("\\b") + word + QStringLiteral("\\b"), format);
}

void TextEditSyntaxHighlighter::addRule(const QString &pattern, const QTextCharFormat &format)
{
    m_rules.append({QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp), format});
}

void TextEditSyntaxHighlighter::highlightBlock(const QString &text)
{
    for (const Rule &rule : qAsConst(m_rules)) {
        QRegExp expression(rule.pattern);
        int index = expression.indexIn(text);
        while (index >= 0) {
            const int length = expression.matchedLength();
            setFormat(index, length, rule.format);
            // A pattern that matches nothing would never move on.
            index = expression.indexIn(text, index + qMax(1, length));
        }
    }
    // Set before the comment pass, which changes it to 1 if a comment stays open; otherwise a
    // closed comment would go on colouring the blocks after it.
    setCurrentBlockState(0);
    highlightBlockComments(text);
}

void TextEditSyntaxHighlighter::highlightBlockComments(const QString &text)
{
    int start = 0;
    // State 1 means the previous block ended inside a comment, so this one starts inside it at 0.
    // The first block sees -1 and searches for an opening.
    if (previousBlockState() != 1)
        start = m_commentStart.indexIn(text);
    while (start >= 0) {
        const int end = m_commentEnd.indexIn(text, start);
        int length;
        if (end == -1) {
            setCurrentBlockState(1);
            length = text.length() - start;
        } else {
            length = end - start + m_commentEnd.matchedLength();
        }
        setFormat(start, length, m_blockCommentFormat);
        start = m_commentStart.indexIn(text, start + length);
    }
}
