// The main board controller's wiring: where its changes are recorded, what reaches the page from
// the tool state, the lasso cut short, the board's shortcuts, border fill and presses of tools
// not built yet.
#include "boardfixture.h"

#include "board/graphicsview.h"
#include "board/objectclipboard.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/pagebackground.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"

#include <QGraphicsItem>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

// Puts a finished pen stroke straight on the page without going through the controller. No undo
// step is recorded this way, so the step counts in the tests cover only the action under test.
BPath *addStroke(BPage *page, const QPointF &from, const QPointF &to)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    QPainterPath path(from);
    path.lineTo(to);
    stroke->setPath(path, false);
    stroke->finishDrawing();
    stroke->setPageId(page->pageId());
    page->addObject(stroke);
    return stroke;
}

// A key press on the board; the result says whether the board kept it from the scene.
bool sendKey(int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // The handler is called directly, so neither keyboard focus nor the event loop matters. False
    // does not mean that the key was ignored: copy, cut and paste take effect and still return
    // false.
    return ViewController::instance()->handleKeyPress(&event);
}

} // namespace

// Each test gets a fresh board from init(), while the tool selection is one object shared by the
// whole process. Whatever a test sets there stays until cleanup() or the next init() overwrites
// it.
class TstBoardController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aLassoCutShortNoLongerReachesSetSelection();
    void changesGoToTheManagersCurrentDocument_data();
    void changesGoToTheManagersCurrentDocument();
    void backgroundOfTheToolsReachesThePageAsOneStep();
    void copyAndPasteShortcuts();
    void cutShortcutTakesTheSelectionOffThePage();
    void pressOfAMultiClickToolOnlyStartsAnEntry_data();
    void pressOfAMultiClickToolOnlyStartsAnEntry();
    void borderFillPressColoursTheStrokeUnderIt();

private:
    Board *board = nullptr;
    // Not owned here. QTEST_MAIN builds the application object before the test object, so the
    // instance is first asked for when Qt is already running.
    ToolSelection *tools = ToolSelection::instance();
};

void TstBoardController::initTestCase()
{
    // Registering the type under this name lets Qt store or queue signal arguments that are
    // declared as BPropertiesList.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstBoardController::init()
{
    // The board comes first, then the pen: 4 wide and black, so a test that switches to another
    // colour can see the change.
    board = new Board;
    BoardFixture::setPen(4, Qt::black);
}

void TstBoardController::cleanup()
{
    // Runs even when a failed check leaves the test early. The managers are locals of the test
    // functions, so the controller's pointer is cleared before the board is deleted and never
    // carries over into the next test.
    board->controller->setDocumentManager(nullptr);
    delete board;
    board = nullptr;
    tools->setCurrentTool(ToolSelection::T_NONE);
}

// A page change while the lasso is drawn ends the lasso; its area must not select on the page
// shown next.
void TstBoardController::aLassoCutShortNoLongerReachesSetSelection()
{
    BPage *first = board->page();
    // Both pages exist before the lasso starts. setPage(first) below puts the first page on the
    // board, whatever addPage() left showing.
    BPage *next = board->document->addPage(QString(), QString());
    // The stroke lies wholly inside the lasso drawn later, which spans 100 to 300 across and 100
    // to 260 down. If that area were applied to the next page, this stroke would be selected.
    BPath *target = addStroke(next, {150, 150}, {250, 200});
    board->controller->setPage(first);
    tools->setCurrentTool(ToolSelection::T_SELECTION);
    board->press(board->toView({100, 100}));
    // Three corners, then a point 10 short of the start at (100, 100). The button stays down, so
    // the lasso is still being drawn when the page changes.
    for (const QPointF &p : {QPointF(300, 100), QPointF(300, 260), QPointF(100, 260), QPointF(100, 110)})
        board->move(board->toView(p));
    QVERIFY(board->controller->currentItem());

    board->controller->setPage(next);
    QVERIFY(!board->controller->currentItem());
    // A selection posted to the event loop would arrive only here, and without these passes the
    // checks below could succeed too early. The second pass catches events that the first one
    // posted.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QVERIFY(!target->graphicsItem()->isSelected());
    QVERIFY(board->controller->selection()->selectedObjects().isEmpty());
    // Ends the press that has been held since the lasso began, now with the other page showing.
    board->release(board->toView({100, 110}));
}

void TstBoardController::changesGoToTheManagersCurrentDocument_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("modified");
    // The first value is the index given to setCurrentDocument(): 1 picks the board document, 0
    // the desktop document.
    QTest::newRow("board document: recorded there and the file is modified") << 1 << true;
    QTest::newRow("desktop document: recorded there, the file stays unmodified") << 0 << false;
}

void TstBoardController::changesGoToTheManagersCurrentDocument()
{
    QFETCH(int, current);
    QFETCH(bool, modified);
    BDocumentManager manager(board->controller);
    manager.setCurrentDocument(current);
    board->controller->setDocumentManager(&manager);
    BDocument *document = manager.currentDocument();
    // The controller has to show a page of the manager's current document. Otherwise the drag
    // would land on the page of the fixture's own document.
    board->controller->setPage(document->currentPage());
    // Created after the setup, so the spy counts only what the drag causes.
    QSignalSpy changes(&manager, &BDocumentManager::documentModifiedChanged);
    QVERIFY(!manager.isModified());

    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    board->drag(QPoint(100, 100), QPoint(200, 160));

    QCOMPARE(document->currentPage()->objects().size(), 1);
    QCOMPARE(document->undoStack()->count(), 1);
    // The fixture's own document keeps an empty undo stack, which shows that the step went to the
    // manager's document and not to both.
    QCOMPARE(board->commandCount(), 0);
    QCOMPARE(manager.isModified(), modified);
    // The signal has to agree with the flag: at least one emission for the board document, none
    // for the desktop document.
    QCOMPARE(changes.isEmpty(), !modified);
    // The shown page belongs to a document of the local manager, so it is taken off the controller
    // before the manager goes out of scope.
    board->controller->setPage(nullptr);
}

void TstBoardController::backgroundOfTheToolsReachesThePageAsOneStep()
{
    BDocumentManager manager(board->controller);
    board->controller->setDocumentManager(&manager);
    board->controller->setPage(manager.boardDocument()->currentPage());
    BPage *page = manager.boardDocument()->currentPage();
    // Kept for the undo check at the end, because the page's colour is about to be replaced.
    const QColor before = page->background().color;
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    // Only the colour is changed in a copy of the current background, so the other settings go
    // back as they were. Setting it on the tools is the sole trigger; the page is not touched
    // directly.
    PageBackground background = tools->pageBackground();
    background.color = QColor(10, 120, 40);
    tools->setPageBackground(background);

    QCOMPARE(page->background().color, QColor(10, 120, 40));
    QCOMPARE(board->view->background().color, QColor(10, 120, 40));
    // The page and the view both took the colour, yet there must be one step and one update
    // signal. A second path from the tools to the page would show up as a higher count.
    QCOMPARE(manager.boardDocument()->undoStack()->count(), 1);
    QCOMPARE(manager.boardDocument()->undoStack()->command(0)->text(),
             QStringLiteral("Changing page background"));
    QCOMPARE(updates.size(), 1);
    QVERIFY(manager.isModified());

    QVERIFY(manager.boardDocument()->undo());
    QCOMPARE(page->background().color, before);
    board->controller->setPage(nullptr);
}

void TstBoardController::copyAndPasteShortcuts()
{
    BPath *stroke = addStroke(board->page(), {100, 100}, {200, 150});
    // The stroke is selected through the selection object and not by mouse, so the current tool
    // plays no part.
    board->controller->selection()->addObject(stroke);
    QSignalSpy available(board->controller, &ViewController::pasteAvailable);

    QVERIFY(!sendKey(Qt::Key_C, Qt::ControlModifier));
    QCOMPARE(available.size(), 1);
    // Copying leaves the page as it is and only announces that a paste is possible.
    QCOMPARE(board->page()->objects().size(), 1);
    QVERIFY(!sendKey(Qt::Key_V, Qt::ControlModifier));
    QVERIFY(!sendKey(Qt::Key_V, Qt::ControlModifier));

    // Two pastes: two copies with ids of their own, each one undo step.
    const BObjectList objects = board->page()->objects();
    QCOMPARE(objects.size(), 3);
    QStringList ids;
    for (const BObject *object : objects)
        ids.append(object->objectId());
    // A paste that kept the original's id would make this list shorter than three.
    ids.removeDuplicates();
    QCOMPARE(ids.size(), 3);
    QCOMPARE(board->commandCount(), 2);
    // One undo takes back only the second paste: of three objects, the original and the first copy
    // remain.
    QVERIFY(board->document->undo());
    QCOMPARE(board->page()->objects().size(), 2);
}

void TstBoardController::cutShortcutTakesTheSelectionOffThePage()
{
    BPath *stroke = addStroke(board->page(), {100, 100}, {200, 150});
    // Measured before the cut, while the stroke is still in the scene.
    const QRectF place = stroke->graphicsItem()->sceneBoundingRect();
    board->controller->selection()->addObject(stroke);
    QSignalSpy gone(board->controller, &ViewController::pasteNotAvailable);

    QVERIFY(!sendKey(Qt::Key_X, Qt::ControlModifier));
    QVERIFY(board->page()->objects().isEmpty());
    QCOMPARE(board->commandCount(), 1);
    QCOMPARE(board->document->undoStack()->command(0)->text(), QStringLiteral("Object removed"));

    // Cut objects are pasted once, at their place moved by the view's top-left corner.
    QVERIFY(!sendKey(Qt::Key_V, Qt::ControlModifier));
    QCOMPARE(board->page()->objects().size(), 1);
    const QPointF anchor = board->controller->visibleTopLeft();
    // Centres are compared. The stroke from (100, 100) to (200, 150) has its centre at (150, 125),
    // so with the corner at (a, b) the pasted one must be centred on (150 + a, 125 + b).
    QCOMPARE(board->page()->objects().first()->graphicsItem()->sceneBoundingRect().center(),
             place.center() + anchor);
    // One emission over the cut and the paste together. The next Ctrl+V then finds nothing to
    // paste, so the count stays at two steps: the cut and the single paste.
    QCOMPARE(gone.size(), 1);
    QVERIFY(!sendKey(Qt::Key_V, Qt::ControlModifier));
    QCOMPARE(board->page()->objects().size(), 1);
    QCOMPARE(board->commandCount(), 2);
}

void TstBoardController::pressOfAMultiClickToolOnlyStartsAnEntry_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("multi-click") << int(ToolSelection::T_MULTICLICK);
    QTest::newRow("point-to-point pen") << int(ToolSelection::T_PEN_POINT2POINT);
    QTest::newRow("rubber band") << int(ToolSelection::T_LINE_RUBBER_BAND);
}

void TstBoardController::pressOfAMultiClickToolOnlyStartsAnEntry()
{
    QFETCH(int, tool);
    BPath *stroke = addStroke(board->page(), {100, 100}, {200, 150});
    tools->setCurrentTool(tool);
    // (150, 125) is the middle of the stroke, so a tool that acted on objects would hit it. True
    // means that the press was taken.
    QVERIFY(board->controller->checkTools({150, 125}));
    // The press does not reach the stroke under it and makes no object yet.
    QCOMPARE(board->page()->objects(), BObjectList{stroke});
    QCOMPARE(board->commandCount(), 0);
    QVERIFY(board->controller->isMultiClickActive());
}

void TstBoardController::borderFillPressColoursTheStrokeUnderIt()
{
    // A level stroke, so the press at (150, 100) falls exactly on its middle.
    BPath *stroke = addStroke(board->page(), {100, 100}, {200, 100});
    tools->setCurrentTool(ToolSelection::T_FILL_BORDER);
    // The pen turns red only after the stroke exists, so the colour checked below is not the one
    // the stroke was made with.
    BoardFixture::setPen(4, Qt::red);

    // The press is the whole action: the stroke takes the pen colour as one undo step.
    QVERIFY(board->controller->checkTools({150, 100}));
    QCOMPARE(stroke->pen().color(), QColor(Qt::red));
    QCOMPARE(board->commandCount(), 1);

    // Beside every object nothing changes.
    BoardFixture::setPen(4, Qt::green);
    // The point is 300 below the stroke. The press still counts as taken, but green must not
    // appear anywhere and no step may be recorded.
    QVERIFY(board->controller->checkTools({400, 400}));
    QCOMPARE(stroke->pen().color(), QColor(Qt::red));
    QCOMPARE(board->commandCount(), 1);
}

// The moc include after this line is needed because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TstBoardController)
#include "tst_boardcontroller.moc"
