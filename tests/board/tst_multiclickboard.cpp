// Multi-click entries on the board, with mouse and touch on the real view: a point-to-point pen
// makes one polyline, rubber bands and forces one line or arrow per record, the word tool a text
// where its strokes were, each object one undo step; a page change ends an entry, and every finger
// of a touch event counts.
#include "board/graphicsview.h"
#include "board/multiclickhook.h"
#include "board/recognitionhook.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "objects/multiclick/multiclick.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QTest>
#include <QTouchDevice>

#include <memory>

namespace {

// A reader that reads every word as the text it was told.
class FixedReader : public QObject, public HandwritingReader
{
    Q_OBJECT
public:
    explicit FixedReader(QObject *parent) : QObject(parent) {}
    QObject *object() override { return this; }
    // Answers within the call itself, so a caller has to be connected to recognized() before it
    // asks.
    void recognizeObjects(const BObjectList &) override { emit recognized(text); }
    void recognizePaths(const QList<QPainterPath> &paths) override
    {
        // Kept so that a test can see how many strokes were handed over, or that none were.
        given = paths;
        emit recognized(text);
    }
    QPointF position() const override { return QPointF(-1, -1); }
    bool hasError() const override { return false; }
    QString lastError() const override { return QString(); }

    // Static because the factory makes the reader out of the tests' reach. Both values therefore
    // outlive a reader and pass from one test to the next, so a test that changes text has to put
    // it back.
    static inline QString text = QStringLiteral("force");
    static inline QList<QPainterPath> given;

signals:
    void recognized(QString text);
};

// The paths in the order of the page's list; objects of other classes are skipped. The tests rely
// on that order when they compare lists or use an index.
QList<BPath *> pathsOf(BPage *page)
{
    QList<BPath *> paths;
    for (BObject *object : page->objects()) {
        if (auto *path = dynamic_cast<BPath *>(object))
            paths.append(path);
    }
    return paths;
}

// Comparing this list with the expected one checks the number, the kind and the order of the paths
// at once.
QList<int> typesOf(const QList<BPath *> &paths)
{
    QList<int> types;
    for (const BPath *path : paths)
        types.append(path->objectType());
    return types;
}

} // namespace

// The tests choose a tool, send mouse or touch input in view coordinates and then look at three
// things: whether the controller still has an entry running, which objects are on the page, and
// how many undo steps were added. While an entry runs, its own item is on the page's scene; when
// it ends, the item leaves the scene and the finished objects take its place. The chosen tool is
// global state, so it is set back around every test.
class TstMultiClickBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pointToPointIsOnePolyline();
    void rubberBandLinesAreOneStepEach();
    void forceDiagramBecomesArrows_data();
    void forceDiagramBecomesArrows();
    void wordBecomesTextWhereItWasWritten();
    void aTapAloneWritesNothing();
    void pageChangeEndsTheEntry();
    void everyFingerOfATouchCounts();

private:
    MultiClick *entry() const;
    void click(const QPoint &at);
    QPoint okButton() const;

    std::unique_ptr<Board> m_board;
    // The shared instance, not owned here; its current tool survives the board.
    ToolSelection *m_tools = nullptr;
};

void TstMultiClickBoard::initTestCase()
{
    initProgramSettings();
    // Every reader asked for from now on is a FixedReader, so no real handwriting recognition runs
    // and the answer is known.
    RecognitionHook::setReaderFactory(
        [](QObject *parent) -> HandwritingReader * { return new FixedReader(parent); });
}

void TstMultiClickBoard::init()
{
    m_board = std::make_unique<Board>();
    m_tools = ToolSelection::instance();
    m_tools->setCurrentTool(ToolSelection::T_NONE);
    // A pen of 3 in dark blue is what tools without parameters of their own are expected to draw
    // with; rubberBandLinesAreOneStepEach() checks the colour.
    BoardFixture::setPen(3, Qt::darkBlue);
}

void TstMultiClickBoard::cleanup()
{
    // The tool is put away while the board still exists; only then is the board destroyed.
    m_tools->setCurrentTool(ToolSelection::T_NONE);
    m_board.reset();
}

// Also gives the entry after it has ended, which lets the tests check that it has left the scene.
// Null when the controller has no multi-click input or its object is of another class, so use it
// only after a press has started one.
MultiClick *TstMultiClickBoard::entry() const
{
    MultiClickInput *input = m_board->controller->multiClick();
    return input ? dynamic_cast<MultiClick *>(input->object()) : nullptr;
}

void TstMultiClickBoard::click(const QPoint &at)
{
    m_board->press(at);
    m_board->release(at);
}

QPoint TstMultiClickBoard::okButton() const
{
    // The first node's start rectangle serves as the button that ends a rubber band entry. It lies
    // in scene coordinates, while click() wants view coordinates.
    return m_board->toView(entry()->node(0)->startRect().center());
}

void TstMultiClickBoard::pointToPointIsOnePolyline()
{
    m_tools->setCurrentTool(ToolSelection::T_PEN_POINT2POINT);
    // Width and colour differ from the pen set in init(), so the colour check below shows which of
    // the two the polyline took.
    m_tools->setCurrentParams([] {
        ToolSelection::ToolParams params;
        params.width = 5;
        params.color = Qt::darkRed;
        return params;
    }());
    const int steps = m_board->commandCount();
    const QPoint first(100, 100);
    click(first);
    QVERIFY(m_board->controller->isMultiClickActive());
    QCOMPARE(entry()->scene(), m_board->page());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    for (const QPoint &at : {QPoint(300, 100), QPoint(300, 250), QPoint(120, 260)})
        click(at);
    // Four points are set, yet nothing is on the page: until it is closed, the line exists only in
    // the entry.
    QVERIFY(pathsOf(m_board->page()).isEmpty());
    // Four pixels right of and four above the first point: close enough to close the line and end
    // the entry.
    click(QPoint(104, 96));
    QVERIFY(!m_board->controller->isMultiClickActive());
    QVERIFY(!entry()->scene());
    const QList<BPath *> paths = pathsOf(m_board->page());
    // The finished object is an ordinary line, not one of the point-to-point type.
    QCOMPARE(typesOf(paths), QList<int>({ToolSelection::T_LINE_LINE}));
    const QPainterPath polyline = paths.first()->path();
    QCOMPARE(QPointF(polyline.elementAt(0)), m_board->view->mapToScene(first));
    // The line ends exactly on the first point and not at (104, 96), where the closing click was.
    QCOMPARE(polyline.currentPosition(), m_board->view->mapToScene(first));
    QCOMPARE(paths.first()->pen().color(), QColor(Qt::darkRed));
    // Five clicks add a single undo step, so one undo takes the whole polyline away.
    QCOMPARE(m_board->commandCount(), steps + 1);
    m_board->document->undoStack()->undo();
    QVERIFY(pathsOf(m_board->page()).isEmpty());
}

void TstMultiClickBoard::rubberBandLinesAreOneStepEach()
{
    m_tools->setCurrentTool(ToolSelection::T_LINE_RUBBER_BAND);
    const int steps = m_board->commandCount();
    m_board->drag(QPoint(100, 300), QPoint(250, 150));
    // The next segment starts on the first one's end.
    m_board->drag(QPoint(250, 150), QPoint(400, 320));
    click(okButton());
    QVERIFY(!m_board->controller->isMultiClickActive());
    const QList<BPath *> lines = pathsOf(m_board->page());
    QCOMPARE(typesOf(lines), QList<int>({ToolSelection::T_LINE_LINE, ToolSelection::T_LINE_LINE}));
    // Two segments, two steps; the click on the button adds none.
    QCOMPARE(m_board->commandCount(), steps + 2);
    const QRectF first = lines.at(0)->sceneBoundingRect();
    const QRectF second = lines.at(1)->sceneBoundingRect();
    // The middle of the first drag: (100 + 250) / 2 = 175 and (300 + 150) / 2 = 225. The second is
    // checked at (325, 235) in the same way, so each line is where it was drawn.
    QVERIFY(first.contains(m_board->view->mapToScene(QPoint(175, 225))));
    QVERIFY(second.contains(m_board->view->mapToScene(QPoint(325, 235))));
    QCOMPARE(lines.at(0)->pen().color(), QColor(Qt::darkBlue));
    // Undo takes back the second line only and leaves the first.
    m_board->document->undoStack()->undo();
    QCOMPARE(pathsOf(m_board->page()).size(), 1);
}

// Types and colours run in parallel: entry i of both lists describes the i-th path on the page.
// One force gives three objects, two forces give six, of which the first three are the same.
void TstMultiClickBoard::forceDiagramBecomesArrows_data()
{
    QTest::addColumn<int>("forces");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QList<QColor>>("colours");
    const int arrow = ToolSelection::T_LINE_ARROW;
    const int line = ToolSelection::T_LINE_LINE;
    QTest::newRow("one force: the force, a blue and a red arrow")
        << 1 << QList<int>{arrow, arrow, arrow} << QList<QColor>{Qt::black, Qt::blue, Qt::red};
    QTest::newRow("two forces: with the parallelogram between them")
        << 2 << QList<int>{arrow, arrow, arrow, line, line, arrow}
        << QList<QColor>{Qt::black, Qt::blue, Qt::red, Qt::red, Qt::red, Qt::black};
}

void TstMultiClickBoard::forceDiagramBecomesArrows()
{
    QFETCH(int, forces);
    QFETCH(QList<int>, types);
    QFETCH(QList<QColor>, colours);
    m_tools->setCurrentTool(ToolSelection::T_PHYSICAL_FORCE);
    const int steps = m_board->commandCount();
    // Both forces are dragged from this one point: the first 150 to the right, the second 140
    // upwards.
    const QPoint origin(300, 300);
    m_board->drag(origin, QPoint(450, 300));
    if (forces > 1)
        m_board->drag(origin, QPoint(300, 160));
    // A click away from the origin completes the diagram.
    click(QPoint(600, 550));
    const QList<BPath *> made = pathsOf(m_board->page());
    QCOMPARE(typesOf(made), types);
    QList<QColor> shown;
    for (const BPath *path : made)
        shown.append(path->pen().color());
    QCOMPARE(shown, colours);
    // Every arrow and line is a step of its own: 3 for one force, 6 for two.
    QCOMPARE(m_board->commandCount(), steps + made.size());
    if (forces > 1) {
        // Index 3 is the first of the two red lines, and it is dashed.
        QCOMPARE(made.at(3)->pen().style(), Qt::DashLine);
        // The blue arrow is 4 wide, although the pen in use is 3.
        QCOMPARE(made.at(1)->pen().width(), 4);
    }
}

void TstMultiClickBoard::wordBecomesTextWhereItWasWritten()
{
    m_tools->setCurrentTool(ToolSelection::T_TEXT_WORD);
    const int steps = m_board->commandCount();
    m_board->drag(QPoint(200, 200), QPoint(240, 230));
    m_board->drag(QPoint(250, 190), QPoint(280, 235));
    QVERIFY(entry()->wordTimer()->isActive());
    // Read while the entry is still running; the text is later expected at this very corner.
    const QPointF corner = entry()->boundingRect().topLeft();
    // Checked before the restart below, because start(1) also replaces the interval.
    QCOMPARE(entry()->wordTimer()->interval(), 1000);
    // A second without a stroke ends the word (shortened here: the test waits for the end, not a second).
    entry()->wordTimer()->start(1);
    // The wait runs the event loop, without which the timer could not fire.
    QTRY_VERIFY(!m_board->controller->isMultiClickActive());
    // The two strokes arrive as two separate paths, not joined into one.
    QCOMPARE(FixedReader::given.size(), 2);
    QList<BText *> texts;
    for (BObject *object : m_board->page()->objects()) {
        if (auto *text = dynamic_cast<BText *>(object))
            texts.append(text);
    }
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first()->toPlainText(), QStringLiteral("force"));
    QVERIFY(texts.first()->isFromRecognition());
    // The text's place is in the translation of its transform. The reader's own position() of (-1,
    // -1) is not used for it.
    QCOMPARE(texts.first()->transform().dx(), corner.x());
    QCOMPARE(texts.first()->transform().dy(), corner.y());
    QCOMPARE(m_board->commandCount(), steps + 1);
    QVERIFY(!m_board->controller->isMultiClickActive());
}

// A tap leaves a dot a pixel across: read, it came back as a backslash. Alone it is no word and
// nothing is read or written; the entry ends all the same.
void TstMultiClickBoard::aTapAloneWritesNothing()
{
    m_tools->setCurrentTool(ToolSelection::T_TEXT_WORD);
    const int steps = m_board->commandCount();
    const int objects = m_board->page()->objects().size();
    // The list is static and may still hold strokes from another test, which would spoil the check
    // that nothing was read.
    FixedReader::given.clear();
    // If the tap were read after all, this would be the text that turned up on the page.
    FixedReader::text = QStringLiteral("\\");
    click(QPoint(300, 300));
    QVERIFY(m_board->controller->isMultiClickActive());
    // The tap does count as a stroke in the entry; it is left out only when the word is read.
    QCOMPARE(entry()->strokes().size(), 1);
    entry()->wordTimer()->start(1);
    QTRY_VERIFY(!m_board->controller->isMultiClickActive());
    // Put back ahead of the checks, since a failing check returns at once and later tests expect
    // "force".
    FixedReader::text = QStringLiteral("force");
    QVERIFY(FixedReader::given.isEmpty());
    QCOMPARE(m_board->page()->objects().size(), objects);
    QCOMPARE(m_board->commandCount(), steps);
}

void TstMultiClickBoard::pageChangeEndsTheEntry()
{
    m_tools->setCurrentTool(ToolSelection::T_LINE_RUBBER_BAND);
    BPage *first = m_board->page();
    m_board->drag(QPoint(100, 100), QPoint(300, 100));
    QVERIFY(m_board->controller->isMultiClickActive());
    BPage *second = m_board->document->addPage(QString(), QStringLiteral("Default"));
    // Changing the page finishes the entry, though neither the button nor any other click did.
    m_board->controller->setPage(second);
    QVERIFY(!m_board->controller->isMultiClickActive());
    // The line goes to the page it was drawn on, and the new page stays empty.
    QCOMPARE(typesOf(pathsOf(first)), QList<int>({ToolSelection::T_LINE_LINE}));
    QVERIFY(pathsOf(second).isEmpty());
    QVERIFY(!entry()->scene());
}

void TstMultiClickBoard::everyFingerOfATouchCounts()
{
    m_tools->setCurrentTool(ToolSelection::T_PEN_POINT2POINT);
    QTouchDevice *screen = QTest::createTouchDevice();
    QWidget *viewport = m_board->view->viewport();
    const QPoint first(100, 100);
    // The entry is started with the mouse, so the touch points join one that is already running.
    click(first);
    QVERIFY(m_board->controller->isMultiClickActive());
    // Two fingers down and up together: both points join the polyline.
    QTest::touchEvent(viewport, screen)
        .press(1, QPoint(300, 120), viewport)
        .press(2, QPoint(320, 300), viewport);
    // The temporary object sends its event when the statement ends, so both fingers are released
    // in one event, just as both were pressed in one.
    QTest::touchEvent(viewport, screen)
        .release(1, QPoint(300, 120), viewport)
        .release(2, QPoint(320, 300), viewport);
    QVERIFY(m_board->controller->isMultiClickActive());
    // The entry's path is in scene coordinates, so the touched points are mapped the same way
    // before comparing.
    const QList<QPointF> expected{m_board->view->mapToScene(QPoint(300, 120)),
                                  m_board->view->mapToScene(QPoint(320, 300))};
    QList<QPointF> points;
    const QPainterPath drawn = entry()->path();
    for (int i = 0; i < drawn.elementCount(); ++i)
        points.append(QPointF(drawn.elementAt(i)));
    // Only the presence of each point is asked for; which finger comes first in the path is left
    // open.
    for (const QPointF &point : expected)
        QVERIFY2(points.contains(point), qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    // A finger touching down while no entry runs starts one.
    m_board->controller->finishMultiClickAdd();
    QVERIFY(!m_board->controller->isMultiClickActive());
    QTest::touchEvent(viewport, screen).press(3, QPoint(500, 400), viewport);
    QVERIFY(m_board->controller->isMultiClickActive());
    // Lifts the third finger, so that the test does not end with a touch still open.
    QTest::touchEvent(viewport, screen).release(3, QPoint(500, 400), viewport);
}

QTEST_MAIN(TstMultiClickBoard)
#include "tst_multiclickboard.moc"
