// The classic tool bar: its items, how they fit the width, where pop-ups open, what locking
// allows, and the page and undo commands bound to the current document.
#include "classicfixture.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"

#include <QLabel>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

// Drives a classic bar built by ClassicFixture and reads back its geometry, the overflow into
// More, pop-up positions, the checked item and the effect of its commands on a document. A test
// builds a fixture, changes the window, scale, tool, lock or document, and then compares the bar
// with what that change should give. After a resize the tests call updateMenu, and after a scale
// change updateScale, before they measure. Settings and ToolSelection are shared instances that
// outlive a fixture, so init resets the scale and the current tool before each test function and
// each data row.
class TstClassicMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void barLiesAlongTheTopEdge();
    void everyItemShowsItsIcon();
    void itemsFitTheWidth_data();
    void itemsFitTheWidth();
    void fittingAgainChangesNothing();
    void hiddenScreenShareStaysHiddenWhenWider();
    void moreListsTheItemsLeftOver();
    void popupPlacement_data();
    void popupPlacement();
    void pensTwiceClosesItsPopup();
    void lockedBarActsOnlyOnAllowedItems_data();
    void lockedBarActsOnlyOnAllowedItems();
    void lockingChecksRoam();
    void toolChecksItsItem_data();
    void toolChecksItsItem();
    void undoFollowsTheCurrentDocument();
    void deletingTheOnlyPageLeavesANewOne();
    void switchMovesTheBar();
    void largerScaleResizesEverything();
};

void TstClassicMenu::initTestCase()
{
    initProgramSettings();
}

void TstClassicMenu::init()
{
    Settings::instance()->setUiScale(1.0);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

void TstClassicMenu::barLiesAlongTheTopEdge()
{
    ClassicFixture fixture(1280, 800);
    QCOMPARE(fixture.bar->geometry(), QRect(0, 0, 1280, 65));
    QCOMPARE(fixture.bar->mainItems().size(), 30);
    QCOMPARE(fixture.bar->mainItems().first()->objectName(), QStringLiteral("File"));
    QCOMPARE(fixture.bar->mainItems().last()->objectName(), QStringLiteral("Desktop Mode"));
    QVERIFY(!fixture.item(QStringLiteral("Undo"))->isEnabled());
    QVERIFY(!fixture.item(QStringLiteral("Redo"))->isEnabled());
    // ScreenShare is one of the 30 items counted above although it is hidden, so counts of items
    // and lists of visible names differ by one in the tests below.
    QVERIFY(!fixture.item(QStringLiteral("ScreenShare"))->isVisibleTo(fixture.bar));
    QCOMPARE(fixture.item(QStringLiteral("Pages"))->findChild<CustomWidget *>("iconWidget")->text(),
             QStringLiteral("1"));
    // Every item is 50 x 65 with a caption under its icon.
    CustomWidget *pens = fixture.item(QStringLiteral("Pens"));
    QCOMPARE(pens->size(), QSize(50, 65));
    QCOMPARE(pens->toolTip(), QStringLiteral("Pens"));
    QCOMPARE(pens->findChild<QLabel *>()->text(), QStringLiteral("Pens"));
    // The limit of 15 is what an item 65 high leaves under a square icon as wide as the item: 65 -
    // 50. largerScaleResizesEverything makes the same check with 97 - 75.
    QVERIFY(QFontMetrics(pens->findChild<QLabel *>()->font()).height() <= 15);
}

void TstClassicMenu::everyItemShowsItsIcon()
{
    ClassicFixture fixture;
    QList<CustomWidget *> items = fixture.bar->mainItems();
    items << fixture.bar->moreItem() << fixture.item(QStringLiteral("Kestrovi"))
          << fixture.item(QStringLiteral("Switch"));
    for (const QString &group : {"File", "Zoom", "Pens", "Shape", "3D Shape", "Eraser", "Insert",
                                 "Scratch Card", "Math Tools", "Others", "Text"}) {
        // Direct children only: the icon widget inside a tile is itself a CustomWidget, and with
        // no "iconWidget" below it, it would fail the check that follows.
        for (CustomWidget *tile :
             fixture.bar->popup(group)->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly))
            items << tile;
    }
    for (CustomWidget *item : items) {
        auto *icon = item->findChild<CustomWidget *>(QStringLiteral("iconWidget"));
        QVERIFY2(icon && !icon->icon().isNull(), qPrintable(item->objectName()));
    }
    // Rows of the Line pop-up carry the icon themselves instead of in an "iconWidget" child, so
    // they are checked apart from the tiles and reported by their "type" property.
    for (CustomWidget *row : fixture.bar->popup(QStringLiteral("Line"))->findChildren<CustomWidget *>())
        QVERIFY2(!row->icon().isNull(), qPrintable(row->property("type").toString()));
}

void TstClassicMenu::itemsFitTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("moreShown");

    QTest::newRow("every item fits a very wide window") << 2400 << false;
    QTest::newRow("a board of 1920 sends the last items to More") << 1920 << true;
    QTest::newRow("a laptop of 1366 sends more of them") << 1366 << true;
    QTest::newRow("a window of 800 keeps the first items") << 800 << true;
    // 150 is below the 180 at which the bar stops shrinking, so here the bar is wider than its
    // window. That is why the checks use qMax(180, width) in place of the plain width.
    QTest::newRow("a narrow window sends every item to More") << 150 << true;
}

// The items stand in their order from the left; the row, More when shown, the maker item and
// Switch fit the bar, and the first item left over would not have fitted.
void TstClassicMenu::itemsFitTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, moreShown);
    ClassicFixture fixture(1920, 800);
    // The bar is first laid out at 1920 and then refitted, so each row also tests moving items out
    // of, or back into, a row that already exists.
    fixture.window.resize(width, 800);
    fixture.bar->updateMenu();
    const QList<CustomWidget *> items = fixture.bar->mainItems();
    // The count covers the leading items of mainItems() that were given a place, hidden
    // ScreenShare included: 30 placed items give 29 visible names.
    const int visible = fixture.bar->visibleCount();
    QCOMPARE(fixture.bar->moreItem()->isVisibleTo(fixture.bar), moreShown);
    QCOMPARE(visible == items.size(), !moreShown);
    const QStringList shown = fixture.visibleNames();
    // qMax covers the narrow window, where no item is placed and visible - 1 would be -1.
    QCOMPARE(shown.size(), qMax(0, visible - 1)); // "ScreenShare" stays hidden
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items.at(i)->isVisibleTo(fixture.bar),
                 i < visible && items.at(i)->objectName() != "ScreenShare");
    const int spacing = 2;
    // The sum starts with the two items that stay outside mainItems() and a gap for each. The loop
    // then adds each placed item with one gap, counting ScreenShare's width even while it is
    // hidden.
    int used = fixture.item("Kestrovi")->width() + fixture.item("Switch")->width() + 2 * spacing;
    for (int i = 0; i < visible; ++i)
        used += items.at(i)->width() + spacing;
    if (moreShown) {
        // With More there are visible + 3 widgets and visible + 2 gaps between them, exactly the
        // gaps already summed, so More adds only its width.
        used += fixture.bar->moreItem()->width();
        QVERIFY2(used <= qMax(180, width), qPrintable(QString::number(used)));
        // The row has to be as full as possible: adding the first item left over, with its gap,
        // must overshoot the bar. Without this check a fit that sends too many items to More would
        // pass.
        QVERIFY(used + items.at(visible)->width() + spacing > qMax(180, width));
    } else {
        // Without More there is one widget fewer for the same number of gaps, so the surplus gap
        // is taken off before the comparison.
        QVERIFY(used - spacing <= width);
    }
    QCOMPARE(fixture.bar->width(), qMax(180, width));
}

// The width that holds every item without More, found from the items themselves.
static int widthForEveryItem(ClassicFixture &fixture)
{
    int used = fixture.item("Kestrovi")->width() + fixture.item("Switch")->width() + 2 * 2;
    for (CustomWidget *item : fixture.bar->mainItems())
        used += item->width() + 2;
    // The 30 items, the maker item and Switch are 32 widgets with 31 gaps between them, but 32
    // gaps were added above, so one comes off. The result must agree with the fit to the pixel,
    // because fittingAgainChangesNothing uses it as the exact limit.
    return used - 2;
}

void TstClassicMenu::fittingAgainChangesNothing()
{
    ClassicFixture fixture(1280, 800);
    const QStringList before = fixture.visibleNames();
    // Fitting must be repeatable: a second pass at the same width starts from a row that is
    // already split, and may neither lose an item nor move one. The same is tried below at the
    // width where More has just vanished.
    fixture.bar->showMenuItems();
    QCOMPARE(fixture.visibleNames(), before);
    const int all = widthForEveryItem(fixture);
    fixture.window.resize(all, 800);
    fixture.bar->updateMenu();
    const QStringList everything = fixture.visibleNames();
    fixture.bar->showMenuItems();
    QCOMPARE(fixture.visibleNames(), everything);
    QCOMPARE(fixture.bar->visibleCount(), 30);
    QVERIFY(!fixture.bar->moreItem()->isVisibleTo(fixture.bar));
    // One pixel less and the last item can no longer stand where More would.
    fixture.window.resize(all - 1, 800);
    fixture.bar->updateMenu();
    QVERIFY(fixture.bar->moreItem()->isVisibleTo(fixture.bar));
    QVERIFY(fixture.bar->visibleCount() < 30);
}

void TstClassicMenu::hiddenScreenShareStaysHiddenWhenWider()
{
    // Starting this narrow puts the items in More first. Widening brings them back to the row, and
    // that return must not show an item that was hidden on purpose.
    ClassicFixture fixture(150, 800);
    CustomWidget *share = fixture.item(QStringLiteral("ScreenShare"));
    fixture.window.resize(1920, 800);
    fixture.bar->updateMenu();
    QVERIFY(!share->isVisibleTo(fixture.bar));
    fixture.bar->showScreenShareIcon();
    QVERIFY(share->isVisibleTo(fixture.bar));
    // Second round: after being shown once and hidden again, the item has to stay hidden through a
    // shrink to 800 and a return to 1920.
    fixture.bar->hideScreenShareIcon();
    fixture.window.resize(800, 800);
    fixture.bar->updateMenu();
    fixture.window.resize(1920, 800);
    fixture.bar->updateMenu();
    QVERIFY(!share->isVisibleTo(fixture.bar));
}

void TstClassicMenu::moreListsTheItemsLeftOver()
{
    ClassicFixture fixture(800, 800);
    // The answer for Line is no here and yes after the click, at the same window width, so it
    // depends on More having been opened and not just on Line being left over.
    QVERIFY(!fixture.bar->checkIfWidgetOnMoreDialog(QStringLiteral("Line")));
    ClassicFixture::click(fixture.bar->moreItem());
    CustomWidget *more = fixture.bar->morePopup();
    // The pop-up is polled for, since it need not be visible by the time the click returns.
    QTRY_VERIFY(more->isVisible());
    // Below the More item, never past the bar's right edge.
    const QRect moreItem(fixture.bar->moreItem()->mapTo(&fixture.window, QPoint(0, 0)),
                         fixture.bar->moreItem()->size());
    // Both positions are in window coordinates. QRect::bottom() is the last row covered, so an
    // item on rows 0 to 64 puts the pop-up at row 69.
    QCOMPARE(more->y(), moreItem.bottom() + 5);
    QVERIFY(more->geometry().right() < fixture.bar->width());
    QVERIFY(more->x() >= 0);
    QVERIFY(fixture.bar->checkIfWidgetOnMoreDialog(QStringLiteral("Line")));
    // Previous still has its place in the row at a width of 800, so it must not be reported as
    // being in More.
    QVERIFY(!fixture.bar->checkIfWidgetOnMoreDialog(QStringLiteral("Previous")));
    // An item inside More that opens a pop-up keeps it open (the pointer is on the item, as for
    // a user's click); Select, though inside More, hides it as its command says.
    QTRY_VERIFY(!more->isAnimationRunning());
    CustomWidget *line = fixture.item(QStringLiteral("Line"));
    QCursor::setPos(line->mapToGlobal(line->rect().center()));
    ClassicFixture::click(line);
    QVERIFY(more->isVisible());
    ClassicFixture::click(fixture.item(QStringLiteral("Select")));
    QCOMPARE(ToolSelection::instance()->currentTool(), ToolSelection::T_SELECTION);
    QTRY_VERIFY(!more->isVisible());
}

void TstClassicMenu::popupPlacement_data()
{
    QTest::addColumn<bool>("atTop");
    QTest::addColumn<QString>("item");
    // "item" names what is clicked and "group" the pop-up expected to open.
    QTest::addColumn<QString>("group");
    QTest::newRow("a pop-up opens 5 rows below an item at the top") << true << "Pens"
                                                                    << "Pens";
    QTest::newRow("a pop-up opens 6 rows above an item at the bottom") << false << "Pens"
                                                                       << "Pens";
    QTest::newRow("a wide pop-up is kept inside the bar") << true << "Math Tools"
                                                          << "Math Tools";
}

void TstClassicMenu::popupPlacement()
{
    QFETCH(bool, atTop);
    QFETCH(QString, item);
    QFETCH(QString, group);
    ClassicFixture fixture(1280, 800);
    if (!atTop)
        ClassicFixture::click(fixture.item(QStringLiteral("Switch")));
    // In the window 800 high a bar of 65 rows starts at 735 once Switch has moved it to the
    // bottom.
    QCOMPARE(fixture.bar->y(), atTop ? 0 : 800 - 65);
    CustomWidget *owner = fixture.item(item);
    ClassicFixture::click(owner);
    CustomWidget *popup = fixture.bar->popup(group);
    QTRY_VERIFY(popup->isVisible());
    // The item is mapped to the window because the pop-up's geometry is compared in those
    // coordinates. With the bar at the top the item ends on row 64 and the pop-up starts on 69; at
    // the bottom the item starts on row 735 and the pop-up's last row is 729.
    const QRect ownerRect(owner->mapTo(&fixture.window, QPoint(0, 0)), owner->size());
    if (atTop)
        QCOMPARE(popup->geometry().top(), ownerRect.bottom() + 5);
    else
        QCOMPARE(popup->geometry().bottom(), ownerRect.top() - 6);
    // The pop-up is centred on its item unless that would cross an edge of the bar. With an item
    // centred at 1200 and a pop-up 400 wide, centred is 1000 and the far side would reach 1400,
    // past 1280, so the right edge is held at column 1279. A negative result is held at 0.
    const int centred = int(ownerRect.center().x() - popup->width() * 0.5);
    if (centred + popup->width() > fixture.bar->width())
        QCOMPARE(popup->geometry().right(), fixture.bar->width() - 1);
    else
        QCOMPARE(popup->x(), qMax(0, centred));
}

void TstClassicMenu::pensTwiceClosesItsPopup()
{
    ClassicFixture fixture;
    // The pop-up closes when it loses the keyboard focus, and only a widget in the active window
    // can have it, so the test cannot go on until the window is active.
    fixture.window.activateWindow();
    QApplication::setActiveWindow(&fixture.window);
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    ToolSelection *tools = ToolSelection::instance();
    CustomWidget *pens = fixture.item(QStringLiteral("Pens"));
    CustomWidget *popup = fixture.bar->popup(QStringLiteral("Pens"));
    ClassicFixture::click(pens);
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_PEN);
    QCOMPARE(fixture.bar->checkedItem(), pens);
    // The press on Pens takes the focus from the pop-up, which closes; the click that follows must
    // not open it again.
    QTRY_VERIFY(popup->hasFocus());
    QCursor::setPos(pens->mapToGlobal(pens->rect().center()));
    // Clearing the tool makes the second click observable: if that click still chose the pen, the
    // tool would no longer be T_NONE at the end of this step.
    tools->setCurrentTool(ToolSelection::T_NONE);
    // The items take no focus of their own: the pop-up loses it as under a press elsewhere.
    popup->clearFocus();
    QTRY_VERIFY(!popup->isVisible());
    ClassicFixture::click(pens);
    QVERIFY(!popup->isVisible());
    QCOMPARE(tools->currentTool(), ToolSelection::T_NONE);

    // Pens, then Line: the Line pop-up opens and Line is checked.
    ClassicFixture::click(pens);
    // The click after the ignored one opens the pop-up again, so closing by focus loss must
    // swallow a single click and not leave Pens dead.
    QTRY_VERIFY(popup->isVisible());
    CustomWidget *line = fixture.item(QStringLiteral("Line"));
    // This time the pointer is on Line while the Pens pop-up closes. The click that follows
    // belongs to a different item and must go through, unlike the one on Pens above.
    QCursor::setPos(line->mapToGlobal(line->rect().center()));
    line->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!popup->isVisible());
    ClassicFixture::click(line);
    QTRY_VERIFY(fixture.bar->popup(QStringLiteral("Line"))->isVisible());
    QCOMPARE(fixture.bar->checkedItem(), line);
    QCOMPARE(tools->currentTool(), ToolSelection::T_LINE_LINE);
}

void TstClassicMenu::lockedBarActsOnlyOnAllowedItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("acts");
    QTest::newRow("Pens does nothing while locked") << "Pens" << false;
    QTest::newRow("Select does nothing while locked") << "Select" << false;
    QTest::newRow("Fill does nothing while locked") << "Fill" << false;
    QTest::newRow("Zoom opens its pop-up while locked") << "Zoom" << true;
    QTest::newRow("Math Tools opens its pop-up while locked") << "Math Tools" << true;
    QTest::newRow("Others opens its pop-up while locked") << "Others" << true;
    QTest::newRow("External Apps opens its pop-up while locked") << "External Apps" << true;
}

void TstClassicMenu::lockedBarActsOnlyOnAllowedItems()
{
    QFETCH(QString, item);
    QFETCH(bool, acts);
    ClassicFixture fixture(1920, 800);
    fixture.bar->setUiLocked(true);
    ToolSelection *tools = ToolSelection::instance();
    // Locking switches to T_CRUISE by itself. This is the baseline for items without a pop-up,
    // whose click is judged by whether the tool moved away from it.
    QCOMPARE(tools->currentTool(), ToolSelection::T_CRUISE);
    ClassicFixture::click(fixture.item(item));
    // An item that has a pop-up is judged by whether it opened. Where popup() returns null, the
    // current tool is the only trace a click can leave.
    CustomWidget *popup = fixture.bar->popup(item);
    if (popup)
        QCOMPARE(popup->isVisible(), acts);
    else
        QCOMPARE(tools->currentTool() != ToolSelection::T_CRUISE, acts);
}

void TstClassicMenu::lockingChecksRoam()
{
    ClassicFixture fixture;
    ClassicFixture::click(fixture.item(QStringLiteral("Pens")));
    QCOMPARE(ToolSelection::instance()->currentTool(), ToolSelection::T_PEN_PEN);
    fixture.bar->setUiLocked(true);
    QCOMPARE(ToolSelection::instance()->currentTool(), ToolSelection::T_CRUISE);
    // The check mark has to move along with the tool: Roam gains it and Pens, chosen just before,
    // loses it.
    QCOMPARE(fixture.bar->checkedItem(), fixture.item(QStringLiteral("Roam")));
    QVERIFY(!fixture.item(QStringLiteral("Pens"))->isChecked());
    // "Roam" acts while locked.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
    // Locking had already set T_CRUISE, so the tool was cleared first. Otherwise the comparison
    // below would hold even if this click did nothing.
    ClassicFixture::click(fixture.item(QStringLiteral("Roam")));
    QCOMPARE(ToolSelection::instance()->currentTool(), ToolSelection::T_CRUISE);
}

void TstClassicMenu::toolChecksItsItem_data()
{
    // The tool travels as an int, so the enum needs no metatype declaration to be used as test
    // data.
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("item");
    QTest::newRow("point to point checks Pens") << int(ToolSelection::T_PEN_POINT2POINT) << "Pens";
    // The prefix of a constant does not decide its item: T_SHAPE_FREE checks Pens while
    // T_SHAPE_HEXAGON checks Shape, and T_LINE_RUBBER_BAND checks Pens while T_LINE_ARC checks
    // Line. A new tool therefore needs its own decision about which item it checks.
    QTest::newRow("the magic pencil checks Pens") << int(ToolSelection::T_SHAPE_FREE) << "Pens";
    QTest::newRow("the rubber band checks Pens") << int(ToolSelection::T_LINE_RUBBER_BAND) << "Pens";
    QTest::newRow("the scratch brush checks Scratch Card")
        << int(ToolSelection::T_ERASER_SCRATCHCARD) << "Scratch Card";
    QTest::newRow("the line eraser checks Eraser") << int(ToolSelection::T_ERASER_LINE) << "Eraser";
    QTest::newRow("an arc checks Line") << int(ToolSelection::T_LINE_ARC) << "Line";
    QTest::newRow("a hexagon checks Shape") << int(ToolSelection::T_SHAPE_HEXAGON) << "Shape";
    QTest::newRow("a cone checks 3D Shape") << int(ToolSelection::T_3DSHAPE_CONE) << "3D Shape";
    QTest::newRow("speech to text checks Text") << int(ToolSelection::T_TEXT_STT) << "Text";
    QTest::newRow("the border fill checks Border Fill") << int(ToolSelection::T_FILL_BORDER) << "Border Fill";
    QTest::newRow("the vote checks nothing") << int(ToolSelection::T_VOTE) << "";
}

void TstClassicMenu::toolChecksItsItem()
{
    QFETCH(int, tool);
    QFETCH(QString, item);
    ClassicFixture fixture(1920, 800);
    ToolSelection::instance()->setCurrentTool(tool);
    // Names are gathered from all main items instead of asking checkedItem(), so a second item
    // left checked by mistake also fails the comparison. For the vote the list has to be empty.
    QStringList checked;
    for (CustomWidget *widget : fixture.bar->mainItems()) {
        if (widget->isChecked())
            checked << widget->objectName();
    }
    QCOMPARE(checked, item.isEmpty() ? QStringList() : QStringList{item});
}

void TstClassicMenu::undoFollowsTheCurrentDocument()
{
    ClassicFixture fixture;
    // Declared after the fixture, both documents are destroyed before it, so the bar has to cope
    // with its current document going away first.
    BDocument desktop(BDocument::DesktopMode);
    BDocument board(BDocument::Board);
    fixture.bar->setUndoStack(&desktop);
    // Binding the second document must also undo the binding to the first; the steps below change
    // the first one and expect the items not to react.
    fixture.bar->setUndoStack(&board);
    CustomWidget *undo = fixture.item(QStringLiteral("Undo"));
    CustomWidget *pages = fixture.item(QStringLiteral("Pages"))->findChild<CustomWidget *>("iconWidget");

    // Changes of the document left behind no longer reach the items.
    desktop.addPage(QString(), QStringLiteral("Default"));
    // The stack takes ownership of a pushed command, so it is not deleted here.
    auto *step = new BPageUndo(QStringLiteral("step"));
    desktop.undoStack()->push(step);
    // Shows that the document left behind really has a step to undo; without that, a disabled Undo
    // item would prove nothing.
    QVERIFY(desktop.undoStack()->canUndo());
    QVERIFY(!undo->isEnabled());
    QCOMPARE(pages->text(), QStringLiteral("1"));

    BPage *second = board.addPage(QString(), QStringLiteral("Default"));
    // The page index counts from 0 and the item shows it from 1, so index 1 reads "2".
    QCOMPARE(pages->text(), QString::number(board.pageIndex(second->pageId()) + 1));
    board.undoStack()->push(new BPageUndo(QStringLiteral("step")));
    QVERIFY(undo->isEnabled());
    // The positions are recorded instead of assumed, because adding pages may have put steps of
    // its own on either stack.
    const int steps = board.undoStack()->index();
    const int desktopSteps = desktop.undoStack()->index();
    ClassicFixture::click(undo);
    QCOMPARE(board.undoStack()->index(), steps - 1);
    QCOMPARE(desktop.undoStack()->index(), desktopSteps);
    // Earlier steps may remain below the one just taken back, so the item is compared with
    // canUndo() and not with a fixed false.
    QCOMPARE(undo->isEnabled(), board.undoStack()->canUndo());
    QVERIFY(fixture.item(QStringLiteral("Redo"))->isEnabled());
}

void TstClassicMenu::deletingTheOnlyPageLeavesANewOne()
{
    ClassicFixture fixture;
    ViewController::instanceWithParent(nullptr);
    BDocument document(BDocument::Board);
    fixture.bar->setUndoStack(&document);
    QCOMPARE(document.pageCount(), 1);
    // The page count is 1 both before and after the deletion, so only the id can tell the old page
    // from its replacement.
    const QString old = document.currentPage()->pageId();
    QSignalSpy sent(fixture.bar, &ClassicMenu::documentUpdate);

    // False stands for a refusal: the page stays, and the single signal counted further down shows
    // that this call sends none.
    fixture.bar->continueDeletePage(false);
    QCOMPARE(document.currentPage()->pageId(), old);

    fixture.bar->continueDeletePage(true);
    QCOMPARE(document.pageCount(), 1);
    QVERIFY(document.currentPage()->pageId() != old);
    // The replacement page goes to the "Default" group.
    QCOMPARE(document.currentPage()->pageGroup(), QStringLiteral("Default"));
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.first().at(1).toBool(), false);
    // Deleting the page and adding its replacement have to form one step on the stack, so that a
    // single undo is enough to bring the old page back.
    QCOMPARE(document.undoStack()->count(), 1);
    document.undo();
    QVERIFY(document.pageById(old));
}

void TstClassicMenu::switchMovesTheBar()
{
    ClassicFixture fixture(1280, 800);
    QSignalSpy toTop(ToolSelection::instance(), &ToolSelection::menuToTop);
    CustomWidget *switchItem = fixture.item(QStringLiteral("Switch"));
    ClassicFixture::click(switchItem);
    QCOMPARE(fixture.bar->geometry(), QRect(0, 800 - 65, 1280, 65));
    // takeFirst() removes the signal it reads, so the later call sees the one from the second
    // click. The value is 0 with the bar at the bottom and 65, the bar's height, with it at the
    // top.
    QCOMPARE(toTop.takeFirst().at(0).toInt(), 0);
    // The window grows: the bar stays at the bottom edge.
    fixture.window.resize(1400, 900);
    fixture.bar->updateMenu();
    // The new y is worked out from the new window height, 900 - 65 = 835; keeping the old 735
    // would leave the bar floating above the edge.
    QCOMPARE(fixture.bar->geometry(), QRect(0, 900 - 65, 1400, 65));
    ClassicFixture::click(switchItem);
    QCOMPARE(fixture.bar->geometry(), QRect(0, 0, 1400, 65));
    QCOMPARE(toTop.takeFirst().at(0).toInt(), 65);
}

void TstClassicMenu::largerScaleResizesEverything()
{
    ClassicFixture fixture(1280, 800);
    Settings::instance()->setUiScale(1.5);
    // The bar was built at 1.0, so it takes on the new scale only through this call, which has to
    // come after the setting is changed.
    fixture.bar->updateScale();
    // Scaled sizes are cut down to whole pixels and not rounded up: 65 x 1.5 is 97.5 and gives 97,
    // while the width of 50 gives exactly 75.
    QCOMPARE(fixture.bar->height(), 97);
    QCOMPARE(fixture.item(QStringLiteral("Pens"))->size(), QSize(75, 97));
    QCOMPARE(fixture.item(QStringLiteral("Pens"))->findChild<CustomWidget *>("iconWidget")->size(),
             QSize(75, 75));
    QCOMPARE(fixture.bar->popup(QStringLiteral("Property"))->size(), QSize(720, 60));
    QCOMPARE(fixture.bar->popup(QStringLiteral("Property"))
                 ->findChild<CustomWidget *>("settingsColorWidget")
                 ->size(),
             QSize(52, 52));
    QVERIFY(QFontMetrics(fixture.item(QStringLiteral("Pens"))->findChild<QLabel *>()->font()).height() <=
            97 - 75);
    // Fewer of the larger items fit the same bar.
    QVERIFY(fixture.bar->visibleCount() < 18);
    // At 75 pixels and a gap of 2, an item takes 77, so 1280 holds at most 16 of that width even
    // before the maker item, More and Switch. The lower bound catches a refit that sends nearly
    // everything to More.
    QVERIFY(fixture.bar->visibleCount() > 5);
    // A failed check returns before this line is reached; init() sets the scale again ahead of the
    // next test in any case.
    Settings::instance()->setUiScale(1.0);
}

QTEST_MAIN(TstClassicMenu)
#include "tst_classicmenu.moc"
