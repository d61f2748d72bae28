// Tables, charts, scratch cards, solids and coordinate systems as the teacher reaches them on the
// board: the tools that draw them, the dialogs that make them, the pointer on a selected table, and
// one undo step for each thing done.
#include "boardfixture.h"
#include "richboard.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "objects/chart/chart.h"
#include "objects/chart/chartconfig.h"
#include "objects/scratch/bscratchcard.h"
#include "objects/solids/bcomplexshape.h"
#include "objects/table/controlicon.h"
#include "objects/table/table.h"
#include "objects/table/tableborder.h"
#include "objects/table/tablecell.h"
#include "objects/table/tablecellselector.h"
#include "objects/table/tableconfig.h"
#include "widgets/customcombobox.h"
#include "widgets/customlineedit.h"
#include "widgets/customspinbox.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

namespace {

using RichBoard::objectsOf;

// Finds a dialog that a test has no pointer to, by its class among the application's top-level
// widgets. Hidden ones are passed over, and null means that none is showing.
template <class Window> Window *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Counts the pixels whose alpha is exactly 0, that is where a card is scratched through; half
// transparent ones don't count.
int transparentPixels(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 0;
    return count;
}

} // namespace

// QtTest runs init() before and cleanup() after each test, so every test gets a fresh board with
// an empty undo history. The tool selection is shared by all of them.
class TstRichObjectsBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void init();
    void cleanup();
    void theCardToolDrawsACard();
    void theScratchToolClearsAndRemovesCards();
    void aClickWithTheCardToolMakesNoCard();
    void aSolidIsDrawnByItsDrag_data();
    void aSolidIsDrawnByItsDrag();
    void theTableDialogMakesATable();
    void theChartDialogMakesAndEditsACharts();
    void aNewChartKeepsClearOfWhatTheMiddleHolds();
    void coordinateSystemsCoverTheView_data();
    void coordinateSystemsCoverTheView();
    void aProtractorsAngleJoinsThePage();
    void aBorderDragResizesTheSelectedTable();
    void borderDragsAreInWholeUnitsOfTheTable();
    void aDoubleClickOnASelectedTableEditsTheCell();
    void draggingAMergeHandleLeavesTheTableInPlace();

private:
    // The count includes steps that were undone and could be redone, so it doesn't fall after an
    // undo; index() tells the current position.
    int steps() const { return board->document->undoStack()->count(); }

    Board *board = nullptr;
    ToolSelection *tools = ToolSelection::instance();
};

void TstRichObjectsBoard::init()
{
    board = new Board;
    BoardFixture::setPen(2, Qt::black);
}

void TstRichObjectsBoard::cleanup()
{
    // Dialogs are windows of their own and may still be open when a test stops early; hidden, they
    // can't be found by shownWindow() in the next test.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TableConfig *>(widget) || qobject_cast<ChartConfig *>(widget))
            widget->hide();
    }
    delete board;
    board = nullptr;
    // The tool selection outlives the board, so the tool is put back for the next test.
    tools->setCurrentTool(ToolSelection::T_NONE);
}

void TstRichObjectsBoard::theCardToolDrawsACard()
{
    tools->setCurrentTool(ToolSelection::T_SCRATCHCARD);
    // toView() turns page coordinates into view positions, so the expected numbers can be given in
    // page units.
    board->drag(board->toView(QPointF(100, 100)), board->toView(QPointF(300, 250)));
    const QList<BScratchCard *> cards = objectsOf<BScratchCard>(board->page());
    QCOMPARE(cards.size(), 1);
    BScratchCard *card = cards.first();
    // The drag from 100, 100 to 300, 250 gives a card of 200 x 150, and its cover has one pixel
    // per unit.
    QCOMPARE(card->cardRect(), QRectF(100, 100, 200, 150));
    QVERIFY(!card->drawStub());
    QCOMPARE(card->cover().size(), QSize(200, 150));
    QVERIFY(!card->isSelected());
    QCOMPARE(steps(), 1);
}

// A click (the pop-up that offered Reveal went away with the press before it) draws no card of a
// few pixels and records nothing; a drag draws one.
void TstRichObjectsBoard::aClickWithTheCardToolMakesNoCard()
{
    tools->setCurrentTool(ToolSelection::T_SCRATCHCARD);
    // One card is drawn first, so that the click below happens on a board that already has a card
    // and a step to count from.
    board->drag(board->toView(QPointF(100, 100)), board->toView(QPointF(300, 250)));
    QCOMPARE(steps(), 1);
    board->press(board->toView(QPointF(500, 400)));
    board->release(board->toView(QPointF(500, 400)));
    QCOMPARE(objectsOf<BScratchCard>(board->page()).size(), 1);
    QCOMPARE(steps(), 1);
    QVERIFY(board->controller->selection()->selectedObjects().isEmpty());
    // This drag is 120 high but just 4 wide: being large enough in one direction doesn't make a
    // card.
    board->drag(board->toView(QPointF(400, 300)), board->toView(QPointF(404, 420)));
    QCOMPARE(objectsOf<BScratchCard>(board->page()).size(), 1);
    // At 60 x 60 both sides are large enough, so this drag adds the second card and the second
    // step.
    board->drag(board->toView(QPointF(400, 300)), board->toView(QPointF(460, 360)));
    QCOMPARE(objectsOf<BScratchCard>(board->page()).size(), 2);
    QCOMPARE(steps(), 2);
}

void TstRichObjectsBoard::theScratchToolClearsAndRemovesCards()
{
    tools->setCurrentTool(ToolSelection::T_SCRATCHCARD);
    board->drag(board->toView(QPointF(100, 100)), board->toView(QPointF(220, 160)));
    QCOMPARE(steps(), 1);
    BScratchCard *card = objectsOf<BScratchCard>(board->page()).value(0);
    QVERIFY(card);
    // The untouched cover is kept to compare with after everything has been undone.
    const QImage drawn = card->cover().toImage();

    tools->setCurrentTool(ToolSelection::T_ERASER_SCRATCHCARD);
    // A stroke of 40 units on a card 120 wide clears some of the cover, far from all of it, and is
    // recorded as a step of its own.
    board->drag(board->toView(QPointF(120, 120)), board->toView(QPointF(160, 120)));
    QVERIFY(transparentPixels(card->cover()) > 0);
    QVERIFY(!card->isFullyScratched());
    QCOMPARE(steps(), 2);
    QVERIFY(!card->isScratched());

    // scratched all over, the card is gone, as one more step
    for (int y = 110; y <= 160; y += 30) {
        // Two strokes, at y 110 and 140, run from x 100 to 230 and so cross the whole card, which
        // ends at x 220 and y 160. The pointer goes in moves of 10 so that the stroke has no gaps.
        board->press(board->toView(QPointF(100, y)));
        for (int x = 100; x <= 230; x += 10)
            board->move(board->toView(QPointF(x, y)));
        board->release(board->toView(QPointF(230, y)));
    }
    QVERIFY(objectsOf<BScratchCard>(board->page()).isEmpty());
    // undo brings it back, scratched as it was
    const int before = steps();
    board->document->undoStack()->undo();
    QTRY_COMPARE(objectsOf<BScratchCard>(board->page()).size(), 1);
    // At least three steps are expected: drawing the card, the first stroke and what followed up
    // to its removal.
    QVERIFY(before >= 3);
    // undone back to the card as drawn, it shows its whole cover again
    while (board->document->undoStack()->index() > 1)
        board->document->undoStack()->undo();
    QTRY_COMPARE(transparentPixels(objectsOf<BScratchCard>(board->page()).value(0)->cover()), 0);
    // The card is looked up again, because the one undo brought back need not be the object the
    // old pointer led to.
    card = objectsOf<BScratchCard>(board->page()).value(0);
    QVERIFY(!card->drawStub());
    // Images of different formats never compare equal, even with the same pixels, so the cover is
    // converted to the format of the kept one first.
    QCOMPARE(card->cover().toImage().convertToFormat(drawn.format()), drawn);
}

// The edges are in the solid's own coordinates, with the press as origin. The cube is dragged by
// 300 x 200: its front face is 255 wide and starts 45 down, and 255 + 45 is the dragged width. The
// cone's apex is at x 0 with a negative y, so above the press.
void TstRichObjectsBoard::aSolidIsDrawnByItsDrag_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QLineF>("edge");
    QTest::newRow("a cube dragged down and right shows its front face")
        << int(ToolSelection::T_3DSHAPE_CUBE) << QPointF(500, 400) << QLineF(0, 45, 255, 45);
    QTest::newRow("a cone dragged up shows its apex above the press")
        << int(ToolSelection::T_3DSHAPE_CONE) << QPointF(400, 100) << QLineF(100, 0, 0, -120);
}

void TstRichObjectsBoard::aSolidIsDrawnByItsDrag()
{
    QFETCH(int, tool);
    QFETCH(QPointF, to);
    QFETCH(QLineF, edge);
    tools->setCurrentTool(tool);
    board->drag(board->toView(QPointF(200, 200)), board->toView(to));
    const QList<BComplexShape *> solids = objectsOf<BComplexShape>(board->page());
    QCOMPARE(solids.size(), 1);
    BComplexShape *solid = solids.first();
    // The solid's object type is the number of the tool that drew it.
    QCOMPARE(solid->objectType(), tool);
    // The place of the press goes into the transform, and the paths inside are drawn relative to
    // it.
    QCOMPARE(solid->transform(), QTransform::fromTranslate(200, 200));
    QVERIFY(!solid->isInCreation());
    QVERIFY(!solid->data(ToolSelection::ID_TODELETE).toBool());
    auto *front = dynamic_cast<BPath *>(solid->memberList(true).first());
    QVERIFY(front);
    bool found = false;
    // Looks at each pair of successive points on the path; stopping one short gives the last
    // point's predecessor a partner without reading past the end.
    for (int i = 0; i + 1 < front->path().elementCount(); ++i) {
        const QPointF a = front->path().elementAt(i), b = front->path().elementAt(i + 1);
        // The direction counts: the edge must run from its first to its second point, each met
        // within a hundredth of a unit.
        found = found || (QLineF(a, edge.p1()).length() < 0.01 && QLineF(b, edge.p2()).length() < 0.01);
    }
    QVERIFY(found);
    QCOMPARE(steps(), 1);
    // the step undoes the whole solid
    board->document->undoStack()->undo();
    // All parts were added as one step, so a single undo has to take the whole solid away.
    QTRY_VERIFY(objectsOf<BComplexShape>(board->page()).isEmpty());
}

// Follows the way from the dialog to the page: showing it, choosing 2 x 4, pressing OK, and the
// table that is then placed, selected and recorded as one step.
void TstRichObjectsBoard::theTableDialogMakesATable()
{
    board->controller->showTable();
    auto *dialog = shownWindow<TableConfig>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->rowsBox()->value(), 3);
    QCOMPARE(dialog->columnsBox()->value(), 3);
    dialog->rowsBox()->setValue(2);
    dialog->columnsBox()->setValue(4);
    // The signal is sent directly, so the test doesn't depend on where the button is on the
    // screen.
    emit dialog->okButton()->clicked();
    QTRY_COMPARE(objectsOf<Table>(board->page()).size(), 1);
    Table *table = objectsOf<Table>(board->page()).first();
    // Four columns of 100 and two rows of 30.
    QCOMPARE(table->geometry(), QRect(0, 0, 400, 60));
    QCOMPARE(table->cells().size(), 8);
    // The place comes to 300, 250. It is worked out for an object of 200 x 100 in the middle of an
    // 800 x 600 view, whatever size was chosen, so the 400 x 60 table isn't exactly centred.
    QCOMPARE(table->transform(), QTransform::fromTranslate((800 - 200) / 2, (600 - 100) / 2));
    QVERIFY(!table->data(ToolSelection::ID_TODELETE).toBool());
    QCOMPARE(table->drawingDuration(), 500);
    QCOMPARE(board->controller->selection()->selectedObjects(), BObjectList{table});
    QVERIFY(board->controller->selection()->isTableSelected());
    QVERIFY(dialog->isHidden());
    QCOMPARE(steps(), 1);
    // the dialog opens again with the size last chosen
    board->controller->showTable();
    // The same dialog object is shown again rather than a new one, which is how it still knows the
    // last size.
    QCOMPARE(shownWindow<TableConfig>(), dialog);
    QCOMPARE(dialog->rowsBox()->value(), 2);
    QCOMPARE(dialog->columnsBox()->value(), 4);
}

void TstRichObjectsBoard::theChartDialogMakesAndEditsACharts()
{
    board->controller->showChart();
    auto *dialog = shownWindow<ChartConfig>();
    QVERIFY(dialog);
    dialog->typeBox()->setCurrentIndex(1);
    // Each round types a title and a value and then takes them over as one row, so the chart gets
    // its values in this order.
    for (const auto &entry : {qMakePair(QStringLiteral("cats"), QStringLiteral("4")),
                              qMakePair(QStringLiteral("dogs"), QStringLiteral("6"))}) {
        dialog->entryTitleEdit()->setText(entry.first);
        dialog->entryValueEdit()->setText(entry.second);
        dialog->addDataEntry();
    }
    emit dialog->applyButton()->clicked();
    QTRY_COMPARE(objectsOf<Chart>(board->page()).size(), 1);
    Chart *chart = objectsOf<Chart>(board->page()).first();
    QCOMPARE(chart->chartData().values, (QList<double>{4, 6}));
    QCOMPARE(chart->chartData().chartType, 1);
    // The chart starts at 237.5, 137.5, which puts a square of 325 units in the middle of the 800
    // x 600 view.
    QCOMPARE(chart->transform(), QTransform::fromTranslate(400 - 162.5, 300 - 162.5));
    QVERIFY(dialog->isHidden());
    QCOMPARE(steps(), 1);

    // the edit button of the selected chart opens it in the dialog; applying changes that chart
    board->controller->selection()->removeSelectedItems();
    // The selection was emptied just before, so this chart is the one object that editObject()
    // finds.
    QVERIFY(board->controller->selection()->addObject(chart));
    board->controller->editObject();
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->editedChart(), chart);
    QCOMPARE(dialog->table()->rowCount(), 2);
    // Rows count from 0, so row 1 is "dogs"; its value is the one that goes from 6 to 9.
    dialog->cellSelected(1, 0);
    dialog->entryValueEdit()->setText(QStringLiteral("9"));
    dialog->editDataEntry();
    emit dialog->applyButton()->clicked();
    QTRY_COMPARE(chart->chartData().values, (QList<double>{4, 9}));
    // The old pointer already shows the new values and the number of charts is still one: the
    // chart was changed, not replaced.
    QCOMPARE(objectsOf<Chart>(board->page()).size(), 1);
    QCOMPARE(steps(), 2);

    // a new chart again forgets the edited one
    board->controller->showChart();
    // If the dialog still held the edited chart, applying would change that one instead of making
    // a new one.
    QVERIFY(!dialog->hasEditedChart());
}

// The middle of the board holds a drawing: the new chart goes beside it, inside the view, rather
// than over it.
void TstRichObjectsBoard::aNewChartKeepsClearOfWhatTheMiddleHolds()
{
    // The drawing covers 360 to 440 across and 240 to 360 down, around the middle at 400, 300. A
    // chart at its usual place, from 237.5 to 562.5 across, would lie over it.
    auto *drawing = new BPath(ToolSelection::T_PEN_PEN, QString(), board->controller);
    QPainterPath square;
    square.addRect(QRectF(360, 240, 80, 120));
    drawing->setPath(square, false);
    drawing->finishDrawing();
    board->controller->addObjectToPage(drawing, false);
    board->controller->selection()->removeSelectedItems();
    board->controller->showChart();
    auto *dialog = shownWindow<ChartConfig>();
    QVERIFY(dialog);
    dialog->entryTitleEdit()->setText(QStringLiteral("cats"));
    dialog->entryValueEdit()->setText(QStringLiteral("4"));
    dialog->addDataEntry();
    emit dialog->applyButton()->clicked();
    QTRY_COMPARE(objectsOf<Chart>(board->page()).size(), 1);
    // Both rectangles are taken in scene coordinates, so they can be compared whatever transform
    // each object has.
    const QRectF chart = objectsOf<Chart>(board->page()).first()->sceneBoundingRect();
    QVERIFY2(!chart.intersects(drawing->sceneBoundingRect()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                             .arg(chart.x())
                                                                             .arg(chart.y())
                                                                             .arg(chart.width())
                                                                             .arg(chart.height())));
    // mapToScene() gives a polygon, as a view may be turned; its bounding rectangle is the part of
    // the page that can be seen.
    const QRectF view = board->view->mapToScene(board->view->viewport()->rect()).boundingRect();
    QVERIFY2(view.contains(chart), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                  .arg(chart.x())
                                                  .arg(chart.y())
                                                  .arg(chart.width())
                                                  .arg(chart.height())
                                                  .arg(view.width())
                                                  .arg(view.height())));
}

void TstRichObjectsBoard::coordinateSystemsCoverTheView_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("members");
    QTest::newRow("type 0 is the 2D system") << 0 << int(ToolSelection::T_SHAPE_2DCOORDSYSTEM) << 1;
    QTest::newRow("any other type the 3D one") << 1 << int(ToolSelection::T_SHAPE_3DCOORDSYSTEM) << 2;
}

void TstRichObjectsBoard::coordinateSystemsCoverTheView()
{
    QFETCH(int, type);
    QFETCH(int, kind);
    QFETCH(int, members);
    // The first argument alone picks the system: 0 for the 2D one with a single member, anything
    // else for the 3D one with two.
    board->controller->addCoordinateItem(type, 1, 2, 3);
    const QList<BComplexShape *> systems = objectsOf<BComplexShape>(board->page());
    QCOMPARE(systems.size(), 1);
    QCOMPARE(systems.first()->objectType(), kind);
    QCOMPARE(systems.first()->memberList().size(), members);
    // the x axis spans the view less the margins, through its middle
    const QRectF area = board->view->mapToScene(board->view->rect()).boundingRect();
    // The bounding rectangle is in the object's own coordinates and is mapped to the scene to
    // compare it with the visible area.
    const QRectF drawn = systems.first()->mapRectToScene(systems.first()->boundingRect());
    // At least 49 units must remain free on the left and on the right.
    QVERIFY2(drawn.left() >= area.left() + 49 && drawn.right() <= area.right() - 49,
             qPrintable(QStringLiteral("%1 %2").arg(drawn.left()).arg(drawn.right())));
    QCOMPARE(steps(), 1);
}

// The protractors hand on their arms in screen coordinates; one not sent by the half-circle
// protractor is measured counter-clockwise, 30 to 300 degrees giving 270.
void TstRichObjectsBoard::aProtractorsAngleJoinsThePage()
{
    const QPointF vertex(300, 250);
    // Goes from the scene to the view and on to the screen. The view position is in whole pixels,
    // so the arms lose a little precision on the way.
    auto global = [&](const QPointF &scenePoint) {
        return QPointF(board->view->mapToGlobal(board->view->mapFromScene(scenePoint)));
    };
    // fromPolar() starts at 0, 0 and counts its angles counter-clockwise; moving the line by the
    // vertex gives both arms the same starting point.
    const QLineF first = QLineF::fromPolar(200, 30).translated(vertex);
    const QLineF second = QLineF::fromPolar(120, 300).translated(vertex);
    board->controller->createAngle(
        {QLineF(global(first.p1()), global(first.p2())), QLineF(global(second.p1()), global(second.p2()))});
    const QList<BComplexShape *> angles = objectsOf<BComplexShape>(board->page());
    QCOMPARE(angles.size(), 1);
    QCOMPARE(angles.first()->objectType(), int(ToolSelection::T_LINE_ANGLE));
    // From 30 to 300 counter-clockwise is 270; measured the other way it would be 90. One degree
    // of leeway covers the rounding to pixels.
    QVERIFY2(qAbs(angles.first()->angle() - 270) < 1, qPrintable(QString::number(angles.first()->angle())));
    QCOMPARE(steps(), 1);
}

void TstRichObjectsBoard::aBorderDragResizesTheSelectedTable()
{
    Table *table = RichBoard::newTable(board->controller, 1, 2);
    QVERIFY(table);
    QCOMPARE(steps(), 1);
    // The place is remembered because a drag inside a selected table could also be taken for
    // moving the whole table.
    const QTransform placed = table->transform();
    // the border between the two cells, at x 100 of the table
    const QPoint on = board->toView(table->mapToScene(QPointF(100, 15)));
    // The pointer goes 30 to the right on a view that isn't scaled, so the border moves from 100
    // to 130 and the table stays 200 wide.
    board->drag(on, on + QPoint(30, 0), 6);
    QCOMPARE(table->cells().at(0)->rect(), QRectF(0, 0, 130, 30));
    QCOMPARE(table->cells().at(1)->rect(), QRectF(130, 0, 70, 30));
    // the frame did not move the table, and the drag is one step, the table's own
    QCOMPARE(table->transform(), placed);
    // One step was there for making the table, and the drag adds exactly one, however many moves
    // it was made of.
    QCOMPARE(steps(), 2);
    QVERIFY(board->controller->selection()->isTableSelected());
}

void TstRichObjectsBoard::borderDragsAreInWholeUnitsOfTheTable()
{
    Table *table = RichBoard::newTable(board->controller, 1, 2);
    QVERIFY(board->controller->selection()->isVisible());
    TableBorder *border = nullptr;
    // Two cells in a row have vertical borders at 0, 100 and 200; the one at 100 is the border
    // they share.
    for (TableBorder *each : table->borders()) {
        if (each->isVertical() && qAbs(each->start().x() - 100) < 0.5)
            border = each;
    }
    QVERIFY(border);
    // The way is rounded to whole units of the table, so 0.4 comes to nothing and the first cell
    // stays 100 wide.
    border->dragBy(QPointF(0.4, 0), QPointF(0, 0));
    QCOMPARE(table->cells().at(0)->rect().width(), 100.0);
    // at twice its size the border moves half the pointer's way
    table->setTransform(QTransform::fromScale(2, 2) * table->transform());
    // Pointer ways are divided by the table's scale: 30 on the doubled table is 15 in its own
    // units, which makes 115.
    border->dragBy(QPointF(30, 0), QPointF(0, 0));
    QCOMPARE(table->cells().at(0)->rect().width(), 115.0);
}

void TstRichObjectsBoard::aDoubleClickOnASelectedTableEditsTheCell()
{
    Table *table = RichBoard::newTable(board->controller, 2, 2);
    Selection *frame = board->controller->selection();
    QVERIFY(frame->isTableSelected());
    // 50, 15 is the middle of the first cell, well away from the borders, where a press would
    // start a drag.
    const QPoint cell = board->toView(table->mapToScene(QPointF(50, 15)));
    // A graphics view gets its mouse events through the viewport, so the double click is sent
    // there and not to the view itself.
    QTest::mouseDClick(board->view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTRY_VERIFY(frame->isTableCellEditing());
    QVERIFY(table->cells().first()->isEditing());
}

void TstRichObjectsBoard::draggingAMergeHandleLeavesTheTableInPlace()
{
    Table *table = RichBoard::newTable(board->controller, 1, 2);
    QVERIFY(board->controller->selection()->isTableSelected());
    const QTransform placed = table->transform();
    // The merge starts from the cell here and not from the table; the table then offers the
    // selector.
    table->cells().first()->mergeCell();
    TableCellSelector *selector = table->selector();
    QVERIFY(selector);
    ControlIcon *handle = selector->icon(TableCellSelector::RightHandle);
    QVERIFY(handle && handle->isVisible());
    const QPoint from = board->toView(handle->sceneBoundingRect().center());
    // The handle is dragged by the width of the second cell, so the selection grows from 100 to
    // 200.
    board->drag(from, from + QPoint(100, 0), 10);
    QCOMPARE(table->transform(), placed);
    QCOMPARE(selector->selection(), QRectF(0, 0, 200, 30));
    QVERIFY(table->cells().at(1)->isCellSelected());
    // only the merge itself is a step
    QCOMPARE(steps(), 1);
    // Letting go of the accept icon carries out the merge, which is when the step is recorded.
    selector->iconReleased(TableCellSelector::AcceptIcon);
    QCOMPARE(table->cells().size(), 1);
    QCOMPARE(table->cells().first()->rect(), QRectF(0, 0, 200, 30));
    QCOMPARE(steps(), 2);
}

QTEST_MAIN(TstRichObjectsBoard)
#include "tst_richobjectsboard.moc"
