/*
 * Checks scaleWidget on single widgets and scaleWidgetTree on a nested tree. The table rows share
 * one start size and one ratio, so they differ only in the limits set before scaling and expected
 * after it. The other tests cover null pointers, three nested levels and a widget that its own
 * text has widened.
 */
#include "kittestenv.h"

#include "widgets/customwidget.h"
#include "widgets/widgetscaling.h"

#include <QtTest>

class TstWidgetScaling : public QObject
{
    Q_OBJECT

private slots:
    void scaleWidget_data();
    void scaleWidget();
    void nullWidgetIsIgnored();
    void childrenBeforeParent();
    void widenedTextScalesTheSavedWidth();
};

void TstWidgetScaling::scaleWidget_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<QSize>("newMinimum");
    QTest::addColumn<QSize>("newMaximum");
    const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QTest::newRow("an unlimited maximum and no minimum stay")
        << QSize(0, 0) << unlimited << QSize(0, 0) << unlimited;
    // The maximum width becomes the new width, 100 x 1.5 = 150, and not the old limit times the
    // ratio, which would be 600.
    QTest::newRow("a maximum below 1000 follows the new size")
        << QSize(0, 0) << QSize(400, QWIDGETSIZE_MAX) << QSize(0, 0) << QSize(150, QWIDGETSIZE_MAX);
    QTest::newRow("a minimum height above 0 follows the new height")
        << QSize(0, 20) << unlimited << QSize(0, 49) << unlimited;
}

void TstWidgetScaling::scaleWidget()
{
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(QSize, newMinimum);
    QFETCH(QSize, newMaximum);
    QWidget parent;
    QWidget widget(&parent);
    widget.setMinimumSize(minimum);
    widget.setMaximumSize(maximum);
    // 33 x 1.5 is 49.5, so the expected height of 49 pins the truncation.
    widget.resize(100, 33);
    ::scaleWidget(&widget, 1.5);
    QCOMPARE(widget.size(), QSize(150, 49));
    QCOMPARE(widget.minimumSize(), newMinimum);
    QCOMPARE(widget.maximumSize(), newMaximum);
}

void TstWidgetScaling::nullWidgetIsIgnored()
{
    ::scaleWidget(nullptr, 2.0);
    // There is nothing to compare: the test passes when both calls return.
    scaleWidgetTree(nullptr, 2.0);
}

void TstWidgetScaling::childrenBeforeParent()
{
    CustomWidget root;
    root.setFixedWidgetSize(100, 50);
    CustomWidget child(&root);
    child.setFixedWidgetSize(40, 20);
    CustomWidget grandChild(&child);
    grandChild.setFixedWidgetSize(10, 10);
    // Exact doubling shows that the ratio reaches a nested widget once; a second pass would make
    // grandChild 40 wide.
    scaleWidgetTree(&root, 2.0);
    QCOMPARE(root.size(), QSize(200, 100));
    QCOMPARE(child.size(), QSize(80, 40));
    QCOMPARE(grandChild.size(), QSize(20, 20));
    QCOMPARE(grandChild.minimumSize(), QSize(20, 20));
}

void TstWidgetScaling::widenedTextScalesTheSavedWidth()
{
    QWidget parent;
    CustomWidget label(&parent);
    label.resize(40, 20);
    parent.show();
    label.setTextPixelSize(12);
    label.setText(QStringLiteral("A caption wider than forty pixels"));
    QVERIFY(label.width() > 40);
    ::scaleWidget(&label, 2.0);
    // The width the text had widened is not scaled; the text widens the widget again.
    const int tw = QFontMetrics(label.textFont()).horizontalAdvance(label.text());
    QCOMPARE(label.height(), 40);
    // The saved 40 x 2 gives a floor of 80; a text 200 pixels wide would give 210 instead.
    QCOMPARE(label.width(), qMax(80, 10 + tw));
    QCOMPARE(label.savedWidths().value(QStringLiteral("width")), 40);
}

QTEST_MAIN(TstWidgetScaling)
#include "tst_widgetscaling.moc"
