// Where a flipchart text's lines break, and how it is fitted into the element's box.
#include "import/flipchart/textitem.h"

#include <QFont>
#include <QMap>
#include <QRegularExpression>
#include <QTextDocument>

#include <functional>
#include <set>

namespace PrometheanImport {

namespace {

const QLatin1String paragraphEnd("</p></body></html>");

// The text as the rich-text engine escapes it in its HTML export: what lies between the last ">"
// before the end of the last paragraph and that end.
QString htmlForm(const QString &text)
{
    QTextDocument document;
    document.setPlainText(text);
    const QString exported = document.toHtml();
    const int end = exported.lastIndexOf(paragraphEnd);
    if (end < 0)
        return QString();
    const int open = exported.lastIndexOf(QLatin1Char('>'), end - 1);
    return exported.mid(open + 1, end - open - 1);
}

QString escapedWord(QString word)
{
    static const QString special = QStringLiteral("\\+$^-{}[]().*?|<>");
    for (const QChar c : special)
        word.replace(c, QStringLiteral("\\") + c);
    return word;
}

// "\s*" w1 "\s+" w2 ... wn "\s*"; empty when the text has no words.
QString wordPattern(const QString &segmentText)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList words = htmlForm(segmentText).split(space, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    QStringList escaped;
    for (const QString &word : words)
        escaped.append(escapedWord(word));
    return QStringLiteral("\\s*") + escaped.join(QStringLiteral("\\s+")) + QStringLiteral("\\s*");
}

// Replaces every "<key>" followed by a value with "<key>" followed by what scaled gives for it.
QString scaled(const QString &html, const QString &key, const std::set<qint16> &values,
               const std::function<qint16(qint16)> &scale)
{
    QString result = html;
    for (qint16 value : values)
        result.replace(key + QString::number(value), key + QString::number(scale(value)));
    return result;
}

qint16 truncated16(float value)
{
    return qint16(qBound(-32768.0f, value, 32767.0f));
}

} // namespace

void TextItem::insertLineBreaks()
{
    QMap<int, QString> breaks;
    const int lastSegment = spanTextSegments.size() - 1;
    int matched = 0;
    for (const StyleRun &run : qAsConst(styleRuns)) {
        QString accumulated;
        int runPos = 0;
        int htmlPos = int(run.start); // the low 32 bits, as the search takes them
        for (int j = matched; j < lastSegment; ++j) {
            const QString pattern = wordPattern(spanTextSegments.at(j).text);
            if (pattern.isEmpty())
                continue;
            const QRegularExpression expression(pattern);
            const QRegularExpressionMatch inRun = expression.match(run.text, runPos);
            const QRegularExpressionMatch inHtml = expression.match(html, htmlPos);
            if (!inRun.hasMatch() || !inHtml.hasMatch())
                break;
            accumulated += inRun.captured();
            runPos = inRun.capturedEnd() - 1;
            htmlPos = inHtml.capturedEnd() - 1;
            ++matched;
            if (run.text == accumulated || run.text.size() < accumulated.size())
                break;
            if (spanTextSegments.at(j + 1).y > spanTextSegments.at(j).y &&
                !breaks.contains(inHtml.capturedEnd()))
                breaks.insert(inHtml.capturedEnd(), QStringLiteral("<br/>"));
        }
    }
    for (auto it = breaks.constEnd(); it != breaks.constBegin();) {
        --it;
        html.insert(it.key(), it.value());
    }
}

QSizeF TextItem::measure(const QString &html)
{
    QTextDocument document;
    document.setDefaultFont(QFont());
    document.setHtml(html);
    return document.size();
}

QString TextItem::fitHtml() const
{
    QString result = html;
    const QSizeF initial = measure(html);
    std::set<qint16> weights;
    std::set<qint16> sizes;
    for (const StyleRun &run : styleRuns) {
        if (run.fontWeight > 0)
            weights.insert(run.fontWeight);
        if (run.fontSize > 0)
            sizes.insert(run.fontSize);
    }
    if (bodyDefaults().fontWeight > 0)
        weights.insert(bodyDefaults().fontWeight);
    if (bodyDefaults().fontSize > 0)
        sizes.insert(bodyDefaults().fontSize);

    if (initial.width() > width) {
        // Single precision on purpose: the steps are those of the factor as a float.
        for (float f = 0.875f; f >= 0.0f; f -= 0.125f) {
            result = scaled(html, QStringLiteral("font-weight:"), weights,
                            [f](qint16 w) { return qMax<qint16>(0, truncated16(float(w) * f)); });
            if (measure(result).width() < width)
                break;
        }
    }
    const QString base = result;
    if (initial.height() > 1.1 * double(height)) {
        for (float f = 0.9f; f >= 0.2f; f -= 0.1f) {
            result = scaled(base, QStringLiteral("font-size:"), sizes,
                            [f](qint16 s) { return qMax<qint16>(10, truncated16(float(s) * f)); });
            if (measure(result).height() < 1.1 * double(height))
                break;
        }
    }
    return result;
}

} // namespace PrometheanImport
