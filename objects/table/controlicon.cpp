/*
 * Draws a 24 by 24 pixmap over an optional disc and turns mouse events into signals that carry the
 * icon's id. A drag does not move the icon: it only emits the offset, and the place changes when
 * moveTo is called.
 */
#include "objects/table/controlicon.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ControlIcon::ControlIcon(int id, QGraphicsItem *parent, const QString &pixmapPath, const QRect &rect)
    : QGraphicsItem(parent), m_rect(rect), m_id(id)
{
    const QPixmap pixmap(pixmapPath);
    if (!pixmap.isNull())
        m_pixmap = pixmap.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    setFlag(ItemIsSelectable, true);
}

void ControlIcon::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_plate.isValid()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_plate);
        painter->drawEllipse(m_rect);
    }
    painter->drawPixmap(m_rect.topLeft(), m_pixmap);
}

void ControlIcon::moveTo(int x, int y)
{
    // boundingRect returns m_rect, so the scene has to be told before the rectangle changes or its
    // index goes stale.
    prepareGeometryChange();
    m_rect.moveTopLeft(QPoint(x, y));
}

void ControlIcon::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    press();
}

void ControlIcon::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    // The step is rounded to whole units: a move by (2.6, 0.2) is sent as (3, 0).
    dragBy((event->scenePos() - event->lastScenePos()).toPoint());
}

void ControlIcon::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    release();
}
