// Partial drawing of strokes, shapes and line tools for the replay steps.
#include "objects/replay/bpropertyanimation.h"

#include "document/toolselection.h"

#include <QDebug>
#include <QLineF>
#include <QtMath>

namespace ReplayPaths {

namespace {

QPointF pointOf(const QPainterPath &path, int index)
{
    const QPainterPath::Element e = path.elementAt(index);
    return QPointF(e.x, e.y);
}

// A move or a line to the element; curves are left out.
void copyElement(const QPainterPath &source, int index, QPainterPath &target)
{
    // A cubic curve takes three elements, of which only the first is logged. None of them moves
    // the current point, so the next line runs straight from the last point copied.
    const QPainterPath::Element e = source.elementAt(index);
    if (e.isMoveTo())
        target.moveTo(e.x, e.y);
    else if (e.isLineTo())
        target.lineTo(e.x, e.y);
    else if (e.type == QPainterPath::CurveToElement)
        qDebug() << "Warning: animating curved element.";
}

QPointF firstPointOf(const QPainterPath &path)
{
    if (path.elementCount() > 1)
        return path.pointAtPercent(0);
    return path.elementCount() == 1 ? pointOf(path, 0) : QPointF();
}

QPainterPath startOf(const QPainterPath &start, const QPainterPath &target)
{
    // QPainterPath also counts a lone move as empty, so such a start is replaced by a move to the
    // target's first point.
    if (!start.isEmpty())
        return start;
    QPainterPath moved;
    moved.moveTo(firstPointOf(target));
    return moved;
}

QPainterPath arrow(const QPointF &s, const QPointF &m, int penWidth)
{
    QPainterPath value;
    value.moveTo(s);
    value.lineTo(m);
    const double length = QLineF(s, m).length();
    // At progress 0 both points coincide; returning here avoids a division by zero in the angle.
    if (length <= 0)
        return value;
    const double size = penWidth + 15;
    // acos covers only 0 to pi, so the sign of the y difference picks the other half of the
    // circle. From (0,0) to (100,0) with pen width 5 the size is 20, and the two arms end near
    // (82.7,-10) and (82.7,10).
    double a = std::acos((m.x() - s.x()) / length);
    if (m.y() - s.y() >= 0)
        a = 2 * M_PI - a;
    const QPointF p1 = m - size * QPointF(std::sin(a + M_PI / 3), std::cos(a + M_PI / 3));
    const QPointF p2 = m - size * QPointF(std::sin(a + 2 * M_PI / 3), std::cos(a + 2 * M_PI / 3));
    value.moveTo(m);
    value.lineTo(p1);
    value.moveTo(m);
    value.lineTo(p2);
    return value;
}

QPainterPath wave(const QPointF &s, const QPointF &m, int penWidth)
{
    QLineF g(s, m);
    const int step = qMax(1, 6 * penWidth);
    int length = int(g.length());
    // A line shorter than one step is stretched to a full step so that one bend can be drawn. A
    // line of zero length has no direction to stretch, so it first gets one along the x axis.
    if (length < step) {
        if (g.length() <= 0)
            g.setP2(s + QPointF(1, 0));
        g.setLength(step);
        length = int(g.length());
    }
    int pieces = length / step;
    // Cutting the stretched length to int may land just below the step and give 0 pieces, which
    // would divide by zero below.
    if (pieces <= 0)
        pieces = 1;
    const double dt = 1.0 / pieces;
    QPainterPath value;
    value.moveTo(s);
    double t = 0;
    double side = -1;
    // At most one piece more than planned: the sums of dt may fall short of 1 by a rounding.
    for (int i = 0; i <= pieces; ++i) {
        const QPointF a = g.pointAt(t);
        t += dt;
        const QPointF b = g.pointAt(t);
        const QPointF mid = (a + b) / 2;
        QLineF normal = QLineF(mid, b).normalVector();
        // The control point lies one piece length off the line, so the curve bulges by half of
        // that. With pen width 2 the step is 12; a length of 50 gives 4 pieces of 12.5, each
        // bulging 6.25 to alternating sides.
        normal.setLength(QLineF(a, b).length());
        value.quadTo(mid + side * (normal.p2() - mid), b);
        side = -side;
        if (t >= 1 - 1e-9)
            break;
    }
    return value;
}

} // namespace

// Progress is shared out by element, not by length, so long and short segments take equal time.
// With 5 elements and progress 0.6, elements 1 and 2 are copied whole and 40 percent of the
// segment to element 3 is added.
QPainterPath reveal(const QPainterPath &start, const QPainterPath &target, double progress)
{
    const int n = target.elementCount();
    if (n < 2)
        return target;
    QPainterPath value = startOf(start, target);
    const double d = 1.0 / (n - 1);
    int k = 1;
    // Counted by element, so that rounding never leaves the last point out at the end.
    while (k < n && k * d <= progress + 1e-9)
        copyElement(target, k++, value);
    // No partial line is drawn towards a move, as it would join two separate parts of the path.
    if (progress < 1 && k < n && !target.elementAt(k).isMoveTo()) {
        const double fraction = (progress - (k - 1) * d) / d;
        const QPointF a = pointOf(target, k - 1);
        value.lineTo(a + (pointOf(target, k) - a) * fraction);
    }
    return value;
}

QPainterPath trace(const QPainterPath &start, const QPainterPath &target, double progress, bool closeAtEnd)
{
    QPainterPath value = startOf(start, target);
    const double total = target.length();
    const double f = total > 0 ? (total - value.length()) * progress / total : 0;
    for (int i = 0;; ++i) {
        const double h = i * 0.005;
        // Written this way, an f that is not a number ends the loop as well.
        if (!(h < f))
            break;
        const QPointF control = target.pointAtPercent(qBound(0.0, h - 0.005, 1.0));
        value.quadTo(control, target.pointAtPercent(qMin(h, 1.0)));
    }
    // The steps are half a percent long, so from an empty start the tracing ends at 99.5 percent;
    // this line closes the remaining gap.
    if (progress >= 1 && closeAtEnd && value.elementCount() > 0) {
        value.moveTo(pointOf(value, value.elementCount() - 1));
        value.lineTo(pointOf(value, 0));
    }
    return value;
}

QPainterPath brushStep(const QPainterPath &target, double previous, double progress)
{
    const int n = target.elementCount();
    const QRectF bounds = target.boundingRect();
    QPainterPath value;
    // The diagonal makes the bounds of each slice span the whole stroke, up to rounding, however
    // little is added.
    value.moveTo(qRound(bounds.left()), qRound(bounds.top()));
    value.lineTo(qRound(bounds.right()), qRound(bounds.bottom()));
    // Slices start at an even index and end at an odd one, unless the path ends first, so pairs of
    // elements stay together. With 10 elements, going from 0.35 to 0.45 copies elements 2 to 5.
    int first = int(n * previous);
    if (first % 2 != 0)
        --first;
    int last = int(n * progress);
    if (last % 2 == 0)
        ++last;
    last = qMin(last, n - 1);
    for (int i = qMax(0, first); i <= last; ++i)
        copyElement(target, i, value);
    return value;
}

QPainterPath line(int tool, const QPainterPath &target, double progress, int penWidth)
{
    const int n = target.elementCount();
    if (n < 2)
        return target;
    // By default the last two elements are the line that grows. A segment uses the first two
    // instead, and a wave runs from the first element to the last.
    QPointF s = pointOf(target, n - 2);
    QPointF e = pointOf(target, n - 1);
    if (tool == ToolSelection::T_LINE_SEGMENT) {
        s = pointOf(target, 0);
        e = pointOf(target, 1);
    } else if (tool == ToolSelection::T_LINE_WAVE) {
        s = pointOf(target, 0);
    }
    const QPointF m = s + (e - s) * progress;
    switch (tool) {
    case ToolSelection::T_LINE_ARROW:
        return arrow(s, m, penWidth);
    case ToolSelection::T_LINE_WAVE:
        return wave(s, m, penWidth);
    default:
        break;
    }
    QPainterPath value;
    value.moveTo(s);
    value.lineTo(m);
    // The first two elements hold the second parallel line, grown by the same progress so that
    // both keep pace.
    if (tool == ToolSelection::T_LINE_PARALLEL) {
        const QPointF a = pointOf(target, 0);
        value.moveTo(a);
        value.lineTo(a + (pointOf(target, 1) - a) * progress);
    } else if (tool == ToolSelection::T_LINE_SEGMENT) {
        const double radius = penWidth + 2;
        value.addEllipse(s, radius, radius);
        value.addEllipse(m, radius, radius);
    }
    return value;
}

} // namespace ReplayPaths
