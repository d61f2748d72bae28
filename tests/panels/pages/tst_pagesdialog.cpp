/*
 * Shows a PagesDialog over a live BDocument and checks that the column of tiles, the undo stack
 * and the outgoing updates stay in step with the pages. Every test builds its own SorterFixture,
 * so no page or undo state passes between tests. Actions go in as signals sent by hand from tiles,
 * buttons or the tile container, or as direct calls on the document and the sorter. Results are
 * read back by comparing page ids and by counting undo steps and documentUpdate signals. Tiles
 * exist only around the visible part of the column, so tests reach one through tile(), which
 * scrolls to it.
 */
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "isolatedfolders.h"
#include "panels/pages/pagecontainer.h"
#include "panels/pages/pagesdialog.h"
#include "widgets/customcheckbox.h"
#include "widgets/custompagewidget.h"

#include <QFrame>
#include <QScrollArea>
#include <QUndoStack>
#include <QtTest>

namespace {

// A board document of the given page groups (one page per entry) shown in a sorter on screen.
struct SorterFixture
{
    // The document already has one page, so the first group is set on that page and pages are
    // added for the others. An empty list still gives one page, in Default.
    explicit SorterFixture(const QStringList &groups = {"Default", "Default", "Default"})
        : document(BDocument::Board)
    {
        document.page(0)->setPageGroup(groups.value(0, QStringLiteral("Default")));
        for (int i = 1; i < groups.size(); ++i)
            document.addPage(QString(), groups.at(i));
        document.setCurrentPage(0);
        // Building the pages may leave steps behind; clearing them lets a test count its own steps
        // from zero.
        document.undoStack()->clear();
        window.resize(1280, 1024);
        sorter = new PagesDialog(&window);
        sorter->setDocument(&document);
        window.show();
        sorter->show();
        // Made last, so that updates sent while the sorter is set up and shown are not counted.
        updates = std::make_unique<QSignalSpy>(sorter, &PagesDialog::documentUpdate);
    }

    QStringList pageIds() const
    {
        QStringList ids;
        for (BPage *page : document.pages())
            ids << page->pageId();
        return ids;
    }
    // The pages of the sorter's column in order, and the tile of one scrolled into view.
    QStringList tileIds() const { return sorter->container()->pageIds(); }
    // Scrolls the column to entry i and returns its tile. A tile scrolled far away is deleted
    // later, so fetch it again after showing another one instead of keeping the pointer.
    CustomPageWidget *tile(int i) const
    {
        CustomPageWidget *shown = sorter->showTile(i);
        // QCOMPARE returns from the function around it without a value, which this
        // pointer-returning method cannot do. Inside the lambda a mismatch is still recorded as a
        // failure, and the tile is returned all the same.
        if (shown)
            [&] { QCOMPARE(shown->pageId, sorter->container()->pageIdAt(i)); }();
        return shown;
    }
    // Looks a widget up by its object name and type. It gives null when either does not match, and
    // most callers use the result unchecked, so renaming a widget in the form crashes tests here.
    template <typename T> T *child(const char *name) const
    {
        return sorter->findChild<T *>(QLatin1String(name));
    }

    QWidget window;
    BDocument document;
    // Not deleted by the fixture: the window is its parent and owns it.
    PagesDialog *sorter;
    std::unique_ptr<QSignalSpy> updates;
};

} // namespace

// The page sorter: its tiles follow the document, and each page change it makes is one undo
// step and one update for the classroom.
class TstPagesDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tilesFollowTheDocument();
    void addPageMakesOneStep_data();
    void addPageMakesOneStep();
    void addFromTileJoinsItsGroup();
    void duplicateAddsTile();
    void clickAfterMoveKeepsPage();
    void dragMoveIsOneStep();
    void groupChangeIsOneStep_data();
    void groupChangeIsOneStep();
    void removeModeClickMarksTile();
    void removingEveryPageLeavesOne();
    void removeWithNothingMarkedPushesNothing();
    void pageChangeInRemoveMode();
    void addAndDuplicateRefusedInRemoveMode();
    void formSizes();
    void manyPagesMakeTilesOnScreen_data();
    void manyPagesMakeTilesOnScreen();
    void removeMarksOffScreenAreKept();
};

void TstPagesDialog::initTestCase()
{
    initProgramSettings();
}

// The document counts pages from 0, while the signal and the tile numbers count from 1: going to
// index 2 reports 3 and selects the tile numbered 3. Taking the document away must leave no tiles.
void TstPagesDialog::tilesFollowTheDocument()
{
    SorterFixture fixture;
    QSignalSpy current(fixture.sorter, &PagesDialog::currentIndexChanged);
    fixture.document.setCurrentPage(2);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.first().first().toInt(), 3);
    QCOMPARE(fixture.tileIds(), fixture.pageIds());
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(fixture.tile(i)->pageNumber(), i + 1);
        QCOMPARE(fixture.tile(i)->isSelected(), i == 2);
    }
    fixture.sorter->setDocument(nullptr);
    QVERIFY(fixture.sorter->tiles().isEmpty());
}

void TstPagesDialog::addPageMakesOneStep_data()
{
    QTest::addColumn<bool>("suppress");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("flag");

    QTest::newRow("from the menu: an undo step") << false << 1 << "0";
    QTest::newRow("suppressed: no step, the update says so") << true << 0 << "1";
}

// The three Default pages have indexes 0 to 2, so the new page lands at index 3, becomes the
// current one and is reported as 4. One update goes out whether or not a step is recorded; its
// SuppresUndoCreation value tells the two cases apart.
void TstPagesDialog::addPageMakesOneStep()
{
    QFETCH(bool, suppress);
    QFETCH(int, steps);
    QFETCH(QString, flag);
    SorterFixture fixture;
    QSignalSpy current(fixture.sorter, &PagesDialog::currentIndexChanged);
    BPage *page = fixture.sorter->addEmptyPage(suppress);
    QVERIFY(page);
    QCOMPARE(fixture.document.pageCount(), 4);
    QCOMPARE(fixture.document.pageIndex(page->pageId()), 3);
    QCOMPARE(fixture.tileIds(), fixture.pageIds());
    QVERIFY(fixture.tile(3)->isSelected());
    QCOMPARE(current.last().first().toInt(), 4);
    QCOMPARE(fixture.document.undoStack()->count(), steps);
    QCOMPARE(fixture.updates->count(), 1);
    // The update carries one property set, for the one new page, with its numbers and flags as
    // text.
    const BPropertiesList sent = fixture.updates->first().first().value<BPropertiesList>();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(Keys::PageIndex), QStringLiteral("3"));
    QCOMPARE(sent.first().value(Keys::CurrentPage), QStringLiteral("1"));
    QCOMPARE(sent.first().value(Keys::SuppresUndoCreation), flag);
    QCOMPARE(fixture.updates->first().at(1).toBool(), false);
    // A suppressed add has left nothing on the stack, so undo can be tried only in the other case.
    if (steps) {
        QCOMPARE(fixture.document.undoStack()->text(0), QStringLiteral("Adding a new page"));
        fixture.document.undo();
        QCOMPARE(fixture.document.pageCount(), 3);
        QCOMPARE(fixture.tileIds(), fixture.pageIds());
    }
}

// A page added from a tile goes behind the last page of that tile's group. Maths fills indexes 1
// and 2, so the new page gets index 3 and Art moves from 3 to 4. Without a tile the page joins
// Default, whose single page is at index 0, so the new one takes index 1.
void TstPagesDialog::addFromTileJoinsItsGroup()
{
    SorterFixture fixture({"Default", "Maths", "Maths", "Art"});
    emit fixture.tile(1)->addRequest();
    QCOMPARE(fixture.document.pageCount(), 5);
    QCOMPARE(fixture.document.page(3)->pageGroup(), QStringLiteral("Maths"));
    QCOMPARE(fixture.document.page(4)->pageGroup(), QStringLiteral("Art"));
    QCOMPARE(fixture.tileIds(), fixture.pageIds());
    fixture.sorter->addEmptyPage();
    QCOMPARE(fixture.document.page(1)->pageGroup(), QStringLiteral("Default"));
}

void TstPagesDialog::duplicateAddsTile()
{
    SorterFixture fixture;
    emit fixture.tile(0)->duplicateRequest();
    QCOMPARE(fixture.document.pageCount(), 4);
    QCOMPARE(fixture.sorter->container()->count(), 4);
    QCOMPARE(fixture.tileIds(), fixture.pageIds());
}

// The first click on a tile after a move leaves the current page alone; the second one goes to the
// tile's page. The id is read after the move, so the check does not depend on what the move itself
// did to the current page.
void TstPagesDialog::clickAfterMoveKeepsPage()
{
    SorterFixture fixture;
    fixture.document.movePage(0, 2);
    QCOMPARE(fixture.tileIds(), fixture.pageIds());
    const QString first = fixture.document.currentPage()->pageId();
    emit fixture.tile(1)->clicked();
    QCOMPARE(fixture.document.currentPage()->pageId(), first);
    emit fixture.tile(1)->clicked();
    QCOMPARE(fixture.document.currentPageIndex(), 1);
}

// Sends the signal the container gives for a finished drag, here from index 0 to 2. The order a,
// b, c becomes b, c, a, and the single update holds three property sets, as many as there are
// pages.
void TstPagesDialog::dragMoveIsOneStep()
{
    SorterFixture fixture;
    const QStringList before = fixture.pageIds();
    emit fixture.sorter->container()->itemPosChanged(0, 2);
    // The extra parentheses keep the macro from taking the commas of the list as separate
    // arguments.
    QCOMPARE(fixture.pageIds(), (QStringList{before.at(1), before.at(2), before.at(0)}));
    QCOMPARE(fixture.document.undoStack()->count(), 1);
    QCOMPARE(fixture.document.undoStack()->text(0), QStringLiteral("Moving a page"));
    QCOMPARE(fixture.updates->count(), 1);
    QCOMPARE(fixture.updates->first().first().value<BPropertiesList>().size(), 3);
    fixture.document.undo();
    QCOMPARE(fixture.pageIds(), before);
}

void TstPagesDialog::groupChangeIsOneStep_data()
{
    QTest::addColumn<bool>("alsoMoved");
    QTest::newRow("into another group without a move") << false;
    QTest::newRow("into another group with a move in the same drag") << true;
}

// A drag can report a new group alone or a new group followed by a new position. Both must end in
// a single step, so that one undo brings back the group and the order together.
void TstPagesDialog::groupChangeIsOneStep()
{
    QFETCH(bool, alsoMoved);
    SorterFixture fixture({"A", "A", "B", "B"});
    const QStringList before = fixture.pageIds();
    CustomPageWidget *dragged = fixture.tile(1);
    emit fixture.sorter->container()->groupChanged(dragged, QStringLiteral("B"));
    if (alsoMoved)
        emit fixture.sorter->container()->itemPosChanged(1, 2);
    // The step comes through the event loop, not during the signal, hence the waiting compare. It
    // stops as soon as the count is 1, so pending events are run and the count checked again to
    // catch a second step arriving late.
    QTRY_COMPARE(fixture.document.undoStack()->count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(fixture.document.undoStack()->count(), 1);
    QCOMPARE(fixture.updates->count(), 1);
    QCOMPARE(fixture.document.pageById(before.at(1))->pageGroup(), QStringLiteral("B"));
    fixture.document.undo();
    QCOMPARE(fixture.document.pageById(before.at(1))->pageGroup(), QStringLiteral("A"));
    QCOMPARE(fixture.pageIds(), before);
}

// In remove mode a click marks a tile and leaves the current page at 0. Cancelling drops the
// removal but then goes to the page last clicked, index 2.
void TstPagesDialog::removeModeClickMarksTile()
{
    SorterFixture fixture;
    QVERIFY(fixture.child<QFrame>("selectFrame")->isHidden());
    fixture.sorter->findChild<CustomWidget *>(QStringLiteral("buttonRemove"))->clicked();
    QVERIFY(fixture.sorter->isRemoveMode());
    QVERIFY(!fixture.child<QFrame>("selectFrame")->isHidden());
    emit fixture.tile(2)->clicked();
    QVERIFY(fixture.tile(2)->isRemoveSelected());
    QCOMPARE(fixture.document.currentPageIndex(), 0);
    emit fixture.child<CustomWidget>("buttonCancelRemove")->clicked();
    QVERIFY(!fixture.sorter->isRemoveMode());
    QCOMPARE(fixture.document.currentPageIndex(), 2);
    // Other steps are allowed here, so the texts are searched instead of requiring an empty stack.
    for (int i = 0; i < fixture.document.undoStack()->count(); ++i)
        QVERIFY(fixture.document.undoStack()->text(i) != QStringLiteral("Removing pages"));
}

// A document keeps at least one page: when all three are removed, a new one with an id of its own
// takes their place in Default. Undo must take that page out again as well as bring the three
// back.
void TstPagesDialog::removingEveryPageLeavesOne()
{
    SorterFixture fixture;
    const QStringList before = fixture.pageIds();
    emit fixture.child<CustomWidget>("buttonRemove")->clicked();
    // The state is set before the signal goes out, so that whoever handles the click reads the box
    // as checked.
    fixture.child<CustomCheckBox>("selectAllCheckBox")->setChecked(true);
    emit fixture.child<CustomCheckBox>("selectAllCheckBox")->clicked();
    emit fixture.child<CustomWidget>("buttonAcceptRemove")->clicked();
    QCOMPARE(fixture.document.pageCount(), 1);
    const QString empty = fixture.document.page(0)->pageId();
    QVERIFY(!before.contains(empty));
    QCOMPARE(fixture.document.page(0)->pageGroup(), QStringLiteral("Default"));
    QCOMPARE(fixture.tileIds(), fixture.pageIds());
    QCOMPARE(fixture.document.undoStack()->count(), 1);
    QCOMPARE(fixture.document.undoStack()->text(0), QStringLiteral("Removing pages"));
    // Here the numbers differ: a single undo step goes with two updates.
    QCOMPARE(fixture.updates->count(), 2);
    fixture.document.undo();
    QCOMPARE(fixture.pageIds(), before);
    QCOMPARE(fixture.tileIds(), before);
}

// Accepting without a mark still ends remove mode, but must leave no empty step on the stack and
// send no update.
void TstPagesDialog::removeWithNothingMarkedPushesNothing()
{
    SorterFixture fixture;
    emit fixture.child<CustomWidget>("buttonRemove")->clicked();
    emit fixture.child<CustomWidget>("buttonAcceptRemove")->clicked();
    QCOMPARE(fixture.document.undoStack()->count(), 0);
    QCOMPARE(fixture.updates->count(), 0);
    QCOMPARE(fixture.document.pageCount(), 3);
    QVERIFY(!fixture.sorter->isRemoveMode());
}

// A page added to the document while marking hides the frame and the accept button, yet
// isRemoveMode() stays true. The flag therefore does not tell whether the remove controls are on
// screen.
void TstPagesDialog::pageChangeInRemoveMode()
{
    SorterFixture fixture;
    emit fixture.child<CustomWidget>("buttonRemove")->clicked();
    fixture.document.addPage(QString(), QStringLiteral("Default"));
    QVERIFY(fixture.child<QFrame>("selectFrame")->isHidden());
    QVERIFY(fixture.child<CustomWidget>("buttonAcceptRemove")->isHidden());
    QVERIFY(fixture.sorter->isRemoveMode());
}

// While pages are being marked, addEmptyPage() returns null and a tile's duplicate request is
// ignored, so callers must check the returned page.
void TstPagesDialog::addAndDuplicateRefusedInRemoveMode()
{
    SorterFixture fixture;
    emit fixture.child<CustomWidget>("buttonRemove")->clicked();
    QVERIFY(!fixture.sorter->addEmptyPage());
    emit fixture.tile(0)->duplicateRequest();
    QCOMPARE(fixture.document.pageCount(), 3);
    QCOMPARE(fixture.updates->count(), 0);
}

// Sizes are compared in exact pixels, so a change to the form's layout has to be made here too.
void TstPagesDialog::formSizes()
{
    SorterFixture fixture;
    QCOMPARE(fixture.sorter->width(), 456);
    QCOMPARE(fixture.child<CustomWidget>("widgetRemove")->width(), 385);
    QCOMPARE(fixture.child<CustomWidget>("buttonRemove")->size(), QSize(45, 45));
    QCOMPARE(fixture.child<CustomWidget>("widgetHeader")->height(), 80);
    QCOMPARE(fixture.sorter->container()->width(), 452);
    QVERIFY(fixture.sorter->isAutoHide());
    for (const char *name : {"buttonRemove", "buttonAcceptRemove", "buttonCancelRemove"})
        QVERIFY2(!fixture.child<CustomWidget>(name)->icon().isNull(), name);
}

void TstPagesDialog::manyPagesMakeTilesOnScreen_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("current");

    QTest::newRow("a thousand pages, the first current") << 1000 << 0;
    QTest::newRow("a thousand pages, the last current") << 1000 << 999;
    QTest::newRow("ten thousand pages, one in the middle current") << 10000 << 6000;
}

void TstPagesDialog::manyPagesMakeTilesOnScreen()
{
    QFETCH(int, pages);
    QFETCH(int, current);
    SorterFixture fixture(QStringList{"Default"});
    // The sorter is detached while the pages are added, and undo is off, so it does not follow
    // thousands of single changes and no step is stored for each.
    fixture.sorter->setDocument(nullptr);
    fixture.document.setUndoEnabled(false);
    for (int i = 1; i < pages; ++i)
        fixture.document.addPage(QString(), QStringLiteral("Default"));
    fixture.document.setCurrentPage(current);
    QSignalSpy index(fixture.sorter, &PagesDialog::currentIndexChanged);
    QSignalSpy count(fixture.sorter, &PagesDialog::pagesCountChanged);
    // Both spies exist before this call, since attaching the document is what reports the page
    // count and the current page. For 1000 pages with index 999 current they end on 1000 and 1000.
    fixture.sorter->setDocument(&fixture.document);
    QCOMPARE(count.last().first().toInt(), pages);
    QCOMPARE(index.last().first().toInt(), current + 1);
    QCOMPARE(fixture.tileIds(), fixture.pageIds());
    // a panel shows a few tiles, not one per page
    const int screenful = fixture.sorter->scrollArea()->viewport()->height() / 185 + 4;
    QVERIFY(fixture.sorter->tiles().size() <= screenful);
    QVERIFY(!fixture.sorter->tiles().isEmpty());
    // the current page scrolled to is highlighted, numbered and the only one selected
    CustomPageWidget *tile = fixture.tile(current);
    QVERIFY(tile);
    QVERIFY(tile->isSelected());
    QCOMPARE(tile->pageNumber(), current + 1);
    // Checked again after scrolling: the tiles of the place left behind must not add up with the
    // new ones.
    QVERIFY(fixture.sorter->tiles().size() <= screenful);
    for (CustomPageWidget *other : fixture.sorter->tiles()) {
        const int at = fixture.sorter->container()->indexOfTile(other);
        QCOMPARE(other->pageNumber(), at + 1);
        QCOMPARE(other->pageId, fixture.document.page(at)->pageId());
        QCOMPARE(other->isSelected(), at == current);
    }
    // a click on a tile made on the way goes to its page
    const int next = current == pages - 1 ? current - 1 : current + 1;
    emit fixture.tile(next)->clicked();
    QCOMPARE(fixture.document.currentPageIndex(), next);
    QVERIFY(fixture.tile(next)->isSelected());
    QVERIFY(!fixture.tile(current)->isSelected());
}

// The document has 3 + 40 = 43 pages, and those at indexes 1 and 39 are marked, too far apart to
// be on screen together. Accepting must remove both, leaving 41, and one undo must put both back
// in their places.
void TstPagesDialog::removeMarksOffScreenAreKept()
{
    SorterFixture fixture;
    fixture.document.setUndoEnabled(false);
    for (int i = 0; i < 40; ++i)
        fixture.document.addPage(QString(), QStringLiteral("Default"));
    fixture.document.setUndoEnabled(true);
    fixture.document.undoStack()->clear();
    const QStringList before = fixture.pageIds();
    emit fixture.child<CustomWidget>("buttonRemove")->clicked();
    emit fixture.tile(1)->clicked();
    // The guarded pointer turns null when the tile is deleted, which is how the test sees that it
    // is gone.
    QPointer<CustomPageWidget> marked = fixture.tile(1);
    // scrolled far away the tile goes, its mark stays
    QVERIFY(fixture.tile(40)->removeButton()->isVisibleTo(fixture.tile(40)));
    QTRY_VERIFY(marked.isNull());
    emit fixture.tile(39)->clicked();
    // This is a newly made widget, so its mark can only come from state kept outside the tile.
    QVERIFY(fixture.tile(1)->isRemoveSelected());
    QVERIFY(!fixture.tile(2)->isRemoveSelected());
    emit fixture.child<CustomWidget>("buttonAcceptRemove")->clicked();
    QCOMPARE(fixture.document.pageCount(), 41);
    QVERIFY(!fixture.pageIds().contains(before.at(1)));
    QVERIFY(!fixture.pageIds().contains(before.at(39)));
    QCOMPARE(fixture.tileIds(), fixture.pageIds());
    fixture.document.undo();
    QCOMPARE(fixture.pageIds(), before);
}

QTEST_MAIN(TstPagesDialog)
#include "tst_pagesdialog.moc"
