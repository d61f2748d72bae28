/*
 * Drives the custom slider in several styles, and the dialog header, comparing geometry, values,
 * signals and label text with numbers worked out from the widget's size. The slider turns a value
 * into a button position: its share of the range times the travel, which is the track length less
 * the button's length. Each slider is therefore sized before its value is set. Several tests use
 * 140 x 40 with a square button, which leaves 100 px of travel, so in the default range a value
 * equals the button's x.
 */
#include "kittestenv.h"

#include "widgets/customdialogheader.h"
#include "widgets/customsliderwidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class TstSlider : public QObject
{
    Q_OBJECT

private slots:
    void buttonGeometryPerStyle_data();
    void buttonGeometryPerStyle();
    void setValueMovesWithoutSignal();
    void steps_data();
    void steps();
    void rangePropertiesDoNotMoveTheButton();
    void valueAboveMaximumStopsAtTheEnd();
    void dragAndTrackClick();
    void valueText_data();
    void valueText();
    void verticalTextStyle();
    void dialogHeader();
};

void TstSlider::buttonGeometryPerStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("button");
    // The button's top left corner at the largest value, for a slider of 200 x 40.
    QTest::addColumn<QPoint>("atMaximum");
    QTest::newRow("normal: a square of the height")
        << int(CustomSliderWidget::SS_NORMAL) << QSize(40, 40) << QPoint(160, 0);
    // int(0.86 * 40) = 34, so the button ends at 200 - 34 = 166 and sits (40 - 34) / 2 = 3 px
    // down.
    QTest::newRow("edit menu: 0.86 of the height, centred")
        << int(CustomSliderWidget::SS_EDIT_MENU) << QSize(34, 34) << QPoint(166, 3);
    QTest::newRow("page navigator: half the height wide")
        << int(CustomSliderWidget::SS_PAGE_NAVIGATOR) << QSize(20, 40) << QPoint(180, 0);
    // The text takes the last fifth: the track ends at 0.8 * 200 = 160, so the 32 px button stops
    // at 160 - 32 = 128.
    QTest::newRow("with text: travel ends at 0.8 of the width")
        << int(CustomSliderWidget::SS_NORMAL_WITH_TEXT) << QSize(32, 32) << QPoint(128, 4);
    QTest::newRow("transparency") << int(CustomSliderWidget::SS_TRANSPARENCY) << QSize(20, 40)
                                  << QPoint(180, 0);
}

void TstSlider::buttonGeometryPerStyle()
{
    QFETCH(int, style);
    QFETCH(QSize, button);
    QFETCH(QPoint, atMaximum);
    // Doubling the slider must double each expected number, truncation included: the edit menu
    // button is int(0.86 * 80) = 68, twice 34.
    for (double scale : {1.0, 2.0}) {
        CustomSliderWidget slider(nullptr, CustomSliderWidget::SliderStyle(style));
        slider.resize(int(200 * scale), int(40 * scale));
        slider.show();
        QCOMPARE(slider.buttonSize(), button * scale);
        slider.setValue(slider.maximum());
        QCOMPARE(slider.button()->pos(), atMaximum * scale);
        slider.setValue(slider.minimum());
        // Only x is compared, because y depends on how the style centres its button.
        QCOMPARE(slider.button()->x(), 0);
        QCOMPARE(KitTest::grab(&slider).size(), QSize(int(200 * scale), int(40 * scale)));
    }
}

void TstSlider::setValueMovesWithoutSignal()
{
    CustomSliderWidget slider(nullptr, CustomSliderWidget::SS_NORMAL);
    slider.resize(140, 40);
    slider.show();
    QSignalSpy changed(&slider, &CustomSliderWidget::valueChanged);
    slider.setValue(50);
    // Travel is 140 - 40 = 100 px, and half of it is 50.
    QCOMPARE(slider.button()->x(), 50);
    QCOMPARE(changed.count(), 0);
}

void TstSlider::steps_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("emitted");
    // A tenth of 255 is 25.5, cut to 25, so 100 goes to 125.
    QTest::newRow("a negative step is a tenth of the range") << 0 << 255 << -1 << 100 << true << 125 << 1;
    QTest::newRow("up at the maximum reports the unchanged value")
        << 0 << 100 << 5 << 100 << true << 100 << 1;
    QTest::newRow("down at the minimum reports nothing") << 0 << 100 << 5 << 0 << false << 0 << 0;
    // 20 - 25 would be -5, so the step stops at 10. The value did change, so it is reported once.
    QTest::newRow("down stops at the minimum") << 10 << 100 << 25 << 20 << false << 10 << 1;
}

void TstSlider::steps()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, result);
    QFETCH(int, emitted);
    CustomSliderWidget slider;
    slider.resize(200, 40);
    slider.show();
    slider.setRange(minimum, maximum);
    slider.setStep(step);
    slider.setValue(start);
    // Created after the start value is set, so the count belongs to the step alone.
    QSignalSpy changed(&slider, &CustomSliderWidget::valueChanged);
    if (up)
        slider.stepUp();
    else
        slider.stepDown();
    QCOMPARE(slider.value(), result);
    QCOMPARE(changed.count(), emitted);
    // An empty spy has no first entry, so the argument is read only where the row expects a
    // signal.
    if (emitted)
        QCOMPARE(changed.first().first().toInt(), result);
}

void TstSlider::rangePropertiesDoNotMoveTheButton()
{
    CustomSliderWidget slider;
    slider.resize(140, 40);
    slider.show();
    slider.setValue(50);
    QCOMPARE(slider.button()->x(), 50);
    // setProperty returns true only for a declared property, so this also proves that maximum is
    // one. The button keeps its place for now, although 50 of 200 would belong at x = 25.
    QVERIFY(slider.setProperty("maximum", 200));
    QCOMPARE(slider.button()->x(), 50);
    // setRange does lay the button out again: 100 px * 50 / 200 = 25.
    slider.setRange(0, 200);
    QCOMPARE(slider.button()->x(), 25);
}

void TstSlider::valueAboveMaximumStopsAtTheEnd()
{
    CustomSliderWidget slider(nullptr, CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    slider.resize(200, 40);
    slider.show();
    slider.setValue(400);
    // The value is kept as given, beyond the default maximum of 100; only the button is held back.
    QCOMPARE(slider.value(), 400);
    // The limit here is the widget's edge, 200 - 32 = 168. That is past the 128 where the maximum
    // itself puts the button, so it covers the text area.
    QCOMPARE(slider.button()->x(), 200 - 32);
    QCOMPARE(slider.valueLabel()->text(), QStringLiteral("400"));
}

void TstSlider::dragAndTrackClick()
{
    QWidget window;
    window.resize(300, 100);
    CustomSliderWidget slider(&window, CustomSliderWidget::SS_NORMAL);
    slider.setGeometry(0, 0, 140, 40);
    window.show();
    slider.setValue(0);
    QSignalSpy changed(&slider, &CustomSliderWidget::valueChanged);
    QSignalSpy released(&slider, &CustomSliderWidget::sliderReleased);

    CustomWidget *button = slider.button();
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The local position is the same as at the press and only the global one has moved. The drag
    // must follow the global position, since the button moves along under the pointer: 70 less the
    // grip offset of 20 gives x = 50.
    QMouseEvent move(QEvent::MouseMove, QPoint(20, 20), slider.mapToGlobal(QPoint(70, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    QCOMPARE(button->x(), 50);
    QCOMPARE(slider.value(), 50);
    QCOMPARE(changed.count(), 1);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(released.count(), 1);

    // A click on the track centres the button on the pointer.
    QCursor::setPos(slider.mapToGlobal(QPoint(100, 20)));
    // Some platforms ignore setPos. The track click needs the pointer in place, so the rest is
    // skipped there; the drag above has been checked by then.
    if (slider.mapFromGlobal(QCursor::pos()) != QPoint(100, 20))
        QSKIP("this platform cannot place the pointer");
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    // 100 less half the button's 40 px is 80, and with 100 px of travel that is the value 80.
    QCOMPARE(slider.value(), 80);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(released.count(), 2);
    // A click that lands on the current value emits nothing.
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(released.count(), 2);
}

void TstSlider::valueText_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("percentage");
    // 0 means that the row sets no display factor.
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain value") << 0 << 100 << 42 << false << 0.0 << "42";
    // 128 / 255 is 50.2 percent, shown without decimals.
    QTest::newRow("a percentage of the range") << 0 << 255 << 128 << true << 0.0 << "50%";
    QTest::newRow("a factor with a whole result keeps one decimal") << 5 << 30 << 10 << false << 0.1 << "1.0";
    QTest::newRow("a factor") << 5 << 30 << 25 << false << 0.1 << "2.5";
}

void TstSlider::valueText()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, percentage);
    QFETCH(double, factor);
    QFETCH(QString, text);
    CustomSliderWidget slider(nullptr, CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    slider.resize(200, 40);
    slider.show();
    slider.setRange(minimum, maximum);
    slider.setPercentageText(percentage);
    if (factor > 0)
        slider.setDisplayFactor(true, factor);
    slider.setValue(value);
    QCOMPARE(slider.valueLabel()->text(), text);
    // The label fills the last fifth, from 0.8 * 200 = 160 to the end, however long its text is.
    QCOMPARE(slider.valueLabel()->geometry(), QRect(160, 0, 40, 40));
    QCOMPARE(slider.valueLabel()->font().pixelSize(), 16);
    // The grey fill reaches the button's centre.
    const QRect b = slider.button()->geometry();
    // QRect::right() is the last pixel inside, so a 32 px button at x = 0 spans 0 to 31 and the
    // fill is 15 wide.
    QCOMPARE(slider.fillBar()->width(), (b.left() + b.right()) / 2);
}

void TstSlider::verticalTextStyle()
{
    CustomSliderWidget slider(nullptr, CustomSliderWidget::SS_NORMAL_WITH_TEXT_VERTICAL);
    slider.resize(40, 200);
    slider.show();
    slider.setValue(slider.maximum());
    QCOMPARE(slider.buttonSize(), QSize(32, 32));
    // The same layout with the axes swapped: the track ends at 0.8 * 200 = 160, less 32 gives y =
    // 128. Larger values lie further down.
    QCOMPARE(slider.button()->pos(), QPoint(4, 128));
    QCOMPARE(slider.valueLabel()->geometry(), QRect(0, 160, 40, 40));
    const QRect b = slider.button()->geometry();
    // The fill starts at the top and ends at the button's centre, (128 + 159) / 2 = 143.
    QCOMPARE(slider.fillBar()->geometry(), QRect(0, 0, 40, (b.top() + b.bottom()) / 2));

    // Switching back to a plain style hides the text parts.
    slider.setSliderStyle(CustomSliderWidget::SS_MAGNIFIER);
    QVERIFY(slider.valueLabel()->isHidden());
    QVERIFY(slider.fillBar()->isHidden());
}

void TstSlider::dialogHeader()
{
    for (double scale : {1.0, 2.0}) {
        CustomDialogHeader header;
        // Fixes the height before the resize; the header's other measures derive from it.
        header.setMinMaxHeight(int(50 * scale));
        header.resize(int(400 * scale), int(50 * scale));
        header.show();
        QSignalSpy hide(&header, &CustomDialogHeader::hideWidgetRequest);
        const int h = header.height();
        const int a = int(0.68 * h);
        QCOMPARE(header.closeButton()->size(), QSize(a, a));
        QCOMPARE(header.closeButton()->pos(),
                 QPoint(int(header.width() - int(0.5 * h) * 0.5 - a), int(0.2 * h)));
        QCOMPARE(header.titleLabel()->font().pixelSize(), int(0.45 * h));
        header.setTitle(QStringLiteral("Colour Settings"));
        QCOMPARE(header.titleLabel()->pos(), QPoint(int(0.05 * header.width()), int(0.2 * h)));
        QCOMPARE(KitTest::pixel(&header, 2, 2), QColor(30, 32, 37));
        QTest::mouseClick(header.closeButton(), Qt::LeftButton);
        QCOMPARE(hide.count(), 1);
    }
}

QTEST_MAIN(TstSlider)
#include "tst_slider.moc"
