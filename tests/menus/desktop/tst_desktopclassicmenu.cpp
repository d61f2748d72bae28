// The desktop classic menu: the column and its "More..." overflow, the pop-ups beside the column,
// re-clicking an item, the handle's drag bounds, the entries that pick tools and keep their
// widths and colours, the external applications (started without a shell), Screen Capture, the
// scale and the page background.
#include "app/settings/settings.h"
#include "document/pagebackground.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/desktop/desktopclassicmenu.h"
#include "menus/desktop/moverwidget.h"
#include "menus/desktop/positionwidget.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The desktop view stands in: a window over the screen's available area.
struct Desktop
{
    // The menu is built and shown here, so a test that varies the scale, the start mode or the
    // external applications stores them in Settings before it creates a Desktop. Only
    // menuFollowsTheScale() changes the scale afterwards, and it has to emit the update signal for
    // that.
    Desktop()
    {
        screen.setGeometry(Settings::instance()->currentScreenAvailableGeometry());
        screen.show();
        // The pop-ups close when they lose the focus: the window must be the active one.
        screen.activateWindow();
        QTest::qWaitForWindowActive(&screen);
        // The window is the menu's parent and deletes it with itself, which is why there is no
        // destructor and each test starts from a fresh menu.
        menu = new DesktopClassicMenu(&screen);
        menu->showMenu();
    }

    // The cursor goes there too: the pop-ups look where it is when they lose the focus.
    void click(QWidget *w)
    {
        // mouseClick() without a position hits the centre of the widget, the same point the cursor
        // is moved to, so the event and the real cursor agree.
        QCursor::setPos(w->mapToGlobal(w->rect().center()));
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // Clicks a main item, from the More pop-up when the column has no room for it.
    void clickItem(const QString &item)
    {
        CustomWidget *main = menu->mainItem(item);
        // An item that found no room is a child of the More pop-up instead of the column, so the
        // parent tells where to click. In that case the pop-up has to be open before the item can
        // be visible.
        if (main->isHidden() || main->parentWidget() != menu) {
            // A first click may only clear the flag of a More pop-up that closed on its own.
            for (int i = 0; i < 2 && !menu->morePopup()->isVisible(); ++i)
                click(menu->mainItem(QStringLiteral("More...")));
            QTRY_VERIFY(menu->morePopup()->isVisible());
            QVERIFY(main->isVisible());
        }
        click(main);
    }

    // Opens an item's pop-up.
    void open(const QString &item)
    {
        clickItem(item);
        QTRY_VERIFY(menu->popup(item)->isVisible());
    }

    // Opens an item's pop-up and clicks one of its entries.
    void choose(const QString &item, const QString &entry)
    {
        open(item);
        // The entry is looked up by the item that owns it and by its own name. A name that matches
        // nothing is reported with its text before anything is clicked.
        CustomWidget *w = menu->entry(item, entry);
        QVERIFY2(w, qPrintable(entry));
        click(w);
    }

    // A member by value, so it goes at the end of the test and takes the menu and any other child
    // with it. The pointer below must not be used beyond that.
    QWidget screen;
    DesktopClassicMenu *menu;
};

// Reads the "name" property and keeps the order of the list. A widget without the property gives
// an empty string, so the result is always as long as the input.
QStringList names(const QList<CustomWidget *> &items)
{
    QStringList list;
    for (CustomWidget *w : items)
        list << w->property("name").toString();
    return list;
}

// The main items laid out in the column from top to bottom, and those in the More pop-up.
QStringList shownInColumn(DesktopClassicMenu *menu)
{
    QList<CustomWidget *> shown;
    // isHidden() asks whether the item itself was hidden, whatever the state of its parents.
    // Together with the parent check it picks the items the column has really taken in.
    for (CustomWidget *w : menu->mainItems())
        if (w->parentWidget() == menu && !w->isHidden())
            shown << w;
    // Sorted by position, because mainItems() has an order of its own. Comparing the result with
    // that list then proves that the layout follows it.
    std::sort(shown.begin(), shown.end(), [](CustomWidget *a, CustomWidget *b) { return a->y() < b->y(); });
    return names(shown);
}

QStringList shownInMore(DesktopClassicMenu *menu)
{
    QList<CustomWidget *> shown;
    // Works while the pop-up is closed as well: a child that was not hidden itself does not count
    // as hidden just because its parent is.
    for (CustomWidget *w : menu->mainItems())
        if (w->parentWidget() == menu->morePopup() && !w->isHidden())
            shown << w;
    std::sort(shown.begin(), shown.end(), [](CustomWidget *a, CustomWidget *b) { return a->y() < b->y(); });
    return names(shown);
}

// Answers the next modal colour dialog: a colour, or cancel with an invalid one.
void answerColourDialog(const QColor &colour)
{
    // Must be called before the click that opens the dialog, because that click returns only when
    // the dialog is done. The timer keeps firing inside the dialog's own event loop. The colour is
    // captured by value, as this function has long returned by then.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, colour] {
        // The cast gives null both when no modal widget is up yet and when it is not a colour
        // dialog; the timer then simply tries again 10 ms later.
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog is answered, so no second tick can answer it again. The timer
        // has no parent and therefore arranges its own deletion, which deleteLater() puts off
        // until the running slot is over.
        poll->stop();
        poll->deleteLater();
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    poll->start();
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot ending in _data
// fills the table for the test of the same name, which then runs once for each row.
class TstDesktopClassicMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void columnOverflowsIntoMore_data();
    void columnOverflowsIntoMore();
    void everyItemShowsItsPicture();
    void columnFitsTheScreen_data();
    void columnFitsTheScreen();
    void closeApplicationOnlyWhenStartedOnTheDesktop_data();
    void closeApplicationOnlyWhenStartedOnTheDesktop();
    void reclickClosesThenReopensWithTheCurrentEntry();
    void moreOpensAgainOnTheSecondClickAfterLosingFocus();
    void handleKeepsTheMenuTwentyPixelsOnTheScreen_data();
    void handleKeepsTheMenuTwentyPixelsOnTheScreen();
    void popupsOpenOnTheSideAwayFromTheEdge_data();
    void popupsOpenOnTheSideAwayFromTheEdge();
    void entriesPickTheirTools_data();
    void entriesPickTheirTools();
    void highlighterDrawsHalfTransparent();
    void pageEraserIsNoEraserToComeBackTo();
    void propertyPopupChangesTheCurrentTool();
    void externalApplicationStartsWithoutAShell();
    void noExternalApplicationsGiveAnEmptySquare();
    void screenCaptureHidesTheMenuUntilItIsCalledBack();
    void menuFollowsTheScale();
    void backgroundColourCancelledChangesNothing_data();
    void backgroundColourCancelledChangesNothing();
    void zoomEntriesAskForZoom_data();
    void zoomEntriesAskForZoom();
};

void TstDesktopClassicMenu::initTestCase()
{
    // Runs once, ahead of all the tests, while init() below runs again before every test and every
    // data row.
    initProgramSettings();
}

void TstDesktopClassicMenu::init()
{
    // Settings and ToolSelection are single instances that outlive each test. Without this reset a
    // scale of 1.5, a recorded application or the last tool of one test would carry over into the
    // next.
    Settings *settings = Settings::instance();
    settings->setUiScale(1.0);
    settings->setStartInDesktopMode(false);
    settings->setCustomToolsName({});
    settings->setCustomToolsDescription({});
    settings->setCustomToolsPixmap({});
    // With no tool selected at the start, a tool found after a click must come from that click.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

void TstDesktopClassicMenu::columnOverflowsIntoMore_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("overflow");
    // The test screen is 600 pixels high: 80 % of it holds 10 slots at scale 1 and all 22 at 0.25.
    // The slots are counted by truncation, so a column of 22 slots that is not a whole number of
    // pixels high (scale 0.4) gives 21 slots and overflows.
    QTest::newRow("scale 1, overflow") << 1.0 << true;
    // At 0.75 a slot takes 2 + 33 = 35 pixels, and 22 of them need 770. The limit is 480, so 13
    // slots fit.
    QTest::newRow("scale 0.75, overflow") << 0.75 << true;
    QTest::newRow("scale 0.4, one slot short") << 0.4 << true;
    QTest::newRow("scale 0.25, all fit") << 0.25 << false;
}

void TstDesktopClassicMenu::columnOverflowsIntoMore()
{
    QFETCH(double, scale);
    QFETCH(bool, overflow);
    Settings::instance()->setUiScale(scale);
    Desktop desktop;
    DesktopClassicMenu *menu = desktop.menu;
    // The full list is the reference for everything below. "More..." is its last element, at index
    // 21, so the real items are those from 0 to 20.
    const QStringList all = names(menu->mainItems());
    QCOMPARE(all.size(), 22);
    QCOMPARE(all.first(), QStringLiteral("Select"));
    QCOMPARE(all.last(), QStringLiteral("More..."));
    const int H = Settings::instance()->currentScreenAvailableGeometry().height();
    // Works out the slots independently of the menu. At scale 0.4 a slot is 19.6 pixels, 22 of
    // them make 431.2, cut to 431, and 431 / 19.6 = 21.99 is cut to 21. At scale 1 the 80 % limit
    // decides: 480 / 46 gives 10.
    const int h = qMin(int(22 * (2 + 44 * scale)), int(H * 0.8));
    const int k = int(h / (2 + 44 * scale));
    QCOMPARE(menu->itemSlots(), k);
    QCOMPARE(k < 22, overflow);
    CustomWidget *more = menu->mainItem(QStringLiteral("More..."));
    // When everything fits, the column shows the 21 real items and has no use for "More...", which
    // must be hidden rather than left as a button to an empty pop-up.
    if (!overflow) {
        QCOMPARE(shownInColumn(menu), all.mid(0, 21));
        QVERIFY(more->isHidden());
        return;
    }
    // An overflowing column keeps the first k - 2 items and then "More...". At scale 1, with k =
    // 10, these are the items 0 to 7 and "More...".
    QCOMPARE(shownInColumn(menu), all.mid(0, k - 2) << QStringLiteral("More..."));
    desktop.click(more);
    QVERIFY(menu->isMoreShown());
    QTRY_VERIFY(menu->morePopup()->isVisible());
    // The pop-up takes over exactly where the column stops and ends before "More..." itself. With
    // k = 10 that is 13 items from index 8 on, so no item is lost or shown twice. With k = 21 only
    // the items 19 and 20 are left for it.
    QCOMPARE(shownInMore(menu), all.mid(k - 2, 22 - 1 - (k - 2)));
    // Beside the column, on its left while the column stands in the screen's right half.
    QVERIFY(menu->isRightHalf());
    QVERIFY(menu->morePopup()->geometry().right() < menu->geometry().left());
    // An item of the More pop-up works from there.
    const QString last = all.at(20);
    QCOMPARE(last, QStringLiteral("External Apps"));
    desktop.click(menu->mainItem(QStringLiteral("Others")));
    QTRY_VERIFY(menu->popup(QStringLiteral("Others"))->isVisible());
    // A pop-up opened from within the More pop-up is placed beside that one and not beside the
    // column, so here it lies further left still.
    QVERIFY(menu->popup(QStringLiteral("Others"))->geometry().right() < menu->morePopup()->geometry().left());
}

void TstDesktopClassicMenu::everyItemShowsItsPicture()
{
    // The Close Application item exists only in this mode. Without it the list below would contain
    // a null pointer.
    Settings::instance()->setStartInDesktopMode(true);
    Desktop desktop;
    QList<CustomWidget *> items = desktop.menu->mainItems();
    items << desktop.menu->applicationModeItem() << desktop.menu->closeApplicationItem();
    for (const QString &popup : {QStringLiteral("Zoom"), QStringLiteral("Pens"), QStringLiteral("Eraser"),
                                 QStringLiteral("Scratch Card"), QStringLiteral("Insert"),
                                 QStringLiteral("Math Tools"), QStringLiteral("Others")})
        items << desktop.menu->popup(popup)->findChildren<CustomWidget *>(QString(),
                                                                          Qt::FindDirectChildrenOnly);
    // The column and the two items below it account for 24 widgets, so at least 37 must come from
    // the pop-ups. This catches a search that finds no entries and would let the loop pass with
    // hardly anything checked.
    QVERIFY(items.size() > 60);
    for (CustomWidget *w : items) {
        QVERIFY(w);
        const QString path = w->property("iconPath").toString();
        // grab() renders a widget even when it is not on the screen, so neither the More pop-up
        // nor the others have to be opened first.
        const QImage shown = w->grab().toImage();
        QVERIFY2(!shown.isNull(), qPrintable(w->property("name").toString()));
        // Not a single colour: a picture is drawn.
        const QRgb corner = shown.pixel(0, 0);
        bool drawn = false;
        // Both loops stop at the first pixel that differs from the corner. Only a widget of one
        // flat colour is scanned to the end and fails.
        for (int y = 0; y < shown.height() && !drawn; ++y)
            for (int x = 0; x < shown.width() && !drawn; ++x)
                drawn = shown.pixel(x, y) != corner;
        QVERIFY2(drawn, qPrintable(w->property("name").toString() + QLatin1Char(' ') + path));
    }
}

void TstDesktopClassicMenu::columnFitsTheScreen_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("startOnDesktop");
    QTest::newRow("scale 1") << 1.0 << false;
    QTest::newRow("scale 1, with Close Application") << 1.0 << true;
    QTest::newRow("scale 0.75") << 0.75 << true;
    QTest::newRow("scale 0.4") << 0.4 << true;
}

// The handle, Application Mode and the arrows are never cut off, and the column stays on the screen.
void TstDesktopClassicMenu::columnFitsTheScreen()
{
    QFETCH(double, scale);
    QFETCH(bool, startOnDesktop);
    Settings::instance()->setUiScale(scale);
    Settings::instance()->setStartInDesktopMode(startOnDesktop);
    Desktop desktop;
    DesktopClassicMenu *menu = desktop.menu;
    QTRY_VERIFY(menu->isVisible());
    // The menu's own rectangle starts at (0, 0), and a child's geometry() is given in its parent's
    // coordinates, so the two can be compared directly. Items moved to the More pop-up have
    // another parent and are left out for that reason.
    const QRect inMenu = menu->rect();
    QList<QWidget *> parts{menu->mover(), menu->applicationModeItem(), menu->positionArrows()};
    if (startOnDesktop)
        parts << menu->closeApplicationItem();
    for (CustomWidget *w : menu->mainItems())
        if (w->parentWidget() == menu && !w->isHidden())
            parts << w;
    for (QWidget *part : parts)
        QVERIFY2(inMenu.contains(part->geometry()), qPrintable(part->objectName()));
    QVERIFY(menu->geometry().top() >= 0);
    QVERIFY(menu->geometry().bottom() < desktop.screen.height());
    // Against the right edge, in the middle of the height.
    QCOMPARE(menu->x(), int(desktop.screen.width() - 46 * scale));
    // One pixel of tolerance, because the centre of an even height falls between two pixels and is
    // rounded.
    QVERIFY(qAbs(menu->geometry().center().y() - desktop.screen.height() / 2) <= 1);
}

void TstDesktopClassicMenu::closeApplicationOnlyWhenStartedOnTheDesktop_data()
{
    QTest::addColumn<bool>("startOnDesktop");
    QTest::newRow("started in the main window") << false;
    QTest::newRow("started on the desktop") << true;
}

void TstDesktopClassicMenu::closeApplicationOnlyWhenStartedOnTheDesktop()
{
    QFETCH(bool, startOnDesktop);
    Settings::instance()->setStartInDesktopMode(startOnDesktop);
    Desktop desktop;
    DesktopClassicMenu *menu = desktop.menu;
    // The item is not merely hidden when the program started in the main window: the pointer
    // itself is null, and callers have to check for that.
    QCOMPARE(menu->closeApplicationItem() != nullptr, startOnDesktop);
    // The column ends with Application Mode (and Close Application), then the arrows.
    const QWidget *last = startOnDesktop ? static_cast<QWidget *>(menu->closeApplicationItem())
                                         : static_cast<QWidget *>(menu->applicationModeItem());
    QVERIFY(last->y() < menu->positionArrows()->y());
    for (CustomWidget *w : menu->mainItems())
        if (!w->isHidden())
            QVERIFY(w->y() < menu->applicationModeItem()->y());
    if (startOnDesktop) {
        // The menu only emits a signal for the click. Whatever ends the application is up to the
        // receiver, so the test can go on afterwards.
        QSignalSpy closing(menu, &DesktopClassicMenu::closeApplication);
        desktop.click(menu->closeApplicationItem());
        QCOMPARE(closing.size(), 1);
    }
}

void TstDesktopClassicMenu::reclickClosesThenReopensWithTheCurrentEntry()
{
    Desktop desktop;
    DesktopClassicMenu *menu = desktop.menu;
    // Something outside the pop-up that can take the keyboard focus. It belongs to the window and
    // is deleted with it.
    auto *elsewhere = new QLineEdit(&desktop.screen);
    elsewhere->setGeometry(20, 20, 200, 30);
    elsewhere->show();
    CustomWidget *pens = menu->mainItem(QStringLiteral("Pens"));
    CustomWidget *popup = menu->popup(QStringLiteral("Pens"));
    ToolSelection *tools = ToolSelection::instance();
    desktop.choose(QStringLiteral("Pens"), QStringLiteral("Soft Brush"));
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_PEN_PAINT_BRUSH));
    // The pop-up stays open after the choice.
    QVERIFY(popup->isVisible());
    QCOMPARE(menu->popupOwner(), pens);
    // The text tool serves as a marker: it belongs to no entry of the pop-up. If it is still
    // current after a click, no entry was applied; if the brush is back, the current entry was
    // applied again.
    tools->setCurrentTool(ToolSelection::T_TEXT);

    // A click on its item closes it and only forgets the owner.
    desktop.click(pens);
    QVERIFY(!popup->isVisible());
    QCOMPARE(menu->popupOwner(), static_cast<CustomWidget *>(nullptr));
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_TEXT));
    // The next opens it again and re-applies the current entry.
    desktop.click(pens);
    QVERIFY(popup->isVisible());
    QCOMPARE(menu->popupOwner(), pens);
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_PEN_PAINT_BRUSH));

    // Losing the focus elsewhere closes it and forgets the owner: one click opens it again.
    QCursor::setPos(elsewhere->mapToGlobal(QPoint(5, 5)));
    elsewhere->setFocus();
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(menu->popupOwner(), static_cast<CustomWidget *>(nullptr));
    // The marker is set again before the click, as the brush has been current since the last
    // opening and would otherwise prove nothing.
    tools->setCurrentTool(ToolSelection::T_TEXT);
    desktop.click(pens);
    QVERIFY(popup->isVisible());
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_PEN_PAINT_BRUSH));

    // Another item's click closes it too.
    desktop.click(menu->mainItem(QStringLiteral("Zoom")));
    QVERIFY(!popup->isVisible());
    QVERIFY(menu->popup(QStringLiteral("Zoom"))->isVisible());
    QCOMPARE(menu->popupOwner(), menu->mainItem(QStringLiteral("Zoom")));
}

// The More pop-up differs from the others here. Losing the focus hides it but leaves its flag set,
// so the next click only clears the flag and the one after that opens it. clickItem() tries up to
// two clicks for this reason.
void TstDesktopClassicMenu::moreOpensAgainOnTheSecondClickAfterLosingFocus()
{
    Desktop desktop;
    DesktopClassicMenu *menu = desktop.menu;
    CustomWidget *more = menu->mainItem(QStringLiteral("More..."));
    QVERIFY(!more->isHidden());
    desktop.click(more);
    QTRY_VERIFY(menu->morePopup()->isVisible());
    // The focus went elsewhere, away from the pop-up.
    emit menu->morePopup()->focusOut(menu->morePopup()->mapToGlobal(QPoint(-50, -50)));
    QTRY_VERIFY(!menu->morePopup()->isVisible());
    desktop.click(more);
    QVERIFY(!menu->isMoreShown());
    QVERIFY(!menu->morePopup()->isVisible());
    desktop.click(more);
    QVERIFY(menu->isMoreShown());
    QTRY_VERIFY(menu->morePopup()->isVisible());
}

void TstDesktopClassicMenu::handleKeepsTheMenuTwentyPixelsOnTheScreen_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("expected");
    const QRect area = Settings::instance()->currentScreenAvailableGeometry();
    // The cursor is a global position, while the expected one is relative to the available area.
    // Positions are limited to the range from 0 to the size minus 20: in an area 800 pixels wide,
    // a cursor 300 pixels past the right edge leaves the menu at 780.
    QTest::newRow("inside") << area.topLeft() + QPoint(100, 120) << QPoint(100, 120);
    QTest::newRow("past the right edge")
        << area.topLeft() + QPoint(area.width() + 300, 50) << QPoint(area.width() - 20, 50);
    QTest::newRow("past the bottom edge")
        << area.topLeft() + QPoint(70, area.height() + 80) << QPoint(70, area.height() - 20);
    QTest::newRow("past the top-left corner") << area.topLeft() - QPoint(40, 40) << QPoint(0, 0);
}

void TstDesktopClassicMenu::handleKeepsTheMenuTwentyPixelsOnTheScreen()
{
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, expected);
    Desktop desktop;
    MoverWidget *mover = desktop.menu->mover();
    QCOMPARE(mover->dragBounds(), Settings::instance()->currentScreenAvailableGeometry());
    // The events are sent straight to the handle, so the position may lie outside the screen,
    // where a real cursor could not go.
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), mover->mapToGlobal(QPoint(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mover, &press);
    // A move event carries no button of its own; the held one is given in the second argument, the
    // state of all the buttons. Without it this would not be a drag.
    QMouseEvent move(QEvent::MouseMove, mover->mapFromGlobal(cursor), cursor, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(mover, &move);
    // The menu's corner goes to the cursor itself. The handle was pressed at (5, 5), yet that
    // offset is not taken off: a cursor at (100, 120) gives the position (100, 120).
    QCOMPARE(desktop.menu->pos(), expected);
}

void TstDesktopClassicMenu::popupsOpenOnTheSideAwayFromTheEdge_data()
{
    QTest::addColumn<int>("menuX");
    QTest::addColumn<bool>("onTheLeft");
    // The rows cover both edges and a position on each side of the middle, so that the choice of
    // side is tested near the point where it changes as well.
    QTest::newRow("menu at the right edge") << 754 << true;
    QTest::newRow("menu at the left edge") << 0 << false;
    QTest::newRow("menu right of the middle") << 420 << true;
    QTest::newRow("menu left of the middle") << 300 << false;
}

void TstDesktopClassicMenu::popupsOpenOnTheSideAwayFromTheEdge()
{
    QFETCH(int, menuX);
    QFETCH(bool, onTheLeft);
    Desktop desktop;
    DesktopClassicMenu *menu = desktop.menu;
    menu->move(menuX, 0);
    QCOMPARE(menu->isRightHalf(), onTheLeft);
    // Eraser and Others are in the More pop-up: theirs open beside it.
    for (const QString &item : {QStringLiteral("Pens"), QStringLiteral("Eraser"), QStringLiteral("Zoom"),
                                QStringLiteral("Others")}) {
        desktop.open(item);
        CustomWidget *popup = menu->popup(item);
        // Asked after opening, when the item has its final parent. It decides whether the pop-up
        // is measured against the More pop-up or against the column.
        const bool inMore = menu->mainItem(item)->parentWidget() == menu->morePopup();
        // (Re-applying the Eraser's entry closes the More pop-up; it stays where it was.)
        const QRect reference = inMore ? menu->morePopup()->geometry() : menu->geometry();
        const QRect at = popup->geometry();
        // right() is the last pixel inside a rectangle, so the two offsets are not the same gap.
        // On the left, a column at 754 has its pop-up end at 751, with two pixels free between
        // them. On the right one pixel stays free, the one after right().
        if (onTheLeft)
            QCOMPARE(at.right(), reference.left() - 3);
        else
            QCOMPARE(at.left(), reference.right() + 2);
        // Never past the bottom of the available height.
        QVERIFY(at.bottom() < Settings::instance()->currentScreenAvailableGeometry().height());
        desktop.click(menu->mainItem(item)); // closes it
        QVERIFY(!popup->isVisible());
    }
}

void TstDesktopClassicMenu::entriesPickTheirTools_data()
{
    // An item and an entry are given by name, and the entries of "Line" are named by numbers as
    // text. Magic Pencil and Point to Point are chosen from "Pens" but leave no main item checked,
    // hence their empty last column.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("width");       // -1: the tool's own width
    QTest::addColumn<QString>("checked"); // the main item checked afterwards, empty for none

    QTest::newRow("Pencil") << "Pens"
                            << "Pencil" << int(ToolSelection::T_PEN_PEN) << -1 << QString("Pens");
    QTest::newRow("Magic Pencil") << "Pens"
                                  << "Magic Pencil" << int(ToolSelection::T_SHAPE_FREE) << -1 << QString();
    QTest::newRow("Point to Point") << "Pens"
                                    << "Point to Point" << int(ToolSelection::T_PEN_POINT2POINT) << -1
                                    << QString();
    QTest::newRow("Calligraphic Pen")
        << "Pens"
        << "Calligraphic Pen" << int(ToolSelection::T_PEN_CHINESE_BRUSH) << -1 << QString("Pens");
    QTest::newRow("Small eraser") << "Eraser"
                                  << "Small" << int(ToolSelection::T_ERASER_LINE) << 10 << QString("Eraser");
    QTest::newRow("Medium eraser") << "Eraser"
                                   << "Medium" << int(ToolSelection::T_ERASER_LINE) << 20
                                   << QString("Eraser");
    QTest::newRow("Big eraser") << "Eraser"
                                << "Big" << int(ToolSelection::T_ERASER_LINE) << 40 << QString("Eraser");
    // A width of 0 is a real expectation, unlike -1: the test compares it because it is not
    // negative.
    QTest::newRow("Ellipse Eraser") << "Eraser"
                                    << "Ellipse Eraser" << int(ToolSelection::T_ERASER_SELECTDELETE) << 0
                                    << QString("Eraser");
    QTest::newRow("Object Eraser") << "Eraser"
                                   << "Object Eraser" << int(ToolSelection::T_ERASER_SELECTDELETE) << 0
                                   << QString("Eraser");
    QTest::newRow("solid line") << "Line"
                                << "0" << int(ToolSelection::T_LINE_LINE) << -1 << QString("Line");
    QTest::newRow("dotted line") << "Line"
                                 << "2" << int(ToolSelection::T_LINE_DOT) << -1 << QString("Line");
    QTest::newRow("Scratch Card Area")
        << "Scratch Card"
        << "Scratch Card Area" << int(ToolSelection::T_SCRATCHCARD) << -1 << QString("Scratch Card");
    QTest::newRow("Scratch Card Brush")
        << "Scratch Card"
        << "Scratch Card Brush" << int(ToolSelection::T_ERASER_SCRATCHCARD) << -1 << QString("Scratch Card");
}

void TstDesktopClassicMenu::entriesPickTheirTools()
{
    QFETCH(QString, item);
    QFETCH(QString, entry);
    QFETCH(int, tool);
    QFETCH(int, width);
    QFETCH(QString, checked);
    Desktop desktop;
    desktop.choose(item, entry);
    ToolSelection *tools = ToolSelection::instance();
    QCOMPARE(int(tools->currentTool()), tool);
    // Three cases: a width in the row is compared as it stands; otherwise the tool must have the
    // width the menu keeps for it; and when the menu keeps none above 0, the width is not checked.
    if (width >= 0)
        QCOMPARE(int(tools->currentParams().width), width);
    else if (desktop.menu->toolWidth(tool) > 0)
        QCOMPARE(int(tools->currentParams().width), desktop.menu->toolWidth(tool));
    // The main item of the tool's group is the checked one; a tool of no item's group checks none.
    QStringList checkedItems;
    // All the checked items are collected rather than only the expected one being asked, so an
    // item left checked from an earlier choice fails the test too.
    for (CustomWidget *w : desktop.menu->mainItems())
        if (w->isChecked())
            checkedItems << w->property("name").toString();
    QCOMPARE(checkedItems, checked.isEmpty() ? QStringList() : QStringList{checked});
    if (!checked.isEmpty())
        QCOMPARE(desktop.menu->currentMainItem(), desktop.menu->mainItem(checked));
}

void TstDesktopClassicMenu::highlighterDrawsHalfTransparent()
{
    Desktop desktop;
    desktop.choose(QStringLiteral("Pens"), QStringLiteral("Highlighter"));
    ToolSelection *tools = ToolSelection::instance();
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_PEN_HIGHTLIGHTER));
    // The menu's stored colour and the colour in use are kept apart. Only the one in use gets the
    // alpha of 0.5; the stored one must still equal the default in the settings, so choosing the
    // entry does not alter what is remembered.
    const QColor stored = desktop.menu->toolColor(ToolSelection::T_PEN_HIGHTLIGHTER);
    QColor half = stored;
    half.setAlphaF(0.5);
    QCOMPARE(tools->currentParams().color, half);
    QVERIFY(stored.alpha() != half.alpha());
    QCOMPARE(stored,
             Settings::instance()->defaultToolPens().value(ToolSelection::T_PEN_HIGHTLIGHTER).pen.color());
}

void TstDesktopClassicMenu::pageEraserIsNoEraserToComeBackTo()
{
    Desktop desktop;
    ToolSelection *tools = ToolSelection::instance();
    // Page Eraser is an action and not a tool: each use emits this signal once and must not become
    // the entry that the pop-up comes back to. Otherwise merely opening the pop-up later would
    // clear the page again.
    QSignalSpy cleared(tools, &ToolSelection::clearPage);
    desktop.choose(QStringLiteral("Eraser"), QStringLiteral("Big"));
    desktop.choose(QStringLiteral("Eraser"), QStringLiteral("Page Eraser"));
    QCOMPARE(cleared.size(), 1);
    QVERIFY(!desktop.menu->entry(QStringLiteral("Eraser"), QStringLiteral("Page Eraser"))->isChecked());
    tools->setCurrentTool(ToolSelection::T_TEXT);
    // Opening needs a closed pop-up, as a click on the item of an open one would only close it.
    desktop.click(desktop.menu->mainItem(QStringLiteral("More..."))); // closes the pop-up
    QVERIFY(!desktop.menu->popup(QStringLiteral("Eraser"))->isVisible());
    desktop.open(QStringLiteral("Eraser"));
    // Big, chosen before Page Eraser, is the entry applied again, with its width of 40. The count
    // of cleared pages stays at 1.
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_ERASER_LINE));
    QCOMPARE(int(tools->currentParams().width), 40);
    QCOMPARE(cleared.size(), 1);
}

void TstDesktopClassicMenu::propertyPopupChangesTheCurrentTool()
{
    Desktop desktop;
    DesktopClassicMenu *menu = desktop.menu;
    desktop.choose(QStringLiteral("Pens"), QStringLiteral("Pencil"));
    desktop.click(menu->mainItem(QStringLiteral("Property")));
    CustomWidget *property = menu->popup(QStringLiteral("Property"));
    QTRY_VERIFY(property->isVisible());
    // Searched by type alone, without a name, so this relies on the first spin box and the first
    // slider in the pop-up being those for the size and the transparency.
    auto *size = property->findChild<QSpinBox *>();
    auto *transparency = property->findChild<QSlider *>();
    QVERIFY(size && transparency);
    QCOMPARE(size->minimum(), 2);
    QCOMPARE(size->maximum(), 50);
    // The spin box limits values to its range of 2 to 50, so 1 becomes 2 and 60 becomes 50. The
    // following 17 lies inside and is taken as it is.
    size->setValue(1);
    QCOMPARE(size->value(), 2);
    size->setValue(60);
    QCOMPARE(size->value(), 50);
    size->setValue(17);
    ToolSelection *tools = ToolSelection::instance();
    // One change has to arrive in two places: in the tool now in use and in the width the menu
    // remembers for the pencil. The transparency below is checked in both places as well.
    QCOMPARE(int(tools->currentParams().width), 17);
    QCOMPARE(menu->toolWidth(ToolSelection::T_PEN_PEN), 17);
    transparency->setValue(0);
    QCOMPARE(tools->currentParams().color.alpha(), 0);
    QCOMPARE(menu->toolColor(ToolSelection::T_PEN_PEN).alpha(), 0);
    // Another tool keeps its own.
    desktop.choose(QStringLiteral("Pens"), QStringLiteral("Soft Brush"));
    QVERIFY(tools->currentParams().color.alpha() > 0);
    // The second half allows for a brush whose own width happens to be 17. Only a width taken over
    // from the pencil, while the menu remembers another for the brush, is an error.
    QVERIFY(tools->currentParams().width != 17 || menu->toolWidth(ToolSelection::T_PEN_PAINT_BRUSH) == 17);
}

// A record's program gets its arguments one by one, exactly as written: characters that a shell
// would read (";", "$", quotes, spaces) reach it unchanged and start nothing else.
void TstDesktopClassicMenu::externalApplicationStartsWithoutAShell()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString script = folder.filePath(QStringLiteral("record.sh"));
    const QString output = folder.filePath(QStringLiteral("arguments.txt"));
    const QString injected = folder.filePath(QStringLiteral("injected"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script writes each argument on a line of its own, so the file shows where one ends and
    // the next begins. arg() replaces only %1 and leaves the %s for printf.
    file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n")
                   .arg(output)
                   .toUtf8());
    file.close();
    // Without the execute permission the script could not be started as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString first = QStringLiteral("lesson one.pdf");
    // Both %1 are replaced by the same path. If a shell read this text, either of the two commands
    // in it would create the file "injected".
    const QString second = QStringLiteral("x; touch %1 $(touch %1)").arg(injected);
    Settings *settings = Settings::instance();
    settings->setCustomToolsName({QStringLiteral("Recorder")});
    // Within a record "~;" separates the fields and a comma separates the arguments. The ";" in
    // the second argument has no "~" before it and therefore splits nothing; the last two fields
    // stay empty.
    settings->setCustomToolsDescription(
        {script + QStringLiteral("~;") + first + QLatin1Char(',') + second + QStringLiteral("~;~;")});
    QPixmap picture(32, 32);
    picture.fill(Qt::darkGreen);
    settings->setCustomToolsPixmap({picture});

    Desktop desktop;
    desktop.choose(QStringLiteral("External Apps"), QStringLiteral("Recorder"));
    // The program runs on its own beside the test, so its output is waited for. Each attempt makes
    // a new QFileInfo and reads the size afresh.
    QTRY_VERIFY(QFileInfo(output).size() > 0);
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Two lines exactly: the space in "lesson one.pdf" has not split it, and the second argument
    // arrives with its command characters intact.
    QCOMPARE(QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             QStringList({first, second}));
    QVERIFY(!QFileInfo::exists(injected));
    QVERIFY(!desktop.menu->popup(QStringLiteral("External Apps"))->isVisible());
}

void TstDesktopClassicMenu::noExternalApplicationsGiveAnEmptySquare()
{
    Settings::instance()->setUiScale(1.5);
    Desktop desktop;
    CustomWidget *popup = desktop.menu->popup(QStringLiteral("External Apps"));
    // With no applications recorded, the pop-up keeps the size of a single item, 44 * 1.5 = 66
    // pixels each way, and has no entries in it.
    QCOMPARE(popup->size(), QSize(66, 66));
    QCOMPARE(popup->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
}

void TstDesktopClassicMenu::screenCaptureHidesTheMenuUntilItIsCalledBack()
{
    Desktop desktop;
    ToolSelection *tools = ToolSelection::instance();
    // A real tool is chosen first, so that the reset to no tool and to default values can be seen
    // after the capture.
    desktop.choose(QStringLiteral("Pens"), QStringLiteral("Pencil"));
    QSignalSpy screenshot(tools, &ToolSelection::showScreenshot);
    QTRY_VERIFY(desktop.menu->isVisible());
    desktop.clickItem(QStringLiteral("Screen Capture"));
    QCOMPARE(screenshot.size(), 1);
    QVERIFY(!desktop.menu->isVisible());
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_NONE));
    QCOMPARE(tools->currentParams().width, ToolSelection::ToolParams().width);
    QCOMPARE(tools->currentParams().color, ToolSelection::ToolParams().color);
    // The signal comes from ToolSelection, not from the menu: whoever ends the capture emits it
    // there, and the menu must be visible again as soon as the emission returns.
    emit tools->showDesktopMenu();
    QVERIFY(desktop.menu->isVisible());
}

void TstDesktopClassicMenu::menuFollowsTheScale()
{
    Desktop desktop;
    Settings *settings = Settings::instance();
    settings->setUiScale(1.5);
    // The menu was built at scale 1 and has to resize what it already has. All the items are
    // checked, those in the More pop-up included.
    emit settings->scaleUpdateRequest();
    for (CustomWidget *w : desktop.menu->mainItems())
        QCOMPARE(w->size(), QSize(66, 66));
    QCOMPARE(desktop.menu->applicationModeItem()->size(), QSize(66, 66));
    QCOMPARE(desktop.menu->width(), 75);
    QCOMPARE(desktop.menu->mover()->size(), QSize(66, 33));
    QCOMPARE(desktop.menu->entry(QStringLiteral("Pens"), QStringLiteral("Pencil"))->size(), QSize(66, 66));
    // A slot is now 2 + 66 = 68 pixels. On a screen 600 pixels high the limit of 480 gives 7
    // slots, down from 10, so the split between column and pop-up is worked out anew.
    QCOMPARE(desktop.menu->itemSlots(),
             int(qMin(int(22 * 68), int(settings->currentScreenAvailableGeometry().height() * 0.8)) / 68));
}

void TstDesktopClassicMenu::backgroundColourCancelledChangesNothing_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QColor>("expected");
    // An invalid colour makes answerColourDialog() cancel, and the background set beforehand must
    // survive that.
    QTest::newRow("cancelled") << QColor() << QColor(10, 20, 30);
    QTest::newRow("chosen") << QColor(200, 100, 50) << QColor(200, 100, 50);
}

void TstDesktopClassicMenu::backgroundColourCancelledChangesNothing()
{
    QFETCH(QColor, answer);
    QFETCH(QColor, expected);
    ToolSelection *tools = ToolSelection::instance();
    PageBackground before;
    before.color = QColor(10, 20, 30);
    tools->setPageBackground(before);
    Desktop desktop;
    // Has to come before the click: the dialog blocks choose() until it is answered, and nothing
    // after that line would run in the meantime.
    answerColourDialog(answer);
    desktop.choose(QStringLiteral("Insert"), QStringLiteral("Background Colour"));
    QCOMPARE(tools->pageBackground().color, expected);
}

void TstDesktopClassicMenu::zoomEntriesAskForZoom_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("Zoom in") << QStringLiteral("Zoom in") << 1 << 0;
    QTest::newRow("Zoom out") << QStringLiteral("Zoom out") << 0 << 1;
    // Zoom area emits neither of the two signals, so both counts stay at 0.
    QTest::newRow("Zoom area") << QStringLiteral("Zoom area") << 0 << 0;
}

void TstDesktopClassicMenu::zoomEntriesAskForZoom()
{
    QFETCH(QString, entry);
    QFETCH(int, in);
    QFETCH(int, out);
    Desktop desktop;
    QSignalSpy zoomIn(desktop.menu, &DesktopClassicMenu::zoomInRequest);
    QSignalSpy zoomOut(desktop.menu, &DesktopClassicMenu::zoomOutRequest);
    desktop.choose(QStringLiteral("Zoom"), entry);
    QCOMPARE(zoomIn.size(), in);
    QCOMPARE(zoomOut.size(), out);
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstDesktopClassicMenu)
#include "tst_desktopclassicmenu.moc"
