// Change recording shared by every board: property changes and removals become undo steps of
// the board's current document; the main board also sends them to the class (publish).
#include "board/viewcontrollerbase.h"

#include "app/settings/settings.h"
#include "board/guardedobject.h"
#include "board/mindmaphook.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "document/propertykeys.h"

#include <QDebug>
#include <QGraphicsItem>

namespace {

const QString laserKey = QStringLiteral("T_PEN_LASER");

bool isLaserMap(const BProperties &map)
{
    return map.value(Keys::ObjectType) == laserKey;
}

// Changes are recorded for every object but the lasso and the lines of a mind map.
bool isRecordedObject(const BObject *object)
{
    if (!object)
        return false;
    const int type = object->objectType();
    return type != ToolSelection::T_SELECTION && type != ToolSelection::T_MINDMAP_LINE;
}

} // namespace

BObjectListUndo *ViewControllerBase::pushStep(const QString &text)
{
    BDocument *document = currentDocument();
    if (!document)
        return nullptr;
    auto *command = new BObjectListUndo(text);
    if (!document->pushUndo(command)) {
        delete command;
        return nullptr;
    }
    command->setDocument(document);
    return command;
}

void ViewControllerBase::logStep(const BObjectListUndo *command)
{
    if (Settings::instance()->debugUndo())
        qDebug().noquote() << command->toDebugString();
}

void ViewControllerBase::requestObjectPropertiesChanged(BObject *object)
{
    if (object) {
        if (ToolSelection::toolGroup(object->objectType()) == ToolSelection::T_ANNOSCRIPT)
            return;
        recordObjectChanges({object});
        return;
    }
    if (_selection)
        recordObjectChanges(_selection->selectedObjects());
}

void ViewControllerBase::requestObjectPropertiesChanged(const BObjectList &objects)
{
    recordObjectChanges(objects);
}

namespace {

// The content of a table cell lives in its table's map: its change is the table's.
BObject *recordedOwner(BObject *object)
{
    BObject *cell = object ? object->parentObject() : nullptr;
    if (!cell || cell->objectType() != ToolSelection::T_TABLECELL || !cell->graphicsItem())
        return object;
    auto *table = dynamic_cast<BObject *>(cell->graphicsItem()->parentItem());
    return table ? table : object;
}

} // namespace

void ViewControllerBase::recordObjectChanges(const BObjectList &changed)
{
    emit objectPropertiesChangedNotify();
    BObjectList objects;
    for (BObject *object : changed) {
        BObject *owner = recordedOwner(object);
        if (!objects.contains(owner))
            objects.append(owner);
    }
    BPropertiesList newList;
    BPropertiesList oldList;
    BObjectList recorded;
    for (BObject *object : qAsConst(objects)) {
        if (!isRecordedObject(object))
            continue;
        newList.append(object->properties(0));
        oldList.append(object->takeChangedProperties());
        recorded.append(object);
    }
    addRecordedStates(recorded, oldList, newList);
    recordChangeLists(oldList, newList, true);
}

void ViewControllerBase::recordChangeLists(const BPropertiesList &oldList, const BPropertiesList &newList,
                                           bool logCounts)
{
    if (newList.isEmpty()) {
        qDebug() << "Info: new properties empty";
        return;
    }

    // Laser strokes fade by themselves: they are sent to the class but never become undo steps;
    // the other objects of the same change are recorded as usual.
    BPropertiesList undoList;
    BPropertiesList redoList;
    for (int i = 0; i < newList.size(); ++i) {
        if (isLaserMap(newList.at(i)))
            continue;
        undoList.append(oldList.at(i));
        redoList.append(newList.at(i));
    }
    if (!redoList.isEmpty()) {
        if (BObjectListUndo *command = pushStep(tr("Object state has changed"))) {
            command->setPropertyLists(undoList, redoList);
            logStep(command);
        }
    }
    if (logCounts)
        qDebug() << "OLD PROP:" << oldList.size() << "NEW PROP:" << newList.size();
    publish(newList, !redoList.isEmpty());
}

void ViewControllerBase::recordObjectRemoval(const BObjectList &objects)
{
    emit objectAboutToDeletedNotify(objects);
    // A mind-map node takes its subtree with it: what its removal removes joins the step under way,
    // so that one undo brings the whole branch back.
    if (_removalUnderWay) {
        collectRemoval(objects, *_removalUnderWay);
        return;
    }
    BPropertiesList removal;
    _removalUnderWay = &removal;
    const BObjectList alive = collectRemoval(objects, removal);
    _removalUnderWay = nullptr;
    if (removal.isEmpty())
        return;
    BPropertiesList statesBefore;
    BPropertiesList statesAfter;
    addRecordedStates(alive, statesBefore, statesAfter);

    BPropertiesList recorded;
    BPropertiesList sent;
    for (const BProperties &map : qAsConst(removal)) {
        sent.append(BObject::deleteObjectProperties(map.value(Keys::ObjectId), map.value(Keys::PageId)));
        if (!isLaserMap(map))
            recorded.append(map);
    }
    if (!recorded.isEmpty()) {
        if (BObjectListUndo *command = pushStep(tr("Object removed"))) {
            command->setRemoval(recorded);
            for (const BProperties &map : qAsConst(statesBefore))
                command->addUndoProperties(map);
            for (const BProperties &map : qAsConst(statesAfter))
                command->addRedoProperties(map);
            logStep(command);
        }
    }
    publish(sent + statesAfter, !recorded.isEmpty());
}

// The objects that were still there when their turn came: a node's removal may have taken others
// of the list with it.
BObjectList ViewControllerBase::collectRemoval(const BObjectList &objects, BPropertiesList &removal)
{
    QList<GuardedObject> guarded;
    for (BObject *object : objects)
        guarded.append(object);
    BObjectList alive;
    for (const GuardedObject &entry : qAsConst(guarded)) {
        BObject *object = entry.get();
        if (!isRecordedObject(object))
            continue;
        if (auto *node = dynamic_cast<MindMapNodeFace *>(object))
            node->notifyRemoved();
        forgetObject(object);
        if (_selection)
            _selection->removeFromLastSelected(object);
        object->clearKnownProperties();
        removal.append(object->properties(0));
        alive.append(object);
    }
    return alive;
}

// A step a command built itself: the board shows the result already, so the push applies nothing.
void ViewControllerBase::recordPropertyLists(const QString &text, const BPropertiesList &undoList,
                                             const BPropertiesList &redoList)
{
    BObjectListUndo *command = pushStep(text);
    if (!command)
        return;
    command->setPropertyLists(undoList, redoList);
    logStep(command);
    publish(command->redoProperties(), true);
}

void ViewControllerBase::removeObjects(const BObjectList &objects)
{
    // The list may be the page's own, which shrinks below, and a mind-map node's removal removes
    // its subtree and lines, which may be in the list too.
    QList<GuardedObject> list;
    for (BObject *object : objects)
        list.append(object);
    recordObjectRemoval(objects);
    BObjectList remaining;
    for (const GuardedObject &entry : qAsConst(list)) {
        if (BSmartAnimation *animation = entry.get() ? entry->smartAnimation() : nullptr)
            animation->stop();
        if (entry.get())
            remaining.append(entry.get());
    }
    stopHyperLinkPlayback(remaining);
    if (_selection)
        _selection->removeLockFrames();
    if (!_page)
        return;
    for (const GuardedObject &entry : qAsConst(list)) {
        BObject *object = entry.get();
        if (!object)
            continue;
        qDebug() << "deleting object with Z:"
                 << (object->graphicsItem() ? object->graphicsItem()->zValue() : 0.0);
        _page->removeObject(object, true);
    }
}

void ViewControllerBase::removeSceneObject(BObject *object)
{
    if (!object)
        return;
    if (_page && _page->objects().contains(object)) {
        removeObjects({object});
        return;
    }
    // A laser stroke that faded on a page no longer shown leaves that page quietly.
    if (BDocument *document = _document ? _document.data() : currentDocument()) {
        for (BPage *page : document->pages()) {
            if (page->objects().contains(object)) {
                page->removeObject(object, true);
                return;
            }
        }
    }
}

void ViewControllerBase::clearPage()
{
    qDebug() << "void ViewControllerBase::clearPage()";
    Selection *frame = selection();
    if (frame->isVisible())
        frame->removeSelectedItems();
    if (_page)
        removeObjects(_page->objects());
}
