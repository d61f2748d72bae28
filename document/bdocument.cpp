#include "document/bdocument.h"

#include "app/services/uniqueids.h"
#include "app/settings/settings.h"
#include "document/boardcontroller.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/loadbaseline.h"
#include "document/pagepreparer.h"
#include "document/propertykeys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMetaMethod>
#include <QSet>
#include <QVector>

namespace {
const QString defaultGroup = QStringLiteral("Default");
}

BDocument::BDocument(int kind, BoardController *viewController, QObject *parent)
    : QObject(parent), _kind(kind), _viewController(viewController)
{
    _undoStack.setUndoLimit(Settings::instance()->undoLimit());
    _preparer = new PagePreparer(this);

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
    _preparer->stop();
    clear();
    // the steps go while the document they tell of is whole
    _undoStack.clear();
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
    return indexOfPage(pageById(id));
}

// Undo and the class look pages up by id at every step: the positions are kept, and made again
// only once a page has moved from where they say it is.
int BDocument::indexOfPage(BPage *page) const
{
    if (!page)
        return -1;
    const auto known = _positions.constFind(page);
    if (known != _positions.constEnd() && known.value() < _pages.size() && _pages.at(known.value()) == page)
        return known.value();
    _positions.clear();
    _positions.reserve(_pages.size());
    for (int i = 0; i < _pages.size(); ++i)
        _positions.insert(_pages.at(i), i);
    return _positions.value(page, -1);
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
    _positions.remove(page);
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
    if (position == _pages.size() - 1)
        _positions.insert(page, position);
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
    return removePages({pageId});
}

// As if each page were removed in turn, in one pass over the pages: removing them one by one
// searches and shifts the whole list for each, in time quadratic in pages.
BPage *BDocument::removePages(const QStringList &pageIds)
{
    QSet<BPage *> going;
    QList<BPage *> order;
    for (const QString &id : pageIds) {
        BPage *page = pageById(id);
        // an id held twice names its next page at each removal
        for (int i = 0; page && going.contains(page) && i < _pages.size(); ++i)
            page = _pages.at(i)->pageId() == id && !going.contains(_pages.at(i)) ? _pages.at(i) : page;
        if (page && !going.contains(page)) {
            going.insert(page);
            order.append(page);
        }
    }
    // the step of the file names the objects of the pages that go as they were read
    if (_loadBaseline && _loadBaseline->step()) {
        for (BPage *page : qAsConst(order))
            _loadBaseline->completePage(page);
    }
    BPage *current = currentPage();
    bool indexChanged = false;
    if (!going.isEmpty()) {
        // the removed pages of each group, then the ends moved by those of the groups before
        QVector<int> removedInGroup(_groupEnds.size(), 0);
        QList<BPage *> kept;
        kept.reserve(_pages.size() - going.size());
        int keptBeforeCurrent = 0;
        int removedUpToCurrent = 0;
        for (int i = 0; i < _pages.size(); ++i) {
            BPage *page = _pages.at(i);
            if (!going.contains(page)) {
                kept.append(page);
                if (i < _currentIndex)
                    ++keptBeforeCurrent;
                continue;
            }
            const int group = groupNumber(page->pageGroup());
            if (group >= 0 && group < removedInGroup.size())
                ++removedInGroup[group];
            if (i <= _currentIndex)
                ++removedUpToCurrent;
        }
        int removed = 0;
        for (int j = 0; j < _groupEnds.size(); ++j) {
            removed += removedInGroup.at(j);
            _groupEnds[j] = qMax(0, _groupEnds.at(j) - removed);
        }
        // Each removal at or before the current page moves it one back, but never before the
        // first page: the current page stays, or the nearest kept page before it, or the first
        // kept page after it.
        if (removedUpToCurrent > 0) {
            indexChanged = true;
            if (!going.contains(current))
                _currentIndex = keptBeforeCurrent;
            else
                _currentIndex = keptBeforeCurrent > 0 ? keptBeforeCurrent - 1 : (kept.isEmpty() ? -1 : 0);
        }
        qDebug("removing %d page(s), curr=%d", int(going.size()), _currentIndex);
        if (_viewController && going.contains(_viewController->page()))
            _viewController->setPage(nullptr);
        _pages = kept;
        for (BPage *page : qAsConst(order)) {
            const QString id = page->pageId();
            forgetPage(page);
            delete page;
            emit pageRemoved(id);
        }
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
    // a move changes no object, and the file's step keeps the order the pages were read in
    BPage *current = currentPage();
    _pages.move(from, to);
    _currentIndex = indexOfPage(current);
    emit pageMoved(from, to);
}

void BDocument::setCurrentPage(int index)
{
    if (index == _currentIndex || index < 0 || index >= _pages.size())
        return;
    if (BPage *old = currentPage()) {
        // exit actions may change any page, as enter actions may
        if (!old->eventControl().actions(EventControl::PageExit).isEmpty())
            completeLoadBaseline();
        // The preview of the page left is made where it is shown, not at every turn: a turn, or a
        // reader adding its pages, would render a whole page it does not show.
        old->setPreviewDue();
        emit pagePreviewDue(old->pageId());
        old->eventControl().runActions(EventControl::PageExit);
    }
    const int previous = _currentIndex;
    // Enter actions may change any page: the step then holds every page's map before and after.
    // A plain turn changes only the two current-page flags, and its step holds those two pages:
    // a step of every page's map would make each turn, and its undo, as slow as the document is
    // long.
    const bool entered = !page(index)->eventControl().actions(EventControl::PageEnter).isEmpty();
    // What is shown can be changed: its objects' known values are made before that. Enter actions
    // may change any page.
    if (entered)
        completeLoadBaseline();
    else
        completeLoadBaselineOf(page(index));
    const bool heard = !_beingRead && isSignalConnected(QMetaMethod::fromSignal(&BDocument::documentUpdate));
    const auto stepMaps = [&] {
        return !_undoEnabled ? BPropertiesList()
               : entered     ? allPageProperties()
                             : turnedPageMaps(previous, index);
    };
    const BPropertiesList oldProperties = stepMaps();
    _currentIndex = index;
    currentPage()->eventControl().runActions(EventControl::PageEnter);
    const BPropertiesList newProperties = stepMaps();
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
    // The class hears every page as it now stands.
    if (heard)
        emit documentUpdate(entered && _undoEnabled ? newProperties : allPageProperties(), false);
    else if (!_beingRead)
        emit documentUpdate(newProperties, false);
}

BPropertiesList BDocument::turnedPageMaps(int from, int to) const
{
    BPropertiesList maps;
    for (const int at : {qMin(from, to), qMax(from, to)}) {
        if (BPage *turned = page(at))
            maps.append(pageMap(turned, at));
    }
    return maps;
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
    return {pageMap(page, indexOfPage(page))};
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
    completeLoadBaselineFor(command);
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
    const QUndoCommand *step = _undoStack.command(_undoStack.index() - 1);
    const bool content = changesContent(step);
    if (content)
        completeLoadBaselineFor(step);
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
    const QUndoCommand *step = _undoStack.command(_undoStack.index());
    const bool content = changesContent(step);
    if (content)
        completeLoadBaselineFor(step);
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

void BDocument::keepLoadBaseline(std::unique_ptr<LoadBaseline> baseline)
{
    _loadBaseline = std::move(baseline);
    if (!_loadBaseline)
        return;
    // what can be changed at once: the current page and the one the board shows
    _loadBaseline->completePage(currentPage());
    if (_viewController)
        _loadBaseline->completePage(_viewController->page());
}

void BDocument::completeLoadBaseline()
{
    if (!_loadBaseline)
        return;
    // taken first: giving the step its lists pushes nothing, but nothing may find it half given
    const std::unique_ptr<LoadBaseline> baseline = std::move(_loadBaseline);
    baseline->completeAll();
}

void BDocument::completeLoadBaselineOf(BPage *page)
{
    if (_loadBaseline && page)
        _loadBaseline->completePage(page);
}

// A step changes the objects of the pages its object maps name, and no other: a step made here
// names objects changed where they were shown, one from the class applies its maps as it is
// pushed. Page maps change no object (a page they remove makes its own maps first).
void BDocument::completeLoadBaselineFor(const QUndoCommand *command)
{
    if (!_loadBaseline || !command)
        return;
    const BObjectListUndo *step = listStep(command);
    if (!step || command->childCount() > 0) {
        completeLoadBaseline();
        return;
    }
    static const QString pageIdKey = Keys::PageId, pageKey = Keys::Page;
    QSet<QString> named;
    for (const BPropertiesList &maps : {step->undoProperties(), step->redoProperties()}) {
        for (const BProperties &map : maps) {
            if (map.contains(pageKey))
                continue;
            const QString id = map.value(pageIdKey);
            if (id.isEmpty()) {
                completeLoadBaseline();
                return;
            }
            named.insert(id);
        }
    }
    for (const QString &id : qAsConst(named)) {
        // an id held twice names more than one page
        for (BPage *page : _pagesById.values(id))
            completeLoadBaselineOf(page);
    }
}

bool BDocument::isLoadBaselineDone(const BPage *page) const
{
    return !_loadBaseline || _loadBaseline->isPageDone(page);
}

void BDocument::forgetLoadBaselineStep(const BObjectListUndo *step)
{
    if (_loadBaseline && _loadBaseline->step() == step)
        _loadBaseline->forgetStep();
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
    // the pages go with the objects the file's step would name
    _loadBaseline.reset();
    _pageGroups.clear();
    _groupEnds.clear();
    const QList<BPage *> pages = _pages;
    _pages.clear();
    for (BPage *page : pages)
        forgetPage(page);
    _positions.clear();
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
