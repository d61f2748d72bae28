#pragma once

#include "board/multiclickhook.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

// One node of an entry: the pictures at its start and its end (either may be missing). A point
// at (0, 0) counts as unset.
struct MultiClickNode
{
    QPointF start;
    QPointF end;
    const QPixmap *startPicture = nullptr;
    const QPixmap *endPicture = nullptr;

    QPointF startCentre() const;
    QPointF endCentre() const;
    QRectF startRect() const;
    QRectF endRect() const;
    // Where a force arrow ends: on the edge of the end picture, on the line from the start centre.
    QPointF endAnchor() const;
};

// The temporary item that collects a sequence of clicks on the page: a point-to-point polyline,
// handwritten word strokes, rubber-band lines or a diagram of forces. It shows the sequence while
// it grows, tells when it is complete (finishMultiClickAdd) and hands its result to the board.
class MultiClick : public QObject, public QGraphicsItem, public MultiClickInput
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // A word entry ends this long after its last stroke.
    static constexpr int WordTimeout = 1000;
    static constexpr int NodeSize = 15;
    static constexpr int FixedPenWidth = 4;

    explicit MultiClick(QObject *parent = nullptr);
    ~MultiClick() override;

    // MultiClickInput
    QObject *object() override { return this; }
    QGraphicsItem *item() override { return this; }
    bool isActive() const override { return m_active; }
    void setActive(bool active) override { m_active = active; }
    void setTool(int tool) override { m_tool = tool; }
    int tool() const override { return m_tool; }
    void setView(QGraphicsView *view) override { m_view = view; }
    void setViewScale(const QPointF &start, double scale) override;
    void press(const QPointF &point, Qt::MouseButton button) override;
    void move(const QPointF &point, Qt::MouseButtons buttons) override;
    void release(const QPointF &point, Qt::MouseButton button) override;
    void doubleClick(const QPointF &point, Qt::MouseButton button) override;
    QPainterPath path() const override { return m_path; }
    QList<QPainterPath> strokes() const override { return m_strokes; }
    QList<MultiClickLine> forceArrows() const override;
    QPen toolPen() const override { return m_toolPen; }
    QPen parallelogramPen() const override { return m_parallelogramPen; }
    QPen resultantPen() const override { return m_resultantPen; }
    QPen equilibrantPen() const override { return m_equilibrantPen; }

    // For the look and the tests
    int nodeSize() const { return m_nodeSize; }
    double viewScale() const { return m_viewScale; }
    int nodeCount() const { return int(m_nodes.size()); }
    const MultiClickNode *node(int index) const;
    const QPixmap &blueNode() const { return m_blueNode; }
    const QPixmap &blackNode() const { return m_blackNode; }
    const QPixmap &okPicture() const { return m_okPicture; }
    QTimer *wordTimer() { return &m_timer; }

    // QGraphicsItem
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void finishMultiClickAdd();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void loadPictures();
    void grow(const QRectF &rect);
    void growByPoint(const QPointF &point);
    MultiClickNode *addNode(const QPointF &start, const QPointF &end, const QPixmap *startPicture,
                            const QPixmap *endPicture);
    void placeOkNode();
    void reset();
    bool isForce() const;
    bool isLineTool() const;
    void pressNodes(const QPointF &point);
    void releaseNodes(const QPointF &point);
    QList<MultiClickNode *> forceNodes() const;
    // The vector sum of the forces drawn from the first one's origin (the origin when fewer than two).
    QLineF resultant() const;
    // Painting (multiclick_paint.cpp)
    void paintNodes(QPainter *painter) const;
    void paintForceSums(QPainter *painter);
    void paintArrowHead(QPainter *painter, const QLineF &line, const QPen &pen) const;

    bool m_active = true;
    QPen m_toolPen;
    QPen m_parallelogramPen{QBrush(Qt::red), FixedPenWidth, Qt::DashLine};
    QPen m_resultantPen{QBrush(Qt::blue), FixedPenWidth, Qt::SolidLine};
    QPen m_equilibrantPen{QBrush(Qt::red), FixedPenWidth, Qt::SolidLine};
    int m_nodeSize = NodeSize;
    int m_penWidth = FixedPenWidth;
    double m_viewScale = 1.0;
    QPixmap m_blueNode;
    QPixmap m_blackNode;
    QPixmap m_okPicture;
    QRectF m_bounds;
    int m_tool = 0;
    std::vector<std::unique_ptr<MultiClickNode>> m_nodes;
    MultiClickNode *m_lastNode = nullptr;
    MultiClickNode *m_okNode = nullptr;
    QPainterPath m_path;
    QList<QPainterPath> m_strokes;
    QTimer m_timer;
    QPointer<QGraphicsView> m_view;
};
