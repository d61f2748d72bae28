// The spotlight on a 1920 x 1080 screen: its first spot, sizing and moving it, its shapes, the
// button column and the darkness bar.
#include "isolatedfolders.h"

#include "app/settings/settings.h"
#include "tools/presentation/spotlight.h"
#include "widgets/customsliderwidget.h"

#include <QScreen>
#include <QTest>

// init() opens a new Spotlight for each test, so each one starts from the centred circle at full
// darkness. Only the main window is shared.
class TstSpotlight : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstSpotIsACentredCircle();
    void dragInsideSizesTheSpot_data();
    void dragInsideSizesTheSpot();
    void dragOutsideMovesTheSpot_data();
    void dragOutsideMovesTheSpot();
    void buttonsGoLeftNearTheRightEdge();
    void squareSpotIsCutSquare();
    void darknessBarSetsTheOpacity();
    void pressOnTheBarChangesNothingElse();
    void reopeningStartsAgain();
    void scaleSizesButtonsAndRing();

private:
    void drag(const QPoint &from, const QPoint &to);

    QWidget m_window;
    Spotlight *m_spotlight = nullptr;
};

void TstSpotlight::initTestCase()
{
    initProgramSettings();
    // The expected positions are all worked out for this screen, so any other size ends the run
    // here.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    m_window.resize(800, 600);
    Settings::instance()->setMainWindow(&m_window);
    m_window.show();
}

void TstSpotlight::init()
{
    m_spotlight = new Spotlight(&m_window);
    m_spotlight->showSpotlight();
}

void TstSpotlight::cleanup()
{
    delete m_spotlight;
    // Done here and not at the end of the scaling test, because a failed check would leave that
    // test before its last line.
    Settings::instance()->setUiScale(1.0);
}

// Sends the drag to the spotlight itself, even where a child widget lies under the point. The way
// is cut into four moves, and the spotlight accepts or drops each one by itself, so a long drag
// may get part of the way.
void TstSpotlight::drag(const QPoint &from, const QPoint &to)
{
    QTest::mousePress(m_spotlight, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, m_spotlight->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         {});
        QCoreApplication::sendEvent(m_spotlight, &move);
    }
    QTest::mouseRelease(m_spotlight, Qt::LeftButton, {}, to);
}

void TstSpotlight::firstSpotIsACentredCircle()
{
    QCOMPARE(m_spotlight->geometry(), QRect(0, 0, 1920, 1080));
    // A tenth of the height three times over: 324 px across, centred.
    QCOMPARE(m_spotlight->spot(), QRect(798, 378, 324, 324));
    QVERIFY(m_spotlight->isCircle());
    // The ring adds 20 px on each side of the spot: 798 - 20 = 778, and 324 + 2 * 20 = 364 across.
    QCOMPARE(m_spotlight->ring()->geometry(), QRect(778, 358, 364, 364));
    QCOMPARE(m_spotlight->opacity(), 255);
    QCOMPARE(m_spotlight->overlay()->backgroundColor(), QColor(0, 0, 0, 255));

    // What the class sees: black, a grey band 20 px wide, and the hole.
    const QImage shot = m_spotlight->grab().toImage();
    QCOMPARE(shot.pixelColor(100, 100), QColor(0, 0, 0));
    QCOMPARE(qAlpha(shot.pixel(960, 540)), 0);
    // The three points on the middle row step outwards across the spot's left edge at 798: column
    // 808 is inside the hole, 788 is in the grey band from 778 to 797, and 768 is beyond it.
    QCOMPARE(qAlpha(shot.pixel(798 + 10, 540)), 0);
    QCOMPARE(shot.pixelColor(798 - 10, 540), QColor(Qt::gray));
    QCOMPARE(shot.pixelColor(798 - 30, 540), QColor(0, 0, 0));
    // The ring is a disc: its square's corner is black.
    QCOMPARE(shot.pixelColor(780, 360), QColor(0, 0, 0));
}

void TstSpotlight::dragInsideSizesTheSpot_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("spot");
    // The distance from the centre to the pointer becomes the radius: 1010 - 960 = 50 gives 100
    // across, starting at 960 - 50 = 910 and 540 - 50 = 490.
    QTest::newRow("50 px from the centre gives a spot 100 across")
        << QPoint(1010, 540) << QRect(910, 490, 100, 100);
    QTest::newRow("a point above counts its distance too") << QPoint(960, 400) << QRect(820, 400, 280, 280);
    // The distance of 940 would give 1880 across. It is cut to the screen's height of 1080, which
    // puts the left edge at 960 - 540 = 420.
    QTest::newRow("never wider than the shorter screen side")
        << QPoint(1900, 540) << QRect(420, 0, 1080, 1080);
}

void TstSpotlight::dragInsideSizesTheSpot()
{
    QFETCH(QPoint, to);
    QFETCH(QRect, spot);
    drag(QPoint(960, 540), to);
    QCOMPARE(m_spotlight->spot(), spot);
    QVERIFY(m_spotlight->isCircle());
}

void TstSpotlight::dragOutsideMovesTheSpot_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("a drag on the dark area moves the spot with it") << QPoint(200, 50) << QPoint(200, 50);
    // The ring's left edge would go to 778 + 1200 = 1978, past the last column at 1919.
    QTest::newRow("a step that would take the ring off the right is dropped")
        << QPoint(1200, 0) << QPoint(0, 0);
    // The spot's left edge ends at 798 - 900 = -102, which is allowed, unlike leaving on the
    // right.
    QTest::newRow("the spot may go partly off the left") << QPoint(-900, 0) << QPoint(-900, 0);
    QTest::newRow("a step that would take the buttons off the bottom is dropped")
        << QPoint(0, 600) << QPoint(0, 0);
}

void TstSpotlight::dragOutsideMovesTheSpot()
{
    QFETCH(QPoint, by);
    QFETCH(QPoint, moved);
    const QRect before = m_spotlight->spot();
    // One step, so a dropped step moves nothing.
    const QPoint from(1500, 100);
    QTest::mousePress(m_spotlight, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + by, m_spotlight->mapToGlobal(from + by), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_spotlight, &move);
    QTest::mouseRelease(m_spotlight, Qt::LeftButton, {}, from + by);
    QCOMPARE(m_spotlight->spot(), before.translated(moved));
    QCOMPARE(m_spotlight->spot().size(), before.size());
}

void TstSpotlight::buttonsGoLeftNearTheRightEdge()
{
    QRect ring = m_spotlight->ring()->geometry();
    // Beside the ring on its right: ring right + 15, around the ring's middle row (539).
    QCOMPARE(m_spotlight->closeButton()->geometry(), QRect(ring.right() + 15, 539 - 40, 40, 40));
    // Each lower button starts 10 px after the last row of the one above: 538 + 10 = 548, and that
    // button's last row is 587.
    QCOMPARE(m_spotlight->shapeButton()->pos(), QPoint(ring.right() + 15, 538 + 10));
    QCOMPARE(m_spotlight->settingsButton()->pos(), QPoint(ring.right() + 15, 587 + 10));
    drag(QPoint(100, 100), QPoint(1000, 100));
    ring = m_spotlight->ring()->geometry();
    // The drag of 900 px is accepted in full, 778 + 900 = 1678, although the ring's right part now
    // hangs over the screen's edge. Only a ring wholly past the edge is refused.
    QCOMPARE(ring.left(), 1678);
    // There is no room left on the right, so the column changes sides: a 40 px button and the 15
    // px gap before the ring's left edge, at x = 1623.
    QCOMPARE(m_spotlight->closeButton()->pos(), QPoint(ring.left() - 40 - 15, 539 - 40));
}

void TstSpotlight::squareSpotIsCutSquare()
{
    QTest::mouseClick(m_spotlight->shapeButton(), Qt::LeftButton);
    QVERIFY(!m_spotlight->isCircle());
    const QImage shot = m_spotlight->grab().toImage();
    // The spot's corner is open and the ring's corner grey.
    QCOMPARE(qAlpha(shot.pixel(800, 380)), 0);
    QCOMPARE(shot.pixelColor(780, 360), QColor(Qt::gray));
    // A press on the ring's corner lies inside a square spot: it sizes the spot.
    drag(QPoint(780, 360), QPoint(1060, 540));
    // The size comes from the distance to the centre and not from the way dragged: 1060 - 960 =
    // 100 gives 200 across, though the pointer travelled 280 px.
    QCOMPARE(m_spotlight->spot(), QRect(860, 440, 200, 200));
    QTest::mouseClick(m_spotlight->shapeButton(), Qt::LeftButton);
    QVERIFY(m_spotlight->isCircle());
}

void TstSpotlight::darknessBarSetsTheOpacity()
{
    CustomWidget *bar = m_spotlight->darknessBar();
    QVERIFY(!bar->isVisible());
    QTest::mouseClick(m_spotlight->settingsButton(), Qt::LeftButton);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->size(), QSize(300, 44));
    const QRect settings = m_spotlight->settingsButton()->geometry();
    // The bar is 44 px high and the button 40, so starting 2 px higher centres it on the button.
    QCOMPARE(bar->pos(), QPoint(settings.right() + 10, settings.top() - 2));
    auto *lighter = bar->findChild<CustomWidget *>(QStringLiteral("lighter"));
    auto *darker = bar->findChild<CustomWidget *>(QStringLiteral("darker"));
    QVERIFY(lighter && darker);
    // Steps of a tenth of the range, never below 1.
    for (int click = 0; click < 12; ++click)
        QTest::mouseClick(lighter, Qt::LeftButton);
    QCOMPARE(m_spotlight->slider()->value(), 1);
    QCOMPARE(m_spotlight->opacity(), 1);
    // The opacity is used directly as the alpha of the black overlay.
    QCOMPARE(m_spotlight->overlay()->backgroundColor(), QColor(0, 0, 0, 1));
    // Almost transparent now.
    QVERIFY(qAlpha(m_spotlight->grab().toImage().pixel(100, 100)) <= 1);
    QTest::mouseClick(darker, Qt::LeftButton);
    // One step up from the stop counts from 1 and not from 0.
    QCOMPARE(m_spotlight->opacity(), 1 + m_spotlight->slider()->getStep());
    QTest::mouseClick(m_spotlight->settingsButton(), Qt::LeftButton);
    QVERIFY(!bar->isVisible());
}

void TstSpotlight::pressOnTheBarChangesNothingElse()
{
    QTest::mouseClick(m_spotlight->settingsButton(), Qt::LeftButton);
    CustomWidget *bar = m_spotlight->darknessBar();
    const QRect before = m_spotlight->spot();
    const QPoint onBar = bar->geometry().center();
    // The drag starts on the bar and ends far below it. As the events go straight to the
    // spotlight, it has to notice by itself that the press was on the bar and ignore the rest of
    // the drag too.
    drag(onBar, onBar + QPoint(0, 300));
    QVERIFY(bar->isVisible());
    QCOMPARE(m_spotlight->spot(), before);
    // A press elsewhere hides the bar and starts a drag at once.
    drag(QPoint(100, 100), QPoint(150, 100));
    QVERIFY(!bar->isVisible());
    // The press that hides the bar is not used up by that; the same drag moves the spot by its
    // full 50 px.
    QCOMPARE(m_spotlight->spot(), before.translated(50, 0));
}

void TstSpotlight::reopeningStartsAgain()
{
    // Size, shape and darkness are all changed first, so that each check after reopening proves a
    // reset.
    drag(QPoint(960, 540), QPoint(1010, 540));
    QTest::mouseClick(m_spotlight->shapeButton(), Qt::LeftButton);
    m_spotlight->slider()->setValue(100);
    // Escape works in the spotlight's own window.
    m_spotlight->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_spotlight));
    QTest::keyClick(m_spotlight, Qt::Key_Escape);
    QVERIFY(!m_spotlight->isVisible());
    m_spotlight->showSpotlight();
    QVERIFY(m_spotlight->isVisible());
    QCOMPARE(m_spotlight->spot(), QRect(798, 378, 324, 324));
    QVERIFY(m_spotlight->isCircle());
    QCOMPARE(m_spotlight->opacity(), 255);
    // The slider has to go back together with the opacity, or the bar would show a value that is
    // not in use.
    QCOMPARE(m_spotlight->slider()->value(), 255);
}

void TstSpotlight::scaleSizesButtonsAndRing()
{
    Settings::instance()->setUiScale(2.0);
    // The spotlight is already open, so it is the signal that makes it lay itself out for the new
    // scale.
    emit Settings::instance()->scaleUpdateRequest();
    QCOMPARE(m_spotlight->closeButton()->size(), QSize(80, 80));
    // The band doubles to 40 px while the spot stays 324 across: 798 - 40 = 758, and 324 + 80 =
    // 404.
    QCOMPARE(m_spotlight->ring()->geometry(), QRect(758, 338, 404, 404));
    // The ring's last column is 758 + 403 = 1161, and the gap of 15 has become 30. The 80 px
    // button still ends right above the middle row 539.
    QCOMPARE(m_spotlight->closeButton()->pos(), QPoint(758 + 403 + 30, 539 - 80));
}

QTEST_MAIN(TstSpotlight)
#include "tst_spotlight.moc"
