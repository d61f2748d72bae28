/*
 * Wraps one slider in a fixed-size bordered panel and passes its signals on under the panel's own
 * names. The slider's geometry is derived from the panel's fixed size and the side margin, and is
 * worked out again after a resize or a change of margin. Values can be set from outside with or
 * without a report back.
 */
#include "panels/tooldialogs/modernpenwidthwidget.h"

#include "app/settings/settings.h"
#include "widgets/customsliderwidget.h"

#include <QSignalBlocker>

ModernPenWidthWidget::ModernPenWidthWidget(QWidget *parent) : CustomWidget(parent)
{
    // Must exist before the panel is sized, since resizeEvent lays it out.
    m_slider = new CustomSliderWidget(this, CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    setFixedWidgetSize(255, 60);
    setBackgroundColor(Qt::white);
    setBorder(true, QColor(41, 45, 49, 255), 2);
    // Set before the signals are connected, so that fitting the initial value into the range is
    // not reported as a width change.
    m_slider->setRange(Settings::instance()->minPenWidth(), Settings::instance()->maxPenWidth());
    connect(m_slider, &CustomSliderWidget::valueChanged, this, &ModernPenWidthWidget::sliderValueChanged);
    connect(m_slider, &CustomSliderWidget::sliderReleased, this, &ModernPenWidthWidget::sliderReleased);
    layOutSlider();
}

void ModernPenWidthWidget::setCurrentValue(int value)
{
    m_slider->setValue(value);
}

// For showing a value that is already in force: with the slider's signals blocked, widthChanged is
// not emitted and the value does not come back as an edit.
void ModernPenWidthWidget::setValueSilently(int value)
{
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(value);
}

void ModernPenWidthWidget::setRange(int min, int max)
{
    m_slider->setRange(min, max);
}

void ModernPenWidthWidget::setSideMargin(double sideMargin)
{
    m_sideMargin = sideMargin;
    layOutSlider();
}

// Scales from the design size of 255 by 60 rather than the current size, so repeated changes do
// not add up rounding errors. A scale of 1.5 gives 382 by 90.
void ModernPenWidthWidget::updateScale()
{
    const double s = Settings::instance()->uiScale();
    setFixedWidgetSize(int(255 * s), int(60 * s));
}

QSize ModernPenWidthWidget::sizeHint() const
{
    return size();
}

void ModernPenWidthWidget::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    layOutSlider();
}

void ModernPenWidthWidget::layOutSlider()
{
    // A fixed size sets the minimum size too, so these hold the intended size. At 255 by 60 with a
    // margin of 0.05 the slider lands at (12, 15) and measures 229 by 30.
    const int w = minimumWidth();
    const int h = minimumHeight();
    m_slider->setGeometry(int(w * m_sideMargin), int(h * 0.25), int((1 - 2 * m_sideMargin) * w),
                          int(h * 0.5));
}

void ModernPenWidthWidget::sliderValueChanged(int value)
{
    emit widthChanged(value);
}

void ModernPenWidthWidget::sliderReleased()
{
    emit requestMenuPosUpdate();
    emit objectBorderChanged();
}
