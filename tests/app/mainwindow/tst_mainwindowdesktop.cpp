// The main window's desktop and full-screen modes: switching keeps both documents, a stroke drawn
// over the desktop lands in the desktop document, the two desktop menus drive the tools and the
// zoom, full screen shows and turns the pages; the pull-out handles and the one-touch palette's
// New Page.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "menus/desktop/desktopclassicmenu.h"
#include "menus/desktop/desktopmodernmenu.h"
#include "menus/dialogs/fullscreenwidget.h"
#include "menuwaiter.h"
#include "panels/tooldialogs/onetouchtool.h"
#include "panels/tooldialogs/pulloutwidget.h"
#include "widgets/customwidget.h"
#include "windowfixture.h"

#include <QLabel>
#include <QMenu>
#include <QUndoStack>
#include <QtTest>

// Drives a real main window through its desktop and full-screen modes with synthetic mouse input,
// then reads the result from the documents, the current tool and the visible widgets.
// enterDesktopMode() is the common way in for the desktop tests, and drawStroke() builds on
// sendMouse() to draw by hand. ToolSelection, ViewController and Settings are singletons shared by
// all the tests, so init() resets the tool and the automatic saving before each one. Tests that
// enter a mode also leave it, through the menu or showAppMode().
class TstMainWindowDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void desktopModeKeepsBothDocuments_data();
    void desktopModeKeepsBothDocuments();
    void classicDesktopMenuDrivesTheTools_data();
    void classicDesktopMenuDrivesTheTools();
    void modernDesktopMenuDrivesTheTools_data();
    void modernDesktopMenuDrivesTheTools();
    void classicDesktopMenuZoomsTheView_data();
    void classicDesktopMenuZoomsTheView();
    void fullScreenShowsAndTurnsThePages();
    void pullOutHandlesAreBuilt_data();
    void pullOutHandlesAreBuilt();
    void oneTouchNewPageAddsOneUndoablePage();

private:
    // Lives as long as the test object, so the folders applied in initTestCase() serve every test.
    IsolatedFolders m_folders;
};

namespace {

// Builds the event by hand because button and buttons differ by phase: button is the one that
// changed, buttons are those still held afterwards. A press therefore passes left and left, a drag
// none and left, a release left and none. sendEvent() delivers at once, so the event may live on
// the stack.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Sends the events to the viewport, which is where a scroll area receives its mouse input, rather
// than to the view itself.
void drawStroke(GraphicsView *view, const QPoint &from, const QPoint &to)
{
    QWidget *viewport = view->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Multiplying before dividing keeps the rounding from adding up. From (300, 300) to (500,
    // 380), step 1 gives (317, 307), step 6 gives (400, 340) and step 12 lands exactly on the end
    // point. Dividing first would round each step to (17, 7) and overshoot to (504, 384).
    for (int i = 1; i <= 12; ++i)
        sendMouse(viewport, QEvent::MouseMove, from + (to - from) * i / 12, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Sets the style before the window is shown, then waits for two exposures: first the main window,
// then the desktop view, which is a window of its own. Callers can click and draw as soon as this
// has run through.
void enterDesktopMode(MainWindow &window, bool classic)
{
    window.setClassicMode(classic);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showDesktopMode();
    QVERIFY(window.isDesktop());
    QVERIFY(window.desktopView());
    QVERIFY(QTest::qWaitForWindowExposed(window.desktopView()));
}

} // namespace

void TstMainWindowDesktop::initTestCase()
{
    m_folders.apply();
    // Written before init() makes the first call to Settings::instance() in this program's test
    // code.
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
}

// The tool belongs to a singleton and would survive from one data row to the next. Starting at
// T_NONE, which no row of the classic menu expects, means that a leftover tool cannot pass for a
// successful click.
void TstMainWindowDesktop::init()
{
    Settings::instance()->setAutoSaveFile(false);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

void TstMainWindowDesktop::desktopModeKeepsBothDocuments_data()
{
    QTest::addColumn<bool>("classic");
    QTest::newRow("modern style") << false;
    QTest::newRow("classic style") << true;
}

void TstMainWindowDesktop::desktopModeKeepsBothDocuments()
{
    QFETCH(bool, classic);
    MainWindow window;
    BDocumentManager *manager = window.documentManager();
    fillPages(window.boardDocument(), 3);
    // The middle one of three pages is chosen so that a return to the first or the last page would
    // be noticed.
    window.boardDocument()->setCurrentPage(1);
    // Kept as a pointer: the later comparisons ask for the very same page object, not just for one
    // with equal content.
    BPage *boardPage = window.boardDocument()->currentPage();
    const int boardObjects = boardPage->objects().size();

    enterDesktopMode(window, classic);
    QCOMPARE(window.currentDocument(), manager->desktopDocument());
    // The view is the whole screen, frameless and above the other windows.
    GraphicsView *desktop = window.desktopView();
    QCOMPARE(desktop->geometry(), Settings::instance()->currentScreenGeometry());
    QVERIFY(desktop->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(desktop->windowFlags() & Qt::WindowStaysOnTopHint);

    BPage *desktopPage = manager->desktopDocument()->currentPage();
    QVERIFY(desktopPage);
    QCOMPARE(ViewController::instance()->page(), desktopPage);
    // Only the difference counts, so the desktop page may already hold objects before the stroke.
    const int desktopObjects = desktopPage->objects().size();
    // Chosen after the switch to the desktop, so that the pen is current when the stroke begins
    // whatever entering the mode did to the tool.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    drawStroke(desktop, QPoint(300, 300), QPoint(500, 380));
    // Polls, because the finished stroke may reach the page only after the release event has been
    // handled. The board page is checked right after it, to show that the stroke went to one
    // document only.
    QTRY_COMPARE(desktopPage->objects().size(), desktopObjects + 1);
    QCOMPARE(boardPage->objects().size(), boardObjects);

    window.showAppMode();
    QVERIFY(!window.isDesktop());
    QVERIFY(!desktop->isVisible());
    QCOMPARE(window.currentDocument(), window.boardDocument());
    QCOMPARE(window.boardDocument()->pageCount(), 3);
    QCOMPARE(window.boardDocument()->currentPage(), boardPage);
    QCOMPARE(boardPage->objects().size(), boardObjects);
    QCOMPARE(ViewController::instance()->page(), boardPage);

    // Back over the desktop: the stroke is still there.
    window.showDesktopMode();
    QCOMPARE(window.currentDocument(), manager->desktopDocument());
    QCOMPARE(manager->desktopDocument()->currentPage(), desktopPage);
    QCOMPARE(desktopPage->objects().size(), desktopObjects + 1);
    window.showAppMode();
}

// An empty entry means that the item acts by itself and opens no popup. Otherwise item names the
// column button and entry the choice in its popup: "Pens" then "Pencil" has to end in T_PEN_PEN.
// The tools are stored as int, which a test column can hold without registering the enum.
void TstMainWindowDesktop::classicDesktopMenuDrivesTheTools_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("tool");

    QTest::newRow("Select") << QStringLiteral("Select") << QString() << int(ToolSelection::T_SELECTION);
    QTest::newRow("Pens, Pencil") << QStringLiteral("Pens") << QStringLiteral("Pencil")
                                  << int(ToolSelection::T_PEN_PEN);
    QTest::newRow("Pens, Highlighter")
        << QStringLiteral("Pens") << QStringLiteral("Highlighter") << int(ToolSelection::T_PEN_HIGHTLIGHTER);
    QTest::newRow("Eraser, Medium") << QStringLiteral("Eraser") << QStringLiteral("Medium")
                                    << int(ToolSelection::T_ERASER_LINE);
    QTest::newRow("Eraser, Object Eraser") << QStringLiteral("Eraser") << QStringLiteral("Object Eraser")
                                           << int(ToolSelection::T_ERASER_SELECTDELETE);
    QTest::newRow("Text") << QStringLiteral("Text") << QString() << int(ToolSelection::T_TEXT);
}

void TstMainWindowDesktop::classicDesktopMenuDrivesTheTools()
{
    QFETCH(QString, item);
    QFETCH(QString, entry);
    QFETCH(int, tool);
    MainWindow window;
    enterDesktopMode(window, true);
    DesktopClassicMenu *menu = window.desktopClassicMenu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->parentWidget(), window.desktopView());
    CustomWidget *main = menu->mainItem(item);
    QVERIFY2(main, qPrintable(item));
    QTest::mouseClick(main, Qt::LeftButton);
    // Items with choices need two clicks, and the popup has to be visible before the second one
    // can hit its entry.
    if (!entry.isEmpty()) {
        CustomWidget *popup = menu->popup(item);
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        CustomWidget *choice = menu->entry(item, entry);
        QVERIFY2(choice, qPrintable(entry));
        QTest::mouseClick(choice, Qt::LeftButton);
    }
    QCOMPARE(int(ToolSelection::instance()->currentTool()), tool);

    // Home goes back to the main window and takes the column away.
    QTest::mouseClick(menu->applicationModeItem(), Qt::LeftButton);
    QTRY_VERIFY(!window.isDesktop());
    QVERIFY(!menu->isVisible());
}

// Select is expected to end in T_NONE here, unlike the classic menu's Select, which sets
// T_SELECTION. This is why the test cannot start from the T_NONE that init() leaves.
void TstMainWindowDesktop::modernDesktopMenuDrivesTheTools_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("tool");

    QTest::newRow("Pen") << int(DesktopModernMenu::Pen) << int(ToolSelection::T_PEN_PEN);
    QTest::newRow("Highlighter") << int(DesktopModernMenu::Highlighter)
                                 << int(ToolSelection::T_PEN_HIGHTLIGHTER);
    QTest::newRow("Eraser") << int(DesktopModernMenu::Eraser) << int(ToolSelection::T_ERASER_LINE);
    QTest::newRow("Select") << int(DesktopModernMenu::Select) << int(ToolSelection::T_NONE);
}

void TstMainWindowDesktop::modernDesktopMenuDrivesTheTools()
{
    QFETCH(int, button);
    QFETCH(int, tool);
    MainWindow window;
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_TEXT);
    enterDesktopMode(window, false);
    DesktopModernMenu *menu = window.desktopModernMenu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->parentWidget(), window.desktopView());
    // Sets the starting tool again once desktop mode is entered, so a change made by the switch
    // does not count. No row expects T_TEXT, so each click has to change the tool to pass.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_TEXT);
    // A collapsed menu is opened through its Move button. The wait also covers the running fan,
    // since a button still on its way could be missed by the click.
    if (!menu->isExpanded()) {
        QTest::mouseClick(menu->button(DesktopModernMenu::Move), Qt::LeftButton);
        QTRY_VERIFY(menu->isExpanded() && !menu->isFanRunning());
    }
    CustomWidget *target = menu->button(DesktopModernMenu::Button(button));
    QVERIFY(target && target->isVisible());
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(int(ToolSelection::instance()->currentTool()), tool);

    QTest::mouseClick(menu->button(DesktopModernMenu::Home), Qt::LeftButton);
    QTRY_VERIFY(!window.isDesktop());
}

void TstMainWindowDesktop::classicDesktopMenuZoomsTheView_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("larger");
    QTest::newRow("Zoom in") << QStringLiteral("Zoom in") << true;
    QTest::newRow("Zoom out") << QStringLiteral("Zoom out") << false;
}

void TstMainWindowDesktop::classicDesktopMenuZoomsTheView()
{
    QFETCH(QString, entry);
    QFETCH(bool, larger);
    MainWindow window;
    enterDesktopMode(window, true);
    DesktopClassicMenu *menu = window.desktopClassicMenu();
    GraphicsView *view = window.desktopView();
    // Gives both rows the same starting zoom. The scale is read back from the transform instead of
    // being taken as 1.0, so the test needs only the direction of the change and not the size of a
    // zoom step.
    view->setZoom(1.0, false);
    const qreal before = view->transform().m11();
    QTest::mouseClick(menu->mainItem(QStringLiteral("Zoom")), Qt::LeftButton);
    QTRY_VERIFY(menu->popup(QStringLiteral("Zoom"))->isVisible());
    QTest::mouseClick(menu->entry(QStringLiteral("Zoom"), entry), Qt::LeftButton);
    // m11 is the horizontal scale factor. Polling allows for a zoom that reaches the view after
    // the click has returned.
    QTRY_VERIFY(larger ? view->transform().m11() > before : view->transform().m11() < before);
    window.showAppMode();
}

void TstMainWindowDesktop::fullScreenShowsAndTurnsThePages()
{
    MainWindow window;
    window.setClassicMode(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BDocument *board = window.boardDocument();
    fillPages(board, 12);
    QCOMPARE(board->pageCount(), 12);
    // Page indexes start at 0 and the label counts from 1, so index 2 is shown as "3/12".
    board->setCurrentPage(2);

    window.showFullscreenMode();
    FullScreenWidget *screen = window.fullScreenWidget();
    QVERIFY(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    QVERIFY(window.isFullScreenMode());
    // Full screen shows the board view itself, not a second view of the document. The casts are
    // there because QCOMPARE wants both sides to have the same type.
    QCOMPARE(screen->content(), static_cast<QWidget *>(window.boardView()));
    QCOMPARE(screen->pageLabel()->text(), QStringLiteral("3/12"));
    QVERIFY(window.desktopClassicMenu() && window.desktopClassicMenu()->isVisible());
    QCOMPARE(window.desktopClassicMenu()->parentWidget(), static_cast<QWidget *>(screen));

    QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
    QCOMPARE(board->currentPageIndex(), 3);
    QCOMPARE(screen->pageLabel()->text(), QStringLiteral("4/12"));

    // Has to be arranged before the button is pressed: the checks straight after that press expect
    // the choice to be made already, so it must happen while the menu is open. Action 7 is the
    // eighth entry, giving index 7 and the label "8/12".
    whenMenuOpen(screen->pagesMenu(), [](QMenu *menu) {
        QAction *eighth = menu->actions().at(7);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(eighth).center());
    });
    QTest::mouseClick(screen->pagesButton(), Qt::LeftButton);
    QCOMPARE(board->currentPageIndex(), 7);
    QCOMPARE(screen->pageLabel()->text(), QStringLiteral("8/12"));
    QCOMPARE(ViewController::instance()->page(), board->currentPage());

    // Leaving gives the view back to the main window.
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!screen->isVisible());
    QVERIFY(!window.isFullScreenMode());
    // window() returns the top-level widget that holds the view, so this shows that the view has
    // left the full-screen widget.
    QCOMPARE(window.boardView()->window(), static_cast<QWidget *>(&window));
    QCOMPARE(board->currentPageIndex(), 7);
}

// pullsAPanel separates the handles that open a panel from the desktop handle, whose press
// switches the mode instead.
void TstMainWindowDesktop::pullOutHandlesAreBuilt_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("pullsAPanel");
    QTest::newRow("session tools") << int(PullOutWidget::SessionTools) << true;
    QTest::newRow("resource bank") << int(PullOutWidget::ResourceBank) << true;
    QTest::newRow("desktop mode") << int(PullOutWidget::DesktopMode) << false;
}

void TstMainWindowDesktop::pullOutHandlesAreBuilt()
{
    QFETCH(int, kind);
    QFETCH(bool, pullsAPanel);
    MainWindow window;
    window.setClassicMode(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PullOutWidget *handle = window.pullOutHandle(kind);
    QVERIFY(handle);
    QCOMPARE(handle->parentWidget(), window.centralWidget());
    QTRY_VERIFY(handle->isVisible());
    const qreal scale = Settings::instance()->uiScale();
    // The casts cut off the fraction: at a scale of 1.25 the handle is 50 by 102, although 82 *
    // 1.25 is 102.5. Rounding here would fail at such scales.
    QCOMPARE(handle->size(), QSize(int(40 * scale), int(82 * scale)));
    // On the window's left or right edge.
    const QRect area = handle->geometry();
    // QRect::right() is left + width - 1, hence the - 1 on the window's side. A handle 40 wide at
    // x = 1240 in a window 1280 wide has its right side at 1279.
    QVERIFY2(area.left() == 0 || area.right() == window.width() - 1,
             qPrintable(QStringLiteral("%1,%2 in %3").arg(area.x()).arg(area.y()).arg(window.width())));
    // The resource bank is built by the first press of its handle.
    QCOMPARE(handle->controlledWidget() != nullptr, pullsAPanel && kind != PullOutWidget::ResourceBank);

    QTest::mouseClick(handle, Qt::LeftButton);
    if (pullsAPanel) {
        // Read again after the press, because the resource bank has no panel before it.
        QWidget *panel = handle->controlledWidget();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        // Being visible is not enough: a panel can be shown while it still lies outside the
        // window, so this waits until some of it is inside.
        QTRY_VERIFY(panel->geometry().intersects(window.rect()));
        // The other handles of the edge do not cover what the open panel shows.
        const QRect shown(panel->mapTo(&window, QPoint(0, 0)), panel->size());
        for (int other : {int(PullOutWidget::ResourceBank), int(PullOutWidget::SessionTools),
                          int(PullOutWidget::DesktopMode)}) {
            PullOutWidget *covering = window.pullOutHandle(other);
            // Leaves out the pressed handle itself, hidden handles and those that do not touch the
            // panel; none of them can cover it.
            if (other == kind || !covering->isVisible() || !covering->geometry().intersects(shown))
                continue;
            // Takes a point that belongs to both the handle and the panel. A handle at (0, 100)
            // sized 40 by 82 that lies wholly over the panel gives (19, 140).
            const QPoint inside = (covering->geometry() & shown).center();
            // childAt() returns the topmost visible child at that point. It may be neither the
            // handle nor a widget inside it, since either would mean that the handle lies above
            // the panel.
            QVERIFY2(window.childAt(inside) != covering && !covering->isAncestorOf(window.childAt(inside)),
                     qPrintable(covering->objectName()));
        }
    } else {
        // The desktop handle has no panel to look at, so the mode itself is the result; the window
        // is then put back into its normal mode.
        QTRY_VERIFY(window.isDesktop());
        window.showAppMode();
    }
    // The classroom handle is there from the start; its panel comes with the first press.
    QVERIFY(window.pullOutHandle(PullOutWidget::ClassroomPanel));
}

void TstMainWindowDesktop::oneTouchNewPageAddsOneUndoablePage()
{
    // The window has to exist before the signal is sent, as the request reaches the board document
    // through it. It need not be shown, since only the document is examined.
    MainWindow window;
    BDocument *board = window.boardDocument();
    const int pages = board->pageCount();
    emit OneTouchTool::instance()->addPageRequest();
    QCOMPARE(board->pageCount(), pages + 1);
    // The old page count is also the index of the page appended: with 1 page before, the new one
    // has index 1 and the count is 2.
    QCOMPARE(board->currentPageIndex(), pages);
    QUndoStack *stack = board->undoStack();
    // Reads the text of the newest command on the stack, so the new page must have been recorded
    // there and not just inserted.
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Adding a new page"));
    // One undo takes the page away again.
    QVERIFY(board->undo());
    QCOMPARE(board->pageCount(), pages);
}

QTEST_MAIN(TstMainWindowDesktop)
#include "tst_mainwindowdesktop.moc"
