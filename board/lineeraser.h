#pragma once

#include "document/bproperties.h"

#include <QPainterPath>
#include <QRectF>
#include <QVector>

// The geometry and bookkeeping of one line-eraser drag: cuts stroke paths by the eraser square
// and keeps the maps of the touched objects before and after, so the owner records the whole drag
// as one undo step when it ends.
class LineEraser
{
public:
    explicit LineEraser(double size);

    void setSize(double size);
    void setTopLeft(const QPointF &point);

    // The pieces of the path left outside the square; erased tells whether anything was cut.
    QVector<QPainterPath> erasePath(const QPainterPath &path, bool &erased) const;

    // One map per object id; the first state of an object in a drag is the one kept.
    void addOldState(const BProperties &map);
    // A deletion of a piece this drag created takes that piece out of both lists.
    void addNewState(const BProperties &map);
    BPropertiesList oldStates() const { return _oldStates; }
    BPropertiesList newStates() const { return _newStates; }
    void clear();

    QRectF rect;

private:
    BPropertiesList _oldStates;
    BPropertiesList _newStates;
};
