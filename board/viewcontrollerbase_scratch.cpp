// The scratch-card tool and the scratch tool on any board.
#include "board/viewcontrollerbase.h"

#include "board/scratchsurface.h"
#include "document/bobject.h"
#include "document/bpage.h"

#include <QDebug>
#include <QGraphicsItem>

namespace {

ScratchSurface *surfaceOf(BObject *object)
{
    return dynamic_cast<ScratchSurface *>(object);
}

} // namespace

bool ViewControllerBase::resizeScratchCard(const QPointF &scenePoint)
{
    if (!_pressed || _tools->currentTool() != ToolSelection::T_SCRATCHCARD)
        return false;
    ScratchSurface *card = surfaceOf(_currentItem.get());
    if (!card)
        return false;
    card->resizeTo(scenePoint);
    return true;
}

bool ViewControllerBase::finishScratchCard()
{
    if (_tools->currentTool() != ToolSelection::T_SCRATCHCARD)
        return false;
    BObject *object = _currentItem.get();
    ScratchSurface *card = surfaceOf(object);
    if (!card)
        return false;
    QGraphicsItem *item = object->graphicsItem();
    if (item)
        item->setSelected(false);
    object->stopCreationTimer();
    // A click without a drag leaves the card as it was begun, a few pixels across: too small to
    // see or to scratch, it is dropped unrecorded. (Where the tool pop-up went away with the
    // press, the next click meant for it lands here.)
    constexpr double SmallestSide = 10;
    const QRectF drawn = item ? item->boundingRect() : QRectF();
    if (_page && (drawn.width() < SmallestSide || drawn.height() < SmallestSide)) {
        qDebug() << "Scratch card of" << drawn.size() << "dropped";
        _page->removeObject(object, true);
        return true;
    }
    card->finishDrawing();
    requestObjectPropertiesChanged(object);
    return true;
}

void ViewControllerBase::scratchAt(const QPointF &scenePoint)
{
    if (!_page)
        return;
    for (BObject *object : _page->objects()) {
        ScratchSurface *card = surfaceOf(object);
        QGraphicsItem *item = object->graphicsItem();
        if (!card || !item || !item->isVisible() || !item->sceneBoundingRect().contains(scenePoint))
            continue;
        card->scratch(scenePoint);
        item->setSelected(false);
    }
}

void ViewControllerBase::finishScratching()
{
    if (!_page)
        return;
    BObjectList cleared, scratched;
    for (BObject *object : _page->objects()) {
        ScratchSurface *card = surfaceOf(object);
        if (!card)
            continue;
        if (card->isFullyScratched())
            cleared.append(object);
        else if (card->isScratched())
            scratched.append(object);
    }
    if (!scratched.isEmpty())
        requestObjectPropertiesChanged(scratched);
    if (!cleared.isEmpty()) {
        qDebug() << "Scratch cards without cover removed:" << cleared.size();
        removeObjects(cleared);
    }
}
