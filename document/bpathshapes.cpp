/*
 * Builds the outlines of drawable shapes as painter paths: line kinds, polygons, arcs and
 * flowchart symbols. Each function turns its arguments into a new QPainterPath in the same
 * coordinates and keeps no changing state, so calls need no order. Many straight-sided shapes go
 * through one polygon helper, and some mirrored or flipped variants map the finished path rather
 * than listing other corners. Line kinds run from the rectangle's top-left to its bottom-right, so
 * a negative width or height gives the direction and normalizing the rectangle first would lose
 * it.
 */
#include "document/bpathshapes.h"

#include <QTransform>
#include <QVector>
#include <QtMath>

namespace PathShapes {

namespace {

// The first point has to be a move-to, or the outline would start with a line from the origin. The
// final edge comes from closeSubpath, so callers list each corner once.
QPainterPath closedPolygon(const QVector<QPointF> &points)
{
    QPainterPath path;
    for (const QPointF &p : points) {
        if (path.elementCount() == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// Angles run counter-clockwise from the right, as in Qt's arcs. The sine is subtracted because y
// grows downwards: 90 degrees gives the point straight above the centre.
QPointF onCircle(const QPointF &centre, double radius, double degrees)
{
    const double t = qDegreesToRadians(degrees);
    return QPointF(centre.x() + radius * qCos(t), centre.y() - radius * qSin(t));
}

// Mirror about the rectangle's vertical mid-line: x -> 2x + w - x'.
QPainterPath mirrored(const QPainterPath &path, const QRectF &r)
{
    // The shift puts the path back over the rectangle after x is negated: with x = 10 and w = 100,
    // the left edge 10 maps to 110 and 110 maps to 10.
    return QTransform(-1, 0, 0, 1, 2 * r.x() + r.width(), 0).map(path);
}

// Flip about the horizontal line y = axis: y -> 2 axis - y'.
QPainterPath flipped(const QPainterPath &path, double axis)
{
    return QTransform(1, 0, 0, -1, 0, 2 * axis).map(path);
}

} // namespace

// Two separate strokes from the end of the line, each barb leaning 30 degrees off the shaft. A
// line of no length has no direction and gives an empty path.
QPainterPath arrowHead(const QLineF &line, double size)
{
    QPainterPath path;
    const double length = line.length();
    if (length <= 0)
        return path;
    const double dx = line.dx();
    const double dy = line.dy();
    // Rounding can push the quotient just past 1, where the arc cosine is not a number, hence the
    // bound. The arc cosine covers only half a turn, so the sign of dy picks the other half.
    double a = qAcos(qBound(-1.0, dx / length, 1.0));
    if (dy >= 0)
        a = 2 * M_PI - a;
    const QPointF tip = line.p2();
    // For a line to the right, a is a full turn, so the barbs end 0.87 of the size behind the tip
    // and half the size above and below it.
    const QPointF barb1(tip.x() - size * qSin(a + M_PI / 3), tip.y() - size * qCos(a + M_PI / 3));
    const QPointF barb2(tip.x() - size * qSin(a + M_PI - M_PI / 3),
                        tip.y() - size * qCos(a + M_PI - M_PI / 3));
    path.moveTo(tip);
    path.lineTo(barb1);
    path.moveTo(tip);
    path.lineTo(barb2);
    return path;
}

// The control point is the top-right corner, so the curve leaves horizontally and arrives
// vertically.
QPainterPath arcLine(const QRectF &r)
{
    QPainterPath path(r.topLeft());
    path.quadTo(QPointF(r.x() + r.width(), r.y()), r.bottomRight());
    return path;
}

QPainterPath arrowLine(const QRectF &r, double penWidth)
{
    // The head grows with the whole part of the pen width: a width of 2.7 gives a size of 17.
    QPainterPath path = arrowHead(QLineF(r.topLeft(), r.bottomRight()), int(penWidth) + 15);
    path.moveTo(r.topLeft());
    path.lineTo(r.bottomRight());
    return path;
}

QPainterPath dotLine(const QRectF &r)
{
    QPainterPath path(r.topLeft());
    path.lineTo(r.bottomRight());
    return path;
}

QPainterPath line(const QRectF &r, bool mirror)
{
    if (!mirror)
        return dotLine(r);
    QPainterPath path(QPointF(r.x(), r.y() + r.height()));
    path.lineTo(r.x() + r.width(), r.y());
    return path;
}

QPainterPath parallelLines(const QRectF &r, double penWidth)
{
    // The gap widens with the pen so that thick lines stay apart: a width of 1.5 gives 11.
    const int gap = int(2 * penWidth + 8);
    const QLineF segment(r.topLeft(), r.bottomRight());
    const double angle = segment.angle();
    // A steep line is shifted sideways and a flat one downwards; shifting a vertical line
    // downwards would only lay it over itself. Exactly 45 degrees counts as flat. The second line
    // leaves the rectangle by the gap.
    const bool steep = (angle > 45 && angle < 135) || (angle > 225 && angle < 315);
    const QPointF offset = steep ? QPointF(gap, 0) : QPointF(0, gap);
    QPainterPath path(segment.p1());
    path.lineTo(segment.p2());
    path.moveTo(segment.p1() + offset);
    path.lineTo(segment.p2() + offset);
    return path;
}

// The end rings are centred on the corners, so they reach beyond the rectangle by their radius.
QPainterPath segmentLine(const QRectF &r, double penWidth)
{
    const double radius = penWidth + 2;
    QPainterPath path(r.topLeft());
    path.lineTo(r.bottomRight());
    path.addEllipse(r.topLeft(), radius, radius);
    path.addEllipse(r.bottomRight(), radius, radius);
    return path;
}

// Chains quadratic half-waves, each spanning six pen widths along the line and bulging to
// alternate sides.
QPainterPath waveLine(const QRectF &r, double penWidth)
{
    QLineF segment(r.topLeft(), r.bottomRight());
    const double half = 6 * penWidth;
    QPainterPath path(segment.p1());
    if (half <= 0) {
        // no half-wave length: a straight segment instead of an endless loop
        path.lineTo(segment.p2());
        return path;
    }
    // A line shorter than one half-wave is lengthened to hold a whole one, so the wave then ends
    // past the corner.
    if (half > segment.length())
        segment.setLength(half);
    // The count need not be whole, and the last half-wave is never cut. With pen width 2 and
    // length 30, a half-wave is 12, n is 2.5 and the step 0.4: three are drawn and the wave ends
    // at 36.
    const double n = segment.length() / half;
    const double step = n > 0 ? 1.0 / n : 1.0;
    int index = 0;
    // the small margin keeps rounding from adding a spurious half-wave at an exact multiple
    for (double t = 0; t < 1.0 - 1e-9; ++index) {
        const QPointF a = segment.pointAt(t);
        t += step;
        const QPointF b = segment.pointAt(t);
        const QPointF m = (a + b) / 2;
        const double dx = b.x() - m.x();
        const double dy = b.y() - m.y();
        const double norm = qSqrt(dx * dx + dy * dy);
        QPointF control = m;
        // A zero-length line has no perpendicular; the control point then stays at the midpoint,
        // which avoids dividing by zero.
        if (norm > 0) {
            // The control point lies a full chord away from the line, and a quadratic curve
            // reaches half of that: a chord of 12 gives a crest of 6.
            const double distance = QLineF(a, b).length();
            QPointF perpendicular(dy / norm * distance, -dx / norm * distance);
            if (index % 2 == 0)
                perpendicular = -perpendicular;
            control = m + perpendicular;
        }
        path.quadTo(control, b);
    }
    return path;
}

// Only the width sets the size, and the radius is cut to a whole number: a width of 101 gives a
// diameter of 100 around the rectangle's centre.
QPainterPath circle(const QRectF &r)
{
    const int d = int(r.width() / 2);
    const QPointF c = r.center();
    QPainterPath path;
    path.addEllipse(QRectF(c.x() - d, c.y() - d, 2 * d, 2 * d));
    return path;
}

QPainterPath ellipse(const QRectF &r)
{
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

QPainterPath hexagon(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return closedPolygon({{x + 0.2 * w, y},
                          {x + w - 0.2 * w, y},
                          {x + w, y + h / 2},
                          {x + w - 0.2 * w, y + h},
                          {x + 0.2 * w, y + h},
                          {x, y + h / 2}});
}

QPainterPath parallelogram(const QRectF &r, bool mirror)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QPainterPath path =
        closedPolygon({{x, y}, {x + w - 0.2 * w, y}, {x + w, y + h}, {x + 0.2 * w, y + h}});
    return mirror ? mirrored(path, r) : path;
}

// The rectangle's top-left is the centre of the star, not a corner of its bounds, and its height
// is not used. The flip therefore mirrors about the centre's y.
QPainterPath pentacle(const QRectF &r, bool flip)
{
    const QPointF centre(r.x(), r.y());
    const int inner = int(r.width() / 2);
    // The distance from the centre to a side of the inner pentagon, plus the height of an
    // equilateral triangle on that side, so each spike is equilateral. A width of 100 gives inner
    // 50 and outer 91.
    const int outer = int(inner * qCos(qDegreesToRadians(36.0)) +
                          2 * inner * qSin(qDegreesToRadians(36.0)) * qSin(qDegreesToRadians(60.0)));
    // Clockwise steps of 36 degrees from the top, with outer tips at even places; 162 continues
    // the series as -198. Reordering them would cross the outline.
    static const double angles[10] = {90, 54, 18, -18, -54, -90, -126, -162, 162, 126};
    QVector<QPointF> points;
    for (int i = 0; i < 10; ++i)
        points << onCircle(centre, i % 2 == 0 ? outer : inner, angles[i]);
    const QPainterPath path = closedPolygon(points);
    return flip ? flipped(path, centre.y()) : path;
}

// As with the star, the top-left is the centre, but here the whole width is the radius, so the
// shape spans nearly twice the width.
QPainterPath pentagon(const QRectF &r, bool flip)
{
    const QPointF centre(r.x(), r.y());
    const int radius = int(r.width());
    QVector<QPointF> points;
    for (const double angle : {90, 162, 234, 306, 18})
        points << onCircle(centre, radius, angle);
    const QPainterPath path = closedPolygon(points);
    return flip ? flipped(path, centre.y()) : path;
}

QPainterPath rectangle(const QRectF &r)
{
    QPainterPath path;
    path.addRect(r);
    return path;
}

// The right angle starts at the bottom left. Both changes keep the path within the rectangle and
// can be combined, which puts the right angle at the top right.
QPainterPath rightTriangle(const QRectF &r, bool mirrorHorizontal, bool flipVertical)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath path = closedPolygon({{x, y}, {x, y + h}, {x + w, y + h}});
    if (mirrorHorizontal)
        path = mirrored(path, r);
    if (flipVertical)
        path = flipped(path, y + h / 2);
    return path;
}

QPainterPath trapezoid(const QRectF &r, bool flip)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QPainterPath path =
        closedPolygon({{x + 0.2 * w, y}, {x + w - 0.2 * w, y}, {x + w, y + h}, {x, y + h}});
    return flip ? flipped(path, y + h / 2) : path;
}

QPainterPath triangle(const QRectF &r, double angle, bool sideways)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath path = sideways ? closedPolygon({{x, y + h / 2}, {x + w, y + h}, {x + w, y}})
                                 : closedPolygon({{x + w / 2, y}, {x, y + h}, {x + w, y + h}});
    if (angle != 0) {
        const QPointF c(x + w / 2, y + h / 2);
        QTransform t;
        // Calls on a QTransform act on points in reverse order: the centre moves to the origin,
        // the turn is made, then the centre moves back. Corners may leave the rectangle.
        t.translate(c.x(), c.y());
        t.rotate(angle);
        t.translate(-c.x(), -c.y());
        path = t.map(path);
    }
    return path;
}

namespace {
// The angle is negated since y grows downwards, so 90 lies above the centre, matching the
// counter-clockwise angles of arcTo.
QPointF arcStart(const QRectF &r, double startAngle)
{
    const double s = qDegreesToRadians(-startAngle);
    const QPointF c(r.x() + r.width() / 2, r.y() + r.height() / 2);
    return QPointF(c.x() + r.width() / 2 * qCos(s), c.y() + r.width() / 2 * qSin(s));
}
} // namespace

QPainterPath arc(const QRectF &r, double startAngle, double sweepAngle)
{
    QPainterPath path(arcStart(r, startAngle));
    path.arcTo(r, startAngle, sweepAngle);
    return path;
}

QPainterPath pie(const QRectF &r, double startAngle, double sweepAngle)
{
    const QPointF c(r.x() + r.width() / 2, r.y() + r.height() / 2);
    QPainterPath path(c);
    path.lineTo(arcStart(r, startAngle));
    path.arcTo(r, startAngle, sweepAngle);
    path.lineTo(c);
    return path;
}

// Stays open. A single point leaves just a move-to, which QPainterPath still counts as empty.
QPainterPath polyline(const QList<QPointF> &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

QPainterPath polygon(const QList<QPointF> &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (const QPointF &p : points)
        path.lineTo(p);
    path.closeSubpath();
    return path;
}

// Qt limits absolute radii to half the side, so a wide symbol gets fully rounded ends: 200 by 80
// asks for corners of 50 by 100 and gets 50 by 40.
QPainterPath flowTerminator(const QRectF &r)
{
    QPainterPath path;
    path.addRoundedRect(r, r.width() / 4, r.width() / 2, Qt::AbsoluteSize);
    return path;
}

QPainterPath flowConnector(const QRectF &r)
{
    return ellipse(r);
}

QPainterPath flowManualLoop(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return closedPolygon({{x, y}, {x + w, y}, {x + w - w / 8, y + h}, {x + w / 8, y + h}});
}

// The left end of the sloping top edge drops by a quarter of the width, not of the height.
QPainterPath flowManualInput(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return closedPolygon({{x + w, y}, {x + w, y + h}, {x, y + h}, {x, y + w / 4}});
}

QPainterPath flowDecision(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return closedPolygon({{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}});
}

QPainterPath flowData(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return closedPolygon({{x + w, y}, {x + w - w / 6, y + h}, {x, y + h}, {x + w / 6, y}});
}

QPainterPath flowDelay(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath path(QPointF(x, y));
    path.lineTo(x + 0.8 * w, y);
    // A quadratic curve passes halfway between its chord and its control point, so a control at
    // 1.2 w with ends at 0.8 w just touches the right edge.
    path.quadTo(QPointF(x + 1.2 * w, y + h / 2), QPointF(x + 0.8 * w, y + h));
    path.lineTo(x, y + h);
    path.closeSubpath();
    return path;
}

QPainterPath flowPreparation(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return closedPolygon({{x + w / 6, y},
                          {x + w - w / 6, y},
                          {x + w, y + h / 2},
                          {x + w - w / 6, y + h},
                          {x + w / 6, y + h},
                          {x, y + h / 2}});
}

QPainterPath flowStoredData(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath path(QPointF(x + w, y));
    // Both sides bow left by 0.15 w: the right one dips in to 0.85 w, and the left one just
    // reaches x.
    path.quadTo(QPointF(x + 0.7 * w, y + h / 2), QPointF(x + w, y + h));
    path.lineTo(x + 0.15 * w, y + h);
    path.quadTo(QPointF(x - 0.15 * w, y + h / 2), QPointF(x + 0.15 * w, y));
    path.closeSubpath();
    return path;
}

QPainterPath flowDocument(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath path(QPointF(x, y));
    path.lineTo(x + w, y);
    path.lineTo(x + w, y + 0.9 * h);
    // The two curves meet smoothly because their control points lie in line with the joint. The
    // bottom edge rises to 0.8 h, then dips to exactly h, inside the rectangle although the second
    // control point is below it.
    path.quadTo(QPointF(x + 0.75 * w, y + 0.7 * h), QPointF(x + 0.5 * w, y + 0.9 * h));
    path.quadTo(QPointF(x + 0.25 * w, y + 1.1 * h), QPointF(x, y + 0.9 * h));
    path.closeSubpath();
    return path;
}

QPainterPath flowLoopStart(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return closedPolygon(
        {{x + w / 8, y}, {x + w - w / 8, y}, {x + w, y + h / 4}, {x + w, y + h}, {x, y + h}, {x, y + h / 4}});
}

QPainterPath flowLoopEnd(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return closedPolygon({{x, y},
                          {x + w, y},
                          {x + w, y + h - h / 4},
                          {x + w - w / 8, y + h},
                          {x + w / 8, y + h},
                          {x, y + h - h / 4}});
}

} // namespace PathShapes
