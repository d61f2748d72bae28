// Selecting on the board: a tap takes the topmost object, a lasso takes what its area touches
// (never a laser stroke), and locked objects sit in lock frames that taps and lassos highlight.
#include "boardfixture.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/toolselection.h"

#include <QGraphicsItem>
#include <QTest>

namespace {

// Puts a finished stroke from one point to the other straight on the page, without pen input or a
// call to the controller, so the tests start with an empty command count and no selection. The
// page id is set before addObject hands the stroke to the page; the tests never delete a stroke
// themselves.
BPath *addStroke(BPage *page, int type, const QPointF &from, const QPointF &to, double z = 0)
{
    auto *stroke = new BPath(type);
    QPainterPath path(from);
    path.lineTo(to);
    stroke->setPath(path, false);
    stroke->finishDrawing();
    stroke->setPageId(page->pageId());
    page->addObject(stroke);
    // Set after addObject, so the caller's z is the one that counts from here on. Callers that
    // leave it out get 0, which is enough where strokes do not cross.
    stroke->graphicsItem()->setZValue(z);
    return stroke;
}

QPainterPath rectArea(const QRectF &rect)
{
    QPainterPath area;
    area.addRect(rect);
    return area;
}

// A path whose bounding rectangle has no width and no height. The tests pass it to setSelection
// where they mean a tap, and rectArea where they mean a lasso.
QPainterPath pointPath(const QPointF &point)
{
    QPainterPath path;
    path.moveTo(point);
    path.lineTo(point);
    return path;
}

} // namespace

// Qt Test runs the private slots in the order declared, with init and cleanup around every test
// and every data row. A slot ending in _data is not a test but fills the rows for the one it is
// named after.
class TstSelecting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tapSelectsTheTopmostObject_data();
    void tapSelectsTheTopmostObject();
    void pressOnTheSelectionKeepsIt();
    void pressOnAClickEffectStartsItInsteadOfSelecting();
    void lassoSelectsByAreaSkippingLaserStrokes();
    void lockedObjectsShowTheirLockFrames();
    void lassoSelectsFreeObjectsAndHighlightsLockFrames();
    void tapsToggleALockFrameAndItsBadgeUnlocks();
    void objectRectByHyperlinkIgnoresWebLinks();

private:
    // Made anew in init and deleted in cleanup, so no stroke, selection or lock frame passes from
    // one test to the next.
    Board *board = nullptr;
    ToolSelection *tools = ToolSelection::instance();
};

void TstSelecting::initTestCase()
{
    initProgramSettings();
}

void TstSelecting::init()
{
    board = new Board;
    BoardFixture::setPen(8, Qt::black);
}

// ToolSelection is a single shared instance that outlives the board, so a tool chosen in one test
// would still be set in the next without the reset here.
void TstSelecting::cleanup()
{
    delete board;
    board = nullptr;
    tools->setCurrentTool(ToolSelection::T_NONE);
}

void TstSelecting::tapSelectsTheTopmostObject_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("at zoom 1") << 1.0 << QPoint(0, 0);
    QTest::newRow("at zoom 2, scrolled") << 2.0 << QPoint(40, 25);
}

void TstSelecting::tapSelectsTheTopmostObject()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, scroll);
    board->view->setZoom(zoom, false);
    // Taps are given in scene coordinates and go through toView, so both rows use the same points
    // whatever the zoom and scroll.
    board->view->translate(-scroll.x(), -scroll.y());
    // The strokes form a cross that meets at (200, 150): this one is horizontal with z 1, the next
    // vertical with z 2. A tap on the crossing hits both and must give the vertical one, while
    // (120, 150) lies on the horizontal one alone.
    BPath *lower = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 150}, {300, 150}, 1);
    BPath *upper = addStroke(board->page(), ToolSelection::T_PEN_PEN, {200, 50}, {200, 250}, 2);
    tools->setCurrentTool(ToolSelection::T_SELECTION);

    board->tap(board->toView({200, 150}));

    Selection *frame = board->controller->selection();
    QCOMPARE(frame->selectedObjects(), BObjectList{upper});
    QVERIFY(frame->isVisible());
    QVERIFY(!lower->graphicsItem()->isSelected());
    // A tap on the lower one alone takes it instead.
    board->tap(board->toView({120, 150}));
    QCOMPARE(frame->selectedObjects(), BObjectList{lower});
}

// With two objects selected, a press on one of them must not narrow the selection to that one;
// selectAt returns true and both stay selected.
void TstSelecting::pressOnTheSelectionKeepsIt()
{
    BPath *first = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 100}, {200, 100});
    BPath *second = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 200}, {200, 200});
    // The area runs from 80 to 230 both ways, so it takes in both strokes, which span x 100 to 200
    // at y 100 and y 200.
    board->controller->setSelection(rectArea({80, 80, 150, 150}));
    Selection *frame = board->controller->selection();
    QCOMPARE(frame->selectedObjects().size(), 2);
    QVERIFY(board->controller->selectAt({150, 100}));
    QCOMPARE(frame->selectedObjects(), (BObjectList{first, second}));
}

// A stroke whose effect waits for a click uses up the press: selectAt returns false although the
// point lies on the stroke, and the selection stays empty.
void TstSelecting::pressOnAClickEffectStartsItInsteadOfSelecting()
{
    BPath *stroke = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 100}, {200, 100});
    stroke->ensureSmartAnimation();
    stroke->smartAnimation()->setParameters(BSmartAnimation::FadeOut, 0, BSmartAnimation::Fast,
                                            BSmartAnimation::None, BSmartAnimation::Click);
    QVERIFY(!board->controller->selectAt({150, 100}));
    QVERIFY(board->controller->selection()->selectedObjects().isEmpty());
}

void TstSelecting::lassoSelectsByAreaSkippingLaserStrokes()
{
    BPath *pen = addStroke(board->page(), ToolSelection::T_PEN_PEN, {150, 150}, {250, 180});
    BPath *laser = addStroke(board->page(), ToolSelection::T_PEN_LASER, {150, 220}, {250, 230});
    BPath *outside = addStroke(board->page(), ToolSelection::T_PEN_PEN, {500, 400}, {600, 420});
    tools->setCurrentTool(ToolSelection::T_SELECTION);

    // The lasso is drawn as a press, four moves and a release, going round x 100 to 300 and y 100
    // to 280. The pen and laser strokes both lie inside it, so only the laser's type can keep it
    // out; the third stroke starts at x 500, well outside.
    board->press(board->toView({100, 100}));
    for (const QPointF &p : {QPointF(300, 100), QPointF(300, 280), QPointF(100, 280), QPointF(100, 105)})
        board->move(board->toView(p));
    board->release(board->toView({100, 105}));

    Selection *frame = board->controller->selection();
    // Waits up to five seconds, so the test does not depend on the selection being ready as soon
    // as the release returns.
    QTRY_COMPARE_WITH_TIMEOUT(frame->selectedObjects(), BObjectList{pen}, 5000);
    QVERIFY(!outside->graphicsItem()->isSelected());
    QVERIFY(!frame->selectedObjects().contains(laser));
    // Selecting is not an undoable step, and addStroke goes past the commands too, so the count
    // stays 0.
    QCOMPARE(board->commandCount(), 0);
}

// A page shown again gives its locked objects their lock frames back.
void TstSelecting::lockedObjectsShowTheirLockFrames()
{
    BPath *locked = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 100}, {200, 100});
    BPath *free = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 200}, {200, 200});
    locked->setLocked(true);
    BPage *page = board->page();
    // setLocked alone is not what this test checks: the page is taken off the controller and set
    // again, and the lock frames must come out of that second setPage.
    board->controller->setPage(nullptr);
    board->controller->setPage(page);

    Selection *frame = board->controller->selection();
    const QList<Selection *> lockFrames = frame->lockFrames();
    QCOMPARE(lockFrames.size(), 1);
    QCOMPARE(lockFrames.first()->selectedObjects(), BObjectList{locked});
    QVERIFY(lockFrames.first()->isLockFrame());
    // The lock frame becomes the parent of the locked item, which also loses its selectable flag.
    // The free stroke keeps no parent and the main frame stays empty.
    QCOMPARE(locked->graphicsItem()->parentItem(), lockFrames.first());
    QVERIFY(locked->isLocked());
    QVERIFY(!(locked->graphicsItem()->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!lockFrames.first()->isLockHighlighted());
    QVERIFY(free->graphicsItem()->parentItem() == nullptr);
    QVERIFY(frame->selectedObjects().isEmpty());
}

void TstSelecting::lassoSelectsFreeObjectsAndHighlightsLockFrames()
{
    BPath *a = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 100}, {200, 100});
    BPath *b = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 150}, {200, 150});
    BPath *locked = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 200}, {200, 200});
    locked->setLocked(true);
    // Builds the lock frames for the locked objects in the list directly, without turning the page
    // away and back.
    board->controller->relockObjects(board->page()->objects());
    Selection *frame = board->controller->selection();
    QCOMPARE(frame->lockFrames().size(), 1);

    // The area covers 50 to 250 both ways and so all three strokes. The two free ones become
    // selected; the locked one only gets its frame highlighted and is reported apart, by
    // selectedLockedObjects.
    board->controller->setSelection(rectArea({50, 50, 200, 200}));

    QCOMPARE(frame->selectedObjects(), (BObjectList{a, b}));
    QVERIFY(frame->lockFrames().first()->isLockHighlighted());
    QCOMPARE(frame->selectedLockedObjects(), BObjectList{locked});
}

void TstSelecting::tapsToggleALockFrameAndItsBadgeUnlocks()
{
    BPath *locked = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 200}, {250, 200});
    locked->setLocked(true);
    board->controller->relockObjects(board->page()->objects());
    Selection *frame = board->controller->selection();
    // value(0) gives null for an empty list, so a missing lock frame fails the next check instead
    // of reading past the end.
    Selection *lockFrame = frame->lockFrames().value(0);
    QVERIFY(lockFrame);

    // The first tap highlights the frame and the second clears it. A third, further down,
    // highlights it again, because the badge works only then.
    board->controller->setSelection(pointPath({150, 200}));
    QVERIFY(lockFrame->isLockHighlighted());
    QVERIFY(frame->selectedObjects().isEmpty());
    board->controller->setSelection(pointPath({150, 200}));
    QVERIFY(!lockFrame->isLockHighlighted());

    // The badge sits on the lock frame's top-right corner; not highlighted, it unlocks nothing.
    const QRectF bounds = locked->graphicsItem()->sceneBoundingRect();
    const QPointF badge(bounds.right(), bounds.top());
    // The refusal is tried first, since a successful unlock takes the lock frame away and leaves
    // nothing to refuse.
    QVERIFY(!frame->unlockAtBadge(badge));
    QVERIFY(locked->isLocked());
    board->controller->setSelection(pointPath({150, 200}));
    QVERIFY(frame->unlockAtBadge(badge));
    // Unlocking undoes all that locking did: the frame leaves the list, the item has no parent
    // again and is selected. A second unlock of the same object returns false.
    QVERIFY(!locked->isLocked());
    QVERIFY(frame->lockFrames().isEmpty());
    QCOMPARE(locked->graphicsItem()->parentItem(), nullptr);
    QVERIFY(locked->graphicsItem()->isSelected());
    QVERIFY(!frame->unlockObject(locked));
}

void TstSelecting::objectRectByHyperlinkIgnoresWebLinks()
{
    BPath *web = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 100}, {200, 100});
    web->setHyperlink(QStringLiteral("https://example.org"));
    BPath *anchor = addStroke(board->page(), ToolSelection::T_PEN_PEN, {100, 300}, {200, 320});
    anchor->setHyperlink(QStringLiteral("pos://0,0"));
    // A recognisable value, to show that a failed search leaves the caller's rectangle as it was.
    QRectF rect(1, 2, 3, 4);
    const BObjectList objects = board->page()->objects();
    QVERIFY(!board->controller->findObjectRect(objects, web->objectId(), true, rect));
    QCOMPARE(rect, QRectF(1, 2, 3, 4));
    QVERIFY(board->controller->findObjectRect(objects, anchor->objectId(), true, rect));
    QCOMPARE(rect, anchor->graphicsItem()->sceneBoundingRect());
    QVERIFY(board->controller->findObjectRect(objects, web->objectId(), false, rect));
    QCOMPARE(rect, web->graphicsItem()->sceneBoundingRect());
}

QTEST_MAIN(TstSelecting)
#include "tst_selecting.moc"
