// Grouping and ungrouping the selection, each one undo step built from the objects' maps.
#include "board/viewcontroller.h"

#include "board/selection.h"
#include "document/bgroup.h"
#include "document/bobject.h"
#include "document/bpage.h"

#include <QDebug>

namespace {

// Every key present, so undo and the class can rebuild the object from this map alone.
BProperties fullMap(BObject *object)
{
    object->clearKnownProperties();
    return object->properties(0);
}

BProperties deletionEntry(const BObject *object)
{
    return BObject::deleteObjectProperties(object->objectId(), object->pageId());
}

} // namespace

void ViewController::itemGroup()
{
    Selection *frame = selection();
    const BObjectList selected = frame->selectedObjects();
    BObjectList members;
    BPropertiesList oldMaps;
    BPropertiesList deletions;
    for (BObject *object : selected) {
        // Only top-level objects of the shown page can become members.
        if (!object || object->objectType() == ToolSelection::T_SELECTION || !_page ||
            !_page->objects().contains(object))
            continue;
        members.append(object);
        oldMaps.append(fullMap(object));
        deletions.append(deletionEntry(object));
    }
    if (members.isEmpty()) {
        // An empty group would be an invisible object that only undo could remove.
        qDebug() << "ViewController: nothing to group";
        return;
    }

    frame->removeSelectedItems();
    emit invalidatePropertyBrowser();
    BGroup *group = _page->groupObjects(members);
    group->setPageId(_page->pageId());

    BPropertiesList undoList{deletionEntry(group)};
    undoList += oldMaps;
    BPropertiesList redoList{fullMap(group)};
    redoList += deletions;
    recordPropertyLists(tr("Group created"), undoList, redoList);

    frame->selectFromPage(_page);
}

void ViewController::itemUnGroup()
{
    Selection *frame = selection();
    const BObjectList selected = frame->selectedObjects();
    frame->removeSelectedItems();
    emit invalidatePropertyBrowser();
    if (!_page)
        return;

    for (BObject *object : selected) {
        if (!object || object->objectType() != ToolSelection::T_GROUP)
            continue;
        auto *group = static_cast<BGroup *>(object);
        BPropertiesList undoList{fullMap(group)};
        BPropertiesList redoList{deletionEntry(group)};
        const BObjectList members = _page->ungroupObjects(group);
        bool anyLocked = false;
        for (BObject *member : members) {
            undoList.append(deletionEntry(member));
            redoList.append(fullMap(member));
            anyLocked = anyLocked || member->isLocked();
        }
        if (anyLocked)
            relockObjects(members);
        recordPropertyLists(tr("Objects ungrouped"), undoList, redoList);
    }
}
