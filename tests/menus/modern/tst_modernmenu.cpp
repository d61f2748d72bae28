/*
 * Builds a complete modern menu on a top-level window of a chosen size and checks it from outside:
 * where the strip and the page sorter lie, which buttons show, and what a click does to the
 * document, the saved settings and the selected tool. Apart from the message dot test, each test
 * creates a MenuFixture, acts through its click helper or by emitting a signal, and compares the
 * state, polling where an animation or a delayed answer may stand between. The settings are one
 * shared object, so init puts the values that decide the layout back before each test.
 */
#include "app/messages/messagehubform.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/modern/menupositioncheckerwidget.h"
#include "menus/modern/moderndialoghome.h"
#include "menus/modern/modernmenu.h"
#include "menus/modern/modernmenubutton.h"
#include "menus/modern/modernmenuedit.h"
#include "menus/modern/modernmenunavigation.h"
#include "menus/modern/modernmenupage.h"
#include "menus/modern/modernmenutools.h"
#include "panels/pages/pagesdialog.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogpen.h"
#include "widgets/pagenavigator.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

namespace {

// A window with a document and a tool selection of its own, so tests do not affect each other
// through these; the settings and the other singletons stay common to them.
struct MenuFixture
{
    // Kind 0 is the board's menu and kind 1 a split screen's. The window gets its size before the
    // menu is created and is shown before updateMenu runs, so the layout works with the size from
    // which a test derives its rectangles: in the default 1280 x 1024 a bottom strip of 77 starts
    // at y = 947.
    explicit MenuFixture(int kind = 0, ModernMenuPos position = MMP_BOTTOM, QSize size = QSize(1280, 1024))
        : document(BDocument::Board)
    {
        window.resize(size);
        menu = new ModernMenu(&window, kind, position, &tools);
        menu->setDocument(&document);
        window.show();
        menu->updateMenu();
    }

    // The button's click, once every pop-up of the window has ended its animation.
    void click(ModernMenuButton *button)
    {
        // The wait comes first because a click during a pop-up's opening is ignored. Emitting the
        // signal then bypasses mouse handling, so even a hidden or disabled button would respond.
        settle();
        emit button->iconWidget()->clicked();
    }

    // The pop-ups are direct children of the window, so the search goes no deeper. The list is
    // taken once, before the first wait.
    void settle()
    {
        for (CustomWidget *widget :
             window.findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QTRY_VERIFY(!widget->isAnimationRunning());
    }

    QWidget window;
    ToolSelection tools;
    BDocument document;
    // Created with the window as its parent, which deletes it; the fixture has no delete of its
    // own.
    ModernMenu *menu;
};

} // namespace

// The modern menu: its strip and the page sorter at each edge, moving, locking, and the
// navigation, edit and page panels.
class TstModernMenu : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, init before each test and each data row, and a slot ending
    // in _data to fill the table for the test of the same name. Tests run in the order declared
    // here.
    void initTestCase();
    void init();
    void geometryAtEachEdge_data();
    void geometryAtEachEdge();
    void freeEndFollowsTheScale();
    void undoAndRedoStayInViewAfterAScaleChange();
    void moveCyclesTheEdges();
    void splitMenu();
    void openedPanelHeight();
    void lockStopsMoving();
    void pagePanelTurnsAndAddsPages();
    void pageButtonShowsSorter();
    void moveClosesNavigator();
    void longPressShowsChecker();
    void editButtonsFollowSelection();
    void homeOpensStartMenu();
    void messageDot();
    void everyCaptionIsWhole_data();
    void everyCaptionIsWhole();
};

void TstModernMenu::initTestCase()
{
    initProgramSettings();
}

void TstModernMenu::init()
{
    // The scale ratio is not reset here; the tests that change it set it back to 1.0 at their end.
    Settings *settings = Settings::instance();
    settings->setModernButtonsDescription(true);
    settings->setModernMenuPos(0);
    settings->setUiScale(1.0);
}

void TstModernMenu::geometryAtEachEdge_data()
{
    // Rectangles are in window coordinates and margins are listed as left, top, right, bottom. The
    // sorter is described by its whole rectangle when open and by x alone when hidden.
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("captions");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<QList<int>>("margins");
    QTest::addColumn<QRect>("sorterShown");
    QTest::addColumn<int>("sorterHiddenX");

    // The strip starts at 1024 - 77 = 947, and the sorter fills the height above it, 456 wide from
    // 1600 - 456 = 1144. Hidden, it waits at x = 1600, just past the right edge.
    QTest::newRow("bottom with captions: 77 high, 60 free at the right")
        << int(MMP_BOTTOM) << true << QSize(1600, 1024) << QRect(0, 947, 1600, 77) << QList<int>{2, 2, 60, 2}
        << QRect(1144, 0, 456, 947) << 1600;
    QTest::newRow("bottom without captions: 60 high")
        << int(MMP_BOTTOM) << false << QSize(1600, 1024) << QRect(0, 964, 1600, 60) << QList<int>{2, 2, 60, 2}
        << QRect(1144, 0, 456, 964) << 1600;
    // 1285 pixels of buttons: the free end gives them its room before any scrolls out of sight.
    QTest::newRow("bottom of a window too narrow for every button: no free end")
        << int(MMP_BOTTOM) << true << QSize(1280, 1024) << QRect(0, 947, 1280, 77) << QList<int>{2, 2, 2, 2}
        << QRect(824, 0, 456, 947) << 1280;
    // Here the sorter begins below the strip at y = 77 and is 1024 - 77 = 947 high.
    QTest::newRow("top") << int(MMP_TOP) << true << QSize(1280, 1024) << QRect(0, 0, 1280, 77)
                         << QList<int>{2, 2, 2, 2} << QRect(824, 77, 456, 947) << 1280;
    QTest::newRow("left: 50 wide") << int(MMP_LEFT) << true << QSize(1280, 1024) << QRect(0, 0, 50, 1024)
                                   << QList<int>{2, 2, 2, 2} << QRect(824, 0, 456, 1024) << 1280;
    // The strip occupies the right edge, so the sorter uses the left one: open at x = 0, hidden at
    // -456, its full width outside the window. On this vertical strip the free end is the bottom
    // margin of 60.
    QTest::newRow("right: the sorter slides in from the left")
        << int(MMP_RIGHT) << true << QSize(1280, 1500) << QRect(1230, 0, 50, 1500) << QList<int>{2, 2, 2, 60}
        << QRect(0, 0, 456, 1500) << -456;
}

void TstModernMenu::geometryAtEachEdge()
{
    QFETCH(int, position);
    QFETCH(bool, captions);
    QFETCH(QSize, window);
    QFETCH(QRect, strip);
    QFETCH(QList<int>, margins);
    QFETCH(QRect, sorterShown);
    QFETCH(int, sorterHiddenX);
    // Captions decide the thickness of a horizontal strip, 77 with and 60 without, so the setting
    // is made before the menu is built. Each row starts at the bottom and is then moved, which for
    // the bottom rows means a move to the edge it already has.
    Settings::instance()->setModernButtonsDescription(captions);
    MenuFixture fixture(0, MMP_BOTTOM, window);
    fixture.menu->moveMenuTo(ModernMenuPos(position));
    QCOMPARE(fixture.menu->geometry(), strip);
    const QMargins m = fixture.menu->layout()->contentsMargins();
    QCOMPARE((QList<int>{m.left(), m.top(), m.right(), m.bottom()}), margins);
    QCOMPARE(fixture.menu->pagesDialog()->x(), sorterHiddenX);
    QCOMPARE(fixture.menu->isHorizontal(), isHorizontalMenuPos(position));
    fixture.menu->pagesDialog()->showPages();
    // The sorter slides in, so its geometry is polled until it reaches the final rectangle.
    QTRY_COMPARE(fixture.menu->pagesDialog()->geometry(), sorterShown);
    // The panels lie in one row or one column.
    auto *grid = static_cast<QGridLayout *>(fixture.menu->layout());
    const bool horizontal = isHorizontalMenuPos(position);
    // Counted along the strip, the tools are in the second cell and the page panel in the fourth:
    // (0, 1) and (0, 3) in a row, (1, 0) and (3, 0) in a column. The cast gives both sides of the
    // comparison the same pointer type.
    QCOMPARE(grid->itemAtPosition(horizontal ? 0 : 1, horizontal ? 1 : 0)->widget(),
             static_cast<QWidget *>(fixture.menu->toolsPanel()));
    QCOMPARE(grid->itemAtPosition(horizontal ? 0 : 3, horizontal ? 3 : 0)->widget(),
             static_cast<QWidget *>(fixture.menu->pagePanel()));
    // The limit applies across the strip, to the height of a row or the width of a column; along
    // the strip, buttons that do not fit can scroll.
    for (ModernMenuButton *button : fixture.menu->toolsPanel()->buttons()) {
        if (horizontal)
            QVERIFY(button->height() <= strip.height());
        else
            QVERIFY(button->width() <= strip.width());
    }
}

// The free end at the bottom strip's right grows with the interface, as everything else does.
void TstModernMenu::freeEndFollowsTheScale()
{
    Settings *settings = Settings::instance();
    settings->setModernButtonsDescription(true);
    settings->setUiScale(1.5);
    settings->setScaleRatio(1.5);
    // At 1.5 the strip is 77 * 1.5 = 115.5, rounded to 116, and the free end 60 * 1.5 = 90. The
    // window is this wide because 1285 pixels of buttons grow to about 1928, and the free end
    // gives way when they need its room.
    MenuFixture fixture(0, MMP_BOTTOM, QSize(2400, 1200));
    QCOMPARE(fixture.menu->geometry(), QRect(0, 1200 - 116, 2400, 116));
    QCOMPARE(fixture.menu->layout()->contentsMargins().right(), 90);
    settings->setUiScale(1.0);
    settings->setScaleRatio(1.0);
}

// A teacher who sets the scale to 1.5 on a 1280-pixel screen: the buttons grow, more of them
// scroll, and Undo and Redo stay whole at the strip's end, beside what scrolls.
void TstModernMenu::undoAndRedoStayInViewAfterAScaleChange()
{
    Settings *settings = Settings::instance();
    settings->setModernButtonsDescription(true);
    // Built at scale 1.0 on purpose: the existing menu has to follow the change. The signal goes
    // out after both values are set, so that whoever answers it reads the new ones.
    MenuFixture fixture(0, MMP_BOTTOM, QSize(1280, 1024));
    settings->setUiScale(1.5);
    settings->setScaleRatio(1.5);
    emit settings->scaleUpdateRequest();
    ModernMenuTools *tools = fixture.menu->toolsPanel();
    QTRY_COMPARE(fixture.menu->height(), 116);
    const QRect area = tools->scrollArea()->geometry();
    for (ModernMenuButton *button : {tools->undoButton(), tools->redoButton()}) {
        // Buttons are mapped to the tools panel because they have parents of their own inside it,
        // while the scroll area's rectangle is compared in the panel's coordinates.
        const QRect at(button->mapTo(tools, QPoint()), button->size());
        QVERIFY2(tools->rect().contains(at), qPrintable(button->objectName()));
        QVERIFY(!at.intersects(area));
        QCOMPARE(button->height(), tools->pensButton()->height());
    }
    // About 1928 pixels of buttons do not fit into 1280, so the arrow towards the hidden ones must
    // show, clear of the area that scrolls.
    QVERIFY(tools->scrollCueOn()->isVisible());
    QVERIFY(!QRect(tools->scrollCueOn()->pos(), tools->scrollCueOn()->size()).intersects(area));
    settings->setUiScale(1.0);
    settings->setScaleRatio(1.0);
}

void TstModernMenu::moveCyclesTheEdges()
{
    MenuFixture fixture;
    // Watching starts after construction, so the final count of 4 stands for one signal per move.
    QSignalSpy pullOut(fixture.menu, &ModernMenu::updatePullOutButtonsPosRequest);
    // From the bottom edge, 0, the cycle runs to top, left, right and back to the bottom. Menu,
    // settings and tools panel each report the position, and all three must agree after every
    // step.
    const QList<int> expected{1, 2, 3, 0};
    for (int position : expected) {
        emit fixture.menu->pagePanel()->moveMenuRequest();
        QCOMPARE(int(fixture.menu->position()), position);
        QCOMPARE(Settings::instance()->modernMenuPos(), position);
        QCOMPARE(int(fixture.menu->toolsPanel()->menuPosition()), position);
    }
    QCOMPARE(pullOut.count(), 4);
}

void TstModernMenu::splitMenu()
{
    // The saved position is 0 while this menu starts at the left, so a split menu that wrote its
    // own edge into the settings would be noticed at the end.
    Settings::instance()->setModernMenuPos(0);
    MenuFixture fixture(1, MMP_LEFT);
    QVERIFY(!fixture.menu->navigationPanel());
    // The thirteen buttons of the board's menu less Vote and Scratch.
    QCOMPARE(fixture.menu->toolsPanel()->buttonCount(), 11);
    QVERIFY(fixture.menu->pagePanel()->closeButton());
    QCOMPARE(fixture.menu->pagePanel()->buttons().first(), fixture.menu->pagePanel()->closeButton());
    fixture.menu->showScreenShareIcon();
    QSignalSpy close(fixture.menu, &ModernMenu::closeSplitScreen);
    fixture.click(fixture.menu->pagePanel()->closeButton());
    QCOMPARE(close.count(), 1);
    fixture.menu->moveMenu();
    QCOMPARE(int(fixture.menu->position()), int(MMP_RIGHT));
    QCOMPARE(Settings::instance()->modernMenuPos(), 0);
}

void TstModernMenu::openedPanelHeight()
{
    MenuFixture fixture;
    ModernMenuTools *tools = fixture.menu->toolsPanel();
    // The open colour box adds nothing to the height. The pen pop-up then counts with its 60 and
    // the colour row's 35, 95 in all.
    fixture.click(tools->fillButton());
    QVERIFY(tools->colorBox()->isVisible());
    QCOMPARE(fixture.menu->openedPanelHeight(), 0);
    fixture.click(tools->pensButton());
    QVERIFY(tools->penDialog()->isVisible());
    // The pen pop-up and the colour row it brings along.
    QCOMPARE(fixture.menu->openedPanelHeight(), 60 + 35);
    QCOMPARE(tools->penDialog()->geometry(), QRect(0, 947 - 60, 1280, 60));
}

void TstModernMenu::lockStopsMoving()
{
    MenuFixture fixture;
    // Locking and unlocking are each called twice to check that repetition does no harm. After the
    // unlocks one click must give exactly 2 pages; a slot connected twice would add two and give
    // 3.
    fixture.menu->setUiLocked(true);
    fixture.menu->setUiLocked(true);
    QCOMPARE(fixture.tools.currentTool(), ToolSelection::T_CRUISE);
    // While locked, the request to move and the click to add a page are ignored, so the edge and
    // the page count stay as they were.
    emit fixture.menu->pagePanel()->moveMenuRequest();
    QCOMPARE(int(fixture.menu->position()), int(MMP_BOTTOM));
    fixture.click(fixture.menu->pagePanel()->addPageButton());
    QCOMPARE(fixture.document.pageCount(), 1);
    // Saving changes nothing on the board: a student whose board follows the teacher's saves.
    if (ModernMenuNavigation *navigation = fixture.menu->navigationPanel()) {
        QSignalSpy saved(Settings::instance(), &Settings::quickSave);
        fixture.click(navigation->saveButton());
        QCOMPARE(saved.count(), 1);
    }
    fixture.menu->setUiLocked(false);
    fixture.menu->setUiLocked(false);
    emit fixture.menu->pagePanel()->moveMenuRequest();
    QCOMPARE(int(fixture.menu->position()), int(MMP_TOP));
    fixture.click(fixture.menu->pagePanel()->addPageButton());
    QCOMPARE(fixture.document.pageCount(), 2);
}

void TstModernMenu::pagePanelTurnsAndAddsPages()
{
    MenuFixture fixture;
    ModernMenuPage *page = fixture.menu->pagePanel();
    // The button counts pages from 1 and the document's index from 0, so index 1 reads "2".
    QCOMPARE(page->pageButton()->iconWidget()->text(), QStringLiteral("1"));
    fixture.click(page->addPageButton());
    QCOMPARE(fixture.document.pageCount(), 2);
    QCOMPARE(fixture.document.currentPageIndex(), 1);
    QCOMPARE(page->pageButton()->iconWidget()->text(), QStringLiteral("2"));
    // Adding a page is a single undoable step, which the Undo button of another panel can take
    // back because both panels work on the same document.
    QCOMPARE(fixture.document.undoStack()->count(), 1);
    QVERIFY(fixture.menu->toolsPanel()->undoButton()->isEnabled());
    fixture.click(fixture.menu->toolsPanel()->undoButton());
    QCOMPARE(fixture.document.pageCount(), 1);
    fixture.click(page->addPageButton());
    fixture.click(page->backButton());
    QCOMPARE(fixture.document.currentPageIndex(), 0);
    QCOMPARE(page->pageButton()->iconWidget()->text(), QStringLiteral("1"));
    fixture.click(page->nextButton());
    QCOMPARE(fixture.document.currentPageIndex(), 1);
    // The navigator has to follow each page turn and end up with the very page object that is
    // current in the document.
    QCOMPARE(page->navigator()->page(), fixture.document.currentPage());
}

void TstModernMenu::pageButtonShowsSorter()
{
    MenuFixture fixture;
    ModernMenuPage *page = fixture.menu->pagePanel();
    PagesDialog *sorter = fixture.menu->pagesDialog();
    fixture.click(page->pageButton());
    QTRY_VERIFY(sorter->isVisible());
    QVERIFY(page->pageButton()->isChecked());
    QCOMPARE(sorter->tiles().size(), 1);
    // A second click leaves the sorter open instead of toggling it. The button loses its check
    // mark when the sorter is hidden, even if no button did it.
    fixture.click(page->pageButton());
    QVERIFY(sorter->isVisible());
    sorter->hide();
    QVERIFY(!page->pageButton()->isChecked());
}

void TstModernMenu::moveClosesNavigator()
{
    MenuFixture fixture;
    ModernMenuPage *page = fixture.menu->pagePanel();
    fixture.click(page->locateButton());
    QTRY_VERIFY(page->navigator()->isVisible());
    // The navigator counts as visible while it may still be moving, so its geometry is read after
    // the animation.
    fixture.settle();
    QVERIFY(page->locateButton()->isChecked());
    const QRect locate(page->locateButton()->mapTo(&fixture.window, QPoint(0, 0)),
                       page->locateButton()->size());
    const QRect navigator = page->navigator()->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: with the button's
    // top at 960, ten free rows 950 to 959 put the navigator's bottom at 949.
    QCOMPARE(navigator.bottom(), locate.top() - 10 - 1);
    QVERIFY(navigator.right() < fixture.window.width());
    fixture.click(page->moveButton());
    QTRY_VERIFY(!page->navigator()->isVisible());
    QCOMPARE(int(fixture.menu->position()), int(MMP_TOP));
}

void TstModernMenu::longPressShowsChecker()
{
    MenuFixture fixture;
    ModernMenuPage *page = fixture.menu->pagePanel();
    // Sending the signal directly avoids holding the mouse down for the length of a long press.
    // The checker is asked for afterwards, when it has to exist.
    emit page->moveButton()->longPress();
    MenuPositionCheckerWidget *checker = page->positionChecker();
    QVERIFY(checker);
    QTRY_VERIFY(checker->isVisible());
    fixture.settle();
    // As a child of the window the checker is not clipped to the strip, and settle can find it
    // among the direct children.
    QCOMPARE(checker->parentWidget(), &fixture.window);
    QTest::mouseClick(checker->arrow(MMP_LEFT), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(int(fixture.menu->position()), int(MMP_LEFT));
    QTRY_VERIFY(!checker->isVisible());
}

void TstModernMenu::editButtonsFollowSelection()
{
    MenuFixture fixture;
    ModernMenuEdit *edit = fixture.menu->editPanel();
    // isHidden reads the widget's own hidden state, so the answer does not depend on whether its
    // parents are on screen.
    QVERIFY(edit->pasteButton()->isHidden());
    emit ViewController::instance()->pasteAvailable();
    QVERIFY(!edit->pasteButton()->isHidden());
    QVERIFY(edit->copyButton()->isHidden());
    // Three signals in a row imitate a quickly changing selection, and the last one must win. Copy
    // and Cut are polled, which allows the panel to answer late; Paste is checked at once.
    emit ViewController::instance()->isItemSelected(true);
    emit ViewController::instance()->isItemSelected(false);
    emit ViewController::instance()->isItemSelected(true);
    QTRY_VERIFY(!edit->copyButton()->isHidden());
    QVERIFY(!edit->cutButton()->isHidden());
    emit ViewController::instance()->isItemSelected(false);
    QTRY_VERIFY(edit->cutButton()->isHidden());
    emit ViewController::instance()->pasteNotAvailable();
    QVERIFY(edit->pasteButton()->isHidden());
}

void TstModernMenu::homeOpensStartMenu()
{
    MenuFixture fixture;
    ModernMenuNavigation *navigation = fixture.menu->navigationPanel();
    fixture.click(navigation->homeButton());
    ModernDialogHome *home = navigation->homeDialog();
    QTRY_VERIFY(home->isVisible());
    QVERIFY(navigation->homeButton()->isChecked());
    const QPoint button = navigation->homeButton()->mapTo(&fixture.window, QPoint(0, 0));
    // Ten rows stay free between the start menu and the button. Sideways it starts 5 to the left
    // of the button, but not outside the window: a button at x = 2 gives max(0, -3) = 0.
    QCOMPARE(home->geometry().bottom(), button.y() - 10 - 1);
    QCOMPARE(home->x(), std::max(0, button.x() - 5));
    const QPoint before = home->pos();
    // Clicking again neither closes nor shifts the start menu; hiding it is what clears the check
    // mark.
    fixture.click(navigation->homeButton());
    QVERIFY(home->isVisible());
    QCOMPARE(home->pos(), before);
    home->hide();
    QVERIFY(!navigation->homeButton()->isChecked());
}

void TstModernMenu::messageDot()
{
    // A navigation panel 50 wide in a left strip of its own.
    QWidget strip;
    strip.resize(50, 400);
    // The panel is a local object with a parent. Because the strip is declared first, the panel is
    // destroyed first and leaves the strip's children; in the other order the strip would delete
    // an object on the stack.
    ModernMenuNavigation navigation(MMP_LEFT, &strip);
    navigation.resize(50, 400);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QCOMPARE(navigation.homeButton()->width(), 50);
    // The dot is 15 square, 5 from the top and 50 - 30 - 15 = 5 from the panel's right edge.
    QCOMPARE(navigation.messageDot()->geometry(), QRect(30, 5, 15, 15));
    QVERIFY(navigation.messageDot()->isHidden());
    MessageHubForm::instance()->addMessage(QStringLiteral("A message for the teacher"));
    QVERIFY(!navigation.messageDot()->isHidden());
    MessageHubForm::instance()->onFinished(true);
    QVERIFY(navigation.messageDot()->isHidden());
}

void TstModernMenu::everyCaptionIsWhole_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("scale");
    QTest::newRow("the board's menu") << 0 << 1.0;
    QTest::newRow("the board's menu at a larger scale") << 0 << 1.5;
    QTest::newRow("a split screen's menu") << 1 << 1.0;
}

// Each button of the strip reads its caption whole, screen sharing's included (it shows once a
// class is open), in the font it is drawn with.
void TstModernMenu::everyCaptionIsWhole()
{
    QFETCH(int, kind);
    QFETCH(double, scale);
    Settings::instance()->setUiScale(scale);
    Settings::instance()->setModernButtonsDescription(true);
    MenuFixture fixture(kind);
    fixture.menu->showScreenShareIcon();
    // Laid out again after the sharing icon has been asked for, so that the captions are measured
    // in the strip's final state.
    fixture.menu->updateMenu();
    const QList<ModernMenuButton *> buttons = fixture.menu->findChildren<ModernMenuButton *>();
    // Without this check an empty search would let the loop pass with nothing compared.
    QVERIFY(buttons.size() > 10);
    for (ModernMenuButton *button : buttons) {
        QLabel *label = button->captionLabel();
        // A caption can lose letters in two ways: shortened, its text differs from the full
        // caption; left whole but wider than the label, it is cut off when drawn. The two checks
        // cover one each.
        QVERIFY2(label->text() == button->caption(),
                 qPrintable(button->caption() + " reads " + label->text()));
        const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
        QVERIFY2(advance <= label->width(),
                 qPrintable(
                     QStringLiteral("%1: %2 > %3").arg(button->caption()).arg(advance).arg(label->width())));
    }
    Settings::instance()->setUiScale(1.0);
}

// Supplies main with a QApplication and runs the slots. The moc file is included below it because
// a class with Q_OBJECT that is defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TstModernMenu)
#include "tst_modernmenu.moc"
