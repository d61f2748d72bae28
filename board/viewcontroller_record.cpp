// Change recording of the board controller: property changes, removals and undo records.
#include "board/viewcontroller.h"

#include "app/settings.h"
#include "board/lineeraser.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/propertykeys.h"
#include "files/bdocumentmanager.h"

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

// Pushed before it is bound and filled, so the push applies nothing: the change is on the board
// already. Null when the document takes no undo steps now.
BObjectListUndo *pushCommand(BDocument *document, const QString &text)
{
    auto *command = new BObjectListUndo(text);
    if (!document->pushUndo(command)) {
        delete command;
        return nullptr;
    }
    command->setDocument(document);
    return command;
}

void logCommand(const BObjectListUndo *command)
{
    if (Settings::instance()->debugUndo())
        qDebug().noquote() << command->toDebugString();
}

} // namespace

// Changes of the desktop-mode document and changes made while no page is shown are recorded for
// undo but not sent to the class.
bool ViewController::sendsUpdates() const
{
    BDocument *document = currentDocument();
    return _page && document && document->isBoardDocument();
}

// A change sent to the class is a change of the board's file.
void ViewController::sendUpdate(const BPropertiesList &maps)
{
    emit documentUpdate(maps, false);
    if (BDocumentManager *manager = documentManager())
        manager->setModified(true);
}

void ViewController::requestObjectPropertiesChanged(BObject *object)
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

void ViewController::requestObjectPropertiesChanged(const BObjectList &objects)
{
    recordObjectChanges(objects);
}

void ViewController::recordObjectChanges(const BObjectList &objects)
{
    emit objectPropertiesChangedNotify();
    BPropertiesList newList;
    BPropertiesList oldList;
    for (BObject *object : objects) {
        if (!isRecordedObject(object))
            continue;
        newList.append(object->properties(0));
        oldList.append(object->takeChangedProperties());
    }
    recordChangeLists(oldList, newList, true);
}

void ViewController::recordChangeLists(const BPropertiesList &oldList, const BPropertiesList &newList,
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
    BDocument *document = currentDocument();
    if (!redoList.isEmpty() && document) {
        if (BObjectListUndo *command = pushCommand(document, tr("Object state has changed"))) {
            command->setPropertyLists(undoList, redoList);
            logCommand(command);
        }
    }
    if (logCounts)
        qDebug() << "OLD PROP:" << oldList.size() << "NEW PROP:" << newList.size();
    if (sendsUpdates())
        sendUpdate(newList);
}

void ViewController::recordObjectRemoval(const BObjectList &objects)
{
    emit objectAboutToDeletedNotify(objects);
    BPropertiesList removal;
    for (BObject *object : objects) {
        if (!isRecordedObject(object))
            continue;
        forgetObject(object);
        if (_selection)
            _selection->removeFromLastSelected(object);
        object->clearKnownProperties();
        removal.append(object->properties(0));
    }
    if (removal.isEmpty())
        return;

    BPropertiesList recorded;
    BPropertiesList sent;
    for (const BProperties &map : qAsConst(removal)) {
        sent.append(BObject::deleteObjectProperties(map.value(Keys::ObjectId), map.value(Keys::PageId)));
        if (!isLaserMap(map))
            recorded.append(map);
    }
    BDocument *document = currentDocument();
    if (!recorded.isEmpty() && document) {
        if (BObjectListUndo *command = pushCommand(document, tr("Object removed"))) {
            command->setRemoval(recorded);
            logCommand(command);
        }
    }
    if (sendsUpdates())
        sendUpdate(sent);
}

// A step a command built itself: the board shows the result already, so the push applies nothing.
void ViewController::recordPropertyLists(const QString &text, const BPropertiesList &undoList,
                                         const BPropertiesList &redoList)
{
    BDocument *document = currentDocument();
    if (!document)
        return;
    BObjectListUndo *command = pushCommand(document, text);
    if (!command)
        return;
    command->setPropertyLists(undoList, redoList);
    logCommand(command);
    if (sendsUpdates())
        emit documentUpdate(command->redoProperties(), false);
}

void ViewController::removeObjects(const BObjectList &objects)
{
    // The list may be the page's own, which shrinks below.
    const BObjectList list = objects;
    recordObjectRemoval(list);
    forgetEditedVotes(list);
    for (BObject *object : list) {
        if (BSmartAnimation *animation = object->smartAnimation())
            animation->stop();
    }
    if (_selection)
        _selection->removeLockFrames();
    if (!_page)
        return;
    for (BObject *object : list) {
        qDebug() << "deleting object with Z:"
                 << (object->graphicsItem() ? object->graphicsItem()->zValue() : 0.0);
        _page->removeObject(object, true);
    }
}

void ViewController::removeSceneObject(BObject *object)
{
    if (!object)
        return;
    if (_page && _page->objects().contains(object)) {
        removeObjects({object});
        return;
    }
    // A laser stroke that faded on a page no longer shown leaves that page quietly.
    if (_document) {
        for (BPage *page : _document->pages()) {
            if (page->objects().contains(object)) {
                page->removeObject(object, true);
                return;
            }
        }
    }
}

void ViewController::arbitraryPropertiesChanged(const BPropertiesList &props)
{
    if (sendsUpdates())
        sendUpdate(props);
}

void ViewController::setEraserUpdate(BPropertiesList propertiesList)
{
    BPropertiesList oldList;
    BPropertiesList newList;
    for (const BProperties &map : qAsConst(propertiesList)) {
        if (map.value(Keys::Undo, QStringLiteral("0")) == QLatin1String("1"))
            oldList.append(map);
        if (map.value(Keys::Redo, QStringLiteral("0")) == QLatin1String("1"))
            newList.append(map);
    }
    BDocument *document = currentDocument();
    if (!document || (oldList.isEmpty() && newList.isEmpty()))
        return;
    if (BObjectListUndo *command = pushCommand(document, tr("Eraser tool has been used")))
        command->setPropertyLists(oldList, newList);
    for (const BProperties &map : qAsConst(newList)) {
        if (!map.contains(Keys::Page) && !map.contains(Keys::AnimationObjectCreate))
            BObjectListUndo::applyObjectMap(document, map);
    }
}

void ViewController::commitLineEraser()
{
    if (!_lineEraser)
        return;
    const BPropertiesList oldStates = _lineEraser->oldStates();
    const BPropertiesList newStates = _lineEraser->newStates();
    _lineEraser->clear();
    if (_page) {
        for (BObject *object : _page->objects()) {
            if (auto *stroke = dynamic_cast<BPath *>(object))
                stroke->setErasedFromId(QString());
        }
    }
    BDocument *document = currentDocument();
    if (oldStates.isEmpty() || !document)
        return;
    if (BObjectListUndo *command = pushCommand(document, tr("Eraser tool has been used"))) {
        command->setPropertyLists(oldStates, newStates);
        logCommand(command);
    }
    arbitraryPropertiesChanged(newStates);
}

// Called by the page for every lock change it applies and before it deletes an object.
void ViewController::onLockPropertyChange(BObject *object, bool toLock)
{
    if (!object)
        return;
    qDebug() << "onLockPropertyChange:" << object->objectId() << ToolSelection::toolName(object->objectType())
             << "state:" << toLock;
    Selection *frame = selection();
    if (!toLock) {
        forgetObject(object);
        frame->unlockObject(object);
        return;
    }
    const BObjectList held = frame->selectedObjects();
    if (!held.isEmpty())
        frame->removeSelectedItems();
    // The frame takes only unlocked objects; locking puts the object back into its lock.
    object->setLocked(false);
    frame->addObject(object);
    frame->lockSelectedObjects();
    frame->clearLockFrameSelection();
    for (BObject *other : held) {
        if (other != object)
            frame->addObject(other);
    }
}

void ViewController::forgetObject(BObject *object)
{
    if (_currentItem.get() == object)
        _currentItem.clear();
    if (_createdByPress.get() == object)
        _createdByPress.clear();
    if (_sizedItem.get() == object)
        _sizedItem.clear();
}
