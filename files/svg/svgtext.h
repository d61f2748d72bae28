#pragma once

#include <QString>

class QTextBlock;
class QXmlStreamReader;
class QXmlStreamWriter;

// The HTML pieces with which SVG text elements become rich text, and the line measure and span
// writer that turn a text block back into SVG lines.
namespace SvgText {

// Opens every paragraph of text read from SVG.
QString paragraphStart();
// The reference that ApplyTextStyles later replaces by the style's declarations.
QString styleReference(const QString &styleName);

void readTextAlign(QXmlStreamReader &reader, QString &buffer);
void insertParagraphAlign(const QString &alignment, QString &html);

struct LineMeasure
{
    int width = 0;
    int tallestPixelSize = 0;
    int breakOffset = 0; // 0: the line runs to the block end
};
// Lays out the line of the block that starts at startOffset within widthLimit.
LineMeasure measureLine(const QTextBlock &block, int widthLimit, int startOffset, bool breakInsideFragments);
// The line of the block that starts at startOffset as the text shows it: the block's own layout
// when it is laid out (lines then break where the reader of the page sees them break), else the
// measure above.
LineMeasure shownLine(const QTextBlock &block, int widthLimit, int startOffset, bool breakInsideFragments);

// Writes one laid-out line of the block from the character offset on as "tspan" elements; returns
// the offset where the next line starts.
int writeTextLine(const QTextBlock &block, int startOffset, int breakOffset, int availableWidth, double x,
                  double y, bool listMarker, QXmlStreamWriter *writer);

} // namespace SvgText
