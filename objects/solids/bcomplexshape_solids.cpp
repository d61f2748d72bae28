// The wire frames of the solid tools. Each builds over a rectangle whose width and height are
// signed: a drag upwards (negative height) shows the solid from below, with other edges hidden.
#include "objects/solids/bcomplexshape.h"

#include <QtMath>

namespace {

// One subpath from p to q.
void addSolidSegment(QPainterPath &path, const QPointF &p, const QPointF &q)
{
    // Without this jump the line would start where the last edge ended, so edges can be added in
    // any order.
    path.moveTo(p);
    path.lineTo(q);
}

// Half of an ellipse seen edge-on: from p to q, bulging by k.
void addArc(QPainterPath &path, const QPointF &p, const QPointF &q, double k)
{
    path.moveTo(p);
    // Both control points sit k away from the ends, so the curve reaches only three quarters of k:
    // k = 20 bulges by 15. With y growing downwards, a positive k draws the lower half and a
    // negative k the upper half.
    path.cubicTo(QPointF(p.x(), p.y() + k), QPointF(q.x(), q.y() + k), q);
}

} // namespace

// Corners of the front face f and the back face b with equal numbers are joined by the depth
// edges. A 100 by 80 rectangle at the origin has d = 15, so f spans (0, 15) to (85, 80) and b
// spans (15, 0) to (100, 65).
void BComplexShape::buildCube(const QRectF &rect)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double d = 0.15 * w;
    const QPointF f1(x, y + d), f2(x + w - d, y + d), f3(x + w - d, y + h), f4(x, y + h);
    const QPointF b1(x + d, y), b2(x + w, y), b3(x + w, y + h - d), b4(x + d, y + h - d);
    QPainterPath visible, hidden;
    addSolidSegment(visible, f1, f2);
    addSolidSegment(visible, f2, f3);
    addSolidSegment(visible, f3, f4);
    addSolidSegment(visible, f4, f1);
    if (h > 0) {
        addSolidSegment(visible, f1, b1);
        addSolidSegment(visible, b1, b2);
        addSolidSegment(visible, b2, b3);
        addSolidSegment(visible, f2, b2);
        addSolidSegment(visible, f3, b3);
        // The hidden edges are the three that meet at b4, the back corner that the front face
        // covers.
        addSolidSegment(hidden, f4, b4);
        addSolidSegment(hidden, b3, b4);
        addSolidSegment(hidden, b4, b1);
    } else {
        addSolidSegment(visible, b2, b3);
        addSolidSegment(visible, f2, b2);
        addSolidSegment(visible, f3, b3);
        addSolidSegment(visible, f4, b4);
        addSolidSegment(visible, b3, b4);
        // With a negative height f1 and b1 are the lower corners, so b1 is now the covered one.
        addSolidSegment(hidden, f1, b1);
        addSolidSegment(hidden, b1, b2);
        addSolidSegment(hidden, b4, b1);
    }
    addVisibleMember(visible);
    addHiddenMember(hidden);
}

void BComplexShape::buildCylinder(const QRectF &rect)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double c = 0.15 * w;
    // The base is lifted by 2c to leave room for its lower arc: 100 by 200 gives c = 15, yb = 170
    // and a lowest point of 181.25.
    const double yb = y + h - 2 * c;
    const QPointF tl(x, y), tr(x + w, y), bl(x, yb), br(x + w, yb);
    QPainterPath visible, hidden;
    addSolidSegment(visible, tl, bl);
    addSolidSegment(visible, tr, br);
    if (h > 0) {
        addArc(visible, tl, tr, c);
        addArc(visible, tl, tr, -c);
        addArc(visible, bl, br, c);
        addArc(hidden, bl, br, -c);
    } else {
        addArc(visible, tl, tr, c);
        addArc(visible, bl, br, c);
        addArc(visible, bl, br, -c);
        // Here tl and tr carry the lower rim, so the side covers that rim's upper half.
        addArc(hidden, tl, tr, -c);
    }
    addVisibleMember(visible);
    addHiddenMember(hidden);
}

void BComplexShape::buildTruncatedCone(const QRectF &rect)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // Absolute sizes keep c positive, so +c stays the lower half whichever way the drag went.
    const double c = 0.15 * qMin(qAbs(w), qAbs(h));
    const double yt = y - c, yb = y + h - 2 * c;
    // The top rim takes the middle half of the width, 50 to 150 of 200, so its arcs use c / 2 to
    // keep the proportions of the base.
    const QPointF tl(x + w / 4, yt), tr(x + 3 * w / 4, yt), bl(x, yb), br(x + w, yb);
    QPainterPath visible, hidden;
    addSolidSegment(visible, tl, bl);
    addSolidSegment(visible, tr, br);
    if (h > 0) {
        addArc(visible, tl, tr, -c / 2);
        addArc(visible, tl, tr, c / 2);
        addArc(visible, bl, br, c);
        addArc(hidden, bl, br, -c);
    } else {
        addArc(visible, tl, tr, c / 2);
        addArc(visible, bl, br, c);
        addArc(visible, bl, br, -c);
        addArc(hidden, tl, tr, -c / 2);
    }
    addVisibleMember(visible);
    addHiddenMember(hidden);
}

void BComplexShape::buildCone(const QRectF &rect)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double c = 0.1 * qMin(qAbs(w), qAbs(h));
    const double yb = y + h - 2 * c;
    const QPointF apex(x + w / 2, y), left(x, yb), right(x + w, yb);
    QPainterPath visible, hidden;
    addSolidSegment(visible, apex, left);
    addSolidSegment(visible, apex, right);
    addArc(visible, left, right, c);
    // With a negative height the apex points down and the whole rim shows, which leaves the hidden
    // path empty.
    if (h > 0)
        addArc(hidden, left, right, -c);
    else
        addArc(visible, left, right, -c);
    addVisibleMember(visible);
    addHiddenMember(hidden);
}

void BComplexShape::buildThreePyramid(const QRectF &rect)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // Only the sign of the height counts: a 100 by 30 rectangle gives a solid 100 high. Zero
    // height counts as negative.
    const double k = h > 0 ? qAbs(w) : -qAbs(w);
    const QPointF a(x, y), b(x + w, y), c(x + w / 2, y + k), d(x + 0.65 * w, y + 0.15 * k);
    QPainterPath visible, hidden;
    visible.moveTo(a);
    visible.lineTo(b);
    visible.lineTo(c);
    visible.lineTo(a);
    // The triangle is the outline either way; d lies inside it, with its three edges all in front
    // or all behind.
    QPainterPath &edges = h > 0 ? visible : hidden;
    addSolidSegment(edges, d, b);
    addSolidSegment(edges, d, c);
    addSolidSegment(edges, d, a);
    addVisibleMember(visible);
    addHiddenMember(hidden);
}

void BComplexShape::buildFourPyramid(const QRectF &rect)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // The base is a parallelogram that runs past the rectangle, to 1.3 times the height: 200 by
    // 100 gives (0, 115), (30, 130), (200, 115) and (170, 100), with the top at (100, 0).
    const QPointF p1(x, y + 1.15 * h), p2(x + 0.15 * w, y + 1.3 * h), p3(x + w, y + 1.15 * h),
        p4(x + 0.85 * w, y + h), top(x + w / 2, y);
    QPainterPath visible, hidden;
    addSolidSegment(visible, p1, p2);
    addSolidSegment(visible, p2, p3);
    if (h > 0) {
        addSolidSegment(visible, p1, top);
        addSolidSegment(visible, p3, top);
        addSolidSegment(visible, p2, top);
        addSolidSegment(hidden, p3, p4);
        addSolidSegment(hidden, p4, p1);
        addSolidSegment(hidden, p4, top);
    } else {
        addSolidSegment(visible, p3, p4);
        addSolidSegment(visible, p4, p1);
        addSolidSegment(visible, p1, top);
        addSolidSegment(visible, p3, top);
        addSolidSegment(visible, p4, top);
        // Upside down, the whole base outline shows and only the edge from p2 runs behind.
        addSolidSegment(hidden, p2, top);
    }
    addVisibleMember(visible);
    addHiddenMember(hidden);
}

void BComplexShape::buildSphere(const QRectF &rect)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double k = h > 0 ? qAbs(w) : -qAbs(w);
    const double ye = y + k / 2;
    const QPointF e1(x, ye), e2(x + w, ye);
    QPainterPath visible, hidden;
    visible.addEllipse(QRectF(x, y, w, k));
    addArc(visible, e1, e2, qAbs(w) / 4);
    // The equator's upper half is hidden for both signs of the height, since qAbs fixes the
    // direction of the bulge.
    addArc(hidden, e1, e2, -qAbs(w) / 4);
    addVisibleMember(visible);
    addHiddenMember(hidden);
}

void BComplexShape::buildHemisphere(const QRectF &rect)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double k = h > 0 ? qAbs(w) : -qAbs(w);
    // For a width of 100 and a positive height the rim lies at y + 75, and the dome, pulled
    // towards control points at y, peaks at y + 18.75.
    const double yb = y + 0.75 * k;
    const QPointF e1(x, yb), e2(x + w, yb);
    QPainterPath visible, hidden;
    visible.moveTo(e1);
    visible.cubicTo(QPointF(x, y), QPointF(x + w, y), e2);
    if (h > 0) {
        addArc(visible, e1, e2, qAbs(w) / 4);
        addArc(hidden, e1, e2, -qAbs(w) / 4);
    } else {
        addArc(visible, e1, e2, -qAbs(w) / 4);
        addArc(visible, e1, e2, qAbs(w) / 4);
    }
    addVisibleMember(visible);
    addHiddenMember(hidden);
}

void BComplexShape::buildDihedral(const QRectF &rect)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // The fold from m1 to m2 is as long as the outer edges, 0.65 of the height; a negative height
    // turns the figure over.
    const QPointF m1(x + w / 2, y + 0.35 * h), m2(x + w / 2, y + h);
    QPainterPath visible;
    visible.moveTo(x, y);
    visible.lineTo(m1);
    visible.lineTo(x + w, y);
    visible.lineTo(x + w, y + 0.65 * h);
    visible.lineTo(m2);
    visible.lineTo(x, y + 0.65 * h);
    visible.lineTo(x, y);
    addSolidSegment(visible, m1, m2);
    addVisibleMember(visible);
}
