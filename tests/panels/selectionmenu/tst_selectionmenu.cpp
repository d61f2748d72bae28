// The selection menu beside the selection frame: which buttons each selection shows, its three
// pop-ups, the action list in its place, and the signal each list row ends in.
#include "app/settings/settings.h"
#include "document/bimage.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "panels/selectionmenu/editmenuentry.h"
#include "panels/selectionmenu/selectionmenu.h"
#include "panels/tooldialogs/moderndialogcolor.h"
#include "panels/tooldialogs/moderndialogfillcolor.h"
#include "panels/tooldialogs/modernpenwidthwidget.h"
#include "widgets/customsliderwidget.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using T = ToolSelection;

// The order counts: shownButtons() reports names in this order and the expected lists are compared
// exactly, so they have to follow it. Each name must be one the menu knows, since the button is
// used without a null check.
const QStringList buttonNames = {"buttonEdit",        "buttonVote",         "buttonRemove", "buttonLineSize",
                                 "buttonFillBorder",  "buttonFill",         "buttonMore",   "buttonAddNote",
                                 "buttonEditMindMap", "buttonSelectMindMap"};

// The menu reads only the type code and the edit flag: a text stands for texts, a picture
// carrying the code for every other kind.
BObject *objectOfType(int type)
{
    // The caller owns the returned object. Tests put it in the objects member, which cleanup()
    // deletes.
    if (type == T::T_TEXT)
        return new BText(0, 0, 100, 30, QStringLiteral("text"));
    auto *object = new BImage();
    object->setObjectType(type);
    return object;
}

// Asks isHidden(), so the answer does not depend on whether the menu itself is on screen.
QStringList shownButtons(const SelectionMenu &menu)
{
    QStringList shown;
    for (const QString &name : buttonNames) {
        if (!menu.button(name)->isHidden())
            shown.append(name);
    }
    return shown;
}

// Clicks 3 px in from the top left corner instead of the centre, which is the default. A null
// widget is recorded as a failure and ends this function only; the calling test goes on with its
// next line.
void click(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

} // namespace

class TstSelectionMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonsForASelection_data();
    void buttonsForASelection();
    void everyButtonHasItsIcon();
    void popupsToggleAndCloseEachOther();
    void popupsLoadTheSelectionsValues();
    void popupNearTheBottomIsLifted();
    void popupsRelayTheirChanges();
    void moreSwapsTheMenuForTheList();
    void theListOpensOverTheMenuInsideAnOffsetParent();
    void deleteInTheListDeletesAndLeavesBothClosed();
    void listRowsEndInTheirSignals_data();
    void listRowsEndInTheirSignals();

private:
    // Owns the menu, which is its child; the plain pointer below is valid from init() until
    // cleanup().
    std::unique_ptr<QWidget> parent;
    SelectionMenu *menu = nullptr;
    // The selected objects, owned by the test and not by the menu.
    QList<BObject *> objects;
};

void TstSelectionMenu::initTestCase()
{
    initProgramSettings();
}

// Every test and every data row gets a new parent and menu, so no open pop-up, colour or anchor is
// carried over. The fixed size of 900 x 700 is what the position checks count on.
void TstSelectionMenu::init()
{
    parent.reset(new QWidget);
    parent->resize(900, 700);
    menu = new SelectionMenu(parent.get());
    parent->show();
}

// The parent goes first and takes the menu with it, so the menu never outlives the objects it was
// given. qDeleteAll() leaves the dead pointers in the list, hence the clear() after it.
void TstSelectionMenu::cleanup()
{
    parent.reset();
    qDeleteAll(objects);
    objects.clear();
}

// The expected buttons are complete: one too many fails as well as one missing. The order of the
// types matters too, because an early object can settle the result: a mind-map node before a text
// gives the mind-map buttons, the same two the other way round do not.
void TstSelectionMenu::buttonsForASelection_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QStringList>("shown");
    const QStringList styles = {"buttonRemove", "buttonLineSize", "buttonFillBorder", "buttonFill",
                                "buttonMore"};
    QTest::newRow("one stroke: width and line colour, no fill")
        << QList<int>{T::T_PEN_PEN}
        << QStringList{"buttonRemove", "buttonLineSize", "buttonFillBorder", "buttonMore"};
    QTest::newRow("one text: edit, no styles")
        << QList<int>{T::T_TEXT} << QStringList{"buttonEdit", "buttonRemove", "buttonMore"};
    QTest::newRow("a group: no styles")
        << QList<int>{T::T_GROUP} << QStringList{"buttonRemove", "buttonMore"};
    QTest::newRow("strokes and a text mixed: no styles, no edit")
        << QList<int>{T::T_PEN_PEN, T::T_TEXT} << QStringList{"buttonRemove", "buttonMore"};
    QTest::newRow("a text and a stroke: the scan ends at the text")
        << QList<int>{T::T_TEXT, T::T_PEN_PEN} << QStringList{"buttonRemove", "buttonMore"};
    QTest::newRow("one rectangle: every style") << QList<int>{T::T_SHAPE_RECTANGLE} << styles;
    QTest::newRow("one arc: no fill")
        << QList<int>{T::T_SHAPE_ARC}
        << QStringList{"buttonRemove", "buttonLineSize", "buttonFillBorder", "buttonMore"};
    // The note button comes on top of the style buttons, and for a single shape only: the pair of
    // the same code further down has the styles without it.
    QTest::newRow("one flow-chart process shape takes a note")
        << QList<int>{1041} << styles + QStringList{"buttonAddNote"};
    QTest::newRow("a flow-chart line takes no note") << QList<int>{T::T_FLOWSHAPE_LINE} << styles;
    QTest::newRow("two process shapes take no note") << QList<int>{1041, 1041} << styles;
    // The vote button replaces More only when the vote is what the menu goes by; with an image in
    // front, More stays and the vote button is not shown.
    QTest::newRow("a vote: its settings instead of More")
        << QList<int>{T::T_VOTE} << QStringList{"buttonVote", "buttonRemove"};
    QTest::newRow("an image then a vote: the scan ended at the image")
        << QList<int>{T::T_IMAGE, T::T_VOTE} << QStringList{"buttonRemove", "buttonMore"};
    QTest::newRow("a mind-map node then a text: the mind-map buttons")
        << QList<int>{T::T_MINDMAP_NODE, T::T_TEXT}
        << QStringList{"buttonRemove", "buttonEditMindMap", "buttonSelectMindMap"};
    QTest::newRow("a text then a mind-map node: no mind-map buttons")
        << QList<int>{T::T_TEXT, T::T_MINDMAP_NODE} << QStringList{"buttonRemove", "buttonMore"};
}

void TstSelectionMenu::buttonsForASelection()
{
    QFETCH(QList<int>, types);
    QFETCH(QStringList, shown);
    BObjectList selection;
    for (int type : types)
        selection.append(objectOfType(type));
    // Handed over before the first check, because a failing compare leaves the function at once
    // and cleanup() must still delete the objects.
    objects = selection;
    menu->updateForSelection(selection);
    QCOMPARE(shownButtons(*menu), shown);
    // The action list gets the same types in the same order, so both menus describe one selection.
    QCOMPARE(menu->editMenu()->lastTypes(), types);
}

void TstSelectionMenu::everyButtonHasItsIcon()
{
    for (const QString &name : buttonNames)
        QVERIFY2(!menu->button(name)->icon().isNull(), qPrintable(name + " has no icon"));
}

// A button is checked exactly while its pop-up is open, and at most one pop-up is open at a time.
// A second click closes it, a click on another button swaps it, and hiding the menu closes it and
// unchecks the button.
void TstSelectionMenu::popupsToggleAndCloseEachOther()
{
    CustomWidget *width = menu->button("buttonLineSize");
    CustomWidget *fill = menu->button("buttonFill");
    // The menu has to be on screen, as isVisible() on anything inside a hidden parent is false.
    menu->show();
    click(width);
    QVERIFY(width->isChecked());
    QVERIFY(menu->widthPopup()->isVisible());
    QCOMPARE(menu->openPopupWidth(), menu->widthPopup()->width());
    click(width);
    QVERIFY(!width->isChecked());
    QVERIFY(!menu->widthPopup()->isVisible());

    click(width);
    click(fill);
    QVERIFY(!width->isChecked());
    QVERIFY(!menu->widthPopup()->isVisible());
    QVERIFY(fill->isChecked());
    QVERIFY(menu->fillPopup()->isVisible());

    menu->hideSelectionMenu();
    QVERIFY(!fill->isChecked());
    QVERIFY(!menu->fillPopup()->isVisible());
    QVERIFY(!menu->isVisible());
    // With no pop-up open the reported width is 0, so it can be added to the menu's own width
    // without a further test.
    QCOMPARE(menu->openPopupWidth(), 0);
}

// The values are given to the menu first and must be found in each pop-up once its button has
// opened it. The fill's opacity is the alpha of its colour on the scale of 0 to 255, so 128
// arrives as 128.
void TstSelectionMenu::popupsLoadTheSelectionsValues()
{
    menu->setCurrentWidth(17);
    menu->setCurrentPenColor(QColor(200, 10, 10));
    menu->setCurrentFillColor(QColor(10, 20, 200, 128));
    menu->show();
    click(menu->button("buttonLineSize"));
    QCOMPARE(menu->widthPopup()->slider()->value(), 17);
    click(menu->button("buttonFillBorder"));
    QCOMPARE(menu->colorPopup()->currentColor(), QColor(200, 10, 10));
    click(menu->button("buttonFill"));
    QCOMPARE(menu->fillPopup()->opacity(), 128);
}

// The menu is put at y = 700 - 60 = 640, too low for the pop-up to open level with it. The pop-up
// is moved up until it ends at the parent's bottom, and still opens to the right of the menu.
void TstSelectionMenu::popupNearTheBottomIsLifted()
{
    menu->show();
    menu->move(100, parent->height() - 60);
    // Has to come before the click that causes the message. It also works as a check, since the
    // test fails if the message does not appear.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("----- surpass Y"));
    click(menu->button("buttonFill"));
    QWidget *popup = menu->fillPopup();
    // QRect::bottom() is top + height - 1, so the sum must be 699 and not 700.
    QCOMPARE(popup->y() + popup->height(), parent->rect().bottom());
    QVERIFY(popup->x() > menu->x() + menu->width());

    // A menu left of the selection opens its pop-ups on its left.
    click(menu->button("buttonFill"));
    // The pop-up was closed by the click before, because the side is chosen when it opens. At x =
    // 500 there is room for it on the left.
    menu->setPopupsOnLeft(true);
    menu->move(500, 100);
    click(menu->button("buttonFill"));
    QVERIFY(popup->x() + popup->width() < menu->x());
}

// The signals are sent from the pop-ups by hand, so this covers the menu's part alone: it stores
// the new value, then passes it on under its own signal.
void TstSelectionMenu::popupsRelayTheirChanges()
{
    QSignalSpy widths(menu, &SelectionMenu::widthChanged);
    QSignalSpy border(menu, &SelectionMenu::objectBorderChanged);
    QSignalSpy pens(menu, &SelectionMenu::penColorChanged);
    QSignalSpy fills(menu, &SelectionMenu::fillColorChanged);
    QSignalSpy fillDone(menu, &SelectionMenu::objectFillChanged);
    menu->show();
    click(menu->button("buttonLineSize"));
    // Choosing a width and finishing the change are two signals, relayed one to one; the first
    // also updates currentWidth().
    emit menu->widthPopup()->widthChanged(12);
    emit menu->widthPopup()->objectBorderChanged();
    QCOMPARE(widths.size(), 1);
    QCOMPARE(widths.first().first().toInt(), 12);
    QCOMPARE(menu->currentWidth(), 12);
    QCOMPARE(border.size(), 1);

    click(menu->button("buttonFillBorder"));
    emit menu->colorPopup()->colorChanged(QColor(Qt::green));
    QCOMPARE(pens.size(), 1);
    QCOMPARE(menu->penColor(), QColor(Qt::green));

    click(menu->button("buttonFill"));
    // A picked colour is final at once, so it gives both the change and the signal that it is
    // done.
    emit menu->fillPopup()->colorChanged(QColor(0, 0, 255, 90));
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fillDone.size(), 1);
    // Moving the opacity slider previews; its release records.
    emit menu->fillPopup()->opacityChanged(QColor(0, 0, 255, 40));
    QCOMPARE(fills.size(), 2);
    QCOMPARE(fillDone.size(), 1);
    // The preview is stored as well: the menu's colour already has the new alpha of 40.
    QCOMPARE(menu->fillColor().alpha(), 40);
}

// The menu and the list stand in for each other and are never open together. While the list is
// open, showSelectionMenu() has no effect; the back button brings the menu back, and
// hideSelectionMenu() closes whichever is open.
void TstSelectionMenu::moreSwapsTheMenuForTheList()
{
    objects = {objectOfType(T::T_PEN_PEN)};
    menu->updateForSelection(objects);
    menu->showSelectionMenu();
    click(menu->button("buttonMore"));
    EditMenu *list = menu->editMenu();
    QVERIFY(list->isVisible());
    QVERIFY(!menu->isVisible());
    QVERIFY(menu->isEditMenuVisible());

    // The frame cannot bring the menu back over the open list.
    menu->showSelectionMenu();
    QVERIFY(!menu->isVisible());

    // Set while the list is open, this is where the menu comes back to. It is used once: after the
    // return the stored point is a null QPoint again.
    menu->setAnchorPoint(QPoint(40, 60));
    click(list->backButton());
    QVERIFY(!list->isVisible());
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), QPoint(40, 60));
    QCOMPARE(menu->anchorPoint(), QPoint());

    click(menu->button("buttonMore"));
    menu->hideSelectionMenu();
    QVERIFY(!list->isVisible());
    QVERIFY(!menu->isVisible());
}

// The list is placed in screen coordinates, the menu in those of its parent. The menu at (200,
// 150) in a view at (30, 80) is at (230, 230) in the window, and the list must open there; using
// the menu's own position would put it 30 px too far left.
void TstSelectionMenu::theListOpensOverTheMenuInsideAnOffsetParent()
{
    // The board view does not start at the window's corner when a classic tool bar is above it.
    QWidget window;
    window.resize(900, 700);
    window.move(0, 0);
    auto *view = new QWidget(&window);
    view->setGeometry(30, 80, 800, 600);
    auto *inner = new SelectionMenu(view);
    window.show();
    // The window must be on screen first, since mapToGlobal() depends on where the window system
    // has put it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    inner->move(200, 150);
    inner->show();
    click(inner->button("buttonMore"));
    const QPoint expected = view->mapToGlobal(QPoint(200, 150));
    EditMenu *list = inner->editMenu();
    QCOMPARE(list->x(), expected.x());
    // A list taller than the room below the menu is lifted to end at the screen's bottom.
    const QRect screen = Settings::instance()->currentScreenGeometry();
    // With a screen from 0 to 767, a list 700 px high and a menu at y = 230, the list starts at
    // min(230, 767 - 700) = 67. A list taller than the screen would give a negative number, and
    // the outer qMax keeps its top at the screen's top.
    QCOMPARE(list->y(), qMax(screen.top(), qMin(expected.y(), screen.bottom() - list->height())));
}

// The list's delete button and the menu's remove button end in the same itemDelete signal, so the
// count goes from 1 to 2. After a delete in the list the menu must not come back, unlike after the
// back button.
void TstSelectionMenu::deleteInTheListDeletesAndLeavesBothClosed()
{
    QSignalSpy deletes(menu, &SelectionMenu::itemDelete);
    menu->show();
    click(menu->button("buttonMore"));
    click(menu->editMenu()->deleteButton());
    QCOMPARE(deletes.size(), 1);
    QVERIFY(!menu->editMenu()->isVisible());
    QVERIFY(!menu->isVisible());

    click(menu->button("buttonRemove"));
    QCOMPARE(deletes.size(), 2);
}

// Pairs each caption with the signature of the signal it must end in. The signature is text and is
// looked up at run time, so a renamed signal shows up as a failing row and not as a compile error.
void TstSelectionMenu::listRowsEndInTheirSignals_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("listStaysOpen");
    const QList<QStringList> rows = {{"Cut", "cut()"},
                                     {"Copy", "copy()"},
                                     {"Clone", "cloneItem()"},
                                     {"Infinite Clone", "infiniteClone()"},
                                     {"Mirrored", "mirrored()"},
                                     {"Flip", "reversal()"},
                                     {"Lock", "lock()"},
                                     {"Edit Hyperlink", "editHyperLink()"},
                                     {"Replay", "replay()"},
                                     {"Centre", "center()"},
                                     {"Radius", "radius()"},
                                     {"Inscribed Circle", "inscribed()"},
                                     {"Read Alound", "readAloud()"},
                                     {"Group", "group()"},
                                     {"Ungroup", "ungroup()"},
                                     {"Export", "itemExport()"},
                                     {"Set As Background", "setAsBackground()"},
                                     {"Animation", "smartAnimation()"},
                                     {"Copy To Document", "copyToDocument()"},
                                     {"Recognize handwriting", "recognizeHandwriting()"},
                                     {"Show Property Editor", "showPropertyBrowser()"},
                                     {"Image OCR", "imageOcr()"},
                                     {"Image Slice", "imageSlice()"}};
    for (const QStringList &row : rows)
        QTest::newRow(qPrintable(row.at(0) + " emits " + row.at(1))) << row.at(0) << row.at(1) << false;
    // The stacking rows are the ones that leave the list open, so several can be clicked one after
    // another.
    const QList<QStringList> stacking = {{"Bring Item To Front", "itemToFront()"},
                                         {"Send Item To Back", "itemToBack()"},
                                         {"Bring Item To Top", "itemToTop()"},
                                         {"Send Item To Bottom", "itemToBottom()"}};
    for (const QStringList &row : stacking)
        QTest::newRow(qPrintable(row.at(0) + " emits " + row.at(1) + " and keeps the list open"))
            << row.at(0) << row.at(1) << true;
}

void TstSelectionMenu::listRowsEndInTheirSignals()
{
    QFETCH(QString, row);
    QFETCH(QString, signal);
    QFETCH(bool, listStaysOpen);
    // The SIGNAL() macro needs its signature at compile time, so its result is built by hand: the
    // code digit followed by the signature, "2cut()" for the first row.
    QSignalSpy spy(menu, QByteArray(QByteArray::number(QSIGNAL_CODE) + signal.toLatin1()).constData());
    // Catches a signature the menu does not have, which would otherwise look like a signal that
    // was not sent.
    QVERIFY(spy.isValid());
    menu->show();
    click(menu->button("buttonMore"));
    // No selection is loaded and order mode is not entered, so the row is found by its caption and
    // clicked whether or not the list would show it.
    EditMenuEntry *entry = menu->editMenu()->entry(row);
    QVERIFY(entry);
    click(entry);
    QCOMPARE(spy.size(), 1);
    // Exactly one of the two is open afterwards: the list after a stacking row, the menu after any
    // other.
    QCOMPARE(menu->editMenu()->isVisible(), listStaysOpen);
    QCOMPARE(menu->isVisible(), !listStaysOpen);
}

QTEST_MAIN(TstSelectionMenu)
#include "tst_selectionmenu.moc"
