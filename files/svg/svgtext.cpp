/*
 * Builds the HTML pieces that SVG text is read into, and turns a laid-out text block back into
 * tspan elements line by line. For writing, measureLine() or shownLine() finds where the line from
 * a given offset ends, and writeTextLine() writes it and returns the offset for the next one. All
 * three count offsets from the block's start and share one convention: a breakOffset of 0 means
 * that the line runs to the block's end. Since block.length() counts the paragraph separator too,
 * the text itself ends at length() - 1.
 */
#include "files/svg/svgtext.h"

#include "files/svg/svgattributes.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtMath>

namespace SvgText {

QString paragraphStart()
{
    return QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                          "text-indent:0px; white-space:pre-wrap;\">");
}

QString styleReference(const QString &styleName)
{
    return QStringLiteral("<span style=#") + styleName + QLatin1Char('>');
}

// Looks only at the element the reader stands on and does not advance it. Without the attribute
// the buffer stays as it is.
void readTextAlign(QXmlStreamReader &reader, QString &buffer)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(QStringLiteral("text-align")))
        return;
    insertParagraphAlign(Svg::svgToCssName(attributes.value(QStringLiteral("text-align")).toString()),
                         buffer);
}

void insertParagraphAlign(const QString &alignment, QString &html)
{
    // The paragraph opened last is the one being filled. The space in the pattern matches what
    // paragraphStart() writes.
    const int at = html.lastIndexOf(QLatin1String("<p "));
    if (at < 0)
        return; // no paragraph to align
    // Three characters further is just behind the tag name and its space, so the alignment lands
    // before the style attribute.
    html.insert(at + 3, QStringLiteral("align=") + alignment + QLatin1Char(' '));
}

namespace {

int textWidth(const QString &text, const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

// Adds up whole fragments while they fit and stops at a line break or at the first piece that does
// not. With a limit of 100, no breaking inside, and fragments 60 and 70 wide at offsets 0 to 10
// and 10 to 20, the first call gives width 60 and breakOffset 10; the call from 10 gives width 70
// and breakOffset 0.
LineMeasure measureLine(const QTextBlock &block, int widthLimit, int startOffset, bool breakInsideFragments)
{
    LineMeasure line;
    const int blockStart = block.position();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const int fragmentStart = fragment.position() - blockStart;
        const int fragmentEnd = fragmentStart + fragment.length();
        if (fragmentEnd <= startOffset)
            continue;
        // A line may start in the middle of a fragment when the line before was broken inside it.
        const int from = qMax(startOffset, fragmentStart);
        QString text = fragment.text().mid(from - fragmentStart);
        // a line break inside the paragraph ends the line; the next one starts after it
        const int separator = text.indexOf(QChar::LineSeparator);
        if (separator >= 0)
            text.truncate(separator);
        // With from at 5 and the break 3 characters on, the piece ends at 9, one past the break,
        // so the next line does not meet the same break again.
        const int pieceEnd = separator >= 0 ? from + separator + 1 : fragmentEnd;
        const QFont font = fragment.charFormat().font();
        const int width = textWidth(text, font);
        const int pixelSize = QFontInfo(font).pixelSize();
        if (line.width + width <= widthLimit) {
            line.width += width;
            // A break with no text before it sets the height only while nothing else has, so an
            // empty line still gets the height of its font.
            if (!text.isEmpty() || line.tallestPixelSize == 0)
                line.tallestPixelSize = qMax(line.tallestPixelSize, pixelSize);
            if (separator < 0)
                continue;
            // A break that is the last character of the block gives 0: no further line is reported
            // after it.
            line.breakOffset = pieceEnd >= block.length() - 1 ? 0 : pieceEnd;
            return line;
        }
        if (breakInsideFragments) {
            int fits = 0;
            // Each prefix is measured whole, because the widths of single characters need not add
            // up to the width of the text.
            for (int count = 1; count <= text.size(); ++count) {
                if (line.width + textWidth(text.left(count), font) > widthLimit)
                    break;
                fits = count;
            }
            // A line takes at least one character, so that every line moves on.
            if (fits == 0 && line.width == 0)
                fits = 1;
            if (fits > 0) {
                line.width += textWidth(text.left(fits), font);
                line.tallestPixelSize = qMax(line.tallestPixelSize, pixelSize);
            }
            // When nothing fits behind earlier fragments, fits is 0 and the next line starts with
            // this fragment.
            line.breakOffset = from + fits;
        } else {
            // the fragment goes on the next line; a fragment alone on its line is kept whole
            if (from == startOffset) {
                line.width += width;
                line.tallestPixelSize = qMax(line.tallestPixelSize, pixelSize);
                line.breakOffset = pieceEnd;
            } else {
                line.breakOffset = from;
            }
        }
        // An end at or past the last character is reported as 0, like a line that fits entirely.
        if (line.breakOffset >= block.length() - 1)
            line.breakOffset = 0;
        return line;
    }
    // Reached when every remaining fragment fitted or there was none, so breakOffset is still 0.
    return line;
}

LineMeasure shownLine(const QTextBlock &block, int widthLimit, int startOffset, bool breakInsideFragments)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return measureLine(block, widthLimit, startOffset, breakInsideFragments);
    const QTextLine shown = layout->lineForTextPosition(startOffset);
    // An offset that is not the start of a shown line comes from lines broken differently from the
    // layout, so the layout's line would not match it.
    if (!shown.isValid() || shown.textStart() != startOffset)
        return measureLine(block, widthLimit, startOffset, breakInsideFragments);
    LineMeasure line;
    const int end = shown.textStart() + shown.textLength();
    // Rounded up so that the whole-number width is not smaller than the shown one.
    line.width = qCeil(shown.naturalTextWidth());
    line.breakOffset = shown.lineNumber() + 1 < layout->lineCount() && end < block.length() - 1 ? end : 0;
    const int blockStart = block.position();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        // Only the part of the fragment on this line counts: for a line from 10 to 20, a fragment
        // from 5 to 14 gives 10 to 14.
        const int from = qMax(startOffset, fragment.position() - blockStart);
        const int to = qMin(end, fragment.position() - blockStart + fragment.length());
        if (to <= from)
            continue;
        const QString text = fragment.text().mid(from - (fragment.position() - blockStart), to - from);
        // a line break alone counts only where nothing else stands on the line
        if (!QString(text).remove(QChar::LineSeparator).isEmpty() || line.tallestPixelSize == 0)
            line.tallestPixelSize =
                qMax(line.tallestPixelSize, QFontInfo(fragment.charFormat().font()).pixelSize());
    }
    return line;
}

namespace {

// Without a position the span continues where the text before it ended. The textLength comes from
// the same font measure that measureLine() uses.
void writeSpan(QXmlStreamWriter *writer, const QString &text, const QTextCharFormat &format,
               bool withPosition, double x, double y)
{
    const QFont font = format.font();
    writer->writeStartElement(QStringLiteral("tspan"));
    if (withPosition) {
        writer->writeAttribute(QStringLiteral("x"), QString::number(x, 'f', 2));
        writer->writeAttribute(QStringLiteral("y"), QString::number(y, 'f', 2));
    }
    writer->writeAttribute(QStringLiteral("textLength"), QString::number(textWidth(text, font)));
    writer->writeAttribute(QStringLiteral("font-family"), font.family());
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() would be -1.
    writer->writeAttribute(QStringLiteral("font-size"), QString::number(QFontInfo(font).pixelSize(), 'f', 2));
    if (font.underline())
        writer->writeAttribute(QStringLiteral("text-decoration"), QStringLiteral("underline"));
    if (font.italic())
        writer->writeAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
    if (font.weight() == QFont::Bold)
        writer->writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
    const QColor color = format.foreground().color();
    writer->writeAttribute(QStringLiteral("fill"), color.name());
    // color.name() carries no alpha, so transparency needs an attribute of its own.
    if (color.alpha() < 255)
        writer->writeAttribute(QStringLiteral("fill-opacity"), QString::number(color.alphaF(), 'g', 3));
    writer->writeCharacters(text);
    writer->writeEndElement();
}

// The marker of a list item and the indent that puts it in its column.
QString listMarker(const QTextBlock &block, QTextList *list, double &indent)
{
    const QTextListFormat format = list->format();
    const QFont font = block.charFormat().font();
    if (format.style() == QTextListFormat::ListDisc) {
        indent = format.indent() * block.document()->indentWidth();
        return QStringLiteral("\u00b7 ");
    }
    if (format.style() == QTextListFormat::ListDecimal) {
        const QString marker = QString::number(list->itemNumber(block) + 1) + QStringLiteral(". ");
        // Numbers are aligned on the right: in a list of 12 items, the marker of item 3 is moved
        // by the width of "12. " less that of "3. ".
        const QString widest = QString::number(list->count()) + QStringLiteral(". ");
        indent = textWidth(widest, font) - textWidth(marker, font);
        return marker;
    }
    // Other list styles get no marker, and indent keeps the caller's value.
    return QString();
}

} // namespace

int writeTextLine(const QTextBlock &block, int startOffset, int breakOffset, int availableWidth, double x,
                  double y, bool listMarkerPending, QXmlStreamWriter *writer)
{
    Q_UNUSED(availableWidth)
    const int blockStart = block.position();
    // Leaves out the paragraph separator. This is also the return value, so after the last line
    // the caller gets length() - 1.
    const int lineEnd = breakOffset > 0 ? breakOffset : block.length() - 1;
    writer->writeStartElement(QStringLiteral("tspan"));
    double indent = 0;
    bool positioned = false;
    if (listMarkerPending && block.textList()) {
        const QString marker = listMarker(block, block.textList(), indent);
        if (!marker.isEmpty()) {
            QTextCharFormat format = block.charFormat();
            // In the Symbol font the character that listMarker() gives for a disc is the round
            // bullet.
            if (block.textList()->format().style() == QTextListFormat::ListDisc)
                format.setFontFamily(QStringLiteral("Symbol"));
            writeSpan(writer, marker, format, true, x + indent, y);
            // On a line starting at offset 0, the text behind the marker then gets no position and
            // follows it directly.
            positioned = true;
        }
    }
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const int fragmentStart = fragment.position() - blockStart;
        const int fragmentEnd = fragmentStart + fragment.length();
        if (fragmentEnd <= startOffset)
            continue;
        // Fragments come in text order, so none after this one can belong to the line.
        if (fragmentStart >= lineEnd)
            break;
        const int from = qMax(startOffset, fragmentStart);
        const int to = qMin(lineEnd, fragmentEnd);
        const QString text =
            fragment.text().mid(from - fragmentStart, to - from).remove(QChar::LineSeparator);
        if (text.isEmpty())
            continue; // the line break itself: the next line's position tells it
        const bool withPosition = !positioned || startOffset > 0;
        writeSpan(writer, text, fragment.charFormat(), withPosition, x + indent, y);
        positioned = true;
    }
    writer->writeEndElement();
    return lineEnd;
}

} // namespace SvgText
