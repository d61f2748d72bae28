// The message window: a timed message closes itself and shows no header, a time of 0 keeps it
// open with its header until the close button is used, and the icon label follows the icon.
#include "isolatedfolders.h"
#include "panels/messagewindow.h"
#include "widgets/customdialogheader.h"

#include <QLabel>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

// Shows the message window with different times and icons and checks when it closes and which
// parts are visible. Content, time and icon are set first, and showMessage then decides from the
// time whether the close timer runs or the header appears. A time of 0 leaves closing to the
// header's signal. Each test uses a window of its own, after initTestCase has set up the program
// settings.
class TstMessageWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void timedMessageClosesItselfWithoutHeader();
    void timeZeroStaysUntilClosed();
    void iconLabelFollowsTheIcon_data();
    void iconLabelFollowsTheIcon();
};

void TstMessageWindow::initTestCase()
{
    initProgramSettings();
}

void TstMessageWindow::timedMessageClosesItselfWithoutHeader()
{
    MessageWindow window;
    QCOMPARE(window.displayTime(), 10000);
    // The arguments after the text are the display time in milliseconds, replacing the default of
    // 10000, and the font size in points.
    window.setMessage(QStringLiteral("Saved <b>lesson</b>"), 200, 14);
    QCOMPARE(window.messageView()->styleSheet(), QStringLiteral("font: 14pt; text-align:center;"));
    QVERIFY(window.messageView()->toPlainText().contains(QStringLiteral("Saved lesson")));
    window.setHeaderVisible(true);
    window.showMessage();
    QVERIFY(window.isVisible());
    // The timed message overrides the header requested above. isHidden() is the widget's own flag,
    // so it does not merely reflect a hidden parent.
    QVERIFY(window.header()->isHidden());
    QVERIFY(window.closeTimer()->isActive());
    // The limit is far above the 200 ms of the message to allow for a slow machine; the check ends
    // as soon as the window closes.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
}

void TstMessageWindow::timeZeroStaysUntilClosed()
{
    MessageWindow window;
    window.setTitle(QStringLiteral("Note"));
    window.setMessage(QStringLiteral("Stays"), 0, 10);
    window.showMessage();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.header()->isVisible());
    QVERIFY(window.isModal());
    QVERIFY(!window.closeTimer()->isActive());
    QVERIFY(window.isVisible());
    // Stands in for the close button in the header.
    emit window.header()->hideWidgetRequest();
    QTRY_VERIFY(!window.isVisible());
}

void TstMessageWindow::iconLabelFollowsTheIcon_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    // An invalid size leaves the pixmap null in the test.
    QTest::newRow("a null icon hides the label") << QSize() << false;
    QTest::newRow("an icon is shown at its own size") << QSize(24, 18) << true;
}

void TstMessageWindow::iconLabelFollowsTheIcon()
{
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    MessageWindow window;
    // A null icon comes first so that the second row also shows that a hidden label reappears.
    window.setIcon(QPixmap());
    QPixmap icon;
    if (size.isValid()) {
        icon = QPixmap(size);
        icon.fill(Qt::red);
    }
    window.setIcon(icon);
    // With a time of 0 the window cannot close by itself while the label is being checked.
    window.setMessage(QStringLiteral("x"), 0, 10);
    window.showMessage();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.iconLabel()->isVisible(), shown);
    if (shown)
        QCOMPARE(window.iconLabel()->size(), size);
    window.close();
}

QTEST_MAIN(TstMessageWindow)
#include "tst_messagewindow.moc"
