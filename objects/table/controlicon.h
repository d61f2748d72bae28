#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>

// A small pixmap handle of the merge selector: it reports presses, releases and drags by its id.
class ControlIcon : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    ControlIcon(int id, QGraphicsItem *parent, const QString &pixmapPath, const QRect &rect);

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int id() const { return m_id; }
    QRect rect() const { return m_rect; }
    void moveTo(int x, int y);
    // A disc painted under the pixmap, for a light pixmap that must show on a white page.
    void setPlate(const QColor &colour) { m_plate = colour; }
    // The pointer on the icon, from its own events or handed on by the table.
    void press() { emit pressed(m_id); }
    void dragBy(const QPoint &delta) { emit moved(m_id, delta); }
    void release() { emit released(m_id); }

signals:
    void pressed(int id);
    void released(int id);
    void moved(int id, QPoint delta);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPixmap m_pixmap;
    QColor m_plate;
    QRect m_rect;
    int m_id;
};
