// Tool use shared by every board: the dispatch of a press by the current tool, new objects at a
// point, the fills and placing objects on the page.
#include "board/viewcontrollerbase.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "document/bfillimage.h"
#include "document/bgroup.h"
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

QString key(int tool)
{
    return ToolSelection::toolName(tool);
}

// Pens are listed here, and other kinds count when they are dragged shapes. addSceneItem makes a
// BPath directly for these; a kind that fits no branch there goes to the registered creators.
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

// The kinds whose pen colour border fill may set.
bool takesBorderColour(const BObject *object)
{
    switch (object->objectCategory()) {
    case ToolSelection::T_PEN:
    case ToolSelection::T_LINE:
    case ToolSelection::T_SHAPE:
    case ToolSelection::T_COMPLEX_SHAPE:
        return true;
    default:
        return false;
    }
}

} // namespace

// Selection and free shape are matched by exact kind, the other two by their whole group.
// addSceneItem puts such items on the page as bare graphics, past addObjectToPage, so they get no
// page id and no change record from it.
bool ViewControllerBase::isAuxiliaryKind(int type)
{
    const int group = ToolSelection::toolGroup(type);
    return type == ToolSelection::T_SELECTION || type == ToolSelection::T_SHAPE_FREE ||
           group == ToolSelection::T_ANNOSCRIPT || group == ToolSelection::T_ERASER;
}

// True keeps the press from the scene, false lets it through. The switch works on the tool's
// group; single tools are then told apart inside a case.
bool ViewControllerBase::checkTools(const QPointF &scenePoint)
{
    const int tool = _tools->currentTool();
    const int group = ToolSelection::toolGroup(tool);
    qDebug() << "virtual bool ViewControllerBase::checkTools(const QPointF&)" << scenePoint << key(tool);

    switch (group) {
    case ToolSelection::T_NONE:
        if (selectAt(scenePoint))
            return false;
        if (!selectsWithoutTool()) {
            qDebug() << "Tool NONE!";
            return true;
        }
        // The tool is switched first because addSceneItemAt reads the current tool to decide what
        // to create.
        _tools->setCurrentTool(ToolSelection::T_SELECTION);
        addSceneItemAt(scenePoint);
        return false;
    case ToolSelection::T_SELECTION:
        if (!selectAt(scenePoint))
            _currentItem = addSceneItemAt(scenePoint);
        return false;
    case ToolSelection::T_ERASER:
        // The select-and-delete lasso is an auxiliary graphic; it never becomes the current item.
        if (tool == ToolSelection::T_ERASER_LINE)
            eraseAt(scenePoint);
        else if (tool == ToolSelection::T_ERASER_SCRATCHCARD)
            scratchAt(scenePoint);
        else
            addSceneItemAt(scenePoint);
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
        // The 2 by 2 rectangle is only a start: pens and text use its top left corner, while
        // dragged shapes take it as their first outline.
        BObject *object =
            _page ? addSceneItem(QRectF(scenePoint, QSizeF(2, 2)), ToolSelection::Tools(tool)) : nullptr;
        // Null covers a missing page, a fill that found nothing and a kind that has no creator;
        // the press is then used up.
        if (!object) {
            qDebug() << "Object not created";
            return true;
        }
        // addObjectToPage sets this too, but auxiliary kinds such as the T_ANNOSCRIPT group bypass
        // it and become the current item here.
        _currentItem = object;
        qDebug() << "Added item" << object->objectId() << static_cast<void *>(object)
                 << key(object->objectType());
        if (tool == ToolSelection::T_VOTE)
            _tools->setCurrentTool(ToolSelection::T_NONE);
        // A new text keeps the press: the scene would otherwise clear its selection, and the
        // release, which selects it, could not open it for typing.
        return tool == ToolSelection::T_FILL || tool == ToolSelection::T_TEXT;
    }
    case ToolSelection::T_FILL_BORDER:
        borderFill(scenePoint, _tools->currentParams().color);
        return true;
    case ToolSelection::T_CONTEXTMENU:
        qDebug() << "T_CONTEXTMENU No tool selected";
        return true;
    case ToolSelection::T_MULTICLICK:
        return multiClickPress(scenePoint);
    default:
        qDebug() << "Error: not supported tool:" << key(tool);
        return false;
    }
}

bool ViewControllerBase::multiClickPress(const QPointF &scenePoint)
{
    Q_UNUSED(scenePoint)
    qDebug() << "Error: not supported tool:" << key(_tools->currentTool());
    return false;
}

BObject *ViewControllerBase::addSceneItemAt(const QPointF &scenePoint)
{
    if (!_page)
        return nullptr;
    return addSceneItem(QRectF(scenePoint, QSizeF(2, 2)), _tools->currentTool());
}

bool ViewControllerBase::fillShapeAt(const QPointF &scenePoint)
{
    if (!Settings::instance()->fillToolFillItems() || !_view)
        return false;
    const BObjectList hits = objectsAt(_view->mapFromScene(scenePoint));
    // Only the last hit in page order counts. If a pen stroke comes after a shape and both lie
    // under the point, the answer is false and the shape is not recoloured.
    if (hits.isEmpty() || hits.last()->objectCategory() != ToolSelection::T_SHAPE)
        return false;
    BObject *shape = hits.last();
    shape->setBrushColor(_tools->currentParams().fillColor);
    if (shape->graphicsItem())
        shape->graphicsItem()->update();
    requestObjectPropertiesChanged(shape);
    return true;
}

// Colours one object: candidates are gathered from the page, groups are replaced by their members,
// and among the kinds that take a border colour the one with the highest z value wins.
void ViewControllerBase::borderFill(const QPointF &scenePoint, const QColor &colour)
{
    if (!_page)
        return;
    QPainterPath spot;
    spot.addEllipse(scenePoint, 1, 1);
    const QTransform viewport = _view ? _view->viewportTransform() : QTransform();
    BObjectList found = _page->objectsInArea(spot, Qt::IntersectsItemShape, Qt::DescendingOrder, viewport);
    if (found.isEmpty()) {
        qDebug() << "Info: border fill no items at pos" << scenePoint;
        return;
    }
    // A group is filled through its member under the point, at any depth.
    BObjectList members;
    // The loop edits the list it walks, so each round steps on either with ++it or with the
    // iterator that erase returns, never both.
    for (auto it = found.begin(); it != found.end();) {
        auto *group = dynamic_cast<BGroup *>(*it);
        if (!group || (*it)->objectType() != ToolSelection::T_GROUP) {
            ++it;
            continue;
        }
        BObjectList pending = group->members();
        // Nested groups are unpacked through a queue: from a line and a group of two shapes, the
        // line is tested first, then the group is swapped for its two shapes at the end of the
        // queue. Members are tested by bounding rectangle, which is coarser than the item shape
        // asked for in the page search.
        while (!pending.isEmpty()) {
            BObject *member = pending.takeFirst();
            if (auto *inner = dynamic_cast<BGroup *>(member);
                inner && member->objectType() == ToolSelection::T_GROUP) {
                pending += inner->members();
                continue;
            }
            if (member->graphicsItem() && member->graphicsItem()->sceneBoundingRect().contains(scenePoint))
                members.append(member);
        }
        it = found.erase(it);
    }
    found += members;
    BObject *target = nullptr;
    for (BObject *object : qAsConst(found)) {
        if (!takesBorderColour(object) || !object->graphicsItem())
            continue;
        // The strict comparison keeps the first of equals: z values 3, 5, 5 give the second
        // object. Members come last in the list, so on a tie they lose to objects found directly.
        if (!target || object->graphicsItem()->zValue() > target->graphicsItem()->zValue())
            target = object;
    }
    if (!target) {
        qDebug() << "Info: border fill unable to find shape object under mouse";
        return;
    }
    target->setPenColor(colour);
    target->graphicsItem()->update();
    requestObjectPropertiesChanged(target);
}

// Makes the object as a path, a fill picture, a text or a registered kind, then puts it on the
// page as an auxiliary graphic or as a page object. Null comes back without a page, after an empty
// fill or for a kind that nothing makes. Without setCreated, pens, lines and shapes are not
// recorded here.
BObject *ViewControllerBase::addSceneItem(QRectF rect, ToolSelection::Tools tool, bool setCreated,
                                          int creationTime)
{
    if (!_page) {
        qDebug() << "Error: add scene item to null page.";
        return nullptr;
    }
    const QPointF scenePos = _view ? _view->mapToScene(rect.topLeft().toPoint()) : rect.topLeft();
    qDebug() << "addSceneItem:" << key(tool) << "rect:" << rect << "scene pos:" << scenePos
             << "cursor pos:" << QCursor::pos();

    const int group = ToolSelection::toolGroup(tool);
    BObject *object = nullptr;
    BPath *path = nullptr;
    if (tool == ToolSelection::T_SELECTION || tool == ToolSelection::T_ERASER_SELECTDELETE) {
        if (tool == ToolSelection::T_SELECTION) {
            ToolSelection::ToolParams params = _tools->currentParams();
            params.cacheable = true;
            _tools->setCurrentParams(params, true);
        } else {
            qDebug() << "Create new selection eraser";
        }
        path = new BPath(tool, QString(), this, _tools);
        // The lasso's result is queued, so setSelection runs from the event loop after the
        // stroke's own handler has ended; the eraser's delSelection runs inside the emit. Only the
        // lasso's connection is kept in a field.
        if (tool == ToolSelection::T_SELECTION)
            _lassoConnection = connect(path, &BPath::selectionArea, this, &ViewControllerBase::setSelection,
                                       Qt::QueuedConnection);
        else
            connect(path, &BPath::selectionArea, this, &ViewControllerBase::delSelection,
                    Qt::DirectConnection);
        path->startStroke(rect.topLeft());
        path->setFocus();
    } else if (tool == ToolSelection::T_SHAPE_FREE) {
        path = new BPath(tool, QString(), this, _tools);
        path->startStroke(rect.topLeft());
        // Queued: the stroke hands itself on from its own release, which must end first.
        connect(path, &BPath::detectShape, this, &ViewControllerBase::doShapeDetection, Qt::QueuedConnection);
    } else if (group == ToolSelection::T_ANNOSCRIPT) {
        path = createChartStroke(tool, rect.topLeft());
    } else if (isPathKind(tool)) {
        path = new BPath(tool, QString(), this, _tools);
        if (group == ToolSelection::T_PEN)
            path->startStroke(rect.topLeft());
        else
            path->setShapeFromRect(rect);
        if (tool == ToolSelection::T_PEN_LASER)
            connect(path, &BPath::deleteLaser, this, &ViewControllerBase::removeSceneObject,
                    Qt::UniqueConnection);
    } else if (tool == ToolSelection::T_FILL) {
        auto *fill = new BFillImage(QString(), _tools);
        fill->fillAt(rect.topLeft(), _view, _page->objects().isEmpty());
        if (fill->graphicsItem()->data(ToolSelection::ID_TODELETE).toBool()) {
            // Nothing was filled: an empty picture would be an invisible object on the page.
            qDebug() << "Fill found nothing to fill at" << rect.topLeft();
            delete fill;
            return nullptr;
        }
        object = fill;
    } else if (tool == ToolSelection::T_TEXT) {
        // The text reaches from the press to 10 short of the view's width: a view 1000 wide and x
        // = 200 give 790.
        const double width = (_view ? _view->width() : 0) - rect.x() - 10;
        object = new BText(rect.x(), rect.y(), width, 40, QString(), QString());
    }
    if (path)
        object = path;
    // Kinds of the higher folders (the vote, the solids, the scratch cards) register how their new
    // objects are made; some of them only on the main board.
    if (!object) {
        if (ObjectRegistry::Creator create = ObjectRegistry::creatorFor(tool, makesRegisteredKinds()))
            object = create(rect, _tools);
    }
    if (!object) {
        qDebug() << "item not implemented:" << key(tool);
        return nullptr;
    }

    // A negative time means that none was given; 0 is passed on as a real duration.
    if (creationTime >= 0)
        object->setDrawingDuration(creationTime);
    // With setCreated no drag is awaited, so a line or shape is finished before it is added to the
    // page and recorded.
    if (setCreated && path && (group == ToolSelection::T_LINE || group == ToolSelection::T_SHAPE))
        path->finishDrawing();
    // The old selection goes before the new item is selected below; in the other order the new
    // item could be released as well.
    selection()->removeSelectedItems();

    QGraphicsItem *item = object->graphicsItem();
    if (isAuxiliaryKind(tool)) {
        qDebug() << "+ addAuxilaryGraphic";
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
    // Override cursors form a stack. Popping one before pushing the cross keeps the depth
    // unchanged, so a single restore still undoes it.
    if (_overrideCursors) {
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    }
    return object;
}

// Gives the object its page id, makes it the current item and records it unless recording is
// skipped; a null page or object leaves everything as it was.
void ViewControllerBase::addObjectToPage(BObject *object, bool skipRecording)
{
    if (!_page) {
        qDebug() << "Error: page is null!";
        return;
    }
    if (!object)
        return;
    object->setPageId(_page->pageId());
    _page->addObject(object);
    _currentItem = object;
    QGraphicsItem *item = object->graphicsItem();
    const bool unfinished = item && item->data(ToolSelection::ID_TODELETE).toBool();
    // A scratch card is recorded by finishScratchCard when its drawing ends, so a card that is
    // dropped there leaves no entry. The last test looks at the current tool, not at the object's
    // kind.
    if (skipRecording || unfinished || object->objectType() == ToolSelection::T_SCRATCHCARD ||
        _tools->currentTool() == ToolSelection::T_FILL)
        return;
    requestObjectPropertiesChanged(object);
}
