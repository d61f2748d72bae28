// The screenshot tool bar on a 1920 x 1080 screen: where it stands, the three captures it starts
// and the picture each hands to the board, the removed selection, dragging the bar and closing it.
#include "isolatedfolders.h"
#include "screenpattern.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "tools/presentation/screenshot.h"
#include "tools/presentation/screenwidget.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// Drives a real Screenshot bar with made-up mouse events and reads the result from the signals of
// the ToolSelection singleton and from the bar's own state. One main window and one ScreenPattern
// window, shown once, serve all tests, while each test gets its own bar. A capture test sets up
// its signal spy first, clicks a button of the bar, draws on the picker where the capture needs an
// area, and then waits for the picture. The pattern gives an expected colour for a screen
// position, so a pixel of the picture can be checked against the place it was cut from.
class TstScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void standsAtItsDefaultPlace();
    void buttonsHaveTheirSizes();
    void allScreensButtonTakesTheScreenWithoutTheBar();
    void rectangleReachesTheBoard();
    void removedSelectionBringsTheBarBackEmpty();
    void freeHandThatCannotBeCutBringsTheBarBack();
    void draggingByTheMoveButtonCapturesNothing();
    void openingAgainReusesBarAndPicker();
    void closeButtonHidesTheBarAndCallsTheDesktopMenu();

private:
    // Needs the picker, which is null until a capture button has been clicked.
    void drawOnPicker(const QList<QPoint> &points);

    QWidget m_window;
    ScreenPattern *m_pattern = nullptr;
    Screenshot *m_bar = nullptr;
};

void TstScreenshot::initTestCase()
{
    initProgramSettings();
    // The positions and sizes expected below are worked out for this screen. A failure in
    // initTestCase() makes Qt Test skip the test functions, so a wrong display does not end in a
    // row of misleading errors.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    m_window.resize(400, 300);
    Settings::instance()->setMainWindow(&m_window);
    m_window.show();
    m_pattern = new ScreenPattern(QGuiApplication::primaryScreen()->geometry());
    QVERIFY(m_pattern->showAndWait());
}

void TstScreenshot::init()
{
    m_bar = new Screenshot(&m_window);
    m_bar->showAtDefaultPosition();
    // Showing a window is asynchronous under X, so the mouse events of a test wait until the bar
    // is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_bar));
}

void TstScreenshot::cleanup()
{
    // The next init() makes another bar, so no capture type or picker is carried from one test to
    // the next.
    delete m_bar;
}

// Presses at the first point, moves through the others in order and releases at the last. The
// points are in the picker's coordinates, and the list must not be empty because first() and
// last() need an element.
void TstScreenshot::drawOnPicker(const QList<QPoint> &points)
{
    ScreenWidget *picker = m_bar->picker();
    QTest::mousePress(picker, Qt::LeftButton, {}, points.first());
    for (const QPoint &at : points.mid(1)) {
        // A move is caused by no button, so the held left button goes into the argument after
        // Qt::NoButton. sendEvent() delivers the event before it returns, which keeps the points
        // in order.
        QMouseEvent move(QEvent::MouseMove, at, picker->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(picker, &move);
    }
    QTest::mouseRelease(picker, Qt::LeftButton, {}, points.last());
}

// 192 is 1920 / 10 and 756 is 1080 * 7 / 10, so these numbers hold only while no panel takes part
// of the screen.
void TstScreenshot::standsAtItsDefaultPlace()
{
    // A tenth across and seven tenths down the available area.
    QCOMPARE(m_bar->pos(), QPoint(192, 756));
    QVERIFY(m_bar->isVisible());
    QVERIFY(m_bar->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(m_bar->captureType(), ScreenWidget::ST_NONE);
}

void TstScreenshot::buttonsHaveTheirSizes()
{
    for (CustomWidget *button :
         {m_bar->moveButton(), m_bar->allScreensButton(), m_bar->rectangleButton(), m_bar->freeHandButton()})
        QCOMPARE(button->size(), QSize(64, 64));
    QCOMPARE(m_bar->closeButton()->size(), QSize(50, 50));
    QVERIFY(m_bar->moveButton()->x() < m_bar->allScreensButton()->x());
    QVERIFY(m_bar->freeHandButton()->x() < m_bar->closeButton()->x());
}

void TstScreenshot::allScreensButtonTakesTheScreenWithoutTheBar()
{
    QSignalSpy added(ToolSelection::instance(), &ToolSelection::addScreenshot);
    // Kept from before the click, to find the bar's former place in the picture and to check that
    // it comes back there.
    const QRect bar = m_bar->geometry();
    QTest::mouseClick(m_bar->allScreensButton(), Qt::LeftButton);
    QVERIFY(!m_bar->isVisible());
    QCOMPARE(m_bar->captureType(), ScreenWidget::ST_DESKTOP);
    QVERIFY(!m_bar->picker()->isVisible());
    // wait() counts only signals that arrive while it runs, so this also shows that the picture
    // comes after the click has returned, from the event loop.
    QVERIFY(added.wait(20000));
    const QImage picture = added.first().first().value<QImage>();
    QCOMPARE(picture.size(), QSize(1920, 1080));
    // The bar had left the screen: its place shows what lies under it.
    QCOMPARE(picture.pixel(bar.center()), ScreenPattern::at(bar.center().x(), bar.center().y()));
    QVERIFY(m_bar->isVisible());
    QCOMPARE(m_bar->pos(), bar.topLeft());
    QCOMPARE(m_bar->captureType(), ScreenWidget::ST_NONE);
    QVERIFY(!m_bar->picker()->isVisible());
}

void TstScreenshot::rectangleReachesTheBoard()
{
    QSignalSpy added(ToolSelection::instance(), &ToolSelection::addScreenshot);
    QTest::mouseClick(m_bar->rectangleButton(), Qt::LeftButton);
    QVERIFY(!m_bar->isVisible());
    ScreenWidget *picker = m_bar->picker();
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->geometry(), Settings::instance()->currentScreenAvailableGeometry());
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    drawOnPicker({QPoint(600, 300), QPoint(700, 350), QPoint(799, 449)});
    // The press alone accepts the selection; no release is sent.
    QTest::mousePress(picker, Qt::LeftButton, {}, picker->acceptButton().center());
    QVERIFY(added.wait(20000));
    const QImage picture = added.first().first().value<QImage>();
    // Both ends of the drag belong to the selection: 600 to 799 is 200 columns and 300 to 449 is
    // 150 rows.
    QCOMPARE(picture.size(), QSize(200, 150));
    QCOMPARE(picture.pixel(0, 0), ScreenPattern::at(600, 300));
    QVERIFY(m_bar->isVisible());
}

void TstScreenshot::removedSelectionBringsTheBarBackEmpty()
{
    QSignalSpy added(ToolSelection::instance(), &ToolSelection::addScreenshot);
    QTest::mouseClick(m_bar->rectangleButton(), Qt::LeftButton);
    ScreenWidget *picker = m_bar->picker();
    drawOnPicker({QPoint(600, 300), QPoint(700, 350), QPoint(799, 449)});
    QTest::mousePress(picker, Qt::LeftButton, {}, picker->removeButton().center());
    QVERIFY(m_bar->isVisible());
    QVERIFY(!picker->isVisible());
    QCOMPARE(m_bar->captureType(), ScreenWidget::ST_NONE);
    // The picker reports a removal as a null picture, and the bar must keep that from the board.
    QCOMPARE(added.size(), 0);
}

void TstScreenshot::freeHandThatCannotBeCutBringsTheBarBack()
{
    QSignalSpy added(ToolSelection::instance(), &ToolSelection::addScreenshot);
    QTest::mouseClick(m_bar->freeHandButton(), Qt::LeftButton);
    QCOMPARE(m_bar->captureType(), ScreenWidget::ST_SELECTED);
    QVERIFY(m_bar->picker()->isVisible());
    // Along one row: no area to cut.
    drawOnPicker({QPoint(600, 300), QPoint(700, 300), QPoint(800, 300)});
    // Polled, because a failed cut sends no addScreenshot signal that could be waited for.
    QTRY_VERIFY_WITH_TIMEOUT(m_bar->isVisible(), 20000);
    QCOMPARE(added.size(), 0);

    // A real area after that reaches the board.
    QTest::mouseClick(m_bar->freeHandButton(), Qt::LeftButton);
    // The trace spans 600 to 800 and 300 to 500. A free-hand picture is as large as the
    // differences, 200 x 200, without the extra pixel that an inclusive rectangle would add.
    drawOnPicker({QPoint(600, 300), QPoint(600, 500), QPoint(800, 500), QPoint(600, 300)});
    QVERIFY(added.wait(20000));
    QCOMPARE(added.first().first().value<QImage>().size(), QSize(200, 200));
}

void TstScreenshot::draggingByTheMoveButtonCapturesNothing()
{
    QSignalSpy added(ToolSelection::instance(), &ToolSelection::addScreenshot);
    const QPoint start = m_bar->pos();
    CustomWidget *move = m_bar->moveButton();
    QTest::mousePress(move, Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(move->isChecked());
    for (int step = 1; step <= 3; ++step) {
        const QPoint at(30 + 20 * step, 30 - 10 * step);
        // mapToGlobal() is evaluated again in each step, when the bar may already have moved, so
        // the distance travelled depends on how the bar follows. The check below asks only for a
        // changed position.
        QMouseEvent event(QEvent::MouseMove, at, move->mapToGlobal(QPoint(30, 30)) + QPoint(20, -10) * step,
                          Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(move, &event);
    }
    QTest::mouseRelease(move, Qt::LeftButton, {}, QPoint(90, 0));
    QVERIFY(!move->isChecked());
    QVERIFY(m_bar->pos() != start);
    QVERIFY(m_bar->isVisible());
    // The picker is made for the first capture, so a null pointer shows that the drag started
    // none.
    QVERIFY(!m_bar->picker());
    QCOMPARE(added.size(), 0);
}

void TstScreenshot::openingAgainReusesBarAndPicker()
{
    QSignalSpy added(ToolSelection::instance(), &ToolSelection::addScreenshot);
    QTest::mouseClick(m_bar->allScreensButton(), Qt::LeftButton);
    QVERIFY(added.wait(20000));
    ScreenWidget *picker = m_bar->picker();
    // Moved away first, so that the position compared next can only come from
    // showAtDefaultPosition().
    m_bar->move(50, 50);
    m_bar->showAtDefaultPosition();
    QCOMPARE(m_bar->pos(), QPoint(192, 756));
    QTest::mouseClick(m_bar->allScreensButton(), Qt::LeftButton);
    // The spy still holds the first picture; wait() needs a new one to succeed.
    QVERIFY(added.wait(20000));
    QCOMPARE(m_bar->picker(), picker);
}

void TstScreenshot::closeButtonHidesTheBarAndCallsTheDesktopMenu()
{
    QSignalSpy menu(ToolSelection::instance(), &ToolSelection::showDesktopMenu);
    QTest::mouseClick(m_bar->closeButton(), Qt::LeftButton);
    QVERIFY(!m_bar->isVisible());
    // The signal is sent during the click itself, so no wait is needed.
    QCOMPARE(menu.size(), 1);
    QVERIFY(!m_bar->picker());
}

QTEST_MAIN(TstScreenshot)
#include "tst_screenshot.moc"
