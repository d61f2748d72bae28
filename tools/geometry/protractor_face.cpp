// Protractor: the half-circle face with its double scale, rendered once per show.
#include "tools/geometry/protractor.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
// The y term is subtracted because y grows downwards: 90 degrees is the top of the circle, 180 its
// left end.
QPointF protractorFaceOnCircle(const QPointF &centre, double radius, double angle)
{
    const double a = qDegreesToRadians(angle);
    return QPointF(centre.x() + radius * qCos(a), centre.y() - radius * qSin(a));
}
} // namespace

// Lays out everything from the widget's current size, so resetGeometry() has to come first. It
// leaves the painter active on m_faceImage; the caller must end() it.
void Protractor::prepareFace(QPainter &painter)
{
    m_armPenWidth = 1;
    m_baseHeight = 25;
    m_faceImage = QPixmap(size());
    m_faceImage.fill(Qt::transparent);
    // Room around the face for half a node and 30 pixels more: a 49 px node gives 54, so the face
    // spans 54 to 745 in an 800 px widget.
    const int inset = int(m_blueNode.width() * 0.5 + 30);
    m_faceRect = rect().adjusted(inset, inset, -inset, -inset);
    // Whole-number division puts the centre on a whole pixel: (54 + 745) / 2 is 399.
    m_centre =
        QPointF((m_faceRect.left() + m_faceRect.right()) / 2, (m_faceRect.top() + m_faceRect.bottom()) / 2);
    const int cx = int(m_centre.x());
    const int cy = int(m_centre.y());
    // Both arms start pointing to the left end of the diameter.
    m_blueNodeRect.moveTo(m_faceRect.left(), cy - m_blueNodeRect.height() / 2);
    m_blackNodeRect.moveTo(m_faceRect.left(), cy - m_blackNodeRect.height() / 2);
    // With no node dragged yet, paintEvent() draws the black node on top.
    m_draggedNode = nullptr;
    m_closeRect.moveTo(cx - m_closeRect.width() / 2,
                       cy - m_closeRect.height() - 70 - m_closeRect.height() / 2);
    // The label and the ok button stand in a row right of the centre, the rotate button left of
    // it, their tops 70 pixels above the diameter.
    m_labelNodeRect.moveTo(cx + m_labelNodeRect.width() + 20, cy - 70);
    m_okRect.moveTo(m_labelNodeRect.x() + m_labelNodeRect.width() + 10, cy - 70);
    m_rotateRect.moveTo(cx - 56 - m_rotateRect.width(), cy - 70);
    // The faces add to this polygon with united(), so an outline left from an earlier show or
    // another face would stay in the mask.
    m_shapePolygon.clear();

    painter.begin(&m_faceImage);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(Qt::black, m_armPenWidth));
}

QString Protractor::scaleNumber(double value)
{
    // Six significant digits hide the rounding of the float arithmetic: 349.99997 is written as
    // 350.
    return QString::number(float(value), 'g', 6);
}

QPointF Protractor::drawTick(QPainter &painter, const QPointF &outer, double angle, int length)
{
    const double a = qDegreesToRadians(angle);
    // Steps back along the radius: at 90 degrees a 30 pixel tick from (399, 53) ends at (399, 83).
    const QPointF inner(outer.x() - length * qCos(a), outer.y() + length * qSin(a));
    painter.drawLine(QLineF(outer, inner));
    return inner;
}

void Protractor::drawScaleNumber(QPainter &painter, const QPointF &at, double angle, const QString &text,
                                 int pixelSize, bool raised)
{
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    // The shift and turn belong to this one number; without save and restore they would add up
    // over the scale.
    painter.save();
    painter.setFont(font);
    painter.translate(at);
    painter.rotate(angle);
    const QFontMetricsF metrics(font);
    const double x = -metrics.horizontalAdvance(text) / 2;
    // With an ascent of 12 and a height of 15 the raised baseline is -1.5, so the text stands on
    // the point; otherwise it is 15 and the text hangs below it.
    const double baseline = raised ? metrics.ascent() / 2 - metrics.height() / 2 : metrics.height();
    painter.drawText(QPointF(x, baseline), text);
    painter.restore();
}

void Protractor::renderPixmap()
{
    QPainter painter;
    prepareFace(painter);
    const double x1 = m_faceRect.left();
    const double x2 = m_faceRect.right();
    const double cy = m_centre.y();
    const double radius = m_faceRect.width() / 2.0;
    const QRectF face(m_faceRect);

    painter.drawLine(QLineF(x1, cy + m_baseHeight, x2, cy + m_baseHeight));
    painter.drawLine(QLineF(x1, cy, x1, cy + m_baseHeight));
    // A QRect's right() is one less than left plus width, so the true edge is at x2 + 1.
    painter.drawLine(QLineF(x2 + 1, cy, x2 + 1, cy + m_baseHeight));
    QPainterPath strip;
    strip.addRect(QRectF(x1, cy, x2 + 1 - x1, m_baseHeight));

    QPainterPath edge(QPointF(x2, cy));
    edge.arcTo(face, 0, 180);
    painter.drawPath(edge);

    const auto ring = [this](double r) { return QRectF(m_centre.x() - r, m_centre.y() - r, 2 * r, 2 * r); };
    const double middle = radius - 52;
    // The arcs cover 0 to 84 and 96 to 180 degrees; the gap at the top is for the large 90.
    painter.drawArc(ring(middle), 0, 84 * 16);
    painter.drawArc(ring(middle), 180 * 16, -84 * 16);
    const double inner = radius - 78;
    painter.drawArc(ring(inner), 0, 180 * 16);
    painter.drawArc(ring(20), 0, 180 * 16);

    for (int i = 0; i <= 180; ++i) {
        const double angle = i;
        const int length = i % 10 == 0 ? 30 : (i % 5 == 0 ? 20 : 10);
        const QPointF tickEnd =
            drawTick(painter, protractorFaceOnCircle(m_centre, radius, angle), angle, length);
        if (i % 10 != 0)
            continue;
        // The mark at 30 degrees reads 150 on the outer scale. The same 150 goes on the inner ring
        // at 150 degrees, so the two scales run in opposite directions and add up to 180 at each
        // mark.
        const QString value = scaleNumber(180 - 180 * (i / 180.0f));
        // The tangent of the edge runs 90 degrees ahead of the radius; the numbers face the rim.
        drawScaleNumber(painter, tickEnd, 180 - (angle + 90), value, i == 90 ? 24 : 14, false);
        // 90 falls at the same angle on both scales and is written once, large, on the outer one.
        if (i != 90) {
            const double opposite = 180 - angle;
            drawScaleNumber(painter, protractorFaceOnCircle(m_centre, inner, opposite), 180 - (opposite + 90),
                            value, 14, true);
        }
        painter.drawLine(QLineF(protractorFaceOnCircle(m_centre, inner, angle),
                                protractorFaceOnCircle(m_centre, 20, angle)));
    }

    QPainterPath halfDisc(m_centre);
    halfDisc.arcTo(face, 0, 180);
    halfDisc.closeSubpath();
    painter.fillPath(halfDisc, QColor(10, 10, 10, 10));
    painter.fillPath(strip, QColor(10, 10, 10, 10));
    painter.end();

    // The face was drawn with a pen of 1; from here on the width is for the arms in paintEvent().
    m_armPenWidth = 3;
    // The strip is added again 5 pixels lower so that the mask does not cut the line along its
    // bottom edge.
    m_shapePolygon = m_shapePolygon.united(halfDisc.toFillPolygon())
                         .united(strip.toFillPolygon())
                         .united(strip.translated(0, 5).toFillPolygon());
}
