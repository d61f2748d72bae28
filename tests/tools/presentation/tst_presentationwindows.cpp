// The presentation tools as the board opens them: each mini-tool request makes its window once,
// over the main window, and shows the same one again; a screenshot reaches the page as one
// selected image and one undo step.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "tools/presentation/blackscreen.h"
#include "tools/presentation/calendar/calendar.h"
#include "tools/presentation/clock.h"
#include "tools/presentation/screenshot.h"
#include "tools/presentation/screenwrap.h"
#include "tools/presentation/shade.h"
#include "tools/presentation/spotlight.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

// The cases send requests through the shared ToolSelection object and look at what comes of them.
// A mini-tool number leads to a window that ViewController keeps under a name, and the
// addScreenshot signal leads to an image on the page of the current Board. Each case makes its own
// Board, but the controller and its tool windows stay for the whole run, so a window opened in one
// case is met again in a later one.
class TstPresentationWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void requestShowsOneWindowOverTheMainWindow_data();
    void requestShowsOneWindowOverTheMainWindow();
    void toolShadeCoversTheScreen();
    void screenshotBecomesOneSelectedImage();
    void nullScreenshotAddsNothing();

private:
    // Parent of the controller and of the tool windows. As a member it outlives each case's local
    // Board.
    QWidget m_main;
};

void TstPresentationWindows::initTestCase()
{
    initProgramSettings();
    m_main.resize(1000, 700);
    Settings::instance()->setMainWindow(&m_main);
    // The controller is created here with its parent; the cases then fetch the same object through
    // instance().
    ViewController::instanceWithParent(&m_main);
    m_main.show();
}

// name is the key the controller files the window under and className is the type it must really
// have. They are the same in each row but are checked separately.
void TstPresentationWindows::requestShowsOneWindowOverTheMainWindow_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::newRow("the black screen's dialog") << int(ToolSelection::MT_BLACKSCREEN) << "BlackScreen"
                                               << "BlackScreen";
    QTest::newRow("the spotlight") << int(ToolSelection::MT_SPOT_LIGHT) << "Spotlight"
                                   << "Spotlight";
    QTest::newRow("the clock") << int(ToolSelection::MT_CLOCK) << "Clock"
                               << "Clock";
    QTest::newRow("the screen wrap") << int(ToolSelection::MT_SCREEN_WRAP) << "ScreenWrap"
                                     << "ScreenWrap";
    QTest::newRow("the screenshot tool bar") << int(ToolSelection::MT_SCREENSHOT) << "Screenshot"
                                             << "Screenshot";
    QTest::newRow("the calendar") << int(ToolSelection::MT_CALENDAR) << "Calendar"
                                  << "Calendar";
    QTest::newRow("the board's own shade") << int(ToolSelection::MT_SHADE) << "Shade"
                                           << "Shade";
}

void TstPresentationWindows::requestShowsOneWindowOverTheMainWindow()
{
    QFETCH(int, tool);
    QFETCH(QString, name);
    QFETCH(QString, className);
    Board board;
    ViewController *controller = ViewController::instance();
    // Holds only if this tool hasn't been requested earlier in the run, so each tool may appear in
    // just one row, and cases that open a tool must come after this one.
    QVERIFY(!controller->toolWindow(name));
    ToolSelection::instance()->selectMiniTool(tool);
    QWidget *window = controller->toolWindow(name);
    QVERIFY(window);
    QCOMPARE(QString::fromLatin1(window->metaObject()->className()), className);
    QCOMPARE(window->parentWidget(), &m_main);
    QTRY_VERIFY(window->isVisible());

    // Closing only hides it; the next request shows the same window.
    window->close();
    QTRY_VERIFY(!window->isVisible());
    ToolSelection::instance()->selectMiniTool(tool);
    QCOMPARE(controller->toolWindow(name), window);
    QTRY_VERIFY(window->isVisible());
    // Counts this very window among the direct children: it still belongs to the main window and
    // was not taken out by closing.
    QCOMPARE(m_main.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).count(window), 1);
    window->close();
}

// Over the board the shade covers the main window from inside it, so that what opens later lies
// above it; over the desktop it covers the screen. The tile that showed it takes it away again.
void TstPresentationWindows::toolShadeCoversTheScreen()
{
    Board board;
    ToolSelection *tools = ToolSelection::instance();
    tools->selectMiniTool(ToolSelection::MT_SHADE);
    auto *shade = qobject_cast<Shade *>(ViewController::instance()->toolWindow(QStringLiteral("Shade")));
    QVERIFY(shade);
    QVERIFY(!shade->isDesktopMode());
    QVERIFY(!shade->isWindow());
    // As a child the shade uses the main window's coordinates, so it is compared with rect(). In
    // desktop mode it is a window of its own and is compared with the screen's global geometry.
    QCOMPARE(shade->geometry(), m_main.rect());
    QTRY_VERIFY(shade->isVisible());
    // The spy is set up after the first request, so it counts only the closing that the second
    // request causes.
    QSignalSpy closed(shade, &Shade::shadeClosed);
    tools->selectMiniTool(ToolSelection::MT_SHADE);
    QVERIFY(!shade->isVisible());
    QCOMPARE(closed.count(), 1);

    Settings::instance()->setDesktopMode(true);
    tools->selectMiniTool(ToolSelection::MT_SHADE);
    // The mode is needed only while the request is handled. It is set back before the checks,
    // since a failing one would return and leave desktop mode on for the cases that follow.
    Settings::instance()->setDesktopMode(false);
    QVERIFY(shade->isDesktopMode());
    QVERIFY(shade->isWindow());
    QCOMPARE(shade->geometry(), m_main.screen()->geometry());
    QTRY_VERIFY(shade->isVisible());
    shade->close();
}

void TstPresentationWindows::screenshotBecomesOneSelectedImage()
{
    Board board;
    BPage *page = board.page();
    // Taken before the signal, so the checks don't depend on what a new Board already contains.
    const int objects = page->objects().size();
    const int steps = board.commandCount();
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(QColor(200, 20, 20));
    // This is the signal the screenshot tool bar sends when a picture is ready. The checks follow
    // without waiting, so the image must be on the page by the time emit returns.
    emit ToolSelection::instance()->addScreenshot(picture);

    QCOMPARE(page->objects().size(), objects + 1);
    // New objects go to the end of the list, so the last one is the screenshot.
    auto *image = dynamic_cast<BImage *>(page->objects().last());
    QVERIFY(image);
    QCOMPARE(image->objectType(), int(ToolSelection::T_IMAGE));
    QCOMPARE(image->contentRect(), QRectF(0, 0, 40, 30));
    QCOMPARE(image->toImage().pixelColor(5, 5), QColor(200, 20, 20));
    // The new image is the whole selection; anything selected before is no longer part of it.
    QCOMPARE(board.controller->selection()->selectedObjects(), BObjectList({image}));
    QCOMPARE(board.commandCount(), steps + 1);

    // One undo has to take the image away and one redo has to bring it back, which shows that
    // adding and selecting it form a single step for the user.
    board.document->undoStack()->undo();
    QCOMPARE(page->objects().size(), objects);
    board.document->undoStack()->redo();
    QCOMPARE(page->objects().size(), objects + 1);
}

// A null image must leave the undo count alone as well as the page; otherwise the user would get
// an undo step that changes nothing.
void TstPresentationWindows::nullScreenshotAddsNothing()
{
    Board board;
    const int objects = board.page()->objects().size();
    const int steps = board.commandCount();
    emit ToolSelection::instance()->addScreenshot(QImage());
    QCOMPARE(board.page()->objects().size(), objects);
    QCOMPARE(board.commandCount(), steps);
}

QTEST_MAIN(TstPresentationWindows)
#include "tst_presentationwindows.moc"
