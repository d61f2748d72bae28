#pragma once

#include "document/bproperties.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUndoStack>

#include <memory>

class BObject;
class BObjectListUndo;
class LoadBaseline;
class PagePreparer;
class BPage;
class BoardController;
class PageBackground;
class QUndoCommand;

// One open document: pages in named, contiguous page groups, the current page and the undo stack.
class BDocument : public QObject
{
    Q_OBJECT
public:
    enum Kind { DesktopMode = 0, Board = 1 };

    explicit BDocument(int kind, BoardController *viewController = nullptr, QObject *parent = nullptr);
    ~BDocument() override;

    int pageCount() const { return _pages.size(); }
    QList<BPage *> pages() const { return _pages; }
    BPage *page(int index) const;
    int currentPageIndex() const { return _currentIndex; }
    BPage *currentPage() const { return page(_currentIndex); }
    BPage *pageById(const QString &id) const;
    int pageIndex(const QString &id) const;
    bool containsPageId(const QString &id) const { return pageById(id) != nullptr; }
    BPage *pageOfObject(const QString &objectId) const;
    BObject *findObject(const QString &objectId) const;

    BPage *addPage(const QString &pageId, const QString &groupName);
    void duplicatePage(const QString &pageId);
    // Removing the last page adds an empty one, which is returned.
    BPage *removePage(const QString &pageId);
    BPage *removePages(const QStringList &pageIds);
    void movePage(int from, int to);
    void setCurrentPage(int index);
    void setCurrentPageById(const QString &pageId) { setCurrentPage(pageIndex(pageId)); }
    void nextPage() { setCurrentPage(_currentIndex + 1); }
    void previousPage() { setCurrentPage(_currentIndex - 1); }
    QStringList pageGroupNames() const { return _pageGroups.keys(); }
    void renamePageGroup(const QString &oldName, const QString &newName);
    QList<int> groupEnds() const { return _groupEnds; }

    BPropertiesList pageProperties(BPage *page) const;
    BPropertiesList allPageProperties() const;
    bool isBoardDocument() const { return _kind != 0; }
    int kind() const { return _kind; }
    BoardController *viewController() const { return _viewController; }
    // Readies the page after the current one while the program is idle.
    PagePreparer *pagePreparer() const { return _preparer; }

    QUndoStack *undoStack() { return &_undoStack; }
    bool pushUndo(QUndoCommand *command);
    bool isUndoEnabled() const { return _undoEnabled; }
    void setUndoEnabled(bool enabled) { _undoEnabled = enabled; }
    // While a reader builds the document, page turns tell no listener (the class): each would carry
    // the map of every page read so far, and the whole document is told once it is read.
    void setBeingRead(bool reading) { _beingRead = reading; }
    bool isBeingRead() const { return _beingRead; }
    // Undo stops at the history rebuilt after a load: there is nothing before the file.
    bool canUndo() const;
    bool undo();
    bool redo();
    // Marks every step now on the stack as part of the document as it was read.
    void markLoadHistory();
    // The step that stands for the file just read gets its maps page by page (see LoadBaseline):
    // a page's when it is shown or a step touches it, all when the history is read.
    void keepLoadBaseline(std::unique_ptr<LoadBaseline> baseline);
    void completeLoadBaseline();
    void completeLoadBaselineOf(BPage *page);
    // Makes the maps of the pages whose objects the step changes, before it is applied.
    void completeLoadBaselineFor(const QUndoCommand *command);
    // Whether the page's objects have their maps of the load made (or need none).
    bool isLoadBaselineDone(const BPage *page) const;
    // The step is going (the stack was cleared or passed its limit): its maps are not wanted, the
    // objects' known values still are.
    void forgetLoadBaselineStep(const BObjectListUndo *step);
    void dumpUndoStack() const;
    void emitPreviewsUpdateRequest(const QStringList &pageIds) { emit previewsUpdateRequest(pageIds); }
    // A folder of files that only this document's objects name (what a reader took out of a
    // package): it is removed with the pages, when the document is cleared or goes.
    void keepTemporaryFolder(const QString &path);
    QStringList temporaryFolders() const { return _temporaryFolders; }

signals:
    void previewUpdateRequest();
    void previewsUpdateRequest(QStringList pageIds);
    // The preview of the page is due (BPage::isPreviewDue); whoever shows it asks for it.
    void pagePreviewDue(const QString &pageId);
    void pageChanged(QString pageId);
    void pageAdded(int index);
    void pageRemoved(int index);
    void pageMoved(int from, int to);
    void lumoraPageUpdated();
    void pageRemoved(QString pageId);
    void documentUpdate(BPropertiesList properties, bool isFull);
    void undoRequsted();
    void sendAction(QString action);
    // Something a save would write changed: a step was pushed, undone or redone (turning the
    // page is none).
    void contentChanged();
    // Whether undo has a step to take back changed; the steps a load rebuilt are none.
    void undoAvailable(bool available);

public slots:
    void clear();

private:
    // White for the board, no colour for the desktop-mode document.
    PageBackground defaultBackground() const;
    // The page's position in the document.
    int insertIntoGroup(BPage *page, int group);
    // The page's map with its position and whether it is the current one.
    BProperties pageMap(BPage *page, int index) const;
    // The maps of the pages at the two positions, in page order.
    BPropertiesList turnedPageMaps(int from, int to) const;
    void forgetPage(BPage *page);
    int indexOfPage(BPage *page) const;
    void pageIdChanged(BPage *page, const QString &previousId);
    int groupNumber(const QString &name) const { return _pageGroups.value(name, 0); }
    void removeTemporaryFolders();

    QUndoStack _undoStack;
    QList<BPage *> _pages;
    // The pages by id: readers look up every page they add, and a document of ten thousand pages
    // would be searched ten thousand times. An id held twice is searched for in page order.
    QMultiHash<QString, BPage *> _pagesById;
    mutable QHash<const BPage *, int> _positions;
    QHash<QString, int> _pageGroups;
    QList<int> _groupEnds;
    QStringList _temporaryFolders;
    int _currentIndex = 0;
    int _kind = 1;
    bool _undoEnabled = true;
    bool _beingRead = false;
    BoardController *_viewController = nullptr;
    std::unique_ptr<LoadBaseline> _loadBaseline;
    PagePreparer *_preparer = nullptr;
};
