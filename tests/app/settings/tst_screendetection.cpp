// Placing widgets on the configured screen: with one screen, or the first screen
// configured, the window system's own placement stays.
#include "app/settings/screendetection.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Asks the ScreenDetection singleton for a screen and for a widget's placement while the program
// has exactly one screen. The first slot moves the settings into isolated folders and requires a
// screen count of one; if that fails, Qt Test runs none of the cases. The data-driven cases share
// one Settings instance, so each row stores its own default screen number before asking.
class TstScreenDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void screen_data();
    void screen();
    void fitWidgetLeavesASingleScreenAlone_data();
    void fitWidgetLeavesASingleScreenAlone();
    void screenNamesListEveryScreen();

private:
    IsolatedFolders m_folders;
};

void TstScreenDetection::initTestCase()
{
    m_folders.apply();
    QCOMPARE(QGuiApplication::screens().size(), 1);
}

void TstScreenDetection::screen_data()
{
    QTest::addColumn<int>("defaultScreen");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("found");
    QTest::newRow("the configured first screen") << 0 << -1 << true;
    // Index -1 means the configured number, so 5 finds nothing here, while index 0 in the next row
    // finds the screen despite the same 5.
    QTest::newRow("a configured screen that does not exist") << 5 << -1 << false;
    QTest::newRow("an index asked for directly") << 5 << 0 << true;
    QTest::newRow("a negative index other than -1") << 0 << -2 << false;
}

void TstScreenDetection::screen()
{
    QFETCH(int, defaultScreen);
    QFETCH(int, index);
    QFETCH(bool, found);
    Settings::instance()->setDefaultScreen(defaultScreen);
    QScreen *screen = ScreenDetection::instance()->screen(index);
    QCOMPARE(screen != nullptr, found);
    if (found)
        QCOMPARE(screen, QGuiApplication::screens().first());
}

void TstScreenDetection::fitWidgetLeavesASingleScreenAlone_data()
{
    QTest::addColumn<int>("defaultScreen");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("fill");
    QTest::newRow("splash on the first screen") << 0 << true << false;
    QTest::newRow("full-screen window on the first screen") << 0 << false << true;
    QTest::newRow("a screen beyond the list") << 3 << false << true;
}

void TstScreenDetection::fitWidgetLeavesASingleScreenAlone()
{
    QFETCH(int, defaultScreen);
    QFETCH(bool, center);
    QFETCH(bool, fill);
    Settings::instance()->setDefaultScreen(defaultScreen);
    QWidget widget;
    widget.setGeometry(30, 40, 5000, 4000); // larger than any screen
    // Centring would move the corner away from 30,40 and filling would change 5000 x 4000, so
    // comparing the whole rectangle catches both.
    const QRect before = widget.geometry();
    ScreenDetection::instance()->fitWidget(&widget, center, fill);
    QCOMPARE(widget.geometry(), before);
}

void TstScreenDetection::screenNamesListEveryScreen()
{
    // Without a monitor model to report, the screen's own name stands for it.
    QScreen *only = QGuiApplication::screens().first();
    // With both parts empty the joined text is a single space, which trimmed() reduces to the
    // empty string tested below.
    const QString model = (only->manufacturer() + QLatin1Char(' ') + only->model()).trimmed();
    QCOMPARE(ScreenDetection::instance()->screenNames(), QStringList(model.isEmpty() ? only->name() : model));
}

QTEST_MAIN(TstScreenDetection)
#include "tst_screendetection.moc"
