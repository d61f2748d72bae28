// The screen area picker on a real X server: drawing, moving and resizing a rectangle, its
// buttons, and the pictures of the whole screen, of a rectangle and of a free-hand area, checked
// against a window whose pixels tell where they are.
#include "isolatedfolders.h"
#include "screenpattern.h"

#include "app/settings/settings.h"
#include "tools/presentation/screenwidget.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// Drives ScreenWidget directly, without the tool bar. Each test gets a new picker laid over the
// whole screen, starts a mode with makeScreenshot(), plays the mouse through the small helpers and
// then reads the picker's state or the signals it sent. In rectangle mode a drag leaves a
// selection that waits for a press on accept or remove, while in free-hand mode the release
// already ends the capture. Pictures may arrive only after the mouse call has returned, so tests
// collect them through waitForPicture(), and their pixels are compared with the colours
// ScreenPattern gives for the same screen positions.
class TstScreenWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mapToDevicePixels_data();
    void mapToDevicePixels();
    void pressWithoutMovementLeavesNoSelection();
    void dragAlongARowSpansNothing();
    void rectangleHasHandlesAndButtons();
    void buttonsStayOnTheScreen_data();
    void buttonsStayOnTheScreen();
    void handleDraggedPastTheOppositeCornerFlips();
    void dragInsideMovesTheSelection();
    void removeButtonGivesANullPicture();
    void rectangleOnlyModeReportsTheRectangle_data();
    void rectangleOnlyModeReportsTheRectangle();
    void wholeScreenIsTakenWithoutThePicker();
    void rectangleIsCutFromTheScreen();
    void rectangleOnAPickerBelowTheScreenTopIsCutWhereItWasDrawn();
    void freeHandKeepsOnlyTheTracedArea();
    void freeHandTapCutsTheWholeScreen();
    void freeHandThatCannotBeCutGivesANullPicture_data();
    void freeHandThatCannotBeCutGivesANullPicture();

private:
    void press(const QPoint &at);
    void moveTo(const QPoint &at);
    void release(const QPoint &at);
    void drag(const QPoint &from, const QPoint &to);
    void drawRectangle(const QRect &rect);
    QPixmap waitForPicture(QSignalSpy &spy);

    QWidget m_window;
    ScreenPattern *m_pattern = nullptr;
    ScreenWidget *m_picker = nullptr;
    QRect m_screen;
};

void TstScreenWidget::initTestCase()
{
    initProgramSettings();
    m_window.resize(400, 300);
    Settings::instance()->setMainWindow(&m_window);
    m_window.show();
    m_screen = QGuiApplication::primaryScreen()->geometry();
    // The expected button places near the edges and the picture sizes are worked out for 1280 x
    // 800, so any other screen stops the run here.
    QCOMPARE(m_screen, QRect(0, 0, 1280, 800));
    m_pattern = new ScreenPattern(m_screen);
    QVERIFY(m_pattern->showAndWait());
}

void TstScreenWidget::init()
{
    m_picker = new ScreenWidget;
    // The screen starts at (0, 0), so with this geometry the picker's coordinates are also screen
    // coordinates. A test that needs an offset sets another geometry before it draws.
    m_picker->setGeometry(m_screen);
}

void TstScreenWidget::cleanup()
{
    delete m_picker;
}

void TstScreenWidget::press(const QPoint &at)
{
    QTest::mousePress(m_picker, Qt::LeftButton, {}, at);
}

void TstScreenWidget::moveTo(const QPoint &at)
{
    // The left button stands in the buttons argument, as held during the move; the button that
    // causes a move is Qt::NoButton.
    QMouseEvent move(QEvent::MouseMove, at, m_picker->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_picker, &move);
}

void TstScreenWidget::release(const QPoint &at)
{
    QTest::mouseRelease(m_picker, Qt::LeftButton, {}, at);
}

// Goes in five steps so that the picker sees intermediate positions as in a real drag. From (102,
// 102) to (400, 320) the first step lands on (162, 146), since QPoint rounds the division, and the
// fifth lands exactly on the target.
void TstScreenWidget::drag(const QPoint &from, const QPoint &to)
{
    press(from);
    for (int step = 1; step <= 5; ++step)
        moveTo(from + (to - from) * step / 5);
    release(to);
}

// Leaves the picker open with the selection waiting for a button. QRect's bottomRight() is its
// last pixel, so dragging between the two corners selects exactly the given rectangle. A failed
// check in here returns only from this helper, and the calling test still runs on.
void TstScreenWidget::drawRectangle(const QRect &rect)
{
    m_picker->makeScreenshot(ScreenWidget::ST_RECT);
    QVERIFY(QTest::qWaitForWindowExposed(m_picker));
    drag(rect.topLeft(), rect.bottomRight());
    QCOMPARE(m_picker->selection(), rect);
}

// Takes the oldest picture out of the spy, so a second call would get the next one. The spy is
// looked at first because wait() notices only new signals and would sit out its time for a picture
// that is already there. A timeout gives a null pixmap, which a test expecting a picture then sees
// as a wrong size.
QPixmap TstScreenWidget::waitForPicture(QSignalSpy &spy)
{
    if (spy.isEmpty() && !spy.wait(20000))
        return QPixmap();
    return spy.takeFirst().first().value<QPixmap>();
}

void TstScreenWidget::mapToDevicePixels_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("mapped");
    QTest::newRow("a rectangle keeps its pixels at ratio 1")
        << QRect(10, 10, 100, 50) << QRect(10, 10, 100, 50);
    // The expected value is what a default QRect holds, so the position (30, 40) is dropped
    // together with the size.
    QTest::newRow("no width and no height is no selection")
        << QRect(30, 40, 0, 0) << QRect(QPoint(0, 0), QPoint(-1, -1));
    // QRect calls this one empty but not null, as only its width is 0, and it comes back
    // unchanged.
    QTest::newRow("a line keeps its one extent") << QRect(30, 40, 0, 20) << QRect(30, 40, 0, 20);
}

void TstScreenWidget::mapToDevicePixels()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, mapped);
    QCOMPARE(m_picker->mapToDevicePixels(rect), mapped);
}

void TstScreenWidget::pressWithoutMovementLeavesNoSelection()
{
    m_picker->makeScreenshot(ScreenWidget::ST_RECT);
    QVERIFY(m_picker->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_picker));
    press(QPoint(300, 300));
    release(QPoint(300, 300));
    // An invalid rectangle contains no point, so while nothing is selected neither button can be
    // hit.
    QVERIFY(!m_picker->selection().isValid());
    QVERIFY(!m_picker->acceptButton().isValid());
    QVERIFY(!m_picker->removeButton().isValid());
    // The whole screen stays darkened.
    const QImage shot = m_picker->grab().toImage();
    // grab() paints the picker alone, without the screen behind it, so the alpha read here is that
    // of the picker's own veil.
    QCOMPARE(qAlpha(shot.pixel(300, 300)), 50);
    QCOMPARE(qAlpha(shot.pixel(5, 5)), 50);
}

// A selection needs an extent in both directions. From (100, 100), the move to (250, 100) has no
// height and the one to (100, 260) no width; only (250, 160) has both. All three belong to one
// press, so a drag may pass through such a line and still end in a selection.
void TstScreenWidget::dragAlongARowSpansNothing()
{
    m_picker->makeScreenshot(ScreenWidget::ST_RECT);
    press(QPoint(100, 100));
    moveTo(QPoint(250, 100));
    QVERIFY(!m_picker->selection().isValid());
    moveTo(QPoint(100, 260));
    QVERIFY(!m_picker->selection().isValid());
    moveTo(QPoint(250, 160));
    QCOMPARE(m_picker->selection(), QRect(QPoint(100, 100), QPoint(250, 160)));
    release(QPoint(250, 160));
    // The selection stays until it is accepted or removed.
    QCOMPARE(m_picker->selection(), QRect(QPoint(100, 100), QPoint(250, 160)));
    QCOMPARE(m_picker->type(), ScreenWidget::ST_RECT);
}

// Each handle is 30 x 30 around its corner, from 15 before to 14 after it: corner 100 gives 85 to
// 114. Their order is top left, top right, bottom left, bottom right. Accept starts at the
// selection's left edge and 10 below its bottom, 200 + 10 = 210. Remove starts 20 after accept's
// last column, 100 + 63 + 20 = 183.
void TstScreenWidget::rectangleHasHandlesAndButtons()
{
    drawRectangle(QRect(QPoint(100, 100), QPoint(300, 200)));
    const QList<QRect> handles = m_picker->cornerHandles();
    QCOMPARE(handles.size(), 4);
    QCOMPARE(handles.at(0), QRect(QPoint(85, 85), QPoint(114, 114)));
    QCOMPARE(handles.at(1), QRect(QPoint(285, 85), QPoint(314, 114)));
    QCOMPARE(handles.at(2), QRect(QPoint(85, 185), QPoint(114, 214)));
    QCOMPARE(handles.at(3), QRect(QPoint(285, 185), QPoint(314, 214)));
    QCOMPARE(m_picker->acceptButton(), QRect(100, 210, 64, 64));
    QCOMPARE(m_picker->removeButton(), QRect(100 + 63 + 20, 210, 64, 64));
    // Dark around the selection, nearly clear inside it.
    const QImage shot = m_picker->grab().toImage();
    // Read left of the selection, inside it and above it, each point clear of the handles and
    // buttons.
    QCOMPARE(qAlpha(shot.pixel(50, 150)), 50);
    QCOMPARE(qAlpha(shot.pixel(200, 150)), 5);
    QCOMPARE(qAlpha(shot.pixel(200, 50)), 50);
}

void TstScreenWidget::buttonsStayOnTheScreen_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("accept");
    QTest::addColumn<QRect>("remove");
    // Accept would start at 1200. Remove has to end at 1217 + 63 = 1280, and accept keeps its
    // distance of 83 to the left of it, at 1134. The row is the usual one, 400 + 10 = 410.
    QTest::newRow("near the right edge both move left until remove ends at the edge")
        << QRect(QPoint(1200, 300), QPoint(1270, 400)) << QRect(1134, 410, 64, 64)
        << QRect(1217, 410, 64, 64);
    // The usual row would be 790 + 10 = 800. The buttons move up to 737, where 737 + 63 = 800, and
    // so cover part of the selection; their columns stay as they were.
    QTest::newRow("near the bottom both move up until remove ends at the edge")
        << QRect(QPoint(400, 600), QPoint(600, 790)) << QRect(400, 737, 64, 64) << QRect(483, 737, 64, 64);
}

void TstScreenWidget::buttonsStayOnTheScreen()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, accept);
    QFETCH(QRect, remove);
    drawRectangle(rect);
    QCOMPARE(m_picker->acceptButton(), accept);
    QCOMPARE(m_picker->removeButton(), remove);
    // QRect's right() is left + width - 1, and bottom() likewise, so these are the sums 1217 + 63
    // and 737 + 63.
    QVERIFY(remove.right() == 1280 || remove.bottom() == 800);
}

void TstScreenWidget::handleDraggedPastTheOppositeCornerFlips()
{
    drawRectangle(QRect(QPoint(100, 100), QPoint(300, 200)));
    // The top-left handle, dragged past the bottom-right corner, which stays fixed.
    drag(QPoint(102, 102), QPoint(400, 320));
    // The fixed corner (300, 200) has become the top left one. The dragged corner lies on the
    // pointer itself, although the press was 2 pixels off the old corner.
    QCOMPARE(m_picker->selection(), QRect(QPoint(300, 200), QPoint(400, 320)));
    QCOMPARE(m_picker->dragMode(), 3);
}

void TstScreenWidget::dragInsideMovesTheSelection()
{
    drawRectangle(QRect(QPoint(100, 100), QPoint(300, 200)));
    // Pressed inside the selection but clear of the handles, which reach only 14 pixels in from a
    // corner. The whole rectangle then shifts by (50, 20) and keeps its size.
    drag(QPoint(200, 150), QPoint(250, 170));
    QCOMPARE(m_picker->selection(), QRect(QPoint(150, 120), QPoint(350, 220)));
    QCOMPARE(m_picker->cornerHandles().at(0), QRect(QPoint(135, 105), QPoint(164, 134)));
    // It may leave the screen.
    drag(QPoint(200, 150), QPoint(1250, 150));
    // 1050 to the right takes the left edge from 150 to 1200. With a width of 201 the selection
    // now ends at 1400, beyond the screen's 1280 columns.
    QCOMPARE(m_picker->selection().left(), 1200);
}

void TstScreenWidget::removeButtonGivesANullPicture()
{
    QSignalSpy pictures(m_picker, &ScreenWidget::newScreenshot);
    QSignalSpy rectangles(m_picker, &ScreenWidget::selectedRectangle);
    drawRectangle(QRect(QPoint(100, 100), QPoint(300, 200)));
    press(m_picker->removeButton().center());
    // The null picture is sent during the press, so that whoever waits for a capture learns that
    // it has ended.
    QCOMPARE(pictures.size(), 1);
    QVERIFY(pictures.first().first().value<QPixmap>().isNull());
    // The rectangle signal stays silent because setRectangleOnly() was not called.
    QCOMPARE(rectangles.size(), 0);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->type(), ScreenWidget::ST_NONE);
}

void TstScreenWidget::rectangleOnlyModeReportsTheRectangle_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QRect>("reported");
    QTest::newRow("accept reports the rectangle in screen pixels")
        << true << QRect(QPoint(100, 100), QPoint(300, 200));
    QTest::newRow("remove reports a null rectangle and a null picture") << false << QRect();
}

void TstScreenWidget::rectangleOnlyModeReportsTheRectangle()
{
    QFETCH(bool, accept);
    QFETCH(QRect, reported);
    // Set before the drawing starts, so that the mode is in force when the button is pressed.
    m_picker->setRectangleOnly();
    QSignalSpy pictures(m_picker, &ScreenWidget::newScreenshot);
    QSignalSpy rectangles(m_picker, &ScreenWidget::selectedRectangle);
    drawRectangle(QRect(QPoint(100, 100), QPoint(300, 200)));
    press(accept ? m_picker->acceptButton().center() : m_picker->removeButton().center());
    // The rectangle is reported during the press, while an accepted picture may follow later;
    // hence the direct count here and waitForPicture() below.
    QCOMPARE(rectangles.size(), 1);
    const QRect rect = rectangles.first().first().toRect();
    QCOMPARE(rect, reported);
    QCOMPARE(rect.isNull(), !accept);
    // Both signals are sent in this mode. After accept a real picture still follows, and after
    // remove it is a null one.
    const QPixmap picture = waitForPicture(pictures);
    QCOMPARE(picture.isNull(), !accept);
}

void TstScreenWidget::wholeScreenIsTakenWithoutThePicker()
{
    QSignalSpy pictures(m_picker, &ScreenWidget::newScreenshot);
    m_picker->makeScreenshot(ScreenWidget::ST_DESKTOP);
    QVERIFY(!m_picker->isVisible());
    // Nothing is sent from within makeScreenshot(); the picture comes once the event loop runs, so
    // a caller has time to connect or to hide its own windows.
    QVERIFY(pictures.isEmpty());
    const QImage picture = waitForPicture(pictures).toImage();
    QCOMPARE(picture.size(), QSize(1280, 800));
    QCOMPARE(picture.pixel(0, 0), ScreenPattern::at(0, 0));
    QCOMPARE(picture.pixel(700, 500), ScreenPattern::at(700, 500));
    QVERIFY(!m_picker->isVisible());
}

void TstScreenWidget::rectangleIsCutFromTheScreen()
{
    QSignalSpy pictures(m_picker, &ScreenWidget::newScreenshot);
    drawRectangle(QRect(QPoint(250, 300), QPoint(549, 419)));
    press(m_picker->acceptButton().center());
    // The picker must be off the screen before the picture is taken, or its veil would be in it.
    QVERIFY(!m_picker->isVisible());
    const QImage picture = waitForPicture(pictures).toImage();
    // 250 to 549 is 300 columns and 300 to 419 is 120 rows, both ends included. The first pixel,
    // the last one and one between them would show a shift or a scaled picture.
    QCOMPARE(picture.size(), QSize(300, 120));
    // What the screen showed under the selection, not the darkened picker.
    QCOMPARE(picture.pixel(0, 0), ScreenPattern::at(250, 300));
    QCOMPARE(picture.pixel(299, 119), ScreenPattern::at(549, 419));
    QCOMPARE(picture.pixel(10, 100), ScreenPattern::at(260, 400));
}

// The tool bar gives the picker the screen's available area, which may start below a panel.
void TstScreenWidget::rectangleOnAPickerBelowTheScreenTopIsCutWhereItWasDrawn()
{
    m_picker->setGeometry(0, 100, 1280, 700);
    QSignalSpy pictures(m_picker, &ScreenWidget::newScreenshot);
    // Drawn in the picker's coordinates, which here lie 100 rows below those of the screen: (10,
    // 10) is the screen's (10, 110) and (109, 59) is (109, 159).
    drawRectangle(QRect(QPoint(10, 10), QPoint(109, 59)));
    // Checked once the picker is shown, as the expected pixels are right only if it still stands
    // at row 100.
    QCOMPARE(m_picker->geometry(), QRect(0, 100, 1280, 700));
    press(m_picker->acceptButton().center());
    const QImage picture = waitForPicture(pictures).toImage();
    QCOMPARE(picture.size(), QSize(100, 50));
    QCOMPARE(picture.pixel(0, 0), ScreenPattern::at(10, 110));
    QCOMPARE(picture.pixel(99, 49), ScreenPattern::at(109, 159));
}

void TstScreenWidget::freeHandKeepsOnlyTheTracedArea()
{
    QSignalSpy pictures(m_picker, &ScreenWidget::newScreenshot);
    m_picker->makeScreenshot(ScreenWidget::ST_SELECTED);
    QVERIFY(m_picker->isVisible());
    // A triangle: down the left side, along the bottom, back up to the start.
    press(QPoint(400, 200));
    moveTo(QPoint(400, 400));
    moveTo(QPoint(600, 400));
    moveTo(QPoint(400, 200));
    // The press and each of the three moves added one point.
    QCOMPARE(m_picker->path().size(), 4);
    // The release ends the capture and hides the picker; this mode has no accept step.
    release(QPoint(400, 200));
    QVERIFY(!m_picker->isVisible());
    const QImage picture = waitForPicture(pictures).toImage();
    // The trace spans 400 to 600 and 200 to 400, and the size is the difference, not one more.
    QCOMPARE(picture.size(), QSize(200, 200));
    // Inside the triangle the screen shows; outside it everything is clear.
    QCOMPARE(picture.pixel(20, 150), ScreenPattern::at(420, 350));
    // In the picture's coordinates the triangle holds the points whose x is smaller than their y.
    // (20, 150) is one of them, while (150, 20) and (190, 10) lie beyond the slanted side and are
    // fully transparent.
    QCOMPARE(picture.pixel(150, 20), 0u);
    QCOMPARE(picture.pixel(190, 10), 0u);
}

// Without a move there is no outline to cut along. The picture is then neither null nor cropped:
// it has the size of the screen, and the pixels read from it are transparent.
void TstScreenWidget::freeHandTapCutsTheWholeScreen()
{
    QSignalSpy pictures(m_picker, &ScreenWidget::newScreenshot);
    m_picker->makeScreenshot(ScreenWidget::ST_SELECTED);
    press(QPoint(500, 500));
    release(QPoint(500, 500));
    const QImage picture = waitForPicture(pictures).toImage();
    QCOMPARE(picture.size(), QSize(1280, 800));
    QCOMPARE(picture.pixel(100, 100), 0u);
    QCOMPARE(picture.pixel(900, 700), 0u);
}

void TstScreenWidget::freeHandThatCannotBeCutGivesANullPicture_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::newRow("a trace along one row") << QPoint(700, 500);
    // The trace runs over (1000, 700), still on the screen, to a point past both its right and
    // bottom edges.
    QTest::newRow("a trace that leaves the screen") << QPoint(1500, 900);
}

// Nothing to put on the page, but the tool bar that waits for a picture comes back.
void TstScreenWidget::freeHandThatCannotBeCutGivesANullPicture()
{
    QFETCH(QPoint, to);
    // Stands before the capture starts, so that the message of the failed cut is logged while it
    // listens.
    MessageCapture log;
    QSignalSpy pictures(m_picker, &ScreenWidget::newScreenshot);
    m_picker->makeScreenshot(ScreenWidget::ST_SELECTED);
    press(QPoint(500, 500));
    moveTo(QPoint(500, 500) + (to - QPoint(500, 500)) / 2);
    moveTo(to);
    release(to);
    QVERIFY(waitForPicture(pictures).isNull());
    // Compared letter by letter, so the text has to change here together with the picker's
    // message.
    QVERIFY(log.contains(QStringLiteral("ScreenWidget error: image and mask size dont match")));
    QVERIFY(!m_picker->isVisible());
}

QTEST_MAIN(TstScreenWidget)
#include "tst_screenwidget.moc"
