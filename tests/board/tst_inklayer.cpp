// The board view's settled-ink layer: whatever happens on the page, the view shows the same
// picture as when it paints every object itself, and an unchanged frame renders nothing again. A
// zoom or a pan by part of a pixel shows the layer transformed at once and renders it again when
// the view is idle: once it has, the picture is the same as well. A page of many strokes, drawn
// on several threads, shows what a twin page painted stroke by stroke shows.
#include "boardfixture.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

enum Scenario {
    Unchanged,
    StrokeBeingDrawn,
    MiddleStrokeDeletedAndUndone,
    SelectedStrokeMoved,
    MoveUndone,
    ErasedInPartAndUndone,
    StrokeAddedAndUndone
};
enum WhileAway { NothingChanged, StrokeAdded, StrokeRemoved, ZoomedMeanwhile };
enum ViewChange {
    ZoomIn,
    ZoomOut,
    ZoomSteps,
    ZoomThenDelete,
    ZoomThenAdd,
    ZoomThenPan,
    PanWholePixels,
    PanPartOfAPixel,
    Scrolled
};

// The largest difference of any colour channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            largest = qMax(largest, qAbs(qRed(l[x]) - qRed(r[x])));
            largest = qMax(largest, qAbs(qGreen(l[x]) - qGreen(r[x])));
            largest = qMax(largest, qAbs(qBlue(l[x]) - qBlue(r[x])));
        }
    }
    return largest;
}

} // namespace

class TstInkLayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layerShowsWhatPaintingEveryObjectShows_data();
    void layerShowsWhatPaintingEveryObjectShows();
    void unchangedFrameRendersNothingAgain();
    void viewChangeSettlesToThePicturePaintedFromScratch_data();
    void viewChangeSettlesToThePicturePaintedFromScratch();
    void manyStrokesDrawnSideBySideLookAsDrawnOneByOne_data();
    void manyStrokesDrawnSideBySideLookAsDrawnOneByOne();
    void zoomIsSharpInTheFrameAfterIt_data();
    void zoomIsSharpInTheFrameAfterIt();
    void turningBackToAPageShowsItAsItIsNow_data();
    void turningBackToAPageShowsItAsItIsNow();
    void strokeOnADensePageShowsOnScreenAsPaintedWhole_data();
    void strokeOnADensePageShowsOnScreenAsPaintedWhole();

private:
    void useTool(int tool, int width, const QColor &colour);
    void drawInk();
    void letGo();
    // The board view as the user sees it now, its layer kept from all the frames before, against a
    // second view of the same page at the same place that paints every object itself.
    void compareWithPaintingEveryObject(const char *step);
    // Strokes as a document reader makes them (their pictures not made yet), a few translucent,
    // wide or moved.
    void addReadStrokes(BPage *page, int count);
    // 400 such strokes on the board's page and the same on the twin, which the second view shows.
    void manyStrokesBesideTwin(BPage &twin);
    // The board's picture against the twin page's, painted stroke by stroke at the same view.
    void compareWithTwin(GraphicsView *view, const QImage &direct, int tolerance);
    // The second view shows the scene as the board view does.
    void followView();
    // What the board view's window holds now, as its repaints of parts left it.
    QImage boardOnScreen() const;
    // How far that differs from the second view painting every object itself.
    int screenDifference();

    Board *board = nullptr;
    GraphicsView *reference = nullptr;
    ToolSelection *tools = ToolSelection::instance();
};

void TstInkLayer::initTestCase()
{
    initProgramSettings();
}

void TstInkLayer::init()
{
    board = new Board(QSize(800, 600));
    PageBackground background;
    background.color = QColor(250, 250, 240);
    board->page()->setBackground(background);
    board->controller->updateCurrentPageBackground();
    reference = new GraphicsView(nullptr, tools);
    reference->setInkLayerEnabled(false);
    reference->resize(board->view->size());
    reference->setScene(board->page());
    reference->setBackground(background);
    reference->show();
    QVERIFY(QTest::qWaitForWindowExposed(reference));
}

void TstInkLayer::cleanup()
{
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    delete reference;
    reference = nullptr;
    delete board;
    board = nullptr;
}

void TstInkLayer::useTool(int tool, int width, const QColor &colour)
{
    tools->setCurrentTool(ToolSelection::Tools(tool));
    BoardFixture::setPen(width, colour);
}

// Horizontal strokes of three pen kinds, one translucent, crossing a vertical stroke drawn among
// them; the vertical one is the stroke in the middle of the stacking order.
void TstInkLayer::drawInk()
{
    const int kinds[] = {ToolSelection::T_PEN_PEN, ToolSelection::T_PEN_HIGHTLIGHTER,
                         ToolSelection::T_PEN_PAINT_BRUSH};
    for (int i = 0; i < 24; ++i) {
        if (i == 12) {
            useTool(ToolSelection::T_PEN_PEN, 6, QColor(200, 30, 30));
            board->drag(QPoint(400, 60), QPoint(400, 540), 16);
        }
        const int kind = kinds[i % 3];
        useTool(kind, kind == ToolSelection::T_PEN_HIGHTLIGHTER ? 12 : 5,
                QColor(20 + 9 * i, 60, 220 - 8 * i, kind == ToolSelection::T_PEN_PEN ? 160 : 255));
        const int y = 80 + 20 * i;
        board->drag(QPoint(60 + 7 * i, y), QPoint(740 - 5 * i, y + 30), 12);
    }
    QCOMPARE(board->page()->objects().size(), 25);
    QApplication::processEvents();
}

void TstInkLayer::letGo()
{
    // what a press on the board does first: the frame lets its objects go
    board->controller->selection()->removeSelectedItems();
    QApplication::processEvents();
}

void TstInkLayer::compareWithPaintingEveryObject(const char *step)
{
    QApplication::processEvents();
    GraphicsView *view = board->view;
    QVERIFY(view->isInkLayerEnabled());
    // after a zoom the layer is rendered again in steps, each when the view is idle
    QTRY_VERIFY_WITH_TIMEOUT(!view->inkLayer().isRefining(), 20000);
    reference->setTransform(view->transform());
    reference->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
    reference->verticalScrollBar()->setValue(view->verticalScrollBar()->value());
    QCOMPARE(reference->mapFromScene(QPointF(0, 0)), view->mapFromScene(QPointF(0, 0)));
    const QImage layered = view->viewport()->grab().toImage();
    const QImage direct = reference->viewport()->grab().toImage();
    QCOMPARE(layered.size(), direct.size());
    // Settled ink is blended onto the layer and the layer onto the background, instead of each
    // stroke onto the background: the order of blending rounds a unit differently here and there.
    const int difference = largestDifference(layered, direct);
    QVERIFY2(difference <= 2,
             qPrintable(QStringLiteral("%1: channels differ by %2").arg(step).arg(difference)));
}

void TstInkLayer::layerShowsWhatPaintingEveryObjectShows_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("scenario");
    for (double zoom : {1.0, 2.0}) {
        const QByteArray at = zoom == 1.0 ? " at zoom 1" : " at zoom 2";
        QTest::newRow("a page left as it is" + at) << zoom << int(Unchanged);
        QTest::newRow("a stroke being drawn on top" + at) << zoom << int(StrokeBeingDrawn);
        QTest::newRow("a stroke in the middle deleted, then the deletion undone" + at)
            << zoom << int(MiddleStrokeDeletedAndUndone);
        QTest::newRow("a stroke in the middle selected and moved, then let go" + at)
            << zoom << int(SelectedStrokeMoved);
        QTest::newRow("a move of a stroke in the middle undone and redone" + at) << zoom << int(MoveUndone);
        QTest::newRow("strokes erased in part, then the erasing undone" + at)
            << zoom << int(ErasedInPartAndUndone);
        QTest::newRow("a stroke added, then taken back by undo" + at) << zoom << int(StrokeAddedAndUndone);
    }
}

void TstInkLayer::layerShowsWhatPaintingEveryObjectShows()
{
    QFETCH(double, zoom);
    QFETCH(int, scenario);
    drawInk();
    board->view->setZoom(zoom, false);
    compareWithPaintingEveryObject("the page as drawn");
    const QPoint middleStroke = board->toView(QPointF(400, 90));

    switch (Scenario(scenario)) {
    case Unchanged:
        compareWithPaintingEveryObject("the page once more");
        break;
    case StrokeBeingDrawn: {
        useTool(ToolSelection::T_PEN_PEN, 8, QColor(10, 150, 10));
        const QPoint from = board->toView(QPointF(120, 140));
        board->press(from);
        for (int i = 1; i <= 12; ++i) {
            board->move(from + QPoint(25 * i, (i % 3) * 15));
            QApplication::processEvents();
        }
        compareWithPaintingEveryObject("while the stroke is drawn");
        board->release(from + QPoint(300, 0));
        compareWithPaintingEveryObject("after the release");
        break;
    }
    case MiddleStrokeDeletedAndUndone:
        QVERIFY(board->controller->selectAt(board->view->mapToScene(middleStroke)));
        QCOMPARE(board->controller->selection()->selectedObjects().size(), 1);
        compareWithPaintingEveryObject("the middle stroke selected");
        board->controller->itemDelete();
        QCOMPARE(board->page()->objects().size(), 24);
        compareWithPaintingEveryObject("the middle stroke deleted");
        board->document->undo();
        QCOMPARE(board->page()->objects().size(), 25);
        compareWithPaintingEveryObject("the deletion undone");
        break;
    case SelectedStrokeMoved:
        QVERIFY(board->controller->selectAt(board->view->mapToScene(middleStroke)));
        board->drag(middleStroke, middleStroke + QPoint(90, 40), 8);
        compareWithPaintingEveryObject("the moved stroke still selected");
        letGo();
        QVERIFY(!board->controller->selection()->isVisible());
        compareWithPaintingEveryObject("the moved stroke let go");
        break;
    case MoveUndone: {
        QVERIFY(board->controller->selectAt(board->view->mapToScene(middleStroke)));
        BObject *moved = board->controller->selection()->selectedObjects().value(0);
        QVERIFY(moved);
        board->drag(middleStroke, middleStroke + QPoint(90, 40), 8);
        letGo();
        compareWithPaintingEveryObject("the moved stroke let go");
        const QRectF movedTo = moved->graphicsItem()->sceneBoundingRect();
        board->document->undo();
        QVERIFY(moved->graphicsItem()->sceneBoundingRect() != movedTo);
        compareWithPaintingEveryObject("the move undone");
        board->document->redo();
        QCOMPARE(moved->graphicsItem()->sceneBoundingRect(), movedTo);
        compareWithPaintingEveryObject("the move redone");
        break;
    }
    case ErasedInPartAndUndone: {
        const int before = board->page()->objects().size();
        useTool(ToolSelection::T_ERASER_LINE, 20, Qt::black);
        board->drag(board->toView(QPointF(250, 70)), board->toView(QPointF(260, 560)), 20);
        QVERIFY(board->page()->objects().size() > before);
        compareWithPaintingEveryObject("strokes erased in part");
        board->document->undo();
        QCOMPARE(board->page()->objects().size(), before);
        compareWithPaintingEveryObject("the erasing undone");
        break;
    }
    case StrokeAddedAndUndone:
        useTool(ToolSelection::T_PEN_PEN, 7, QColor(240, 120, 0));
        board->drag(board->toView(QPointF(100, 500)), board->toView(QPointF(600, 120)), 10);
        QCOMPARE(board->page()->objects().size(), 26);
        compareWithPaintingEveryObject("a stroke added");
        board->document->undo();
        QCOMPARE(board->page()->objects().size(), 25);
        compareWithPaintingEveryObject("the added stroke taken back");
        break;
    }
}

void TstInkLayer::unchangedFrameRendersNothingAgain()
{
    drawInk();
    GraphicsView *view = board->view;
    view->viewport()->grab();
    view->viewport()->grab();
    QCOMPARE(view->inkLayer().layeredCount(), 25);
    QCOMPARE(view->inkLayer().renderedPixels(), qint64(0));
}

void TstInkLayer::viewChangeSettlesToThePicturePaintedFromScratch_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("transformsPicture");
    QTest::newRow("zoomed in to 2") << int(ZoomIn) << true;
    QTest::newRow("zoomed out to a half") << int(ZoomOut) << true;
    QTest::newRow("zoomed in three steps with no idle moment between") << int(ZoomSteps) << true;
    QTest::newRow("zoomed in, then the middle stroke deleted before the view was idle")
        << int(ZoomThenDelete) << true;
    QTest::newRow("zoomed in, then a stroke added before the view was idle") << int(ZoomThenAdd) << true;
    QTest::newRow("zoomed in, then panned by whole pixels before the view was idle")
        << int(ZoomThenPan) << true;
    QTest::newRow("panned by whole pixels twice, then the middle stroke deleted")
        << int(PanWholePixels) << false;
    QTest::newRow("panned by part of a pixel") << int(PanPartOfAPixel) << true;
    QTest::newRow("zoomed in and scrolled with the scroll bars") << int(Scrolled) << true;
}

void TstInkLayer::viewChangeSettlesToThePicturePaintedFromScratch()
{
    QFETCH(int, change);
    QFETCH(bool, transformsPicture);
    drawInk();
    GraphicsView *view = board->view;
    view->viewport()->grab();
    auto frameAfter = [view](const QTransform &transform) {
        view->setTransform(transform);
        view->viewport()->grab();
    };
    switch (ViewChange(change)) {
    case ZoomIn:
    case ZoomThenDelete:
    case ZoomThenAdd:
        view->setZoom(2.0, false);
        view->viewport()->grab();
        break;
    case ZoomThenPan:
        view->setZoom(2.0, false);
        view->viewport()->grab();
        frameAfter(view->transform() * QTransform::fromTranslate(-31, 17));
        break;
    case Scrolled:
        view->setZoom(2.0, false);
        view->viewport()->grab();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 40);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 30);
        view->viewport()->grab();
        break;
    case ZoomOut:
        view->setZoom(0.5, false);
        view->viewport()->grab();
        break;
    case ZoomSteps:
        for (double zoom : {1.1, 1.2, 1.3}) {
            view->setZoom(zoom, false);
            view->viewport()->grab();
        }
        break;
    case PanWholePixels:
        frameAfter(view->transform() * QTransform::fromTranslate(37, -23));
        frameAfter(view->transform() * QTransform::fromTranslate(-90, 41));
        break;
    case PanPartOfAPixel:
        frameAfter(view->transform() * QTransform::fromTranslate(10.5, 0.25));
        break;
    }
    const qint64 wholeViewport = qint64(view->viewport()->width()) * view->viewport()->height();
    QCOMPARE(view->inkLayer().isRefining(), transformsPicture);
    // the frame of the change did not render the page again
    QVERIFY2(view->inkLayer().renderedPixels() < wholeViewport / 4,
             qPrintable(QString::number(view->inkLayer().renderedPixels())));
    if (change == ZoomThenDelete || change == PanWholePixels) {
        // the vertical stroke, where the view shows it now
        QVERIFY(board->controller->selectAt(QPointF(400, 90)));
        board->controller->itemDelete();
        QCOMPARE(board->page()->objects().size(), 24);
    }
    if (change == ZoomThenAdd) {
        // through the scene, as a reader or a peer adds it: no input goes to the view meanwhile
        BoardFixture::setPen(9, QColor(0, 160, 90));
        auto *stroke = new BPath(ToolSelection::T_PEN_PEN, QString(), nullptr, tools);
        QPainterPath path(QPointF(90, 300));
        path.cubicTo(QPointF(300, 100), QPointF(500, 500), QPointF(700, 260));
        stroke->finishDrawing();
        stroke->setPath(path, true);
        board->page()->addObject(stroke);
        QCOMPARE(board->page()->objects().size(), 26);
    }
    compareWithPaintingEveryObject("the view changed and idle");
}

void TstInkLayer::addReadStrokes(BPage *page, int count)
{
    QRandomGenerator random(11);
    for (int i = 0; i < count; ++i) {
        BoardFixture::setPen(i % 7 == 0 ? 9 : 1 + i % 3,
                             QColor(20 + i % 200, 40, 200 - i % 150, i % 5 == 0 ? 120 : 255));
        auto *stroke = new BPath(ToolSelection::T_PEN_PEN, QString(), nullptr, tools);
        QPointF at(40 + random.bounded(720.0), 40 + random.bounded(520.0));
        QPainterPath path(at);
        for (int j = 0; j < 20; ++j) {
            at += QPointF(random.bounded(16.0) - 8, random.bounded(16.0) - 8);
            path.lineTo(at);
        }
        stroke->finishDrawing();
        stroke->setPath(path, true);
        page->addObject(stroke);
        if (i % 11 == 0)
            stroke->graphicsItem()->setPos(3, -2);
    }
}

void TstInkLayer::manyStrokesBesideTwin(BPage &twin)
{
    addReadStrokes(board->page(), 400);
    addReadStrokes(&twin, 400);
    reference->setScene(&twin);
}

void TstInkLayer::manyStrokesDrawnSideBySideLookAsDrawnOneByOne_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("at zoom 1, strokes drawn from their paths") << 1.0;
    QTest::newRow("at zoom 2, their pictures made side by side") << 2.0;
    QTest::newRow("at zoom 0.6, drawn smaller") << 0.6;
}

void TstInkLayer::manyStrokesDrawnSideBySideLookAsDrawnOneByOne()
{
    QFETCH(double, zoom);
    // the twin page paints every stroke itself, making the pictures it needs on this thread
    BPage twin;
    manyStrokesBesideTwin(twin);
    GraphicsView *view = board->view;
    view->setZoom(zoom, false);
    followView();
    const QImage direct = reference->viewport()->grab().toImage();
    QApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!view->inkLayer().isRefining(), 20000);
    view->viewport()->update();
    QApplication::processEvents();
    // As above, the order of blending rounds a unit differently here and there, and a fifth of
    // these strokes are translucent over others.
    compareWithTwin(view, direct, 3);
    if (zoom > 1) {
        // the pictures made side by side are the strokes' own from now on
        int pictured = 0;
        for (BObject *object : board->page()->objects())
            pictured += static_cast<BPath *>(object)->isCachePending() ? 0 : 1;
        QVERIFY(pictured > 100);
    }
    reference->setScene(board->page());
}

void TstInkLayer::followView()
{
    GraphicsView *view = board->view;
    reference->setTransform(view->transform());
    reference->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
    reference->verticalScrollBar()->setValue(view->verticalScrollBar()->value());
    QCOMPARE(reference->viewportTransform(), view->viewportTransform());
}

void TstInkLayer::compareWithTwin(GraphicsView *view, const QImage &direct, int tolerance)
{
    const QImage layered = view->viewport()->grab().toImage();
    QCOMPARE(layered.size(), direct.size());
    // the board's origin cross is no stroke of the twin's
    const QRect cross = QRect(view->mapFromScene(QPointF(0, 0)), QSize(1, 1)).adjusted(-12, -12, 12, 12);
    QImage layeredInk = layered;
    QImage directInk = direct;
    for (QImage *picture : {&layeredInk, &directInk}) {
        QPainter blank(picture);
        blank.fillRect(cross, Qt::black);
    }
    const int difference = largestDifference(layeredInk, directInk);
    QVERIFY2(difference <= tolerance, qPrintable(QStringLiteral("channels differ by %1").arg(difference)));
}

void TstInkLayer::zoomIsSharpInTheFrameAfterIt_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoomed in to 2") << 2.0;
    QTest::newRow("zoomed in a tenth") << 1.1;
    QTest::newRow("zoomed out to 0.6") << 0.6;
}

// The frame of the zoom shows the earlier picture transformed; the whole layer is rendered again
// apart from the GUI thread, and the next frame shows it without rendering anything itself.
void TstInkLayer::zoomIsSharpInTheFrameAfterIt()
{
    QFETCH(double, zoom);
    BPage twin;
    manyStrokesBesideTwin(twin);
    GraphicsView *view = board->view;
    QApplication::processEvents();
    view->viewport()->grab();
    QVERIFY(!view->inkLayer().isRefining());

    // what each frame after the one of the zoom rendered on the GUI thread
    struct FrameWatch : QObject
    {
        const InkLayer *layer = nullptr;
        int paints = 0;
        qint64 rendered = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && paints++ > 0)
                rendered += layer->renderedPixels(); // of the frame before
            return false;
        }
    } watch;
    watch.layer = &view->inkLayer();
    view->setZoom(zoom, false);
    view->viewport()->grab();
    QVERIFY(view->inkLayer().isRefining());
    view->viewport()->installEventFilter(&watch);
    QTRY_VERIFY_WITH_TIMEOUT(!view->inkLayer().isRefining(), 20000);
    view->viewport()->removeEventFilter(&watch);
    if (watch.paints > 0)
        watch.rendered += view->inkLayer().renderedPixels();
    // the view's own repaint of the zoom, and the one that shows the picture rendered apart
    QVERIFY2(watch.paints >= 1 && watch.paints <= 2, qPrintable(QString::number(watch.paints)));
    QCOMPARE(watch.rendered, qint64(0));

    followView();
    compareWithTwin(view, reference->viewport()->grab().toImage(), 3);
    reference->setScene(board->page());
}

void TstInkLayer::turningBackToAPageShowsItAsItIsNow_data()
{
    QTest::addColumn<int>("whileAway");
    QTest::newRow("nothing changed on it while another page was shown") << int(NothingChanged);
    QTest::newRow("a stroke added to it while another page was shown") << int(StrokeAdded);
    QTest::newRow("a stroke removed from it while another page was shown") << int(StrokeRemoved);
    QTest::newRow("the board zoomed while another page was shown") << int(ZoomedMeanwhile);
}

void TstInkLayer::turningBackToAPageShowsItAsItIsNow()
{
    QFETCH(int, whileAway);
    drawInk();
    compareWithPaintingEveryObject("the first page");
    BPage *first = board->page();
    BPage *second = board->document->addPage(QString(), QString());
    board->document->setCurrentPageById(second->pageId());
    QCOMPARE(board->page(), second);
    QCOMPARE(board->view->scene(), second);
    PageBackground background;
    background.color = QColor(250, 250, 240);
    second->setBackground(background);
    board->controller->updateCurrentPageBackground();
    reference->setScene(second);
    useTool(ToolSelection::T_PEN_PEN, 5, QColor(90, 20, 120));
    board->drag(board->toView(QPointF(100, 100)), board->toView(QPointF(500, 400)), 10);
    QCOMPARE(second->objects().size(), 1);
    compareWithPaintingEveryObject("the second page");

    GraphicsView *view = board->view;
    switch (WhileAway(whileAway)) {
    case NothingChanged:
        break;
    case StrokeAdded: {
        BoardFixture::setPen(8, QColor(200, 160, 0));
        auto *stroke = new BPath(ToolSelection::T_PEN_PEN, QString(), nullptr, tools);
        QPainterPath path(QPointF(150, 520));
        path.lineTo(QPointF(650, 480));
        stroke->finishDrawing();
        stroke->setPath(path, true);
        first->addObject(stroke);
        break;
    }
    case StrokeRemoved:
        QVERIFY(first->removeObject(first->objects().at(12), true));
        break;
    case ZoomedMeanwhile:
        view->setZoom(1.5, false);
        compareWithPaintingEveryObject("the second page zoomed");
        break;
    }
    board->document->setCurrentPageById(first->pageId());
    QCOMPARE(board->page(), first);
    QCOMPARE(view->scene(), first);
    reference->setScene(first);
    view->viewport()->grab();
    const qint64 rendered = view->inkLayer().renderedPixels();
    const qint64 wholeViewport = qint64(view->viewport()->width()) * view->viewport()->height();
    switch (WhileAway(whileAway)) {
    case NothingChanged:
        QCOMPARE(rendered, qint64(0));
        break;
    case StrokeAdded:
    case StrokeRemoved:
        // where the stroke lies, not the whole page
        QVERIFY2(rendered > 0 && rendered < wholeViewport / 2, qPrintable(QString::number(rendered)));
        break;
    case ZoomedMeanwhile:
        QCOMPARE(rendered, wholeViewport);
        break;
    }
    compareWithPaintingEveryObject("the first page turned back to");
    reference->setScene(board->page());
}

QImage TstInkLayer::boardOnScreen() const
{
    QWidget *port = board->view->viewport();
    const QPoint at = port->mapTo(port->window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(port->window()->winId(), at.x(), at.y(), port->width(), port->height())
        .toImage();
}

int TstInkLayer::screenDifference()
{
    followView();
    const QImage shown = boardOnScreen();
    const QImage direct = reference->viewport()->grab().toImage();
    if (shown.size() != direct.size())
        return 256;
    return largestDifference(shown, direct);
}

void TstInkLayer::strokeOnADensePageShowsOnScreenAsPaintedWhole_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("step");
    QTest::newRow("a thin pen across the page at zoom 1") << 1.0 << QPoint() << 3 << QPoint(14, 3);
    QTest::newRow("a wide pen going up and left at zoom 1") << 1.0 << QPoint() << 24 << QPoint(-11, -9);
    QTest::newRow("at zoom 2, scrolled") << 2.0 << QPoint(120, 90) << 6 << QPoint(12, 5);
    QTest::newRow("at zoom 0.6") << 0.6 << QPoint() << 8 << QPoint(9, 7);
    QTest::newRow("short steps, many points") << 1.0 << QPoint() << 5 << QPoint(2, 1);
}

// Each point of a stroke repaints only a part of the board: what the board's window holds after
// those repaints is what painting the whole page shows, while the stroke is drawn and after.
void TstInkLayer::strokeOnADensePageShowsOnScreenAsPaintedWhole()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, scroll);
    QFETCH(int, width);
    QFETCH(QPoint, step);
    addReadStrokes(board->page(), 400);
    GraphicsView *view = board->view;
    view->setZoom(zoom, false);
    if (!scroll.isNull()) {
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + scroll.x());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + scroll.y());
    }
    QApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!view->inkLayer().isRefining(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(screenDifference() <= 3, 10000);

    useTool(ToolSelection::T_PEN_PEN, width, QColor(0, 120, 60, 200));
    const QPoint from = step.x() < 0 ? QPoint(600, 450) : QPoint(150, 120);
    const int before = board->page()->objects().size();
    board->press(from);
    QPoint at = from;
    for (int i = 1; i <= 40; ++i) {
        at += QPoint(step.x(), step.y() * (i % 4 == 0 ? -2 : 1));
        board->move(at);
        if (i % 8 != 0)
            continue;
        // under the pen the board shows its ink, mostly green over whatever lies below
        const auto inkUnderPen = [&] {
            const QColor shown = boardOnScreen().pixelColor(at);
            return shown.red() < 70 && shown.green() > 90;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(inkUnderPen(),
                                  qPrintable(QStringLiteral("ink under the pen at point %1").arg(i)), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(screenDifference() <= 3, qPrintable(QStringLiteral("point %1").arg(i)),
                                  10000);
    }
    board->release(at);
    QCOMPARE(board->page()->objects().size(), before + 1);
    QTRY_VERIFY2_WITH_TIMEOUT(screenDifference() <= 3, "after the release", 10000);
    board->document->undo();
    QCOMPARE(board->page()->objects().size(), before);
    QTRY_VERIFY2_WITH_TIMEOUT(screenDifference() <= 3, "after the undo", 10000);
}

QTEST_MAIN(TstInkLayer)
#include "tst_inklayer.moc"
