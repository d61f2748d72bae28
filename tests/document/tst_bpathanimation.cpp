/*
 * Tests two animated kinds of BPath: the laser stroke, which blinks and then has itself removed,
 * and the paint brush, which is replayed from small step paths. A laser ends when its animation
 * runs out, when another laser is released or when the tool changes; these ways lead to
 * LaserBoard::removeSceneObject, which counts the request and deletes the stroke from the page.
 * Deleting the stroke directly on the page bypasses that count. The ToolSelection is created once
 * and shared by the tests, with width and colour set again before each.
 */
#include "documentfixture.h"

#include "app/settings/settings.h"
#include "document/boardcontroller.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QtTest>

using T = ToolSelection;

// A board that removes faded laser strokes from its page, as the view controller does.
class LaserBoard : public QObject, public BoardController
{
    Q_OBJECT
public:
    // Registers the board as the global main controller for its own lifetime; the destructor
    // clears the pointer so that it doesn't outlive a board on the stack. Use one board at a time,
    // as a second would replace the first.
    explicit LaserBoard(BPage *page) : shown(page) { BoardController::setMainController(this); }
    ~LaserBoard() override { BoardController::setMainController(nullptr); }
    BPage *page() const override { return shown; }

public slots:
    void removeSceneObject(BObject *object)
    {
        ++removed;
        shown->removeObject(object, true);
    }

public:
    // Not owned. The tests declare the page before the board, so the page is destroyed after it.
    BPage *shown;
    int removed = 0;
};

// The laser stroke's blinking fade and its removal, and the paint-brush replay.
class TstBPathAnimation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void laserFromMapBlinksAndRemovesItself();
    void laserLoopsFollowTheDuration_data();
    void laserLoopsFollowTheDuration();
    void secondLaserEndsTheFirst();
    void toolChangeEndsALaser();
    void laserDeletedWhileFadingIsSafe();
    void paintBrushReplaysStepByStep();
    void replayIgnoresStaleAndCurvedSteps();

private:
    BPath *laser(BPage &page, LaserBoard &board);
    ToolSelection *tools = nullptr;
};

namespace {

// Takes the properties of a finished highlighter line and puts the laser's type name and duration
// over them. The duration is in milliseconds and stored as text.
BProperties laserMap(int duration)
{
    QPainterPath line(QPointF(10, 10));
    line.lineTo(200, 40);
    BPath source(T::T_PEN_HIGHTLIGHTER);
    source.finishDrawing();
    source.setPath(line, true);
    BProperties map = source.properties();
    map.insert(Keys::ObjectType, ToolSelection::toolName(T::T_PEN_LASER));
    map.insert(Keys::AnimationDuration, QString::number(duration));
    return map;
}

} // namespace

void TstBPathAnimation::initTestCase()
{
    initProgramSettings();
    tools = new ToolSelection(this);
}

// Runs before each test function and each data row. The stamp size expected in the paint brush
// test depends on this width. The current tool is not reset here.
void TstBPathAnimation::init()
{
    ToolSelection::ToolParams params;
    params.width = 8;
    params.color = Qt::red;
    tools->setCurrentParams(params, false);
}

// Returns a laser stroke that is drawn but not yet released, so the caller decides with endStroke
// when the fade begins. The path gets the shared tools, which is how a later tool change can reach
// it.
BPath *TstBPathAnimation::laser(BPage &page, LaserBoard &board)
{
    auto *path = new BPath(T::T_PEN_LASER, QString(), &board, tools);
    page.addObject(path);
    // the controller connects a stroke drawn on its board
    connect(path, &BPath::deleteLaser, &board, &LaserBoard::removeSceneObject);
    path->startStroke(QPointF(20, 20));
    path->addPoint(QPointF(20, 20), QPointF(120, 60));
    return path;
}

void TstBPathAnimation::laserFromMapBlinksAndRemovesItself()
{
    BPage page;
    LaserBoard board(&page);
    // The test makes no connection for this stroke and passes no board, yet the removal arrives
    // there. The board must therefore already be registered as main controller. The QPointer turns
    // null once the stroke is deleted.
    QPointer<BPath> path = dynamic_cast<BPath *>(page.applyObjectProperties(laserMap(1000)));
    QVERIFY(path);
    QVERIFY(path->laserAnimation());
    QCOMPARE(path->laserAnimation()->loopCount(), 1);

    // Every step of the animation, after the stroke has taken it.
    double lowest = 1.0;
    // Qt calls directly connected slots in the order of connection, so this lambda reads the
    // opacity after the stroke's earlier handler has set it.
    connect(path->laserAnimation(), &QVariantAnimation::valueChanged, path,
            [&]() { lowest = qMin(lowest, path->opacity()); });
    QTRY_VERIFY_WITH_TIMEOUT(path.isNull(), 10000);
    // Values arrive at timer ticks and may miss the exact middle, where the opacity is 0, hence a
    // limit of 0.2 instead of a comparison with zero.
    QVERIFY2(lowest < 0.2, qPrintable(QString::number(lowest))); // invisible at the half of the cycle
    QCOMPARE(board.removed, 1);
    QVERIFY(page.objects().isEmpty());
}

void TstBPathAnimation::laserLoopsFollowTheDuration_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("loops");
    // The rows fit one loop per full second with a minimum of one: 3000 / 1000 gives 3, while 400
    // / 1000 gives 0 and is raised to 1.
    QTest::newRow("the default blinks eight times") << 8000 << 8;
    QTest::newRow("3000 ms blinks three times") << 3000 << 3;
    QTest::newRow("a duration under a second still runs once") << 400 << 1;
}

void TstBPathAnimation::laserLoopsFollowTheDuration()
{
    QFETCH(int, duration);
    QFETCH(int, loops);
    BPage page;
    LaserBoard board(&page);
    auto *path = dynamic_cast<BPath *>(page.applyObjectProperties(laserMap(duration)));
    QVERIFY(path && path->laserAnimation());
    // In Qt this is the length of a single loop, so 3000 ms with three loops runs for 9000 ms in
    // total.
    QCOMPARE(path->laserAnimation()->duration(), duration);
    QCOMPARE(path->laserAnimation()->loopCount(), loops);
    QCOMPARE(path->laserAnimation()->keyValueAt(0.5).toDouble(), 0.0);
    QCOMPARE(path->laserAnimation()->state(), QAbstractAnimation::Running);
}

void TstBPathAnimation::secondLaserEndsTheFirst()
{
    BPage page;
    LaserBoard board(&page);
    QPointer<BPath> first = laser(page, board);
    first->endStroke();
    first->finishDrawing();
    QVERIFY(first->laserAnimation());
    QPointer<BPath> second = laser(page, board);
    QVERIFY(first); // drawing a second one does not end the first yet
    second->endStroke();
    QVERIFY(first.isNull()); // its release does
    QVERIFY(second);
    QVERIFY(second->laserAnimation());
    QCOMPARE(board.removed, 1);
    // Deferred deletions normally wait for the event loop. Delivering them now shows that nothing
    // pending takes the second stroke away as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(page.objects().size(), 1);
}

void TstBPathAnimation::toolChangeEndsALaser()
{
    BPage page;
    LaserBoard board(&page);
    QPointer<BPath> path = laser(page, board);
    path->endStroke();
    // No event loop runs between this call and the check, so the stroke must be deleted within the
    // call itself.
    tools->setCurrentTool(T::T_PEN_PEN);
    QVERIFY(path.isNull());
    QCOMPARE(board.removed, 1);
}

void TstBPathAnimation::laserDeletedWhileFadingIsSafe()
{
    BPage page;
    LaserBoard board(&page);
    QPointer<BPath> path = laser(page, board);
    path->endStroke();
    // The animation has to die with its stroke, or a later tick would act on a deleted path. The
    // short wait below lets leftover timers and queued calls show themselves.
    QPointer<QVariantAnimation> animation = path->laserAnimation();
    page.removeObject(path, true);
    QVERIFY(animation.isNull());
    QTest::qWait(50);
    // The tool carries over between tests: in a full run the previous one left T_PEN_PEN, so this
    // is a real change.
    tools->setCurrentTool(T::T_PEN_LASER); // nothing left to end
    QCOMPARE(board.removed, 0);
}

void TstBPathAnimation::paintBrushReplaysStepByStep()
{
    BPath brush(T::T_PEN_PAINT_BRUSH, QString(), nullptr, tools);
    brush.finishDrawing();
    const QPointF topLeft(10, 10), bottomRight(110, 60);
    // A step starts with two elements giving the corners of the whole drawing, followed by a move
    // and a line for each segment. One segment thus makes four elements, of which the brush keeps
    // the last two.
    auto stepOf = [&](std::initializer_list<QLineF> lines) {
        QPainterPath step(topLeft);
        step.lineTo(bottomRight);
        for (const QLineF &line : lines) {
            step.moveTo(line.p1());
            step.lineTo(line.p2());
        }
        return step;
    };

    brush.clearAnimatedPath();
    brush.showAnimationProgress(stepOf({QLineF(10, 10, 60, 10)}));
    QCOMPARE(brush.path().elementCount(), 2);
    QCOMPARE(brush.animatedPath().elementCount(), 2);
    const QSize stamp = brush.texturePixmap().size();
    QCOMPARE(stamp, QSize(11, 11)); // the nib of width 8
    // The corners span 100 by 50, so the cache measures 11 + 101 by 11 + 51, or 112 by 62. Half a
    // stamp in integer division is 5, which puts the offset at (5, 5).
    QCOMPARE(brush.cachePixmap().size(), QSize(stamp.width() + 101, stamp.height() + 51));
    QCOMPARE(brush.cacheOffset(), QPoint(10 - stamp.width() / 2, 10 - stamp.height() / 2));
    QVERIFY(brush.isCacheValid());
    // Converts a page position to a cache pixel by subtracting the offset: (35, 10) becomes (30,
    // 5). An alpha of 0 means no ink there.
    auto inkAt = [&](const QPointF &p) {
        return qAlpha(brush.cachePixmap().toImage().pixel((p - brush.cacheOffset()).toPoint()));
    };
    QVERIFY(inkAt(QPointF(35, 10)) > 0);
    QCOMPARE(inkAt(QPointF(90, 50)), 0);

    brush.showAnimationProgress(stepOf({QLineF(60, 10, 100, 50)}));
    // path() holds only the latest step, while animatedPath() collects them all: two elements,
    // then four.
    QCOMPARE(brush.path().elementCount(), 2);
    QCOMPARE(brush.animatedPath().elementCount(), 4);
    QVERIFY(inkAt(QPointF(35, 10)) > 0); // the earlier step stays
    QVERIFY(inkAt(QPointF(80, 30)) > 0);

    // Makes the collected path the brush's path again, so it has to come before clearAnimatedPath,
    // which empties the collection.
    brush.restoreAnimatedPath();
    QCOMPARE(brush.path(), brush.animatedPath());
    brush.clearAnimatedPath();
    QVERIFY(brush.animatedPath().isEmpty());
}

void TstBPathAnimation::replayIgnoresStaleAndCurvedSteps()
{
    BPath brush(T::T_PEN_PAINT_BRUSH, QString(), nullptr, tools);
    brush.finishDrawing();
    QPainterPath corners(QPointF(0, 0));
    corners.lineTo(50, 50);
    brush.showAnimationProgress(corners); // two elements: nothing to show
    QVERIFY(brush.animatedPath().isEmpty());
    QVERIFY(brush.cachePixmap().isNull());

    QPainterPath curved = corners;
    curved.moveTo(5, 5);
    // A cubic curve takes three elements in a QPainterPath. None of them is taken over, only the
    // move before them.
    curved.cubicTo(10, 40, 30, 40, 45, 5);
    QTest::ignoreMessage(QtDebugMsg, "Warning: animating curved element.");
    brush.showAnimationProgress(curved);
    QCOMPARE(brush.animatedPath().elementCount(), 1); // only the move survives
    const QPainterPath shown = brush.path();
    brush.showAnimationProgress(shown); // the path itself changes nothing
    QCOMPARE(brush.animatedPath().elementCount(), 1);
}

// QTEST_MAIN supplies the application object that the pixmaps and the animation timers need.
QTEST_MAIN(TstBPathAnimation)
#include "tst_bpathanimation.moc"
