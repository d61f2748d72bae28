// The edge mode selector: where its button and column sit, which mode asks for a change, and
// what locking blocks.
#include "classicfixture.h"

#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "menus/classic/appmodeselector.h"
#include "widgets/customwidget.h"

#include <QSignalSpy>
#include <QtTest>

class TstAppModeSelector : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void placement_data();
    void placement();
    void everyModeShowsItsIcon();
    void choosingAMode_data();
    void choosingAMode();
    void lockedSelectorOnlyLogs_data();
    void lockedSelectorOnlyLogs();
    void rightSideIsKeptOnResize();
    void focusLossClosesTheColumn();
};

void TstAppModeSelector::initTestCase()
{
    initProgramSettings();
}

void TstAppModeSelector::placement_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QRect>("menu");
    QTest::addColumn<QSize>("item");
    // Both parts are centred in height: (600 - 184) / 2 = 208 for the button and (600 - 400) / 2 =
    // 100 for the column.
    QTest::newRow("left at scale 1") << 1.0 << QSize(800, 600) << false << QRect(0, 208, 42, 184)
                                     << QRect(0, 100, 100, 400) << QSize(80, 80);
    // On the right only x changes: 800 - 42 = 758 for the button and 800 - 100 = 700 for the
    // column.
    QTest::newRow("right at scale 1") << 1.0 << QSize(800, 600) << true << QRect(758, 208, 42, 184)
                                      << QRect(700, 100, 100, 400) << QSize(80, 80);
    // 42 x 1.3 = 54.6 -> 54, 184 x 1.3 = 239.2 -> 239, 300.5 - 119.5 = 181.
    QTest::newRow("left at scale 1.3") << 1.3 << QSize(801, 601) << false << QRect(0, 181, 54, 239)
                                       << QRect(0, 40, 130, 520) << QSize(104, 104);
    // The right edge is met with the truncated widths: 801 - 54 = 747 and 801 - 130 = 671. The
    // column is 400 x 1.3 = 520 high and starts at 300.5 - 260 = 40.5, cut to 40.
    QTest::newRow("right at scale 1.3") << 1.3 << QSize(801, 601) << true << QRect(747, 181, 54, 239)
                                        << QRect(671, 40, 130, 520) << QSize(104, 104);
    // 601 x 0.5 - 400 x 0.5 = 100.5 -> 100 on an odd height.
    QTest::newRow("odd height") << 1.0 << QSize(640, 601) << false << QRect(0, 208, 42, 184)
                                << QRect(0, 100, 100, 400) << QSize(80, 80);
}

void TstAppModeSelector::placement()
{
    QFETCH(double, scale);
    QFETCH(QSize, parentSize);
    QFETCH(bool, right);
    QWidget parent;
    parent.resize(parentSize);
    AppModeSelector selector(&parent);
    selector.setScale(scale);
    // The side is changed after the scale is set, so the right-hand rows also check that the move
    // works with scaled widths.
    if (right)
        selector.moveMenuToRight();
    QTEST(selector.modeButton()->geometry(), "button");
    QTEST(selector.menu()->geometry(), "menu");
    QTEST(selector.modeItem(QStringLiteral("Table"))->size(), "item");
    // The items' common parent holds four of them in one column, 4 x 80 = 320 high at scale 1 and
    // 416 at scale 1.3.
    QCOMPARE(selector.modeItem(QStringLiteral("Note"))->parentWidget()->size(),
             QSize(int(80 * scale), int(320 * scale)));
}

void TstAppModeSelector::everyModeShowsItsIcon()
{
    QWidget parent;
    AppModeSelector selector(&parent);
    // Plain C strings, so that the name can also serve as the failure message of QVERIFY2.
    for (const char *name : {"Note", "Math", "Physic", "Table"}) {
        CustomWidget *item = selector.modeItem(QString::fromLatin1(name));
        QVERIFY2(item, name);
        QVERIFY2(!item->icon().isNull(), name);
    }
}

void TstAppModeSelector::choosingAMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("requests");
    QTest::newRow("Note closes only") << "Note" << 0;
    QTest::newRow("Math closes only") << "Math" << 0;
    QTest::newRow("Physic closes only") << "Physic" << 0;
    // Table is the one mode here that sends a request; the other three just close the column
    // again.
    QTest::newRow("Table asks for mode 1") << "Table" << 1;
}

void TstAppModeSelector::choosingAMode()
{
    QFETCH(QString, mode);
    QFETCH(int, requests);
    QWidget parent;
    parent.resize(800, 600);
    AppModeSelector selector(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy spy(&selector, &AppModeSelector::modeRequest);
    ClassicFixture::click(selector.modeButton());
    // The column and the button take turns: one shows while the other is hidden. The checks poll
    // because the change need not be finished when the click returns.
    QTRY_VERIFY(selector.menu()->isVisible());
    QTRY_VERIFY(!selector.modeButton()->isVisible());
    ClassicFixture::click(selector.modeItem(mode));
    QTRY_VERIFY(!selector.menu()->isVisible());
    QTRY_VERIFY(selector.modeButton()->isVisible());
    // Counted once the column has closed and the button is back, so a request sent while closing
    // is included.
    QCOMPARE(spy.count(), requests);
    if (requests)
        QCOMPARE(spy.first().first().toInt(), 1);
}

void TstAppModeSelector::lockedSelectorOnlyLogs_data()
{
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<QString>("line");
    QTest::newRow("button") << true << "Can't show mode menu when the UI is locked";
    QTest::newRow("mode") << false << "Can't change mode when the UI is locked";
}

void TstAppModeSelector::lockedSelectorOnlyLogs()
{
    QFETCH(bool, onButton);
    QFETCH(QString, line);
    QWidget parent;
    parent.resize(800, 600);
    AppModeSelector selector(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy spy(&selector, &AppModeSelector::modeRequest);
    // The column has to be opened before the lock is set, because a locked selector refuses to
    // open it and the mode item could not be clicked.
    if (!onButton) {
        ClassicFixture::click(selector.modeButton());
        QTRY_VERIFY(selector.menu()->isVisible());
    }
    selector.setUiLocked(true);
    QVERIFY(selector.isUiLocked());
    // Capturing starts after the lock, so the count covers just what the click logs.
    MessageCapture capture;
    ClassicFixture::click(onButton ? selector.modeButton() : selector.modeItem(QStringLiteral("Table")));
    QCOMPARE(capture.count(line), 1);
    QCOMPARE(spy.count(), 0);
    // A refused click leaves the column as it was: closed for the button row, still open for the
    // mode row.
    QCOMPARE(selector.menu()->isVisible(), !onButton);
}

void TstAppModeSelector::rightSideIsKeptOnResize()
{
    QWidget parent;
    parent.resize(800, 600);
    AppModeSelector selector(&parent);
    selector.moveMenuToRight();
    parent.resize(1024, 700);
    // The test resizes the parent and then asks for the new position itself. The side chosen
    // earlier must survive: the button's top becomes (700 - 184) / 2 = 258 and the column's (700 -
    // 400) / 2 = 150.
    selector.updateWidgetPosition();
    QCOMPARE(selector.modeButton()->geometry(), QRect(1024 - 42, 258, 42, 184));
    QCOMPARE(selector.menu()->geometry(), QRect(1024 - 100, 150, 100, 400));
    selector.moveMenuToLeft();
    parent.resize(500, 500);
    // Back on the left x is 0 again, and the tops follow the new height: (500 - 184) / 2 = 158 and
    // (500 - 400) / 2 = 50.
    selector.updateWidgetPosition();
    QCOMPARE(selector.modeButton()->geometry(), QRect(0, 158, 42, 184));
    QCOMPARE(selector.menu()->geometry(), QRect(0, 50, 100, 400));
}

void TstAppModeSelector::focusLossClosesTheColumn()
{
    QWidget parent;
    AppModeSelector selector(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    selector.showMenu();
    // Waits for the opening animation to end, so that the focus loss meets a column that is fully
    // open.
    QTRY_VERIFY(selector.menu()->isVisible() && !selector.menu()->isAnimationRunning());
    // The signal is emitted by hand with a point outside the column, which keeps the test
    // independent of how the window system hands out focus.
    emit selector.menu()->focusOut(QPoint(-10, -10));
    QTRY_VERIFY(!selector.menu()->isVisible());
    QTRY_VERIFY(selector.modeButton()->isVisible());
}

QTEST_MAIN(TstAppModeSelector)
#include "tst_appmodeselector.moc"
