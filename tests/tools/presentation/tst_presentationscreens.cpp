// The tools that cover the screen when the board is on the second of two screens: they cover,
// place themselves on and take pictures of that screen alone. The cases run in a copy of this
// program on X servers that the test starts: one with two X screens, and one whose two monitors
// stand one below the other, so that the second screen starts further down than the first.
#include "isolatedfolders.h"
#include "screenpattern.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "tools/presentation/blackscreen.h"
#include "tools/presentation/bscreen.h"
#include "tools/presentation/screenshot.h"
#include "tools/presentation/screenwidget.h"
#include "tools/presentation/screenwrap.h"
#include "tools/presentation/spotlight.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {
// One program plays two parts, told apart by whether this environment variable is set. Started
// normally, it runs only copyOnTwoScreens, which starts an X server, reads the display number from
// it and runs the same program again on that display. The copy has the variable set, so init skips
// copyOnTwoScreens there and lets the real checks run against the second screen. What the copy
// prints and its exit code decide the result of the first process. In the copy, initTestCase must
// have put the window on the second screen before the checks, since the tools find their screen
// through it.
const char *const copyVariable = "LUMORA_PRESENTATION_SCREENS";

// An X server with no screen of its own but a dummy graphics card, whose monitors are laid out by
// hand.
const char *const dummyServerConfig = R"(Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 4000 3000
    EndSubSection
EndSection
)";

// Looks in the two usual driver folders for the file itself, since finding the Xorg program
// doesn't tell whether this driver is installed.
bool dummyDriverPresent()
{
    for (const char *folder : {"/usr/lib/xorg/modules/drivers", "/usr/lib64/xorg/modules/drivers"}) {
        if (QFile::exists(QString::fromLatin1(folder) + QStringLiteral("/dummy_drv.so")))
            return true;
    }
    return false;
}
} // namespace

class TstPresentationScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void copyOnTwoScreens_data();
    void copyOnTwoScreens();
    void blackScreenCoversTheWindowsScreen();
    void spotlightAndScreenWrapCoverTheWindowsScreen();
    void screenshotBarStandsOnTheWindowsScreen();
    void allScreensTakesOnlyTheWindowsScreen();
    void rectangleIsCutFromTheWindowsScreen();

private:
    // Runs the checks in a copy of this program on the display, which the server reported on its
    // standard output.
    void runCopy(QProcess &server, const QByteArray &display);
    // The servers: each tells the display it opened.
    void startTwoXScreens(QProcess &server, QByteArray &display);
    void startTwoMonitorsOneBelowTheOther(QProcess &server, const QTemporaryDir &folder, QByteArray &display);
    Screenshot *openBar();

    // False in the process that starts the servers, where m_second, m_window and m_pattern stay
    // empty.
    bool m_copy = false;
    // Belongs to QGuiApplication, so it is not deleted here.
    QScreen *m_second = nullptr;
    // Parent of the tools under test. It and the pattern live as long as the test object, so all
    // checks in the copy share them.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ScreenPattern> m_pattern;
    // The bar of the running case, made by openBar and deleted by cleanup. It is a child of
    // m_window, so it must be gone before the window is.
    Screenshot *m_bar = nullptr;
};

void TstPresentationScreens::initTestCase()
{
    m_copy = qEnvironmentVariableIsSet(copyVariable);
    if (!m_copy)
        return;
    QCOMPARE(QGuiApplication::screens().size(), 2);
    initProgramSettings();
    m_second = QGuiApplication::screens().at(1);
    // Two X screens can both start at (0, 0). Only different sizes then let a geometry check tell
    // the second from the first.
    QVERIFY(m_second->size() != QGuiApplication::screens().at(0)->size());
    m_pattern = std::make_unique<ScreenPattern>(m_second);
    QVERIFY(m_pattern->showAndWait());
    m_window = std::make_unique<QWidget>();
    m_window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Asking for the id creates the native window. Before that windowHandle() is null and there is
    // nothing to call setScreen on.
    m_window->winId();
    m_window->windowHandle()->setScreen(m_second);
    // The place is in global coordinates, so the screen's own corner is added: with the monitors
    // one below the other the window starts at (40, 840).
    m_window->setGeometry(QRect(m_second->geometry().topLeft() + QPoint(40, 40), QSize(400, 300)));
    Settings::instance()->setMainWindow(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The pattern lies over the window, which only has to tell the screen.
    m_pattern->raise();
    QTRY_COMPARE_WITH_TIMEOUT(Settings::instance()->currentScreen(), m_second, 20000);
}

// A skip here keeps the test function from running. Without it the copy would start a server and a
// further copy of itself, and the first process would run the screen checks with no second screen.
void TstPresentationScreens::init()
{
    const bool copyCase = QByteArray(QTest::currentTestFunction()).startsWith("copyOnTwoScreens") == false;
    if (copyCase && !m_copy)
        QSKIP("checked in the copy on two screens");
    if (!copyCase && m_copy)
        QSKIP("this is the copy");
}

// Runs after a failed check too, so a bar left open can't lie over the screen in the next case.
void TstPresentationScreens::cleanup()
{
    delete m_bar;
    m_bar = nullptr;
}

// The server must already be running. This call also ends it, whatever the copy's result.
void TstPresentationScreens::runCopy(QProcess &server, const QByteArray &display)
{
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the presence of the variable counts; the value is not looked at.
    environment.insert(QString::fromLatin1(copyVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    // Set explicitly so that a platform chosen for the outer run, such as offscreen, isn't handed
    // down to a copy that needs real X screens.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    copy.setProcessEnvironment(environment);
    // Error output goes into the same stream, so the log shows it in place among the test lines.
    copy.setProcessChannelMode(QProcess::MergedChannels);
    // No arguments are passed on. The copy therefore runs all its functions and reports in plain
    // text, which the search for the PASS line below depends on.
    copy.start(QCoreApplication::applicationFilePath(), QStringList());
    const bool finished = copy.waitForFinished(120000);
    const QByteArray output = copy.readAll();
    if (!finished)
        copy.kill();
    // The server is stopped before the verdict, because a failing QVERIFY2 returns at once.
    server.terminate();
    server.waitForFinished(10000);
    // The copy must have run the checks, not skipped them. Its whole report goes to the log when
    // it did not pass, since a failure message is cut short.
    const bool passed =
        finished && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0 &&
        output.contains("PASS   : TstPresentationScreens::allScreensTakesOnlyTheWindowsScreen()");
    if (!passed)
        std::fputs(output.constData(), stderr);
    QVERIFY2(passed, "the copy on two screens did not pass");
}

void TstPresentationScreens::copyOnTwoScreens_data()
{
    QTest::addColumn<bool>("monitors");
    QTest::newRow("two X screens, each from the origin") << false;
    QTest::newRow("two monitors, the second from y = 800 below the first") << true;
}

void TstPresentationScreens::copyOnTwoScreens()
{
    QFETCH(bool, monitors);
    if (!monitors && QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("no Xvfb here");
    if (monitors &&
        (QStandardPaths::findExecutable(QStringLiteral("Xorg")).isEmpty() ||
         QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty() || !dummyDriverPresent()))
        QSKIP("no X server with a dummy graphics card here");
    // Declared before the server, so it is destroyed after it: the configuration and log files
    // stay in place until the server process is gone.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess server;
    QByteArray display;
    if (monitors)
        startTwoMonitorsOneBelowTheOther(server, folder, display);
    else
        startTwoXScreens(server, display);
    // A failing QVERIFY in the helpers leaves only the helper, not this function. Without this
    // check the copy would be started with an empty or half prepared display.
    if (QTest::currentTestFailed()) {
        server.kill();
        server.waitForFinished(10000);
        return;
    }
    runCopy(server, display);
}

void TstPresentationScreens::startTwoXScreens(QProcess &server, QByteArray &display)
{
    // With -displayfd 1 the server picks a free display number itself and writes it to standard
    // output once it is ready, so no number has to be guessed and parallel runs don't clash.
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-screen"),
                  QStringLiteral("1"), QStringLiteral("1920x1080x24")});
    // The first output is both the sign that the server accepts clients and the number itself.
    QVERIFY(server.waitForReadyRead(20000));
    // The line ends in a newline, which would spoil the DISPLAY value: "99" must become ":99".
    display = server.readLine().trimmed();
}

void TstPresentationScreens::startTwoMonitorsOneBelowTheOther(QProcess &server, const QTemporaryDir &folder,
                                                              QByteArray &display)
{
    const QString xorg = QStandardPaths::findExecutable(QStringLiteral("Xorg"));
    const QString xrandr = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    QFile config(folder.filePath(QStringLiteral("xorg.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(dummyServerConfig);
    // Closing writes out what is still buffered, so the server reads a complete file.
    config.close();
    // -noreset matters here: an X server normally resets when its last client leaves, and each
    // xrandr command below is such a client that comes and goes.
    server.start(xorg, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-config"),
                        config.fileName(), QStringLiteral("-logfile"),
                        folder.filePath(QStringLiteral("server.log"))});
    QVERIFY2(server.waitForReadyRead(30000), server.readAllStandardError().constData());
    display = server.readLine().trimmed();

    // 1280 x 800 on top, 1920 x 1080 below it from y = 800.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    // The order counts. DUMMY1 must first be given the 1920x1080 mode before the second command
    // can select it. The frame buffer is as wide as the wider monitor and as high as both
    // together: 800 + 1080 = 1880.
    const QList<QStringList> layout = {
        {QStringLiteral("--addmode"), QStringLiteral("DUMMY1"), QStringLiteral("1920x1080")},
        {QStringLiteral("--fb"), QStringLiteral("1920x1880"), QStringLiteral("--output"),
         QStringLiteral("DUMMY0"), QStringLiteral("--mode"), QStringLiteral("1280x800"),
         QStringLiteral("--pos"), QStringLiteral("0x0"), QStringLiteral("--output"), QStringLiteral("DUMMY1"),
         QStringLiteral("--mode"), QStringLiteral("1920x1080"), QStringLiteral("--pos"),
         QStringLiteral("0x800")}};
    for (const QStringList &arguments : layout) {
        QProcess command;
        command.setProcessEnvironment(environment);
        command.setProcessChannelMode(QProcess::MergedChannels);
        command.start(xrandr, arguments);
        QVERIFY(command.waitForFinished(30000));
        // Stops at the first command that fails and shows what xrandr printed.
        QVERIFY2(command.exitCode() == 0, command.readAll().constData());
    }
    // The server takes the layout in a moment after the command returns.
    bool laidOut = false;
    QElapsedTimer waited;
    waited.start();
    // Asks again every 50 ms for up to 30 seconds. The layout counts as done when the list has
    // both a monitor width of 1920 and a place of +0+800.
    while (!laidOut && waited.elapsed() < 30000) {
        QProcess list;
        list.setProcessEnvironment(environment);
        list.start(xrandr, {QStringLiteral("--listmonitors")});
        QVERIFY(list.waitForFinished(30000));
        const QByteArray monitors = list.readAll();
        laidOut = monitors.contains("1920/") && monitors.contains("+0+800");
        if (!laidOut)
            QTest::qWait(50);
    }
    QVERIFY(laidOut);
}

// Call it once per case: cleanup deletes only the bar that m_bar points to last.
Screenshot *TstPresentationScreens::openBar()
{
    m_bar = new Screenshot(m_window.get());
    m_bar->showAtDefaultPosition();
    return m_bar;
}

void TstPresentationScreens::blackScreenCoversTheWindowsScreen()
{
    BlackScreen dialog(m_window.get());
    dialog.showSettings();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    BScreen *black = dialog.blackWindow();
    QVERIFY(black);
    QVERIFY(black->isVisible());
    QCOMPARE(black->geometry(), m_second->geometry());
    // 1080 / 15 gives 72 pixel letters; the first screen, 800 high, would give 53.
    QCOMPARE(black->messageLabel()->font().pixelSize(), m_second->geometry().height() / 15);
    // Right numbers alone aren't enough: on separate X screens a window can have this geometry and
    // still belong to the first screen.
    QCOMPARE(black->windowHandle()->screen(), m_second);
    black->close();
}

// Each tool is closed before the next one opens, so the two full-screen windows never lie over
// each other.
void TstPresentationScreens::spotlightAndScreenWrapCoverTheWindowsScreen()
{
    Spotlight spotlight(m_window.get());
    spotlight.showSpotlight();
    QCOMPARE(spotlight.geometry(), m_second->geometry());
    QCOMPARE(spotlight.windowHandle()->screen(), m_second);
    spotlight.close();
    ScreenWrap wrap(m_window.get());
    wrap.showScreenWrap();
    QCOMPARE(wrap.geometry(), m_second->geometry());
    QCOMPARE(wrap.windowHandle()->screen(), m_second);
    wrap.close();
}

void TstPresentationScreens::screenshotBarStandsOnTheWindowsScreen()
{
    const QRect area = m_second->availableGeometry();
    // A tenth of the way across and seven tenths down, counted from the corner of the free area.
    // On a 1920 x 1080 area that starts at y = 800 this is (192, 1556).
    QCOMPARE(openBar()->pos(), QPoint(area.x() + area.width() / 10, area.y() + area.height() * 7 / 10));
    QVERIFY(QTest::qWaitForWindowExposed(m_bar));
    QCOMPARE(m_bar->windowHandle()->screen(), m_second);
}

void TstPresentationScreens::allScreensTakesOnlyTheWindowsScreen()
{
    QSignalSpy added(ToolSelection::instance(), &ToolSelection::addScreenshot);
    openBar();
    QVERIFY(QTest::qWaitForWindowExposed(m_bar));
    QTest::mouseClick(m_bar->allScreensButton(), Qt::LeftButton);
    // wait() only counts a signal that comes while it is waiting, so this also expects the picture
    // to be delivered later from the event loop, not during the click.
    QVERIFY(added.wait(20000));
    const QImage picture = added.first().first().value<QImage>();
    QCOMPARE(picture.size(), m_second->size());
    // Points are relative to the second screen. (1919, 1079) is its last pixel, and like (1000,
    // 900) it lies outside a 1280 x 800 picture, so an image of the first screen couldn't pass.
    for (const QPoint &at : {QPoint(0, 0), QPoint(300, 200), QPoint(1919, 1079), QPoint(1000, 900)})
        QCOMPARE(picture.pixel(at), ScreenPattern::at(at.x(), at.y()));
}

void TstPresentationScreens::rectangleIsCutFromTheWindowsScreen()
{
    QSignalSpy added(ToolSelection::instance(), &ToolSelection::addScreenshot);
    openBar();
    QVERIFY(QTest::qWaitForWindowExposed(m_bar));
    QTest::mouseClick(m_bar->rectangleButton(), Qt::LeftButton);
    ScreenWidget *picker = m_bar->picker();
    // The picker covers the available area, while the tools above cover the full geometry.
    QCOMPARE(picker->geometry(), m_second->availableGeometry());
    QCOMPARE(picker->windowHandle()->screen(), m_second);
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    // Pressing, moving and releasing draws the rectangle. Both corner pixels belong to it: 799 -
    // 600 + 1 = 200 wide and 849 - 700 + 1 = 150 high.
    QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(600, 700));
    QMouseEvent move(QEvent::MouseMove, QPoint(799, 849), picker->mapToGlobal(QPoint(799, 849)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(picker, &move);
    QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(799, 849));
    // The accept button is an area inside the picker and not a widget, so it is pressed by its
    // place. It is asked for after the release, once the rectangle is finished.
    QTest::mousePress(picker, Qt::LeftButton, {}, picker->acceptButton().center());
    QVERIFY(added.wait(20000));
    const QImage picture = added.first().first().value<QImage>();
    QCOMPARE(picture.size(), QSize(200, 150));
    // Picker coordinates are used as screen coordinates here, which holds as long as the available
    // area starts at the screen's corner.
    QCOMPARE(picture.pixel(0, 0), ScreenPattern::at(600, 700));
    // Checking the far corner as well catches a cut that has the right start but is shifted or
    // scaled.
    QCOMPARE(picture.pixel(199, 149), ScreenPattern::at(799, 849));
}

QTEST_MAIN(TstPresentationScreens)
#include "tst_presentationscreens.moc"
