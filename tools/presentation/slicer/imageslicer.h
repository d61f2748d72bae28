#pragma once

#include "board/imageslicehook.h"

#include <QGraphicsObject>
#include <QLineF>
#include <QPainterPath>
#include <QPixmap>
#include <QVector>

// One icon the slicer draws: a corner of the polygon or one of its four buttons.
struct SlicerIcon
{
    const QPixmap *pixmap = nullptr;
    QPointF position;
    int alignment = 4;
    bool touched = false;
    bool checked = false;
    bool disabled = false;

    QRectF rect() const;
    // The point of the icon that counts as its place, by its alignment.
    QPointF anchor() const;
};

// An editor of one closed polygon over the selected image: the teacher clicks its corners,
// closes it, adjusts it and accepts; the polygon goes out as a path in the selection frame's
// coordinates, with the move button's state. It does no image work itself.
class ImageSlicer : public QGraphicsObject, public ImageSliceEditor
{
    Q_OBJECT
public:
    enum Allignment {
        TOP_LEFT = 0,
        TOP_CENTER = 1,
        TOP_RIGHT = 2,
        CENTER_LEFT = 3,
        CENTER_CENTER = 4,
        CENTER_RIGHT = 5,
        BOTTOM_LEFT = 6,
        BOTTOM_CENTER = 7,
        BOTTOM_RIGHT = 8
    };
    Q_ENUM(Allignment)

    explicit ImageSlicer(QGraphicsItem *parent = nullptr);

    QGraphicsObject *graphicsObject() override { return this; }
    void attachToItem(QGraphicsItem *item) override;
    void setSliceRect(const QRectF &rect) override { m_sliceRect = rect; }
    void start() override;

    void setArea(const QRectF &rect);
    void reset();
    void acceptSlices();

    QRectF area() const { return m_area; }
    QRectF sliceRect() const { return m_sliceRect; }
    const QVector<SlicerIcon> &vertices() const { return m_vertices; }
    const SlicerIcon &acceptButton() const { return m_accept; }
    const SlicerIcon &cancelButton() const { return m_cancel; }
    const SlicerIcon &moveButton() const { return m_move; }
    const SlicerIcon &clearButton() const { return m_clear; }
    bool isAdding() const { return m_adding; }
    bool isMoving() const { return m_moving; }
    // The closed polygon as emitted on accept; empty with fewer than three corners.
    QPainterPath polygonPath() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void imageSlices(QVector<QPainterPath> slices, bool move = false);
    void cancelImageSlicer();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    int vertexAt(const QPointF &point) const;
    void rebuildEdges();
    bool pressOnEdge(const QPointF &point);
    void pressOnVertex(int index, Qt::MouseButtons buttons);
    QPolygonF anchorPolygon() const;

    QRectF m_area;
    QRectF m_sliceRect;
    QVector<SlicerIcon> m_vertices;
    // An index, not a pointer: inserting a corner moves the others.
    int m_dragged = -1;
    QVector<QLineF> m_edges;
    SlicerIcon m_accept;
    SlicerIcon m_cancel;
    SlicerIcon m_move;
    SlicerIcon m_clear;
    QPixmap m_acceptPixmap;
    QPixmap m_cancelPixmap;
    QPixmap m_movePixmap;
    QPixmap m_moveActivePixmap;
    QPixmap m_clearPixmap;
    QPixmap m_unselectedPixmap;
    QPixmap m_selectedPixmap;
    QPointF m_lastDrag;
    bool m_adding = true;
    bool m_moving = false;
};
