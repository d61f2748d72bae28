// The road of one stroke: press, moves and release on the board view become one object, one undo
// command and one partial document update; undo and redo bring the same object back.
#include "boardfixture.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QGraphicsItem>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

// Puts a stroke on the page without any mouse gesture and without pushing an undo command, so a
// test decides itself when the stroke is first recorded. The list must hold at least one point,
// since the path starts at the first one; the rest are joined by straight lines.
BPath *addFinishedStroke(BPage *page, int type, const QList<QPointF> &points)
{
    auto *stroke = new BPath(type);
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    stroke->setPath(path, false);
    stroke->finishDrawing();
    page->addObject(stroke);
    return stroke;
}

// Lists the ids in page order. Tests compare ids instead of pointers, because an id still names
// the object after undo and redo have taken it off the page and brought it back.
QStringList objectIds(BPage *page)
{
    QStringList ids;
    for (const BObject *object : page->objects())
        ids.append(object->objectId());
    return ids;
}

} // namespace

class TstChangeRecording : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() once, and init() and cleanup() around each test. A slot ending
    // in _data fills the table for the slot of the same name, which then runs once per row, again
    // with a fresh board.
    void initTestCase();
    void init();
    void cleanup();

    void oneGestureIsOneCommandAndOneUpdate_data();
    void oneGestureIsOneCommandAndOneUpdate();
    void undoRemovesAndRedoRestoresTheSameObject();
    void tapWithALineToolLeavesNothing();
    void laserStrokeIsSentButNeverPushed();
    void clearingAPageWithAFadingLaserRecordsTheOthers();
    void nothingToRecordPushesNoCommand();
    void draggingTheSelectionRecordsItOnce();
    void objectDeletedByUndoLeavesTheSelection();
    void desktopDocumentIsRecordedButNotSent();
    void eraserListIsAppliedAndUndoneAsOneStep();
    void undoneStateIsTheBaselineOfTheNextChange();

private:
    Board *board = nullptr;
    // Shared by the tests and longer-lived than the board, so a tool chosen in one test stays
    // chosen until cleanup() resets it.
    ToolSelection *tools = ToolSelection::instance();
};

void TstChangeRecording::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariant values, so the list type has to be known to
    // the meta-type system before the first spy on documentUpdate is created.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstChangeRecording::init()
{
    board = new Board;
    // oneGestureIsOneCommandAndOneUpdate() checks this width and colour on the finished object, so
    // the two places must change together.
    BoardFixture::setPen(6, QColor(200, 30, 40));
}

void TstChangeRecording::cleanup()
{
    delete board;
    board = nullptr;
    // Without this reset the next test would start with the previous test's tool, as the tool
    // selection survives the deleted board.
    tools->setCurrentTool(ToolSelection::T_NONE);
}

// The tools are cast to int because the column is declared as int, and QFETCH needs exactly the
// type that the column was given.
void TstChangeRecording::oneGestureIsOneCommandAndOneUpdate_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("a pen drag") << int(ToolSelection::T_PEN_PEN) << QPoint(300, 220);
    // The end point equals the press point (100, 100), which the test takes as the sign to make a
    // tap instead of a drag.
    QTest::newRow("a pen tap draws a dot") << int(ToolSelection::T_PEN_PEN) << QPoint(100, 100);
    QTest::newRow("a highlighter drag") << int(ToolSelection::T_PEN_HIGHTLIGHTER) << QPoint(260, 90);
    QTest::newRow("a line drag") << int(ToolSelection::T_LINE_LINE) << QPoint(300, 220);
    QTest::newRow("a rectangle drag") << int(ToolSelection::T_SHAPE_RECTANGLE) << QPoint(300, 220);
}

void TstChangeRecording::oneGestureIsOneCommandAndOneUpdate()
{
    QFETCH(int, tool);
    QFETCH(QPoint, to);
    tools->setCurrentTool(tool);
    // Created before the gesture, so that updates sent while the mouse is still moving would be
    // counted too and break the check for exactly one.
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    // A row ending at (100, 100) passes 0 as the last argument, the others pass 12. Many moves in
    // one drag must still end in a single command.
    board->drag(QPoint(100, 100), to, to == QPoint(100, 100) ? 0 : 12);

    QCOMPARE(board->page()->objects().size(), 1);
    BObject *object = board->page()->objects().first();
    QCOMPARE(object->objectType(), tool);
    QCOMPARE(board->commandCount(), 1);
    // The cast is unchecked and relies on the line before it: a failed QCOMPARE leaves the
    // function, so command 0 exists here.
    const auto *command = static_cast<const BObjectListUndo *>(board->document->undoStack()->command(0));
    QCOMPARE(command->text(), QStringLiteral("Object state has changed"));
    QCOMPARE(command->undoProperties().size(), 1);
    // The state before a new object is its absence, so the undo side holds a delete map and not a
    // set of old values.
    QCOMPARE(command->undoProperties().first().value(Keys::DeleteObject), QStringLiteral("1"));

    QCOMPARE(updates.size(), 1);
    const BPropertiesList sent = updates.first().at(0).value<BPropertiesList>();
    // The second argument of documentUpdate tells a whole document (true) from a partial change
    // (false).
    QCOMPARE(updates.first().at(1).toBool(), false);
    QCOMPARE(sent.size(), 1);
    const BProperties &map = sent.first();
    // A board that has not seen the object builds it from this map alone, so the first report has
    // to be complete. Later reports may leave out what did not change, as
    // draggingTheSelectionRecordsItOnce() shows for the path.
    for (const QLatin1String &key : {Keys::ObjectId, Keys::ObjectType, Keys::PageId, Keys::Timestamp,
                                     Keys::Pen, Keys::Brush, Keys::Transform, Keys::ZValue, Keys::Path})
        QVERIFY2(map.contains(key), qPrintable(QString(key)));
    QCOMPARE(map.value(Keys::ObjectId), object->objectId());
    // The type travels as the tool's name, while objectType() on the object is the tool's number.
    QCOMPARE(map.value(Keys::ObjectType), ToolSelection::toolName(tool));
    QCOMPARE(map.value(Keys::PageId), board->page()->pageId());
    // The command and the update carry the same map, so a local redo and a receiving board arrive
    // at the same state.
    QCOMPARE(command->redoProperties().first(), map);
    QCOMPARE(object->pen().width(), 6);
    QCOMPARE(object->pen().color().rgb(), QColor(200, 30, 40).rgb());
}

void TstChangeRecording::undoRemovesAndRedoRestoresTheSameObject()
{
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    board->drag(QPoint(50, 60), QPoint(250, 160));
    const QStringList drawn = objectIds(board->page());
    QCOMPARE(drawn.size(), 1);
    // Copied before the undo, as the object is no longer on the page afterwards.
    const QPainterPath path = static_cast<BPath *>(board->page()->objects().first())->path();

    QVERIFY(board->document->undo());
    QVERIFY(board->page()->objects().isEmpty());
    QVERIFY(board->document->redo());
    QCOMPARE(objectIds(board->page()), drawn);
    // Fetched from the page again instead of reusing an earlier pointer; the cast also proves that
    // redo yields a stroke and not some other kind of object.
    auto *restored = dynamic_cast<BPath *>(board->page()->objects().first());
    QVERIFY(restored);
    QCOMPARE(restored->path().elementCount(), path.elementCount());
    QCOMPARE(restored->path().boundingRect(), path.boundingRect());
    // Undo and redo move the stack's index but push nothing, so the count stays at 1.
    QCOMPARE(board->commandCount(), 1);
}

// The counterpart of the pen tap above: a pen tap leaves a dot, but an arrow without length must
// leave no object, no command and no update.
void TstChangeRecording::tapWithALineToolLeavesNothing()
{
    tools->setCurrentTool(ToolSelection::T_LINE_ARROW);
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    board->tap(QPoint(120, 120));
    QVERIFY(board->page()->objects().isEmpty());
    QCOMPARE(board->commandCount(), 0);
    QCOMPARE(updates.size(), 0);
}

// A laser stroke takes one half of the usual road: the other boards are told about it, yet the
// undo stack stays empty.
void TstChangeRecording::laserStrokeIsSentButNeverPushed()
{
    tools->setCurrentTool(ToolSelection::T_PEN_LASER);
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    board->drag(QPoint(100, 100), QPoint(200, 150));
    QCOMPARE(board->commandCount(), 0);
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.first().at(0).value<BPropertiesList>().first().value(Keys::ObjectType),
             QStringLiteral("T_PEN_LASER"));
}

void TstChangeRecording::clearingAPageWithAFadingLaserRecordsTheOthers()
{
    BPath *pen = addFinishedStroke(board->page(), ToolSelection::T_PEN_PEN, {{10, 10}, {90, 40}});
    BPath *laser = addFinishedStroke(board->page(), ToolSelection::T_PEN_LASER, {{10, 80}, {90, 120}});
    // Both ids are saved now, because the strokes leave the page when it is cleared and the checks
    // below need only their ids.
    const QString penId = pen->objectId();
    const QString laserId = laser->objectId();
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    // The request comes as a signal of the shared tool selection, and the board's controller
    // answers it for its current page.
    emit tools->clearPage();

    QVERIFY(board->page()->objects().isEmpty());
    QCOMPARE(board->commandCount(), 1);
    const auto *command = static_cast<const BObjectListUndo *>(board->document->undoStack()->command(0));
    QCOMPARE(command->text(), QStringLiteral("Object removed"));
    // The undo side holds the pen stroke alone, although two objects were removed: a laser stroke
    // is not something undo may bring back.
    QCOMPARE(command->undoProperties().size(), 1);
    QCOMPARE(command->undoProperties().first().value(Keys::ObjectId), penId);
    QCOMPARE(updates.size(), 1);
    const BPropertiesList sent = updates.first().at(0).value<BPropertiesList>();
    // The update still names both strokes, in page order, so that the laser disappears from the
    // other boards as well.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0), BObject::deleteObjectProperties(penId, board->page()->pageId()));
    QCOMPARE(sent.at(1), BObject::deleteObjectProperties(laserId, board->page()->pageId()));

    QVERIFY(board->document->undo());
    QCOMPARE(objectIds(board->page()), QStringList{penId});
}

// Four ways to ask for a record with nothing in it: no selection, an empty list, an empty page to
// clear and an empty list to remove. An empty command would cost the user an undo step that does
// nothing.
void TstChangeRecording::nothingToRecordPushesNoCommand()
{
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    board->controller->requestObjectPropertiesChanged();
    board->controller->requestObjectPropertiesChanged(BObjectList());
    emit tools->clearPage();
    board->controller->removeObjects({});
    QCOMPARE(board->commandCount(), 0);
    QCOMPARE(updates.size(), 0);
}

void TstChangeRecording::draggingTheSelectionRecordsItOnce()
{
    BPath *first = addFinishedStroke(board->page(), ToolSelection::T_PEN_PEN, {{100, 100}, {180, 130}});
    BPath *second = addFinishedStroke(board->page(), ToolSelection::T_PEN_PEN, {{120, 200}, {200, 240}});
    // Records both strokes in one command and makes their present state the known one. Without it
    // the drag below would report whole objects, path included, and not just the new transform.
    board->controller->recordObjectChanges({first, second});
    QCOMPARE(board->commandCount(), 1);

    tools->setCurrentTool(ToolSelection::T_SELECTION);
    QPainterPath area;
    // The area spans 50 to 300 both ways and so encloses both strokes, which lie between (100,
    // 100) and (200, 240).
    area.addRect(QRectF(50, 50, 250, 250));
    board->controller->setSelection(area);
    Selection *frame = board->controller->selection();
    QCOMPARE(frame->selectedObjects().size(), 2);
    QVERIFY(frame->isVisible());

    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    // The press at (140, 115) is the middle of the first stroke, from (100, 100) to (180, 130).
    // The points are scene positions, so toView() converts them; the move is 50 to the right and
    // 30 down, the values checked below.
    board->drag(board->toView({140, 115}), board->toView({190, 145}), 5);

    QCOMPARE(board->commandCount(), 2);
    QCOMPARE(updates.size(), 1);
    const BPropertiesList sent = updates.first().at(0).value<BPropertiesList>();
    QCOMPARE(sent.size(), 2);
    for (const BProperties &map : sent) {
        QVERIFY(map.contains(Keys::Transform));
        // A moved stroke keeps its geometry and changes its transform, so sending the path again
        // would be waste.
        QVERIFY(!map.contains(Keys::Path));
    }
    QCOMPARE(first->graphicsItem()->transform().dx(), 50.0);
    QCOMPARE(first->graphicsItem()->transform().dy(), 30.0);
    QCOMPARE(first->graphicsItem()->opacity(), 1.0);

    // One undo has to put both strokes back, since the drag was recorded as a single command.
    QVERIFY(board->document->undo());
    QCOMPARE(first->graphicsItem()->transform(), QTransform());
    QCOMPARE(second->graphicsItem()->transform(), QTransform());
}

void TstChangeRecording::objectDeletedByUndoLeavesTheSelection()
{
    tools->setCurrentTool(ToolSelection::T_SHAPE_RECTANGLE);
    board->drag(QPoint(100, 100), QPoint(220, 180));
    Selection *frame = board->controller->selection();
    // Finishing a shape leaves it selected with its frame showing, so the undo below removes an
    // object that the frame still holds.
    QCOMPARE(frame->selectedObjects().size(), 1);
    QVERIFY(frame->isVisible());

    QVERIFY(board->document->undo());
    QVERIFY(board->page()->objects().isEmpty());
    QVERIFY(frame->selectedObjects().isEmpty());
    // From here on the frame is used as if nothing had happened. Had it kept the removed object,
    // these calls would reach it; with an empty selection they must do nothing and leave an empty
    // rectangle.
    frame->updateContentRect();
    QVERIFY(frame->contentRect().isNull());
    frame->setPenColor(Qt::blue);
    frame->removeSelectedItems();
    QVERIFY(frame->lastSelectedObjects().isEmpty());
}

void TstChangeRecording::desktopDocumentIsRecordedButNotSent()
{
    BDocument desktop(BDocument::DesktopMode, board->controller);
    // The document is switched first and its page second, so the page shown belongs to the
    // document that records it.
    board->controller->setBoardDocument(&desktop);
    board->controller->setPage(desktop.currentPage());
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    board->drag(QPoint(100, 100), QPoint(150, 170));
    // Counted on the desktop document's own stack, because board->commandCount() belongs to the
    // board's usual document.
    QCOMPARE(desktop.undoStack()->count(), 1);
    QCOMPARE(updates.size(), 0);
    // The desktop document is a local variable, so the controller must let go of its page and of
    // the document itself before this function returns and destroys them.
    board->controller->setPage(nullptr);
    board->controller->setBoardDocument(board->document);
}

// The stroke eraser hands over the old and the new states of the strokes it rubbed out in one list.
void TstChangeRecording::eraserListIsAppliedAndUndoneAsOneStep()
{
    BPath *stroke = addFinishedStroke(board->page(), ToolSelection::T_PEN_PEN, {{10, 10}, {90, 40}});
    const QString id = stroke->objectId();
    const QString pageId = board->page()->pageId();
    // Makes the object forget what it has reported, so properties(0) gives the whole state; undo
    // needs that to build the stroke anew.
    stroke->clearKnownProperties();
    BProperties before = stroke->properties(0);
    // The marks divide one list into two halves: maps with Undo hold the state to return to, maps
    // with Redo the state to apply.
    before.insert(Keys::Undo, QStringLiteral("1"));
    BProperties erased = BObject::deleteObjectProperties(id, pageId);
    erased.insert(Keys::Redo, QStringLiteral("1"));
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    // The list is applied as well as recorded: the stroke is still on the page before this call
    // and gone after it.
    board->controller->setEraserUpdate({before, erased});

    QVERIFY(board->page()->objects().isEmpty());
    QCOMPARE(board->commandCount(), 1);
    QCOMPARE(board->document->undoStack()->command(0)->text(), QStringLiteral("Eraser tool has been used"));
    // This call records without sending; no documentUpdate may come from it.
    QCOMPARE(updates.size(), 0);
    QVERIFY(board->document->undo());
    QCOMPARE(objectIds(board->page()), QStringList{id});
    QVERIFY(board->document->redo());
    QVERIFY(board->page()->objects().isEmpty());
}

// Move, undo, recolour, undo: the stroke keeps the place the first undo gave it.
void TstChangeRecording::undoneStateIsTheBaselineOfTheNextChange()
{
    BPath *stroke = addFinishedStroke(board->page(), ToolSelection::T_PEN_PEN, {{10, 10}, {90, 40}});
    board->controller->recordObjectChanges({stroke});
    const QColor colour = stroke->pen().color();
    // The move to (60, 30) becomes the second command, after the one for the stroke's creation.
    stroke->graphicsItem()->setTransform(QTransform::fromTranslate(60, 30));
    board->controller->recordObjectChanges({stroke});
    QVERIFY(board->document->undo());
    QCOMPARE(stroke->graphicsItem()->transform(), QTransform());

    // The colour is now compared with the state the undo left. If the moved state were still the
    // baseline, this command's undo side would carry the translation by (60, 30), and undoing the
    // colour would move the stroke.
    stroke->setPenColor(QColor(20, 200, 90));
    board->controller->recordObjectChanges({stroke});
    QVERIFY(board->document->undo());
    QCOMPARE(stroke->graphicsItem()->transform(), QTransform());
    QCOMPARE(stroke->pen().color(), colour);

    // Redo is a baseline too: redoing the colour and undoing it again changes only the colour.
    QVERIFY(board->document->redo());
    QCOMPARE(stroke->pen().color(), QColor(20, 200, 90));
    // With the redone colour as baseline, this command differs in width alone, so its undo must
    // keep (20, 200, 90).
    stroke->setPenWidth(9);
    board->controller->recordObjectChanges({stroke});
    QVERIFY(board->document->undo());
    QCOMPARE(stroke->pen().color(), QColor(20, 200, 90));
    QCOMPARE(stroke->graphicsItem()->transform(), QTransform());
}

// Supplies main() with the application object that widgets need. The include after it is required
// because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TstChangeRecording)
#include "tst_changerecording.moc"
