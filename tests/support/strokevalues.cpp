/*
 * Builds a table of property values in the text form a stroke stores, so that a test can set each
 * text under its key and compare what comes back. Structured values such as pens, paths and
 * transforms go through the program's own serialisers, while numbers, flags and ids are plain
 * literals. Each row also carries the tool type of the stroke that is to hold the value.
 */
#include "strokevalues.h"

#include "app/services/codecs.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QBrush>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QTransform>

QPainterPath polylinePath(const QList<QPointF> &points)
{
    // value(0) yields the point (0, 0) for an empty list, where at(0) would be out of range; the
    // result is then a path without lines.
    QPainterPath path(points.value(0));
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

namespace {

// Pen inks as a stroke stores them: "PEN", the length of the pen's text, ";" and the text.
QString penInksText(const QPen &pen)
{
    // The length counts QString's UTF-16 units, not bytes: a text of 120 units is stored as
    // "PEN120;" and the text.
    const QString data = writeStreamValue(pen);
    return QStringLiteral("PEN") + QString::number(data.size()) + QLatin1Char(';') + data;
}

// QPixmap needs a running QGuiApplication, so the whole table can only be built once one exists.
QPixmap nib()
{
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::darkGreen);
    return pixmap;
}

} // namespace

QVector<StrokeValue> everyStrokeValue()
{
    const int pen = ToolSelection::T_PEN_PEN;
    const int line = ToolSelection::T_LINE_LINE;
    // The last point repeats the first, because polylinePath leaves its path open and the closing
    // side has to be drawn.
    const QPainterPath triangle = polylinePath({QPointF(0, 0), QPointF(8, 4), QPointF(0, 8), QPointF(0, 0)});
    // In the transform row the translation acts before the scale, so the matrix holds the offsets
    // 60 and 5, not 30 and 10.
    return {
        {"the path", pen, Keys::Path,
         painterPathToString(polylinePath({QPointF(5, 5), QPointF(90, 30), QPointF(40, 70)}))},
        {"the pen", pen, Keys::Pen, writeStreamValue(QPen(QColor(200, 30, 40), 6))},
        {"the brush", pen, Keys::Brush, writeStreamValue(QBrush(QColor(10, 200, 90)))},
        {"the transform", pen, Keys::Transform,
         writeStreamValue(QTransform::fromScale(2, 0.5).translate(30, 10))},
        {"the z value", pen, Keys::ZValue, QStringLiteral("7.25")},
        {"locked", pen, Keys::Locked, QStringLiteral("1")},
        {"replicated", pen, Keys::Replicate, QStringLiteral("1")},
        {"a revealer", pen, Keys::Revealer, QStringLiteral("1")},
        {"the group", pen, Keys::ParentItemId, QStringLiteral("group7")},
        {"the drawing time", pen, Keys::AnimationCreationTime, QStringLiteral("1200")},
        {"the last width", pen, Keys::LastWidth, QStringLiteral("3.5")},
        {"the animation duration", pen, Keys::AnimationDuration, QStringLiteral("2500")},
        {"the circle's centre shown", pen, Keys::CircleShowCenter, QStringLiteral("1")},
        {"the circle's radius shown", pen, Keys::CircleShowRadius, QStringLiteral("1")},
        {"the inscribed circle shown", pen, Keys::TriangleShowInscribedCircle, QStringLiteral("1")},
        {"the opacity", pen, Keys::Opacity, QStringLiteral("0.5")},
        {"a line's rectangle", line, Keys::ShapeInitRect, writeStreamValue(QRectF(10, 20, 80, 40))},
        {"the nib", pen, Keys::Pattern, writeStreamValue(nib())},
        {"a line's points", line, Keys::Points,
         pointListToString({QPointF(1, 2), QPointF(30, 40), QPointF(55, 9)})},
        {"the magic shape", pen, Keys::MagicShape, painterPathToString(triangle)},
        {"the textured line", pen, Keys::TexturedLine, painterPathToString(triangle)},
        {"the pen inks", pen, Keys::PenInks, penInksText(QPen(Qt::blue, 3))},
        {"an arrow's end markers", ToolSelection::T_LINE_ARROW, Keys::EndMarkers,
         QStringLiteral("2;") + painterPathToString(triangle)},
        {"the stroke it was erased from", pen, Keys::AnimationEraserParent, QStringLiteral("erased3")},
        {"a brush stroke's end width", ToolSelection::T_PEN_CHINESE_BRUSH, Keys::EndStrokeWidth,
         QStringLiteral("2.5")},
        {"an empty link", pen, Keys::Hyperlink, QString(QLatin1String(""))},
    };
}
