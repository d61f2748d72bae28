/*
 * Reads a text element's data record into laid-out segments and rich text, then splits the rich
 * text into styled runs. The segments come first, because the line breaks are found by matching
 * them against the runs and the HTML. Parsing also sets the process-wide body defaults, which
 * fitting the text to its box uses later. Debug copies of the segments and of the final HTML are
 * written beside the record's path.
 */
#include "import/flipchart/textitem.h"

#include "import/flipchart/flipchartdata.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace PrometheanImport {

namespace {

// Tags looked up in the record: rectangles are read as groups of four doubles, positions as pairs,
// and the two texts as strings.
enum TextitemTag : qint32 {
    SegmentText = 0xa0006,
    SegmentRect = 0x7f0002,
    SegmentPosition = 0x1a0003,
    RichText = 0xa0005
};

// An existing file is overwritten; if the file cannot be opened, the text is dropped without a
// message, so debug output cannot stop an import.
void writeLocal(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toLocal8Bit());
}

} // namespace

TextItem::TextItem(const FlipchartVertexPtr &element, const FlipchartVertexPtr &data) : Item(element)
{
    RecordFile file(data.data());
    if (file.isOpen()) {
        const QString prefix = file.path();
        readSegments(file);
        writeDebugFiles(prefix, true);
        // parseRichText() must run before insertLineBreaks(): the run offsets it stores refer to
        // the HTML before any "<br/>" is inserted.
        if (file.seekSegment(RichText, 2)) {
            file.stream() >> html;
            parseRichText();
            insertLineBreaks();
        }
        writeDebugFiles(prefix, false);
    }
    imagePath = QDir::fromNativeSeparators(QDir(recordFolder()).absolutePath()) + QLatin1Char('/') +
                QString::number(vertexId()) + QStringLiteral("_text.png");
}

// Rectangles and positions carry no reference to their text and are paired with it by index, so
// the texts must be read first. Surplus numbers without a segment are ignored.
void TextItem::readSegments(RecordFile &file)
{
    QDataStream &stream = file.stream();
    for (qint64 position : file.segmentPositions(SegmentText)) {
        if (!file.seekValue(position, 2))
            continue;
        SpanTextSegment segment;
        stream >> segment.text;
        spanTextSegments.append(segment);
    }
    // Four doubles per segment: left, top, width and height. Values 4 to 7 thus belong to segment
    // 1.
    const QList<double> rects = file.readSegmentDoubles(SegmentRect, 4, 2);
    for (int k = 0; k + 3 < rects.size() && k / 4 < spanTextSegments.size(); k += 4) {
        // A rectangle with a number beyond all reason is missing.
        if (!std::all_of(rects.begin() + k, rects.begin() + k + 4, FlipchartData::isUsable))
            continue;
        SpanTextSegment &segment = spanTextSegments[k / 4];
        segment.left = FlipchartData::roundedHalfUp(rects.at(k));
        segment.top = FlipchartData::roundedHalfUp(rects.at(k + 1));
        // The right and bottom edges are inclusive: left 10 and width 5 give right 14. The sum is
        // made in 64 bits before it is narrowed.
        segment.right = qint32(qint64(segment.left) + FlipchartData::roundedHalfUp(rects.at(k + 2)) - 1);
        segment.bottom = qint32(qint64(segment.top) + FlipchartData::roundedHalfUp(rects.at(k + 3)) - 1);
    }
    const QList<double> positions = file.readSegmentDoubles(SegmentPosition, 2);
    for (int k = 0; k + 1 < positions.size() && k / 2 < spanTextSegments.size(); k += 2) {
        // An unusable pair leaves the segment at its initial 0, 0 without shifting the pairs that
        // follow.
        if (!FlipchartData::isUsable(positions.at(k)) || !FlipchartData::isUsable(positions.at(k + 1)))
            continue;
        spanTextSegments[k / 2].x = positions.at(k);
        spanTextSegments[k / 2].y = positions.at(k + 1);
    }
}

void TextItem::writeDebugFiles(const QString &prefix, bool segments) const
{
    if (!segments) {
        writeLocal(prefix + QStringLiteral("_debug.html"), html);
        return;
    }
    QString lines;
    for (const SpanTextSegment &segment : spanTextSegments)
        lines += segment.text + QStringLiteral(" (") + QString::number(segment.x, 'g', 6) +
                 QStringLiteral(", ") + QString::number(segment.y, 'g', 6) + QStringLiteral(")\n");
    writeLocal(prefix + QStringLiteral("_debug.txt"), lines);
}

void TextItem::parseRichText()
{
    QXmlStreamReader reader(html);
    while (!reader.atEnd()) {
        reader.readNext();
        qDebug().noquote() << QStringLiteral("XML found: ") +
                                  FlipchartData::loggedName(reader.name().toString());
        if (!reader.isStartElement())
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("body")) {
            if (reader.attributes().hasAttribute(QLatin1String("style"))) {
                BodyDefaults &body = bodyDefaults();
                // Cleared first, so that no value of an earlier text's body lingers. A body
                // without a style attribute leaves the earlier defaults in force.
                body = BodyDefaults();
                body.style = reader.attributes().value(QLatin1String("style")).toString();
                body.parse(body.style);
            }
            continue;
        }
        if (name != QLatin1String("p") && name != QLatin1String("span") && name != QLatin1String("li"))
            continue;
        // The attributes and the offset must be taken before readElementText(), which moves the
        // reader on to the element's end tag.
        const QString style = reader.attributes().value(QLatin1String("style")).toString();
        const QString align = reader.attributes().value(QLatin1String("align")).toString();
        const qint64 offset = reader.characterOffset();
        // This also consumes nested elements: a "p" holding two "span" elements becomes one run
        // with the style of the "p", and the spans get no runs of their own.
        const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        if (text.isEmpty())
            continue;
        // Searching from just behind the start tag skips equal text further up. The decoded text
        // may differ from the markup: "a &amp; b" is read as "a & b", which is not found there, so
        // start becomes -1.
        const qint64 start = html.indexOf(text, int(qMin<qint64>(offset, html.size())));
        qDebug().noquote() << QStringLiteral("XML content found: ") + FlipchartData::loggedName(text);
        StyleRun run(style, text, start);
        if (!align.isEmpty())
            run.align = align;
        styleRuns.append(run);
    }
    // A parse error ends the loop, but the runs gathered before it are kept.
    if (reader.hasError())
        qDebug().noquote() << QStringLiteral("Cannot read the text within the flipchart file:") << vertexId()
                           << QStringLiteral("(Error string:") << reader.errorString();
}

} // namespace PrometheanImport
