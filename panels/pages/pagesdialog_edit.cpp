// PagesDialog: the page changes it makes on the document, each one undo step and one update for
// the classroom.
#include "panels/pages/pagesdialog.h"

#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/boardcontroller.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/propertykeys.h"
#include "panels/pages/pagecontainer.h"
#include "widgets/customcheckbox.h"
#include "widgets/custompagewidget.h"

#include <QApplication>
#include <QFrame>
#include <QTimer>

PagesDialogQuietStep::PagesDialogQuietStep(BDocument *document)
    : m_document(document), m_board(BoardController::mainController())
{
    m_wasSuppressed = m_board && m_board->isUndoSuppressed();
    m_document->setUndoEnabled(false);
    if (m_board)
        m_board->setUndoSuppressed(true);
}

PagesDialogQuietStep::~PagesDialogQuietStep()
{
    m_document->setUndoEnabled(true);
    if (m_board)
        m_board->setUndoSuppressed(m_wasSuppressed);
}

BPage *PagesDialog::addEmptyPage(bool suppressUndoCreation)
{
    if (m_removeMode || !m_document)
        return nullptr;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QString group = QStringLiteral("Default");
    if (auto *tile = qobject_cast<CustomPageWidget *>(sender()))
        group = tile->pageGroup;

    BPage *page = nullptr;
    {
        // The turn to the new page is part of this step: it is neither an undo step nor an
        // update of its own; the class hears the page once, below.
        const PagesDialogQuietStep quiet(m_document);
        page = m_document->addPage(QString(), group);
        // The background is the page's own from the start, and goes with it to the class.
        auto *board = ViewController::instance();
        if (page && board)
            board->applyDefaultBackground();
    }
    if (!page)
        return nullptr;
    if (!suppressUndoCreation) {
        auto *command = new BPageUndo(QStringLiteral("Adding a new page"));
        m_document->pushUndo(command);
        command->setDocument(m_document);
        command->setPageCreation(page);
    }
    BProperties map = page->properties();
    map.insert(Keys::PageIndex, QString::number(m_document->pageIndex(page->pageId())));
    map.insert(Keys::CurrentPage, QStringLiteral("1"));
    map.insert(Keys::SuppresUndoCreation, suppressUndoCreation ? QStringLiteral("1") : QStringLiteral("0"));
    emit documentUpdate(BPropertiesList{map}, false);
    return page;
}

// The copy, its objects with it, is one undo step and one update: the class gets the objects
// too, not an empty page of the copy's id.
void PagesDialog::duplicatePage()
{
    auto *tile = qobject_cast<CustomPageWidget *>(sender());
    if (m_removeMode || !m_document || !tile)
        return;
    const int before = m_document->pageCount();
    {
        const PagesDialogQuietStep quiet(m_document);
        m_document->duplicatePage(tile->pageId);
    }
    BPage *copy = m_document->currentPage();
    if (m_document->pageCount() == before || !copy || copy->pageId() == tile->pageId)
        return;
    auto *command = new BPageUndo(QStringLiteral("Duplicating a page"));
    if (!m_document->pushUndo(command)) {
        delete command;
        return;
    }
    command->setDocument(m_document);
    command->setPageCreation(copy);
    emit documentUpdate(command->redoProperties(), false);
}

void PagesDialog::pushPageMove(const BPropertiesList &oldList)
{
    const BPropertiesList newList = m_document->allPageProperties();
    auto *command = new BPageUndo(QStringLiteral("Moving a page"));
    m_document->pushUndo(command);
    command->setDocument(m_document);
    command->setPageProperties(oldList, newList);
    emit documentUpdate(newList, false);
}

void PagesDialog::itemsPosChanged(int from, int to)
{
    if (!m_document)
        return;
    // A group change of the same drag goes into this one step.
    const BPropertiesList oldList =
        m_groupChangePending ? m_pendingGroupChange : m_document->allPageProperties();
    m_groupChangePending = false;
    m_pendingGroupChange.clear();
    m_document->movePage(from, to);
    pushPageMove(oldList);
}

// A page moved into another group is an undo step and a classroom update of its own, unless the
// same drag also moves it (then the move's step holds both).
void PagesDialog::groupChanged(CustomPageWidget *w, QString group)
{
    if (!w)
        return;
    BPage *page = m_document ? m_document->pageById(w->pageId) : nullptr;
    if (page && !m_groupChangePending) {
        m_pendingGroupChange = m_document->allPageProperties();
        m_groupChangePending = true;
        QTimer::singleShot(0, this, &PagesDialog::commitGroupChange);
    }
    w->pageGroup = group;
    if (page)
        page->setPageGroup(group);
}

void PagesDialog::commitGroupChange()
{
    if (!m_groupChangePending || !m_document)
        return;
    const BPropertiesList oldList = m_pendingGroupChange;
    m_groupChangePending = false;
    m_pendingGroupChange.clear();
    pushPageMove(oldList);
}

void PagesDialog::showRemoveControls(bool on)
{
    m_removeButton->setVisible(!on);
    m_acceptRemove->setVisible(on);
    m_cancelRemove->setVisible(on);
    m_selectFrame->setVisible(on);
}

void PagesDialog::remove()
{
    m_removeMode = true;
    m_container->setDragLocked(true);
    showRemoveControls(true);
    m_selectAll->setChecked(false);
    m_removeMarks.clear();
    for (CustomPageWidget *tile : tiles()) {
        tile->setRemoveSelected(false);
        tile->setSelected(false);
        tile->showSelectButton(true);
        tile->update();
    }
}

void PagesDialog::selectAllPages()
{
    const bool all = m_selectAll->isChecked();
    m_removeMarks.clear();
    if (all) {
        const QStringList ids = m_container->pageIds();
        m_removeMarks = QSet<QString>(ids.cbegin(), ids.cend());
    }
    for (CustomPageWidget *tile : tiles())
        tile->setRemoveSelected(all);
}

void PagesDialog::removeCanceled()
{
    m_removeMode = false;
    m_container->setDragLocked(false);
    showRemoveControls(false);
    m_removeMarks.clear();
    for (CustomPageWidget *tile : tiles())
        tile->showSelectButton(false);
    if (m_document)
        m_document->setCurrentPageById(m_currentPageId);
    selectPage(m_currentPageId);
}

void PagesDialog::removeAccepted()
{
    // the marks of the tiles on screen, then those of every page in page order
    for (CustomPageWidget *tile : tiles())
        keepRemoveMark(tile);
    m_removeMode = false;
    m_container->setDragLocked(false);
    if (!m_document) {
        removeCanceled();
        return;
    }
    QStringList ids;
    BPropertiesList oldList;
    for (CustomPageWidget *tile : tiles())
        tile->showSelectButton(false);
    for (const QString &id : m_container->pageIds()) {
        if (!m_removeMarks.contains(id))
            continue;
        ids.append(id);
        if (BPage *page = m_document->pageById(id))
            oldList.append(m_document->pageProperties(page));
    }
    // Nothing marked: nothing to undo, nothing to tell the class.
    if (ids.isEmpty() || oldList.isEmpty()) {
        removeCanceled();
        return;
    }
    BProperties newPage;
    if (ids.size() >= m_container->count()) {
        if (BPage *page = addEmptyPage(true)) {
            newPage = page->properties();
            newPage.insert(Keys::PageIndex, QStringLiteral("0"));
            newPage.insert(Keys::CurrentPage, QStringLiteral("1"));
        }
    }
    auto *command = new BPageUndo(QStringLiteral("Removing pages"));
    m_document->pushUndo(command);
    command->setDocument(m_document);
    command->setPagesDeletion(oldList, newPage);
    emit documentUpdate(command->redoProperties(), false);
    // The column is built once after the pages are gone, not laid out again after each of them.
    connectDocument(false);
    m_document->removePages(ids);
    connectDocument(true);
    if (BPage *page = m_document->currentPage())
        m_currentPageId = page->pageId();
    buildTiles();
    removeCanceled();
    scrollToCurrentPage();
}
