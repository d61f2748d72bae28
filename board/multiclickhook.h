#pragma once

#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <functional>

class QGraphicsItem;
class QGraphicsView;
class QObject;

// One line of a rubber-band or force entry: x and y of the rectangle are the start point, its
// width and height the vector to the end point.
struct MultiClickLine
{
    enum Kind { Segment = 0, Force = 1, Resultant = 2, Equilibrant = 3, Parallelogram = 4 };
    QRectF line;
    int kind = Segment;
};

// The item that collects a point-to-point, word, rubber-band or force entry click by click. It is
// a kind of the objects folder; the board reaches it through this interface. Its object() carries
// the signal finishMultiClickAdd(), emitted when the entry is complete.
class MultiClickInput
{
public:
    virtual ~MultiClickInput();
    virtual QObject *object() = 0;
    virtual QGraphicsItem *item() = 0;

    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;
    virtual void setTool(int tool) = 0;
    virtual int tool() const = 0;
    virtual void setView(QGraphicsView *view) = 0;
    // Starts a new entry at the scene point, drawn for the view's scale.
    virtual void setViewScale(const QPointF &start, double scale) = 0;

    // Scene input while the item is active, in scene coordinates.
    virtual void press(const QPointF &point, Qt::MouseButton button) = 0;
    virtual void move(const QPointF &point, Qt::MouseButtons buttons) = 0;
    virtual void release(const QPointF &point, Qt::MouseButton button) = 0;
    virtual void doubleClick(const QPointF &point, Qt::MouseButton button) = 0;

    // Results
    virtual QPainterPath path() const = 0;
    virtual QList<QPainterPath> strokes() const = 0;
    virtual QList<MultiClickLine> forceArrows() const = 0;
    virtual QPen toolPen() const = 0;
    virtual QPen parallelogramPen() const = 0;
    virtual QPen resultantPen() const = 0;
    virtual QPen equilibrantPen() const = 0;
};

namespace MultiClickHook {

using Factory = std::function<MultiClickInput *(QObject *parent)>;
void setFactory(const Factory &factory);
// A new item owned by the parent, or null when none is registered.
MultiClickInput *create(QObject *parent);

struct Registration
{
    explicit Registration(const Factory &factory) { setFactory(factory); }
};

} // namespace MultiClickHook
