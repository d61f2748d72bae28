/*
 * Puts named styles into a text's markup, sets the result as its HTML and then adjusts where the
 * text or its paragraphs stand. Both adjustments measure the finished layout, so they run after
 * setHtml(). A text with a baseline property gets only that placement, even if it also has
 * paragraph tops. Each adjustment clears its property first, so it is not applied a second time.
 */
#include "files/svg/applytextstyles.h"

#include "document/btext.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariant>
#include <QtMath>

QString ApplyTextStyles::applyStyles(QString markup, const QMap<QString, QString> &styles,
                                     const QString &objectId)
{
    int at = markup.indexOf(QLatin1Char('#'));
    while (at >= 0) {
        const int end = markup.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            break;
        // The name is what stands between "#" and the next ">". With "color:#f00" stored under
        // "a", style=#a> becomes style="color:#f00">; an unknown name stays in the markup as it
        // was.
        const QString name = markup.mid(at + 1, end - at - 1);
        const auto it = styles.constFind(name);
        if (it == styles.constEnd()) {
            qWarning(
                "BText object (id=%s) contains style named #%s but given styles map does not have such style",
                qPrintable(objectId), qPrintable(name));
            at = markup.indexOf(QLatin1Char('#'), end + 1);
            continue;
        }
        // One reference at a time: a later one stands behind declarations put in before it,
        // which may hold a "#" of their own (a colour).
        const QString style = QLatin1Char('"') + it.value().trimmed() + QLatin1String("\">");
        markup.replace(at, end - at + 1, style);
        at = markup.indexOf(QLatin1Char('#'), at + style.size());
    }
    return markup;
}

void ApplyTextStyles::visit(BObject *object)
{
    auto *text = dynamic_cast<BText *>(object);
    if (!text || !m_styles)
        return;
    const QString markup = applyStyles(text->property("html-src").toString(), *m_styles, text->objectId());
    const bool onBaseline = text->property(baselineProperty).isValid();
    if (onBaseline) {
        // The wrapping width is lifted before the HTML is set, so that the first line measured
        // later has its full natural width.
        text->setWidth(0);
        text->setTextWidth(-1);
    }
    text->setHtml(markup);
    text->setProperty("styled-html-src", markup);
    if (onBaseline)
        placeOnBaseline(text);
    else if (text->property(paragraphTopsProperty).isValid())
        spaceParagraphs(text);
}

namespace {

double firstBaseline(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return 0;
    const QTextLine line = layout->lineAt(0);
    return block.document()->documentLayout()->blockBoundingRect(block).top() + line.y() + line.ascent();
}

} // namespace

void ApplyTextStyles::spaceParagraphs(BText *text)
{
    const QVariantList tops = text->property(paragraphTopsProperty).toList();
    text->setProperty(paragraphTopsProperty, QVariant());
    QTextDocument *document = text->document();
    // Each paragraph needs its entry, and the first is the zero for the others. An empty list
    // returns before first() is called, because a document has at least one block.
    if (tops.size() != document->blockCount() || qIsNaN(tops.first().toDouble()))
        return;
    const double firstTop = tops.first().toDouble();
    QTextBlock block = document->firstBlock().next();
    for (int i = 1; i < tops.size() && block.isValid(); ++i, block = block.next()) {
        const double wanted = tops.at(i).toDouble() - firstTop;
        if (qIsNaN(wanted))
            continue;
        // Measured anew in each round, since margins set before have already moved this paragraph.
        // Wanted 40 below the first line and found at 34, it gets a shift of 6.
        const double shift = wanted - (firstBaseline(block) - firstBaseline(document->firstBlock()));
        // the lines stand a whole pixel apart in the file; the space above a paragraph only grows
        // from what it has, never below none
        if (qAbs(shift) < 1)
            continue;
        QTextBlockFormat format = block.blockFormat();
        const double margin = qMax(0.0, format.topMargin() + shift);
        // qFuzzyCompare is of no use near 0, hence the 1 on both sides. This skips a paragraph
        // that should move up but has no margin left to give.
        if (qFuzzyCompare(margin + 1, format.topMargin() + 1))
            continue;
        format.setTopMargin(margin);
        QTextCursor(block).setBlockFormat(format);
    }
}

void ApplyTextStyles::placeOnBaseline(BText *text)
{
    const QString anchor = text->property(baselineProperty).toString();
    text->setProperty(baselineProperty, QVariant());
    QTextDocument *document = text->document();
    const QTextBlock block = document->firstBlock();
    QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return;
    const QTextLine line = layout->lineAt(0);
    const QPointF blockTop = document->documentLayout()->blockBoundingRect(block).topLeft();
    // With the line starting at 4 and 80 wide, "middle" gives 44 and "end" 84; any other anchor
    // keeps the 4.
    double x = blockTop.x() + line.x();
    if (anchor == QLatin1String("middle"))
        x += line.naturalTextWidth() / 2;
    else if (anchor == QLatin1String("end"))
        x += line.naturalTextWidth();
    const double y = blockTop.y() + line.y() + line.ascent();
    // the move comes first, inside the text's own transform
    text->setTransform(QTransform::fromTranslate(-x, -y) * text->transform());
}
