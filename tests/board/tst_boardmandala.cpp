// The mandala on the board: started from the tool selection it hides the page's objects and
// resets the view; applied, its drawing lands on the page as one pen stroke or a group of them
// in one undo step, where it was seen; closed, by another tool or a page change nothing is
// added. The teaching clock's answer goes to the speaker the speech layer registers.
#include "board/graphicsview.h"
#include "board/mandalahook.h"
#include "board/speechhook.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "tools/presentation/clocks/teachingclock.h"
#include "tools/presentation/clocks/teachingclockform.h"
#include "tools/presentation/mandala/mandala.h"

#include <QGraphicsObject>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Keeps every text handed over to be spoken.
class RecordingSpeaker : public QObject, public TextSpeaker
{
public:
    using QObject::QObject;
    // Returns false for an empty text, which is recorded all the same.
    bool speak(const QString &text) override
    {
        spoken.append(text);
        return !text.isEmpty();
    }
    // Static because the registered factory creates the speakers and the test never holds a
    // pointer to one. All instances write to the same list, so a test clears it first.
    static QStringList spoken;
};
QStringList RecordingSpeaker::spoken;

// Null when the controller has no mandala or one of another type, so tests check the result before
// using it.
Mandala *runningMandala()
{
    return dynamic_cast<Mandala *>(ViewController::instance()->mandala());
}

// Clicks the middle of a button, going from the item's coordinates to the scene and then to view
// pixels. A mandala must be running. The point is worked out once before the press, because the
// click may end the run and change the view.
void pressButton(Board &board, Mandala::Button button)
{
    const QPoint at =
        board.toView(runningMandala()->mapToScene(runningMandala()->buttonRect(button).center()));
    board.press(at);
    board.release(at);
}

// A page with one visible stroke, the pen tool current.
BPath *strokeOnThePage(Board &board)
{
    // The stroke is drawn with a real drag and not added directly, so tests take their object and
    // step counts after this call.
    BoardFixture::setPen(3, Qt::darkGreen);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    const int before = board.page()->objects().size();
    board.drag(QPoint(500, 400), QPoint(600, 450));
    // last() is the new stroke only if exactly one object was added. Otherwise null is returned,
    // and the callers check for it.
    if (board.page()->objects().size() != before + 1)
        return nullptr;
    return dynamic_cast<BPath *>(board.page()->objects().last());
}

} // namespace

// Boards are locals of the tests, and runs are started by emitting the tool selection's signal. A
// Mandala pointer fetched during a run is still used after its end, to see that it left the scene
// or dropped its strokes.
class TstBoardMandala : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void startingHidesThePageAndResetsTheView();
    void applyAddsTheDrawingAsOneStep_data();
    void applyAddsTheDrawingAsOneStep();
    void theDrawingLandsWhereItWasSeen();
    void endingWithoutTheDrawingAddsNothing_data();
    void endingWithoutTheDrawingAddsNothing();
    void settingsButtonOpensTheSettingsOnce();
    void theClocksAnswerIsSpoken();
};

void TstBoardMandala::initTestCase()
{
    initProgramSettings();
    // Registered before the first board is built, so the recording speaker is the one in use when
    // the clock asks for speech. Its parent object owns it.
    SpeechHook::setFactory([](QObject *parent) -> TextSpeaker * { return new RecordingSpeaker(parent); });
}

void TstBoardMandala::cleanup()
{
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_SELECTION);
}

void TstBoardMandala::startingHidesThePageAndResetsTheView()
{
    Board board;
    BPath *stroke = strokeOnThePage(board);
    QVERIFY(stroke);
    // Zoomed first, so that the identity check below proves a reset and not just an untouched
    // view.
    board.view->setZoom(2, false);
    emit ToolSelection::instance()->startMandala();
    Mandala *mandala = runningMandala();
    QVERIFY(mandala);
    QVERIFY(ViewController::instance()->isMandalaRunning());
    // The cast gives both sides the same pointer type, which QCOMPARE requires.
    QCOMPARE(mandala->scene(), static_cast<QGraphicsScene *>(board.page()));
    // With the view reset, one scene unit is one pixel, so the mandala's area equals the
    // viewport's rectangle.
    QCOMPARE(mandala->area(), QRectF(board.view->viewport()->rect()));
    QCOMPARE(int(ToolSelection::instance()->currentTool()), int(ToolSelection::T_MANDALA));
    QVERIFY(!stroke->graphicsItem()->isVisible());
    QVERIFY(board.view->transform().isIdentity());
    // A second start while it runs changes nothing.
    emit ToolSelection::instance()->startMandala();
    QCOMPARE(mandala->hiddenObjects().size(), 1);
    pressButton(board, Mandala::CloseButton);
    QVERIFY(!ViewController::instance()->isMandalaRunning());
    QVERIFY(stroke->graphicsItem()->isVisible());
    // Closing brings back the tool that was current before the start, here the pen.
    QCOMPARE(int(ToolSelection::instance()->currentTool()), int(ToolSelection::T_PEN_PEN));
    // The mandala object outlives the run and is only taken out of the scene, so the pointer may
    // still be used here.
    QVERIFY(!mandala->scene());
}

void TstBoardMandala::applyAddsTheDrawingAsOneStep_data()
{
    QTest::addColumn<bool>("twoColours");
    QTest::addColumn<int>("paths");
    QTest::newRow("one colour, one stroke object") << false << 1;
    QTest::newRow("two colours, a group of two") << true << 2;
}

void TstBoardMandala::applyAddsTheDrawingAsOneStep()
{
    QFETCH(bool, twoColours);
    QFETCH(int, paths);
    Board board;
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    emit ToolSelection::instance()->startMandala();
    Mandala *mandala = runningMandala();
    QVERIFY(mandala);
    // The mode repeats each stroke in four turns, which the count of subpaths at the end relies
    // on.
    mandala->setMode(Modes::QUAD);
    // When colours are kept, strokes of different colours cannot share one path, so two colours
    // give a group of two paths. Otherwise everything is merged into a single path.
    mandala->setKeepColours(twoColours);
    mandala->setPenColor(Qt::red);
    board.drag(QPoint(100, 100), QPoint(150, 120));
    if (twoColours)
        mandala->setPenColor(Qt::blue);
    board.drag(QPoint(120, 200), QPoint(160, 230));
    QCOMPARE(mandala->strokes().size(), 2);
    // Counted after the drawing and just before applying, so the differences below belong to the
    // apply button alone.
    const int objects = board.page()->objects().size();
    const int steps = board.commandCount();
    pressButton(board, Mandala::ApplyButton);
    QCOMPARE(board.page()->objects().size(), objects + 1);
    QCOMPARE(board.commandCount(), steps + 1);
    BObject *added = board.page()->objects().last();
    QList<BPath *> strokes;
    if (paths == 1) {
        // A failed cast puts null into the list; the loop below checks each entry before using it.
        strokes.append(dynamic_cast<BPath *>(added));
    } else {
        auto *group = dynamic_cast<BGroup *>(added);
        QVERIFY(group);
        for (BObject *member : group->members())
            strokes.append(dynamic_cast<BPath *>(member));
    }
    QCOMPARE(strokes.size(), paths);
    // The members are expected in the order in which their colours were drawn, red before blue.
    const QList<QColor> colours = twoColours ? QList<QColor>{Qt::red, Qt::blue} : QList<QColor>{Qt::red};
    for (int i = 0; i < strokes.size(); ++i) {
        QVERIFY(strokes.at(i));
        QCOMPARE(strokes.at(i)->objectType(), int(ToolSelection::T_PEN_PEN));
        QCOMPARE(strokes.at(i)->pen().width(), 4);
        QCOMPARE(strokes.at(i)->pen().color(), colours.at(i));
    }
    // Four turns of each stroke.
    const QPainterPath drawn = strokes.first()->path();
    int starts = 0;
    for (int i = 0; i < drawn.elementCount(); ++i)
        starts += drawn.elementAt(i).isMoveTo() ? 1 : 0;
    // Each turn begins a new subpath with a move. Two strokes of four turns in one path give 8;
    // with two colours the first path holds one stroke, so 4.
    QCOMPARE(starts, twoColours ? 4 : 8);
    QVERIFY(!mandala->hasStrokes());
    QCOMPARE(int(ToolSelection::instance()->currentTool()), int(ToolSelection::T_PEN_PEN));
}

void TstBoardMandala::theDrawingLandsWhereItWasSeen()
{
    Board board;
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    board.view->setZoom(2, false);
    // The zoom and scroll position are stored on the page before the run starts. After it the view
    // must be back at exactly this state.
    board.page()->setViewTransform(board.view->transform());
    board.page()->setViewPosition(
        QPoint(board.view->horizontalScrollBar()->value(), board.view->verticalScrollBar()->value()));
    const QTransform before = board.view->viewportTransform();
    emit ToolSelection::instance()->startMandala();
    Mandala *mandala = runningMandala();
    QVERIFY(mandala);
    const QPoint from(200, 150), to(260, 180);
    // During the run the view is unscaled, so the stroke's own points equal the view pixels of the
    // drag, although the page was zoomed to 2 before.
    board.drag(from, to);
    pressButton(board, Mandala::ApplyButton);
    // The view is back as it was, and the stroke's own copy lies under the points it was drawn at.
    QCOMPARE(board.view->viewportTransform(), before);
    BObject *added = board.page()->objects().last();
    const QPointF sceneFrom = added->graphicsItem()->sceneTransform().map(QPointF(from));
    // The drag's start is taken as a point of the added object, mapped to the scene and then back
    // to view pixels. mapFromScene() rounds to whole pixels, so a distance below 2 is accepted.
    QVERIFY2(QLineF(board.view->mapFromScene(sceneFrom), from).length() < 2,
             qPrintable(QStringLiteral("%1,%2").arg(sceneFrom.x()).arg(sceneFrom.y())));
}

void TstBoardMandala::endingWithoutTheDrawingAddsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the close button") << "close";
    QTest::newRow("another tool") << "tool";
    QTest::newRow("another page") << "page";
}

void TstBoardMandala::endingWithoutTheDrawingAddsNothing()
{
    QFETCH(QString, how);
    Board board;
    BPath *stroke = strokeOnThePage(board);
    QVERIFY(stroke);
    // The page to turn to is there before the count; the run is on the first page.
    BPage *page = board.controller->page();
    BPage *next = board.document->addPage(QString(), QString());
    // Adding a page may change what is shown, so the page with the stroke is put back before the
    // run starts.
    board.controller->setPage(page);
    const int objects = page->objects().size();
    const int steps = board.commandCount();
    emit ToolSelection::instance()->startMandala();
    Mandala *mandala = runningMandala();
    QVERIFY(mandala);
    board.drag(QPoint(100, 100), QPoint(150, 120));
    // Without a stroke in the mandala, the unchanged counts below would prove nothing.
    QVERIFY(mandala->hasStrokes());
    if (how == QLatin1String("close"))
        pressButton(board, Mandala::CloseButton);
    else if (how == QLatin1String("tool"))
        ToolSelection::instance()->setCurrentTool(ToolSelection::T_ERASER);
    else
        board.controller->setPage(next);
    QVERIFY(!ViewController::instance()->isMandalaRunning());
    QCOMPARE(page->objects().size(), objects);
    QCOMPARE(board.commandCount(), steps);
    // The hidden stroke has to be visible again even when the run ended by turning to another
    // page.
    QVERIFY(stroke->graphicsItem()->isVisible());
    QVERIFY(!mandala->hasStrokes());
    // When another tool ended the run, that choice must stand, so the return to the pen is
    // expected only for the other two ways.
    if (how != QLatin1String("tool"))
        QCOMPARE(int(ToolSelection::instance()->currentTool()), int(ToolSelection::T_PEN_PEN));
}

void TstBoardMandala::settingsButtonOpensTheSettingsOnce()
{
    Board board;
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    emit ToolSelection::instance()->startMandala();
    QVERIFY(runningMandala());
    pressButton(board, Mandala::SettingsButton);
    QWidget *settings = ViewController::instance()->mandalaSettings();
    QVERIFY(settings);
    // The window may need the event loop to appear, so the check is repeated for up to five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), 5000);
    settings->close();
    pressButton(board, Mandala::SettingsButton);
    // The second press has to show the same window again and not build another one.
    QCOMPARE(ViewController::instance()->mandalaSettings(), settings);
    QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), 5000);
    // The end of the run closes it.
    pressButton(board, Mandala::CloseButton);
    QVERIFY(!settings->isVisible());
}

void TstBoardMandala::theClocksAnswerIsSpoken()
{
    // The list is static and may hold texts from earlier.
    RecordingSpeaker::spoken.clear();
    ToolSelection::instance()->selectMiniTool(ToolSelection::MT_TEACHING_CLOCK);
    auto *clock = qobject_cast<TeachingClock *>(
        ViewController::instance()->toolWindow(QStringLiteral("TeachingClock")));
    QVERIFY(clock);
    QVERIFY(clock->isVisible());
    QTest::mouseClick(clock->form()->buttonCheck, Qt::LeftButton);
    // The comparison is exact, so the three leading spaces are part of the expected text.
    QCOMPARE(RecordingSpeaker::spoken, QStringList{"   three o'clock"});
    // Opened again: the same window, still wired once.
    ToolSelection::instance()->selectMiniTool(ToolSelection::MT_TEACHING_CLOCK);
    QTest::mouseClick(clock->form()->buttonCheck, Qt::LeftButton);
    // One more click may add one more text. If opening the clock again had connected the speaker a
    // second time, this click would speak twice and the count would be 3.
    QCOMPARE(RecordingSpeaker::spoken.size(), 2);
    clock->hideWidget();
}

QTEST_MAIN(TstBoardMandala)
#include "tst_boardmandala.moc"
