/*
 * Reads the properties common to page elements from a record file and turns the stored fill into a
 * Qt brush. The constructor opens the file and picks one of two readers by the vertex's kind: the
 * layered one also reads position, scale, size, rotation and action, the plain one only the fill.
 * Both write straight into the fields of Element, which keep their defaults where a record is
 * missing or too short. fillBrush() later builds on those fields, and the style functions guard
 * the casts from stored numbers to Qt enums.
 */
#include "import/flipchart/item.h"

#include "import/flipchart/flipchartdata.h"

#include <QDebug>
#include <QLinearGradient>
#include <QRadialGradient>

namespace PrometheanImport {

namespace {

enum ItemTag : qint32 {
    FillStyle = 0x20008,
    GradientDirection = 0x2000e,
    FillColour = 0x430009,
    FillColour2 = 0x43000d,
    Position = 0x1a0002,
    Scale = 0x1a0004,
    NaturalSize = 0x7f0007,
    Rotation = 0x60003,
    ActionId = 0x10002
};

} // namespace

Qt::BrushStyle brushStyleOf(int value)
{
    // The range check comes before the cast; a number outside it, such as -1 or 40, gives NoBrush.
    return value >= Qt::NoBrush && value <= Qt::TexturePattern ? Qt::BrushStyle(value) : Qt::NoBrush;
}

Qt::PenStyle penStyleOf(int value)
{
    return value >= Qt::NoPen && value <= Qt::CustomDashLine ? Qt::PenStyle(value) : Qt::NoPen;
}

Qt::PenCapStyle capStyleOf(int value)
{
    // Qt's cap values are not consecutive (0, 16, 32), so a range check would let undefined ones
    // through; 1 becomes RoundCap.
    switch (value) {
    case Qt::FlatCap:
    case Qt::SquareCap:
        return Qt::PenCapStyle(value);
    default:
        return Qt::RoundCap;
    }
}

Qt::PenJoinStyle joinStyleOf(int value)
{
    switch (value) {
    case Qt::MiterJoin:
    case Qt::BevelJoin:
    case Qt::SvgMiterJoin:
        return Qt::PenJoinStyle(value);
    default:
        return Qt::RoundJoin;
    }
}

Item::Item(const FlipchartVertexPtr &vertex) : Element(vertex)
{
    RecordFile file(vertex.data());
    if (!file.isOpen())
        return;
    if (isLayeredKind(kind()))
        readLayered(file);
    else
        readPlain(file);
}

void Item::readLayered(RecordFile &file)
{
    const QList<qint32> styles = file.readSegmentInts(FillStyle, 1);
    if (!styles.isEmpty())
        fillStyle = styles.last();
    else if (kind() == ShapeKind)
        qDebug().noquote() << QStringLiteral("Shape:") + QString::number(vertexId()) +
                                  QStringLiteral(" has no fill colour");
    const QList<qint32> directions = file.readSegmentInts(GradientDirection, 1);
    if (directions.size() >= 3)
        gradientDirection = directions.at(2);
    // The colours and the position that count are those of the second segment.
    const QByteArray colour = file.readSegmentBytes(FillColour, 4);
    // Two colours of 4 bytes are needed, the second starting at byte 4; with fewer than 8 bytes
    // the default stays.
    if (colour.size() >= 8)
        fillColour = FlipchartColour::fromBytes(colour, 4);
    const QByteArray colour2 = file.readSegmentBytes(FillColour2, 4);
    if (colour2.size() >= 8)
        fillColour2 = FlipchartColour::fromBytes(colour2, 4);
    // A number that is not finite or beyond all reason counts as missing: it keeps its default.
    using FlipchartData::usableOr;
    const QList<double> position = file.readSegmentDoubles(Position, 2);
    if (position.size() >= 4) {
        x = float(usableOr(position.at(2), x));
        y = float(usableOr(position.at(3), y));
    }
    QDataStream &stream = file.stream();
    if (file.seekSegment(Scale)) {
        double sx = 0;
        double sy = 0;
        stream >> sx >> sy; // as a float read takes them, then narrowed
        scaleX = float(usableOr(sx, scaleX));
        scaleY = float(usableOr(sy, scaleY));
    }
    double naturalWidth = 0;
    double naturalHeight = 0;
    if (file.seekSegment(NaturalSize, 2)) {
        // Skips 16 bytes, the size of two 8-byte doubles, to reach the pair that holds the natural
        // size.
        stream.skipRawData(16);
        stream >> naturalWidth >> naturalHeight;
        naturalWidth = usableOr(naturalWidth, 0);
        naturalHeight = usableOr(naturalHeight, 0);
    }
    if (file.seekSegment(Rotation)) {
        double angle = 0;
        stream >> angle;
        rotation = float(usableOr(angle, rotation));
    }
    if (file.seekSegment(ActionId, 4))
        stream >> actionId >> actionValue;
    // Needs the scale and natural size read above: scale 0.5 and natural width 200 give 100.
    // Without either record the product is 0, as both start from 0.
    width = float(usableOr(double(scaleX) * naturalWidth, 0));
    height = float(usableOr(double(scaleY) * naturalHeight, 0));
}

void Item::readPlain(RecordFile &file)
{
    const QList<qint32> styles = file.readSegmentInts(FillStyle, 1);
    // The first style, direction and colour count here, unlike in readLayered(), which takes the
    // last style, the third direction and the second colour.
    if (!styles.isEmpty())
        fillStyle = styles.first();
    const QList<qint32> directions = file.readSegmentInts(GradientDirection, 1);
    if (!directions.isEmpty())
        gradientDirection = directions.first();
    const QByteArray colour = file.readSegmentBytes(FillColour, 4);
    if (colour.size() >= 4)
        fillColour = FlipchartColour::fromBytes(colour, 0);
    const QByteArray colour2 = file.readSegmentBytes(FillColour2, 4);
    if (colour2.size() >= 4)
        fillColour2 = FlipchartColour::fromBytes(colour2, 0);
}

QBrush Item::fillBrush() const
{
    if (fillStyle == 0)
        return QBrush(Qt::NoBrush);
    // The gradient must be told apart first: 25 lies just above Qt::TexturePattern (24), so
    // brushStyleOf() would turn it into no fill.
    if (fillStyle != GradientFill)
        return QBrush(fillColour.toColor(), brushStyleOf(fillStyle));
    // The gradient points span a rectangle from (0, 0) to the item's width and height: at 200 by
    // 100, direction 4 runs from (200, 0) to (0, 100).
    const qreal w = width;
    const qreal h = height;
    auto linear = [&](const QPointF &start, const QPointF &end) {
        QLinearGradient gradient(start, end);
        gradient.setColorAt(0, fillColour.toColor());
        gradient.setColorAt(1, fillColour2.toColor());
        return QBrush(gradient);
    };
    switch (gradientDirection) {
    case 1:
        return linear(QPointF(w / 2, 0), QPointF(w / 2, h));
    case 2:
        return linear(QPointF(0, h / 2), QPointF(w, h / 2));
    case 3:
        return linear(QPointF(0, 0), QPointF(w, h));
    case 4:
        return linear(QPointF(w, 0), QPointF(0, h));
    case 5: {
        QRadialGradient gradient(QPointF(w / 2, h / 2), w / 2);
        gradient.setColorAt(0, fillColour.toColor());
        gradient.setColorAt(1, fillColour2.toColor());
        return QBrush(gradient);
    }
    default:
        return linear(QPointF(h, h), QPointF(h, h));
    }
}

} // namespace PrometheanImport
