// Flow charts drawn by hand on the board: symbols and lines, the flow-chart objects made from
// them, and the links that keep lines and notes on their shapes as long as both are there, also
// when undo or an update takes one of them away.
#include "chartboard.h"
#include "sketch.h"

#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "recognition/charts/annoscript.h"
#include "recognition/charts/annoscriptflowchart.h"

#include <QPointer>
#include <QTest>
#include <QUndoStack>

namespace {

using T = ToolSelection;

// The drawn process box from (100, 200) to (220, 280); grown by 10 it is (90, 190, 140, 100).
QPainterPath processBox(double x = 100)
{
    return Sketch::polyline(
        {QPointF(x, 200), QPointF(x + 120, 200), QPointF(x + 120, 280), QPointF(x, 280), QPointF(x, 200)});
}

// The drawn decision diamond within (330, 190) to (470, 290); grown by 10, (320, 180, 160, 120).
QPainterPath decision()
{
    return Sketch::polyline(
        {QPointF(330, 240), QPointF(400, 190), QPointF(470, 240), QPointF(400, 290), QPointF(330, 240)});
}

// From the box's right edge to the diamond's left corner.
QPainterPath joining()
{
    return Sketch::line(QPointF(224, 239), QPointF(326, 241), 0);
}

QPointF start(const BPath *line)
{
    return line->sceneTransform().map(line->path().pointAtPercent(0));
}

QPointF end(const BPath *line)
{
    return line->sceneTransform().map(line->path().pointAtPercent(1));
}

QList<BPath *> pathsOf(BPage *page, int type)
{
    QList<BPath *> found;
    for (BObject *object : page->objects()) {
        if (object->objectType() == type)
            found << static_cast<BPath *>(object);
    }
    return found;
}

void drag(ViewController *controller, BObject *object, const QPointF &delta)
{
    Selection *frame = controller->selection();
    frame->removeSelectedItems();
    frame->addObject(object);
    frame->moveSelectedObjects(delta);
    frame->removeSelectedItems();
}

} // namespace

class TstFlowChart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void aBoxADiamondAndALineBecomeAFlowChart();
    void aLineDrawnFirstTouchesNoShape();
    void aShapeTooNearAnotherIsRefused();
    void aShapeDrawnAtAFreeLineEndTakesIt();
    void recognisingTwiceMakesNothingMore();
    void linesAndNotesFollowTheirShapes();
    void deletingAShapeTakesItsLinesAndNote();
    void linksToObjectsUndoTookAwayReadNull();
    void aLineWhoseShapeAnUpdateRemovedStaysWhereItIs();
};

void TstFlowChart::aBoxADiamondAndALineBecomeAFlowChart()
{
    ChartBoard board(T::T_ANNOSCRIPT_FLOW_CHART);
    for (const QPainterPath &stroke : {processBox(), decision(), joining()})
        QVERIFY(Sketch::longestStep(stroke) <= Sketch::MaxStep + 1e-9);
    QCOMPARE(board.draw({processBox(), decision(), joining()}), 3);
    board.build();
    BPage *page = board.board.page();
    QCOMPARE(page->objects().size(), 3);
    // The shapes first, then the line; the strokes are gone.
    QCOMPARE(page->objects().at(0)->objectType(), int(T::T_FLOWSHAPE_PROCESS));
    QCOMPARE(page->objects().at(0)->objectType(), 1041);
    QCOMPARE(page->objects().at(1)->objectType(), 1046);
    QCOMPARE(page->objects().at(2)->objectType(), 1040);
    auto *box = static_cast<BPath *>(page->objects().at(0));
    auto *diamond = static_cast<BPath *>(page->objects().at(1));
    auto *line = static_cast<BPath *>(page->objects().at(2));
    QCOMPARE(box->path().controlPointRect(), QRectF(90, 190, 140, 100));
    QCOMPARE(diamond->path().controlPointRect(), QRectF(320, 180, 160, 120));
    // From the middle of the grown box's right edge to the middle of the grown diamond's left edge.
    QCOMPARE(start(line), QPointF(230, 240));
    QCOMPARE(end(line), QPointF(320, 240));
    QCOMPARE(board.strokesShown(), 0);
    QCOMPARE(AnnoscriptFlowChart::lineEnd(line, true), static_cast<QObject *>(box));
    QCOMPARE(AnnoscriptFlowChart::lineEnd(line, false), static_cast<QObject *>(diamond));
    QCOMPARE(AnnoscriptFlowChart::connectedLines(box), QList<BPath *>{line});
    QCOMPARE(AnnoscriptFlowChart::connectedLines(diamond), QList<BPath *>{line});
    QCOMPARE(line->drawingDuration(), 1);
    QVERIFY(!line->isSelected());
    QVERIFY(board.hints().isEmpty());
}

void TstFlowChart::aLineDrawnFirstTouchesNoShape()
{
    ChartBoard board(T::T_ANNOSCRIPT_FLOW_CHART);
    QVERIFY(!board.draw(joining()));
    QCOMPARE(board.draw({processBox(), decision()}), 2);
    board.build();
    QCOMPARE(pathsOf(board.board.page(), T::T_FLOWSHAPE_LINE).size(), 0);
    QCOMPARE(board.board.page()->objects().size(), 2);
}

void TstFlowChart::aShapeTooNearAnotherIsRefused()
{
    ChartBoard board(T::T_ANNOSCRIPT_FLOW_CHART);
    QVERIFY(board.draw(processBox()));
    // 5 to the right of the first: inside its margin of 10.
    QVERIFY(!board.draw(processBox(225)));
    QVERIFY(board.draw(processBox(245)));
    QCOMPARE(board.strokesShown(), 2);
}

void TstFlowChart::aShapeDrawnAtAFreeLineEndTakesIt()
{
    ChartBoard board(T::T_ANNOSCRIPT_FLOW_CHART);
    QVERIFY(board.draw(processBox()));
    QVERIFY(board.draw(joining()));
    QVERIFY(board.draw(decision()));
    board.build();
    const QList<BPath *> lines = pathsOf(board.board.page(), T::T_FLOWSHAPE_LINE);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(end(lines.first()), QPointF(320, 240));
}

void TstFlowChart::recognisingTwiceMakesNothingMore()
{
    ChartBoard board(T::T_ANNOSCRIPT_FLOW_CHART);
    QCOMPARE(board.draw({processBox(), decision(), joining()}), 3);
    board.build();
    const int steps = board.board.commandCount();
    board.build();
    QCOMPARE(board.board.commandCount(), steps);
    QCOMPARE(board.board.page()->objects().size(), 3);
}

void TstFlowChart::linesAndNotesFollowTheirShapes()
{
    ChartBoard board(T::T_ANNOSCRIPT_FLOW_CHART);
    QCOMPARE(board.draw({processBox(), decision(), joining()}), 3);
    board.build();
    BPage *page = board.board.page();
    auto *box = static_cast<BPath *>(page->objects().at(0));
    auto *diamond = static_cast<BPath *>(page->objects().at(1));
    auto *line = static_cast<BPath *>(page->objects().at(2));
    ViewController *controller = board.board.controller;

    BText *note = Annoscript::instance()->flowChartShapeNote(box);
    QVERIFY(note);
    QCOMPARE(AnnoscriptFlowChart::noteOf(box), note);
    QCOMPARE(note->scene(), page);
    QVERIFY(!page->objects().contains(note));
    const QRectF shape = box->sceneBoundingRect();
    QCOMPARE(note->transform().dx(), shape.x() + 5);
    QCOMPARE(note->transform().dy(), shape.y() + 5);
    QCOMPARE(note->textWidth(), shape.width() - 10);
    // The board's command opens the same note for typing.
    controller->selection()->removeSelectedItems();
    controller->selection()->addObject(box);
    controller->addNoteToFlowChartShape();
    QVERIFY(controller->selection()->isTextEditMode());
    QCOMPARE(controller->selection()->selectedObjects(), BObjectList{note});
    QCOMPARE(AnnoscriptFlowChart::noteOf(box), note);
    controller->selection()->removeSelectedItems();
    controller->selection()->setTextEditFlag(false);

    // The line runs from the middle of the moved box's right side to the diamond's left one.
    drag(controller, box, QPointF(0, -40));
    const QRectF moved = box->sceneBoundingRect();
    const QRectF target = diamond->sceneBoundingRect();
    QCOMPARE(start(line), QPointF(moved.right(), moved.center().y()));
    QCOMPARE(end(line), QPointF(target.left(), target.center().y()));
    QCOMPARE(note->transform().dy(), shape.y() + 5 - 40);
    // A line dragged alone jumps back between its shapes.
    drag(controller, line, QPointF(15, 60));
    QCOMPARE(start(line), QPointF(moved.right(), moved.center().y()));
    QCOMPARE(end(line), QPointF(target.left(), target.center().y()));
    // A shape resized to 20 wide gives its note a width of 25 at least.
    controller->selection()->removeSelectedItems();
    box->setPath(BPath::rectanglePath(QRectF(100, 150, 20, 80)), false);
    emit box->itemResized();
    QCOMPARE(note->textWidth(), 25.0);
    QCOMPARE(note->transform().dx(), box->sceneBoundingRect().x() + 5);
}

void TstFlowChart::deletingAShapeTakesItsLinesAndNote()
{
    ChartBoard board(T::T_ANNOSCRIPT_FLOW_CHART);
    QCOMPARE(board.draw({processBox(), decision(), joining(), processBox(560),
                         Sketch::line(QPointF(474, 239), QPointF(556, 241), 0)}),
             5);
    board.build();
    BPage *page = board.board.page();
    QCOMPARE(pathsOf(page, T::T_FLOWSHAPE_LINE).size(), 2);
    BPath *diamond = pathsOf(page, T::T_FLOWSHAPE_DECISION).first();
    BPath *box = pathsOf(page, T::T_FLOWSHAPE_PROCESS).first();
    QPointer<BText> note(Annoscript::instance()->flowChartShapeNote(diamond));
    QVERIFY(note);
    // One line alone: the shapes stay, the other line too.
    BPath *first = AnnoscriptFlowChart::connectedLines(box).first();
    board.board.controller->removeObjects({first});
    QCOMPARE(pathsOf(page, T::T_FLOWSHAPE_LINE).size(), 1);
    QCOMPARE(AnnoscriptFlowChart::connectedLines(diamond).size(), 1);
    QVERIFY(AnnoscriptFlowChart::connectedLines(box).isEmpty());
    // The diamond: its last line and its note go with it.
    board.board.controller->removeObjects({diamond});
    QCOMPARE(pathsOf(page, T::T_FLOWSHAPE_LINE).size(), 0);
    QCOMPARE(pathsOf(page, T::T_FLOWSHAPE_PROCESS).size(), 2);
    QTRY_VERIFY(note.isNull());
}

// Links were raw pointers: a shape or line that undo or an update took away left them pointing
// at freed objects, and the next move of what remained followed them.
void TstFlowChart::linksToObjectsUndoTookAwayReadNull()
{
    ChartBoard board(T::T_ANNOSCRIPT_FLOW_CHART);
    QCOMPARE(board.draw({processBox(), decision(), joining()}), 3);
    board.build();
    BPage *page = board.board.page();
    auto *box = static_cast<BPath *>(page->objects().at(0));
    QPointer<BPath> diamond(static_cast<BPath *>(page->objects().at(1)));
    QPointer<BText> note(Annoscript::instance()->flowChartShapeNote(diamond));
    QUndoStack *undo = board.board.document->undoStack();
    // The line's creation was the last step.
    undo->undo();
    QCOMPARE(pathsOf(page, T::T_FLOWSHAPE_LINE).size(), 0);
    QVERIFY(AnnoscriptFlowChart::connectedLines(box).isEmpty());
    drag(board.board.controller, box, QPointF(10, 10));
    // Then the diamond: its note goes with it.
    undo->undo();
    QVERIFY(diamond.isNull());
    QTRY_VERIFY(note.isNull());
    drag(board.board.controller, box, QPointF(10, 10));
    QCOMPARE(page->objects().size(), 1);
}

void TstFlowChart::aLineWhoseShapeAnUpdateRemovedStaysWhereItIs()
{
    ChartBoard board(T::T_ANNOSCRIPT_FLOW_CHART);
    QCOMPARE(board.draw({processBox(), decision(), joining()}), 3);
    board.build();
    BPage *page = board.board.page();
    auto *line = static_cast<BPath *>(page->objects().at(2));
    QVERIFY(page->removeObject(page->objects().at(1), true));
    QVERIFY(!AnnoscriptFlowChart::lineEnd(line, false));
    QCOMPARE(AnnoscriptFlowChart::lineEnd(line, true), dynamic_cast<QObject *>(page->objects().at(0)));
    const QPointF before = start(line);
    drag(board.board.controller, line, QPointF(20, 0));
    QCOMPARE(start(line), before + QPointF(20, 0));
    drag(board.board.controller, page->objects().at(0), QPointF(0, 30));
    QCOMPARE(start(line), before + QPointF(20, 0));
}

QTEST_MAIN(TstFlowChart)
#include "tst_flowchart.moc"
