// Scene input shared by every board: the press, move and release that the board's event filter
// hands on, and the infinite clone a drag of the frame starts.
#include "board/viewcontrollerbase.h"

#include "board/dropshandlingitem.h"
#include "board/graphicsview.h"
#include "board/mindmaphook.h"
#include "board/selectedtable.h"
#include "board/selection.h"
#include "document/bgroup.h"
#include "document/bobject.h"
#include "document/bpage.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QWidget>

bool ViewControllerBase::routeSceneMouse(QEvent *event, bool *handled)
{
    auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        *handled = scenePress(mouse);
        return true;
    case QEvent::GraphicsSceneMouseMove:
        *handled = sceneMove(mouse);
        return true;
    case QEvent::GraphicsSceneMouseRelease:
        *handled = sceneRelease(mouse);
        return true;
    default:
        return false;
    }
}

bool ViewControllerBase::scenePress(QGraphicsSceneMouseEvent *event)
{
    qDebug() << "GraphicsSceneMousePress";
    pressStarted();
    _cloneStarted = false;
    _moved = false;
    _pressed = true;
    _currentItem.clear();
    _createdByPress.clear();
    if (isSizingItem())
        return false;
    if (_view && _view->isPanMode()) {
        qDebug() << "--- isPanMode mouse press fall back";
        return true;
    }
    Selection *frame = selection();
    if (_overrideCursors && !frame->isTextEditMode() &&
        ToolSelection::toolGroup(_tools->currentTool()) != ToolSelection::T_ERASER) {
        QApplication::restoreOverrideCursor();
        if (event->button() != Qt::RightButton)
            QApplication::setOverrideCursor(QCursor(Qt::OpenHandCursor));
        qDebug() << "set OpenHandCursor";
    }
    if (event->button() != Qt::LeftButton) {
        frame->clearLockFrameSelection();
        return false;
    }
    if (frame->isVisible() && frame->contains(frame->mapFromScene(event->scenePos()))) {
        qDebug() << "- Selection clicked fall back - return false";
        const BObjectList selected = frame->selectedObjects();
        if (!selected.isEmpty())
            _currentItem = selected.first();
        return false;
    }
    if (frame->unlockAtBadge(event->scenePos())) {
        frame->removeSelectedItems();
        frame->selectFromPage(_page);
        qDebug() << "--- Lock icon clicked";
        emit isItemSelected(true);
        return false;
    }
    frame->clearLockFrameSelection();
    if (frame->isVisible()) {
        frame->removeSelectedItems();
        emit isItemSelected(false);
    }
    qDebug() << "b4 checkTools";
    if (!checkTools(event->scenePos()))
        return false;
    if (BObject *current = _currentItem.get(); current && current->objectType() == ToolSelection::T_IMAGE)
        requestObjectPropertiesChanged(current);
    return true;
}

bool ViewControllerBase::sceneMove(QGraphicsSceneMouseEvent *event)
{
    _moved = true;
    Selection *frame = selection();
    if (_pressed && frame->isInfiniteCloneMode() && !frame->selectedObjects().isEmpty() && !_cloneStarted) {
        _cloneStarted = true;
        infiniteClone();
    }
    if (_pressed && _cloneStarted)
        frame->forwardDragMove(event);
    if (_pressed && _tools->currentTool() == ToolSelection::T_ERASER_LINE)
        eraseAt(event->scenePos());
    if (_pressed && _tools->currentTool() == ToolSelection::T_ERASER_SCRATCHCARD)
        scratchAt(event->scenePos());
    resizeScratchCard(event->scenePos());
    // Every move goes on: the object that took the press (a stroke, a shape being opened, the
    // frame) follows the pointer by itself.
    return false;
}

// An object that a drop target holds (a table cell's content) is not a page object: the target
// records where it goes when the frame lets it go, here or onto the page.
bool ViewControllerBase::isHeldByDropTarget(Selection *frame)
{
    const BObjectList selected = frame->selectedObjects();
    QGraphicsItem *item = selected.isEmpty() ? nullptr : selected.first()->graphicsItem();
    auto *holder = item ? dynamic_cast<DropsHandlingItem *>(item->parentItem()) : nullptr;
    return holder && holder->acceptsDrops();
}

bool ViewControllerBase::sceneRelease(QGraphicsSceneMouseEvent *event)
{
    // While the text bar is up the release belongs to the text being edited: nothing here changes.
    if (_textEditWidget && _textEditWidget->isVisible())
        return false;
    Selection *frame = selection();
    const bool wasPressed = _pressed;
    _pressed = false;
    if (_view && _view->isPanMode())
        return true;
    if (ToolSelection::toolGroup(_tools->currentTool()) == ToolSelection::T_ERASER) {
        if (_tools->currentTool() == ToolSelection::T_ERASER_SCRATCHCARD)
            finishScratching();
        commitLineEraser();
        return false;
    }
    // A scratch card gets its cover now and is recorded with it, once.
    if (wasPressed && finishScratchCard()) {
        _currentItem.clear();
        _createdByPress.clear();
        return false;
    }

    if (frame->isVisible())
        frame->restoreOpacityAfterDrag();

    bool recorded = false;
    BObject *current = _currentItem.get();
    // A tap on the one node in the frame folds or unfolds its branch.
    if (auto *node = dynamic_cast<MindMapNodeFace *>(current);
        node && frame->isVisible() && !_moved && frame->selectedObjects().size() == 1)
        node->notifyTapped();
    // A tap draws a dot with a pen: the object the press created is recorded even unmoved.
    const bool createdHere = wasPressed && current && current == _createdByPress.get();
    const bool unfinished = current && current->graphicsItem() &&
                            current->graphicsItem()->data(ToolSelection::ID_TODELETE).toBool();
    // The release reaches the stroke only after this filter: its drawing time is taken now, so a
    // stroke handed to recognition at its release reports how long it really took to draw.
    if (current && (_moved || createdHere) && !_itemDragActive)
        current->stopCreationTimer();
    // A table whose border or merge handle was dragged records its new cells itself.
    const SelectedTable *table = frame->selectedTable();
    const bool recordedByItem =
        (table && (table->isBorderDragged() || table->isDragInProgress())) || isHeldByDropTarget(frame);
    if (current && (_moved || createdHere) && !unfinished && !_itemDragActive && !recordedByItem &&
        !isAuxiliaryKind(current->objectType())) {
        const BObjectList selected = frame->selectedObjects();
        if (selected.size() < 2) {
            requestObjectPropertiesChanged(current);
        } else {
            for (BObject *object : selected)
                object->stopCreationTimer();
            requestObjectPropertiesChanged(selected);
        }
        recorded = true;
    }
    _currentItem.clear();
    _createdByPress.clear();

    if (isSizingItem()) {
        qDebug() << "GraphicsSceneMouseRelease _isMultiClick";
        finishSizingItem();
        return false;
    }
    qDebug() << "---- GraphicsSceneMouseRelease selected _selectRect:" << frame->isSelected();
    if (event->button() == Qt::LeftButton) {
        if (!frame->isSelected() && !frame->isLockFrame() && !frame->isTableSelected() && !_cloneStarted)
            frame->selectFromPage(_page);
        if (_overrideCursors && QApplication::overrideCursor() && !frame->isTextEditMode() &&
            QApplication::overrideCursor()->shape() != Qt::ArrowCursor)
            QApplication::restoreOverrideCursor();
        _cloneStarted = false;
    }
    const BObjectList selected = frame->selectedObjects();
    if (!recorded && _moved && !selected.isEmpty() && !_itemDragActive && !recordedByItem) {
        requestObjectPropertiesChanged(selected);
    }
    return false;
}

void ViewControllerBase::infiniteClone()
{
    qDebug() << "Infinite cloning...";
    Selection *frame = selection();
    const BObjectList sources = frame->selectedObjects();
    if (sources.isEmpty() || !_page)
        return;
    BObject *copy = nullptr;
    if (sources.size() == 1) {
        qDebug() << "Adding one object";
        copy = sources.first()->clone();
        if (!copy)
            return;
        addObjectToPage(copy, true);
        if (copy->graphicsItem() && sources.first()->graphicsItem())
            copy->graphicsItem()->setTransform(sources.first()->graphicsItem()->transform());
    } else {
        qDebug() << "Adding group of objects";
        auto *group = new BGroup();
        addObjectToPage(group, true);
        for (BObject *source : sources) {
            BObject *member = source->clone();
            if (!member)
                continue;
            if (member->graphicsItem() && source->graphicsItem())
                member->graphicsItem()->setTransform(source->graphicsItem()->transform());
            group->addObject(member);
        }
        copy = group;
    }
    qDebug() << "Cloned to the object with id = " << copy->objectId();
    frame->restoreSelectedFullOpacity();
    frame->removeSelectedItems();
    frame->addObject(copy, false);
    frame->dimForDrag();
}
