// One half of the split screen: its own tools, page, document and undo history, the same drawing,
// erasing, removing and filling as the main board, and nothing of it reaching the class.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/boardpanels.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/splitview.h"
#include "board/splitviewcontroller.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

// A half as the split screen makes it, shown in a window of its own.
struct Half
{
    // Pointer events and coordinates need a shown viewport. A failure only warns, because a QTest
    // check would return from this constructor and not from the test.
    Half()
    {
        view.resize(600, 500);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("Half: the half was never shown");
    }
    ToolSelection *tools() const { return view.controller()->tools(); }
    BDocument *document() const { return view.documentManager()->currentDocument(); }
    BPage *page() const { return document()->currentPage(); }
    // Counts undone steps too, as long as they can be redone; after an undo the stack's index
    // changes and this number does not.
    int steps() const { return document()->undoStack()->count(); }
    QWidget *viewport() const { return view.view()->viewport(); }
    QPoint toView(const QPointF &scene) const { return view.view()->mapFromScene(scene); }
    // Sets width and colour together with the tool; the other parameters take their defaults,
    // whatever was set before.
    void use(int tool, int width = 4, const QColor &colour = Qt::black)
    {
        ToolSelection::ToolParams params;
        params.width = width;
        params.color = colour;
        tools()->setCurrentParams(params);
        tools()->setCurrentTool(tool);
    }
    void draw(const QPointF &from, const QPointF &to)
    {
        BoardFixture::drag(viewport(), toView(from), toView(to));
    }
    // A press and a release on one pixel with no move between them.
    void tap(const QPointF &at)
    {
        BoardFixture::press(viewport(), toView(at));
        BoardFixture::release(viewport(), toView(at));
    }
    // Collects the BPath objects of the current page and skips other kinds. Drawn shapes such as
    // rectangles are BPath objects too.
    QList<BPath *> strokes() const
    {
        QList<BPath *> found;
        for (BObject *object : page()->objects()) {
            if (auto *stroke = dynamic_cast<BPath *>(object))
                found.append(stroke);
        }
        return found;
    }

    SplitView view;
};

} // namespace

// The tests create their halves on the stack beside the main board from init(), so the halves are
// gone before cleanup() deletes it. Most checks count objects and undo steps on both sides of an
// action, to show that it took effect in one half and nowhere else.
class TstSplitViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void halvesStartWithSelectionToolsOfTheirOwn();
    void strokeStaysInTheHalfItIsDrawnIn();
    void undoInOneHalfLeavesTheOtherAlone();
    void lineEraserCutsStrokesOfAHalf();
    void removalsInAHalfCanBeUndone_data();
    void removalsInAHalfCanBeUndone();
    void toolsWithoutObjectsCreateNothing_data();
    void toolsWithoutObjectsCreateNothing();
    void borderFillGivesTheShapeUnderThePointItsColour();
    void releaseWhileTheTextBarIsShownChangesNothing();
    void nothingOfAHalfReachesTheClass();

private:
    std::unique_ptr<Board> m_board;
};

void TstSplitViewController::initTestCase()
{
    // Registered by name so that signals carrying this type can be queued or recorded by a signal
    // spy.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstSplitViewController::init()
{
    // The main board underneath, whose tools, page and class traffic the halves must not touch.
    m_board = std::make_unique<Board>();
    // The shared tool selection gets a known tool, so a half that wrote to it would be noticed.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_SELECTION);
}

void TstSplitViewController::cleanup()
{
    m_board.reset();
}

void TstSplitViewController::halvesStartWithSelectionToolsOfTheirOwn()
{
    Half left;
    Half right;
    QVERIFY(left.tools() != ToolSelection::instance());
    QVERIFY(left.tools() != right.tools());
    QCOMPARE(int(left.tools()->currentTool()), int(ToolSelection::T_SELECTION));
    QCOMPARE(int(right.tools()->currentTool()), int(ToolSelection::T_SELECTION));

    // Red is used for the half alone, so finding it in the shared parameters would mean that they
    // had leaked.
    left.use(ToolSelection::T_PEN_PEN, 9, Qt::red);
    QCOMPARE(int(right.tools()->currentTool()), int(ToolSelection::T_SELECTION));
    QCOMPARE(int(ToolSelection::instance()->currentTool()), int(ToolSelection::T_SELECTION));
    QVERIFY(ToolSelection::instance()->currentParams().color != QColor(Qt::red));
}

void TstSplitViewController::strokeStaysInTheHalfItIsDrawnIn()
{
    Half left;
    Half right;
    // Both pens are set before either stroke is drawn. If the halves shared their parameters, the
    // left stroke would come out blue and 3 wide.
    left.use(ToolSelection::T_PEN_PEN, 6, Qt::red);
    right.use(ToolSelection::T_PEN_PEN, 3, Qt::blue);

    left.draw(QPointF(100, 100), QPointF(300, 200));
    QCOMPARE(left.strokes().size(), 1);
    QCOMPARE(right.page()->objects().size(), 0);
    QCOMPARE(m_board->page()->objects().size(), 0);
    QCOMPARE(left.steps(), 1);
    QCOMPARE(right.steps(), 0);
    QCOMPARE(m_board->commandCount(), 0);

    right.draw(QPointF(120, 300), QPointF(320, 250));
    QCOMPARE(right.strokes().size(), 1);
    QCOMPARE(left.strokes().size(), 1);
    // Each half drew with the pen it was given.
    QCOMPARE(left.strokes().first()->pen().color(), QColor(Qt::red));
    QCOMPARE(left.strokes().first()->pen().width(), 6);
    QCOMPARE(right.strokes().first()->pen().color(), QColor(Qt::blue));
    QCOMPARE(right.strokes().first()->pen().width(), 3);
}

void TstSplitViewController::undoInOneHalfLeavesTheOtherAlone()
{
    Half left;
    Half right;
    left.use(ToolSelection::T_PEN_PEN);
    right.use(ToolSelection::T_PEN_PEN);
    left.draw(QPointF(100, 100), QPointF(300, 200));
    right.draw(QPointF(100, 100), QPointF(300, 200));
    // The two strokes have the same coordinates, so only their ids tell them apart.
    const QString leftId = left.strokes().first()->objectId();
    const QString rightId = right.strokes().first()->objectId();

    QVERIFY(left.document()->undo());
    QVERIFY(left.strokes().isEmpty());
    QCOMPARE(right.strokes().size(), 1);
    QCOMPARE(right.strokes().first()->objectId(), rightId);
    QCOMPARE(right.steps(), 1);
    // The count would still be 1 after a wrong undo here; the index would drop to 0, so it is
    // checked as well.
    QCOMPARE(right.document()->undoStack()->index(), 1);

    QVERIFY(left.document()->redo());
    QCOMPARE(left.strokes().size(), 1);
    // Redo must bring back the stroke under its old id, not a new one.
    QCOMPARE(left.strokes().first()->objectId(), leftId);
}

void TstSplitViewController::lineEraserCutsStrokesOfAHalf()
{
    Half half;
    half.use(ToolSelection::T_PEN_PEN);
    half.draw(QPointF(100, 200), QPointF(500, 200));
    const QString sourceId = half.strokes().first()->objectId();

    half.use(ToolSelection::T_ERASER_LINE, 20);
    // The path crosses the line y = 200 at x = 300, the middle of the stroke, and leaves a piece
    // on either side.
    half.draw(QPointF(290, 140), QPointF(310, 260));

    const QList<BPath *> pieces = half.strokes();
    QCOMPARE(pieces.size(), 2);
    // Both pieces keep the id of the stroke they were cut from.
    for (BPath *piece : pieces)
        QCOMPARE(piece->animationEraserParent(), sourceId);
    // Taking out the stroke and adding its two pieces is a single step, so one undo restores it.
    QCOMPARE(half.steps(), 2);
    const QUndoStack *stack = half.document()->undoStack();
    QCOMPARE(stack->command(1)->text(), QStringLiteral("Eraser tool has been used"));

    QVERIFY(half.document()->undo());
    QCOMPARE(half.strokes().size(), 1);
    QCOMPARE(half.strokes().first()->objectId(), sourceId);
}

void TstSplitViewController::removalsInAHalfCanBeUndone_data()
{
    QTest::addColumn<bool>("clearPage");
    QTest::newRow("clearing the page") << true;
    QTest::newRow("select and delete around the stroke") << false;
}

void TstSplitViewController::removalsInAHalfCanBeUndone()
{
    QFETCH(bool, clearPage);
    Half half;
    half.use(ToolSelection::T_PEN_PEN);
    half.draw(QPointF(150, 150), QPointF(250, 150));
    BPath *stroke = half.strokes().first();
    const QString id = stroke->objectId();
    // Taken before the stroke is moved: it serves to place the loop below and to check the last
    // undo.
    const QRectF bounds = stroke->sceneBoundingRect();
    // A later change too: undoing it after the removal must find the stroke whole.
    stroke->setTransform(QTransform::fromTranslate(20, 30));
    // setTransform() alone records nothing; this request makes the move the second step.
    half.view.controller()->requestObjectPropertiesChanged(stroke);
    QCOMPARE(half.steps(), 2);

    if (clearPage) {
        emit half.tools()->clearPage();
    } else {
        half.use(ToolSelection::T_ERASER_SELECTDELETE);
        // The stroke now lies (20, 30) away from the saved bounds, so the loop is shifted by the
        // same amount.
        const QPointF corner = bounds.topLeft() + QPointF(20, 30);
        // a, b, c and d are the corners of a box 20 units outside the stroke on every side.
        const QPoint a = half.toView(corner - QPointF(20, 20));
        const QPoint b = half.toView(corner + QPointF(bounds.width() + 20, -20));
        const QPoint c = half.toView(corner + QPointF(bounds.width() + 20, bounds.height() + 20));
        const QPoint d = half.toView(corner + QPointF(-20, bounds.height() + 20));
        BoardFixture::press(half.viewport(), a);
        // The last move returns to a, which closes the loop round the stroke.
        for (const QPoint &to : {b, c, d, a})
            BoardFixture::move(half.viewport(), to);
        BoardFixture::release(half.viewport(), a);
    }
    QVERIFY(half.strokes().isEmpty());
    // Drawing, moving and removing are one step each, and both ways of removing give the step the
    // same text.
    QCOMPARE(half.steps(), 3);
    QCOMPARE(half.document()->undoStack()->command(2)->text(), QStringLiteral("Object removed"));

    QVERIFY(half.document()->undo());
    QCOMPARE(half.strokes().size(), 1);
    QCOMPARE(half.strokes().first()->objectId(), id);
    // The stroke has to return with its later move, or the next undo would shift it from the wrong
    // place.
    QCOMPARE(half.strokes().first()->transform(), QTransform::fromTranslate(20, 30));
    QVERIFY(half.document()->undo());
    QCOMPARE(half.strokes().first()->sceneBoundingRect(), bounds);
}

void TstSplitViewController::toolsWithoutObjectsCreateNothing_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("the polygon waits for its clicks") << int(ToolSelection::T_SHAPE_POLYGON);
    QTest::newRow("a chart stroke waits for recognition") << int(ToolSelection::T_ANNOSCRIPT_PIE_CHART);
    QTest::newRow("a scratch card") << int(ToolSelection::T_SCRATCHCARD);
    QTest::newRow("a vote") << int(ToolSelection::T_VOTE);
}

void TstSplitViewController::toolsWithoutObjectsCreateNothing()
{
    QFETCH(int, tool);
    Half half;
    half.use(tool);
    // The half has the tool selected, but one tap may not leave an object or an undo step behind.
    half.tap(QPointF(200, 200));
    QVERIFY(half.page()->objects().isEmpty());
    QCOMPARE(half.steps(), 0);
}

void TstSplitViewController::borderFillGivesTheShapeUnderThePointItsColour()
{
    Half half;
    half.use(ToolSelection::T_SHAPE_RECTANGLE, 4, Qt::black);
    half.draw(QPointF(100, 100), QPointF(300, 250));
    QCOMPARE(half.page()->objects().size(), 1);
    BObject *shape = half.page()->objects().first();
    // With the frame empty, the tap meets the shape itself and not a selection lying over it.
    half.view.controller()->selection()->removeSelectedItems();
    // Counted here, so that the checks below look only at what the fills add.
    const int steps = half.steps();

    half.use(ToolSelection::T_FILL_BORDER, 4, Qt::green);
    // On the outline: an unfilled shape is only its border.
    half.tap(QPointF(200, 100));
    QCOMPARE(shape->pen().color(), QColor(Qt::green));
    QCOMPARE(half.steps(), steps + 1);

    // Off every object nothing changes and nothing is recorded.
    half.use(ToolSelection::T_FILL_BORDER, 4, Qt::red);
    // Well outside the rectangle, which ends at (300, 250). The new colour is red, so a fill that
    // still reached the shape would show.
    half.tap(QPointF(500, 450));
    QCOMPARE(shape->pen().color(), QColor(Qt::green));
    QCOMPARE(half.steps(), steps + 1);
}

void TstSplitViewController::releaseWhileTheTextBarIsShownChangesNothing()
{
    Half half;
    // The half's menu picks its first tool when it is made: wait for it before choosing one.
    QTRY_VERIFY_WITH_TIMEOUT(half.view.menu(), 10000);
    half.use(ToolSelection::T_TEXT);
    // The bar can be null until it is first needed, so it is tested before its widget is asked.
    const auto barShown = [&half] {
        BoardPanels::TextEditor *bar = half.view.controller()->selection()->textEditUi();
        return bar && bar->widget()->isVisible();
    };
    half.tap(QPointF(100, 100));
    Selection *frame = half.view.controller()->selection();
    QTRY_VERIFY_WITH_TIMEOUT(barShown(), 5000);
    // Taken once the bar is up, so whatever opening the edit recorded is not counted against the
    // drag.
    const int steps = half.steps();
    const BObjectList editing = frame->selectedObjects();
    QCOMPARE(editing.size(), 1);
    // The bounding rectangle is in the frame's own coordinates, while draw() expects scene points.
    const QPointF inside = frame->mapToScene(frame->boundingRect().center());

    // Typed words, then a drag over them in the text being edited: the release goes on to the
    // text, and the typing becomes a step only when the edit ends.
    QTest::keyClicks(half.viewport(), QStringLiteral("abc"));
    half.draw(inside - QPointF(20, 0), inside + QPointF(20, 0));
    QCOMPARE(half.steps(), steps);
    QVERIFY(barShown());
    QVERIFY(frame->isTextEditMode());
    // The same object is still in the frame: the drag neither ended the edit nor selected
    // something else.
    QCOMPARE(frame->selectedObjects(), editing);
}

void TstSplitViewController::nothingOfAHalfReachesTheClass()
{
    // Starts listening before the half exists, so traffic caused by creating it would be caught
    // too.
    QSignalSpy sent(m_board->controller, &ViewController::documentUpdate);
    Half half;
    half.use(ToolSelection::T_PEN_PEN);
    half.draw(QPointF(100, 200), QPointF(500, 200));
    half.use(ToolSelection::T_ERASER_LINE, 20);
    half.draw(QPointF(300, 150), QPointF(300, 250));
    half.document()->addPage(QString(), QStringLiteral("Default"));
    emit half.tools()->clearPage();
    // Shows that the half's work did change its document; without this, no signals could simply
    // mean that nothing had happened.
    QVERIFY(half.view.documentManager()->isModified());
    QCOMPARE(sent.size(), 0);
    QCOMPARE(m_board->commandCount(), 0);
}

QTEST_MAIN(TstSplitViewController)
#include "tst_splitviewcontroller.moc"
