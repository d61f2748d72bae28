// The screen wrap on a 1920 x 1080 screen: its buttons, dragging the picture aside and restoring
// it, drawing a new home rectangle over a still of the screen, and choosing another picture.
#include "isolatedfolders.h"

#include "app/settings/settings.h"
#include "tools/presentation/screenwrap.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each test gets its own ScreenWrap, made and opened by init() and deleted by cleanup(), so no
// moved picture or new home rectangle carries over to the next test. The main window and the
// temporary folder last for the whole run.
class TstScreenWrap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonsStandAboveTheLowerRightCorner_data();
    void buttonsStandAboveTheLowerRightCorner();
    void coversTheScreenWithItsPicture();
    void draggedPictureComesBackWithRestore();
    void restorePlaceAtHomeStartsADrag();
    void newHomeRectangle_data();
    void newHomeRectangle();
    void stillOfTheScreenShowsWhileSelecting();
    void anotherPictureLastsUntilTheNextOpening();
    void closeButtonHidesTheWrap();

private:
    void drag(const QPoint &from, const QPoint &to);

    QWidget m_window;
    ScreenWrap *m_wrap = nullptr;
    QTemporaryDir m_files;
};

void TstScreenWrap::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_files.isValid());
    // Every expected rectangle below is worked out for this screen. On another size the run stops
    // here, since QtTest runs no test after a failed initTestCase().
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    m_window.resize(800, 600);
    Settings::instance()->setMainWindow(&m_window);
    m_window.show();
}

void TstScreenWrap::init()
{
    m_wrap = new ScreenWrap(&m_window);
    m_wrap->showScreenWrap();
    QVERIFY(QTest::qWaitForWindowExposed(m_wrap));
}

void TstScreenWrap::cleanup()
{
    delete m_wrap;
    // A failed check returns from its test at once, so the scale is put back here, where it is
    // reached after a failure too. Otherwise the 200 % row could change the sizes in later tests.
    Settings::instance()->setUiScale(1.0);
}

// Plays a whole left-button drag in the wrap's own coordinates: press, four moves, release. Each
// move is delivered directly and handled before the next one is built.
void TstScreenWrap::drag(const QPoint &from, const QPoint &to)
{
    QTest::mousePress(m_wrap, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing makes the fourth move land exactly on the end point. For a
        // distance of 919 the other order would give 230 * 4 = 920, as QPoint rounds after a
        // division, and the drag would overshoot by a pixel.
        const QPoint at = from + (to - from) * step / 4;
        // The move reports no button change but the left button as held, which is how a drag
        // differs from plain hovering.
        QMouseEvent move(QEvent::MouseMove, at, m_wrap->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_wrap, &move);
    }
    QTest::mouseRelease(m_wrap, Qt::LeftButton, {}, to);
}

void TstScreenWrap::buttonsStandAboveTheLowerRightCorner_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("x");
    QTest::addColumn<QList<int>>("tops");
    // The tops lie 50 px apart, a 40 px button and a 10 px gap. The lowest button covers the rows
    // 930 to 969. The second row doubles every distance as well as the side.
    QTest::newRow("40 px at W - 65 at 100 %")
        << 1.0 << 40 << 1920 - 65 << QList<int>{1080 - 300, 1080 - 250, 1080 - 200, 1080 - 150};
    QTest::newRow("80 px at W - 130 at 200 %")
        << 2.0 << 80 << 1920 - 130 << QList<int>{1080 - 600, 1080 - 500, 1080 - 400, 1080 - 300};
}

void TstScreenWrap::buttonsStandAboveTheLowerRightCorner()
{
    QFETCH(double, scale);
    QFETCH(int, side);
    QFETCH(int, x);
    QFETCH(QList<int>, tops);
    Settings::instance()->setUiScale(scale);
    // init() has already opened the wrap at 100 %, so it is opened again with the row's scale in
    // force.
    m_wrap->showScreenWrap();
    // The list runs from the top button to the lowest and must keep the order of the tops column,
    // because both are read with the same index.
    const QList<QRect> buttons = {m_wrap->restoreRect(), m_wrap->resizeRect(), m_wrap->settingsRect(),
                                  m_wrap->closeRect()};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons.at(i), QRect(x, tops.at(i), side, side));
    QCOMPARE(m_wrap->buttonIcon().size(), QSize(side, side));
}

void TstScreenWrap::coversTheScreenWithItsPicture()
{
    QCOMPARE(m_wrap->geometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(m_wrap->picture().size(), QSize(1920, 1080));
    QCOMPARE(m_wrap->savedGeometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(m_wrap->pictureRect(), QRect(0, 0, 1920, 1080));
    QVERIFY(!m_wrap->isMoved());
    const QImage shot = m_wrap->grab().toImage();
    // At home the picture starts at (0, 0), so a pixel of the wrap and the same pixel of the
    // picture must be equal.
    QCOMPARE(shot.pixel(300, 300), m_wrap->picture().toImage().pixel(300, 300));
    // The restore button shows only once the picture has left home.
    const QRect restore = m_wrap->restoreRect();
    QCOMPARE(shot.pixel(restore.center()), m_wrap->picture().toImage().pixel(restore.center()));
    QVERIFY(shot.pixel(m_wrap->closeRect().center()) !=
            m_wrap->picture().toImage().pixel(m_wrap->closeRect().center()));
}

void TstScreenWrap::draggedPictureComesBackWithRestore()
{
    // The press lies well away from the button column, so it takes hold of the picture.
    drag(QPoint(500, 500), QPoint(700, 500));
    QVERIFY(m_wrap->isMoved());
    QCOMPARE(m_wrap->pictureRect(), QRect(200, 0, 1920, 1080));
    const QImage moved = m_wrap->grab().toImage();
    // The picture now starts at x = 200. Column 100 lies in the strip it has left, where the wrap
    // paints nothing and stays transparent.
    QCOMPARE(qAlpha(moved.pixel(100, 300)), 0);
    // Column 300 of the wrap shows column 300 - 200 = 100 of the picture.
    QCOMPARE(moved.pixel(300, 300), m_wrap->picture().toImage().pixel(100, 300));
    const QRect restore = m_wrap->restoreRect();
    // Taking off the 200 px shift gives the picture's pixel that would show here without a button.
    // A different colour means that the restore button is drawn now.
    QVERIFY(moved.pixel(restore.center()) !=
            m_wrap->picture().toImage().pixel(restore.center() - QPoint(200, 0)));

    QTest::mouseClick(m_wrap, Qt::LeftButton, {}, restore.center());
    QVERIFY(!m_wrap->isMoved());
    QCOMPARE(m_wrap->pictureRect(), QRect(0, 0, 1920, 1080));
}

// While the picture is at home the restore button must not take presses either: a press on its
// place drags the picture like one anywhere else on it.
void TstScreenWrap::restorePlaceAtHomeStartsADrag()
{
    const QPoint restore = m_wrap->restoreRect().center();
    drag(restore, restore + QPoint(-100, 0));
    QVERIFY(m_wrap->isMoved());
    QCOMPARE(m_wrap->pictureRect(), QRect(-100, 0, 1920, 1080));
}

void TstScreenWrap::newHomeRectangle_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("home");
    // The width is the plain difference of the two points, 600 - 100 = 500, so the end point's own
    // column is left out.
    QTest::newRow("a drag from top left to bottom right")
        << QPoint(100, 200) << QPoint(600, 500) << QRect(100, 200, 500, 300);
    QTest::newRow("the same drag backwards gives the same rectangle")
        << QPoint(600, 500) << QPoint(100, 200) << QRect(100, 200, 500, 300);
    // Here the last column and row count as the screen's edge: 1920 - 1000 = 920 and 1080 - 600 =
    // 480, where the plain differences would be 919 and 479.
    QTest::newRow("a drag to the last pixel reaches the screen's edge")
        << QPoint(1000, 600) << QPoint(1919, 1079) << QRect(1000, 600, 920, 480);
    QTest::newRow("a click without movement keeps the home rectangle")
        << QPoint(400, 400) << QPoint(400, 400) << QRect(0, 0, 1920, 1080);
}

void TstScreenWrap::newHomeRectangle()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, home);
    // The picture is moved off home first, so that the later check of isMoved() shows that
    // choosing a new home clears the move.
    drag(QPoint(500, 500), QPoint(550, 500));
    // The press hides the wrap while it takes the still, so its release goes elsewhere.
    QTest::mousePress(m_wrap, Qt::LeftButton, {}, m_wrap->resizeRect().center());
    QVERIFY(m_wrap->isSelecting());
    // The wrap is selecting as soon as the press returns but is still hidden. The drag has to wait
    // until it is back on the screen.
    QTRY_VERIFY_WITH_TIMEOUT(m_wrap->isVisible(), 10000);
    drag(from, to);
    QVERIFY(!m_wrap->isSelecting());
    QVERIFY(!m_wrap->isMoved());
    QCOMPARE(m_wrap->savedGeometry(), home);
    QCOMPARE(m_wrap->pictureRect(), home);
    // The picture is shown there, squeezed into it.
    const QImage shot = m_wrap->grab().toImage();
    // The whole picture is scaled without keeping its proportions, as the wrap is expected to do.
    // For the home at (100, 200) the pixel compared is (105, 205) of the wrap and (5, 5) of the
    // scaled copy.
    const QImage expected = m_wrap->picture().scaled(home.size(), Qt::IgnoreAspectRatio).toImage();
    QCOMPARE(shot.pixel(home.topLeft() + QPoint(5, 5)), expected.pixel(5, 5));
}

void TstScreenWrap::stillOfTheScreenShowsWhileSelecting()
{
    // A green window lies under the wrap; the still shows it where it is, not the wrap's picture.
    QWidget below;
    below.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    below.setStyleSheet(QStringLiteral("background: rgb(0, 200, 0);"));
    below.setGeometry(50, 60, 300, 200);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    // The green window was shown last and may lie on top. With the wrap raised over it, the still
    // can show green only if the wrap is out of the way while it is taken.
    m_wrap->raise();
    QTest::mousePress(m_wrap, Qt::LeftButton, {}, m_wrap->resizeRect().center());
    QVERIFY(m_wrap->isSelecting());
    QTRY_VERIFY_WITH_TIMEOUT(m_wrap->isVisible() && !m_wrap->screenPicture().isNull(), 10000);
    const QImage still = m_wrap->screenPicture().toImage();
    QCOMPARE(still.size(), QSize(1920, 1080));
    // The green window covers the columns 50 to 349 and the rows 60 to 259, so this point is well
    // inside it.
    QCOMPARE(still.pixelColor(150, 150), QColor(0, 200, 0));
    QCOMPARE(m_wrap->grab().toImage().pixelColor(150, 150), QColor(0, 200, 0));
}

void TstScreenWrap::anotherPictureLastsUntilTheNextOpening()
{
    // The size differs from the screen's, so the size of picture() alone tells which of the two
    // pictures is in use.
    QImage blue(64, 48, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    const QString file = m_files.filePath(QStringLiteral("blue.png"));
    QVERIFY(blue.save(file));
    // The file dialog takes the name as a user types it and accepts.
    bool answered = false;
    QTimer answer;
    // The click on the settings button returns only after the dialog is closed, so the answer must
    // come from inside the dialog's event loop. The timer ticks there and passes over ticks that
    // find no file dialog.
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select image"));
        // This is the object name of the name field in Qt's own widget dialog; a native dialog has
        // no such child.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(file);
        QTest::keyClick(name, Qt::Key_Return);
        answered = true;
        answer.stop();
    });
    answer.start();
    QTest::mouseClick(m_wrap, Qt::LeftButton, {}, m_wrap->settingsRect().center());
    QVERIFY(answered);
    QCOMPARE(m_wrap->picture().size(), QSize(64, 48));
    // The point lies far outside 64 x 48, so blue here shows that the picture was stretched and
    // not drawn at its own size.
    QCOMPARE(m_wrap->grab().toImage().pixelColor(300, 300), QColor(0, 0, 255));

    // Closing and opening the same object must drop the chosen file and take a picture of the
    // screen again.
    m_wrap->closeScreenWrap();
    m_wrap->showScreenWrap();
    QCOMPARE(m_wrap->picture().size(), QSize(1920, 1080));
    QCOMPARE(m_wrap->pictureRect(), QRect(0, 0, 1920, 1080));
}

void TstScreenWrap::closeButtonHidesTheWrap()
{
    QTest::mouseClick(m_wrap, Qt::LeftButton, {}, m_wrap->closeRect().center());
    QVERIFY(!m_wrap->isVisible());
}

QTEST_MAIN(TstScreenWrap)
#include "tst_screenwrap.moc"
