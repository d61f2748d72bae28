// The multi-click item on its own: a point-to-point polyline closed at its first point, word
// strokes and their timer, rubber-band segments snapping onto each other, force diagrams with
// their resultant, equilibrant and parallelogram, and the node pictures at a view scale.
#include "document/bpage.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "objects/multiclick/multiclick.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Makes QList<int> known to the meta-type system, through which the "kinds" column of the force
// test hands its values to QFETCH.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Takes each path element as one point, so a moveTo and a lineTo give one entry each, while a
// curve would add its control points too. An empty path gives an empty list, on which first() and
// last() must not be called.
QList<QPointF> pointsOf(const QPainterPath &path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    return points;
}

// Keeps the order of the lines, so one comparison checks both which kinds are there and where each
// stands in the list.
QList<int> kindsOf(const QList<MultiClickLine> &lines)
{
    QList<int> kinds;
    for (const MultiClickLine &line : lines)
        kinds.append(line.kind);
    return kinds;
}

// The rectangle is used as a directed line: top left is the start and the size is the signed run
// to the end. A force from (200, 200) to (200, 100) has a height of -100, and 200 + -100 gives the
// end back. Normalizing such a rectangle would swap its ends.
QPointF endOf(const QRectF &line)
{
    return QPointF(line.x() + line.width(), line.y() + line.height());
}

} // namespace

// Each test calls start() first and then feeds mouse positions straight into the item, without a
// view or real events. Qt Test runs init() and cleanup() around each test and each data row, so no
// item or page is carried over.
class TstMultiClick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pointToPointClosesOnItsFirstPoint();
    void pointToPointEndsWithADoubleClick();
    void wordTapLeavesADot();
    void wordEntryEndsASecondAfterTheLastStroke();
    void rubberBandSegmentsSnapOntoEnds();
    void okPictureEndsTheRubberBand();
    void forceTipsCanBeDraggedAgain();
    void forcesMakeTheirSums_data();
    void forcesMakeTheirSums();
    void clickAwayFromTheOriginEndsAForceDiagram();
    void toolChangeEndsTheEntry();
    void viewScaleTwoDoublesTheLook();

private:
    MultiClick *start(int tool, const QPointF &at, double scale = 1.0);
    // A press, a drag and a release, as the board forwards them.
    void drag(const QPointF &from, const QPointF &to);

    std::unique_ptr<BPage> m_page;
    // A plain pointer although the item is also added to the page; cleanup() deletes it.
    MultiClick *m_item = nullptr;
};

void TstMultiClick::initTestCase()
{
    initProgramSettings();
}

// The tool parameters live in a shared instance and outlast a test, so they are set afresh here.
// Width 3 and dark green are the values that the pen checks below expect.
void TstMultiClick::init()
{
    m_page = std::make_unique<BPage>(QStringLiteral("page.multi"));
    ToolSelection::ToolParams params;
    params.width = 3;
    params.color = Qt::darkGreen;
    ToolSelection::instance()->setCurrentParams(params);
}

void TstMultiClick::cleanup()
{
    // The item goes first, while the page it was added to still exists. The pointer is then
    // cleared, so that a test that ends before start() makes the next cleanup() delete null, which
    // does nothing.
    delete m_item;
    m_item = nullptr;
    m_page.reset();
}

// Sets the tool and the scale before the item joins the page. A test may call this once: a second
// call would overwrite m_item and leave the first item out of reach of cleanup().
MultiClick *TstMultiClick::start(int tool, const QPointF &at, double scale)
{
    m_item = new MultiClick();
    m_item->setTool(tool);
    m_item->setViewScale(at, scale);
    m_page->addItem(m_item);
    return m_item;
}

// Needs an item from start(). The way is cut into quarters, so from (100, 400) to (303, 196) the
// first move lands on (150.75, 349) and the last one on the release point itself.
void TstMultiClick::drag(const QPointF &from, const QPointF &to)
{
    m_item->press(from, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        m_item->move(from + (to - from) * i / 4, Qt::LeftButton);
    m_item->release(to, Qt::LeftButton);
}

void TstMultiClick::pointToPointClosesOnItsFirstPoint()
{
    MultiClick *item = start(ToolSelection::T_PEN_POINT2POINT, {100, 100});
    QSignalSpy finished(item, &MultiClick::finishMultiClickAdd);
    // The press that started the entry was the board's; its release is the item's.
    item->release({100, 100}, Qt::LeftButton);
    // None of the three corners is near the start in both directions: even (120, 210) is 20 to the
    // right and 110 below. So the entry must still be open after them.
    for (const QPointF &click : {QPointF(200, 100), QPointF(200, 200), QPointF(120, 210)}) {
        item->press(click, Qt::LeftButton);
        item->release(click, Qt::LeftButton);
    }
    QCOMPARE(finished.count(), 0);
    // Within 10 of the first point both ways: the polygon closes exactly on it.
    item->press({108, 93}, Qt::LeftButton);
    // The click is 8 to the right of the first point and 7 above it.
    item->release({108, 93}, Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    const QList<QPointF> points = pointsOf(item->path());
    QCOMPARE(points.first(), QPointF(100, 100));
    // The last point must be (100, 100) and not the clicked (108, 93), which shows that the click
    // was replaced by the first point rather than added.
    QCOMPARE(points.last(), QPointF(100, 100));
    QVERIFY(points.contains(QPointF(200, 200)));
    QVERIFY(item->toolPen().joinStyle() == Qt::RoundJoin && item->toolPen().capStyle() == Qt::RoundCap);
    QCOMPARE(item->toolPen().color(), QColor(Qt::darkGreen));
    QCOMPARE(item->toolPen().width(), 3);
}

void TstMultiClick::pointToPointEndsWithADoubleClick()
{
    MultiClick *item = start(ToolSelection::T_PEN_POINT2POINT, {100, 100});
    QSignalSpy finished(item, &MultiClick::finishMultiClickAdd);
    item->release({100, 100}, Qt::LeftButton);
    // This release stands for the first click of the pair; the double click follows at the same
    // place. That point is 200 away from the start, so closing on the first point cannot be what
    // ends the entry.
    item->release({300, 150}, Qt::LeftButton);
    item->doubleClick({300, 150}, Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(pointsOf(item->path()).last(), QPointF(300, 150));
}

void TstMultiClick::wordTapLeavesADot()
{
    MultiClick *item = start(ToolSelection::T_TEXT_WORD, {50, 50});
    item->release({50, 50}, Qt::LeftButton);
    QCOMPARE(item->strokes().size(), 1);
    // A tap has no movement, so the stroke gets a second point one unit up and to the left. With a
    // single point there would be no line to draw.
    QCOMPARE(pointsOf(item->strokes().first()), QList<QPointF>({{50, 50}, {49, 49}}));
    // Word strokes are kept in strokes(), one path each, and path() stays empty for this tool.
    QVERIFY(item->path().isEmpty());
}

void TstMultiClick::wordEntryEndsASecondAfterTheLastStroke()
{
    MultiClick *item = start(ToolSelection::T_TEXT_WORD, {50, 50});
    QSignalSpy finished(item, &MultiClick::finishMultiClickAdd);
    drag({50, 50}, {90, 70});
    QVERIFY(item->wordTimer()->isActive());
    // The interval has to be read before the start(1) further down, because starting a QTimer with
    // a time replaces its interval.
    QCOMPARE(item->wordTimer()->interval(), 1000);
    QVERIFY(item->wordTimer()->isSingleShot());
    // A new stroke holds the entry open.
    item->press({100, 50}, Qt::LeftButton);
    QVERIFY(!item->wordTimer()->isActive());
    item->move({120, 80}, Qt::LeftButton);
    item->release({120, 80}, Qt::LeftButton);
    QCOMPARE(item->strokes().size(), 2);
    QCOMPARE(pointsOf(item->strokes().at(1)).first(), QPointF(100, 50));
    // The point lies just inside the end of the second stroke at (120, 80), so the bounds must
    // have grown beyond the first stroke, which reached 90 across and 70 down.
    QVERIFY(item->boundingRect().contains(QPointF(119, 79)));
    // The timer's end is the entry's end (shortened here, so that the test waits for no second).
    item->wordTimer()->start(1);
    // Ten seconds is an upper limit: wait() runs the event loop and returns as soon as the signal
    // arrives.
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 1);
}

void TstMultiClick::rubberBandSegmentsSnapOntoEnds()
{
    MultiClick *item = start(ToolSelection::T_LINE_RUBBER_BAND, {100, 100});
    // The first segment is dragged from the start point.
    for (int i = 1; i <= 4; ++i)
        item->move(QPointF(100, 100) + QPointF(50, 25) * i, Qt::LeftButton);
    // The fourth move was (100, 100) + (50, 25) * 4 = (300, 200), so the release does not shift
    // the end.
    item->release({300, 200}, Qt::LeftButton);
    // A second segment from empty board ends a little off the first one's end and snaps onto it.
    drag({100, 400}, {303, 196});
    const QList<MultiClickLine> lines = item->forceArrows();
    // Kind 0 is a rubber-band segment; other kinds belong to the force diagram.
    QCOMPARE(kindsOf(lines), QList<int>({0, 0}));
    QCOMPARE(lines.at(0).line.topLeft(), QPointF(100, 100));
    QCOMPARE(endOf(lines.at(0).line), QPointF(300, 200));
    QCOMPARE(lines.at(1).line.topLeft(), QPointF(100, 400));
    // The drag was let go at (303, 196), 3 to the right and 4 above the first end, so equality
    // holds only if the end was moved onto it.
    QCOMPARE(endOf(lines.at(1).line), endOf(lines.at(0).line));
}

void TstMultiClick::okPictureEndsTheRubberBand()
{
    MultiClick *item = start(ToolSelection::T_LINE_RUBBER_BAND, {100, 100});
    item->move({300, 100}, Qt::LeftButton);
    item->release({300, 100}, Qt::LeftButton);
    // Created after the first segment is complete, so that the count covers just the press on the
    // OK picture.
    QSignalSpy finished(item, &MultiClick::finishMultiClickAdd);
    const MultiClickNode *ok = item->node(0);
    // Compared by address: the node points to the item's own picture and holds no copy.
    QVERIFY(ok->startPicture == &item->okPicture());
    // The OK node sits right of the last end, half a picture up.
    const MultiClickNode *last = item->node(1);
    QCOMPARE(ok->start, QPointF(last->end.x() + item->blueNode().width(),
                                last->end.y() - item->blueNode().height() / 2.0));
    item->press(ok->startRect().center(), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    // The press on OK must end the entry without leaving a further segment behind.
    QCOMPARE(item->forceArrows().size(), 1);
}

void TstMultiClick::forceTipsCanBeDraggedAgain()
{
    MultiClick *item = start(ToolSelection::T_PHYSICAL_FORCE, {200, 200});
    QSignalSpy finished(item, &MultiClick::finishMultiClickAdd);
    item->move({300, 200}, Qt::LeftButton);
    item->release({300, 200}, Qt::LeftButton);
    // A press on the black tip drags that force again; no new force is made.
    drag({300, 200}, {300, 120});
    // Node 0 is there beside the forces, so one force makes a count of two and the first force is
    // node 1.
    QCOMPARE(item->nodeCount(), 2);
    QCOMPARE(item->node(1)->endCentre(), QPointF(300, 120));
    QVERIFY(item->node(1)->endPicture == &item->blackNode());
    // A press on the origin's blue picture starts another force from the same origin.
    drag({200, 200}, {120, 200});
    QCOMPARE(item->nodeCount(), 3);
    QCOMPARE(item->node(2)->start, item->node(1)->start);
    QCOMPARE(finished.count(), 0);
    // The pens: black, 4 wide for the forces, whatever the current tool's pen.
    QCOMPARE(item->toolPen().color(), QColor(Qt::black));
    QCOMPARE(item->toolPen().width(), 4);
}

// Index 0 is the first force, 1 the resultant, 2 the equilibrant. With exactly two forces the
// parallelogram sides take 3 and 4, and the remaining forces come last. The sum is the resultant's
// tip for forces drawn at full length.
void TstMultiClick::forcesMakeTheirSums_data()
{
    QTest::addColumn<QList<QPointF>>("tips");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QPointF>("sum");
    QTest::newRow("one force has zero sums")
        << QList<QPointF>{{300, 200}} << QList<int>{1, 2, 3} << QPointF();
    // From the origin (200, 200) the forces are (100, 0) and (0, -100), so the sum ends at (300,
    // 100).
    QTest::newRow("two forces make a parallelogram")
        << QList<QPointF>{{300, 200}, {200, 100}} << QList<int>{1, 2, 3, 4, 4, 1} << QPointF(300, 100);
    // A third force of (-100, 0) cancels the first one, which leaves (0, -100) and the end (200,
    // 100).
    QTest::newRow("three forces make no parallelogram") << QList<QPointF>{{300, 200}, {200, 100}, {100, 200}}
                                                        << QList<int>{1, 2, 3, 1, 1} << QPointF(200, 100);
}

void TstMultiClick::forcesMakeTheirSums()
{
    QFETCH(QList<QPointF>, tips);
    QFETCH(QList<int>, kinds);
    QFETCH(QPointF, sum);
    const QPointF origin(200, 200);
    MultiClick *item = start(ToolSelection::T_PHYSICAL_FORCE, origin);
    // The first force needs no press, since the entry began with one; the others start with a
    // press on the origin.
    item->move(tips.first(), Qt::LeftButton);
    item->release(tips.first(), Qt::LeftButton);
    for (int i = 1; i < tips.size(); ++i)
        drag(origin, tips.at(i));
    const QList<MultiClickLine> lines = item->forceArrows();
    QCOMPARE(kindsOf(lines), kinds);
    const double tip = item->blackNode().width() / 2.0;
    // Each force stops at the edge of its tip's picture.
    const QLineF first(lines.at(0).line.topLeft(), endOf(lines.at(0).line));
    QCOMPARE(first.p1(), origin);
    QCOMPARE(qRound(first.length()), qRound(QLineF(origin, tips.first()).length() - tip));
    if (tips.size() < 2) {
        // With one force the two sums are still listed, as null rectangles, so the indices keep
        // their meaning.
        QCOMPARE(lines.at(1).line, QRectF());
        QCOMPARE(lines.at(2).line, QRectF());
        return;
    }
    // The resultant is the sum of the forces as drawn, the equilibrant its opposite.
    const QPointF drawnSum = endOf(lines.at(1).line);
    // Each force is drawn short by half a tip picture, so the drawn sum can be off by at most that
    // much per force; the 1 leaves room for rounding.
    QVERIFY(QLineF(drawnSum, sum).length() < tips.size() * tip + 1);
    QCOMPARE(lines.at(1).line.topLeft(), origin);
    // Mirrors the resultant at the origin: a drawn sum at (300, 100) would put the equilibrant's
    // end at (100, 300).
    QCOMPARE(endOf(lines.at(2).line), origin - (drawnSum - origin));
    if (tips.size() == 2) {
        QCOMPARE(endOf(lines.at(3).line), drawnSum);
        QCOMPARE(endOf(lines.at(4).line), drawnSum);
    }
}

void TstMultiClick::clickAwayFromTheOriginEndsAForceDiagram()
{
    MultiClick *item = start(ToolSelection::T_PHYSICAL_FORCE, {200, 200});
    item->move({300, 200}, Qt::LeftButton);
    item->release({300, 200}, Qt::LeftButton);
    QSignalSpy finished(item, &MultiClick::finishMultiClickAdd);
    // Far from both the origin and the tip, so the press alone must end the entry and add no
    // force.
    item->press({500, 500}, Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(item->nodeCount(), 2);
}

void TstMultiClick::toolChangeEndsTheEntry()
{
    MultiClick *item = start(ToolSelection::T_LINE_RUBBER_BAND, {100, 100});
    QSignalSpy finished(item, &MultiClick::finishMultiClickAdd);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    // Read without running the event loop, so the item has to signal its end during the tool
    // change itself.
    QCOMPARE(finished.count(), 1);
}

void TstMultiClick::viewScaleTwoDoublesTheLook()
{
    // A reference at scale 1 that never joins a page. Comparing picture sizes with it keeps the
    // test free of fixed picture sizes.
    MultiClick plain;
    plain.setTool(ToolSelection::T_LINE_RUBBER_BAND);
    plain.setViewScale({0, 0}, 1.0);
    MultiClick *item = start(ToolSelection::T_LINE_RUBBER_BAND, {100, 100}, 2.0);
    QCOMPARE(item->nodeSize(), 30);
    for (const QPen &pen : {item->parallelogramPen(), item->resultantPen(), item->equilibrantPen()})
        QCOMPARE(pen.width(), 8);
    QCOMPARE(item->blueNode().size(), plain.blueNode().size() * 2);
    QCOMPARE(item->blackNode().size(), plain.blackNode().size() * 2);
    QCOMPARE(item->okPicture().size(), plain.okPicture().size() * 2);
    // The width of 3 set in init(), times the scale of 2.
    QCOMPARE(item->toolPen().width(), 6);
    QCOMPARE(plain.parallelogramPen().style(), Qt::DashLine);
    QCOMPARE(plain.resultantPen().color(), QColor(Qt::blue));
    QCOMPARE(plain.equilibrantPen().color(), QColor(Qt::red));
}

// Supplies main() with the application object that pixmaps and timers need. The moc output is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstMultiClick)
#include "tst_multiclick.moc"
