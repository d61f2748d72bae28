/*
 * Checks how a column of page tiles and group headers is laid out, reordered by drops and filled
 * with only the tiles near the visible part. ContainerFixture puts a PageContainer in a shown
 * panel, adds one page for each group name given and waits until the sliding ends, so that
 * positions read afterwards are final. The drag tests call itemMoved with a point taken from such
 * a position and read the result from two signal spies, the page order and the display order. The
 * tests with long lists add all pages at once, move the column by hand in place of a scroll, and
 * must call updateVisibleTiles before looking at the tiles.
 */
#include "isolatedfolders.h"
#include "panels/pages/pagecontainer.h"
#include "widgets/custompagewidget.h"

#include <QtTest>

namespace {

// A container on screen in a panel as wide as the sorter's, with the pages of the given groups.
struct ContainerFixture
{
    // The group at index i belongs to "page.i", so the list sets both the number of pages and
    // their groups.
    explicit ContainerFixture(const QStringList &groups)
    {
        panel.resize(452, 900);
        container = new PageContainer(&panel);
        container->resize(452, 10);
        // Shown before pages are added, because a hidden column makes no tiles.
        panel.show();
        for (int i = 0; i < groups.size(); ++i)
            container->addPage(QStringLiteral("page.%1").arg(i), groups.at(i), i);
        // Done after the last page so that it reaches every header made so far: they go from their
        // first height of 22 to 20, the height the tests count with.
        container->setScale(1.0);
        settle();
    }

    // Every item at the place the last layout pass gave it.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 5000); }

    // Settled means that each header and tile stands at its target and the container reports no
    // slide. With nothing in the column, only the second condition counts.
    bool allSettled() const
    {
        for (QWidget *item : container->displayOrder()) {
            if (item->geometry() != container->targetGeometry(item))
                return false;
        }
        return !container->isBusy();
    }

    CustomPageWidget *tile(int i) const { return container->tileAt(i); }
    QWidget *header(const QString &name) const { return container->groupHeader(name); }
    QStringList idsInOrder() const { return container->pageIds(); }

    // Owns the container as its child widget, so the raw pointer below is never deleted here.
    QWidget panel;
    PageContainer *container;
};

} // namespace

// The page sorter's tile column: headers in group order, tiles under their groups, drags that
// move tiles or change their group.
class TstPageContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyContainerIsTheSpacing();
    void headersFollowTheTiles();
    void groupWithoutTilesKeepsItsHeader();
    void tilesAddedTogetherStandAtOnce_data();
    void tilesAddedTogetherStandAtOnce();
    void dragMovesTile_data();
    void dragMovesTile();
    void dragChangesGroup_data();
    void dragChangesGroup();
    void dropsThatChangeNothing_data();
    void dropsThatChangeNothing();
    void dropWhileSlidingIsIgnored();
    void removeIgnoresUnknown();
    void renameKeepsPlace();
    void scaleSizesHeaders();
    void onlyTilesOnScreenExist_data();
    void onlyTilesOnScreenExist();
    void hiddenColumnMakesNoTile();
    void columnHigherThanAWidgetScrollsWhole_data();
    void columnHigherThanAWidgetScrollsWhole();
};

void TstPageContainer::initTestCase()
{
    initProgramSettings();
}

void TstPageContainer::emptyContainerIsTheSpacing()
{
    QWidget panel;
    // Declared after the panel, so it is destroyed first and leaves its parent before the panel
    // deletes its children.
    PageContainer container(&panel);
    container.updateItems();
    // Only the gap above the first item is left, the same 10 that starts the height sums in the
    // other tests.
    QCOMPARE(container.height(), 10);
    QVERIFY(container.displayOrder().isEmpty());
}

void TstPageContainer::headersFollowTheTiles()
{
    ContainerFixture fixture({"Default", "Default", "Maths"});
    QCOMPARE(fixture.container->groupOrder(), (QStringList{"Default", "Maths"}));
    const QList<QWidget *> order = fixture.container->displayOrder();
    // Two headers and three tiles share one list, each header ahead of its own tiles.
    QCOMPARE(order.size(), 5);
    QCOMPARE(order.at(0), fixture.header("Default"));
    QCOMPARE(order.at(1), fixture.tile(0));
    QCOMPARE(order.at(3), fixture.header("Maths"));
    QCOMPARE(order.at(4), fixture.tile(2));
    // Headers 20 high, tiles 175, 10 apart and 10 above the first.
    QCOMPARE(fixture.header("Default")->geometry(), QRect(75, 10, 300, 20));
    // The steps add up from the top: 10 + 20 + 10 = 40, then 40 + 175 + 10 = 225, then 225 + 185 =
    // 410. A header takes 30 with its gap and a tile 185, so the whole column is 625 high.
    QCOMPARE(fixture.tile(0)->y(), 40);
    QCOMPARE(fixture.tile(1)->y(), 225);
    QCOMPARE(fixture.header("Maths")->y(), 410);
    QCOMPARE(fixture.container->height(), 10 + 2 * 30 + 3 * 185);
}

void TstPageContainer::groupWithoutTilesKeepsItsHeader()
{
    ContainerFixture fixture({"Default"});
    fixture.container->addGroup(QStringLiteral("Empty"));
    // The new header has to reach its place before the height is read.
    fixture.settle();
    QCOMPARE(fixture.container->displayOrder().last(), fixture.header("Empty"));
    // A header made after the last scale change keeps its first height of 22.
    QCOMPARE(fixture.container->height(), 10 + 30 + 185 + 32);
}

void TstPageContainer::tilesAddedTogetherStandAtOnce_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("one group") << QStringList{"Default", "Default", "Default"};
    QTest::newRow("two groups in turn") << QStringList{"Default", "Default", "Maths"};
    // A comes back after B, so its second tile has to be sorted under a header that already
    // exists.
    QTest::newRow("a group whose tiles are apart") << QStringList{"A", "B", "A", "C"};
    // An empty list must leave the column as it was.
    QTest::newRow("no tile") << QStringList{};
}

void TstPageContainer::tilesAddedTogetherStandAtOnce()
{
    QFETCH(QStringList, groups);
    // the same tiles added one by one, once they have slid to their places
    ContainerFixture oneByOne(groups);
    // Starts without pages, so that all of them arrive in the one addPages call below.
    ContainerFixture together({});
    QList<QPair<QString, QString>> pages;
    for (int i = 0; i < groups.size(); ++i)
        pages.append({QStringLiteral("page.%1").arg(i), groups.at(i)});
    PageContainer *container = together.container;
    container->addPages(pages);
    QCOMPARE(container->pageIds(), oneByOne.container->pageIds());
    QCOMPARE(container->tiles().size(), groups.size());
    QCOMPARE(container->groupOrder(), oneByOne.container->groupOrder());
    // at their places already: nothing slides
    QVERIFY(together.allSettled());
    // headers made since the last scale change are sized as the fixture's are
    container->setScale(1.0);
    // Headers shrink from 22 to 20, so everything below the first one gets a new target.
    together.settle();
    const QList<QWidget *> order = container->displayOrder();
    QCOMPARE(order.size(), oneByOne.container->displayOrder().size());
    // Compared item by item against the container filled one by one, so no expected positions are
    // needed for any row of the table.
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(order.at(i)->geometry(), oneByOne.container->displayOrder().at(i)->geometry());
    QCOMPARE(container->height(), oneByOne.container->height());
    if (groups == QStringList{"Default", "Default", "Maths"}) {
        // headers 20 high, tiles 175, 10 apart and 10 above the first
        QCOMPARE(container->groupHeader("Maths")->y(), 410);
        QCOMPARE(container->height(), 10 + 2 * 30 + 3 * 185);
    }
}

void TstPageContainer::dragMovesTile_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<int>("from");
    // The place the tile has after the drop, counted with the tile already taken out of its old
    // place.
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("onto the lower half of a later tile: just after it")
        << 0 << 2 << true << 0 << 2 << QStringList{"page.1", "page.2", "page.0"};
    // Taking out page.0 leaves page.1 and page.2; just before page.2 is then place 1, not 2.
    QTest::newRow("onto the upper half of a later tile: just before it")
        << 0 << 2 << false << 0 << 1 << QStringList{"page.1", "page.0", "page.2"};
    QTest::newRow("onto the upper half of an earlier tile: just before it")
        << 2 << 0 << false << 2 << 0 << QStringList{"page.2", "page.0", "page.1"};
}

void TstPageContainer::dragMovesTile()
{
    QFETCH(int, dragged);
    QFETCH(int, target);
    QFETCH(bool, lowerHalf);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    ContainerFixture fixture({"Default", "Default", "Default"});
    QSignalSpy moves(fixture.container, &PageContainer::itemPosChanged);
    QSignalSpy groups(fixture.container, &PageContainer::groupChanged);
    const QRect g = fixture.tile(target)->geometry();
    // Five pixels from an edge is well away from the centre line of a 175 high tile, where a drop
    // within 10 pixels changes nothing.
    const QPoint p(g.center().x(), lowerHalf ? g.bottom() - 5 : g.top() + 5);
    fixture.container->itemMoved(fixture.tile(dragged), p);
    QCOMPARE(moves.count(), 1);
    QCOMPARE(moves.first().at(0).toInt(), from);
    QCOMPARE(moves.first().at(1).toInt(), to);
    QCOMPARE(groups.count(), 0);
    // The order changes with the call itself, while the tiles are still on their way.
    QCOMPARE(fixture.idsInOrder(), order);
    // Also checks that the slide ends with each item at its new target.
    fixture.settle();
}

void TstPageContainer::dragChangesGroup_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<QString>("group");

    // Page 1 already comes just before page 2, so it can become the first of B without changing
    // the page order.
    QTest::newRow("last tile of a group onto the lower half of the next header joins it first")
        << 1 << "B" << true << "B";
    // The same the other way: page 2 already follows the last tile of A, so only the header has to
    // pass it.
    QTest::newRow("first tile of a group onto the upper half of its own header joins the group above")
        << 2 << "B" << false << "A";
}

void TstPageContainer::dragChangesGroup()
{
    QFETCH(int, dragged);
    QFETCH(QString, header);
    QFETCH(bool, lowerHalf);
    QFETCH(QString, group);
    ContainerFixture fixture({"A", "A", "B", "B"});
    QSignalSpy moves(fixture.container, &PageContainer::itemPosChanged);
    QSignalSpy groups(fixture.container, &PageContainer::groupChanged);
    const QRect g = fixture.header(header)->geometry();
    // The outermost rows of the header, since it is only 20 high and its two halves mean different
    // groups.
    const QPoint p(g.center().x(), lowerHalf ? g.bottom() : g.top());
    CustomPageWidget *tile = fixture.tile(dragged);
    fixture.container->itemMoved(tile, p);
    QCOMPARE(groups.count(), 1);
    QCOMPARE(groups.first().at(1).toString(), group);
    QCOMPARE(tile->pageGroup, group);
    // A change of group is told by its own signal alone; the tile keeps its place among the pages.
    QCOMPARE(moves.count(), 0);
    QCOMPARE(fixture.idsInOrder(), (QStringList{"page.0", "page.1", "page.2", "page.3"}));
    // The header of B now stands before or after the tile.
    const QList<QWidget *> order = fixture.container->displayOrder();
    // Display order after joining B: header A, page 0, header B, and so index 2. After joining A:
    // header A, pages 0, 1 and 2, header B, and so index 4.
    QCOMPARE(order.indexOf(fixture.header("B")), group == "B" ? 2 : 4);
}

void TstPageContainer::dropsThatChangeNothing_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<QString>("where");

    // The point is 8 below the centre, in the lower half, where page 0 would move if it were
    // farther from the line.
    QTest::newRow("within 10 pixels of a tile's centre line") << 0 << "centre of tile 2";
    // No group stands above the first header, so there is none to join.
    QTest::newRow("on the first header") << 1 << "first header";
    // The upper half means the end of group A, where page 1 already is.
    QTest::newRow("last tile of a group onto the upper half of the next header") << 1 << "upper B";
    // The lower half means the start of group B, where page 2 already is.
    QTest::newRow("first tile of a group onto the lower half of its own header") << 2 << "lower B";
    // Four tiles and two headers end at 10 + 2 * 30 + 4 * 185 = 810, so a point at 5000 is far
    // below them all.
    QTest::newRow("beside nothing") << 0 << "outside";
}

void TstPageContainer::dropsThatChangeNothing()
{
    QFETCH(int, dragged);
    QFETCH(QString, where);
    ContainerFixture fixture({"A", "A", "B", "B"});
    QSignalSpy moves(fixture.container, &PageContainer::itemPosChanged);
    QSignalSpy groups(fixture.container, &PageContainer::groupChanged);
    QPoint p;
    if (where == "centre of tile 2")
        p = fixture.tile(2)->geometry().center() + QPoint(0, 8);
    else if (where == "first header")
        p = fixture.header("A")->geometry().center();
    else if (where == "upper B")
        p = QPoint(fixture.header("B")->geometry().center().x(), fixture.header("B")->geometry().top());
    else if (where == "lower B")
        p = QPoint(fixture.header("B")->geometry().center().x(), fixture.header("B")->geometry().bottom());
    else
        p = QPoint(2, 5000);
    fixture.container->itemMoved(fixture.tile(dragged), p);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(groups.count(), 0);
    QCOMPARE(fixture.idsInOrder(), (QStringList{"page.0", "page.1", "page.2", "page.3"}));
}

void TstPageContainer::dropWhileSlidingIsIgnored()
{
    ContainerFixture fixture({"Default", "Default", "Default"});
    QSignalSpy moves(fixture.container, &PageContainer::itemPosChanged);
    const QRect g = fixture.tile(2)->geometry();
    fixture.container->itemMoved(fixture.tile(0), QPoint(g.center().x(), g.bottom() - 5));
    QCOMPARE(moves.count(), 1);
    // Holds only because the test does not run the event loop between the drop and this line.
    QVERIFY(fixture.container->isBusy());
    fixture.container->itemMoved(fixture.tile(0), fixture.tile(0)->geometry().topLeft() + QPoint(5, 5));
    QCOMPARE(moves.count(), 1);
    fixture.settle();
    QVERIFY(!fixture.container->isBusy());
    // A lock refuses drops even when nothing slides.
    fixture.container->setDragLocked(true);
    // Five pixels above the lower edge of the last tile: the kind of drop that was accepted at the
    // start of this test.
    fixture.container->itemMoved(fixture.tile(0), fixture.tile(2)->geometry().bottomLeft() + QPoint(5, -5));
    QCOMPARE(moves.count(), 1);
}

void TstPageContainer::removeIgnoresUnknown()
{
    ContainerFixture fixture({"Default", "Default"});
    // With two pages, index 5 is out of range. It and the unknown id must both leave the count at
    // 2.
    fixture.container->removeWidget(5);
    fixture.container->removeWidget(QStringLiteral("page.none"));
    QCOMPARE(fixture.container->count(), 2);
    fixture.container->removeWidget(QStringLiteral("page.0"));
    QCOMPARE(fixture.idsInOrder(), QStringList{"page.1"});
    QCOMPARE(fixture.container->tiles().size(), 1);
    // Takes the groups away too, not only the pages.
    fixture.container->clear();
    QCOMPARE(fixture.container->count(), 0);
    QVERIFY(fixture.container->tiles().isEmpty());
    QVERIFY(fixture.container->groupOrder().isEmpty());
}

void TstPageContainer::renameKeepsPlace()
{
    ContainerFixture fixture({"A", "B"});
    // Kept to show that the same header widget goes on under the new name.
    QWidget *header = fixture.header("A");
    fixture.container->changeGroupName(QStringLiteral("A"), QStringLiteral("Z"));
    QCOMPARE(fixture.container->groupOrder(), (QStringList{"Z", "B"}));
    QCOMPARE(fixture.header("Z"), header);
    QCOMPARE(static_cast<CustomWidget *>(header)->text(), QStringLiteral("Z"));
    // Renaming changes the header and the group order only; the tile still carries the old name.
    QCOMPARE(fixture.tile(0)->pageGroup, QStringLiteral("A"));
}

void TstPageContainer::scaleSizesHeaders()
{
    ContainerFixture fixture({"A"});
    fixture.container->setScale(1.5);
    // 300 by 20 at scale 1 becomes 450 by 30.
    QCOMPARE(fixture.header("A")->size(), QSize(450, 30));
    QCOMPARE(static_cast<CustomWidget *>(fixture.header("A"))->textPixelSize(), 27);
    fixture.container->setScale(1.0);
}

void TstPageContainer::onlyTilesOnScreenExist_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("scrolledTo");
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("most");

    // The panel holds five tiles whole and a part, one more is made beyond each edge; the last
    // tile has nothing below it but the one above.
    QTest::newRow("a thousand pages at the top") << 1000 << 0 << 5 << 7;
    // Page 500 stands at the top edge and page 504 begins 4 * 185 = 740 below it, so five can be
    // seen; with one more at each edge that makes 7, and the limits leave one either way.
    QTest::newRow("a thousand pages, scrolled to the middle") << 1000 << 500 << 6 << 8;
    QTest::newRow("twenty thousand pages, scrolled to the last") << 20000 << 19999 << 2 << 2;
}

void TstPageContainer::onlyTilesOnScreenExist()
{
    QFETCH(int, pages);
    QFETCH(int, scrolledTo);
    QFETCH(int, fewest);
    QFETCH(int, most);
    ContainerFixture fixture({});
    QList<QPair<QString, QString>> list;
    for (int i = 0; i < pages; ++i)
        list.append({QStringLiteral("page.%1").arg(i), QStringLiteral("Default")});
    PageContainer *container = fixture.container;
    container->addPages(list);
    // one header (made after the last scale change: 22 high) and every tile 175 high, 10 apart
    // and 10 above the first
    QCOMPARE(container->height(), 10 + 32 + pages * 185);
    // count() is the number of pages, whether or not they have a tile.
    QCOMPARE(container->count(), pages);
    // Turns null by itself when the tile is destroyed, which the last check relies on.
    QPointer<CustomPageWidget> first = container->tileAt(0);
    QVERIFY(first);
    // a scroll moves the column up in its panel
    const int top = container->tileGeometry(scrolledTo).top();
    // The first tile starts at 10 + 22 + 10 = 42; page 500 is at 42 + 92500 = 92542.
    QCOMPARE(top, 42 + scrolledTo * 185);
    container->move(0, -top);
    // No scroll area is present to notice the move, so the container is told by hand.
    container->updateVisibleTiles();
    // The visible part in the container's own coordinates, which are those of the tile geometries
    // too.
    const QRect onScreen(0, top, 452, 900);
    const QList<CustomPageWidget *> tiles = container->tiles();
    QVERIFY2(tiles.size() >= fewest && tiles.size() <= most, qPrintable(QString::number(tiles.size())));
    QVERIFY(container->tileAt(scrolledTo));
    for (CustomPageWidget *tile : tiles) {
        const int index = container->indexOfTile(tile);
        // Guards against a tile that shows one page while standing in the place of another.
        QCOMPARE(tile->pageId, QStringLiteral("page.%1").arg(index));
        QCOMPARE(tile->geometry(), container->tileGeometry(index));
        // One tile height of margin on either side allows for the spare tile beyond each edge.
        QVERIFY(tile->geometry().intersects(onScreen.adjusted(0, -175, 0, 175)));
    }
    // At the top page 0 is still on screen and has to stay.
    if (scrolledTo > 10) {
        QVERIFY(!container->tileAt(0));
        // The tile leaves the container's list first and may be destroyed only later by the event
        // loop, hence the retry.
        QTRY_VERIFY(first.isNull());
    }
}

void TstPageContainer::hiddenColumnMakesNoTile()
{
    QWidget panel;
    panel.resize(452, 900);
    // Owned by the panel, which is left unshown until the pages have been added.
    auto *container = new PageContainer(&panel);
    container->resize(452, 10);
    container->addPages({{"page.0", "Default"}, {"page.1", "Maths"}});
    QCOMPARE(container->count(), 2);
    QVERIFY(container->tiles().isEmpty());
    // The groups come from the page list, so they are known without any tile.
    QCOMPARE(container->groupOrder(), (QStringList{"Default", "Maths"}));
    // Showing the panel makes the tiles at once; both fit into its 900 pixels.
    panel.show();
    QCOMPARE(container->tiles().size(), 2);
    QCOMPARE(container->tileAt(1)->pageGroup, QStringLiteral("Maths"));
}

void TstPageContainer::columnHigherThanAWidgetScrollsWhole_data()
{
    // Share of the widget's scroll range, from 0 at the top to 1 at the end.
    QTest::addColumn<double>("scrolled");
    QTest::addColumn<int>("page");
    QTest::newRow("at the top: the first page") << 0.0 << 0;
    QTest::newRow("halfway: the middle page") << 0.5 << 50000;
    QTest::newRow("at the end: the last page") << 1.0 << 99999;
}

void TstPageContainer::columnHigherThanAWidgetScrollsWhole()
{
    QFETCH(double, scrolled);
    QFETCH(int, page);
    ContainerFixture fixture({});
    QList<QPair<QString, QString>> list;
    for (int i = 0; i < 100000; ++i)
        list.append({QStringLiteral("page.%1").arg(i), QStringLiteral("Default")});
    PageContainer *container = fixture.container;
    container->addPages(list);
    // 18.5 million pixels of column in a widget of at most 2^24 - 2
    QCOMPARE(container->contentHeight(), 10 + 32 + 100000 * 185);
    // The column needs 18500042 pixels but the widget stops at 16777214, so from here on a widget
    // position is not a content position.
    QCOMPARE(container->height(), (1 << 24) - 2);
    // The farthest the column can move while still filling the panel: 16777214 - 900 = 16776314.
    const int range = container->height() - 900;
    container->move(0, -int(range * scrolled));
    container->updateVisibleTiles();
    const QRect onScreen(0, int(range * scrolled), 452, 900);
    CustomPageWidget *tile = nullptr;
    for (CustomPageWidget *made : container->tiles()) {
        QVERIFY(made->geometry().intersects(onScreen.adjusted(0, -175, 0, 175)));
        // Needs the centre on screen, so that a spare tile beyond an edge is not taken for a
        // visible one.
        if (onScreen.contains(made->geometry().center()) && !tile)
            tile = made;
    }
    QVERIFY(tile);
    const int index = container->indexOfTile(tile);
    // Halfway through the content is pixel 9249571, which falls in page 49997; at the end the
    // panel shows pages 99995 to 99999. The first tile found can thus be a few pages before the
    // one named in the table.
    QVERIFY2(qAbs(index - page) <= 5, qPrintable(QString::number(index)));
    QCOMPARE(tile->pageId, QStringLiteral("page.%1").arg(index));
    // The number of tiles depends on the panel's height, not on the 100000 pages.
    QVERIFY(container->tiles().size() <= 8);
}

QTEST_MAIN(TstPageContainer)
#include "tst_pagecontainer.moc"
