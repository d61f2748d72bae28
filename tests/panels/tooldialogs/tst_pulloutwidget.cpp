// The pull-out handles: their places along the window edge, dragging and clicking their panels
// in and out, the menu on the left, and the UI lock. The panels not built yet are empty kit
// panels of the session tools panel's size.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "panels/tooldialogs/pulloutwidget.h"

#include <QMouseEvent>
#include <QtTest>

namespace {

// A 1280-wide window with one handle per kind and an empty panel for each kind but DesktopMode,
// plus helpers that feed mouse events to a handle. The window is the parent of the handles and
// panels and deletes them, so the pointers here own nothing.
struct Handles
{
    explicit Handles(int windowHeight = 1080, int edge = 0)
    {
        // The edge goes into the shared settings before the handles are made. The destructor puts
        // 0 back, so a test that sets edge 2 does not pass it on to the next one.
        Settings::instance()->setModernMenuPos(edge);
        window.resize(1280, windowHeight);
        for (int kind = 0; kind < 4; ++kind) {
            panels[kind] = nullptr;
            if (kind != PullOutWidget::DesktopMode) {
                panels[kind] = new CustomWidget(&window);
                // This height and the auto-hide below differ from what placesAlongTheEdge expects
                // after setType, so that test sees whether the handle really changed them.
                panels[kind]->resize(510, 697);
                panels[kind]->setBackgroundColor(Qt::white);
                panels[kind]->setAutoHide(true);
                panels[kind]->hide();
            }
            handles[kind] = new PullOutWidget(&window);
            // The 60 is the menu's thickness: with the menu at the bottom, a window 1080 high
            // leaves 1080 - 60 = 1020 for the panel.
            handles[kind]->setType(kind, 60, 0, panels[kind]);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~Handles() { Settings::instance()->setModernMenuPos(0); }

    // Passes at once when no animation is running, so tests that wait for a panel to appear call
    // this only after that.
    void settle(CustomWidget *panel) { QTRY_VERIFY(!panel->isAnimationRunning()); }

    void press(PullOutWidget *handle, const QPoint &global)
    {
        // The real cursor is moved along with the event because release() reads its position back
        // from QCursor.
        QCursor::setPos(global);
        QMouseEvent event(QEvent::MouseButtonPress, handle->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    }

    void moveTo(PullOutWidget *handle, const QPoint &global)
    {
        QCursor::setPos(global);
        // A move names no button of its own, only the left one held. The local position is worked
        // out anew for each event, so it stays right when the handle has moved under the cursor.
        QMouseEvent event(QEvent::MouseMove, handle->mapFromGlobal(global), global, Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    }

    // Releases wherever the last press() or moveTo() left the cursor, so one of them must come
    // first.
    void release(PullOutWidget *handle)
    {
        const QPoint global = QCursor::pos();
        QMouseEvent event(QEvent::MouseButtonRelease, handle->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    }

    // Drags by dx in steps of 5 pixels, then releases.
    void drag(PullOutWidget *handle, int dx, int back = 0)
    {
        // Taken once in global coordinates, so the path does not shift if the handle moves during
        // the drag.
        const QPoint start = handle->mapToGlobal(handle->rect().center());
        press(handle, start);
        const int step = dx < 0 ? -5 : 5;
        // A dx of 150 gives 30 moves, at 5 to 150; a dx of 0 gives none, which leaves a plain
        // click. A dx that is no multiple of 5 stops at the last full step.
        for (int moved = step; qAbs(moved) <= qAbs(dx); moved += step)
            moveTo(handle, start + QPoint(moved, 0));
        // Returns from the far end before the release: 150 with back 20 visits 145, 140, 135 and
        // 130. The way back is subtracted, so it suits drags to the right.
        for (int moved = 5; moved <= back; moved += 5)
            moveTo(handle, start + QPoint(dx - moved, 0));
        release(handle);
    }

    // Press and release on the same point with no move between. The centre is looked up at each
    // call, so it also hits a handle that stands beside an open panel.
    void click(PullOutWidget *handle)
    {
        press(handle, handle->mapToGlobal(handle->rect().center()));
        release(handle);
    }

    QWidget window;
    PullOutWidget *handles[4];
    // Null at DesktopMode, the kind without a panel.
    CustomWidget *panels[4];
};

} // namespace

class TstPullOutWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placesAlongTheEdge_data();
    void placesAlongTheEdge();
    void tooShortHidesAllButClassroom();
    void dragOpensAndFlickCloses();
    void clickSlidesInAndOut();
    void menuOnTheLeftMirrors();
    void lockStopsTheHandles();
};

void TstPullOutWidget::initTestCase()
{
    initProgramSettings();
    Settings::instance()->setClassicMode(false);
}

void TstPullOutWidget::placesAlongTheEdge_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("centreY");
    // A 1080 high window with a 60 high menu at the bottom: fractions of 1020.
    QTest::newRow("classroom at a fifth") << int(PullOutWidget::ClassroomPanel) << 204;
    QTest::newRow("resource bank at two fifths") << int(PullOutWidget::ResourceBank) << 408;
    QTest::newRow("session tools at three fifths") << int(PullOutWidget::SessionTools) << 612;
    QTest::newRow("desktop mode at four fifths") << int(PullOutWidget::DesktopMode) << 816;
}

void TstPullOutWidget::placesAlongTheEdge()
{
    QFETCH(int, kind);
    QFETCH(int, centreY);
    Handles f;
    PullOutWidget *handle = f.handles[kind];
    QCOMPARE(handle->size(), QSize(40, 82));
    QVERIFY(handle->isVisible());
    QCOMPARE(handle->x(), 0);
    // One pixel of tolerance covers the rounding of QRect::center() for the even height of 82: a
    // top of 163 gives 203, not 204.
    QVERIFY2(qAbs(handle->geometry().center().y() - centreY) <= 1, qPrintable(QString::number(handle->y())));
    if (CustomWidget *panel = f.panels[kind]) {
        // Closed, the panel lies just outside the window, its last column at -1, and fills the
        // height the menu leaves.
        QCOMPARE(panel->geometry(), QRect(-510, 0, 510, 1080 - 60));
        QVERIFY(!panel->isAutoHide());
    }
}

void TstPullOutWidget::tooShortHidesAllButClassroom()
{
    // 409 left beside the menu: one pixel short of five handle heights.
    Handles f(409 + 60);
    // These are the kinds other than ClassroomPanel, which the loop takes to be the last of the
    // four.
    for (int kind : {0, 1, 2})
        QVERIFY(!f.handles[kind]->isVisible());
    PullOutWidget *classroom = f.handles[PullOutWidget::ClassroomPanel];
    QVERIFY(classroom->isVisible());
    // Alone on the edge, the classroom handle moves from a fifth of the height to the middle: 409
    // / 2 = 204.
    QVERIFY(qAbs(classroom->geometry().center().y() - 409 / 2) <= 1);
}

void TstPullOutWidget::dragOpensAndFlickCloses()
{
    Handles f;
    PullOutWidget *handle = f.handles[PullOutWidget::SessionTools];
    CustomWidget *panel = f.panels[PullOutWidget::SessionTools];
    f.drag(handle, 150);
    QTRY_VERIFY(panel->isVisible());
    f.settle(panel);
    QCOMPARE(panel->x(), 0);
    // QRect::right() is left + width - 1, here 509, so the open handle overlaps the panel's last
    // column by one pixel.
    QTRY_COMPARE(handle->x(), panel->geometry().right());

    f.drag(handle, -200);
    f.settle(panel);
    QTRY_VERIFY(!panel->isVisible());
    QCOMPARE(handle->x(), 0);

    // Out by 150, then back by 20 before the release: closed.
    f.drag(handle, 150, 20);
    f.settle(panel);
    QTRY_VERIFY(!panel->isVisible());
}

void TstPullOutWidget::clickSlidesInAndOut()
{
    Handles f;
    PullOutWidget *handle = f.handles[PullOutWidget::ResourceBank];
    CustomWidget *panel = f.panels[PullOutWidget::ResourceBank];
    f.click(handle);
    QTRY_VERIFY(panel->isVisible());
    f.settle(panel);
    QCOMPARE(panel->geometry(), QRect(0, 0, 510, 1020));
    QTRY_COMPARE(handle->x(), panel->geometry().right());
    f.click(handle);
    f.settle(panel);
    QTRY_VERIFY(!panel->isVisible());
    QCOMPARE(handle->x(), 0);
    // The classroom panel handles the click on its open handle itself.
    PullOutWidget *classroom = f.handles[PullOutWidget::ClassroomPanel];
    CustomWidget *teacher = f.panels[PullOutWidget::ClassroomPanel];
    f.click(classroom);
    QTRY_VERIFY(teacher->isVisible());
    f.settle(teacher);
    f.click(classroom);
    QVERIFY(teacher->isVisible());
}

void TstPullOutWidget::menuOnTheLeftMirrors()
{
    Handles f(1080, 2);
    PullOutWidget *handle = f.handles[PullOutWidget::SessionTools];
    CustomWidget *panel = f.panels[PullOutWidget::SessionTools];
    QCOMPARE(handle->x(), 1280 - 40);
    QVERIFY(handle->isMirrored());
    // With the menu at the side nothing is taken from the height: the panel gets the full 1080 and
    // waits beyond the right edge.
    QCOMPARE(panel->geometry(), QRect(1280, 0, 510, 1080));
    f.drag(handle, -150);
    QTRY_VERIFY(panel->isVisible());
    f.settle(panel);
    QCOMPARE(panel->x(), 1280 - 510);
    // The handle now stands left of the panel without overlap: 730 + 40 = 770, the panel's x.
    QTRY_COMPARE(handle->x(), 1280 - 510 - 40);
}

void TstPullOutWidget::lockStopsTheHandles()
{
    Handles f;
    QSignalSpy desktop(Settings::instance(), &Settings::switchToDesktopMode);
    for (PullOutWidget *handle : f.handles)
        handle->lock();
    f.drag(f.handles[PullOutWidget::SessionTools], 150);
    f.click(f.handles[PullOutWidget::ResourceBank]);
    f.click(f.handles[PullOutWidget::DesktopMode]);
    QVERIFY(!f.panels[PullOutWidget::SessionTools]->isVisible());
    QVERIFY(!f.panels[PullOutWidget::ResourceBank]->isVisible());
    QCOMPARE(desktop.count(), 0);
    for (PullOutWidget *handle : f.handles)
        handle->unlock();
    f.click(f.handles[PullOutWidget::DesktopMode]);
    // Exactly one: the click made under the lock was dropped, not kept for later, and the same
    // click works once the lock is gone.
    QCOMPARE(desktop.count(), 1);
}

QTEST_MAIN(TstPullOutWidget)
#include "tst_pulloutwidget.moc"
