#include "document/bpathcurves.h"

#include <QPainterPathStroker>
#include <QtMath>

namespace {

// At most this many steps per curve: a curve of a file that spans millions of units would
// otherwise ask for millions of points (and one beyond the int range has no count at all).
constexpr int maxSampleCount = 1024;

// k = half the larger extent between start and end; the step is 1 / k.
int sampleCount(const QPointF &start, const QPointF &end)
{
    const double half = qMax(qAbs(end.x() - start.x()), qAbs(end.y() - start.y())) / 2.0;
    if (!(half >= 1.0)) // a short curve, and one whose extent is no number
        return 0;
    return half >= maxSampleCount ? maxSampleCount : int(half);
}

// The curve at t = 0, 1/k, ..., 1; pointAt(t, 1 - t) gives a point of it.
template <typename PointAt>
QList<QPointF> sampledCurve(const QPointF &start, const QPointF &end, PointAt pointAt)
{
    const int k = sampleCount(start, end);
    if (k == 0)
        return {start};
    QList<QPointF> points;
    const double step = 1.0 / k;
    for (int n = 0; n <= k; ++n) {
        const double t = n * step;
        points << pointAt(t, 1.0 - t);
    }
    return points;
}

void appendFlattened(QPainterPath &out, const QPainterPath &in, bool skipOriginMoves)
{
    const int count = in.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = in.elementAt(i);
        if (e.isMoveTo()) {
            if (skipOriginMoves && qAbs(e.x) < 1e-12 && qAbs(e.y) < 1e-12)
                continue;
            out.moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            out.lineTo(e.x, e.y);
        } else if (e.isCurveTo()) {
            const QPointF p0 = i > 0 ? QPointF(in.elementAt(i - 1)) : QPointF();
            const QPointF p1(e.x, e.y);
            QList<QPointF> points;
            int used = 0;
            if (i + 2 < count && in.elementAt(i + 2).type == QPainterPath::CurveToDataElement) {
                points = cubicBezierPoints(p0, p1, in.elementAt(i + 1), in.elementAt(i + 2));
                used = 2;
            } else if (i + 1 < count && in.elementAt(i + 1).type == QPainterPath::CurveToDataElement) {
                points = cubicBezierPoints(p0, p1, in.elementAt(i + 1));
                used = 1;
            } else {
                points = {p1};
            }
            for (const QPointF &p : points)
                out.lineTo(p);
            i += used;
        }
        // a lone curve-data element (never made by QPainterPath itself) is skipped
    }
}

} // namespace

QList<QPointF> cubicBezierPoints(const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    return sampledCurve(p0, p2, [&](double t, double u) { return u * u * p0 + 2 * t * u * p1 + t * t * p2; });
}

QList<QPointF> cubicBezierPoints(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3)
{
    return sampledCurve(p0, p3, [&](double t, double u) {
        return u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3;
    });
}

QPainterPath flattenPath(const QPainterPath &path)
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    out.reserve(path.elementCount()); // exact when the path has no curves: a page holds thousands
    appendFlattened(out, path, false);
    return out;
}

QPainterPath appendFlattenedPath(const QPainterPath &base, const QPainterPath &added, bool skipOriginMoves)
{
    QPainterPath out = base;
    appendFlattened(out, added, skipOriginMoves);
    return out;
}

QPainterPath strokeOutline(const QPainterPath &path, const QPen &pen)
{
    if (path.isEmpty())
        return path;
    QPainterPathStroker stroker;
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    const double width = pen.widthF();
    stroker.setWidth(width <= 0 ? 1e-8 : width);
    QPainterPath outline = stroker.createStroke(path);
    outline.addPath(path);
    return outline;
}
