#pragma once

#include <QPoint>
#include <QPointF>

class Selection;

// A board item that takes a dragged selection (a table cell): the selection frame offers itself
// while it is dragged over the item and hands itself over when it is dropped there.
class DropsHandlingItem
{
public:
    virtual ~DropsHandlingItem() = default;

    bool acceptsDrops() const { return m_acceptsDrops; }
    void setAcceptsDrops(bool accepts) { m_acceptsDrops = accepts; }

    // viewPoint is in board-view coordinates, scenePoint in the scene's.
    virtual void dropSelection(Selection *selection, const QPoint &viewPoint)
    {
        Q_UNUSED(selection)
        Q_UNUSED(viewPoint)
    }
    virtual void selectionDragOver(Selection *selection, const QPointF &scenePoint)
    {
        Q_UNUSED(selection)
        Q_UNUSED(scenePoint)
    }
    virtual void selectionDragLeave(Selection *selection, const QPointF &scenePoint)
    {
        Q_UNUSED(selection)
        Q_UNUSED(scenePoint)
    }
    virtual void selectionTakenOut(Selection *selection, const QPoint &viewPoint)
    {
        Q_UNUSED(selection)
        Q_UNUSED(viewPoint)
    }

private:
    bool m_acceptsDrops = true;
};
