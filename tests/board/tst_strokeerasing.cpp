// The line eraser on the board: rubbed parts leave pen strokes, the rest stays as new strokes
// that remember the one they were cut from, and a whole drag is one undo step.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QSignalSpy>
#include <QTest>
#include <QTouchDevice>
#include <QUndoStack>

namespace {

// Puts a finished, straight, two-point stroke on the page without going through the mouse. Adding
// it records no undo step: piecesCutAgainInOneDragLeaveNoTrace expects exactly one command after
// its drag. The known properties are cleared last, so the next record of the stroke holds its
// whole map and not just later changes.
BPath *addStroke(BPage *page, int type, const QPointF &from, const QPointF &to, double width = 4)
{
    BoardFixture::setPen(int(width), Qt::black);
    auto *stroke = new BPath(type);
    QPainterPath path(from);
    path.lineTo(to);
    stroke->setPath(path, false);
    stroke->finishDrawing();
    page->addObject(stroke);
    stroke->clearKnownProperties();
    return stroke;
}

// Gives the page's strokes from left to right, so at(0) is the left piece of a cut and at(1) the
// right one. Objects of other classes are skipped. The pointers belong to the page; after an undo
// or redo the tests call this again instead of reusing an old list.
QList<BPath *> strokesOf(BPage *page)
{
    QList<BPath *> strokes;
    for (BObject *object : page->objects()) {
        if (auto *stroke = dynamic_cast<BPath *>(object))
            strokes.append(stroke);
    }
    // Sorted by the left edge as shown in the scene, so the tests do not depend on the order in
    // which the eraser adds its pieces.
    std::sort(strokes.begin(), strokes.end(), [](BPath *a, BPath *b) {
        return a->sceneBoundingRect().left() < b->sceneBoundingRect().left();
    });
    return strokes;
}

// The horizontal extent of a stroke's own line in the scene, without its pen.
QPair<double, double> extent(BPath *stroke)
{
    // The item's transform is applied to the path, so a moved stroke gives its place on the board.
    // The pairs are compared with plain ==, without tolerance, which is why the tests use whole
    // coordinates.
    const QRectF line = stroke->transform().map(stroke->path()).boundingRect();
    return {line.left(), line.right()};
}

// Width and tool are set on the shared ToolSelection, so they outlast the test's board; cleanup()
// puts the tool back to none. The width is in screen pixels, so what it covers in the scene
// depends on the zoom.
void useEraser(int width)
{
    ToolSelection::ToolParams params;
    params.width = width;
    ToolSelection::instance()->setCurrentParams(params);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_ERASER_LINE);
}

// The newest undo command, cast without a check: it must be a BObjectListUndo. On an empty stack
// the index is -1 and Qt returns null, so the callers compare the command count first. It counts
// undone commands too, so it is called before any undo.
const BObjectListUndo *lastCommand(BDocument *document)
{
    const QUndoStack *stack = document->undoStack();
    return static_cast<const BObjectListUndo *>(stack->command(stack->count() - 1));
}

} // namespace

// Each test builds its own Board, while the tool, its parameters and the gesture setting live in
// singletons shared by all of them.
class TstStrokeErasing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void rubbingTheMiddleLeavesTwoPieces_data();
    void rubbingTheMiddleLeavesTwoPieces();
    void piecesCutAgainInOneDragLeaveNoTrace();
    void movedStrokeIsCutWhereItIsShown();
    void onlyPenStrokesAreCut();
    void brushPiecesKeepTheWidthsOfTheirPlace();
    void threeFingersEraseAndGiveTheToolBack();
};

void TstStrokeErasing::initTestCase()
{
    // QSignalSpy can store the argument of documentUpdate just if its type is known to the
    // meta-type system; without this the maps could not be read back from the spy.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

// Runs after each test and each data row, also after a failed one, so a test that stops halfway
// leaves neither its eraser nor the gestures to the next.
void TstStrokeErasing::cleanup()
{
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
    Settings::instance()->setUseGestures(false);
}

void TstStrokeErasing::rubbingTheMiddleLeavesTwoPieces_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("gap");
    // A 40 wide eraser keeps its size on the screen: 20 scene units at zoom 2.
    QTest::newRow("at zoom 1") << 1.0 << 40.0;
    QTest::newRow("at zoom 2") << 2.0 << 20.0;
}

void TstStrokeErasing::rubbingTheMiddleLeavesTwoPieces()
{
    QFETCH(double, zoom);
    QFETCH(double, gap);
    Board board;
    // The zoom comes first, because the scene point under the middle of the viewport depends on
    // it.
    board.view->setZoom(zoom, false);
    const QPointF centre = board.view->mapToScene(board.view->viewport()->rect().center());
    // Rounded to whole units so that the sums below are exact; a fractional centre could make the
    // comparison of extents fail in the last digit.
    const QPointF middle(qRound(centre.x()), qRound(centre.y()));
    BPath *cut =
        addStroke(board.page(), ToolSelection::T_PEN_PEN, middle - QPointF(60, 0), middle + QPointF(60, 0));
    // The pieces are expected at 7.0, so a fractional value here shows that they take the whole
    // part of the source's z value and not a copy of it.
    cut->setZValue(7.5);
    const QString cutId = cut->objectId();
    // Counted after the stroke was added, so the comparison with commands + 1 concerns the eraser
    // alone.
    const int commands = board.commandCount();
    QSignalSpy updates(board.controller, &ViewController::documentUpdate);

    useEraser(40);
    board.tap(board.toView(middle));

    const QList<BPath *> pieces = strokesOf(board.page());
    QCOMPARE(pieces.size(), 2);
    for (BPath *piece : pieces) {
        QVERIFY(piece->objectId() != cutId);
        // The two links differ: a piece on the page names its source here, while its erasedFromId
        // stays empty.
        QCOMPARE(piece->animationEraserParent(), cutId);
        QCOMPARE(piece->objectType(), int(ToolSelection::T_PEN_PEN));
        QCOMPARE(piece->zValue(), 7.0);
        QVERIFY(piece->erasedFromId().isEmpty());
    }
    // At zoom 1 half is 20, so the left piece ends at middle - 20 and the right one starts at
    // middle - 20 + 40 = middle + 20. At zoom 2 half is 10, and the pieces end and start 10 units
    // from the middle.
    const int half = int(gap / 2);
    QCOMPARE(extent(pieces.at(0)), qMakePair(middle.x() - 60, middle.x() - half));
    QCOMPARE(extent(pieces.at(1)), qMakePair(middle.x() - half + gap, middle.x() + 60));

    QCOMPARE(board.commandCount(), commands + 1);
    const BObjectListUndo *command = lastCommand(board.document);
    QCOMPARE(command->text(), QStringLiteral("Eraser tool has been used"));
    // Three maps each way: the source and its two pieces. Undo has to remove the pieces as well as
    // bring the source back, so both lists name all three.
    QCOMPARE(command->undoProperties().size(), 3);
    QCOMPARE(command->redoProperties().size(), 3);
    QCOMPARE(updates.size(), 1);
    // What is sent out equals what redo would apply, in the same order, and it goes out as one
    // update.
    QCOMPARE(updates.first().at(0).value<BPropertiesList>(), command->redoProperties());

    // Undo has to restore the same object id and the full 120 units of line, not merge the pieces
    // into a new stroke. Redo must also restore the pieces' link to their source.
    board.document->undo();
    QCOMPARE(board.page()->objects().size(), 1);
    QCOMPARE(board.page()->objects().first()->objectId(), cutId);
    QCOMPARE(extent(strokesOf(board.page()).first()), qMakePair(middle.x() - 60, middle.x() + 60));
    board.document->redo();
    QCOMPARE(strokesOf(board.page()).size(), 2);
    QCOMPARE(strokesOf(board.page()).at(1)->animationEraserParent(), cutId);
}

// While the drag moves on, the eraser cuts pieces it made a moment before. Such short-lived pieces
// must not reach the undo command, and a piece of a piece must still name the first stroke as its
// source.
void TstStrokeErasing::piecesCutAgainInOneDragLeaveNoTrace()
{
    Board board;
    BPath *stroke = addStroke(board.page(), ToolSelection::T_PEN_PEN, QPointF(100, 200), QPointF(500, 200));
    const QString sourceId = stroke->objectId();
    useEraser(20);
    board.drag(board.toView(QPointF(250, 200)), board.toView(QPointF(350, 200)), 10);

    const QList<BPath *> pieces = strokesOf(board.page());
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(board.commandCount(), 1);
    const BObjectListUndo *command = lastCommand(board.document);
    // Only the source before the drag and the pieces after it: what lay between is gone.
    QStringList before;
    // The ids are gathered from both directions. A size of three, with the source and both final
    // pieces among them, leaves no room for a piece that existed just during the drag.
    for (const BProperties &map : command->undoProperties())
        before.append(map.value(Keys::ObjectId));
    QStringList after;
    for (const BProperties &map : command->redoProperties())
        after.append(map.value(Keys::ObjectId));
    QCOMPARE(before.size(), 3);
    QCOMPARE(after.size(), 3);
    for (BPath *piece : pieces) {
        QVERIFY(before.contains(piece->objectId()));
        QVERIFY(after.contains(piece->objectId()));
        QCOMPARE(piece->animationEraserParent(), sourceId);
    }
    QVERIFY(before.contains(sourceId) && after.contains(sourceId));
    // The eraser is 20 wide, so it reaches 10 beyond each end of the drag: 250 - 10 = 240 and 350
    // + 10 = 360.
    QCOMPARE(extent(pieces.at(0)), qMakePair(100.0, 240.0));
    QCOMPARE(extent(pieces.at(1)), qMakePair(360.0, 500.0));

    board.document->undo();
    QCOMPARE(board.page()->objects().size(), 1);
    QCOMPARE(board.page()->objects().first()->objectId(), sourceId);
}

// The eraser's place must be mapped into the stroke's own coordinates. The path runs from 0 to 200
// but is shown from 100 to 300, so a tap at 200 meets it at its own 100; without the mapping the
// cut would fall at the end of the line.
void TstStrokeErasing::movedStrokeIsCutWhereItIsShown()
{
    Board board;
    BPath *stroke = addStroke(board.page(), ToolSelection::T_PEN_PEN, QPointF(0, 0), QPointF(200, 0));
    stroke->setTransform(QTransform::fromTranslate(100, 150));
    useEraser(40);
    board.tap(board.toView(QPointF(200, 150)));

    const QList<BPath *> pieces = strokesOf(board.page());
    QCOMPARE(pieces.size(), 2);
    // The pieces keep the source's transform, so their paths stay in its coordinates, 0 to 80 and
    // 120 to 200, and are shown 100 further right.
    for (BPath *piece : pieces)
        QCOMPARE(piece->transform(), QTransform::fromTranslate(100, 150));
    QCOMPARE(extent(pieces.at(0)), qMakePair(100.0, 180.0));
    QCOMPARE(extent(pieces.at(1)), qMakePair(220.0, 300.0));
}

// The drag goes down at x = 250 and crosses the line at y = 200 and the rectangle's edges at 150
// and 250, so both shapes are really met. They must stay, and a drag that cuts nothing must record
// no undo step.
void TstStrokeErasing::onlyPenStrokesAreCut()
{
    Board board;
    auto *line = new BPath(ToolSelection::T_LINE_LINE);
    line->setLine(QRectF(100, 200, 300, 0));
    line->finishDrawing();
    board.page()->addObject(line);
    auto *rectangle = new BPath(ToolSelection::T_SHAPE_RECTANGLE);
    rectangle->setRectangle(QRectF(200, 150, 100, 100));
    rectangle->finishDrawing();
    board.page()->addObject(rectangle);
    useEraser(40);
    board.drag(board.toView(QPointF(250, 120)), board.toView(QPointF(250, 280)), 8);
    QCOMPARE(board.page()->objects().size(), 2);
    QCOMPARE(board.commandCount(), 0);
}

void TstStrokeErasing::brushPiecesKeepTheWidthsOfTheirPlace()
{
    Board board;
    BPath *brush =
        addStroke(board.page(), ToolSelection::T_PEN_CHINESE_BRUSH, QPointF(100, 200), QPointF(500, 200), 20);
    // The brush tapers from 20 at its start to 4 at its end over 400 units. A cut has to work out
    // the width at each new end, or the pieces would change their look.
    brush->setStrokeWidth(20);
    brush->setEndStrokeWidth(4);
    useEraser(40);
    board.tap(board.toView(QPointF(300, 200)));

    const QList<BPath *> pieces = strokesOf(board.page());
    QCOMPARE(pieces.size(), 2);
    // The cut is 280..320 of 100..500: the widths there are 20 - 16 * 0.45 and 20 - 16 * 0.55.
    QCOMPARE(pieces.at(0)->strokeWidth(), 20.0);
    // The left piece ends at (280 - 100) / 400 = 0.45 of the line, so its end width is 12.8. The
    // right one starts at (320 - 100) / 400 = 0.55, with 11.2. The outer ends keep 20 and 4.
    QCOMPARE(pieces.at(0)->endStrokeWidth(), 20 - 16 * 0.45);
    QCOMPARE(pieces.at(1)->strokeWidth(), 20 - 16 * 0.55);
    QCOMPARE(pieces.at(1)->endStrokeWidth(), 4.0);
}

// Three fingers switch to the eraser for as long as they rub, then the tool from before comes back
// with its parameters. The pen's width, colour and dashes are checked one by one, as the eraser
// uses the same shared parameters.
void TstStrokeErasing::threeFingersEraseAndGiveTheToolBack()
{
    Settings::instance()->setUseGestures(true);
    Board board;
    BPath *stroke = addStroke(board.page(), ToolSelection::T_PEN_PEN, QPointF(100, 300), QPointF(700, 300));
    const QString sourceId = stroke->objectId();
    ToolSelection *tools = ToolSelection::instance();
    ToolSelection::ToolParams pen;
    pen.width = 7;
    pen.color = QColor(10, 120, 30, 128);
    pen.dashPattern = {2, 3};
    tools->setCurrentParams(pen);
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);

    QTouchDevice *screen = QTest::createTouchDevice();
    QWidget *port = board.view->viewport();
    // The fingers lie around (400, 300), two above the stroke and one below it.
    const QPoint a = board.toView(QPointF(380, 280)), b = board.toView(QPointF(420, 280)),
                 c = board.toView(QPointF(400, 320));
    // The touch sequence is a temporary that sends its event when it is destroyed at the end of
    // the statement, so the next line already sees the result.
    QTest::touchEvent(port, screen).press(0, a, port).press(1, b, port).press(2, c, port);
    QCOMPARE(tools->currentTool(), int(ToolSelection::T_ERASER_LINE));
    QTest::touchEvent(port, screen)
        .move(0, a + QPoint(0, 2), port)
        .move(1, b + QPoint(0, 2), port)
        .move(2, c, port);
    // Nothing is recorded while the fingers rub.
    QCOMPARE(board.commandCount(), 0);
    // One finger lifts, then an event with just the two others follows. The checks come after
    // both, so the test does not fix which of them ends the erasing.
    QTest::touchEvent(port, screen).move(0, a, port).move(1, b, port).release(2, c, port);
    QTest::touchEvent(port, screen).move(0, a, port).move(1, b, port);

    QCOMPARE(tools->currentTool(), int(ToolSelection::T_PEN_PEN));
    QCOMPARE(tools->currentParams().width, 7);
    QCOMPARE(tools->currentParams().color, QColor(10, 120, 30, 128));
    QCOMPARE(tools->currentParams().dashPattern, QVector<double>({2, 3}));
    const QList<BPath *> pieces = strokesOf(board.page());
    QCOMPARE(pieces.size(), 2);
    for (BPath *piece : pieces)
        QCOMPARE(piece->animationEraserParent(), sourceId);
    QCOMPARE(board.commandCount(), 1);
    QCOMPARE(lastCommand(board.document)->text(), QStringLiteral("Eraser tool has been used"));
    // The remaining fingers are lifted before the undo, so the touch is over when the page
    // changes.
    QTest::touchEvent(port, screen).release(0, a, port).release(1, b, port);

    board.document->undo();
    QCOMPARE(board.page()->objects().size(), 1);
    QCOMPARE(board.page()->objects().first()->objectId(), sourceId);
}

QTEST_MAIN(TstStrokeErasing)
#include "tst_strokeerasing.moc"
