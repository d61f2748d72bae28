// The board view: zoom limits, panning, the page background in each placement, and touch input
// where every finger draws its own stroke.
#include "boardfixture.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/pagebackground.h"
#include "document/toolselection.h"

#include <QSignalSpy>
#include <QTest>
#include <QTouchDevice>

namespace {

// 40 x 30 green with a red 4 x 4 top-left corner, so the placement of the image can be read off
// (a pixel or two away from the page's origin cross).
QPixmap markedImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(0, 200, 0));
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y)
            image.setPixel(x, y, qRgb(255, 0, 0));
    }
    // Pixmaps need a running QGuiApplication, so call this from inside the cases and not from a
    // static initialiser.
    return QPixmap::fromImage(image);
}

// Compares each channel by itself, limits included. With the default of 40 pure red matches a red
// of 215 or more with green and blue up to 40, so the marker's green can never pass for its red.
bool near(QRgb pixel, const QColor &colour, int tolerance = 40)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance &&
           qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

} // namespace

// Drives a real board through zoom calls, mouse drags and touch events, then reads the result from
// the transform, the page's objects, the command count or the pixels of a grabbed viewport. init()
// gives every row a new board and a black pen of width 4, and cleanup() deletes the board and
// resets the tool, because the tool selection outlives it. The touch device is made once for the
// run.
class TstGraphicsView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zoomStaysWithinItsLimits_data();
    void zoomStaysWithinItsLimits();
    void panToolDragsThePageAndDrawsNothing();
    void backgroundIsPaintedInEachPlacement_data();
    void backgroundIsPaintedInEachPlacement();
    void tilesKeepTheirScreenSizeAtEveryZoom_data();
    void tilesKeepTheirScreenSizeAtEveryZoom();
    void strokeOnAZoomedScrolledBoardIsDrawnWhole();
    void everyFingerDrawsItsOwnStroke();
    void mouseIsIgnoredRightAfterTheLastFingerLifts();
    void pinchInPanModeStopsAtTheTopZoom();
    void zoomAfterTheSelectionFrameWentWithItsScene();

private:
    // Owned by the test: made in init(), deleted in cleanup(), and null between rows.
    Board *board = nullptr;
    ToolSelection *tools = ToolSelection::instance();
    QTouchDevice *touchScreen = nullptr;
};

void TstGraphicsView::initTestCase()
{
    initProgramSettings();
    touchScreen = QTest::createTouchDevice();
}

void TstGraphicsView::init()
{
    board = new Board;
    BoardFixture::setPen(4, Qt::black);
}

void TstGraphicsView::cleanup()
{
    // The board goes before the tool is reset, so the change to T_NONE no longer reaches its view.
    delete board;
    board = nullptr;
    tools->setCurrentTool(ToolSelection::T_NONE);
}

void TstGraphicsView::zoomStaysWithinItsLimits_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<double>("expected");
    // 9.95 + 0.1 is 10.05, past the limit; the step is dropped whole and not cut down to 10.
    QTest::newRow("a step past the top limit is dropped") << 9.95 << 0.1 << true << 9.95;
    // The limit itself is still allowed: 9.9 + 0.1 gives 10.0.
    QTest::newRow("a step up to the top limit is taken") << 9.9 << 0.1 << true << 10.0;
    QTest::newRow("a step past the bottom limit is dropped") << 0.55 << -0.1 << true << 0.55;
    QTest::newRow("a step inside the limits is taken") << 1.0 << 0.1 << true << 1.1;
    // Limits hold for steps only, so a caller that sets an absolute zoom has to keep it in range
    // itself.
    QTest::newRow("an absolute zoom is not limited") << 1.0 << 20.0 << false << 20.0;
}

void TstGraphicsView::zoomStaysWithinItsLimits()
{
    QFETCH(double, start);
    QFETCH(double, value);
    QFETCH(bool, relative);
    QFETCH(double, expected);
    GraphicsView *view = board->view;
    // Set as an absolute zoom and before the spy is attached, so the spy sees only the step under
    // test.
    view->setZoom(start, false);
    QSignalSpy changed(view, &GraphicsView::sceneTransformChanged);
    view->setZoom(value, relative);
    QVERIFY(qAbs(view->zoom() - expected) < 1e-9);
    QVERIFY(qAbs(view->transform().m11() - expected) < 1e-9);
    QVERIFY(qAbs(view->transform().m22() - expected) < 1e-9);
    // The handles of the selection are scaled by the inverse of the zoom to keep their size on
    // screen: at zoom 20 the scale is 0.05.
    QVERIFY(qAbs(board->controller->selection()->handleScale() - 1 / expected) < 1e-9);
    // A dropped step must not announce a change, and a taken one announces it once.
    QCOMPARE(changed.size(), qAbs(expected - start) < 1e-9 ? 0 : 1);
}

void TstGraphicsView::panToolDragsThePageAndDrawsNothing()
{
    tools->setCurrentTool(ToolSelection::T_CRUISE);
    QVERIFY(board->view->isPanMode());
    board->drag(QPoint(100, 100), QPoint(150, 130), 5);
    // The page follows the pointer pixel for pixel: from (100, 100) to (150, 130) is a shift of 50
    // and 30.
    QCOMPARE(board->view->transform().dx(), 50.0);
    QCOMPARE(board->view->transform().dy(), 30.0);
    QVERIFY(board->page()->objects().isEmpty());
    // Panning changes the view and not the document, so it leaves nothing to undo.
    QCOMPARE(board->commandCount(), 0);
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QVERIFY(!board->view->isPanMode());
}

void TstGraphicsView::backgroundIsPaintedInEachPlacement_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<QPoint>("greenAt");
    QTest::addColumn<QPoint>("redAt");
    // A point with x = -1 means that the image covers the whole view and no plain background is
    // left to check.
    QTest::addColumn<QPoint>("plainAt");
    // The view is 800 x 600 and shows the scene origin at its top-left corner.
    QTest::newRow("stretched: own size at the page origin")
        << int(BgType::STRETCHED) << QPoint(20, 15) << QPoint(2, 2) << QPoint(60, 15);
    // 40 x 30 grows to 800 x 600, twentyfold, so the red corner covers 80 x 80 pixels and (8, 8)
    // lies well inside it.
    QTest::newRow("stretched over the view")
        << int(BgType::STRETCHED_FORCED) << QPoint(400, 300) << QPoint(8, 8) << QPoint(-1, -1);
    // The next tile down and to the right starts at (40, 30), which puts (42, 32) two pixels into
    // its red corner and (60, 45) in its green middle.
    QTest::newRow("tiled") << int(BgType::TILED) << QPoint(60, 45) << QPoint(42, 32) << QPoint(-1, -1);
    QTest::newRow("untransformed at the view corner")
        << int(BgType::UNTRANSFORMED) << QPoint(20, 15) << QPoint(2, 2) << QPoint(100, 100);
    // Centred in 800 x 600 the image starts at (380, 285), so (383, 288) is the last pixel of its
    // red corner.
    QTest::newRow("centred") << int(BgType::CENTER) << QPoint(400, 300) << QPoint(383, 288)
                             << QPoint(100, 100);
}

void TstGraphicsView::backgroundIsPaintedInEachPlacement()
{
    QFETCH(int, placement);
    QFETCH(QPoint, greenAt);
    QFETCH(QPoint, redAt);
    QFETCH(QPoint, plainAt);
    PageBackground background;
    background.color = QColor(0, 0, 255);
    background.pixmap = markedImage();
    background.placement = qint16(placement);
    board->page()->setBackground(background);
    board->controller->updateCurrentPageBackground();

    // grab() paints the viewport at once, so there is no need to wait for a paint event.
    const QImage shot = board->view->viewport()->grab().toImage();
    QVERIFY(near(shot.pixel(greenAt), QColor(0, 200, 0)));
    QVERIFY(near(shot.pixel(redAt), QColor(255, 0, 0)));
    if (plainAt.x() >= 0)
        QVERIFY(near(shot.pixel(plainAt), QColor(0, 0, 255)));
}

void TstGraphicsView::tilesKeepTheirScreenSizeAtEveryZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("at zoom 0.5") << 0.5;
    QTest::newRow("at zoom 1") << 1.0;
    QTest::newRow("at zoom 2") << 2.0;
}

void TstGraphicsView::tilesKeepTheirScreenSizeAtEveryZoom()
{
    QFETCH(double, zoom);
    PageBackground background;
    background.pixmap = markedImage();
    background.placement = qint16(BgType::TILED);
    board->page()->setBackground(background);
    board->controller->updateCurrentPageBackground();
    board->view->setZoom(zoom, false);

    const QImage shot = board->view->viewport()->grab().toImage();
    // The tile size is in scene units and shrinks as the zoom grows: 80 x 60 at zoom 0.5 and 20 x
    // 15 at zoom 2, which is 40 x 30 on screen both times.
    QCOMPARE(board->view->tileSize(), QSizeF(40 / zoom, 30 / zoom));
    // Each point lies two pixels into a tile, for example 402 = 10 * 40 + 2 and 302 = 10 * 30 + 2.
    // If tiles grew with the zoom, (42, 2) at zoom 2 would fall on image column 21, which is
    // green.
    for (const QPoint &corner : {QPoint(2, 2), QPoint(42, 2), QPoint(82, 32), QPoint(402, 302)})
        QVERIFY2(near(shot.pixel(corner), Qt::red),
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    QVERIFY(near(shot.pixel(20, 15), QColor(0, 200, 0)));
    // Six pixels into the second tile, just outside its 4 x 4 corner, so a corner drawn at double
    // size would be caught.
    QVERIFY(near(shot.pixel(46, 6), QColor(0, 200, 0)));
}

// The drawing buffers cover the screen in scene units; placed for an unscrolled board at zoom 1,
// they would cut off the right part of this stroke.
void TstGraphicsView::strokeOnAZoomedScrolledBoardIsDrawnWhole()
{
    board->view->setZoom(2, false);
    board->view->moveViewportTo(QPointF(500, 400));
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    const QPoint from(60, 300);
    board->press(from);
    // The stroke is current only while it is being drawn, so it is fetched between press and
    // release and kept for the check afterwards.
    auto *stroke = dynamic_cast<BPath *>(board->controller->currentItem());
    QVERIFY(stroke);
    // The case is about the drawing buffers; a stroke that used none would pass without testing
    // them.
    QVERIFY(stroke->usesCache());
    for (int i = 1; i <= 20; ++i)
        board->move(from + QPoint(34 * i, 0));
    // Lets pending updates run before the picture is taken.
    QApplication::processEvents();
    // The stroke runs from x 60 to 60 + 34 * 20 = 740, so all five columns lie on it; the last
    // ones probe the right part.
    const QList<int> inkAt = {80, 250, 400, 560, 720};
    QImage shot = board->view->viewport()->grab().toImage();
    for (int x : inkAt)
        QVERIFY2(near(shot.pixel(x, 300), Qt::black, 60),
                 qPrintable(QStringLiteral("while drawing, x %1").arg(x)));

    board->release(from + QPoint(680, 0));
    // The second round of pixel checks looks at the finished stroke with its cache still valid, so
    // a cut-off buffer would show here too.
    QVERIFY(stroke->isCacheValid());
    shot = board->view->viewport()->grab().toImage();
    for (int x : inkAt)
        QVERIFY2(near(shot.pixel(x, 300), Qt::black, 60),
                 qPrintable(QStringLiteral("after release, x %1").arg(x)));
}

void TstGraphicsView::everyFingerDrawsItsOwnStroke()
{
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QWidget *port = board->view->viewport();
    QTest::touchEvent(port, touchScreen).press(0, QPoint(100, 100), port).press(1, QPoint(400, 100), port);
    for (int i = 1; i <= 5; ++i)
        QTest::touchEvent(port, touchScreen)
            .move(0, QPoint(100 + 20 * i, 100 + 10 * i), port)
            .move(1, QPoint(400, 100 + 30 * i), port);
    // Both strokes are on the page while the fingers still move; their commands are counted only
    // as each finger lifts.
    QCOMPARE(board->page()->objects().size(), 2);
    QCOMPARE(board->view->touchItemCount(), 2);
    QVERIFY(board->view->isTouchActive());

    // Finger 1 is listed as stationary so that the event still holds both touches and only finger
    // 0 ends its stroke.
    QTest::touchEvent(port, touchScreen).release(0, QPoint(200, 150), port).stationary(1);
    QCOMPARE(board->commandCount(), 1);
    QCOMPARE(board->view->touchItemCount(), 1);
    // The remaining finger must go on with its own stroke after the other has gone.
    QTest::touchEvent(port, touchScreen).move(1, QPoint(420, 300), port);
    QTest::touchEvent(port, touchScreen).release(1, QPoint(420, 300), port);
    QCOMPARE(board->commandCount(), 2);
    QCOMPARE(board->view->touchItemCount(), 0);

    const BObjectList strokes = board->page()->objects();
    QRectF first = strokes.at(0)->graphicsItem()->sceneBoundingRect();
    QRectF second = strokes.at(1)->graphicsItem()->sceneBoundingRect();
    // Sorted by their left edge, so the case does not depend on the order of the strokes on the
    // page. Only the copied rectangles are swapped.
    if (first.left() > second.left())
        std::swap(first, second);
    // (150, 125) is halfway along the first finger's line from (100, 100) to (200, 150), and (400,
    // 200) lies on the second finger's way down.
    QVERIFY(first.contains(QPointF(150, 125)));
    QVERIFY(second.contains(QPointF(400, 200)));
    // If points of one finger had gone into the other's stroke, the rectangles would overlap.
    QVERIFY(!first.intersects(second));
}

void TstGraphicsView::mouseIsIgnoredRightAfterTheLastFingerLifts()
{
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QWidget *port = board->view->viewport();
    QTest::touchEvent(port, touchScreen).press(0, QPoint(100, 100), port);
    QTest::touchEvent(port, touchScreen).move(0, QPoint(150, 120), port);
    QTest::touchEvent(port, touchScreen).release(0, QPoint(150, 120), port);
    QCOMPARE(board->page()->objects().size(), 1);

    // Platforms may follow a touch with mouse events made from it; if they were taken too, one
    // touch would draw twice.
    board->drag(QPoint(300, 300), QPoint(400, 350));
    QCOMPARE(board->page()->objects().size(), 1);
    QTest::qWait(100);
    // Still inside the release window, unless a busy machine let it pass already.
    if (board->view->isTouchActive()) {
        board->drag(QPoint(300, 300), QPoint(400, 350));
        QCOMPARE(board->page()->objects().size(), 1);
    }

    // Polls with the event loop running, so the window after the last finger can run out.
    QTRY_VERIFY(!board->view->isTouchActive());
    board->drag(QPoint(300, 300), QPoint(400, 350));
    // The same drag that was ignored before now draws, which shows that the pause and not the drag
    // itself made the difference.
    QCOMPARE(board->page()->objects().size(), 2);
    QCOMPARE(board->commandCount(), 2);
}

void TstGraphicsView::pinchInPanModeStopsAtTheTopZoom()
{
    tools->setCurrentTool(ToolSelection::T_CRUISE);
    QWidget *port = board->view->viewport();
    // The fingers start 20 px apart around x 400, and each step below widens the gap by 14 px.
    QTest::touchEvent(port, touchScreen).press(0, QPoint(390, 300), port).press(1, QPoint(410, 300), port);
    // The two fingers end 580 px apart, 29 times the start: the zoom stops at its last step below 10.
    for (int step = 1; step <= 40; ++step)
        QTest::touchEvent(port, touchScreen)
            .move(0, QPoint(390 - 7 * step, 300), port)
            .move(1, QPoint(410 + 7 * step, 300), port);
    QTest::touchEvent(port, touchScreen)
        .release(0, QPoint(110, 300), port)
        .release(1, QPoint(690, 300), port);
    QVERIFY(board->view->zoom() <= board->view->maxZoom());
    // After step 12 the gap is 20 + 14 * 12 = 188 px, 9.4 times the start; step 13 would make it
    // 202 px, 10.1 times, and is dropped. The lower bound shows that the zoom did grow that far
    // instead of stopping early.
    QVERIFY(board->view->zoom() > 9.0);
    QVERIFY(board->page()->objects().isEmpty());
}

// The frame is an item of a page's scene: deleting the page takes it along, and the view must not
// reach for it afterwards.
void TstGraphicsView::zoomAfterTheSelectionFrameWentWithItsScene()
{
    GraphicsView *view = board->view;
    // A scene of its own takes the place of a page's scene, so it can be deleted without touching
    // the board's page.
    auto *scene = new QGraphicsScene;
    auto *frame = new Selection;
    scene->addItem(frame);
    view->setSelection(frame);
    // Deletes the frame along with the scene, without a call to the view, which was given the
    // frame just before.
    delete scene;
    // Zooming normally passes a new handle scale to the selection, so a pointer kept to the
    // deleted frame would be used here.
    view->setZoom(2.0, false);
    view->resetView();
    QCOMPARE(view->zoom(), 1.0);
}

QTEST_MAIN(TstGraphicsView)
#include "tst_graphicsview.moc"
