#include "document/bdocument.h"

#include "app/services/uniqueids.h"
#include "app/settings/settings.h"
#include "document/boardcontroller.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/propertykeys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMetaMethod>

namespace {
const QString defaultGroup = QStringLiteral("Default");
}

BDocument::BDocument(int kind, BoardController *viewController, QObject *parent)
    : QObject(parent), _kind(kind), _viewController(viewController)
{
    _undoStack.setUndoLimit(Settings::instance()->undoLimit());

    // The first page is put in place directly: a new document announces nothing.
    _pageGroups.insert(defaultGroup, 0);
    _groupEnds.append(0);
    auto *first = new BPage(kind == DesktopMode ? QStringLiteral("desktopMode") : QString(), viewController);
    first->setPageGroup(defaultGroup);
    first->setBackground(defaultBackground());
    insertIntoGroup(first, 0);

    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &BDocument::clear);
    connect(&_undoStack, &QUndoStack::indexChanged, this, [this] { emit undoAvailable(canUndo()); });
}

BDocument::~BDocument()
{
    clear();
}

BPage *BDocument::page(int index) const
{
    return index >= 0 && index < _pages.size() ? _pages.at(index) : nullptr;
}

BPage *BDocument::pageById(const QString &id) const
{
    const auto found = _pagesById.constFind(id);
    if (found == _pagesById.constEnd())
        return nullptr;
    if (_pagesById.count(id) == 1)
        return found.value();
    for (BPage *page : _pages) {
        if (page->pageId() == id)
            return page;
    }
    return nullptr;
}

int BDocument::pageIndex(const QString &id) const
{
    if (!_pagesById.contains(id))
        return -1;
    for (int i = 0; i < _pages.size(); ++i) {
        if (_pages.at(i)->pageId() == id)
            return i;
    }
    return -1;
}

BPage *BDocument::pageOfObject(const QString &objectId) const
{
    // Every living object holds its id: a reader checking each id it reads would otherwise search
    // every page for it, in time quadratic in pages.
    if (!UniqueIds::isTaken(UniqueIds::Object, objectId))
        return nullptr;
    for (BPage *page : _pages) {
        if (page->findObject(objectId, true))
            return page;
    }
    return nullptr;
}

BObject *BDocument::findObject(const QString &objectId) const
{
    if (!UniqueIds::isTaken(UniqueIds::Object, objectId))
        return nullptr;
    for (BPage *page : _pages) {
        if (BObject *object = page->findObject(objectId, false))
            return object;
    }
    return nullptr;
}

PageBackground BDocument::defaultBackground() const
{
    PageBackground background;
    if (_kind != DesktopMode)
        background.color = Qt::white;
    return background;
}

// Puts the page behind the last page of group g and moves the ends of g and the groups after it.
void BDocument::forgetPage(BPage *page)
{
    _pagesById.remove(page->pageId(), page);
    disconnect(page, &BPage::pageIdChanged, this, nullptr);
}

void BDocument::pageIdChanged(BPage *page, const QString &previousId)
{
    _pagesById.remove(previousId, page);
    _pagesById.insert(page->pageId(), page);
}

int BDocument::insertIntoGroup(BPage *page, int group)
{
    int position = group < _groupEnds.size() ? _groupEnds.at(group) : _pages.size();
    position = qBound(0, position, _pages.size());
    _pages.insert(position, page);
    _pagesById.insert(page->pageId(), page);
    connect(page, &BPage::pageIdChanged, this,
            [this, page](const QString &previousId) { pageIdChanged(page, previousId); });
    for (int j = group; j < _groupEnds.size(); ++j)
        ++_groupEnds[j];
    return position;
}

BPage *BDocument::addPage(const QString &pageId, const QString &groupName)
{
    if (!_pageGroups.contains(groupName)) {
        _pageGroups.insert(groupName, _groupEnds.size());
        _groupEnds.append(_groupEnds.isEmpty() ? 0 : _groupEnds.last());
    }
    const int group = _pageGroups.value(groupName);
    auto *page = new BPage(pageId, _viewController);
    page->setPageGroup(groupName);
    page->setBackground(defaultBackground());
    // looking the page up again would make a reader's pages quadratic
    const int position = insertIntoGroup(page, group);
    setCurrentPage(position);
    emit pageAdded(position);
    return page;
}

void BDocument::duplicatePage(const QString &pageId)
{
    BPage *source = pageById(pageId);
    if (!source) {
        qWarning() << "BDocument: no page" << pageId << "to duplicate";
        return;
    }
    auto *copy = new BPage(*source); // with the source's background
    copy->setPageGroup(source->pageGroup());
    const int position = insertIntoGroup(copy, groupNumber(source->pageGroup()));
    setCurrentPage(position);
    emit pageAdded(position);
}

BPage *BDocument::removePage(const QString &pageId)
{
    const int i = pageIndex(pageId);
    bool indexChanged = false;
    if (i >= 0) {
        BPage *page = _pages.at(i);
        for (int j = groupNumber(page->pageGroup()); j < _groupEnds.size(); ++j)
            _groupEnds[j] = qMax(0, _groupEnds[j] - 1);
        if (_currentIndex >= i) {
            if (_pages.size() == 1)
                --_currentIndex;
            else if (_currentIndex != 0)
                --_currentIndex;
            indexChanged = true;
        }
        qDebug("removing from %d, curr=%d", i, _currentIndex);
        if (_viewController && _viewController->page() == page)
            _viewController->setPage(nullptr);
        _pages.removeAt(i);
        forgetPage(page);
        delete page;
        emit pageRemoved(pageId);
    }
    if (_currentIndex < 0)
        _currentIndex = 0;
    if (_pages.isEmpty())
        return addPage(QString(), defaultGroup);
    if (indexChanged) {
        if (_viewController)
            _viewController->setPage(currentPage());
        qDebug("emit page changed to %d", _currentIndex);
        emit pageChanged(currentPage()->pageId());
    }
    return nullptr;
}

void BDocument::movePage(int from, int to)
{
    if (from < 0 || from >= _pages.size() || to < 0 || to >= _pages.size()) {
        qDebug() << "BDocument::movePage This should not have happened" << from << to;
        return;
    }
    BPage *current = currentPage();
    _pages.move(from, to);
    _currentIndex = _pages.indexOf(current);
    emit pageMoved(from, to);
}

void BDocument::setCurrentPage(int index)
{
    if (index == _currentIndex || index < 0 || index >= _pages.size())
        return;
    if (BPage *old = currentPage()) {
        // The preview of the page left is made where it is shown, not at every turn: a turn, or a
        // reader adding its pages, would render a whole page it does not show.
        old->setPreviewDue();
        emit pagePreviewDue(old->pageId());
        old->eventControl().runActions(EventControl::PageExit);
    }
    // Every page's map is built only for the undo step or for a listener: a reader adding a
    // hundred pages would otherwise build ten thousand page maps that nobody reads.
    const BPropertiesList oldProperties = _undoEnabled ? allPageProperties() : BPropertiesList();
    const int previous = _currentIndex;
    _currentIndex = index;
    // Enter actions may change any page; without them only the two current-page flags differ
    // from the maps just built, and the maps are not built again.
    const bool entered = !currentPage()->eventControl().actions(EventControl::PageEnter).isEmpty();
    currentPage()->eventControl().runActions(EventControl::PageEnter);
    const bool heard = !_beingRead && isSignalConnected(QMetaMethod::fromSignal(&BDocument::documentUpdate));
    BPropertiesList newProperties;
    if (_undoEnabled && !entered) {
        static const QString currentKey = Keys::CurrentPage;
        newProperties = oldProperties;
        for (const int at : {previous, index}) {
            if (at >= 0 && at < newProperties.size())
                newProperties[at].insert(currentKey, flagValue(at == index));
        }
    } else if (_undoEnabled || heard) {
        newProperties = allPageProperties();
    }
    if (_undoEnabled) {
        auto *command = new BPageUndo(tr("Changing current page"));
        // Enter actions may have changed pages; a plain turn changes nothing a save writes.
        command->setChangesContent(entered);
        _undoStack.push(command);
        if (entered)
            emit contentChanged();
        command->setDocument(this);
        command->setPageProperties(oldProperties, newProperties);
    }
    emit pageChanged(currentPage()->pageId());
    if (!_beingRead)
        emit documentUpdate(newProperties, false);
}

void BDocument::renamePageGroup(const QString &oldName, const QString &newName)
{
    if (!_pageGroups.contains(oldName) || oldName == newName) {
        qWarning() << "BDocument: no page group" << oldName << "to rename";
        return;
    }
    const int group = _pageGroups.take(oldName);
    _pageGroups.insert(newName, group);
    const int start = group == 0 ? 0 : _groupEnds.value(group - 1);
    const int end = qMin(_groupEnds.value(group), _pages.size());
    for (int i = start; i < end; ++i)
        _pages.at(i)->setPageGroup(newName);
}

BPropertiesList BDocument::pageProperties(BPage *page) const
{
    if (!page)
        return {};
    return {pageMap(page, _pages.indexOf(page))};
}

BProperties BDocument::pageMap(BPage *page, int index) const
{
    static const QString indexKey = Keys::PageIndex, currentKey = Keys::CurrentPage;
    BProperties map = page->properties();
    map.insert(indexKey, QString::number(index));
    map.insert(currentKey, flagValue(index >= 0 && index == _currentIndex));
    return map;
}

BPropertiesList BDocument::allPageProperties() const
{
    BPropertiesList list;
    list.reserve(_pages.size());
    // by position: looking each page up would make every page's map quadratic
    for (int i = 0; i < _pages.size(); ++i)
        list.append(pageMap(_pages.at(i), i));
    return list;
}

namespace {
const BObjectListUndo *listStep(const QUndoCommand *command)
{
    return dynamic_cast<const BObjectListUndo *>(command);
}

bool changesContent(const QUndoCommand *command)
{
    const BObjectListUndo *step = listStep(command);
    return !step || step->changesContent();
}
} // namespace

bool BDocument::pushUndo(QUndoCommand *command)
{
    if (!_undoEnabled || !command)
        return false;
    const bool content = changesContent(command);
    _undoStack.push(command);
    if (content)
        emit contentChanged();
    return true;
}

bool BDocument::canUndo() const
{
    if (!_undoStack.canUndo())
        return false;
    const BObjectListUndo *step = listStep(_undoStack.command(_undoStack.index() - 1));
    return !step || !step->isLoadStep();
}

bool BDocument::undo()
{
    if (!_undoEnabled || !canUndo())
        return false;
    const bool content = changesContent(_undoStack.command(_undoStack.index() - 1));
    _undoStack.undo();
    emit undoRequsted();
    emit sendAction(QString(Keys::UndoAction));
    if (content)
        emit contentChanged();
    return true;
}

bool BDocument::redo()
{
    if (!_undoEnabled || !_undoStack.canRedo())
        return false;
    const bool content = changesContent(_undoStack.command(_undoStack.index()));
    _undoStack.redo();
    emit sendAction(QString(Keys::RedoAction));
    if (content)
        emit contentChanged();
    return true;
}

void BDocument::markLoadHistory()
{
    for (int i = 0; i < _undoStack.count(); ++i) {
        // The stack hands its steps out as const; the flag is ours, not the stack's.
        if (auto *step = const_cast<BObjectListUndo *>(listStep(_undoStack.command(i))))
            step->setLoadStep(true);
    }
    emit undoAvailable(canUndo());
}

void BDocument::dumpUndoStack() const
{
    for (int i = 0; i < _undoStack.count(); ++i) {
        const QUndoCommand *command = _undoStack.command(i);
        qDebug().noquote() << QStringLiteral("Undo stack [") + QString::number(i) + QStringLiteral("] : ") +
                                  command->text() +
                                  (i == _undoStack.index() ? QStringLiteral(" current") : QString());
    }
}

void BDocument::clear()
{
    _pageGroups.clear();
    _groupEnds.clear();
    const QList<BPage *> pages = _pages;
    _pages.clear();
    for (BPage *page : pages)
        forgetPage(page);
    if (_viewController) {
        for (BPage *page : pages) {
            if (_viewController->page() == page)
                _viewController->setPage(nullptr);
        }
    }
    // The objects go now: an object leaving a scene has the scene queue its repaint, and a page
    // destroyed with that call pending makes Qt search every event still queued for it, the other
    // pages' deletions among them, which is quadratic in pages.
    for (BPage *page : pages) {
        page->deleteObjects();
        page->deleteLater();
    }
    _currentIndex = -1;
    removeTemporaryFolders();
}

void BDocument::keepTemporaryFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(path);
    if (!path.isEmpty() && !_temporaryFolders.contains(folder))
        _temporaryFolders.append(folder);
}

void BDocument::removeTemporaryFolders()
{
    for (const QString &folder : qAsConst(_temporaryFolders)) {
        if (!QDir(folder).removeRecursively())
            qWarning() << "BDocument: could not remove" << folder;
    }
    _temporaryFolders.clear();
}
