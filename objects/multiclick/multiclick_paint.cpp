// How a multi-click entry looks while it grows.
#include "objects/multiclick/multiclick.h"

#include "document/bpathshapes.h"
#include "document/toolselection.h"

#include <QLineF>
#include <QPainter>

void MultiClick::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    // High-quality antialiasing is what plain antialiasing gives in this Qt.
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(m_toolPen);
    // Finished strokes come from the list and the one being drawn from m_path, which is empty
    // between strokes.
    if (m_tool == ToolSelection::T_TEXT_WORD) {
        for (const QPainterPath &stroke : qAsConst(m_strokes))
            painter->drawPath(stroke);
        if (!m_path.isEmpty())
            painter->drawPath(m_path);
        return;
    }
    if (m_tool == ToolSelection::T_PEN_POINT2POINT) {
        painter->drawPath(m_path);
        // The line from the last corner to the pointer is a preview: move shifts the node's end,
        // and the path gains the corner only on release.
        if (m_lastNode && m_path.elementCount() > 0)
            painter->drawLine(m_path.currentPosition(), m_lastNode->endCentre());
        return;
    }
    // The sums go first, so the forces and their pictures lie on top of them.
    if (isForce() && forceNodes().size() >= 2)
        paintForceSums(painter);
    paintNodes(painter);
}

// Draws the resultant, its mirror image through the origin and, for two forces only, the dashed
// sides from each tip to the sum. A sum from (0, 0) to (30, 40) has its opposite end at (-30,
// -40).
void MultiClick::paintForceSums(QPainter *painter)
{
    const QLineF sum = resultant();
    const QPointF origin = sum.p1();
    const QLineF opposite(origin, origin - (sum.p2() - origin));
    painter->setPen(m_resultantPen);
    painter->drawLine(sum);
    paintArrowHead(painter, sum, m_resultantPen);
    painter->setPen(m_equilibrantPen);
    painter->drawLine(opposite);
    paintArrowHead(painter, opposite, m_equilibrantPen);
    const QList<MultiClickNode *> forces = forceNodes();
    if (forces.size() == 2) {
        painter->setPen(m_parallelogramPen);
        for (const MultiClickNode *force : forces)
            painter->drawLine(QLineF(force->endAnchor(), sum.p2()));
    }
    painter->setPen(m_toolPen);
}

// The size comes from the tool pen, not from the pen passed in, so the heads of forces and sums
// match: a tool pen 4 wide and a node size of 15 give 19. A line without length has no direction
// and gets no head.
void MultiClick::paintArrowHead(QPainter *painter, const QLineF &line, const QPen &pen) const
{
    if (line.length() <= 0)
        return;
    painter->setPen(pen);
    painter->drawPath(arrowHeadPath(line, m_toolPen.widthF() + m_nodeSize));
}

void MultiClick::paintNodes(QPainter *painter) const
{
    for (const auto &n : m_nodes) {
        if (n.get() == m_okNode)
            continue;
        if (!n->start.isNull() && !n->end.isNull()) {
            painter->setPen(m_toolPen);
            const QLineF shaft(n->startCentre(), n->endCentre());
            painter->drawLine(shaft);
            const double endWidth = n->endPicture ? n->endPicture->width() : 0;
            // A shaft no longer than the end picture is wide gets no head. With a picture 20 wide,
            // a shaft of 15 stays plain, while one of 30 has its head end 20 from the start
            // centre.
            if (isForce() && shaft.length() > endWidth)
                paintArrowHead(painter, QLineF(n->startCentre(), n->endAnchor()), m_toolPen);
        }
        if (n->startPicture)
            painter->drawPixmap(n->start, *n->startPicture);
        if (n->endPicture && !n->end.isNull())
            painter->drawPixmap(n->end, *n->endPicture);
    }
    // Drawn after the nodes, so that none of them covers it.
    if (m_okNode)
        painter->drawPixmap(m_okNode->start, m_okPicture);
}
