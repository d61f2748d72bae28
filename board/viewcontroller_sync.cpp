// Keeping the boards of the class alike: incoming changes as undo steps, and the whole document
// written as, and rebuilt from, its pages and undo history.
#include "board/viewcontroller.h"

#include "board/graphicsview.h"
#include "board/mindmaphook.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/bsmartanimation.h"
#include "document/documentpages.h"
#include "document/loadbaseline.h"
#include "document/mappaths.h"
#include "document/propertykeys.h"
#include "document/sharedtexts.h"

#include <QDebug>
#include <QMap>
#include <QUndoStack>

#include <algorithm>
#include <memory>

namespace {

bool isPageMap(const BProperties &map)
{
    return map.value(Keys::Page, Keys::Zero) == Keys::One;
}

bool isHistoryMap(const BProperties &map)
{
    return map.contains(Keys::Undo) || map.contains(Keys::Redo);
}

bool isPlainPageMap(const BProperties &map)
{
    return isPageMap(map) && !isHistoryMap(map);
}

bool isMindMapMap(const BProperties &map)
{
    return map.value(Keys::ObjectType) == ToolSelection::toolName(ToolSelection::T_MINDMAP);
}

BPropertiesList marked(const BPropertiesList &maps, const QString &key, int index, bool current)
{
    BPropertiesList list;
    for (BProperties map : maps) {
        map.insert(key, Keys::One);
        map.insert(Keys::UndoIdx, QString::number(index));
        map.insert(Keys::IsCurrentUndo, flagValue(current));
        list.append(map);
    }
    return list;
}

} // namespace

void ViewController::onDocumentUpdate(BPropertiesList propertiesList, bool isFull)
{
    if (isHoldingIncomingChanges()) {
        applyIncoming([this, propertiesList, isFull] { onDocumentUpdate(propertiesList, isFull); });
        return;
    }
    // Paths in a peer's maps name files of the peer's machine: only embedded data is used.
    MapPaths::Scope peerPaths(PathPolicy::NoPaths);
    if (isFull) {
        // A whole board received replaces what the file holds: the board is changed.
        BDocument *document = currentDocument();
        if (setDocumentProperties(propertiesList) && document && document->isBoardDocument() &&
            documentManager())
            documentManager()->setModified(true);
        processPeerMessages(propertiesList);
        qDebug() << "Done processing incoming message!" << 1;
        showWholePeerBoard();
        emit doneProcessingIncomingMessage();
        return;
    }
    BDocument *document = currentDocument();
    BPropertiesList oldPages, newPages, oldObjects, newObjects;
    for (const BProperties &map : qAsConst(propertiesList)) {
        if (!document)
            break;
        if (isPageMap(map)) {
            const QString pageId = map.value(Keys::PageId);
            if (BPage *page = document->pageById(pageId))
                oldPages += document->pageProperties(page);
            else
                oldPages.append(BPage::deletePageProperties(pageId));
            newPages.append(map);
        } else if (isMindMapMap(map)) {
            // A mind map is no page object: undone, a map that was there is brought up to date
            // again, one that was not takes its lines away.
            BProperties before;
            before.insert(Keys::ObjectId, map.value(Keys::ObjectId));
            before.insert(Keys::ObjectType, map.value(Keys::ObjectType));
            before.insert(Keys::PageId, map.value(Keys::PageId));
            MindMapHook::Maps *maps = mindMaps();
            if (!maps || !maps->hasMindMap(map.value(Keys::ObjectId)))
                before.insert(Keys::DeleteObject, Keys::One);
            oldObjects.append(before);
            newObjects.append(map);
        } else if (map.contains(Keys::ObjectId)) {
            const QString objectId = map.value(Keys::ObjectId);
            if (BObject *object = document->findObject(objectId)) {
                object->clearKnownProperties();
                oldObjects.append(object->properties(0));
            } else {
                oldObjects.append(BObject::deleteObjectProperties(objectId, map.value(Keys::PageId)));
            }
            newObjects.append(map);
        }
    }
    // A list of messages only is no change of the board, so it is no undo step either.
    if (!newPages.isEmpty() || !newObjects.isEmpty()) {
        BObjectListUndo *command = nullptr;
        if (oldPages.isEmpty()) {
            command = new BObjectListUndo(tr("Lumora Object change"));
            command->setDocument(document);
            command->setPropertyLists(oldObjects, newObjects);
        } else {
            auto *pageCommand = new BPageUndo(QStringLiteral("Lumora page change"));
            pageCommand->setDocument(document);
            pageCommand->setPageProperties(oldPages, newPages);
            for (const BProperties &map : qAsConst(oldObjects))
                pageCommand->addUndoProperties(map);
            for (const BProperties &map : qAsConst(newObjects))
                pageCommand->addRedoProperties(map);
            command = pageCommand;
        }
        // Bound and filled before the push: the push applies the received maps.
        if (!document->pushUndo(command)) {
            qDebug() << "ViewController: the document takes no undo steps now; the update is not applied";
            delete command;
        }
    }
    processPeerMessages(propertiesList);
    qDebug() << "Done processing incoming message!" << 4;
    showWholePeerBoard();
    emit doneProcessingIncomingMessage();
}

BPropertiesList ViewController::getDocumentProperties()
{
    BDocument *document = currentDocument();
    if (!document)
        return {};
    // the file's step holds every object as read
    document->completeLoadBaseline();
    QUndoStack *stack = document->undoStack();
    qDebug() << Q_FUNC_INFO << "Current undo index is:" << stack->index();
    BPropertiesList list = document->allPageProperties();
    for (int i = 0; i < stack->count(); ++i) {
        const auto *command = dynamic_cast<const BObjectListUndo *>(stack->command(i));
        if (!command)
            continue;
        const bool current = i == stack->index();
        list += marked(command->undoProperties(), Keys::Undo, i, current);
        list += marked(command->redoProperties(), Keys::Redo, i, current);
    }
    return list;
}

bool ViewController::setDocumentProperties(BPropertiesList propertiesList)
{
    qDebug() << Q_FUNC_INFO;
    BDocument *document = currentDocument();
    if (!document || !_documentPages)
        return false;
    // Without pages the list cannot rebuild anything: refused before the document is touched.
    if (std::none_of(propertiesList.cbegin(), propertiesList.cend(), isPlainPageMap)) {
        qDebug() << "ViewController: a whole document without pages is refused";
        return false;
    }
    document->setUndoEnabled(false);
    setUndoSuppressed(true);
    QString currentPageId;
    int currentCommand = -1;

    _documentPages->removeAllPages();
    document->undoStack()->clear();
    // The mind maps of the pages just removed; those of the new pages come with its history.
    if (MindMapHook::Maps *maps = mindMaps())
        maps->clear();
    document->undoStack()->setIndex(0);
    if (_view)
        _view->resetView();
    qDebug() << "Setting up pages and preparing undo objects";
    QStringList pageIds;
    QMap<int, BObjectListUndo *> commands;
    for (const BProperties &map : qAsConst(propertiesList)) {
        if (isPlainPageMap(map)) {
            const QString pageId = map.value(Keys::PageId);
            if (_documentPages->applyPageUpdate(map, false) &&
                map.value(Keys::CurrentPage, Keys::Zero) == Keys::One)
                currentPageId = pageId;
            pageIds.append(pageId);
        } else if (isHistoryMap(map)) {
            const int index = map.value(Keys::UndoIdx, QStringLiteral("-1")).toInt();
            if (index < 0)
                continue;
            BObjectListUndo *&command = commands[index];
            if (!command) {
                command = new BObjectListUndo(QString::number(index));
                command->setDocument(document);
            }
            if (map.value(Keys::Undo, Keys::Zero) == Keys::One)
                command->addUndoProperties(map);
            if (map.value(Keys::Redo, Keys::Zero) == Keys::One)
                command->addRedoProperties(map);
            if (map.value(Keys::IsCurrentUndo, Keys::Zero) == Keys::One)
                currentCommand = index;
        }
    }
    qDebug() << "Adding received undo commands to current document";
    for (BObjectListUndo *command : qAsConst(commands)) {
        if (!document->pushUndo(command))
            delete command;
    }
    const int count = document->undoStack()->count();
    qDebug() << "Setting undo stack to" << currentCommand << "while we have" << count << "undo actions";
    document->undoStack()->setIndex(currentCommand == -1 ? count : currentCommand);

    // Turning to the page is part of the rebuild, not a step of its own.
    document->setUndoEnabled(false);
    _documentPages->removePagesNotIn(pageIds);
    if (!currentPageId.isEmpty())
        document->setCurrentPageById(currentPageId);
    updateCurrentPageBackground();
    emit document->lumoraPageUpdated();
    updatePagesList();

    qDebug() << "Running smart animations if they are active";
    for (const BProperties &map : qAsConst(propertiesList)) {
        if (map.value(Keys::StartSmartAnimation, Keys::Zero) == Keys::Zero)
            continue;
        BPage *page = _documentPages->pageById(map.value(Keys::PageId));
        if (!page)
            continue;
        const QStringList ids = map.value(Keys::ObjectId).split(Keys::Separator, Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            BObject *object = page->findObject(id);
            if (object && object->smartAnimation())
                object->smartAnimation()->start(object->smartAnimation()->trigger());
        }
    }
    document->setUndoEnabled(true);
    setUndoSuppressed(false);
    return true;
}

void ViewController::onFullDocumentUpdateRequest()
{
    BPropertiesList list = getDocumentProperties();
    QStringList running;
    BPage *page = currentDocument() ? currentDocument()->currentPage() : nullptr;
    if (page) {
        for (BObject *object : page->objects()) {
            if (object->smartAnimation() && object->smartAnimation()->isRunning())
                running.append(object->objectId());
        }
    }
    BProperties effects;
    effects.insert(Keys::StartSmartAnimation, Keys::One);
    effects.insert(Keys::PageId, page ? page->pageId() : QString());
    effects.insert(Keys::ObjectId, running.join(Keys::Separator));
    list.append(effects);
    appendScreenShareAnnouncement(list);
    emit documentUpdate(list, true);
}

void ViewController::onNewDocument(BPropertiesList oldProperties)
{
    Q_UNUSED(oldProperties)
    BDocument *document = currentDocument();
    if (!document)
        return;
    if (document->undoStack()->count() == 0) {
        const bool wasBlocked = blockSignals(true);
        for (BPage *page : document->pages()) {
            if (!page->objects().isEmpty())
                recordObjectChanges(page->objects());
        }
        blockSignals(wasBlocked);
    }
    onFullDocumentUpdateRequest();
}

// After a file replaced the document its history is empty: one page step (undone, it leaves one
// page in group "Default", as a new document has) and one step of every object's map let the
// class and the undo stack see the whole document.
void ViewController::requestFullDocumentPropertyChanged()
{
    qDebug() << Q_FUNC_INFO;
    BDocument *document = currentDocument();
    if (!document)
        return;
    document->undoStack()->clear();
    if (MindMapHook::Maps *maps = mindMaps())
        maps->clear();
    // the maps of the step are kept: their many equal keys and values are held once
    const SharedTexts sharedTexts;
    DocumentPages *manager = documentManager();
    BPropertiesList oldPages;
    BPropertiesList newPages;
    const QList<BPage *> pages = document->pages();
    // the board's pages stand at their place; looking each up would be quadratic in pages
    const bool onBoard = !manager || manager->boardDocument() == document;
    for (int i = 0; i < pages.size(); ++i) {
        BPage *page = pages.at(i);
        const QString index = QString::number(onBoard ? i : manager->pageIndexById(page->pageId()));
        const QString current = page == document->currentPage() ? Keys::One : Keys::Zero;
        BProperties before;
        before.insert(Keys::Page, Keys::One);
        before.insert(Keys::PageId, page->pageId());
        before.insert(Keys::PageGroup, i == 0 ? QStringLiteral("Default") : page->pageGroup());
        before.insert(Keys::PageIndex, index);
        before.insert(Keys::CurrentPage, current);
        if (i > 0)
            before.insert(Keys::DeletePage, Keys::One);
        oldPages.append(before);
        BProperties after = page->properties();
        after.insert(Keys::PageIndex, index);
        after.insert(Keys::CurrentPage, current);
        newPages.append(after);
    }
    auto *pageStep = new BPageUndo(QString());
    if (document->pushUndo(pageStep)) {
        pageStep->setDocument(document);
        pageStep->setPageProperties(oldPages, newPages);
    } else {
        delete pageStep;
    }
    if (recordLoadLater(document, pages))
        return;
    BPropertiesList oldObjects;
    BPropertiesList newObjects;
    BObjectList nodes;
    for (BPage *page : pages) {
        for (BObject *object : page->objects()) {
            const int type = object->objectType();
            // The lines of mind maps are made again from their nodes, never recorded.
            if (type == ToolSelection::T_SELECTION || type == ToolSelection::T_MINDMAP_LINE)
                continue;
            if (type == ToolSelection::T_MINDMAP_NODE)
                nodes.append(object);
            oldObjects.append(object->takeChangedProperties());
            newObjects.append(object->reportProperties(0));
        }
    }
    // The file's mind maps are made now, with their lines; the step carries them, so that a
    // student rebuilds them too and undoing the step takes the lines with the nodes.
    if (!nodes.isEmpty()) {
        if (MindMapHook::Maps *maps = mindMaps())
            maps->appendCreatedMapStates(nodes, oldObjects, newObjects);
    }
    recordChangeLists(oldObjects, newObjects, false);
}

// The file's objects as one step whose maps are made later, page by page (LoadBaseline): the board
// shows the file sooner and nothing is spent on pages nobody turns to before the class or the
// history asks for them. Not while the class hears the change at once, nor with mind maps, whose
// lines are made now with the nodes.
bool ViewController::recordLoadLater(BDocument *document, const QList<BPage *> &pages)
{
    if (!signalsBlocked())
        return false;
    const auto recorded = [](const BObject *object) {
        const int type = object->objectType();
        return type != ToolSelection::T_SELECTION && type != ToolSelection::T_MINDMAP_LINE &&
               type != ToolSelection::T_PEN_LASER;
    };
    bool any = false;
    for (BPage *page : pages) {
        for (BObject *object : page->objects()) {
            if (object->objectType() == ToolSelection::T_MINDMAP_NODE)
                return false;
            any = any || recorded(object);
        }
    }
    if (!any) {
        qDebug() << "Info: new properties empty";
        return true;
    }
    if (BObjectListUndo *command = pushStep(tr("Object state has changed")))
        document->keepLoadBaseline(std::make_unique<LoadBaseline>(command, pages, recorded));
    publish(BPropertiesList(), true);
    return true;
}
