/*
 * Builds a drawn outline from two records: the element's own gives the line's look, and the data
 * vertex's gives the points. The constructor reads both and then decides whether the outline is
 * closed, which needs the points in place. The stored codes become Qt styles only when a pen is
 * asked for.
 */
#include "import/flipchart/shapeitem.h"

#include "import/flipchart/flipchartdata.h"

#include <QLineF>

namespace PrometheanImport {

namespace {

enum ShapeitemTag : qint32 {
    LineWidth = 0x30003,
    LineStyle = 0x20004,
    CapStyle = 0x20005,
    JoinStyle = 0x20006,
    KeepUnrotated = 0x10036,
    LineColour = 0x430007,
    StartCode = 0x2003d,
    EndCode = 0x2003e,
    Points = 0x7f0004
};

} // namespace

ShapeItem::ShapeItem(const FlipchartVertexPtr &element, const FlipchartVertexPtr &data) : Item(element)
{
    readLine();
    readPoints(data);
    closed = isClosed(ClosedThreshold);
}

void ShapeItem::readLine()
{
    RecordFile file(vertex.data());
    if (!file.isOpen())
        return;
    QDataStream &stream = file.stream();
    // With n = 1 each segment gives one byte, so index 1 is the second value found; with fewer
    // than two, the default width stays.
    const QByteArray widths = file.readSegmentBytes(LineWidth, 1);
    if (widths.size() >= 2)
        lineWidth = quint8(widths.at(1));
    // The third value found is the one that counts, so fewer than three leave the default style.
    const QList<qint16> styles = file.readSegmentShorts(LineStyle, 1);
    if (styles.size() >= 3)
        lineStyle = styles.at(2);
    if (file.seekSegment(CapStyle))
        stream >> capStyle;
    if (file.seekSegment(JoinStyle))
        stream >> joinStyle;
    if (file.seekSegment(KeepUnrotated)) {
        quint8 keep = 0;
        stream >> keep;
        keepUnrotated = keep != 0;
    }
    // Each segment gives four bytes, so offset 4 is where the second colour starts, and the test
    // for 8 bytes covers all that fromBytes reads.
    const QByteArray colour = file.readSegmentBytes(LineColour, 4);
    if (colour.size() >= 8)
        lineColour = FlipchartColour::fromBytes(colour, 4);
    if (file.seekSegment(StartCode))
        stream >> startCode;
    if (file.seekSegment(EndCode))
        stream >> endCode;
}

void ShapeItem::readPoints(const FlipchartVertexPtr &data)
{
    RecordFile file(data.data());
    if (!file.seekSegment(Points))
        return;
    QDataStream &stream = file.stream();
    qint16 format = 0;
    qint32 unused = 0;
    qint32 count = 0;
    stream >> format;
    // Format 2 has an extra int ahead of the count, which format 1 lacks. Any other format leaves
    // the outline without points.
    if (format == 2)
        stream >> unused >> count >> unused;
    else if (format == 1)
        stream >> count >> unused;
    else
        return;
    // Each point takes 16 bytes: a count beyond what the file holds stops at its end.
    for (qint32 i = 0; i < count && !stream.atEnd(); ++i) {
        double px = 0;
        double py = 0;
        stream >> px >> py;
        // A pair cut off by the end of the file is dropped, not added as a half-read point.
        if (stream.status() != QDataStream::Ok)
            break;
        // A point beyond all reason is missing from the outline.
        if (FlipchartData::isUsable(px) && FlipchartData::isUsable(py))
            points.append(QPointF(px, py));
    }
}

bool ShapeItem::isClosed(double threshold) const
{
    // The size test comes first because an empty list has no first or last point. Ends at (0,0)
    // and (3,4) are 5 apart, which is closed for a threshold of 6 but not for 5.
    return points.size() >= 2 && QLineF(points.first(), points.last()).length() < threshold;
}

QPen ShapeItem::pen() const
{
    // Only the brush and the width given here last; style, cap and join are replaced by the
    // setters below.
    QPen result(QBrush(lineColour.toColor(), Qt::SolidPattern), lineWidth, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin);
    result.setStyle(penStyleOf(lineStyle));
    result.setCapStyle(capStyleOf(capStyle));
    result.setJoinStyle(joinStyleOf(joinStyle));
    return result;
}

LineItem::LineItem(const FlipchartVertexPtr &element, const FlipchartVertexPtr &data)
    : ShapeItem(element, data)
{
    // The base constructor has already set closed from the points. Clearing it afterwards keeps a
    // line open even when its ends meet.
    closed = false;
}

} // namespace PrometheanImport
