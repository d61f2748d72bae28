// Tool use of the board controller: new objects at a point, fills and placing objects on the page.
#include "board/viewcontroller.h"

#include "app/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "document/bfillimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/objectregistry.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>

#include <limits>

namespace {

// Used only for the tool names in the log lines of this file.
QString key(int tool)
{
    return ToolSelection::toolName(tool);
}

// Tells addSceneItem which tools draw a BPath. The pens are listed one by one; every other tool is
// left to isDraggedShape. The lasso and the selection eraser are paths too, but addSceneItem
// handles them before it asks here.
bool isPathKind(int tool)
{
    switch (tool) {
    case ToolSelection::T_PEN_PEN:
    case ToolSelection::T_PEN_DOTTED:
    case ToolSelection::T_PEN_HIGHTLIGHTER:
    case ToolSelection::T_PEN_CHINESE_BRUSH:
    case ToolSelection::T_PEN_PAINT_BRUSH:
    case ToolSelection::T_PEN_LASER:
    case ToolSelection::T_PEN_MAGIC:
    case ToolSelection::T_PEN_TEXTURE:
        return true;
    default:
        return ToolSelection::isDraggedShape(tool);
    }
}

} // namespace

// Kinds that addSceneItem puts on the page as a bare graphics item, past addObjectToPage: they get
// no page id there and no undo step. Selection and free shape are matched by exact type,
// annoscript and eraser by group, so each tool of those two groups counts.
bool ViewController::isAuxiliaryKind(int type)
{
    const int group = ToolSelection::toolGroup(type);
    return type == ToolSelection::T_SELECTION || type == ToolSelection::T_SHAPE_FREE ||
           group == ToolSelection::T_ANNOSCRIPT || group == ToolSelection::T_ERASER;
}

// The tool is read at the moment of the call, so a caller that wants another kind has to switch
// the current tool first, as checkTools does in desktop mode.
BObject *ViewController::addSceneItemAt(const QPointF &scenePoint)
{
    if (!_page)
        return nullptr;
    return addSceneItem(QRectF(scenePoint, QSizeF(2, 2)), ToolSelection::instance()->currentTool());
}

// Returns true only when a shape was recoloured. On false checkTools goes on to addSceneItem,
// which makes a fill picture instead.
bool ViewController::fillShapeAt(const QPointF &scenePoint)
{
    if (!Settings::instance()->fillToolFillItems() || !_view)
        return false;
    const BObjectList hits = objectsAt(_view->mapFromScene(scenePoint));
    // Only the last hit counts: if that one is not a shape, a shape elsewhere in the list stays as
    // it is.
    if (hits.isEmpty() || hits.last()->objectCategory() != ToolSelection::T_SHAPE)
        return false;
    BObject *shape = hits.last();
    shape->setBrushColor(ToolSelection::instance()->currentParams().fillColor);
    if (shape->graphicsItem())
        shape->graphicsItem()->update();
    // Reported after the colour is set, so that the recorded change holds the new fill.
    requestObjectPropertiesChanged(shape);
    return true;
}

// Handles a press by the group of the current tool. True means the press is finished here, false
// lets the scene go on with it. Objects made on the way come from addSceneItem, and _currentItem
// keeps the one the press works on.
bool ViewController::checkTools(const QPointF &scenePoint)
{
    ToolSelection *tools = ToolSelection::instance();
    const int tool = tools->currentTool();
    const int group = ToolSelection::toolGroup(tool);
    qDebug() << "virtual bool ViewController::checkTools(const QPointF&)" << scenePoint << key(tool);

    switch (group) {
    case ToolSelection::T_NONE:
        if (selectAt(scenePoint))
            return false;
        // Outside desktop mode a press on nothing ends here. In desktop mode it starts a lasso:
        // the tool is switched before addSceneItemAt, which would otherwise still read the old
        // one.
        if (!Settings::instance()->isDesktopMode()) {
            qDebug() << "Tool NONE!";
            return true;
        }
        tools->setCurrentTool(ToolSelection::T_SELECTION);
        addSceneItemAt(scenePoint);
        return false;
    case ToolSelection::T_SELECTION:
        // A press on an object selects it; only a press on nothing starts a new lasso.
        if (!selectAt(scenePoint))
            _currentItem = addSceneItemAt(scenePoint);
        return false;
    case ToolSelection::T_ERASER:
        if (tool == ToolSelection::T_ERASER_SELECTDELETE)
            addSceneItemAt(scenePoint);
        else if (tool == ToolSelection::T_ERASER_LINE)
            eraseAt(scenePoint);
        else
            qDebug() << "Eraser not available yet:" << key(tool);
        return false;
    case ToolSelection::T_PEN:
    case ToolSelection::T_LINE:
    case ToolSelection::T_FILL:
    case ToolSelection::T_TEXT:
    case ToolSelection::T_SHAPE:
    case ToolSelection::T_ANNOSCRIPT:
    case ToolSelection::T_COMPLEX_SHAPE:
    case ToolSelection::T_SCRATCHCARD:
    case ToolSelection::T_VOTE: {
        if (tool == ToolSelection::T_FILL && fillShapeAt(scenePoint))
            return true;
        BObject *object =
            _page ? addSceneItem(QRectF(scenePoint, QSizeF(2, 2)), ToolSelection::Tools(tool)) : nullptr;
        // No object comes back for a tool without an implementation or a fill that found nothing.
        // The press ends and _currentItem keeps its former value.
        if (!object) {
            qDebug() << "Object not created";
            return true;
        }
        // Needed although addObjectToPage sets it as well: auxiliary kinds never pass through
        // there.
        _currentItem = object;
        qDebug() << "Added item" << object->objectId() << static_cast<void *>(object)
                 << key(object->objectType());
        // One vote for each choice of the tool: back at T_NONE, the next press selects instead of
        // adding another.
        if (tool == ToolSelection::T_VOTE)
            tools->setCurrentTool(ToolSelection::T_NONE);
        // A new text keeps the press: the scene would otherwise clear its selection, and the
        // release, which selects it, could not open it for typing.
        return tool == ToolSelection::T_FILL || tool == ToolSelection::T_TEXT;
    }
    case ToolSelection::T_CONTEXTMENU:
        qDebug() << "T_CONTEXTMENU No tool selected";
        return true;
    // These tools finish the press themselves; until they are built the press does nothing, but
    // it still must not reach the object under the point.
    case ToolSelection::T_FILL_BORDER:
    case ToolSelection::T_MULTICLICK:
        qDebug() << "Tool not available yet:" << key(tool);
        return true;
    default:
        qDebug() << "Error: not supported tool:" << key(tool);
        return false;
    }
}

// For objects made in one go rather than drawn by a press: with setCreated true, lines and shapes
// are finished at once and the new object is not held back for a release.
BObject *ViewController::addSceneItem(ToolSelection::Tools tool, QRectF rect)
{
    return addSceneItem(rect, tool, true, 500);
}

// Makes the object for the tool, clears the old selection and puts the new object on the page.
// Pens, the lasso and fills use only the rect's top-left, dragged shapes the whole rect. Returns
// null without a page or when no object could be made.
BObject *ViewController::addSceneItem(QRectF rect, ToolSelection::Tools tool, bool setCreated,
                                      int creationTime)
{
    if (!_page) {
        qDebug() << "Error: add scene item to null page.";
        return nullptr;
    }
    const QPointF scenePos = _view ? _view->mapToScene(rect.topLeft().toPoint()) : rect.topLeft();
    qDebug() << "addSceneItem:" << key(tool) << "rect:" << rect << "scene pos:" << scenePos
             << "cursor pos:" << QCursor::pos();

    ToolSelection *tools = ToolSelection::instance();
    const int group = ToolSelection::toolGroup(tool);
    BObject *object = nullptr;
    BPath *path = nullptr;
    if (tool == ToolSelection::T_SELECTION || tool == ToolSelection::T_ERASER_SELECTDELETE) {
        if (tool == ToolSelection::T_SELECTION) {
            ToolSelection::ToolParams params = tools->currentParams();
            params.cacheable = true;
            tools->setCurrentParams(params, true);
        } else {
            qDebug() << "Create new selection eraser";
        }
        path = new BPath(tool, QString(), this, tools);
        // Queued, so setSelection runs from the event loop after the path has finished emitting;
        // delSelection for the eraser runs directly, inside the emission.
        if (tool == ToolSelection::T_SELECTION)
            _lassoConnection = connect(path, &BPath::selectionArea, this, &ViewController::setSelection,
                                       Qt::QueuedConnection);
        else
            connect(path, &BPath::selectionArea, this, &ViewController::delSelection, Qt::DirectConnection);
        path->startStroke(rect.topLeft());
        path->setFocus();
    } else if (isPathKind(tool)) {
        path = new BPath(tool, QString(), this, tools);
        if (group == ToolSelection::T_PEN)
            path->startStroke(rect.topLeft());
        else
            path->setShapeFromRect(rect);
        if (tool == ToolSelection::T_PEN_LASER)
            connect(path, &BPath::deleteLaser, this, &ViewController::removeSceneObject,
                    Qt::UniqueConnection);
    } else if (tool == ToolSelection::T_FILL) {
        auto *fill = new BFillImage(QString(), tools);
        fill->fillAt(rect.topLeft(), _view, _page->objects().isEmpty());
        // fillAt has done its work by now, and this mark on its item is how it tells that there is
        // no result.
        if (fill->graphicsItem()->data(ToolSelection::ID_TODELETE).toBool()) {
            // Nothing was filled: an empty picture would be an invisible object on the page.
            qDebug() << "Fill found nothing to fill at" << rect.topLeft();
            delete fill;
            return nullptr;
        }
        object = fill;
    } else if (tool == ToolSelection::T_TEXT) {
        // The text reaches from the point to 10 short of the view's width: in a view 1280 wide, x
        // = 300 gives 970.
        const double width = (_view ? _view->width() : 0) - rect.x() - 10;
        object = new BText(rect.x(), rect.y(), width, 40, QString(), QString());
    }
    if (path)
        object = path;
    // Kinds of the higher folders (the vote) register how their new objects are made.
    if (!object) {
        // Asked only when nothing above made an object, so a registered creator cannot replace a
        // kind built here.
        if (ObjectRegistry::Creator create = ObjectRegistry::creatorFor(tool))
            object = create(rect);
    }
    // Leaving here, like the empty fill above, comes before the selection is cleared: a failed
    // attempt keeps what was selected.
    if (!object) {
        // Free-hand shapes and the chart strokes wait for recognition; the solids and scratch
        // cards for their object kinds.
        qDebug() << "item not implemented:" << key(tool);
        return nullptr;
    }

    // A negative time leaves the object's own duration untouched.
    if (creationTime >= 0)
        object->setDrawingDuration(creationTime);
    if (setCreated && path && (group == ToolSelection::T_LINE || group == ToolSelection::T_SHAPE))
        path->finishDrawing();
    // Has to come before the new item is selected below, or the new object would lose its
    // selection with the old ones.
    selection()->removeSelectedItems();

    QGraphicsItem *item = object->graphicsItem();
    if (isAuxiliaryKind(tool)) {
        qDebug() << "+ addAuxilaryGraphic";
        // The highest possible z value keeps lassos and the like above the page's objects.
        item->setZValue(std::numeric_limits<double>::max());
        _page->addSceneItem(item);
    } else {
        qDebug() << "+ addObject:" << key(tool) << object->objectId();
        if (group != ToolSelection::T_PEN && group != ToolSelection::T_FILL &&
            group != ToolSelection::T_SCRATCHCARD)
            item->setSelected(true);
        // A stroke, line or shape that the press goes on drawing is recorded once, at its
        // release; recording it here too would make two undo steps of one stroke.
        const bool drawnByPress =
            !setCreated && (group == ToolSelection::T_PEN || group == ToolSelection::T_LINE ||
                            group == ToolSelection::T_SHAPE);
        if (drawnByPress)
            _createdByPress = object;
        addObjectToPage(object, drawnByPress);
        if (tool == ToolSelection::T_TEXT)
            selection()->setTextEditFlag(true);
    }
    // Override cursors are stacked: taking the last one off first keeps each new object from
    // adding another layer that someone would have to restore.
    QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    return object;
}

// Without a page the object is not taken over and stays the caller's to delete. With skipRecording
// it is placed and becomes _currentItem, but no change is reported.
void ViewController::addObjectToPage(BObject *object, bool skipRecording)
{
    if (!_page) {
        qDebug() << "Error: page is null!";
        return;
    }
    if (!object)
        return;
    // Set before the object is added and reported, so that the recorded change already names its
    // page.
    object->setPageId(_page->pageId());
    _page->addObject(object);
    _currentItem = object;
    QGraphicsItem *item = object->graphicsItem();
    const bool unfinished = item && item->data(ToolSelection::ID_TODELETE).toBool();
    // The object stays on the page in these cases too; only the report is left out.
    if (skipRecording || unfinished || object->objectType() == ToolSelection::T_SCRATCHCARD ||
        ToolSelection::instance()->currentTool() == ToolSelection::T_FILL)
        return;
    requestObjectPropertiesChanged(object);
}
