/*
 * Turns ideal shapes and text into dense pen strokes, with MaxStep as the target for the gap
 * between points. polyline fills in its points through appendDense, while ellipse and line compute
 * theirs directly. written takes sparse strokes from HersheyText, makes them dense, shakes them if
 * asked and moves them together to the centre. Nothing here is random or kept between calls, and
 * longestStep lets a test check the gaps.
 */
#include "sketch.h"

#include "hersheytext.h"

#include <QLineF>

#include <cmath>

namespace Sketch {
namespace {

void appendDense(QPainterPath &path, const QPointF &to, double step = MaxStep)
{
    const QPointF from = path.currentPosition();
    // Rounded up so that no step exceeds the limit: a length of 10 at step 4 gives 3 steps of
    // 3.33. The minimum of 1 avoids dividing by zero when both points coincide.
    const int steps = std::max(1, int(std::ceil(QLineF(from, to).length() / step)));
    for (int i = 1; i <= steps; ++i)
        path.lineTo(from + (to - from) * (double(i) / steps));
}

// Expects one continuous pen stroke: every element after the first is joined by a line, even one
// that began a new subpath.
QPainterPath dense(const QPainterPath &sparse, double step)
{
    QPainterPath path;
    for (int i = 0; i < sparse.elementCount(); ++i) {
        const QPointF point = sparse.elementAt(i);
        if (i == 0)
            path.moveTo(point);
        else
            appendDense(path, point, step);
    }
    return path;
}

// A hand never draws a perfectly straight upright or level stroke: every point a little off, by
// up to the amount given, the same for the same stroke.
QPainterPath shaken(const QPainterPath &path, double amount)
{
    QPainterPath shaken;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF point =
            QPointF(path.elementAt(i)) + amount * QPointF(std::sin(i * 1.7), std::cos(i * 2.3));
        if (i == 0)
            shaken.moveTo(point);
        else
            shaken.lineTo(point);
    }
    return shaken;
}

} // namespace

QPainterPath polyline(const QList<QPointF> &corners)
{
    QPainterPath path;
    if (corners.isEmpty())
        return path;
    path.moveTo(corners.first());
    for (int i = 1; i < corners.size(); ++i)
        appendDense(path, corners.at(i));
    return path;
}

// The larger radius sets the number of points. For a radius of 50, 2 * pi * 50 / 4 / 4 is 19.6,
// rounded up to 20, so 80 points lie about 3.9 apart. Small ovals get at least 16.
QPainterPath ellipse(const QPointF &centre, double rx, double ry)
{
    // A multiple of four points, so that the extremes lie on the stroke.
    const int count = 4 * std::max(4, int(std::ceil(2 * M_PI * std::max(rx, ry) / MaxStep / 4)));
    QPainterPath path(QPointF(centre.x() + rx, centre.y()));
    for (int i = 1; i <= count; ++i) {
        const double a = 2 * M_PI * i / count;
        path.lineTo(centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a));
    }
    return path;
}

QPainterPath line(const QPointF &from, const QPointF &to, double bow)
{
    const QLineF chord(from, to);
    // A little closer than the step: the bow lengthens the segments.
    const int steps = std::max(2, int(std::ceil(chord.length() / (MaxStep * 0.9))));
    // The chord turned by a quarter and scaled to length 1: an upward stroke bows to the right, a
    // rightward one downwards. A chord without length gets no bow, which avoids a division by
    // zero.
    const QPointF normal = chord.length() > 0 ? QPointF(-chord.dy(), chord.dx()) / chord.length() : QPointF();
    QPainterPath path(from);
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        path.lineTo(from + (to - from) * t + normal * (bow * std::sin(M_PI * t)));
    }
    return path;
}

QPainterPath lineAt(const QPointF &middle, double length, double degrees, double bow)
{
    const double a = degrees * M_PI / 180;
    // The sine is negated because y grows downwards on screen, so a positive angle rises to the
    // right.
    const QPointF half(length / 2 * std::cos(a), -length / 2 * std::sin(a));
    return line(middle - half, middle + half, bow);
}

QRectF boxOf(const QList<QPainterPath> &paths)
{
    QRectF box;
    for (const QPainterPath &path : paths)
        box = box.isNull() ? path.controlPointRect() : box.united(path.controlPointRect());
    return box;
}

QList<QPainterPath> written(const QString &text, const QPointF &centre, double scale, double shake)
{
    const QList<QPainterPath> sparse = HersheyText::write(text, QPointF(0, 0), scale);
    // Shaken points lie closer, so that no step grows past MaxStep.
    const double step = shake > 0 ? MaxStep - 1.5 : MaxStep;
    QList<QPainterPath> strokes;
    for (const QPainterPath &path : sparse)
        strokes << (shake > 0 ? shaken(dense(path, step), shake) : dense(path, step));
    // Measured after the shaking, so that the finished ink is what gets centred.
    const QPointF shift = centre - boxOf(strokes).center();
    for (QPainterPath &path : strokes)
        path.translate(shift);
    return strokes;
}

double longestStep(const QPainterPath &path)
{
    double longest = 0;
    for (int i = 1; i < path.elementCount(); ++i)
        longest = std::max(longest, QLineF(path.elementAt(i - 1), path.elementAt(i)).length());
    return longest;
}

} // namespace Sketch
