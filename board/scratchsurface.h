#pragma once

#include <QPointF>

// What the board controller asks of a scratch card (a kind of the objects folder): the card tool
// stretches it while it is drawn and finishes it at the release; the scratch tool clears its
// cover under the pointer and the board removes it once nothing of the cover is left.
class ScratchSurface
{
public:
    virtual ~ScratchSurface() = default;
    // The card's edges follow the pointer (a scene point) while the card is drawn.
    virtual void resizeTo(const QPointF &scenePoint) = 0;
    // Drawing ends: the card gets its cover.
    virtual void finishDrawing() = 0;
    virtual void scratch(const QPointF &scenePoint) = 0;
    virtual bool isFullyScratched() const = 0;
    // Scratched since its properties were last reported.
    virtual bool isScratched() const = 0;
};
