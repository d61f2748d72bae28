// The corner handle that resizes its window, and the file-load progress window.
#include "widgets/customresizer.h"
#include "app/mainwindow/fileloadprogress.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Every case builds a bare QWidget and puts the widget under test on it as a child, so no main
// window is needed. The cases share only the Settings singleton, which lives from initTestCase()
// to cleanupTestCase().
class TstShellWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void handleSitsInTheBottomRightCorner();
    void draggingResizesTheWindow_data();
    void draggingResizesTheWindow();
    void realDragResizesTheWindow();
    void loadProgressShowsThePath_data();
    void loadProgressShowsThePath();
    void loadProgressCountsThePages_data();
    void loadProgressCountsThePages();
    void loadProgressCancelsOnce();

private:
    // Held by pointer so that it is made in initTestCase(). It goes with the test object, after
    // cleanupTestCase() has destroyed Settings.
    std::unique_ptr<IsolatedFolders> m_folders;
};

void TstShellWidgets::initTestCase()
{
    // The folders are applied before the first Settings::instance() call here, so the singleton is
    // made with them already in place.
    m_folders = std::make_unique<IsolatedFolders>();
    m_folders->apply();
    Settings::instance();
}

void TstShellWidgets::cleanupTestCase()
{
    Settings::destroyInstance();
}

void TstShellWidgets::handleSitsInTheBottomRightCorner()
{
    QWidget window;
    window.resize(500, 450);
    CustomResizer handle(&window);
    QCOMPARE(handle.size(), QSize(30, 30));
    // The handle's own size is taken off the window's: 500 - 30 = 470 and 450 - 30 = 420.
    QCOMPARE(handle.pos(), QPoint(470, 420));
    QCOMPARE(handle.cursor().shape(), Qt::SizeFDiagCursor);
    QVERIFY(!handle.icon().isNull());

    // The handle does not watch its parent: it is put back when asked.
    window.resize(300, 200);
    QCOMPARE(handle.pos(), QPoint(470, 420));
    handle.updateResizerPos();
    QCOMPARE(handle.pos(), QPoint(270, 170));
    window.resize(320, 220);
    // Setting the minimum also puts the handle back in its corner, without updateResizerPos(): 320
    // - 30 = 290 and 220 - 30 = 190.
    handle.setMinimumParentSize(QPoint(100, 100));
    QCOMPARE(handle.pos(), QPoint(290, 190));
}

void TstShellWidgets::draggingResizesTheWindow_data()
{
    QTest::addColumn<QSize>("ratio"); // width to height; empty for none
    QTest::addColumn<QPoint>("minimum");
    QTest::addColumn<QPoint>("cursor"); // from the window's top-left corner
    QTest::addColumn<QSize>("size");
    // The height limits here: 300 * 500 / 450 gives 333 after dropping the fraction, which is less
    // than the 600 of the cursor.
    QTest::newRow("the clock's ratio narrows a wide drag")
        << QSize(500, 450) << QPoint(300, 270) << QPoint(600, 300) << QSize(333, 300);
    // The width limits here: 400 * 450 / 500 = 360, which is less than the 600 of the cursor.
    QTest::newRow("the clock's ratio lowers a tall drag")
        << QSize(500, 450) << QPoint(300, 270) << QPoint(400, 600) << QSize(400, 360);
    // Both 200s lie under the minimum. 300 * 450 / 500 = 270, so the minimum itself keeps the
    // ratio and no further correction shows in the result.
    QTest::newRow("a small drag stops at the minimum, which has the ratio")
        << QSize(500, 450) << QPoint(300, 270) << QPoint(200, 200) << QSize(300, 270);
    // Negative offsets must not reach the window as a size; each side is raised to its minimum.
    QTest::newRow("a drag above and left of the corner gives the minimum")
        << QSize() << QPoint(120, 80) << QPoint(-50, -70) << QSize(120, 80);
    QTest::newRow("without a ratio the cursor decides")
        << QSize() << QPoint(10, 10) << QPoint(640, 210) << QSize(640, 210);
}

void TstShellWidgets::draggingResizesTheWindow()
{
    QFETCH(QSize, ratio);
    QFETCH(QPoint, minimum);
    QFETCH(QPoint, cursor);
    QFETCH(QSize, size);
    QWidget window;
    window.setGeometry(50, 60, 500, 450);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CustomResizer handle(&window);
    // The rows without a ratio pass QSize(), which is -1 by -1 and so not valid; the handle then
    // keeps the state it was constructed with.
    if (ratio.isValid())
        handle.setRatio(ratio.width(), ratio.height());
    handle.setMinimumParentSize(minimum);
    // The expected size follows from where the real cursor stands relative to the window, so the
    // cursor has to be placed before the signal goes out. The point carried by moveRequest is the
    // same (1, 1) for every row and does not decide the result.
    QCursor::setPos(window.mapToGlobal(QPoint(0, 0)) + cursor);
    emit handle.moveRequest(QPoint(1, 1));
    QCOMPARE(window.size(), size);
    // The handle has followed the new corner by itself; nothing here calls updateResizerPos().
    QCOMPARE(handle.pos(), QPoint(size.width() - 30, size.height() - 30));
}

void TstShellWidgets::realDragResizesTheWindow()
{
    QWidget window;
    window.setGeometry(50, 60, 400, 300);
    // The window owns the handle and deletes it, so it is not put on the stack here.
    CustomResizer *handle = new CustomResizer(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    // A drag as the window system delivers it: the cursor moves, the handle gets the moves.
    const QPoint start = handle->mapToGlobal(QPoint(15, 15));
    const QPoint end = window.mapToGlobal(QPoint(520, 380));
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing makes the last step land exactly on the end point. From
        // (385, 285) to (520, 380) in the window the way is (135, 95), so step 4 adds (540, 380) /
        // 4 = (135, 95).
        const QPoint global = start + (end - start) * step / 4;
        QCursor::setPos(global);
        // A move has no button that caused it, hence NoButton, while the held button is given in
        // the buttons argument. The local position is worked out anew in each step because the
        // handle travels with the window's corner.
        QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(end));
    // The corner goes to the cursor itself: the press was 15 pixels inside the handle, yet that
    // offset is not added to the size.
    QCOMPARE(window.size(), QSize(520, 380));
    QCOMPARE(handle->pos(), QPoint(490, 350));
}

void TstShellWidgets::loadProgressShowsThePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("pathShown");
    QTest::newRow("a file path is shown under the message") << "/lessons/lesson.sorvel" << true;
    QTest::newRow("an empty path shows only the message") << QString() << false;
}

void TstShellWidgets::loadProgressShowsThePath()
{
    QFETCH(QString, path);
    QFETCH(bool, pathShown);
    QWidget window;
    FileLoadProgress *progress = new FileLoadProgress(&window);
    // Despite its parent the progress is a window of its own. That is why it can become visible
    // below while the parent is never shown.
    QVERIFY(progress->isWindow());
    QVERIFY(progress->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!progress->isVisible());
    // Giving the path is also what shows the window, even when the path is empty.
    progress->setFilePath(path);
    QVERIFY(progress->isVisible());
    auto *description = progress->findChild<QLabel *>(QStringLiteral("label_Description"));
    auto *caption = progress->findChild<QLabel *>(QStringLiteral("label_FilePath_Description"));
    auto *shown = progress->findChild<QLabel *>(QStringLiteral("label_FilePath"));
    // findChild() gives null for a name that is not there, so the pointers are checked before use.
    QVERIFY(description && caption && shown);
    QCOMPARE(description->text(), QStringLiteral("Loading .. please wait"));
    QVERIFY(description->isVisible());
    QCOMPARE(caption->isVisible(), pathShown);
    QCOMPARE(shown->isVisible(), pathShown);
    if (pathShown)
        QCOMPARE(shown->text(), path);
    // The colour group is named so that the result does not depend on whether the window is
    // active.
    QCOMPARE(description->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(progress->backgroundColor(), QColor(41, 45, 49));
}

void TstShellWidgets::loadProgressCountsThePages_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("maximum"); // of the bar; 0 is a busy bar
    QTest::addColumn<QString>("barText");
    QTest::addColumn<QString>("message");
    QTest::newRow("a known total fills the bar") << 120 << 10000 << 10000 << "Page 120 of 10000"
                                                 << "Loading .. please wait";
    // With a total of 0 the bar keeps the range 0 to 0, which QProgressBar draws as busy, so the
    // page number has to appear in the message instead.
    QTest::newRow("an unknown total keeps the bar busy and counts in the message")
        << 120 << 0 << 0 << QString() << "Loading .. please wait (page 120)";
    QTest::newRow("before the first page") << 0 << 0 << 0 << QString() << "Loading .. please wait (page 0)";
}

void TstShellWidgets::loadProgressCountsThePages()
{
    QFETCH(int, pages);
    QFETCH(int, total);
    QFETCH(int, maximum);
    QFETCH(QString, barText);
    QFETCH(QString, message);
    QWidget window;
    auto *progress = new FileLoadProgress(&window);
    progress->setFilePath(QStringLiteral("/lessons/long.sorvel"));
    QCOMPARE(progress->windowModality(), Qt::ApplicationModal);
    auto *bar = progress->findChild<QProgressBar *>(QStringLiteral("progressBar_Pages"));
    auto *description = progress->findChild<QLabel *>(QStringLiteral("label_Description"));
    QVERIFY(bar && description);
    // busy until the load tells how far it is
    QCOMPARE(bar->maximum(), 0);
    progress->setProgress(pages, total);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->text(), barText);
    // A busy bar has no meaningful value, so the value is compared only when the total is known.
    if (maximum > 0)
        QCOMPARE(bar->value(), pages);
    QCOMPARE(description->text(), message);
}

void TstShellWidgets::loadProgressCancelsOnce()
{
    QWidget window;
    auto *progress = new FileLoadProgress(&window);
    // This shows the window; without it the button would not be visible and could not be clicked
    // as a user would.
    progress->setFilePath(QString());
    QSignalSpy cancelled(progress, &FileLoadProgress::cancelRequested);
    auto *cancel = progress->findChild<QPushButton *>(QStringLiteral("pushButton_Cancel"));
    QVERIFY(cancel && cancel->isVisible() && cancel->isEnabled());
    QVERIFY(!progress->isCancelRequested());
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The click has disabled the button, but Escape goes to the window and is a second way to
    // cancel. The count of 1 shows that it does not emit the signal again.
    QTest::keyClick(progress, Qt::Key_Escape);
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(progress->isCancelRequested());
    QVERIFY(!cancel->isEnabled());
    auto *description = progress->findChild<QLabel *>(QStringLiteral("label_Description"));
    QCOMPARE(description->text(), QStringLiteral("Cancelling .. please wait"));
    // what the load tells afterwards leaves the message as it is
    progress->setProgress(10, 0);
    QCOMPARE(description->text(), QStringLiteral("Cancelling .. please wait"));
}

QTEST_MAIN(TstShellWidgets)
#include "tst_shellwidgets.moc"
