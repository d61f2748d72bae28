// What the teacher does to a table: cutting a cell into halves or quarters, removing one, merging
// neighbours with the selector, dragging a border (which pushes the next one before a cell gets
// too small), what a cell holds and how it lays it out; and the content maps a damaged file or
// peer sends, which must not empty or flood the table.
#include "objects/table/table.h"

#include "app/services/codecs.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "objects/table/controlicon.h"
#include "objects/table/tableborder.h"
#include "objects/table/tablecell.h"
#include "objects/table/tablecellselector.h"

#include <QPainter>
#include <QPointer>
#include <QtTest>

namespace {

using Rects = QList<QRectF>;

// The cells go in without parent, text or id, and cells() is expected to keep the order of the
// rectangles, since the tests address cells by index. The tests never delete the returned table
// themselves.
Table *editedTableOf(BPage *page, const Rects &rects)
{
    QVector<TableCell *> cells;
    for (const QRectF &rect : rects)
        cells.append(new TableCell(nullptr, rect, nullptr, QString()));
    auto *table = new Table(cells, QString());
    page->addObject(table);
    return table;
}

// The list follows the table's own cell order, so comparing it with a literal checks the order of
// the cells as well as their places.
Rects rectsOf(const Table *table)
{
    Rects rects;
    for (const TableCell *cell : table->cells())
        rects.append(cell->rect());
    return rects;
}

// A border is known by its direction and by where it starts across that direction: x for a
// vertical one, y for a horizontal one. The first match wins, so two borders on one line at
// different heights are not told apart; no match gives null.
TableBorder *borderAt(Table *table, bool vertical, double at)
{
    for (TableBorder *border : table->borders()) {
        // The coordinates are doubles, so a border counts as found within half a unit of the place
        // asked for.
        if (border->isVertical() == vertical &&
            qAbs((vertical ? border->start().x() : border->start().y()) - at) < 0.5)
            return border;
    }
    return nullptr;
}

// The text is made on the heap and handed to a cell through setTextItem(). Where a test needs to
// see it destroyed, it watches it through a QPointer.
BText *textOf(const QString &plain)
{
    return new BText(0, 0, 100, 30, plain);
}

// "content" of these cell maps, as a table writes it, or with the count given instead.
QString contentOf(const QList<BProperties> &cells, qint32 count)
{
    // The count goes first, then one string per cell map, all in Base64. The count is a parameter
    // of its own so that a test can claim more or fewer cells than it writes.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // QDataStream encodes according to its version, so writer and reader must set the same one or
    // the strings would not be read back.
    stream.setVersion(PropertyStreamVersion);
    // The stream writes as many bytes as the type has; a qint32 gives the four bytes of the count,
    // which another integer type would change.
    stream << count;
    for (const BProperties &cell : cells)
        stream << propertiesToString(cell, 0);
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Apart from the first test, which works through the shared tool selection, each test builds its
// own document and table, so one test's cuts and merges don't reach the next. Functions ending in
// _data fill the rows that QtTest feeds to the test of the same name.
class TstTableEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void aNewTableHasTheChosenSize();
    void cutting_data();
    void cutting();
    void removingLeavesAHole();
    void theLastCellStays();
    void merging_data();
    void merging();
    void mergingKeepsOnlyTheOriginText();
    void cancellingAMergeChangesNothing();
    void theSelectorStopsAtTheOriginCell();
    void theSelectorsIconsShowOnAWhitePage_data();
    void theSelectorsIconsShowOnAWhitePage();
    void draggingABorder_data();
    void draggingABorder();
    void contentIsFittedIntoItsCell_data();
    void contentIsFittedIntoItsCell();
    void aLongTextGrowsItsRow_data();
    void aLongTextGrowsItsRow();
    void aCellMapWithoutContentForgetsIt();
    void damagedContent_data();
    void damagedContent();
    void geometryOutOfReach_data();
    void geometryOutOfReach();
};

// The constructor takes its size from the ToolSelection singleton, rows before columns, so the
// size has to be set before the table is made.
void TstTableEditing::aNewTableHasTheChosenSize()
{
    ToolSelection::instance()->setTableSize(3, 3);
    Table table(QPointF(40, 50), QString());
    // Cells are 100 x 30, so three by three gives 300 x 90. The geometry starts at 0, 0 in the
    // table's own coordinates; the place on the page, 40, 50, is in the transform instead.
    QCOMPARE(table.geometry(), QRect(0, 0, 300, 90));
    QCOMPARE(table.transform(), QTransform::fromTranslate(40, 50));
    QCOMPARE(table.cells().size(), 9);
    // column by column
    QCOMPARE(table.cells().at(1)->rect(), QRectF(0, 30, 100, 30));
    // With three rows, indexes 0 to 2 fill the first column, so index 3 is the top of the second.
    QCOMPARE(table.cells().at(3)->rect(), QRectF(100, 0, 100, 30));
    // a size beyond what the dialog offers is held to it
    ToolSelection::instance()->setTableSize(500, 0);
    Table bounded(QPointF(0, 0), QStringLiteral("bounded"));
    // 500 rows are held to 99 and 0 columns are raised to 1, which gives 100 wide and 2970 high.
    QCOMPARE(bounded.geometry(), QRect(0, 0, 100, 30 * 99));
    // The singleton outlives this test, so the usual size is put back for whatever reads it later.
    ToolSelection::instance()->setTableSize(3, 3);
}

// Operation 0 adds a column, 1 adds a row and 2 splits into quarters. The expected lists are in
// cell order: the cut cell keeps its place at the front, the untouched cell stays second and the
// new cells follow at the end.
void TstTableEditing::cutting_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QRectF>("cell");
    QTest::addColumn<Rects>("after");
    // 101 is cut into 51 and 50, so both parts stay whole numbers and still add up to the old
    // width; the new cell starts at 51, without a gap.
    QTest::newRow("a column added to an odd-width cell leaves it the larger half")
        << 0 << QRectF(0, 0, 101, 30) << Rects{{0, 0, 51, 30}, {200, 0, 100, 30}, {51, 0, 50, 30}};
    // Only the height is cut, 31 into 16 and 15; both parts keep the full width of 101.
    QTest::newRow("a row added to an odd-height cell leaves it the larger half")
        << 1 << QRectF(0, 0, 101, 31) << Rects{{0, 0, 101, 16}, {200, 0, 100, 30}, {0, 16, 101, 15}};
    // The three new quarters are appended as upper right, lower left, lower right, after the cell
    // that stands apart.
    QTest::newRow("a 100 x 30 cell splits into four 50 x 15 quarters")
        << 2 << QRectF(0, 0, 100, 30)
        << Rects{{0, 0, 50, 15}, {200, 0, 100, 30}, {50, 0, 50, 15}, {0, 15, 50, 15}, {50, 15, 50, 15}};
    // Both odd sizes are cut at once, and the larger half goes to the left and to the top: 51 + 50
    // across and 16 + 15 down.
    QTest::newRow("a 101 x 31 cell splits into quarters of 51 and 50 by 16 and 15")
        << 2 << QRectF(0, 0, 101, 31)
        << Rects{{0, 0, 51, 16}, {200, 0, 100, 30}, {51, 0, 50, 16}, {0, 16, 51, 15}, {51, 16, 50, 15}};
}

void TstTableEditing::cutting()
{
    QFETCH(int, operation);
    QFETCH(QRectF, cell);
    QFETCH(Rects, after);
    BDocument document(BDocument::Board);
    // the second cell stands apart and is never touched
    Table *table = editedTableOf(document.page(0), {cell, QRectF(200, 0, 100, 30)});
    // The cut cell shrinks in place rather than being replaced, so this pointer remains good after
    // the operation and can be compared with the cells found then.
    TableCell *cut = table->cells().first();
    // The text goes in before the cut, so that it shows which part keeps the content.
    cut->setTextItem(textOf(QStringLiteral("kept")), false);
    if (operation == 0)
        table->addColumn(cut);
    else if (operation == 1)
        table->addRow(cut);
    else
        table->split2x2(cut);
    QCOMPARE(rectsOf(table), after);
    // the content stays in the first part, the new cells are empty and have ids of their own
    QVERIFY(cut->textItem());
    // A set drops duplicates, so it is as large as the cell list only if no two cells share an id.
    QSet<QString> ids;
    for (TableCell *each : table->cells()) {
        ids.insert(each->objectId());
        if (each != cut)
            QVERIFY(!each->textItem());
    }
    QCOMPARE(ids.size(), table->cells().size());
    // every cell has its four borders again
    for (TableCell *each : table->cells())
        for (int slot = 0; slot < 4; ++slot)
            QVERIFY(each->borderSlots().value(slot));
}

// Removing a cell doesn't make its neighbours close up: the third cell stays at x 200 and the
// space from 100 to 200 is left open.
void TstTableEditing::removingLeavesAHole()
{
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), {{0, 0, 100, 30}, {100, 0, 100, 30}, {200, 0, 100, 30}});
    // A QPointer turns null when its object is destroyed, which is how the test sees that the text
    // goes together with its cell.
    QPointer<BText> text = textOf(QStringLiteral("goes"));
    table->cells().at(1)->setTextItem(text, false);
    table->removeCell(table->cells().at(1));
    // The extra parentheses keep the preprocessor from reading the commas inside the braces as
    // further macro arguments.
    QCOMPARE(rectsOf(table), (Rects{{0, 0, 100, 30}, {200, 0, 100, 30}}));
    // The outer cells still reach from 0 to 300, so the table's geometry doesn't shrink around the
    // hole.
    QCOMPARE(table->geometry(), QRect(0, 0, 300, 30));
    QVERIFY(text.isNull());
    // no border joins the two cells across the hole
    QVERIFY(borderAt(table, true, 100));
    QVERIFY(borderAt(table, true, 200));
    QVERIFY(borderAt(table, true, 100) != borderAt(table, true, 200));
}

// A table keeps at least one cell: the request to remove the last one is answered with a debug
// message and no change.
void TstTableEditing::theLastCellStays()
{
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), {{0, 0, 100, 30}});
    // The message has to be announced before the call that logs it. QtTest then also fails the
    // test if no message matching the pattern arrives.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("last cell")));
    table->removeCell(table->cells().first());
    QCOMPARE(table->cells().size(), 1);
}

// Each move packs a handle id and a distance into a QPoint, so {3, 100} pulls the right handle by
// 100. The merged rectangle is given for refused merges too, because the selector reports the area
// it covers either way.
void TstTableEditing::merging_data()
{
    QTest::addColumn<Rects>("cells");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QRectF>("merged");
    // This grid is listed row by row, unlike a newly made table: index 1 is the right neighbour of
    // the origin cell and index 2 the one below it.
    const Rects grid{{0, 0, 100, 30}, {100, 0, 100, 30}, {0, 30, 100, 30}, {100, 30, 100, 30}};
    // handle 3 is the right one, 4 the lower one
    QTest::newRow("two neighbours in a row merge into one")
        << grid << QList<QPoint>{{3, 100}} << true << QRectF(0, 0, 200, 30);
    QTest::newRow("a whole 2 x 2 block merges into one")
        << grid << QList<QPoint>{{3, 100}, {4, 30}} << true << QRectF(0, 0, 200, 60);
    // The lower right cell runs from y 30 to 90 and so sticks out of the selected area, which ends
    // at 60. A merge would have to cut that cell, so it is refused.
    QTest::newRow("an L of three cells in the rectangle is no merge")
        << Rects{{0, 0, 100, 30}, {100, 0, 100, 30}, {0, 30, 100, 30}, {100, 30, 100, 60}}
        << QList<QPoint>{{3, 100}, {4, 30}} << false << QRectF(0, 0, 200, 60);
    // Nothing covers the square from 100, 30 to 200, 60, so the three cells don't fill the
    // selected rectangle.
    QTest::newRow("cells that leave a hole in their bounding box are no merge")
        << Rects{{0, 0, 100, 30}, {100, 0, 100, 30}, {0, 30, 100, 30}} << QList<QPoint>{{3, 100}, {4, 30}}
        << false << QRectF(0, 0, 200, 60);
}

// Runs a merge through its stages: start on the origin cell, pull the handles, look at the
// selector's verdict, then apply. Applying ends the merge mode in both cases, but changes the
// cells only if the verdict was valid.
void TstTableEditing::merging()
{
    QFETCH(Rects, cells);
    QFETCH(QList<QPoint>, moves);
    QFETCH(bool, valid);
    QFETCH(QRectF, merged);
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), cells);
    TableCell *origin = table->cells().first();
    table->initMergeCell(origin);
    QVERIFY(table->isMerging());
    TableCellSelector *selector = table->selector();
    QVERIFY(selector);
    // The selection starts as the origin cell alone and grows from there with the handles.
    QCOMPARE(selector->selection(), origin->rect());
    for (const QPoint &move : moves) {
        const int id = move.x();
        // The right handle gets its distance along x, the lower one along y: {3, 100} becomes a
        // move of 100, 0 and {4, 30} one of 0, 30.
        selector->iconMoved(id, id == 3 ? QPoint(move.y(), 0) : QPoint(0, move.y()));
    }
    QCOMPARE(selector->isValid(), valid);
    QCOMPARE(selector->merged(), merged);
    // the accept icon shows only for a merge that can be made; cancel is always there
    QCOMPARE(selector->icon(TableCellSelector::AcceptIcon)->isVisible(), valid);
    QVERIFY(selector->icon(TableCellSelector::CancelIcon)->isVisible());

    const int before = table->cells().size();
    table->applyMergeCell();
    QVERIFY(!table->isMerging());
    // The merge mode must be over at once, but the selector object is given time to disappear
    // while events are processed.
    QTRY_VERIFY(!table->selector());
    // The origin cell survives the merge and takes over the merged rectangle; it is the other
    // cells that go.
    if (valid) {
        QCOMPARE(origin->rect(), merged);
        QVERIFY(table->cells().size() < before);
        QVERIFY(table->cells().contains(origin));
    } else {
        // Applying a merge that isn't valid leaves the number, the order and the rectangles of the
        // cells as they were.
        QCOMPARE(table->cells().size(), before);
        QCOMPARE(rectsOf(table), cells);
    }
}

// Texts aren't joined: the origin cell's text stays and the text of the swallowed cell is
// destroyed with it.
void TstTableEditing::mergingKeepsOnlyTheOriginText()
{
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), {{0, 0, 100, 30}, {100, 0, 100, 30}});
    QPointer<BText> kept = textOf(QStringLiteral("left"));
    QPointer<BText> lost = textOf(QStringLiteral("right"));
    table->cells().at(0)->setTextItem(kept, false);
    table->cells().at(1)->setTextItem(lost, false);
    table->initMergeCell(table->cells().at(0));
    table->selector()->iconMoved(TableCellSelector::RightHandle, QPoint(100, 0));
    table->applyMergeCell();
    QCOMPARE(table->cells().size(), 1);
    QVERIFY(!kept.isNull());
    QVERIFY(lost.isNull());
    // The kept text is laid out anew for the merged cell, so its width grows from 100 to 200.
    QCOMPARE(kept->textWidth(), 200.0);
    QCOMPARE(kept->transform().dx(), 0.0);
}

void TstTableEditing::cancellingAMergeChangesNothing()
{
    BDocument document(BDocument::Board);
    const Rects cells{{0, 0, 100, 30}, {100, 0, 100, 30}};
    Table *table = editedTableOf(document.page(0), cells);
    table->initMergeCell(table->cells().at(0));
    table->selector()->iconMoved(TableCellSelector::RightHandle, QPoint(100, 0));
    // While the selection covers a cell, that cell is marked as selected; without this check the
    // one after cancelling would prove nothing.
    QVERIFY(table->cells().at(1)->isCellSelected());
    // The merge is cancelled here by letting go of the cancel icon, not by calling
    // cancelMergeCell(), so the icon's wiring to the table is tested as well.
    table->selector()->iconReleased(TableCellSelector::CancelIcon);
    QVERIFY(!table->isMerging());
    QCOMPARE(rectsOf(table), cells);
    QVERIFY(!table->cells().at(1)->isCellSelected());
}

void TstTableEditing::theSelectorStopsAtTheOriginCell()
{
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), {{0, 0, 100, 30}, {0, 30, 100, 30}});
    // The origin is the lower cell, from y 30 to 60, so that the selection has room to grow
    // upwards.
    table->initMergeCell(table->cells().at(1));
    TableCellSelector *selector = table->selector();
    // up and back down: the top edge comes back to the origin cell's and stops there
    selector->iconMoved(TableCellSelector::UpHandle, QPoint(0, -30));
    // The top edge has gone from 30 to 0 while the lower edge stays at 60.
    QCOMPARE(selector->selection(), QRectF(0, 0, 100, 60));
    selector->iconMoved(TableCellSelector::UpHandle, QPoint(0, 30));
    QCOMPARE(selector->selection(), QRectF(0, 30, 100, 30));
    // Another 10 down would put the top edge at 40, inside the origin cell; the selection has to
    // contain that cell whole, so the edge remains at 30.
    selector->iconMoved(TableCellSelector::UpHandle, QPoint(0, 10));
    QCOMPARE(selector->selection(), QRectF(0, 30, 100, 30));
    table->cancelMergeCell();
}

void TstTableEditing::theSelectorsIconsShowOnAWhitePage_data()
{
    QTest::addColumn<int>("icon");
    QTest::newRow("the accept icon") << int(TableCellSelector::AcceptIcon);
    QTest::newRow("the cancel icon") << int(TableCellSelector::CancelIcon);
    QTest::newRow("a handle") << int(TableCellSelector::RightHandle);
}

void TstTableEditing::theSelectorsIconsShowOnAWhitePage()
{
    QFETCH(int, icon);
    BDocument document(BDocument::Board);
    // The cells stand away from the page's corner, so that icons at their edges still fall inside
    // the 400 x 300 image that is read below.
    Table *table = editedTableOf(document.page(0), {{100, 100, 100, 30}, {200, 100, 100, 30}});
    table->initMergeCell(table->cells().first());
    ControlIcon *control = table->selector()->icon(icon);
    QVERIFY(control && control->isVisible());
    const QRect place = control->sceneBoundingRect().toRect();
    QCOMPARE(place.size(), QSize(24, 24));
    QImage image(400, 300, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the white has to be painted before anything is counted
    // against it.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target are the same size, so one scene unit is one pixel and the icon's scene
    // rectangle can be used directly as pixel positions.
    document.page(0)->render(&painter, QRectF(0, 0, 400, 300), QRectF(0, 0, 400, 300));
    painter.end();
    // A full circle in a 24 x 24 square would cover about 452 of the 576 pixels; the test asks for
    // more than 192, which leaves room for pale or white parts of the drawing.
    int coloured = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            coloured += image.pixel(x, y) != qRgb(255, 255, 255);
    // a round plate covers about three quarters of its square
    QVERIFY2(coloured > 24 * 24 / 3, qPrintable(QString::number(coloured)));
    table->cancelMergeCell();
}

// "line" is where the border stands before the drag and "delta" how far it goes, along x or y
// depending on how the cells lie.
void TstTableEditing::draggingABorder_data()
{
    QTest::addColumn<Rects>("cells");
    QTest::addColumn<double>("line");
    QTest::addColumn<double>("delta");
    QTest::addColumn<Rects>("after");
    // The border goes from 100 to 130: the left cell gains 30 and the right one falls from 100 to
    // 70.
    QTest::newRow("a border moves between cells that stay wide enough")
        << Rects{{0, 0, 100, 30}, {100, 0, 100, 30}} << 100.0 << 30.0
        << Rects{{0, 0, 130, 30}, {130, 0, 70, 30}};
    // Taking 15 from the 30 wide cell would leave it too narrow, so it keeps its width and is
    // shifted. Its far border goes from 130 to 145, and the third cell pays with 100 - 15 = 85.
    QTest::newRow("dragged into a narrow cell, the border pushes the cell's far border first")
        << Rects{{0, 0, 100, 30}, {100, 0, 30, 30}, {130, 0, 100, 30}} << 100.0 << 15.0
        << Rects{{0, 0, 115, 30}, {115, 0, 30, 30}, {145, 0, 85, 30}};
    // There is no further cell to take the width from, so the right edge itself moves from 130 to
    // 145.
    QTest::newRow("a push at the table's edge makes the table wider")
        << Rects{{0, 0, 100, 30}, {100, 0, 30, 30}} << 100.0 << 15.0
        << Rects{{0, 0, 115, 30}, {115, 0, 30, 30}};
    // The upper row grows from 30 to 50 and the lower one gives the 20, from 60 down to 40.
    QTest::newRow("a row border moves the row below and the cells beside follow")
        << Rects{{0, 0, 100, 30}, {0, 30, 100, 60}} << 30.0 << 20.0
        << Rects{{0, 0, 100, 50}, {0, 50, 100, 40}};
}

void TstTableEditing::draggingABorder()
{
    QFETCH(Rects, cells);
    QFETCH(double, line);
    QFETCH(double, delta);
    QFETCH(Rects, after);
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), cells);
    // Cells side by side differ in x and are parted by a vertical border; cells stacked on each
    // other share their x.
    const bool vertical = cells.at(1).x() != cells.at(0).x();
    TableBorder *border = borderAt(table, vertical, line);
    QVERIFY(border);
    border->moveBy(vertical ? QPointF(delta, 0) : QPointF(0, delta), true);
    QCOMPARE(rectsOf(table), after);
    // The dragged border goes the whole distance, also when it had to push the next one out of its
    // way.
    QCOMPARE(vertical ? border->start().x() : border->start().y(), line + delta);
    // every cell keeps more than the least size across the line
    for (const QRectF &rect : rectsOf(table))
        QVERIFY((vertical ? rect.width() : rect.height()) > TableBorder::MinimumCellSize);
}

// The content is scaled evenly by the smaller of 90 / width and 20 / height, the cell's sides less
// 10. For 300 x 200 that is the smaller of 0.3 and 0.1, for 300 x 20 the smaller of 0.3 and 1.
void TstTableEditing::contentIsFittedIntoItsCell_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("byHeight");
    // in a 100 x 30 cell: 20 / 200 (about 0.1) and 90 / 300 (about 0.3), of the picture's item
    QTest::newRow("a 300 x 200 picture is bound by the cell's height") << QSize(300, 200) << true;
    QTest::newRow("a 300 x 20 picture is bound by the cell's width") << QSize(300, 20) << false;
}

void TstTableEditing::contentIsFittedIntoItsCell()
{
    QFETCH(QSize, picture);
    QFETCH(bool, byHeight);
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), {{0, 0, 100, 30}});
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::blue);
    auto *content = new BImage(QString());
    content->setPixmap(QPointF(0, 0), QPixmap::fromImage(image));
    table->cells().first()->setTextItem(content, false);
    const QTransform transform = content->graphicsItem()->transform();
    const QRect bounds = content->graphicsItem()->boundingRect().toRect();
    // The scale is worked out from the item's bounding rectangle, which may be slightly larger
    // than the picture; hence the loose check against 0.1 and 0.3 and the strict one against this
    // value.
    const double scale = byHeight ? 20.0 / bounds.height() : 90.0 / bounds.width();
    QVERIFY(qAbs(scale - (byHeight ? 0.1 : 0.3)) < 0.01);
    QVERIFY(qAbs(transform.m11() - scale) < 1e-9);
    // The same factor in both directions means that the picture isn't distorted.
    QVERIFY(qAbs(transform.m22() - scale) < 1e-9);
    // centred in the cell
    const QRectF placed = transform.mapRect(content->graphicsItem()->boundingRect());
    QVERIFY(qAbs(placed.center().x() - 50) < 0.5);
    QVERIFY(qAbs(placed.center().y() - 15) < 0.5);
}

void TstTableEditing::aLongTextGrowsItsRow_data()
{
    QTest::addColumn<double>("below");
    QTest::addColumn<bool>("pushed");
    QTest::newRow("the row below gives the room") << 200.0 << false;
    QTest::newRow("a row below too low to give it moves down whole") << 60.0 << true;
}

void TstTableEditing::aLongTextGrowsItsRow()
{
    QFETCH(double, below);
    QFETCH(bool, pushed);
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), {{0, 0, 100, 30}, {0, 30, 100, below}});
    // Ten words don't fit on one line of 100 units, so the text wraps and becomes higher than its
    // cell.
    auto *text = new BText(0, 0, 100, 30, QStringLiteral("one two three four five six seven eight nine ten"));
    table->cells().first()->setTextItem(text, false);
    // The height depends on the font in use, so it is measured rather than written down. The
    // limits keep both cases meaningful: above 30 the row must grow, and below 150 the 200 high
    // row can always give the room.
    const double needed = text->boundingRect().height();
    QVERIFY(needed > 30 && needed < 150);
    // the row grows by what does not fit
    QCOMPARE(table->cells().at(0)->rect().height(), needed);
    // With a text 80 high, for example, the 200 high row gives 50 and keeps 150. The 60 high row
    // would be left with 10, so it keeps its 60 and starts at 80 instead.
    QCOMPARE(table->cells().at(1)->rect(),
             pushed ? QRectF(0, needed, 100, below) : QRectF(0, needed, 100, 30 + below - needed));
}

// For a single cell, a map without content means that the cell is empty, so a text it held before
// is removed and destroyed.
void TstTableEditing::aCellMapWithoutContentForgetsIt()
{
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), {{0, 0, 100, 30}});
    TableCell *cell = table->cells().first();
    QPointer<BText> text = textOf(QStringLiteral("old"));
    cell->setTextItem(text, false);
    // Called before properties() so that the map names the content; the check two lines down makes
    // sure of it, as removing a key that was never there would test nothing.
    cell->clearKnownProperties();
    BProperties map = cell->properties();
    QVERIFY(map.contains(Keys::Content));
    map.remove(Keys::Content);
    cell->setProperties(map);
    QVERIFY(!cell->textItem());
    QVERIFY(text.isNull());
}

// "cellMaps" is how many maps are really written, "count" how many the content claims and "cut"
// replaces it all with a scrap. "cells" is what the table must hold afterwards, starting from two.
void TstTableEditing::damagedContent_data()
{
    QTest::addColumn<int>("cellMaps");
    QTest::addColumn<qint32>("count");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a count of no cells keeps the table's cells")
        << 0 << qint32(0) << false << 2 << QStringLiteral("content names no cells");
    QTest::newRow("a negative count keeps the table's cells")
        << 1 << qint32(-5) << false << 2 << QStringLiteral("content names no cells");
    QTest::newRow("content that is no stream keeps the table's cells")
        << 0 << qint32(0) << true << 2 << QStringLiteral("content names no cells");
    // One map can be read before the stream ends. The claimed number must not be used to reserve
    // room or to drop cells, so the table still has its two.
    QTest::newRow("a count of a billion reads what is there and keeps the cells not named")
        << 1 << qint32(1000000000) << false << 2 << QStringLiteral("content cut short after 1 cells");
    // Here the count is honest, but reading stops at the bound of 1000 cells.
    QTest::newRow("more cells than a table holds are read up to its bound")
        << 1500 << qint32(1500) << false << 1000 << QStringLiteral("the first 1000 are read");
}

void TstTableEditing::damagedContent()
{
    QFETCH(int, cellMaps);
    QFETCH(qint32, count);
    QFETCH(bool, cut);
    QFETCH(int, cells);
    QFETCH(QString, logged);
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), {{0, 0, 100, 30}, {100, 0, 100, 30}});
    QList<BProperties> maps;
    for (int i = 0; i < cellMaps; ++i) {
        // Each map starts as a copy of a real cell's map, so that apart from id and place it is
        // one a table would write.
        BProperties map = table->cells().first()->properties();
        // The first map carries the id of a cell the table already has, the others get new ones:
        // c1, c2 and so on.
        map.insert(Keys::ObjectId,
                   i == 0 ? table->cells().first()->objectId() : QStringLiteral("c%1").arg(i));
        // The cells are stacked 30 apart, so none covers another.
        map.insert(Keys::Geometry, rectToString(QRectF(0, 30 * i, 100, 30)));
        maps.append(map);
    }
    // "AB" decodes to a single byte, too few for the four bytes of the count.
    const QString content = cut ? QStringLiteral("AB") : contentOf(maps, count);
    // The capture has to exist before setProperties(), since the message is logged during that
    // call.
    MessageCapture capture;
    table->setProperties({{Keys::Content, content}});
    QVERIFY2(capture.contains(logged), qPrintable(capture.messages().join(QLatin1Char('\n'))));
    QCOMPARE(table->cells().size(), cells);
    // Whatever was read or refused, the table must still have borders, as dragging depends on
    // them.
    QVERIFY(!table->borders().isEmpty());
}

// "kept" means that the stored rectangle is refused and the old one stays.
void TstTableEditing::geometryOutOfReach_data()
{
    QTest::addColumn<QRectF>("stored");
    QTest::addColumn<bool>("kept");
    // The value is far beyond what the int coordinates of a QRect can hold, so it couldn't be
    // rounded to whole pixels.
    QTest::newRow("a rectangle beyond any page is refused") << QRectF(4.5e41, 0, 100, 30) << true;
    QTest::newRow("a rectangle far out to the left is refused") << QRectF(-1.9e230, 0, 100, 30) << true;
    // NaN is neither smaller nor larger than any limit, so it passes checks that only ask whether
    // a value is too large or too small.
    QTest::newRow("a rectangle of no number is refused") << QRectF(qQNaN(), 0, 100, 30) << true;
    QTest::newRow("an endless rectangle is refused") << QRectF(0, 0, qInf(), 30) << true;
    // Built from its corners in reverse, this rectangle has a width of -100 and a height of -30.
    QTest::newRow("a rectangle turned inside out is refused")
        << QRectF(QPointF(100, 30), QPointF(0, 0)) << true;
    // The corner is rounded from 10.4, 20.6 to 10, 21, and the size stays 300 x 90.
    QTest::newRow("a rectangle on a page is taken in whole pixels") << QRectF(10.4, 20.6, 300, 90) << false;
}

void TstTableEditing::geometryOutOfReach()
{
    QFETCH(QRectF, stored);
    QFETCH(bool, kept);
    BDocument document(BDocument::Board);
    Table *table = editedTableOf(document.page(0), {{0, 0, 100, 30}, {100, 0, 100, 30}});
    TableCell *cell = table->cells().first();
    const QRect tableBefore = table->geometry();
    const QRectF cellBefore = cell->rect();
    MessageCapture capture;
    table->setProperties({{Keys::Geometry, rectToString(stored)}});
    // The same string goes to the table and to one of its cells, as both read a geometry and must
    // hold to the same limits.
    cell->setProperties({{Keys::Geometry, rectToString(stored)}});
    if (kept) {
        QCOMPARE(table->geometry(), tableBefore);
        QCOMPARE(cell->rect(), cellBefore);
        QVERIFY2(capture.contains(QStringLiteral("geometry out of reach")),
                 qPrintable(capture.messages().join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(table->geometry(), stored.toRect());
        QCOMPARE(cell->rect(), QRectF(stored.toRect()));
    }
}

QTEST_MAIN(TstTableEditing)
#include "tst_tableediting.moc"
