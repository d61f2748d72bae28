// The split screen over the real main window: the two halves in the layout the setting asks for,
// their one menu each, a second start bringing back the same boards, closing that hides both and
// leaves the main board as it was, the question about a changed half, and the way a user starts it.
#include "boardfixture.h"
#include "windowfixture.h"

#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/splitscreencontroller.h"
#include "board/splitview.h"
#include "board/splitviewcontroller.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "menus/modern/modernmenu.h"
#include "panels/tooldialogs/pulloutwidget.h"
#include "settingsui/sessionpresentationtools.h"
#include "settingsui/sessiontoolsdialog.h"

#include <QFileInfo>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QUndoStack>

namespace {

// Looked up on every call rather than kept, because cleanup() has the split screen deleted after
// each case.
SplitScreenController *splitScreen()
{
    return ViewController::instance()->splitScreen();
}

// Gives null both when there is no split screen and when the index is outside the list, so it can
// be called before a start.
SplitView *half(int index)
{
    return splitScreen() ? splitScreen()->views().value(index) : nullptr;
}

// False as long as the first half does not exist, which lets the cases poll it right after a
// start.
bool halvesVisible()
{
    return half(0) && half(0)->isVisible() && half(1)->isVisible();
}

// Draws one pen stroke with real mouse events. The tool is set on the half's own ToolSelection,
// not on the shared instance. The points are given in scene coordinates and mapped to the
// viewport, so they hold under the view's current transform. One call leaves one object on the
// page, one undo step and a document marked as changed.
void drawIn(SplitView *view, const QPointF &from, const QPointF &to)
{
    ToolSelection *tools = view->controller()->tools();
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    GraphicsView *board = view->view();
    BoardFixture::drag(board->viewport(), board->mapFromScene(from), board->mapFromScene(to));
}

} // namespace

// Every case gets a fresh MainWindow and a fresh UserChannel, while Settings and the folders last
// for the run. The halves, their menus and the questions may arrive after the call that causes
// them, so the cases wait for them with the QTRY macros. Questions are collected by the channel,
// and a case answers them by button role.
class TstSplitScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startShowsTwoHalvesInTheChosenLayout_data();
    void startShowsTwoHalvesInTheChosenLayout();
    void eachHalfGetsOneMenuAtItsOuterEdge();
    void secondStartBringsBackTheSameBoards();
    void leavingBringsTheMainBoardBackAsItWas();
    void leavingWithAChangedHalfAsks_data();
    void leavingWithAChangedHalfAsks();
    void closingTheWindowAsksAboutAChangedHalfFirst();
    void presentationToolsStartTheSplitScreen();

private:
    // Declared first and therefore destroyed last, so the folders outlive the window and the
    // channel.
    IsolatedFolders m_folders;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<UserChannel> m_channel;
};

void TstSplitScreen::initTestCase()
{
    m_folders.apply();
}

void TstSplitScreen::init()
{
    Settings *settings = Settings::instance();
    // Settings survives from case to case and the layout rows change both values, so they are put
    // back before each window is made.
    settings->setSplitScreenViewMode(0);
    settings->setStartWindowed(false);
    m_window = std::make_unique<MainWindow>();
    m_channel = std::make_unique<UserChannel>();
    m_window->setGeometry(100, 120, 900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TstSplitScreen::cleanup()
{
    // Every case starts without halves, so each is made in the mode the case sets.
    if (SplitScreenController *split = splitScreen()) {
        // Strokes drawn by a case leave their half marked as changed, and a changed half is asked
        // about when it is left. Clearing the marks keeps that question out of the teardown.
        for (SplitView *view : split->views())
            view->documentManager()->setModified(false);
    }
    // The halves are children of the main window, so they are taken down while it still exists.
    ViewController::instance()->deleteSplitScreen();
    m_channel.reset();
    m_window->documentManager()->setModified(false);
    m_window.reset();
}

void TstSplitScreen::startShowsTwoHalvesInTheChosenLayout_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("windowed");
    QTest::addColumn<bool>("frameless");
    // In mode 0 the halves divide a screen rectangle: the whole geometry, or only the available
    // area when the program starts windowed.
    QTest::newRow("full screen: the screen in two frameless halves") << 0 << false << true;
    QTest::newRow("full screen of a windowed program: the available area in two") << 0 << true << true;
    // In mode 1 the top and the height come from the main window, but the left edge and the width
    // still come from the screen.
    QTest::newRow("window mode: framed halves as tall as the window, from its top") << 1 << false << false;
}

void TstSplitScreen::startShowsTwoHalvesInTheChosenLayout()
{
    QFETCH(int, mode);
    QFETCH(bool, windowed);
    QFETCH(bool, frameless);
    Settings *settings = Settings::instance();
    settings->setSplitScreenViewMode(uint(mode));
    settings->setStartWindowed(windowed);
    QScreen *screen = m_window->screen();
    // The available geometry leaves out what the desktop reserves, such as a task bar. On a screen
    // with nothing reserved the two are equal.
    const QRect area = windowed ? screen->availableGeometry() : screen->geometry();
    // Whole-number division: an area 1367 wide gives two halves of 683, and the last pixel column
    // stays uncovered.
    const int width = area.width() / 2;
    int top = area.y();
    int height = area.height();
    // Only the vertical part is replaced. For a screen area of 1920 by 1080 at (0, 0) and a window
    // with top 120 and height 700, the halves are expected at (0, 120) and (960, 120), each 960 by
    // 700.
    if (mode == 1) {
        top = m_window->y();
        height = m_window->height();
    }

    ViewController::instance()->startSplitScreen();
    QTRY_VERIFY_WITH_TIMEOUT(halvesVisible(), 10000);
    QCOMPARE(splitScreen()->views().size(), 2);
    for (int i = 0; i < 2; ++i) {
        SplitView *view = half(i);
        QCOMPARE(view->objectName(), QStringLiteral("split_%1").arg(i));
        // The halves belong to the main window although each is a window with flags of its own.
        QCOMPARE(view->parentWidget(), static_cast<QWidget *>(m_window.get()));
        // The window system may apply a geometry some time after the window is visible, so this is
        // polled, while the flags after it are read once.
        QTRY_COMPARE_WITH_TIMEOUT(view->geometry(), QRect(area.x() + i * width, top, width, height), 10000);
        QCOMPARE(bool(view->windowFlags() & Qt::FramelessWindowHint), frameless);
        QVERIFY(view->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

void TstSplitScreen::eachHalfGetsOneMenuAtItsOuterEdge()
{
    ViewController::instance()->startSplitScreen();
    QTRY_VERIFY_WITH_TIMEOUT(halvesVisible(), 10000);
    // A close and a new start before the menus are made still give each half exactly one.
    splitScreen()->closeAll();
    ViewController::instance()->startSplitScreen();
    QTRY_VERIFY_WITH_TIMEOUT(half(0)->menu() && half(1)->menu(), 10000);
    for (int i = 0; i < 2; ++i) {
        // Counting the children finds a surplus menu, which menu() alone would not reveal.
        QCOMPARE(half(i)->findChildren<ModernMenu *>().size(), 1);
        // The left half uses position 2 and the right half 3. Both the half and the menu keep the
        // value, and the two have to agree.
        QCOMPARE(half(i)->menuPosition(), i == 0 ? 2 : 3);
        QCOMPARE(int(qobject_cast<ModernMenu *>(half(i)->menu())->position()), i == 0 ? 2 : 3);
    }
}

void TstSplitScreen::secondStartBringsBackTheSameBoards()
{
    ViewController::instance()->startSplitScreen();
    QTRY_VERIFY_WITH_TIMEOUT(halvesVisible(), 10000);
    // These pointers are used again after the close, which works because closing hides the halves
    // and does not delete them.
    SplitView *left = half(0);
    SplitView *right = half(1);
    drawIn(left, QPointF(100, 100), QPointF(200, 180));
    BPage *page = left->documentManager()->currentDocument()->currentPage();
    QCOMPARE(page->objects().size(), 1);
    // With the mark cleared, closing the half below needs no answer from the user.
    left->documentManager()->setModified(false);

    // Only the right half is closed, and the left one has to go with it.
    QVERIFY(right->close());
    QTRY_VERIFY_WITH_TIMEOUT(!left->isVisible() && !right->isVisible(), 10000);
    ViewController::instance()->startSplitScreen();
    QTRY_VERIFY_WITH_TIMEOUT(halvesVisible(), 10000);
    // The pointers are compared, not just the contents: the second start shows the same objects
    // with the same page.
    QCOMPARE(half(0), left);
    QCOMPARE(half(1), right);
    QCOMPARE(left->documentManager()->currentDocument()->currentPage(), page);
    QCOMPARE(page->objects().size(), 1);
    // The count stays at the one step of the stroke, so neither the close nor the second start has
    // pushed or cleared a step.
    QCOMPARE(left->documentManager()->currentDocument()->undoStack()->count(), 1);
}

void TstSplitScreen::leavingBringsTheMainBoardBackAsItWas()
{
    BDocument *document = m_window->documentManager()->boardDocument();
    fillPages(document, 2);
    // The page, the object count, the undo count, the tool and the transform are noted before the
    // start and compared again after the split screen is gone.
    BPage *page = document->currentPage();
    const int objects = page->objects().size();
    const int steps = document->undoStack()->count();
    ToolSelection *tools = ToolSelection::instance();
    // Deliberately another tool than the pen that drawIn() picks, so a choice leaking from a half
    // to the main board would show at the end.
    tools->setCurrentTool(ToolSelection::T_PEN_HIGHTLIGHTER);
    const QTransform transform = m_window->boardView()->transform();
    // The main document starts unchanged, so the last check can tell whether the split screen
    // touched it.
    m_window->documentManager()->setModified(false);

    ViewController::instance()->startSplitScreen();
    QTRY_VERIFY_WITH_TIMEOUT(halvesVisible(), 10000);
    drawIn(half(0), QPointF(100, 100), QPointF(220, 160));
    // A zoom that differs from the main board's, so that the comparison of the transforms below
    // means something.
    half(0)->view()->setZoom(0.5, true);
    // The menu can arrive later than its half, so it is awaited before a method is invoked on it.
    QTRY_VERIFY_WITH_TIMEOUT(half(1)->menu(), 10000);
    // The method is called by name through the meta-object; the result is false if the menu has no
    // such method.
    QVERIFY(QMetaObject::invokeMethod(half(1)->menu(), "closeSplitScreen"));
    // The changed half is asked about; giving it up lets the split screen go.
    QTRY_COMPARE_WITH_TIMEOUT(m_channel->questions.size(), 1, 10000);
    m_channel->answerLast(QDialogButtonBox::DestructiveRole);
    QTRY_VERIFY_WITH_TIMEOUT(!half(0)->isVisible() && !half(1)->isVisible(), 10000);

    QVERIFY(m_window->isVisible());
    QCOMPARE(ViewController::instance()->page(), page);
    QCOMPARE(document->currentPage(), page);
    QCOMPARE(page->objects().size(), objects);
    QCOMPARE(document->undoStack()->count(), steps);
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_PEN_HIGHTLIGHTER));
    QCOMPARE(m_window->boardView()->transform(), transform);
    // A page is itself the scene that the view shows, so the two pointers can be compared
    // directly.
    QCOMPARE(m_window->boardView()->scene(), static_cast<QGraphicsScene *>(page));
    QVERIFY(!m_window->documentManager()->isModified());
}

void TstSplitScreen::leavingWithAChangedHalfAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save writes the board and leaves") << int(QDialogButtonBox::AcceptRole) << true << true;
    QTest::newRow("discard leaves without a file") << int(QDialogButtonBox::DestructiveRole) << true << false;
    // Staying means that nothing is written and the board keeps its changed mark.
    QTest::newRow("cancel keeps the split screen") << int(QDialogButtonBox::RejectRole) << false << false;
}

void TstSplitScreen::leavingWithAChangedHalfAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, left);
    QFETCH(bool, saved);
    // The role number in the name gives each row its own file, so a file saved by one row cannot
    // satisfy the check of another.
    const QString file = m_folders.path(QStringLiteral("half-%1.sorvel").arg(answer));
    ViewController::instance()->startSplitScreen();
    QTRY_VERIFY_WITH_TIMEOUT(halvesVisible(), 10000);
    // Saving takes its name from here instead of asking the user. The lambda refers to the local
    // file name, so it may be called only while this case runs.
    splitScreen()->setSaveNamePrompt([&](SplitView *) { return file; });
    SplitView *right = half(1);
    drawIn(right, QPointF(100, 100), QPointF(220, 160));
    QVERIFY(right->documentManager()->isModified());
    QVERIFY(!half(0)->documentManager()->isModified());

    // The unchanged left half is closed, yet the question has to be about the right one: leaving
    // concerns both halves, whichever is closed.
    QVERIFY(half(0)->close());
    QTRY_COMPARE_WITH_TIMEOUT(m_channel->questions.size(), 1, 10000);
    QVERIFY(m_channel->questions.first().text.contains(QStringLiteral("right board")));
    m_channel->answerLast(QDialogButtonBox::ButtonRole(answer));

    // After a cancel both halves must be showing, although close() reported the left one as
    // closed.
    QTRY_COMPARE_WITH_TIMEOUT(halvesVisible(), !left, 10000);
    QCOMPARE(QFileInfo::exists(file), saved);
    // Saving and discarding both clear the mark; only a cancel keeps it.
    QCOMPARE(right->documentManager()->isModified(), !left);
    QVERIFY(m_channel->questions.isEmpty());
    if (saved) {
        // The file holds the board: opened again, the stroke is there.
        BDocumentManager reader(nullptr);
        // A separate manager reads the file, so the stroke it finds cannot come from the half's
        // own memory. The page is polled because the load may go on after the call.
        reader.load(file, BDocumentManager::SorvelFormat, true);
        QTRY_COMPARE_WITH_TIMEOUT(reader.currentDocument()->currentPage()->objects().size(), 1, 10000);
    }
}

void TstSplitScreen::closingTheWindowAsksAboutAChangedHalfFirst()
{
    ViewController::instance()->startSplitScreen();
    QTRY_VERIFY_WITH_TIMEOUT(halvesVisible(), 10000);
    drawIn(half(0), QPointF(100, 100), QPointF(220, 160));
    // With the main board unchanged, the single question expected below can only be about the
    // half.
    m_window->documentManager()->setModified(false);

    // This close does not finish at once: the main window stays visible while the question is open
    // and goes only after the answer, without a second close().
    m_window->close();
    QTRY_COMPARE_WITH_TIMEOUT(m_channel->questions.size(), 1, 10000);
    QVERIFY(m_channel->questions.first().text.contains(QStringLiteral("left board")));
    QVERIFY(m_window->isVisible());
    // The halves are already out of the way while the question waits, although nothing has been
    // decided yet.
    QVERIFY(!half(0)->isVisible());
    m_channel->answerLast(QDialogButtonBox::DestructiveRole);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 10000);
}

void TstSplitScreen::presentationToolsStartTheSplitScreen()
{
    // As a user: pull the session tools out at the window's edge, open Presentation Tools, press
    // Split Screen.
    m_window->setClassicMode(false);
    PullOutWidget *handle = m_window->pullOutHandle(PullOutWidget::SessionTools);
    QVERIFY(handle);
    QTRY_VERIFY_WITH_TIMEOUT(handle->isVisible(), 10000);
    auto *panel = qobject_cast<SessionToolsDialog *>(handle->controlledWidget());
    QVERIFY(panel);
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, handle->rect().center());
    // A panel that is still opening ignores a request to hide, as every kit pop-up does.
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible() && !panel->isAnimationRunning(), 10000);
    CustomWidget *button = panel->presentationButton();
    // mouseClick() delivers its event even to a widget that is covered or scrolled away. Checking
    // that the centre is in the visible region makes sure a user could click there too.
    QVERIFY(button->visibleRegion().boundingRect().contains(button->rect().center()));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(panel->currentPage(), static_cast<QWidget *>(panel->presentationPage()));
    CustomWidget *item = panel->presentationPage()->item(993);
    QVERIFY(item);
    // The item was fetched by its number, so its text confirms that it is the right one before it
    // is clicked.
    QCOMPARE(item->text(), QStringLiteral("Split Screen"));
    // The last of the tools may lie below the page's fold: scroll to it, as a user would.
    for (QWidget *up = item->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            area->ensureWidgetVisible(item);
            break;
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(item->visibleRegion().boundingRect().contains(item->rect().center()), 10000);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(halvesVisible(), 10000);
    // The panel has to close by itself once the tool is chosen.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 10000);
    // The halves cover the screen side by side, the left one from the screen's left edge.
    const QRect screen = m_window->screen()->geometry();
    // init() has set mode 0 and a start that is not windowed, so the whole screen geometry counts
    // here and not the available area.
    QCOMPARE(half(0)->geometry(), QRect(screen.x(), screen.y(), screen.width() / 2, screen.height()));
    // QRect::right() is the left edge plus the width minus 1. A left half 960 wide at 0 ends at
    // 959, so the right one begins at 960.
    QCOMPARE(half(1)->geometry().left(), half(0)->geometry().right() + 1);
}

QTEST_MAIN(TstSplitScreen)
#include "tst_splitscreen.moc"
