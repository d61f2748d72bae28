// Three fingers on the board: a swipe turns one page with the selection tool, with another tool
// they become a line eraser until their number changes, and without the setting they just draw.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/gesturehandler.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bpage.h"
#include "document/toolselection.h"

#include <QSignalSpy>
#include <QTest>
#include <QTouchDevice>

namespace {

// One touch event of three fingers put down at (100, 300), (140, 300) and (180, 300) on the
// screen, each now moved by the given offset; further fingers are added at the same offset.
QTouchEvent fingers(QEvent::Type type, const QPointF &offset, int count = 3)
{
    QList<QTouchEvent::TouchPoint> points;
    Qt::TouchPointStates states;
    for (int id = 0; id < count; ++id) {
        QTouchEvent::TouchPoint point(id);
        // The fingers stand 40 px apart: id 2 starts at x 180, and a fourth finger, id 3, at x
        // 220.
        const QPointF start(100 + 40 * id, 300);
        const Qt::TouchPointState state = type == QEvent::TouchBegin ? Qt::TouchPointPressed
                                          : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                                                     : Qt::TouchPointMoved;
        point.setState(state);
        point.setStartScreenPos(start);
        point.setScreenPos(start + offset);
        // The last position equals the current one, so the movement shows only against the start
        // position; a difference between last and current would be zero.
        point.setLastScreenPos(start + offset);
        points.append(point);
        states |= state;
    }
    // No touch device is attached, as these events go directly to the handler and never through a
    // widget.
    return QTouchEvent(type, nullptr, Qt::NoModifier, states, points);
}

// Calls the handler synchronously, so tool, signals and state can be checked right after each
// step. The offset counts from the start of the touch, not from the previous event.
void send(GestureHandler &handler, QEvent::Type type, const QPointF &offset = QPointF(), int count = 3)
{
    QTouchEvent event = fingers(type, offset, count);
    handler.handleTouchEvent(&event);
}

} // namespace

// The swipe and the eraser cases feed hand-made events to a GestureHandler of their own; the other
// two send touch events to a board's viewport and count the strokes. The settings and the tool
// selection are singletons shared by all cases, so init() and cleanup() put them into a known
// state around each row.
class TstGestures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutTheSettingThreeFingersDraw();
    void swipeTurnsOnePageAtMost_data();
    void swipeTurnsOnePageAtMost();
    void eraserGestureLendsTheToolUntilTheFingersChange_data();
    void eraserGestureLendsTheToolUntilTheFingersChange();
    void fingersLeftAfterTheEraserDrawAgainAfterAPause();

private:
    ToolSelection *tools = ToolSelection::instance();
};

void TstGestures::initTestCase()
{
    initProgramSettings();
}

void TstGestures::init()
{
    Settings::instance()->setUseGestures(true);
}

void TstGestures::cleanup()
{
    // cleanup() also runs after a failed case, so the setting and the tool do not leak into the
    // next one.
    Settings::instance()->setUseGestures(false);
    tools->setCurrentTool(ToolSelection::T_NONE);
}

void TstGestures::withoutTheSettingThreeFingersDraw()
{
    // init() has switched gestures on, so this case turns them off again before its board exists.
    Settings::instance()->setUseGestures(false);
    Board board;
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QTouchDevice *screen = QTest::createTouchDevice();
    QWidget *port = board.view->viewport();
    // The chained calls collect points, and the event is sent when the temporary sequence dies at
    // the end of the statement. Each statement is therefore one event with all three fingers.
    QTest::touchEvent(port, screen)
        .press(0, QPoint(100, 100), port)
        .press(1, QPoint(300, 100), port)
        .press(2, QPoint(500, 100), port);
    for (int i = 1; i <= 4; ++i)
        QTest::touchEvent(port, screen)
            .move(0, QPoint(100, 100 + 30 * i), port)
            .move(1, QPoint(300, 100 + 30 * i), port)
            .move(2, QPoint(500, 100 + 30 * i), port);
    QTest::touchEvent(port, screen)
        .release(0, QPoint(100, 220), port)
        .release(1, QPoint(300, 220), port)
        .release(2, QPoint(500, 220), port);
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_PEN);
    // Every finger leaves a stroke of its own with a command of its own, and the pen is still the
    // current tool.
    QCOMPARE(board.page()->objects().size(), 3);
    QCOMPARE(board.commandCount(), 3);
}

void TstGestures::swipeTurnsOnePageAtMost_data()
{
    // The touch first moves to movement and then on to further, both counted from its start; next
    // and previous are the page requests expected from one touch.
    QTest::addColumn<QPointF>("movement");
    QTest::addColumn<QPointF>("further");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    QTest::newRow("60 px to the right turn to the next page, and going on turns no more")
        << QPointF(60, 0) << QPointF(200, 0) << 1 << 0;
    QTest::newRow("60 px to the left turn back, and going on turns no more")
        << QPointF(-60, 0) << QPointF(-200, 0) << 0 << 1;
    // Together with the 60 px rows this puts the distance needed above 40 and at most 60 px.
    QTest::newRow("40 px turn nothing") << QPointF(40, 0) << QPointF(40, 0) << 0 << 0;
    // The 10 px sideways would be too short alone, as the 40 px row shows. The upward part makes
    // up the distance and the sideways sign picks the page.
    QTest::newRow("an upward drag leaning right turns to the next page")
        << QPointF(10, -60) << QPointF(30, -200) << 1 << 0;
    QTest::newRow("an upward drag leaning left turns back")
        << QPointF(-10, -60) << QPointF(-30, -200) << 0 << 1;
    // With no sideways part there is no sign to choose a page by, however long the drag.
    QTest::newRow("a drag straight up turns nothing") << QPointF(0, -60) << QPointF(0, -200) << 0 << 0;
}

void TstGestures::swipeTurnsOnePageAtMost()
{
    QFETCH(QPointF, movement);
    QFETCH(QPointF, further);
    QFETCH(int, next);
    QFETCH(int, previous);
    tools->setCurrentTool(ToolSelection::T_SELECTION);
    GestureHandler handler;
    QSignalSpy nextPage(tools, &ToolSelection::requestNextPage);
    QSignalSpy previousPage(tools, &ToolSelection::requestPreviousPage);

    send(handler, QEvent::TouchBegin);
    // The quarters of a 60 px swipe lie at 15, 30, 45 and 60 px, so the distance is reached during
    // the moves and not in one jump.
    for (int step = 1; step <= 4; ++step)
        send(handler, QEvent::TouchUpdate, movement * step / 4);
    // The gesture counts as active even in the rows that turn no page.
    QVERIFY(handler.isGestureActive());
    QCOMPARE(nextPage.size(), next);
    QCOMPARE(previousPage.size(), previous);
    // Goes on from movement to further in eighths: from 60 to 200 px the steps are 17.5 px each.
    // The counts below must stay as they were.
    for (int step = 1; step <= 8; ++step)
        send(handler, QEvent::TouchUpdate, movement + (further - movement) * step / 8);
    QCOMPARE(nextPage.size(), next);
    QCOMPARE(previousPage.size(), previous);

    send(handler, QEvent::TouchEnd, further);
    QVERIFY(!handler.isGestureActive());
    // a new touch may turn a page again
    send(handler, QEvent::TouchBegin);
    // Here the whole distance comes in a single update. The spies still hold the first touch,
    // hence twice the number.
    send(handler, QEvent::TouchUpdate, movement);
    QCOMPARE(nextPage.size(), 2 * next);
    QCOMPARE(previousPage.size(), 2 * previous);
    QCOMPARE(tools->currentTool(), ToolSelection::T_SELECTION);
}

void TstGestures::eraserGestureLendsTheToolUntilTheFingersChange_data()
{
    QTest::addColumn<int>("fingersAfter");
    QTest::newRow("lifting one finger gives the pen back") << 2;
    QTest::newRow("a fourth finger gives the pen back") << 4;
}

void TstGestures::eraserGestureLendsTheToolUntilTheFingersChange()
{
    QFETCH(int, fingersAfter);
    tools->setCurrentTool(ToolSelection::T_PEN_HIGHTLIGHTER);
    ToolSelection::ToolParams pen;
    // Width, colour and dash pattern are chosen so that leftovers of the eraser, 40 wide and
    // black, would show after the pen returns.
    pen.width = 7;
    pen.color = QColor(10, 120, 30, 128);
    pen.dashPattern = {2, 3};
    tools->setCurrentParams(pen);
    GestureHandler handler;
    // Attached after the pen is set, so that change is not counted.
    QSignalSpy paramsChanged(tools, &ToolSelection::currentParamsChanged);

    send(handler, QEvent::TouchBegin);
    // Putting down three fingers is enough to lend the eraser; no movement is needed.
    QCOMPARE(tools->currentTool(), ToolSelection::T_ERASER_LINE);
    QCOMPARE(tools->currentParams().width, 40);
    QCOMPARE(tools->currentParams().color, QColor(Qt::black));
    send(handler, QEvent::TouchUpdate, QPointF(20, 10));
    QCOMPARE(tools->currentTool(), ToolSelection::T_ERASER_LINE);

    // The event is still an update; just the number of points, 2 or 4, differs from before.
    send(handler, QEvent::TouchUpdate, QPointF(30, 10), fingersAfter);
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_HIGHTLIGHTER);
    QCOMPARE(tools->currentParams().width, 7);
    QCOMPARE(tools->currentParams().color, QColor(10, 120, 30, 128));
    QCOMPARE(tools->currentParams().dashPattern, QVector<double>({2, 3}));
    // Two signals in all, matching the change to the eraser and the change back; the move in
    // between adds none.
    QCOMPARE(paramsChanged.size(), 2);
    QVERIFY(!handler.isGestureActive());
}

void TstGestures::fingersLeftAfterTheEraserDrawAgainAfterAPause()
{
    Board board;
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    BoardFixture::setPen(4, Qt::black);
    QTouchDevice *screen = QTest::createTouchDevice();
    QWidget *port = board.view->viewport();
    QTest::touchEvent(port, screen)
        .press(0, QPoint(100, 100), port)
        .press(1, QPoint(300, 100), port)
        .press(2, QPoint(500, 100), port);
    QCOMPARE(tools->currentTool(), ToolSelection::T_ERASER_LINE);
    // A finger being lifted is still among the points of the event that reports it. Only the next
    // event carries two, which is why the tool is checked after that one.
    QTest::touchEvent(port, screen)
        .move(0, QPoint(100, 140), port)
        .move(1, QPoint(300, 140), port)
        .release(2, QPoint(500, 140), port);
    QTest::touchEvent(port, screen).move(0, QPoint(100, 180), port).move(1, QPoint(300, 180), port);
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_PEN);
    QCOMPARE(tools->currentParams().width, 4);
    // right after the gesture the two fingers still draw nothing
    QTest::touchEvent(port, screen).move(0, QPoint(100, 200), port).move(1, QPoint(300, 200), port);
    QVERIFY(board.page()->objects().isEmpty());

    // The fingers stay down during the pause; the moves before it draw nothing, those after it do.
    QTest::qWait(80);
    for (int i = 1; i <= 4; ++i)
        QTest::touchEvent(port, screen)
            .move(0, QPoint(100 + 20 * i, 220), port)
            .move(1, QPoint(300 + 20 * i, 220), port);
    // Both strokes began from moves alone, without a new press.
    QCOMPARE(board.view->touchItemCount(), 2);
    QTest::touchEvent(port, screen).release(0, QPoint(180, 220), port).release(1, QPoint(380, 220), port);
    // Just the two late strokes are on the page, so nothing was left by the gesture or the moves
    // right after it.
    QCOMPARE(board.page()->objects().size(), 2);
    QCOMPARE(board.commandCount(), 2);
}

QTEST_MAIN(TstGestures)
#include "tst_gestures.moc"
