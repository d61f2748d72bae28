// A text object's blocks written as SVG spans, line by line, and pictures embedded as PNG data.
#include "files/svg/svgcodec.h"

#include "document/btext.h"
#include "document/toolselection.h"
#include "files/svg/svgattributes.h"
#include "files/svg/svgtext.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QXmlStreamWriter>

namespace {

// The width the lines of a text are laid out in: a text without a fixed width is as wide as its
// document.
int lineWidthLimit(BText *text)
{
    return Svg::truncated(text->textWidth() > 0 ? text->textWidth() : text->document()->size().width());
}

bool startsWithListMarker(const QTextBlock &block, bool inTableCell)
{
    QTextList *list = block.textList();
    const bool disc = list && list->format().style() == QTextListFormat::ListDisc;
    return list && !(disc && inTableCell);
}

// Where the first line of the block stands on its baseline, in the text's coordinates.
double baseline(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return 0;
    const QTextLine line = layout->lineAt(0);
    return block.document()->documentLayout()->blockBoundingRect(block).top() + line.y() + line.ascent();
}

bool inTableCell(BText *text)
{
    return text->parentObject() && text->parentObject()->objectType() == ToolSelection::T_TABLECELL;
}

} // namespace

QPointF SvgCodec::splitShiftTakenOff(BText *text, double *widening)
{
    // what the split reads: the font size of the first span written and the top of the first line
    const QTextBlock block = text->document()->begin();
    int fontSize = 0;
    if (startsWithListMarker(block, inTableCell(text)))
        fontSize = QFontInfo(block.charFormat().font()).pixelSize();
    for (QTextBlock::iterator it = block.begin(); fontSize == 0 && !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && !QString(fragment.text()).remove(QChar::LineSeparator).isEmpty())
            fontSize = QFontInfo(fragment.charFormat().font()).pixelSize();
    }
    const int top = SvgText::shownLine(block, lineWidthLimit(text), 0, true).tallestPixelSize;
    if (widening)
        *widening = paragraphWidening(fontSize);
    return -paragraphShift(fontSize, top);
}

void SvgCodec::writeTextBlocks(BText *text, QXmlStreamWriter *writer, bool breakInsideFragments)
{
    QTextDocument *document = text->document();
    const QSizeF size = document->size();
    double widening = 0;
    if (m_writesForParagraphSplit)
        splitShiftTakenOff(text, &widening);
    writer->writeAttribute(QStringLiteral("editwidth"), QString::number(size.width() - widening, 'f', 2));
    writer->writeAttribute(QStringLiteral("editheight"), QString::number(size.height(), 'f', 2));
    writer->writeAttribute(QStringLiteral("forcewidth"), QStringLiteral("0"));
    writer->writeAttribute(QStringLiteral("textdirection"), QStringLiteral("0"));

    const int widthLimit = lineWidthLimit(text);
    const bool inCell = inTableCell(text);
    double y = 0;
    double firstY = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // a paragraph starts as far below the first as it shows, so that a reader placing
        // paragraphs by their first line puts it there
        if (block != document->begin())
            y = firstY + qRound(baseline(block) - baseline(document->begin())) -
                SvgText::shownLine(block, widthLimit, 0, breakInsideFragments).tallestPixelSize;
        // Paragraphs are separated by breaks, so that a reader sees them again; SMART readers
        // take every block's span as a paragraph of its own.
        if (block != document->begin() && m_writesParagraphBreaks)
            writer->writeEmptyElement(QStringLiteral("tbreak"));
        writer->writeStartElement(QStringLiteral("tspan"));
        // AlignAbsolute and justified blocks have no name
        const Qt::Alignment alignment =
            block.blockFormat().alignment() &
            (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
        writer->writeAttribute(QStringLiteral("justification"), Svg::svgAlignments().value(int(alignment)));
        QTextList *list = block.textList();
        const bool disc = list && list->format().style() == QTextListFormat::ListDisc;
        writer->writeAttribute(QStringLiteral("bullet"), disc ? QStringLiteral("1") : QStringLiteral("0"));
        bool listMarker = startsWithListMarker(block, inCell);

        int offset = 0;
        while (true) {
            const SvgText::LineMeasure line =
                SvgText::shownLine(block, widthLimit, offset, breakInsideFragments);
            double x = 1;
            if (alignment & Qt::AlignRight)
                x = widthLimit - line.width;
            else if (alignment & Qt::AlignHCenter)
                x = (widthLimit - line.width) / 2.0;
            y += line.tallestPixelSize;
            if (block == document->begin() && offset == 0)
                firstY = y;
            SvgText::writeTextLine(block, offset, line.breakOffset, line.width, x, y, listMarker, writer);
            listMarker = false;
            // a line break inside the paragraph: readers that join the lines see it again
            const bool lineBreak =
                line.breakOffset > 0 && block.text().at(line.breakOffset - 1) == QChar::LineSeparator;
            if (lineBreak && m_writesParagraphBreaks)
                writer->writeEmptyElement(QStringLiteral("tbreak"));
            if (line.breakOffset <= offset)
                break; // the block ends here
            offset = line.breakOffset;
        }
        writer->writeEndElement();
    }
}

namespace Svg {

void writeImageData(const QImage &image, QXmlStreamWriter *writer)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    writer->writeStartElement(QStringLiteral("image"));
    writer->writeAttribute(QStringLiteral("xlink:href"),
                           QStringLiteral("data:;base64,") + QString::fromLatin1(png.toBase64()));
    writer->writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    writer->writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    writer->writeAttribute(QStringLiteral("width"), QString::number(image.width()));
    writer->writeAttribute(QStringLiteral("height"), QString::number(image.height()));
    writer->writeEndElement();
}

} // namespace Svg
