/*
 * Records page creation, deletion and property changes as two lists of property maps, one to undo
 * and one to redo. A page's map carrying the delete key stands for removing the page, and the same
 * map without it for bringing the page back. A setter fills the lists, then undo() and redo() pass
 * to BObjectListUndo once isValid() finds a document and both lists filled. The creation and
 * deletion setters read live pages, so they need the document set and the pages still present.
 */
#include "document/bpageundo.h"

#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"

#include <QDebug>

namespace {

BProperties withDeletePage(BProperties map)
{
    // The map is taken by value, so the caller's own map stays without the delete key.
    map.insert(Keys::DeletePage, QStringLiteral("1"));
    return map;
}

BProperties fullProperties(BObject *object)
{
    object->clearKnownProperties();
    return object->properties(0);
}

} // namespace

BPageUndo::BPageUndo(const QString &text, QUndoCommand *parent) : BObjectListUndo(text, parent) {}

BPageUndo::~BPageUndo() = default;

void BPageUndo::setPageProperties(const BPropertiesList &oldList, const BPropertiesList &newList)
{
    _undoProperties = oldList;
    _redoProperties = newList;
}

void BPageUndo::setPageCreation(BPage *page)
{
    if (!_document || !page)
        return;
    const BPropertiesList maps = _document->pageProperties(page);
    if (maps.isEmpty())
        return;
    _redoProperties.append(maps.first());
    _undoProperties.append(withDeletePage(maps.first()));
    BPropertiesList objects;
    for (BObject *object : page->objects())
        objects.append(fullProperties(object));
    addDeleteOnUndo(objects);
}

void BPageUndo::setPagesDeletion(const BPropertiesList &pages, const BProperties &replacement)
{
    if (!_document)
        return;
    for (const BProperties &map : pages) {
        BPage *page = _document->pageById(map.value(Keys::PageId));
        // A page the document no longer has is left out of both lists, so they stay matched.
        if (!page)
            continue;
        _undoProperties.append(map);
        _redoProperties.append(withDeletePage(map));
        // A page with two objects adds three maps to each list: its own, then one for each object,
        // in full for undo and as a deletion for redo.
        for (BObject *object : page->objects()) {
            _undoProperties.append(fullProperties(object));
            _redoProperties.append(BObject::deleteObjectProperties(object->objectId(), page->pageId()));
        }
    }
    // The replacement page runs the other way round: redo creates it and undo deletes it.
    if (!replacement.isEmpty()) {
        _redoProperties.append(replacement);
        _undoProperties.append(withDeletePage(replacement));
    }
}

bool BPageUndo::isValid() const
{
    QString message;
    bool valid = true;
    if (!_document) {
        message = QStringLiteral("BDocument is not set in BObjectListUndo");
        valid = false;
    }
    if (_undoProperties.isEmpty() || _redoProperties.isEmpty()) {
        if (!message.isEmpty())
            message += QStringLiteral(" and ");
        message += QStringLiteral("Page properties and page lists are not set in BPageUndo");
        valid = false;
    }
    // QUndoStack calls redo() as soon as a command is pushed, so an incomplete command is not
    // reported while that first redo is pending.
    if (!valid && !_firstRedoPending)
        qDebug().noquote() << message;
    return valid;
}

void BPageUndo::redo()
{
    if (isValid())
        BObjectListUndo::redo();
    else if (_firstRedoPending)
        _firstRedoPending = false;
}

void BPageUndo::undo()
{
    if (isValid())
        BObjectListUndo::undo();
}
