// Placing the splash and the main window when two screens exist. The cases run in a copy of
// this program on an X server with two screens that the test starts.
#include "app/mainwindow/mainwindow.h"
#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "app/settings/screendetection.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {
// Set only in the environment of the copy. Its presence is what counts, not its value.
const char *const copyVariable = "LUMORA_TWO_SCREENS";
} // namespace

// The program plays two parts. Started normally, it sets up the X server, runs itself again there
// and takes the exit code of that run as its own result, while its cases are skipped. Started as
// the copy, it runs the cases themselves.
class TstTwoScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void splashIsCentredOnTheConfiguredScreen();
    void fullScreenWindowGetsTheCachedRectangle();
    void largeWidgetShrinksToTheScreen();
    void screenBeyondTheListPlacesNothing();
    void currentScreenIsTheOneShowingTheWindow();
    void notificationsFollowTheWindowToItsScreen();

private:
    void freshDetection(int defaultScreen);

    bool m_copy = false;
    std::unique_ptr<IsolatedFolders> m_folders;
};

void TstTwoScreens::initTestCase()
{
    m_copy = qEnvironmentVariableIsSet(copyVariable);
    if (m_copy) {
        // Every case in the copy relies on both screens, so it stops here if Qt does not see
        // exactly two.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        m_folders = std::make_unique<IsolatedFolders>();
        m_folders->apply();
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("no Xvfb here");
    QProcess server;
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output once it is ready. Reading that line therefore also serves as the wait for the server.
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-screen"),
                  QStringLiteral("1"), QStringLiteral("1920x1080x24")});
    QVERIFY(server.waitForReadyRead(10000));
    // The line ends in a newline: "5\n" becomes "5", and ":5" goes into DISPLAY below.
    const QByteArray display = server.readLine().trimmed();
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(copyVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    // Overrides a platform inherited from the outer run, such as offscreen, which would keep the
    // copy away from the new server.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    copy.setProcessEnvironment(environment);
    // Both output streams are joined so that a failure in the copy can be read in the message of
    // the outer run.
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(), QStringList());
    const bool finished = copy.waitForFinished(60000);
    const QByteArray output = copy.readAll();
    // The server is stopped before the result is checked, because a failing QVERIFY2 returns from
    // the function at once.
    server.terminate();
    server.waitForFinished(5000);
    // The exit code counts only for a process that ended normally, so the timeout and the exit
    // status are checked first. QtTest returns the number of failed cases, so 0 means that none
    // failed.
    QVERIFY2(finished && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0,
             output.constData());
}

// Runs before each case. A skip here skips the case itself, so the outer run never touches the
// screens.
void TstTwoScreens::init()
{
    if (!m_copy)
        QSKIP("checked in the copy under two screens");
}

// The placing rectangle is cached for the run; each case starts as a new run would.
void TstTwoScreens::freshDetection(int defaultScreen)
{
    // The default screen is stored in the new Settings before the old detection goes, so the next
    // ScreenDetection::instance() finds it in place.
    Settings::destroyInstance();
    Settings::instance()->setDefaultScreen(defaultScreen);
    ScreenDetection::destroyInstance();
}

void TstTwoScreens::splashIsCentredOnTheConfiguredScreen()
{
    freshDetection(1);
    const QRect available = QGuiApplication::screens().at(1)->availableGeometry();
    QWidget splash;
    splash.resize(400, 300);
    ScreenDetection::instance()->fitWidget(&splash, true, false);
    // QRect::right() is one less than left plus width, and both halvings drop the fraction. For an
    // area of 1920 by 1080 at (0, 0), x is 1919 / 2 - 399 / 2 = 959 - 199 = 760 and y is 1079 / 2
    // - 299 / 2 = 539 - 149 = 390.
    QCOMPARE(splash.pos(), QPoint((available.left() + available.right()) / 2 - (400 - 1) / 2,
                                  (available.top() + available.bottom()) / 2 - (300 - 1) / 2));
    QCOMPARE(splash.size(), QSize(400, 300));
    // An index of -1 stands for the configured screen.
    QCOMPARE(ScreenDetection::instance()->screen(-1), QGuiApplication::screens().at(1));
}

void TstTwoScreens::fullScreenWindowGetsTheCachedRectangle()
{
    freshDetection(1);
    QWidget splash;
    splash.resize(400, 300);
    // This call has to come first: it fills the cache that the second fitWidget() uses.
    ScreenDetection::instance()->fitWidget(&splash, true, false);
    QWidget window;
    window.resize(1300, 638);
    ScreenDetection::instance()->fitWidget(&window, false, true);
    // The splash's call cached the available area; the window takes it whole.
    QCOMPARE(window.geometry(), QGuiApplication::screens().at(1)->availableGeometry());
}

void TstTwoScreens::largeWidgetShrinksToTheScreen()
{
    freshDetection(1);
    const QRect available = QGuiApplication::screens().at(1)->availableGeometry();
    QWidget widget;
    widget.resize(5000, 4000);
    QStyleOptionTitleBar option;
    option.initFrom(&widget);
    // The style is asked with the flags of a normal window, so that the height it gives is that of
    // a window's title bar.
    option.titleBarFlags = Qt::Window;
    const int titleBar = widget.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &widget);
    ScreenDetection::instance()->fitWidget(&widget, false, false);
    // Only the height gives way to the title bar. On an area of 1920 by 1080 with a bar of 24, the
    // widget becomes 1920 by 1056.
    QCOMPARE(widget.size(), QSize(available.width(), available.height() - titleBar));
    QCOMPARE(widget.pos(), available.topLeft());
}

void TstTwoScreens::screenBeyondTheListPlacesNothing()
{
    // Only the indexes 0 and 1 exist, so the configured screen cannot be found. The widget then
    // keeps both its place and its size.
    freshDetection(5);
    QWidget widget;
    widget.setGeometry(30, 40, 500, 400);
    ScreenDetection::instance()->fitWidget(&widget, true, false);
    QCOMPARE(widget.geometry(), QRect(30, 40, 500, 400));
    QCOMPARE(ScreenDetection::instance()->screen(-1), nullptr);
    QCOMPARE(ScreenDetection::instance()->screenNames().size(), 2);
}

void TstTwoScreens::currentScreenIsTheOneShowingTheWindow()
{
    freshDetection(0);
    // Kept to the end of the run: pages of a deleted window outlive its board controller.
    auto *window = new MainWindow;
    // The screen is chosen before the window is shown. windowHandle() is null until the native
    // window exists, so the MainWindow constructor must already have made it.
    window->windowHandle()->setScreen(QGuiApplication::screens().at(1));
    window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Nothing in this case registers the window: constructing it does. It therefore has to be made
    // after freshDetection(), which replaces Settings.
    QCOMPARE(Settings::instance()->mainWidget(), static_cast<QWidget *>(window));
    QCOMPARE(Settings::instance()->currentScreen(), QGuiApplication::screens().at(1));
    QCOMPARE(Settings::instance()->currentScreenGeometry(), QGuiApplication::screens().at(1)->geometry());
    window->hide();
}

void TstTwoScreens::notificationsFollowTheWindowToItsScreen()
{
    freshDetection(0);
    auto *window = new MainWindow;
    window->windowHandle()->setScreen(QGuiApplication::screens().at(1));
    window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    Notification *service = Notification::instance();
    service->notify(0, QStringLiteral("First"), QStringLiteral("On the second screen"));
    service->notify(0, QStringLiteral("Second"), QStringLiteral("On the second screen"));
    // A QPointer turns null when its widget is deleted, which the end of the case waits for.
    QPointer<NotificationWidget> old = service->popups().first();
    const QRect second = QGuiApplication::screens().at(1)->availableGeometry();
    // The first pop-up sits 5 pixels from the top and right edges. With a right edge of 1919 and a
    // width of 300, x is 1919 - 305 = 1614.
    QCOMPARE(old->pos(), QPoint(second.right() - (old->width() + 5), second.top() + 5));

    window->windowHandle()->setScreen(QGuiApplication::screens().at(0));
    // The third notice goes out only once the window reports its new screen; otherwise it could
    // still be placed on the old one.
    QTRY_COMPARE(window->screen(), QGuiApplication::screens().at(0));
    service->notify(0, QStringLiteral("Third"), QStringLiteral("On the first screen"));
    // The pop-ups of the old screen go; the new one starts the stack again.
    QCOMPARE(service->popups().size(), 1);
    // The old pop-up leaves the list at once, but its deletion may come later, so it is polled.
    QTRY_VERIFY(old.isNull());
    const QRect first = QGuiApplication::screens().at(0)->availableGeometry();
    NotificationWidget *shown = service->popups().first();
    QCOMPARE(shown->pos(), QPoint(first.right() - (shown->width() + 5), first.top() + 5));
    window->hide();
}

QTEST_MAIN(TstTwoScreens)
#include "tst_twoscreens.moc"
