/*
 * Keeps an undo step as two lists of property maps, one applied by undo and the other by redo. The
 * lists are filled by pairing old and new states, where a deletion map stands for an object that
 * is absent on one side. Applying a list goes over it three times, for pages, objects and effects,
 * and the keys in a map decide which pass takes it. Undo suppression on the board controller is
 * switched on around these passes and then put back as it was.
 */
#include "document/bobjectlistundo.h"

#include "app/services/codecs.h"
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/boardcontroller.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "document/propertykeys.h"
#include "document/smartanimationsettings.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QSet>

namespace {

const QString dashes = QStringLiteral("--------------------------");

// Replaces the entry at index, or appends when the list is shorter: index 5 in a list of three
// goes in at 3. This keeps the index within range when the old and new lists differ in length.
void placeAt(BPropertiesList &list, int index, const BProperties &map)
{
    if (index < list.size())
        list[index] = map;
    else
        list.insert(qMin(index, list.size()), map);
}

} // namespace

BObjectListUndo::BObjectListUndo(const QString &text, QUndoCommand *parent) : QUndoCommand(text, parent)
{
    qDebug() << "New undo command: " << text;
}

// The document is told to forget this step, so that it does not go on naming a deleted one.
BObjectListUndo::~BObjectListUndo()
{
    if (_document)
        _document->forgetLoadBaselineStep(this);
}

void BObjectListUndo::setDocument(BDocument *document)
{
    _document = document;
}

BDocument *BObjectListUndo::document() const
{
    return _document;
}

// Pairs the lists by index and appends them to what the step already holds, so the bases translate
// positions: with two maps present, pair 1 lands at index 3. An empty old map means the object was
// created, and undo gets a deletion map for it; an empty new map means it was removed, and redo
// gets the deletion map.
void BObjectListUndo::setPropertyLists(const BPropertiesList &oldList, const BPropertiesList &newList)
{
    const int undoBase = _undoProperties.size();
    const int redoBase = _redoProperties.size();
    _undoProperties += oldList;
    _redoProperties += newList;
    for (int i = 0; i < oldList.size(); ++i) {
        if (!oldList.at(i).isEmpty() || i >= newList.size())
            continue;
        const BProperties &created = newList.at(i);
        placeAt(_undoProperties, undoBase + i,
                BObject::deleteObjectProperties(created.value(Keys::ObjectId), created.value(Keys::PageId)));
        placeAt(_redoProperties, redoBase + i, created);
    }
    // The mirror case. A pair whose old map is empty as well is passed over, since there is
    // nothing to name for deletion.
    for (int i = 0; i < newList.size(); ++i) {
        if (!newList.at(i).isEmpty() || i >= oldList.size() || oldList.at(i).isEmpty())
            continue;
        const BProperties &removed = oldList.at(i);
        placeAt(_redoProperties, redoBase + i,
                BObject::deleteObjectProperties(removed.value(Keys::ObjectId), removed.value(Keys::PageId)));
        placeAt(_undoProperties, undoBase + i, removed);
    }

    // A step over a whole document names tens of thousands of objects: the set keeps the
    // first-seen order of the list without searching it for every id.
    QStringList ids;
    QSet<QString> named;
    for (const BPropertiesList *list : {&oldList, &newList}) {
        for (const BProperties &map : *list) {
            const QString id = map.value(Keys::ObjectId);
            if (!id.isEmpty() && !named.contains(id)) {
                named.insert(id);
                ids.append(id);
            }
        }
    }
    qDebug() << "Undo point created for objects: " << ids.join(QStringLiteral(", ")) << text()
             << static_cast<const void *>(this);
}

// Undo puts the objects back from their full maps and redo deletes them; addDeleteOnUndo() is the
// reverse.
void BObjectListUndo::setRemoval(const BPropertiesList &objects)
{
    for (const BProperties &map : objects) {
        _undoProperties.append(map);
        _redoProperties.append(
            BObject::deleteObjectProperties(map.value(Keys::ObjectId), map.value(Keys::PageId)));
    }
}

void BObjectListUndo::addDeleteOnUndo(const BPropertiesList &objects)
{
    for (const BProperties &map : objects)
        _undoProperties.append(
            BObject::deleteObjectProperties(map.value(Keys::ObjectId), map.value(Keys::PageId)));
    _redoProperties += objects;
}

// The map is a copy, so the keys that mark it as part of an undo step are removed here without
// changing the caller's map. addRedoProperties() does the same with its own marker.
void BObjectListUndo::addUndoProperties(BProperties map)
{
    map.remove(Keys::Undo);
    map.remove(Keys::UndoIdx);
    _undoProperties.append(map);
}

void BObjectListUndo::addRedoProperties(BProperties map)
{
    map.remove(Keys::Redo);
    map.remove(Keys::UndoIdx);
    _redoProperties.append(map);
}

// Finding a document also ends the wait for the first redo, so from then on a missing document is
// logged.
bool BObjectListUndo::hasDocument()
{
    if (_document) {
        _firstRedoPending = false;
        return true;
    }
    if (!_firstRedoPending)
        qDebug() << "BDocument is not set in BObjectListUndo";
    return false;
}

void BObjectListUndo::undo()
{
    if (!hasDocument())
        return;
    apply(_undoProperties, "Undo: ");
}

// QUndoStack calls redo() as soon as a step is pushed. A step that has no document yet uses up
// that one call and does nothing; a step with a document applies its list even then.
void BObjectListUndo::redo()
{
    if (!_document && _firstRedoPending) {
        _firstRedoPending = false;
        return;
    }
    if (!hasDocument())
        return;
    apply(_redoProperties, "Redo: ");
}

void BObjectListUndo::apply(const BPropertiesList &list, const char *word)
{
    qDebug() << word << text() << static_cast<const void *>(this);
    BoardController *controller = BoardController::mainController();
    if (controller)
        controller->removeLockFrames();
    // While suppressed, the classroom layer sends nothing, so re-applied maps are not echoed.
    const bool wasSuppressed = controller && controller->isUndoSuppressed();
    if (controller)
        controller->setUndoSuppressed(true);
    // The order matters: objects are looked up on their pages, so the pages must exist first, and
    // effects are looked up on objects that the second pass may have created.
    applyPageProperties(list);
    applyObjectProperties(list);
    applyAnimationProperties(list);
    // The earlier state is restored instead of false, so a step applied while suppression was
    // already on does not end it.
    if (controller)
        controller->setUndoSuppressed(wasSuppressed);
    if (_document)
        emit _document->previewUpdateRequest();
}

void BObjectListUndo::applyPageProperties(const BPropertiesList &list)
{
    BDocument *document = _document;
    if (!document)
        return;
    // Stays off until the last line of the method; a return added in between would have to switch
    // it on again.
    document->setUndoEnabled(false);
    QList<int> candidates;
    QString replacementId;
    // The pages a step deletes go together, before the next page is put in place: one at a time,
    // a step of many pages would search and shift the whole list for each.
    QStringList deletions;
    // Removing pages may hand back a replacement page. Only its id is kept, because it is removed
    // at the very end, once the pages of the step are in place. With nothing collected the call
    // returns early and leaves an earlier replacement id untouched.
    const auto deletePages = [&] {
        if (deletions.isEmpty())
            return;
        BPage *replacement = document->removePages(deletions);
        replacementId = replacement ? replacement->pageId() : QString();
        deletions.clear();
    };
    for (const BProperties &map : list) {
        if (!map.contains(Keys::Page))
            continue;
        const QString pageId = map.value(Keys::PageId);
        const QString group = map.value(Keys::PageGroup);
        if (map.value(Keys::DeletePage) == QLatin1String("1")) {
            deletions.append(pageId);
            continue;
        }
        // Deletions collected so far are carried out before this page is placed. For delete A,
        // delete B, add C, the first two go in one call and C is then placed in the shortened
        // list.
        deletePages();
        BPage *page = document->pageById(pageId);
        if (!page)
            page = document->addPage(pageId, group);
        const QString title = map.value(Keys::PageTitle);
        if (title != page->pageTitle())
            page->setPageTitle(title);
        if (group != page->pageGroup())
            page->setPageGroup(group);
        page->setBackgroundProperties(map);
        emit Settings::instance()->updateCurrentPageBackground();
        if (map.contains(Keys::PageIndex)) {
            bool ok = false;
            const int index = map.value(Keys::PageIndex).toInt(&ok);
            // Looked up just before the move, since earlier additions, deletions and moves in this
            // loop shift positions.
            const int current = document->pageIndex(page->pageId());
            if (ok && index != current)
                document->movePage(current, index);
            if (ok && map.value(Keys::CurrentPage, QStringLiteral("0")) == QLatin1String("1"))
                candidates.append(index);
        }
    }
    deletePages();
    // The current page changes only when exactly one map claims it; with two claims the present
    // one stays.
    if (candidates.size() == 1 && candidates.first() != document->currentPageIndex())
        document->setCurrentPage(candidates.first());
    // Comes after the change of current page, so the replacement is no longer needed when it goes.
    if (!replacementId.isEmpty())
        document->removePage(replacementId);
    if (BoardController *controller = BoardController::mainController())
        controller->updatePagesList();
    document->setUndoEnabled(true);
}

// Applies the maps that describe objects, passing over those for pages and effects. Mind maps are
// collected and handed to the controller together after the other objects.
void BObjectListUndo::applyObjectProperties(const BPropertiesList &list)
{
    QString dump;
    for (const BProperties &map : list)
        dump += propertiesToString(map, 0) + QLatin1Char('\n');
    qDebug().noquote() << "\n" + dashes + "\n" + dump + "\n" + dashes + "\n";

    QStringList touched;
    BPropertiesList mindMaps;
    for (const BProperties &map : list) {
        if (map.contains(Keys::Page) || map.contains(Keys::AnimationObjectCreate))
            continue;
        if (map.value(Keys::ObjectType) == QLatin1String("T_MINDMAP")) {
            mindMaps.append(map);
            continue;
        }
        // Each page is listed once, however many of its objects change, so its preview is
        // requested once.
        const QString pageId = map.value(Keys::PageId);
        if (!pageId.isEmpty() && !touched.contains(pageId))
            touched.append(pageId);
        applyObjectMap(_document, map);
    }
    if (!mindMaps.isEmpty()) {
        if (BoardController *controller = BoardController::mainController())
            controller->restoreMindMaps(mindMaps);
    }
    if (_document)
        _document->emitPreviewsUpdateRequest(touched);
}

// Returns null when the map names no page, the document or page is not found, or the page yields
// no object for the map.
BObject *BObjectListUndo::applyObjectMap(BDocument *document, const BProperties &map)
{
    if (!map.contains(Keys::PageId)) {
        qDebug() << "BObject properties lack PageId tag";
        return nullptr;
    }
    BPage *page = document ? document->pageById(map.value(Keys::PageId)) : nullptr;
    BObject *object = page ? page->applyObjectProperties(map) : nullptr;
    if (object) {
        if (object->graphicsItem())
            object->graphicsItem()->update();
        // The state just applied is the baseline of the object's next recorded change.
        object->properties(0);
        // The report just before moved the applied values into the known ones and the replaced
        // values aside. Taking and dropping those keeps them out of the next recorded change; in
        // the other order they would remain.
        object->takeChangedProperties();
    }
    return object;
}

// An effect change: "1" gives the named objects the settings of "value"; "0" stops their effects
// and, when the map keeps the settings they had before ("value"), gives those back.
void BObjectListUndo::applyAnimationProperties(const BPropertiesList &list)
{
    if (!_document)
        return;
    for (const BProperties &map : list) {
        if (!map.contains(Keys::AnimationObjectCreate))
            continue;
        BPage *page = _document->pageById(map.value(Keys::PageId));
        if (!page)
            continue;
        // One map can name several objects: "a;b" applies to both a and b.
        const QStringList ids = map.value(Keys::ObjectId).split(QLatin1Char(';'));
        const bool create = map.value(Keys::AnimationObjectCreate) == QLatin1String("1");
        SmartAnimationSettings::Values values;
        // Read once for all the named objects. If it fails, the map can still stop effects but
        // changes no settings.
        const bool hasValues = SmartAnimationSettings::read(map.value(Keys::Value), values);
        for (const QString &id : ids) {
            BObject *object = page->findObject(id, false);
            if (!object)
                continue;
            // Stopped before the settings are given back, so they are not applied to a running
            // effect.
            if (!create && object->smartAnimation())
                object->smartAnimation()->stop();
            if (!hasValues)
                continue;
            object->ensureSmartAnimation();
            // An object without a graphics item still has no effect at this point, hence the
            // check.
            if (BSmartAnimation *animation = object->smartAnimation())
                SmartAnimationSettings::apply(*animation, values);
        }
    }
}

// Lists the undo maps under "Old" and the redo maps under "New", in the order in which they are
// applied.
QString BObjectListUndo::toDebugString() const
{
    QString text = QStringLiteral("Text: ") + this->text() + QStringLiteral("\n###\n Old: \n");
    for (const BProperties &map : _undoProperties)
        text += QStringLiteral("Object: ") + map.value(Keys::ObjectId) + QLatin1Char('\n') +
                propertiesToString(map, 0) + QLatin1Char('\n');
    text += QStringLiteral("\n###\n New:\n");
    for (const BProperties &map : _redoProperties)
        text += QStringLiteral("Object: ") + map.value(Keys::ObjectId) + QLatin1Char('\n') +
                propertiesToString(map, 0) + QLatin1Char('\n');
    return text + QLatin1Char('\n');
}
