/*
 * Reads scale, rotation and mirroring off a transform by mapping the two unit axes, and places a
 * point on a path by walking its elements and adding up segment lengths.
 */
#include "document/transformhelpers.h"

#include <QLineF>
#include <QtMath>

TransformDecomposition decomposeTransform(const QTransform &transform, const QRectF &rect)
{
    TransformDecomposition d;
    const QLineF unitX(0, 0, 1, 0);
    const QLineF unitY(0, 0, 0, 1);
    const QLineF mappedX = transform.map(unitX);
    const QLineF mappedY = transform.map(unitY);
    d.scaleX = mappedX.length();
    d.scaleY = mappedY.length();

    const double ax = unitX.angleTo(mappedX);
    const double ay = unitY.angleTo(mappedY);
    d.rotation = ax;
    const double diff = ax - ay;
    // Rotation and positive scaling turn both axes alike; a mirror sets them 180 apart. A
    // horizontal flip gives ax 180 and ay 0, so rotation becomes 0 and scaleX negative; a vertical
    // one gives 0 and 180, and scaleY takes the sign.
    if (diff > 0.1) {
        d.rotation = ax - 180.0;
        d.scaleX = -d.scaleX;
    } else if (diff < -0.1) {
        d.scaleY = -d.scaleY;
    }

    d.translateX = transform.dx();
    d.translateY = transform.dy();
    const QPointF centre = transform.mapRect(rect).center();
    d.centerX = centre.x();
    d.centerY = centre.y();
    return d;
}

double percentAtPoint(const QPainterPath &path, const QPointF &point)
{
    const int count = path.elementCount();
    if (count == 0)
        return -1;
    const double total = path.length();
    double run = 0.0;
    QPointF previous(0, 0);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF here(e.x, e.y);
        if (e.isMoveTo()) {
            if (qFuzzyCompare(here.x(), point.x()) && qFuzzyCompare(here.y(), point.y()))
                return total > 0 ? run / total : 0.0;
        } else if (e.isCurveTo()) {
            return -1;
        } else if (e.isLineTo()) {
            const QLineF segment(previous, here);
            const QLineF toPoint(previous, point);
            // qFuzzyCompare is relative and fails near 0, hence the added 1.0. On (0,0), (10,0),
            // (10,10) the point (10,5) misses the first segment and matches the second: (10 + 5) /
            // 20 = 0.75.
            if (qFuzzyCompare(segment.angle() + 1.0, toPoint.angle() + 1.0) &&
                toPoint.length() <= segment.length())
                return total > 0 ? (run + toPoint.length()) / total : 0.0;
            run += segment.length();
        }
        previous = here;
    }
    return -1;
}
