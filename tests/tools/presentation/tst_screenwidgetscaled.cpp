// The screen area picker on a screen with a device pixel ratio of 1.5 (the test runs with
// QT_SCALE_FACTOR=1.5 on a 1920 x 1200 X screen): what is drawn in the picker's coordinates is
// cut at the screen's device pixels.
#include "isolatedfolders.h"
#include "screenpattern.h"

#include "app/settings/settings.h"
#include "tools/presentation/screenwidget.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// Checks that an area drawn in the picker's logical coordinates is cut from the matching device
// pixels when the two differ by 1.5. The tests compare with a grab of the same screen, taken
// before the picker appears, instead of with the pattern's colours. Each test owns its picker on
// the stack and only shares the windows shown by initTestCase(). The finished pictures are
// expected to carry a ratio of 1 / 1.5, the inverse of the screen's.
class TstScreenWidgetScaled : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mapToDevicePixels_data();
    void mapToDevicePixels();
    void rectangleIsCutAtDevicePixels();
    void freeHandIsCutAtDevicePixels();
    void wholeScreenHasAllItsDevicePixels();

private:
    QImage nativeScreen() const;

    QWidget m_window;
    ScreenPattern *m_pattern = nullptr;
};

void TstScreenWidgetScaled::initTestCase()
{
    initProgramSettings();
    QScreen *screen = QGuiApplication::primaryScreen();
    // Qt reads the scale factor from the environment when the application starts, so it cannot be
    // set here; without it the run ends at this line.
    QCOMPARE(screen->devicePixelRatio(), 1.5);
    QCOMPARE(screen->geometry(), QRect(0, 0, 1280, 800));
    m_window.resize(400, 300);
    Settings::instance()->setMainWindow(&m_window);
    m_window.show();
    m_pattern = new ScreenPattern(screen->geometry());
    QVERIFY(m_pattern->showAndWait());
}

// The screen as the X server holds it, 1920 x 1200.
QImage TstScreenWidgetScaled::nativeScreen() const
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Window 0 is the whole screen. The size is given in logical pixels, and the picture has 1280
    // * 1.5 = 1920 by 800 * 1.5 = 1200. Call this before a picker is shown, or its veil becomes
    // part of the reference.
    return screen->grabWindow(0, 0, 0, 1280, 800).toImage();
}

void TstScreenWidgetScaled::mapToDevicePixels_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("mapped");
    QTest::newRow("(10, 10) to (109, 59) is cut at (15, 15), 150 x 75")
        << QRect(QPoint(10, 10), QPoint(109, 59)) << QRect(15, 15, 150, 75);
    // 4.5, 7.5, 10.5 and 13.5 become 4, 7, 10 and 13. Position and size are rounded separately, so
    // the mapped right end is 4 + 10 = 14, although (3 + 7) * 1.5 is 15.
    QTest::newRow("odd values are rounded down") << QRect(3, 5, 7, 9) << QRect(4, 7, 10, 13);
    QTest::newRow("the whole screen") << QRect(0, 0, 1280, 800) << QRect(0, 0, 1920, 1200);
}

void TstScreenWidgetScaled::mapToDevicePixels()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, mapped);
    ScreenWidget picker;
    QCOMPARE(picker.mapToDevicePixels(rect), mapped);
}

void TstScreenWidgetScaled::rectangleIsCutAtDevicePixels()
{
    const QImage screen = nativeScreen();
    QCOMPARE(screen.size(), QSize(1920, 1200));
    ScreenWidget picker;
    picker.setGeometry(QGuiApplication::primaryScreen()->geometry());
    QSignalSpy pictures(&picker, &ScreenWidget::newScreenshot);
    picker.makeScreenshot(ScreenWidget::ST_RECT);
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::mousePress(&picker, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPoint(109, 59), picker.mapToGlobal(QPoint(109, 59)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(&picker, &move);
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(109, 59));
    // The selection itself stays in logical coordinates; only the cut is scaled.
    QCOMPARE(picker.selection(), QRect(QPoint(10, 10), QPoint(109, 59)));
    QTest::mousePress(&picker, Qt::LeftButton, {}, picker.acceptButton().center());
    QVERIFY(pictures.wait(20000));
    const QPixmap picture = pictures.first().first().value<QPixmap>();
    // 100 x 50 logical pixels become 150 x 75. Multiplied by the ratio checked below, they give
    // 100 x 50 again.
    QCOMPARE(picture.size(), QSize(150, 75));
    // Shown at the size it was drawn at: the page sizes an image by its pixels times this ratio.
    QCOMPARE(picture.devicePixelRatio(), 1.0 / 1.5);
    // QImage's comparison takes the format into account, so both are brought to RGB32.
    QImage cut = picture.toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected = screen.copy(15, 15, 150, 75).convertToFormat(QImage::Format_RGB32);
    // The ratio was checked above; set to 1 on both sides, it leaves only the pixels to compare.
    cut.setDevicePixelRatio(1);
    expected.setDevicePixelRatio(1);
    QCOMPARE(cut, expected);
}

void TstScreenWidgetScaled::freeHandIsCutAtDevicePixels()
{
    const QImage screen = nativeScreen();
    ScreenWidget picker;
    picker.setGeometry(QGuiApplication::primaryScreen()->geometry());
    QSignalSpy pictures(&picker, &ScreenWidget::newScreenshot);
    picker.makeScreenshot(ScreenWidget::ST_SELECTED);
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::mousePress(&picker, Qt::LeftButton, {}, QPoint(100, 100));
    // The trace ends at the lower left corner and is not led back to the start, yet the middle of
    // the area still has to be filled.
    for (const QPoint &at : {QPoint(300, 100), QPoint(300, 200), QPoint(100, 200)}) {
        QMouseEvent move(QEvent::MouseMove, at, picker.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&picker, &move);
    }
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(100, 200));
    QVERIFY(pictures.wait(20000));
    const QImage cut = pictures.first().first().value<QPixmap>().toImage();
    QCOMPARE(cut.size(), QSize(300, 150));
    // The cut starts at 100 * 1.5 = 150 in both directions, so its pixel (150, 75) is the screen's
    // (300, 225).
    QCOMPARE(cut.pixel(150, 75), screen.pixel(150 + 150, 150 + 75));
}

void TstScreenWidgetScaled::wholeScreenHasAllItsDevicePixels()
{
    // Gets no geometry, since a capture of the whole screen does not depend on where the picker
    // stands.
    ScreenWidget picker;
    QSignalSpy pictures(&picker, &ScreenWidget::newScreenshot);
    picker.makeScreenshot(ScreenWidget::ST_DESKTOP);
    QVERIFY(pictures.wait(20000));
    const QPixmap picture = pictures.first().first().value<QPixmap>();
    QCOMPARE(picture.size(), QSize(1920, 1200));
    QCOMPARE(picture.devicePixelRatio(), 1.0 / 1.5);
}

QTEST_MAIN(TstScreenWidgetScaled)
#include "tst_screenwidgetscaled.moc"
