// What the teacher does to a table on the board is one undo step that undo and redo take back and
// forth: cutting, merging, shading, removing, and filling a cell with an object dragged onto it. An
// object dragged out of its cell again stays on the page in the frame's hands. A solid's step
// reaches the students whole, members and all.
#include "boardfixture.h"
#include "richboard.h"

#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "objects/solids/bcomplexshape.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"
#include "objects/table/tablecellselector.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

using RichBoard::objectsOf;

using Rects = QList<QRectF>;

// Each cell as "x,y wxh", with a "*" when shaded, in the table's order.
QStringList describe(const Table *table)
{
    // The list keeps the table's own order, so a comparison also tells where a change puts its new
    // cells. Whole coordinates come out without decimals: a rect at (50, 0) of 50 x 30 reads "50,0
    // 50x30".
    QStringList cells;
    for (TableCell *cell : table->cells()) {
        const QRectF r = cell->rect();
        cells << QStringLiteral("%1,%2 %3x%4%5")
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .arg(cell->isShaded() ? QStringLiteral("*") : QString());
    }
    return cells;
}

enum Change { AddColumn, AddRow, Quarters, Shade, MergeRight, Remove };

} // namespace

class TstRichObjectSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void init();
    void cleanup();
    void eachTableChangeIsOneStep_data();
    void eachTableChangeIsOneStep();
    void anObjectDraggedOntoACellFillsIt();
    void anObjectDraggedOutOfItsCellStaysOnThePage();
    void anObjectDraggedAboutInItsCellGoesBackToItsPlace();
    void aSolidReachesTheStudentsWhole();

private:
    Table *tableOnPage(const QString &id) const;
    BImage *pictureAt(const QPointF &scenePoint);
    BImage *pictureInFirstCell(Table *table);
    // Undone commands still count until a new one replaces them, so the tests read this number
    // before they undo.
    int steps() const { return board->document->undoStack()->count(); }
    QUndoStack *undo() const { return board->document->undoStack(); }

    // Made anew for each data row too, so the step counts start from an empty stack.
    Board *board = nullptr;
    ToolSelection *tools = ToolSelection::instance();
};

void TstRichObjectSteps::init()
{
    board = new Board;
    BoardFixture::setPen(2, Qt::black);
}

void TstRichObjectSteps::cleanup()
{
    delete board;
    board = nullptr;
    // The tool is kept in a shared instance that outlives the board, so a solid tool chosen in one
    // test would still be chosen in the next.
    tools->setCurrentTool(ToolSelection::T_NONE);
}

Table *TstRichObjectSteps::tableOnPage(const QString &id) const
{
    // The id finds the table again after undo and redo, where a pointer taken earlier may no
    // longer be the object on the page. Null means that no table there has the id.
    for (Table *table : objectsOf<Table>(board->page())) {
        if (table->objectId() == id)
            return table;
    }
    return nullptr;
}

// A 40 x 20 picture on the page, centred on the point and selected alone.
BImage *TstRichObjectSteps::pictureAt(const QPointF &scenePoint)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    auto *picture = new BImage(QString());
    // Half the image size is taken off to turn the centre into the top left corner: (100, 100)
    // gives (80, 90).
    picture->setPixmap(scenePoint - QPointF(20, 10), QPixmap::fromImage(image));
    board->page()->addObject(picture);
    // Recording makes the picture a step of its own. With the table's step before it and the drop
    // after it, the tests count 3.
    board->controller->recordObjectChanges({picture});
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    frame->addObject(picture);
    return picture;
}

// A picture dragged by the frame from the page into the table's first cell, which takes it.
BImage *TstRichObjectSteps::pictureInFirstCell(Table *table)
{
    BImage *picture = pictureAt(QPointF(100, 100));
    // The aim is the middle of a 100 x 30 cell in the table's own coordinates, carried to the
    // scene and then to the view, so it holds wherever the table lies.
    board->drag(board->toView(QPointF(100, 100)), board->toView(table->mapToScene(QPointF(50, 15))), 8);
    // A drop the cell did not take gives null, which the caller's check turns into a failure
    // before it looks further.
    return table->cells().first()->textItem() == picture ? picture : nullptr;
}

void TstRichObjectSteps::eachTableChangeIsOneStep_data()
{
    QTest::addColumn<int>("change");
    // Each list is in the order the table has right after the change: a cell that is cut keeps its
    // place in the list and the new ones are appended. In the first row the first cell goes from
    // 100 to 50 wide, "50,0 50x30" comes last, and the cell below keeps its 100.
    QTest::addColumn<QStringList>("after");
    // a new 2 x 2 table: cells of 100 x 30 made column by column
    QTest::newRow("a column added to the first cell halves it")
        << int(AddColumn)
        << QStringList{"0,0 50x30", "0,30 100x30", "100,0 100x30", "100,30 100x30", "50,0 50x30"};
    QTest::newRow("a row added to the first cell halves its height")
        << int(AddRow)
        << QStringList{"0,0 100x15", "0,30 100x30", "100,0 100x30", "100,30 100x30", "0,15 100x15"};
    // 100 x 30 gives four cells of 50 x 15: the first cell stays as the upper left one, and the
    // upper right, lower left and lower right follow at the end in that order.
    QTest::newRow("the first cell cut into quarters")
        << int(Quarters) << QStringList{"0,0 50x15",  "0,30 100x30", "100,0 100x30", "100,30 100x30",
                                        "50,0 50x15", "0,15 50x15",  "50,15 50x15"};
    QTest::newRow("the first cell shaded")
        << int(Shade) << QStringList{"0,0 100x30*", "0,30 100x30", "100,0 100x30", "100,30 100x30"};
    QTest::newRow("the first cell merged with its right neighbour")
        << int(MergeRight) << QStringList{"0,0 200x30", "0,30 100x30", "100,30 100x30"};
    QTest::newRow("the first cell removed, leaving its hole")
        << int(Remove) << QStringList{"0,30 100x30", "100,0 100x30", "100,30 100x30"};
}

void TstRichObjectSteps::eachTableChangeIsOneStep()
{
    QFETCH(int, change);
    QFETCH(QStringList, after);
    Table *table = RichBoard::newTable(board->controller, 2, 2);
    QVERIFY(table);
    const QString id = table->objectId();
    const QStringList before = describe(table);
    QCOMPARE(before, (QStringList{"0,0 100x30", "0,30 100x30", "100,0 100x30", "100,30 100x30"}));
    QCOMPARE(steps(), 1);

    TableCell *first = table->cells().first();
    switch (Change(change)) {
    case AddColumn:
        first->addColumn();
        break;
    case AddRow:
        first->addRow();
        break;
    case Quarters:
        first->split2x2();
        break;
    case Shade:
        first->shadeCell();
        break;
    case MergeRight:
        // The call only starts the choice of cells by a selector. The merge needs the right handle
        // moved to 100, the width of one cell, and then the accept icon released.
        first->mergeCell();
        QVERIFY(table->selector());
        table->selector()->iconMoved(TableCellSelector::RightHandle, QPoint(100, 0));
        table->selector()->iconReleased(TableCellSelector::AcceptIcon);
        break;
    case Remove:
        first->removeCell();
        break;
    }
    // The comparison is retried for a while, since a change may show only after events have run.
    // It uses the pointer from before, so the change has to work on the same table object.
    QTRY_COMPARE(describe(table), after);
    QCOMPARE(steps(), 2);

    // a cell given back by undo joins the end of the table's list, so the cells are compared as a set
    auto sorted = [](QStringList cells) {
        cells.sort();
        return cells;
    };
    undo()->undo();
    table = tableOnPage(id);
    QVERIFY(table);
    QCOMPARE(sorted(describe(table)), sorted(before));
    undo()->redo();
    table = tableOnPage(id);
    QVERIFY(table);
    QCOMPARE(sorted(describe(table)), sorted(after));
    QCOMPARE(objectsOf<Table>(board->page()).size(), 1);
}

void TstRichObjectSteps::anObjectDraggedOntoACellFillsIt()
{
    Table *table = RichBoard::newTable(board->controller, 2, 2);
    QVERIFY(table);
    TableCell *cell = table->cells().first();
    QPointer<BImage> picture = pictureInFirstCell(table);
    QVERIFY(picture);
    QVERIFY(!board->page()->objects().contains(picture));
    QCOMPARE(picture->graphicsItem()->parentItem(), static_cast<QGraphicsItem *>(cell));
    QVERIFY(board->controller->selection()->selectedObjects().isEmpty());
    // Table, picture, drop: leaving the page and filling the cell are one step together.
    QCOMPARE(steps(), 3);

    // undo gives the picture back to the page and empties the cell; redo fills it again
    undo()->undo();
    table = objectsOf<Table>(board->page()).first();
    QVERIFY(!table->cells().first()->textItem());
    QCOMPARE(objectsOf<BImage>(board->page()).size(), 1);
    undo()->redo();
    table = objectsOf<Table>(board->page()).first();
    QVERIFY(table->cells().first()->textItem());
    QVERIFY(objectsOf<BImage>(board->page()).isEmpty());
}

void TstRichObjectSteps::anObjectDraggedOutOfItsCellStaysOnThePage()
{
    Table *table = RichBoard::newTable(board->controller, 2, 2);
    QVERIFY(table);
    TableCell *cell = table->cells().first();
    QPointer<BImage> picture = pictureInFirstCell(table);
    QVERIFY(picture);
    QCOMPARE(steps(), 3);

    // the picture, picked in its cell, is dragged away to an empty part of the page
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    QVERIFY(frame->addObject(picture));
    const QPointF inCell = picture->graphicsItem()->sceneBoundingRect().center();
    board->drag(board->toView(inCell), board->toView(QPointF(150, 450)), 8);

    // A deleted picture turns the QPointer null, so this check comes before the lines that use the
    // picture.
    QVERIFY2(!picture.isNull(), "the picture the frame still moves was deleted");
    QVERIFY(!cell->textItem());
    QVERIFY(board->page()->objects().contains(picture));
    QVERIFY(!picture->graphicsItem()->parentItem());
    QVERIFY(frame->selectedObjects().contains(picture));
    QCOMPARE(steps(), 4);

    // undo puts it back in its cell
    frame->removeSelectedItems();
    undo()->undo();
    table = objectsOf<Table>(board->page()).first();
    QVERIFY(table->cells().first()->textItem());
    QVERIFY(objectsOf<BImage>(board->page()).isEmpty());
}

void TstRichObjectSteps::anObjectDraggedAboutInItsCellGoesBackToItsPlace()
{
    Table *table = RichBoard::newTable(board->controller, 2, 2);
    QVERIFY(table);
    TableCell *cell = table->cells().first();
    QPointer<BImage> picture = pictureInFirstCell(table);
    QVERIFY(picture);
    const QRectF placed = picture->graphicsItem()->sceneBoundingRect();
    QCOMPARE(steps(), 3);

    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    QVERIFY(frame->addObject(picture));
    // The way is short, 12 across and 6 down, so the picture is let go over the same cell and has
    // to return to its place.
    board->drag(board->toView(placed.center()), board->toView(placed.center() + QPointF(12, 6)), 4);
    QCOMPARE(cell->textItem(), static_cast<BObject *>(picture.data()));
    QCOMPARE(picture->graphicsItem()->sceneBoundingRect(), placed);
    // A drag that ends where it began leaves no step for the teacher to undo.
    QCOMPARE(steps(), 3);
}

void TstRichObjectSteps::aSolidReachesTheStudentsWhole()
{
    // The spy listens before the cube is drawn, so the student's page below gets the updates from
    // the first one on.
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    tools->setCurrentTool(ToolSelection::T_3DSHAPE_CUBE);
    board->drag(board->toView(QPointF(200, 200)), board->toView(QPointF(500, 400)));
    const QList<BComplexShape *> solids = objectsOf<BComplexShape>(board->page());
    QCOMPARE(solids.size(), 1);
    const BObjectList members = solids.first()->memberList(true);
    QCOMPARE(members.size(), 2);
    QTRY_VERIFY(!updates.isEmpty());

    // a student's page built from what was sent holds the same cube
    BDocument student(BDocument::Board);
    // The signal's first argument is a list of property maps, applied in the order they were sent.
    // The student's document is built apart from the board, so whatever the copy has came through
    // these maps.
    for (const QList<QVariant> &update : qAsConst(updates)) {
        for (const BProperties &map : update.at(0).value<BPropertiesList>())
            student.page(0)->applyObjectProperties(map);
    }
    // The members have to arrive inside the solid; as objects of their own on the page they would
    // raise this count.
    QCOMPARE(student.page(0)->objects().size(), 1);
    auto *copy = dynamic_cast<BComplexShape *>(student.page(0)->objects().first());
    QVERIFY(copy);
    QCOMPARE(copy->objectType(), int(ToolSelection::T_3DSHAPE_CUBE));
    const BObjectList copied = copy->memberList(true);
    QCOMPARE(copied.size(), members.size());
    // Members are matched by position, so their order has to survive the sending along with their
    // ids and paths.
    for (int n = 0; n < members.size(); ++n) {
        QCOMPARE(copied.at(n)->objectId(), members.at(n)->objectId());
        QCOMPARE(static_cast<BPath *>(copied.at(n))->path(), static_cast<BPath *>(members.at(n))->path());
    }

    // undone and redone, the cube comes back with the same members
    undo()->undo();
    QTRY_VERIFY(objectsOf<BComplexShape>(board->page()).isEmpty());
    undo()->redo();
    const QList<BComplexShape *> again = objectsOf<BComplexShape>(board->page());
    QCOMPARE(again.size(), 1);
    const BObjectList back = again.first()->memberList(true);
    QCOMPARE(back.size(), members.size());
    // The undo may have deleted the first cube, so its member pointers are no longer followed. The
    // student's copy, compared with them above, takes their place.
    QCOMPARE(back.first()->objectId(), copied.first()->objectId());
    QCOMPARE(static_cast<BPath *>(back.first())->path(), static_cast<BPath *>(copied.first())->path());
}

QTEST_MAIN(TstRichObjectSteps)
#include "tst_richobjectsteps.moc"
