// Change recording of the main board: what reaches the class, eraser steps of peers and lock changes.
#include "board/viewcontroller.h"

#include "app/settings/settings.h"
#include "board/lineeraser.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/documentpages.h"
#include "document/propertykeys.h"

#include <QDebug>
#include <QGraphicsItem>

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
    if (DocumentPages *manager = documentManager())
        manager->setModified(true);
}

void ViewController::publish(const BPropertiesList &maps, bool changesDocument)
{
    Q_UNUSED(changesDocument)
    if (sendsUpdates())
        sendUpdate(maps);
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
    if (BObjectListUndo *command = pushStep(tr("Eraser tool has been used")))
        command->setPropertyLists(oldList, newList);
    for (const BProperties &map : qAsConst(newList)) {
        if (!map.contains(Keys::Page) && !map.contains(Keys::AnimationObjectCreate))
            BObjectListUndo::applyObjectMap(document, map);
    }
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
    ViewControllerBase::forgetObject(object);
    if (_sizedItem.get() == object)
        _sizedItem.clear();
    emit invalidatePropertyBrowserObject(object);
}

// A vote the teacher panel edits is let go before it leaves the page.
void ViewController::removeObjects(const BObjectList &objects)
{
    const BObjectList list = objects;
    forgetEditedVotes(list);
    ViewControllerBase::removeObjects(list);
}
