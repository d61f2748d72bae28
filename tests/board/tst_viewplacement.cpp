// The view beside the menus: the free area at each edge of the modern menu and below the classic
// one, a page turned by another panel, and desktop mode's layer, shown under drawing tools so that
// a stroke lands on it and hidden under select and no tool.
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"

#include <QSignalSpy>
#include <QtTest>

// The menu settings, the current tool and the menus known to the controller outlive a single test,
// so cleanup() sets them back after each one.
class TstViewPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void freeRectBesideTheMenu_data();
    void freeRectBesideTheMenu();
    void hiddenMenuCoversNothing();
    void pageTurnedByAnotherPanel();
    void resizeIsReported();
    void desktopLayerFollowsTheTool_data();
    void desktopLayerFollowsTheTool();
    void strokeOverTheDesktopLandsOnThePage();
    void leavingDesktopModeHidesTheLayer();
};

void TstViewPlacement::initTestCase()
{
    initProgramSettings();
}

void TstViewPlacement::cleanup()
{
    Settings::instance()->setClassicMode(false);
    Settings::instance()->setModernMenuPos(0);
    // The menus were local widgets of the test and no longer exist here, so the controller must
    // let go of its pointers.
    ViewController::instance()->setMenus(nullptr, nullptr);
    ViewController::instance()->setDesktopInput(false);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_SELECTION);
}

void TstViewPlacement::freeRectBesideTheMenu_data()
{
    QTest::addColumn<bool>("classic");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QRectF>("free");
    // The menu is 80 wide and 60 high over a view of 1280 x 800.
    QTest::newRow("menu at the bottom takes its height off the bottom")
        << false << 0 << QRectF(0, 0, 1280, 740);
    // The edge numbers are 0 bottom, 1 top, 2 left and 3 right. Top and bottom cost the height,
    // 800 - 60 = 740, and the sides cost the width, 1280 - 80 = 1200.
    QTest::newRow("menu at the top moves the top down") << false << 1 << QRectF(0, 60, 1280, 740);
    QTest::newRow("menu on the left moves the left edge") << false << 2 << QRectF(80, 0, 1200, 800);
    QTest::newRow("menu on the right takes its width off") << false << 3 << QRectF(0, 0, 1200, 800);
    // Edge 0 would take 60 off the bottom in modern mode. The expected 800 - 45 = 755 from y = 45
    // shows that in classic mode just the bar counts, although the modern menu is visible too.
    QTest::newRow("the classic bar takes its height off the top") << true << 0 << QRectF(0, 45, 1280, 755);
}

void TstViewPlacement::freeRectBesideTheMenu()
{
    QFETCH(bool, classic);
    QFETCH(int, edge);
    QFETCH(QRectF, free);
    Board board(QSize(1280, 800));
    // A child of the view but a local variable: declared after the board, it is destroyed first
    // and takes itself off its parent, so it is not deleted twice.
    QWidget modern(board.view);
    modern.resize(80, 60);
    // Has to be shown, since a hidden menu takes no space, as hiddenMenuCoversNothing checks.
    modern.show();
    QWidget classicBar(board.view);
    classicBar.resize(1280, 45);
    classicBar.show();
    Settings::instance()->setClassicMode(classic);
    Settings::instance()->setModernMenuPos(edge);
    board.controller->setMenus(&modern, &classicBar);
    QCOMPARE(board.controller->freeViewRect(), free);
    // With true the menus are left out of the sum and the whole view comes back, whatever the mode
    // or edge.
    QCOMPARE(board.controller->freeViewRect(true), QRectF(0, 0, 1280, 800));
}

// The menu keeps its size of 80 x 60 while hidden, so the zeros must come from its visibility. The
// classic menu is null here, which the controller has to accept.
void TstViewPlacement::hiddenMenuCoversNothing()
{
    Board board(QSize(640, 480));
    QWidget modern(board.view);
    modern.resize(80, 60);
    modern.hide();
    board.controller->setMenus(&modern, nullptr);
    QCOMPARE(board.controller->modernMenuHeight(), 0);
    QCOMPARE(board.controller->modernMenuWidth(), 0);
    QCOMPARE(board.controller->freeViewRect(), QRectF(0, 0, 640, 480));
}

void TstViewPlacement::pageTurnedByAnotherPanel()
{
    Board board;
    board.document->addPage(QString(), QStringLiteral("Default"));
    board.document->addPage(QString(), QStringLiteral("Default"));
    board.document->setCurrentPage(0);
    // Document and controller both start on page 0 before the spy listens, so the first call below
    // asks for the page already shown and must emit nothing.
    board.controller->setPage(board.document->currentPage());
    QSignalSpy changed(board.document, &BDocument::pageChanged);
    board.controller->setCurrentPageTo(0);
    QCOMPARE(changed.count(), 0);
    board.controller->setCurrentPageTo(2);
    QCOMPARE(board.document->currentPageIndex(), 2);
    // The index in the document and the controller's own page must move together; otherwise the
    // board would show one page while the document works on another.
    QCOMPARE(board.controller->page(), board.document->page(2));
}

// Both ways of ending a resize emit the signal, once each and at once: the count is read without
// waiting.
void TstViewPlacement::resizeIsReported()
{
    Board board;
    QSignalSpy finished(board.controller, &ViewController::viewResizeFinished);
    board.controller->onResize();
    board.controller->resizeFinished();
    QCOMPARE(finished.count(), 2);
}

void TstViewPlacement::desktopLayerFollowsTheTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("shown");
    QTest::newRow("the pen shows the layer") << int(ToolSelection::T_PEN_PEN) << true;
    QTest::newRow("the highlighter shows it") << int(ToolSelection::T_PEN_HIGHTLIGHTER) << true;
    QTest::newRow("a shape shows it") << int(ToolSelection::T_SHAPE_RECTANGLE) << true;
    QTest::newRow("select hides it") << int(ToolSelection::T_SELECTION) << false;
    QTest::newRow("no tool hides it") << int(ToolSelection::T_NONE) << false;
}

void TstViewPlacement::desktopLayerFollowsTheTool()
{
    QFETCH(int, tool);
    QFETCH(bool, shown);
    Board board(QSize(640, 480));
    ToolSelection *tools = ToolSelection::instance();
    board.controller->setDesktopInput(true);
    // The pen comes first in each row, so the layer exists and is visible before the row's tool is
    // chosen. The rows that expect it hidden therefore see a real change.
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    BImage *layer = board.controller->desktopImage();
    QVERIFY(layer);
    QVERIFY(layer->isVisible());
    QCOMPARE(layer->scene(), board.page());
    // Invisible but there: the screen's size, white at alpha 1.
    const QImage picture = layer->toImage();
    QCOMPARE(picture.size(), Settings::instance()->currentScreenGeometry().size());
    QCOMPARE(picture.pixelColor(10, 10), QColor(255, 255, 255, 1));
    // A movable or selectable layer as large as the screen could be picked up like an object of
    // the page.
    QVERIFY(!(layer->flags() & (QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable)));
    // Not one of the page's objects: it is never saved or sent.
    QVERIFY(!board.page()->objects().contains(layer));

    tools->setCurrentTool(tool);
    QCOMPARE(layer->isVisible(), shown);
}

// The layer lies on the page while drawing, but the stroke must go past it: one new object of the
// pen's type and one undo step, with nothing recorded for the layer itself.
void TstViewPlacement::strokeOverTheDesktopLandsOnThePage()
{
    Board board(QSize(640, 480));
    board.controller->setDesktopInput(true);
    BoardFixture::setPen(4, Qt::red);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    const int before = board.page()->objects().size();
    board.drag(QPoint(100, 100), QPoint(300, 200));
    QCOMPARE(board.page()->objects().size(), before + 1);
    QCOMPARE(board.page()->objects().last()->objectType(), int(ToolSelection::T_PEN_PEN));
    QCOMPARE(board.commandCount(), 1);
}

void TstViewPlacement::leavingDesktopModeHidesTheLayer()
{
    Board board(QSize(640, 480));
    ToolSelection *tools = ToolSelection::instance();
    board.controller->setDesktopInput(true);
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    // The layer is expected to be hidden and not deleted when desktop mode ends, as the checks
    // below still read it through this pointer.
    QPointer<BImage> layer = board.controller->desktopImage();
    QVERIFY(layer && layer->isVisible());
    board.controller->setDesktopInput(false);
    QVERIFY(!layer->isVisible());
    // Tool changes no longer reach it.
    tools->setCurrentTool(ToolSelection::T_PEN_HIGHTLIGHTER);
    QVERIFY(!layer->isVisible());
}

QTEST_MAIN(TstViewPlacement)
#include "tst_viewplacement.moc"
