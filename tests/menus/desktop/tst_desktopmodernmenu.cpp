// The desktop modern menu: its square and the Move button's place, the fan opening towards the
// screen's middle or along an edge, the tool buttons as toggles, Home back to the main window, the
// docks that bring the menu to an edge, and the spacing after a scale change.
#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/desktop/desktopmodernmenu.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The desktop view stands in: a window over the screen's available area.
struct desktopmodernmenuDesktop
{
    // The window is sized and shown before the menu is built on it, so the menu finds its final
    // size. The menu is a child of this window and goes away with it, which is why nothing here
    // deletes it.
    desktopmodernmenuDesktop()
    {
        screen.setGeometry(Settings::instance()->currentScreenAvailableGeometry());
        screen.show();
        menu = new DesktopModernMenu(&screen);
    }

    // Keeps the event loop turning until the fan animation ends. A timeout marks the test as
    // failed but returns only from this helper, so the caller carries on with its next line.
    void waitForFan() { QTRY_VERIFY(!menu->isFanRunning()); }

    // Opens the fan and waits until it is at rest. Tests that compare positions or click a fanned
    // button go through here first, since the buttons other than Move are hidden while the fan is
    // closed.
    void open()
    {
        menu->showMenu();
        waitForFan();
        QVERIFY(menu->isExpanded());
    }

    QWidget screen;
    DesktopModernMenu *menu;
};

} // namespace

class TstDesktopModernMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void squareLeavesRoomInEveryDirection_data();
    void squareLeavesRoomInEveryDirection();
    void everyButtonShowsItsPicture();
    void rowStartsInADirectionThatFits_data();
    void rowStartsInADirectionThatFits();
    void openingFansTheButtonsOutAndHidesTheWindow();
    void directionFollowsThePlace_data();
    void directionFollowsThePlace();
    void penHighlighterAndEraserAreToggles_data();
    void penHighlighterAndEraserAreToggles();
    void toolChosenElsewhereChecksItsButton();
    void commandButtons();
    void homeClosesTheFanAndLeavesDesktopMode();
    void dragKeepsTheMoveButtonOnTheScreen();
    void dockClickClosesMovesAndReopens();
    void scaleChangeSetsTheSpacingFromTheButtonCount();
};

void TstDesktopModernMenu::initTestCase()
{
    initProgramSettings();
}

// Runs before every test and every data row. Settings and ToolSelection are single shared objects,
// so a scale of 0.2 or a chosen pen from one test would otherwise reach the next one.
void TstDesktopModernMenu::init()
{
    Settings *settings = Settings::instance();
    settings->setUiScale(1.0);
    settings->setStartInDesktopMode(false);
    settings->setModernModeSideDocks(true);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

// Nine buttons give o = 8 x 5 + 9 x 70 = 670, so the side is 1340 - 35 = 1305 and Move sits at
// 635. To the right of Move remain 1305 - 705 = 600 pixels, just the eight steps of 75 the other
// buttons need. Ten buttons give o = 745, side 1455 and place 710.
void TstDesktopModernMenu::squareLeavesRoomInEveryDirection_data()
{
    QTest::addColumn<bool>("startInDesktop");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("place");
    // o = (n - 1) x 5 + n x 70; the square is 2o - 35 and Move sits at o - 35.
    QTest::newRow("nine buttons") << false << 9 << 1305 << 635;
    QTest::newRow("ten with Quit when started in desktop mode") << true << 10 << 1455 << 710;
}

// The square may hang off the screen: only three quarters of its side are counted up from the
// bottom. With side 1305 on a screen 1080 high, its top is int(1079 - 978.75) = 100, so Move
// appears at 735 and stays in view.
void TstDesktopModernMenu::squareLeavesRoomInEveryDirection()
{
    QFETCH(bool, startInDesktop);
    QFETCH(int, buttons);
    QFETCH(int, side);
    QFETCH(int, place);
    // Set before the menu is built, because the button count and the square are compared right
    // after construction.
    Settings::instance()->setStartInDesktopMode(startInDesktop);
    desktopmodernmenuDesktop desktop;
    QCOMPARE(desktop.menu->buttonCount(), buttons);
    QCOMPARE(desktop.menu->size(), QSize(side, side));
    QCOMPARE(desktop.menu->movePosition(), QPoint(place, place));
    QCOMPARE(desktop.menu->button(DesktopModernMenu::Move)->pos(), QPoint(place, place));
    // Without a start in desktop mode there is no Quit button at all, and button() gives a null
    // pointer for it.
    QCOMPARE(desktop.menu->button(DesktopModernMenu::Quit) != nullptr, startInDesktop);
    // Lower left corner of the screen.
    QCOMPARE(desktop.menu->pos(), QPoint(0, int(desktop.screen.rect().bottom() - side * 0.75)));
    // Quit reports through a signal and does not end the program itself, so the test can count the
    // request. The fan has to be open for the click to land on the button.
    if (startInDesktop) {
        QSignalSpy quit(desktop.menu, &DesktopModernMenu::closeApplication);
        desktop.open();
        QTest::mouseClick(desktop.menu->button(DesktopModernMenu::Quit), Qt::LeftButton);
        QCOMPARE(quit.count(), 1);
    }
}

// The menu starts at x = 0 with Move at 635. To the right the row ends at 635 + 70 + 600 = 1305,
// beyond 1280 but within 1920; to the left it begins at 635 - 600 = 35. With Quit the left end is
// 710 - 675 = 35 as well.
void TstDesktopModernMenu::rowStartsInADirectionThatFits_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("startInDesktop");
    QTest::addColumn<int>("direction");
    // The square of nine buttons is 1305 pixels wide and Move stands at its middle: the row fits
    // to the right only on a wide screen; on a 1280 x 1024 one the next try, to the left, fits.
    QTest::newRow("wide screen, to the right") << QSize(1920, 1080) << false << int(DesktopModernMenu::Right);
    QTest::newRow("1280 x 1024, left") << QSize(1280, 1024) << false << int(DesktopModernMenu::Left);
    QTest::newRow("1280 x 1024 with Quit, left") << QSize(1280, 1024) << true << int(DesktopModernMenu::Left);
    QTest::newRow("too small for any, right as ever")
        << QSize(640, 480) << false << int(DesktopModernMenu::Right);
}

// Uses a plain view of the row's size and not the fixture, whose window takes the size of the real
// screen. The direction is already settled after construction, before the fan is opened.
void TstDesktopModernMenu::rowStartsInADirectionThatFits()
{
    QFETCH(QSize, screen);
    QFETCH(bool, startInDesktop);
    QFETCH(int, direction);
    Settings::instance()->setStartInDesktopMode(startInDesktop);
    QWidget view;
    view.resize(screen);
    view.show();
    auto *menu = new DesktopModernMenu(&view);
    QCOMPARE(menu->direction(), direction);
    menu->showMenu();
    QTRY_VERIFY(!menu->isFanRunning());
    QVERIFY(menu->isExpanded());
    // On the 640 x 480 view no direction fits, so only the direction and the opening are checked
    // there.
    if (screen.width() < 1000)
        return;
    // The loop index is cast to the button's enumerator, so the values must run from 0 without
    // gaps, with Quit after the others: nine buttons are read here without Quit, and a null one
    // would crash.
    for (int i = 0; i < menu->buttonCount(); ++i) {
        // A button's position is relative to the menu, which can itself stand partly outside the
        // view, so it is mapped to the view before the comparison.
        CustomWidget *button = menu->button(DesktopModernMenu::Button(i));
        const QRect onScreen(button->mapTo(&view, QPoint(0, 0)), button->size());
        QVERIFY2(view.rect().contains(onScreen), qPrintable(button->objectName()));
    }
}

// Started in desktop mode so that Quit is covered too. The picture is read as the "icon" property;
// a missing property converts to a null pixmap and fails in the same way as a picture that was not
// loaded.
void TstDesktopModernMenu::everyButtonShowsItsPicture()
{
    Settings::instance()->setStartInDesktopMode(true);
    desktopmodernmenuDesktop desktop;
    for (int i = 0; i < desktop.menu->buttonCount(); ++i) {
        CustomWidget *button = desktop.menu->button(DesktopModernMenu::Button(i));
        QVERIFY2(!button->property("icon").value<QPixmap>().isNull(), qPrintable(button->objectName()));
    }
}

void TstDesktopModernMenu::openingFansTheButtonsOutAndHidesTheWindow()
{
    desktopmodernmenuDesktop desktop;
    // The spy has to exist before the fan opens, since the request is emitted on the way.
    QSignalSpy hideApplication(desktop.menu, &DesktopModernMenu::hideApplicationRequest);
    desktop.open();
    QCOMPARE(hideApplication.count(), 1);
    QVERIFY(desktop.menu->button(DesktopModernMenu::Move)->isChecked());
    // Fanned in the direction that fits, each button at its distance in steps of 75.
    const QPoint move = desktop.menu->movePosition();
    // A direction missing from the table yields a step of (0, 0), which puts every expected place
    // on Move and makes the comparison below fail.
    const QPoint step = QHash<int, QPoint>{
        {DesktopModernMenu::Up, {0, -75}},
        {DesktopModernMenu::Down, {0, 75}},
        {DesktopModernMenu::Left, {-75, 0}},
        {DesktopModernMenu::Right,
         {75, 0}}}.value(desktop.menu->direction());
    // The order along the row, counted from Move. Opening to the right from 635, Highlighter
    // stands at 635 + 75 = 710 and Home at 635 + 600 = 1235, where its right side meets the end of
    // the 1305 pixel square. Home is the last one, so Move and Home together span the strip
    // compared with the mask.
    const struct
    {
        DesktopModernMenu::Button button;
        int distance;
    } places[] = {{DesktopModernMenu::Highlighter, 1}, {DesktopModernMenu::OneTouch, 2},
                  {DesktopModernMenu::Select, 3},      {DesktopModernMenu::Pen, 4},
                  {DesktopModernMenu::Eraser, 5},      {DesktopModernMenu::PageEraser, 6},
                  {DesktopModernMenu::ScreenGrab, 7},  {DesktopModernMenu::Home, 8}};
    for (const auto &place : places) {
        CustomWidget *button = desktop.menu->button(place.button);
        QVERIFY(button->isVisible());
        QCOMPARE(button->pos(), move + step * place.distance);
    }
    // Only the strip takes the mouse.
    QCOMPARE(desktop.menu->mask().boundingRect(),
             QRect(move, QSize(70, 70)).united(desktop.menu->button(DesktopModernMenu::Home)->geometry()));

    // Move closes the fan again.
    QTest::mouseClick(desktop.menu->button(DesktopModernMenu::Move), Qt::LeftButton);
    // The buttons are checked as hidden, and the mask as shrunk to Move alone, only after the
    // closing animation has ended.
    desktop.waitForFan();
    QVERIFY(!desktop.menu->isExpanded());
    QVERIFY(!desktop.menu->button(DesktopModernMenu::Pen)->isVisible());
    QVERIFY(!desktop.menu->button(DesktopModernMenu::Move)->isChecked());
    QCOMPARE(desktop.menu->mask().boundingRect(), QRect(move, QSize(70, 70)));
}

// At the sides the upper or lower half decides and the row runs vertically; in the middle the row
// runs towards the centre line. The fractions keep clear of the borders, so rounding to whole
// pixels cannot change a case.
void TstDesktopModernMenu::directionFollowsThePlace_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("direction");
    // Where the Move button is dropped, as fractions of the screen.
    QTest::newRow("left fifth, upper half: down") << 0.02 << 0.1 << int(DesktopModernMenu::Down);
    QTest::newRow("left fifth, lower half: up") << 0.02 << 0.9 << int(DesktopModernMenu::Up);
    QTest::newRow("middle, left of the centre: right") << 0.4 << 0.5 << int(DesktopModernMenu::Right);
    QTest::newRow("middle, right of the centre: left") << 0.6 << 0.5 << int(DesktopModernMenu::Left);
}

// Dropping the Move button both picks the direction and opens the fan: showMenu() is not called
// here.
void TstDesktopModernMenu::directionFollowsThePlace()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, direction);
    // A small menu on a large screen, so that the square can stand anywhere.
    Settings::instance()->setUiScale(0.2);
    desktopmodernmenuDesktop desktop;
    const QPoint moveAt(int(desktop.screen.width() * x), int(desktop.screen.height() * y));
    CustomWidget *move = desktop.menu->button(DesktopModernMenu::Move);
    // A move request carries an offset, not a place. Move's present place on the screen is the
    // menu's position plus movePosition(), and taking both from the wanted point leaves the
    // distance to travel.
    const QPoint target = moveAt - desktop.menu->movePosition() - desktop.menu->pos();
    // The button's own signals stand for the drag. The direction must be settled as soon as
    // moveFinished() returns, while the fan may still be running.
    emit move->moveRequest(target);
    emit move->moveFinished();
    QCOMPARE(desktop.menu->direction(), direction);
    desktop.waitForFan();
    QVERIFY(desktop.menu->isExpanded());
}

void TstDesktopModernMenu::penHighlighterAndEraserAreToggles_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("color");
    // QColor keeps its channels in 16 bits and compares them exactly, so an alpha set as 0.5 is
    // not equal to one set as 128 of 255. The expected colour is therefore built with setAlphaF().
    QColor halfBlack(Qt::black);
    halfBlack.setAlphaF(0.5);
    QTest::newRow("pen: black, 6 wide")
        << int(DesktopModernMenu::Pen) << int(ToolSelection::T_PEN_PEN) << 6 << QColor(Qt::black);
    QTest::newRow("highlighter: half transparent black")
        << int(DesktopModernMenu::Highlighter) << int(ToolSelection::T_PEN_HIGHTLIGHTER) << 6 << halfBlack;
    QTest::newRow("eraser: 40 wide") << int(DesktopModernMenu::Eraser) << int(ToolSelection::T_ERASER_LINE)
                                     << 40 << QColor(Qt::black);
}

// The first click chooses the tool with its width and colour, the second on the same button drops
// back to T_NONE. The button's checked state has to follow both ways.
void TstDesktopModernMenu::penHighlighterAndEraserAreToggles()
{
    QFETCH(int, button);
    QFETCH(int, tool);
    QFETCH(int, width);
    QFETCH(QColor, color);
    desktopmodernmenuDesktop desktop;
    desktop.open();
    ToolSelection *tools = ToolSelection::instance();
    CustomWidget *toggle = desktop.menu->button(DesktopModernMenu::Button(button));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(int(tools->currentTool()), tool);
    QCOMPARE(tools->currentParams().width, width);
    QCOMPARE(tools->currentParams().color, color);
    QVERIFY(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(tools->currentTool(), ToolSelection::T_NONE);
    QVERIFY(!toggle->isChecked());
}

// The fan stays closed here: the buttons follow ToolSelection even while hidden, and at once, with
// no wait. Choosing the eraser must also release the pen.
void TstDesktopModernMenu::toolChosenElsewhereChecksItsButton()
{
    desktopmodernmenuDesktop desktop;
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QVERIFY(desktop.menu->button(DesktopModernMenu::Pen)->isChecked());
    tools->setCurrentTool(ToolSelection::T_ERASER_LINE);
    QVERIFY(!desktop.menu->button(DesktopModernMenu::Pen)->isChecked());
    QVERIFY(desktop.menu->button(DesktopModernMenu::Eraser)->isChecked());
}

void TstDesktopModernMenu::commandButtons()
{
    desktopmodernmenuDesktop desktop;
    desktop.open();
    ToolSelection *tools = ToolSelection::instance();
    QSignalSpy clear(tools, &ToolSelection::clearPage);
    QSignalSpy screenshot(tools, &ToolSelection::showScreenshot);
    QTest::mouseClick(desktop.menu->button(DesktopModernMenu::PageEraser), Qt::LeftButton);
    QTest::mouseClick(desktop.menu->button(DesktopModernMenu::ScreenGrab), Qt::LeftButton);
    QCOMPARE(clear.count(), 1);
    QCOMPARE(screenshot.count(), 1);
    // init() leaves the tool at T_NONE, so a pen is chosen first; otherwise Select would pass
    // without doing anything.
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QTest::mouseClick(desktop.menu->button(DesktopModernMenu::Select), Qt::LeftButton);
    QCOMPARE(tools->currentTool(), ToolSelection::T_NONE);
}

void TstDesktopModernMenu::homeClosesTheFanAndLeavesDesktopMode()
{
    desktopmodernmenuDesktop desktop;
    Settings *settings = Settings::instance();
    // Desktop mode is entered first, so that leaving it is a real change that the last checks can
    // see.
    settings->desktopMode();
    QSignalSpy appMode(settings, &Settings::switchToAppMode);
    desktop.open();
    QVERIFY(desktop.menu->leftDock()->isVisible());
    QTest::mouseClick(desktop.menu->button(DesktopModernMenu::Home), Qt::LeftButton);
    // The switch does not come with the click itself but after the event loop has run, as the fan
    // closes first; hence the waiting checks for the signal and for the hidden menu.
    QTRY_COMPARE(appMode.count(), 1);
    QTRY_VERIFY(!desktop.menu->isVisible());
    QVERIFY(!settings->isDesktopMode());
    QVERIFY(!desktop.menu->leftDock()->isVisible());
}

// The limit applies to the Move button and not to the square around it. For Move to reach the left
// edge at scale 1, the menu itself has to stand at x = -635.
void TstDesktopModernMenu::dragKeepsTheMoveButtonOnTheScreen()
{
    desktopmodernmenuDesktop desktop;
    CustomWidget *move = desktop.menu->button(DesktopModernMenu::Move);
    emit move->moveRequest(QPoint(-100000, 100000));
    const QRect onScreen = move->geometry().translated(desktop.menu->pos());
    QCOMPARE(onScreen.left(), 0);
    // QRect's bottom() and right() name the last pixel inside, so one is added to compare them
    // with the screen's height and width.
    QCOMPARE(onScreen.bottom() + 1, desktop.screen.height());
    // Twice the first offset, so that it passes the opposite corner from wherever the first
    // request ended.
    emit move->moveRequest(QPoint(200000, -200000));
    const QRect there = move->geometry().translated(desktop.menu->pos());
    QCOMPARE(there.top(), 0);
    QCOMPARE(there.right() + 1, desktop.screen.width());
}

void TstDesktopModernMenu::dockClickClosesMovesAndReopens()
{
    Settings::instance()->setUiScale(0.5);
    desktopmodernmenuDesktop desktop;
    desktop.open();
    CustomWidget *dock = desktop.menu->rightDock();
    QVERIFY(dock->isVisible());
    QCOMPARE(desktop.menu->moveAnimation()->duration(), 600);
    QCOMPARE(desktop.menu->moveAnimation()->easingCurve().type(), QEasingCurve::OutBack);
    emit dock->clicked();
    // First the fan closes, then the menu moves beside the dock, then the fan opens again.
    QTRY_VERIFY(desktop.menu->moveAnimation()->state() == QAbstractAnimation::Running);
    QTRY_VERIFY(desktop.menu->moveAnimation()->state() == QAbstractAnimation::Stopped);
    desktop.waitForFan();
    QVERIFY(desktop.menu->isExpanded());
    const QRect move =
        desktop.menu->button(DesktopModernMenu::Move)->geometry().translated(desktop.menu->pos());
    // The dock's frame position is in global coordinates, while Move's rectangle is relative to
    // the screen window, so the dock is mapped first.
    const QRect dockRect(desktop.screen.mapFromGlobal(dock->frameGeometry().topLeft()), dock->size());
    // Ten pixels stay free between Move and the dock: with the dock's left side at 1900, Move's
    // last pixel is 1889.
    QCOMPARE(move.right() + 1, dockRect.left() - 10);
    // QRect::center() rounds to whole pixels, so two centred rectangles can differ by one.
    QVERIFY(qAbs(move.center().y() - dockRect.center().y()) <= 1);
    // Near the right edge in the middle height: the row runs left or up, not off the screen.
    QVERIFY(desktop.menu->direction() != DesktopModernMenu::Right);
}

// The button size doubles from 70 to 140, but the spacing goes from 5 to 12 and not to 10, so it
// is not simply scaled. The existing menu is told by scaleUpdateRequest(), which the test emits
// after changing the setting.
void TstDesktopModernMenu::scaleChangeSetsTheSpacingFromTheButtonCount()
{
    desktopmodernmenuDesktop desktop;
    QCOMPARE(desktop.menu->spacing(), 5);
    Settings::instance()->setUiScale(2.0);
    emit Settings::instance()->scaleUpdateRequest();
    QCOMPARE(desktop.menu->buttonSize(), 140);
    QCOMPARE(desktop.menu->spacing(), 12);
    QCOMPARE(desktop.menu->button(DesktopModernMenu::Pen)->size(), QSize(140, 140));
}

QTEST_MAIN(TstDesktopModernMenu)
#include "tst_desktopmodernmenu.moc"
