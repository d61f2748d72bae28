// Clipboard commands of the board controller: cut, copy and paste of the selected objects.
#include "board/viewcontroller.h"

#include "app/settings/settings.h"
#include "board/guardedobject.h"
#include "board/mediaobjecthook.h"
#include "board/objectclipboard.h"
#include "board/selection.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"

#include <QDebug>

// The selection, or what was selected last when nothing is selected now.
BObjectList ViewController::clipboardSubjects(bool releaseSelection)
{
    Selection *frame = selection();
    BObjectList objects = frame->selectedObjects();
    if (objects.isEmpty())
        return frame->lastSelectedObjects();
    if (releaseSelection)
        frame->removeSelectedItems();
    return objects;
}

void ViewController::itemCut()
{
    const BObjectList objects = clipboardSubjects(true);
    if (objects.isEmpty() || !_page)
        return;
    QList<GuardedObject> guarded;
    for (BObject *object : objects)
        guarded.append(object);
    recordObjectRemoval(objects);
    BObjectList present;
    for (const GuardedObject &entry : qAsConst(guarded)) {
        if (entry.get())
            present.append(entry.get());
    }
    stopHyperLinkPlayback(present);
    MediaObjectHook::stopVideos(present);
    // A cut mind-map node has taken its branch off the page, selected members too.
    BObjectList cut;
    for (const GuardedObject &entry : qAsConst(guarded)) {
        BObject *object = entry.get();
        if (!object)
            continue;
        if (BSmartAnimation *animation = object->smartAnimation())
            animation->stop();
        _page->takeObject(object);
        cut.append(object);
    }
    _clipboard->cut(cut);
}

void ViewController::itemCopy()
{
    const BObjectList objects = clipboardSubjects(false);
    if (!objects.isEmpty())
        _clipboard->copy(objects, true);
}

void ViewController::itemPaste()
{
    const BObjectList pasted = _clipboard->paste(_page, visibleTopLeft());
    if (pasted.isEmpty())
        return;
    for (BObject *object : pasted) {
        object->stopCreationTimer();
        // A copy is a new object: its whole map is reported, its place included.
        object->clearKnownProperties();
    }
    requestObjectPropertiesChanged(pasted);
}

void ViewController::itemCopyToDocument()
{
    if (Settings::instance()->isPaintingBlocked())
        return;
    const BObjectList objects = selection()->selectedObjects();
    if (!objects.isEmpty())
        _clipboard->copyToDocument(objects);
}

// What copy-to-document kept arrives on the page shown next, in the other document.
void ViewController::itemPasteFromDesktop()
{
    const BObjectList pasted = _clipboard->pasteFromDesktop(_page, QPointF(0, 0));
    if (pasted.isEmpty())
        return;
    for (BObject *object : pasted)
        object->clearKnownProperties();
    requestObjectPropertiesChanged(pasted);
}

void ViewController::checkOsClipboard()
{
    _clipboard->osClipboardChanged();
}

void ViewController::setClipboardDisabled(bool disabled)
{
    _clipboard->setLocked(disabled);
    if (_clipboard->hasObjects())
        emit pasteAvailable();
    else
        emit pasteNotAvailable();
}
