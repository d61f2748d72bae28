// Dragging the selection frame's handles: resizes about the opposite anchor, refusals below one
// unit, the rotation with its 45 degree snap, the mirror handles and the opacity of a drag. Every
// drag is one undo step.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"

#include <QGraphicsItem>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

namespace {

// Each test puts a rectangle on a fresh board, selects it and sends pointer events to the
// selection frame's handles, then compares the item's geometry, angle, opacity or signals with
// values worked out by hand. The usual path is addRectangle(), select(), then dragHandle(); the
// order matters, because the drag starts from where the frame shows the handle at that moment.
// Points are computed in scene units and pass through Board::toView() just before they are sent.
// init() and cleanup() renew the board and set the tool and the snap setting, which outlive it.
BPath *addRectangle(BPage *page, const QRectF &rect)
{
    auto *shape = new BPath(ToolSelection::T_SHAPE_RECTANGLE);
    shape->setShapeFromRect(rect);
    shape->finishDrawing();
    shape->setPageId(page->pageId());
    page->addObject(shape);
    return shape;
}

// Scales the offsets of two opposite corners from the anchor, so the anchor itself stays put. For
// (200, 200, 100 x 50) about (300, 250) with both factors 1.1, the top-left becomes (300 - 110,
// 250 - 55) = (190, 195) and the size 110 x 55.
QRectF scaledAbout(const QRectF &r, const QPointF &anchor, double fx, double fy)
{
    const auto map = [&](const QPointF &p) {
        return QPointF(anchor.x() + (p.x() - anchor.x()) * fx, anchor.y() + (p.y() - anchor.y()) * fy);
    };
    // A negative factor would swap the corners; normalized() keeps width and height from going
    // negative.
    return QRectF(map(r.topLeft()), map(r.bottomRight())).normalized();
}

// Compares the four edges one by one with an absolute tolerance in scene units; a difference equal
// to the tolerance already fails.
bool near(const QRectF &a, const QRectF &b, double tolerance = 1e-6)
{
    return qAbs(a.left() - b.left()) < tolerance && qAbs(a.top() - b.top()) < tolerance &&
           qAbs(a.right() - b.right()) < tolerance && qAbs(a.bottom() - b.bottom()) < tolerance;
}

QString text(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The item's own rotation in degrees, clockwise on the screen.
double itemAngle(const QGraphicsItem *item)
{
    // For a turn by a, Qt holds cos a in m11 and sin a in m12. With y pointing down a positive a
    // is clockwise, and a positive scale common to both cancels out in atan2().
    const QTransform t = item->transform();
    double angle = qRadiansToDegrees(std::atan2(t.m12(), t.m11()));
    // atan2() gives -180 to 180, so a turn to -45 is reported as 315. The half degree of slack
    // keeps a rounding error such as -0.1 near 0 instead of making it 359.9.
    return angle < -0.5 ? angle + 360 : angle;
}

} // namespace

class TstSelectionTransforms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handleDrag_data();
    void handleDrag();
    void resizeAndPinchRefuseBelowOneUnit();
    void rotationSnap_data();
    void rotationSnap();
    void mirrorHandlesAskForTheirFlip();
    void dragRestoresEachObjectsOpacity();

private:
    Selection *select(BObject *object);
    void dragHandle(int handle, const QPointF &delta, int steps = 1);

    // Valid from init() to cleanup() only, so no shape or undo step passes from one data row to
    // the next.
    Board *board = nullptr;
    // One shared instance that survives the board, which is why the tool is set on both sides of
    // each test.
    ToolSelection *tools = ToolSelection::instance();
};

void TstSelectionTransforms::initTestCase()
{
    initProgramSettings();
}

void TstSelectionTransforms::init()
{
    board = new Board;
    BoardFixture::setPen(2, Qt::black);
    tools->setCurrentTool(ToolSelection::T_SELECTION);
    // rotationSnap() changes this shared setting, so each row starts from a known value.
    Settings::instance()->setRotationSnap(true);
}

void TstSelectionTransforms::cleanup()
{
    delete board;
    board = nullptr;
    tools->setCurrentTool(ToolSelection::T_NONE);
    Settings::instance()->setRotationSnap(true);
}

// The object is on the board and recorded, as a drawn one would be; then it is selected.
Selection *TstSelectionTransforms::select(BObject *object)
{
    // This recording is the first command on the undo stack; a test that then makes one drag
    // expects a count of 2.
    board->controller->recordObjectChanges({object});
    Selection *frame = board->controller->selection();
    // The frame is emptied first so that it holds this object alone, and so that a second call for
    // the same object takes up its changed geometry.
    frame->removeSelectedItems();
    frame->addObject(object);
    return frame;
}

// The delta is in scene units: both ends are mapped to the view separately. The object must be in
// the frame already, since the start is the centre of the handle as it is now.
void TstSelectionTransforms::dragHandle(int handle, const QPointF &delta, int steps)
{
    Selection *frame = board->controller->selection();
    const QPointF from = frame->handleRect(handle).center();
    board->drag(board->toView(from), board->toView(from + delta), steps);
}

void TstSelectionTransforms::handleDrag_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("delta");
    // Factors of the Part's table: corners scale both axes by the horizontal factor.
    QTest::addColumn<QString>("anchor");
    // dx and dy are the part of the drag that should count, not a copy of delta. The bottom-right
    // row moves 7 down yet has a dy of 0, because a corner ignores vertical motion.
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    // With xOnly and yOnly both false the handle is a corner, and the height takes the factor of
    // the width.
    QTest::addColumn<bool>("xOnly");
    QTest::addColumn<bool>("yOnly");
    QTest::newRow("top-left 10 left grows both axes about the bottom-right")
        << int(Selection::TopLeft) << QPointF(-10, 0) << "bottomRight" << -10.0 << 0.0 << false << false;
    QTest::newRow("top-left 10 up changes nothing")
        << int(Selection::TopLeft) << QPointF(0, -10) << "bottomRight" << 0.0 << 0.0 << false << false;
    QTest::newRow("bottom-right 20 right and 7 down grows about the top-left")
        << int(Selection::BottomRight) << QPointF(20, 7) << "topLeft" << 20.0 << 0.0 << false << false;
    QTest::newRow("bottom-left 10 left grows about the top-right")
        << int(Selection::BottomLeft) << QPointF(-10, 5) << "topRight" << -10.0 << 0.0 << false << false;
    QTest::newRow("top middle 10 up grows the height about the bottom edge")
        << int(Selection::TopMiddle) << QPointF(4, -10) << "bottomLeft" << 0.0 << -10.0 << false << true;
    QTest::newRow("bottom middle 12 down grows the height about the top edge")
        << int(Selection::BottomMiddle) << QPointF(0, 12) << "topLeft" << 0.0 << 12.0 << false << true;
    QTest::newRow("left middle 10 right shrinks the width about the right edge")
        << int(Selection::LeftMiddle) << QPointF(10, 3) << "topRight" << 10.0 << 0.0 << true << false;
    QTest::newRow("right middle 30 right in three steps grows the width about the left edge")
        << int(Selection::RightMiddle) << QPointF(30, 0) << "topLeft" << 30.0 << 0.0 << true << false;
}

void TstSelectionTransforms::handleDrag()
{
    QFETCH(int, handle);
    QFETCH(QPointF, delta);
    QFETCH(QString, anchor);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, xOnly);
    QFETCH(bool, yOnly);
    BPath *shape = addRectangle(board->page(), QRectF(200, 200, 100, 50));
    Selection *frame = select(shape);
    const QRectF before = frame->selectedObjectsRect();
    // The anchor column must use exactly these keys: value() returns (0, 0) for an unknown name,
    // which would scale about the scene's origin.
    const QHash<QString, QPointF> anchors = {{"topLeft", before.topLeft()},
                                             {"topRight", before.topRight()},
                                             {"bottomLeft", before.bottomLeft()},
                                             {"bottomRight", before.bottomRight()}};
    // Dragging a left or top handle away from the anchor grows the selection.
    const bool leftOrTop = handle == Selection::TopLeft || handle == Selection::BottomLeft ||
                           handle == Selection::LeftMiddle || handle == Selection::TopMiddle;
    // The sign is turned for left and top handles. With a width of 100, the top-left handle moved
    // by -10 gives 1 + 10 / 100 = 1.1, and the left middle handle moved by 10 gives 0.9.
    const double fx = yOnly ? 1 : 1 + (leftOrTop ? -dx : dx) / before.width();
    // A corner reuses fx. A top or bottom handle works from the height instead: 10 up on a height
    // of 50 gives 1.2.
    const double fy = xOnly ? 1 : (yOnly ? 1 + (leftOrTop ? -dy : dy) / before.height() : fx);
    const QRectF expected = scaledAbout(before, anchors.value(anchor), fx, fy);

    // Three moves must end at the same size as one move of the full distance, so factors may not
    // pile up from step to step.
    dragHandle(handle, delta, handle == Selection::RightMiddle ? 3 : 1);

    const QRectF after = shape->graphicsItem()->sceneBoundingRect();
    QVERIFY2(near(after, expected, 1e-3), qPrintable(text(after) + " expected " + text(expected)));
    // One command from select() and one from the drag, however many moves it had.
    QCOMPARE(board->commandCount(), 2);
    QVERIFY(board->document->undo());
    // A single undo takes back the drag but not the recording, so the shape is still there at its
    // first size.
    QVERIFY(near(shape->graphicsItem()->sceneBoundingRect(), before));
}

void TstSelectionTransforms::resizeAndPinchRefuseBelowOneUnit()
{
    BPath *shape = addRectangle(board->page(), QRectF(200, 200, 100, 50));
    Selection *frame = select(shape);

    // A handle dragged far across the opposite edge leaves the selection one unit wide, unflipped.
    const QRectF before = frame->selectedObjectsRect();
    // Taken literally, the factor for a width of 100 would be 1 - 1000 / 100 = -9, a mirrored
    // shape nine times as wide.
    dragHandle(Selection::RightMiddle, QPointF(-1000, 0));
    QRectF after = shape->graphicsItem()->sceneBoundingRect();
    QVERIFY2(qAbs(after.width() - 1) < 1e-6, qPrintable(text(after)));
    QVERIFY(qAbs(after.left() - before.left()) < 1e-6);
    // A mirrored item can have the same bounding rectangle, so the sign of the x factor is checked
    // on its own.
    QVERIFY(shape->graphicsItem()->transform().m11() > 0);

    // An object half a unit high refuses every step with a y factor below 2, horizontal ones too.
    QGraphicsItem *item = shape->graphicsItem();
    // The transform and the scales kept in the item's data are separate, so both are cleared
    // before the flat shape is set up.
    item->setTransform(QTransform());
    item->setData(ToolSelection::ID_SCALEX, QVariant());
    item->setData(ToolSelection::ID_SCALEY, QVariant());
    const QRectF bounds = item->sceneBoundingRect();
    // The factor follows from the measured height: a height of 50 would need 0.01 to come out at
    // half a unit.
    item->setTransform(QTransform::fromScale(1, 0.5 / bounds.height()));
    // setTransform() does not touch the item's data, so the stored y scale is written by hand.
    item->setData(ToolSelection::ID_SCALEY, 1.0);
    frame = select(shape);
    const QRectF flat = item->sceneBoundingRect();
    // The limits tried below hold only for a height of exactly half a unit, so the setup is
    // checked first.
    QVERIFY(qAbs(flat.height() - 0.5) < 1e-9);
    const QTransform flatTransform = item->transform();
    // The width would grow, but the y factor stays 1 and leaves the height at 0.5, so the whole
    // step is refused.
    dragHandle(Selection::RightMiddle, QPointF(40, 0));
    QCOMPARE(item->transform(), flatTransform);
    // 0.5 x 1.5 = 0.75 is still under one unit: scaleBy() returns false and leaves the transform
    // as it was.
    QVERIFY(!frame->scaleBy(1.5));
    QCOMPARE(item->transform(), flatTransform);
    // 0.5 x 2.5 = 1.25 is past the limit, so the same call is now accepted.
    QVERIFY(frame->scaleBy(2.5));
    QVERIFY(qAbs(item->sceneBoundingRect().height() - 1.25) < 1e-6);
}

void TstSelectionTransforms::rotationSnap_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<int>("clockwise");
    QTest::addColumn<double>("angle");
    QTest::newRow("snap off: the objects follow the pointer") << false << 30 << 30.0;
    QTest::newRow("snap on: within 5 degrees of the start nothing turns") << true << 4 << 0.0;
    // The 5 degrees spent leaving the window are not made up later: 20 degrees of pointer motion
    // turn the object by 15.
    QTest::newRow("snap on: past the window the objects follow the pointer's motion") << true << 20 << 15.0;
    QTest::newRow("snap on: near 45 degrees they jump to 45") << true << 42 << 45.0;
    // The turn ends at -45, which itemAngle() reports as 315.
    QTest::newRow("snap on: counter-clockwise to 47 degrees jumps to 315") << true << -47 << 315.0;
}

// The pointer goes round the frame's centre in whole-degree steps from the rotate handle.
void TstSelectionTransforms::rotationSnap()
{
    QFETCH(bool, snap);
    QFETCH(int, clockwise);
    QFETCH(double, angle);
    Settings::instance()->setRotationSnap(snap);
    BPath *shape = addRectangle(board->page(), QRectF(300, 250, 120, 60));
    Selection *frame = select(shape);
    const QPointF centre = frame->contentRect().center();
    const QPointF start = frame->handleRect(Selection::Rotate).center();
    const QLineF spoke(centre, start);

    board->press(board->toView(start));
    // The press alone starts the rotation; no move is needed first.
    QVERIFY(frame->isRotating());
    const int step = clockwise < 0 ? -1 : 1;
    QPointF at = start;
    // The end value is one step past the target so that the target itself is visited: for -47 the
    // loop runs from -1 to -47 and stops at -48.
    for (int turned = step; turned != clockwise + step; turned += step) {
        // Each position is made from the untouched spoke, so rounding does not add up over the
        // turn.
        QLineF line = spoke;
        // QLineF angles grow counter-clockwise, so a clockwise turn is subtracted. setAngle()
        // keeps the length, which holds the pointer on one circle.
        line.setAngle(spoke.angle() - turned);
        at = line.p2();
        board->move(board->toView(at));
    }
    board->release(board->toView(at));

    // Whole-unit pointer positions make a free turn exact to about a degree; a snap is exact.
    QVERIFY2(qAbs(itemAngle(shape->graphicsItem()) - angle) < 1.5,
             qPrintable(QString::number(itemAngle(shape->graphicsItem()))));
    QCOMPARE(board->commandCount(), 2);
}

void TstSelectionTransforms::mirrorHandlesAskForTheirFlip()
{
    BPath *shape = addRectangle(board->page(), QRectF(250, 200, 100, 80));
    Selection *frame = select(shape);
    frame->setMirrorMode(true);
    QVERIFY(frame->isMirrorMode());
    const QRectF content = frame->contentRect();
    // Walks the ids by number, so the mirror handles must stay next to each other in the enum,
    // from MirrorUp to MirrorLeft. Graphics items are painted and hit within their bounding
    // rectangle, so a handle outside it would be cut off or miss its clicks.
    for (int id = Selection::MirrorUp; id <= Selection::MirrorLeft; ++id)
        QVERIFY(frame->boundingRect().contains(frame->handleRect(id)));
    QVERIFY(frame->handleRect(Selection::MirrorUp).bottom() <= content.top() + 1e-9);
    QVERIFY(frame->handleRect(Selection::MirrorLeft).right() <= content.left() + 1e-9);

    // The badges are pictures, not empty squares.
    const QImage shot = board->view->viewport()->grab().toImage();
    const QRect up = board->view->mapFromScene(frame->handleRect(Selection::MirrorUp)).boundingRect();
    // Counts pixels with a red value under 200, which leaves out white. More than a tenth of the
    // area must count: a 30 x 30 badge needs over 90.
    int coloured = 0;
    for (int x = up.left(); x <= up.right(); ++x) {
        for (int y = up.top(); y <= up.bottom(); ++y)
            coloured += qRed(shot.pixel(x, y)) < 200 ? 1 : 0;
    }
    QVERIFY2(coloured > up.width() * up.height() / 10, qPrintable(QString::number(coloured)));

    QSignalSpy up2(frame, &Selection::mirroredUp);
    QSignalSpy right(frame, &Selection::mirroredRight);
    // The tap must raise the signal of its own handle only, and the mode stays on for another
    // flip.
    board->tap(board->toView(frame->handleRect(Selection::MirrorRight).center()));
    QCOMPARE(right.size(), 1);
    QCOMPARE(up2.size(), 0);
    QVERIFY(frame->isMirrorMode());
    // A press anywhere else on the frame leaves the mode.
    board->tap(board->toView(frame->contentRect().center()));
    QVERIFY(!frame->isMirrorMode());

    frame->setReversalMode(true);
    QSignalSpy vertical(frame, &Selection::reversalVertical);
    board->tap(board->toView(frame->handleRect(Selection::ReversalVertical).center()));
    QCOMPARE(vertical.size(), 1);
}

void TstSelectionTransforms::dragRestoresEachObjectsOpacity()
{
    BPath *faint = addRectangle(board->page(), QRectF(200, 200, 60, 60));
    BPath *solid = addRectangle(board->page(), QRectF(300, 200, 60, 60));
    faint->graphicsItem()->setOpacity(0.5);
    board->controller->recordObjectChanges({faint, solid});
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    frame->addObject(faint);
    frame->addObject(solid);
    // The content's centre is at about x 280, in the gap between the shapes, so the press lands on
    // the frame and not on either object.
    const QPointF from = frame->contentRect().center();

    board->press(board->toView(from));
    // The drag multiplies what the object already had: 0.5 x 0.8 = 0.4. The frame itself goes from
    // 1 to 0.8.
    QVERIFY(qAbs(faint->graphicsItem()->opacity() - 0.4) < 1e-9);
    QVERIFY(qAbs(frame->opacity() - 0.8) < 1e-9);
    for (int i = 1; i <= 4; ++i)
        board->move(board->toView(from + QPointF(10 * i, 5 * i)));
    board->release(board->toView(from + QPointF(40, 20)));

    // The two objects began with different values, so putting one common opacity back would fail
    // here.
    QCOMPARE(faint->graphicsItem()->opacity(), 0.5);
    QCOMPARE(solid->graphicsItem()->opacity(), 1.0);
    QCOMPARE(frame->opacity(), 1.0);
    // The moves are measured from the press and end at (40, 20); the result is one plain
    // translation.
    QCOMPARE(faint->graphicsItem()->transform(), QTransform::fromTranslate(40, 20));
    QCOMPARE(board->commandCount(), 2);
}

QTEST_MAIN(TstSelectionTransforms)
#include "tst_selectiontransforms.moc"
