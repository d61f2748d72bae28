#pragma once

#include <QRegExp>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

class QTextDocument;

// Colours source-like text while a text object flagged for it is edited: C++ keywords, mark-up
// words, Q class names, comments, quoted strings and function names.
class TextEditSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit TextEditSyntaxHighlighter(QTextDocument *document = nullptr);

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Rule
    {
        QRegExp pattern;
        QTextCharFormat format;
    };
    void addWordRules(const QStringList &words, const QTextCharFormat &format);
    void addRule(const QString &pattern, const QTextCharFormat &format);
    void highlightBlockComments(const QString &text);

    QVector<Rule> m_rules;
    QTextCharFormat m_keywordFormat;
    QTextCharFormat m_classFormat;
    QTextCharFormat m_lineCommentFormat;
    QTextCharFormat m_blockCommentFormat;
    QTextCharFormat m_quotationFormat;
    QTextCharFormat m_functionFormat;
    QRegExp m_commentStart;
    QRegExp m_commentEnd;
};
