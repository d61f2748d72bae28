/*
 * Checks what a CustomWidget panel does when it loses the keyboard focus, with auto-hide on and
 * off. Each test opens a fresh Panel, places the real mouse pointer and then moves the focus,
 * because the outcome depends on both. With auto-hide on, focus going to a child under the pointer
 * comes back and the panel stays, while focus going to another window closes it; with auto-hide
 * off the loss is only reported.
 */
#include "kittestenv.h"

#include "widgets/customwidget.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// Needs a real window system: focus moves between real windows.
class TstAutoHide : public QObject
{
    Q_OBJECT

private slots:
    void focusToOwnChildUnderPointerKeepsPanelOpen();
    void focusElsewhereHidesPanel();
    void withoutAutoHideOnlyReports();
};

namespace {
// The panel covers 100 to 399 across and 100 to 299 down on the screen, so the pointer positions
// (10, 10) and (700, 450) used below are outside it.
struct Panel
{
    CustomWidget widget;
    QLineEdit *edit;
    Panel()
    {
        widget.setGeometry(100, 100, 300, 200);
        widget.setBackgroundColor(QColor(236, 240, 241));
        widget.setFocusPolicy(Qt::StrongFocus);
        widget.setAutoHide(true);
        edit = new QLineEdit(&widget);
        edit->setGeometry(20, 20, 200, 30);
    }
    // Returns true only once the panel itself, not its field, has the focus. The tests watch the
    // panel lose it, so without this start there would be nothing to observe.
    bool open()
    {
        widget.show();
        widget.activateWindow();
        if (!QTest::qWaitForWindowActive(&widget))
            return false;
        widget.setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([this]() { return widget.hasFocus(); });
    }
};
} // namespace

void TstAutoHide::focusToOwnChildUnderPointerKeepsPanelOpen()
{
    Panel panel;
    QVERIFY(panel.open());
    QSignalSpy closed(&panel.widget, &CustomWidget::closed);
    QCursor::setPos(panel.edit->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(panel.widget.rect().contains(panel.widget.mapFromGlobal(QCursor::pos())));
    panel.edit->setFocus(Qt::MouseFocusReason);
    // The focus returns from the field to the panel. The pointer was placed first because it tells
    // this case from a real departure.
    QTRY_VERIFY(panel.widget.hasFocus());
    QVERIFY(panel.widget.isVisible());
    QCOMPARE(closed.count(), 0);
}

void TstAutoHide::focusElsewhereHidesPanel()
{
    Panel panel;
    QVERIFY(panel.open());
    QSignalSpy closed(&panel.widget, &CustomWidget::closed);
    QSignalSpy focusOut(&panel.widget, &CustomWidget::focusOut);
    QWidget other;
    other.setGeometry(600, 400, 200, 100);
    QCursor::setPos(700, 450);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!panel.widget.isVisible());
    QCOMPARE(focusOut.count(), 1);
}

void TstAutoHide::withoutAutoHideOnlyReports()
{
    Panel panel;
    panel.widget.setAutoHide(false);
    QVERIFY(panel.open());
    QSignalSpy focusOut(&panel.widget, &CustomWidget::focusOut);
    QCursor::setPos(10, 10);
    panel.edit->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focusOut.count(), 1);
    // The signal carries the pointer's position in screen coordinates, not the panel's own.
    QCOMPARE(focusOut.first().first().toPoint(), QPoint(10, 10));
    QVERIFY(panel.widget.isVisible());
}

QTEST_MAIN(TstAutoHide)
#include "tst_autohide.moc"
