/*
 * Offers a pen width on a slider and keeps two kinds of news apart: that the value moved, and that
 * the change is complete. widthChanged goes out as the value moves; the other two signals follow
 * when the handle is released, or at once after a page step. To tell the cases apart,
 * slotActionHandler notes the action and sliderValueChanged reads and clears it.
 */
#include "widgets/penwidthwidget.h"

#include "app/settings/settings.h"
#include "ui_penwidthwidget.h"

#include <QStyle>

PenWidthWidget::PenWidthWidget(QWidget *parent) : CustomWidget(parent), ui(new Ui::PenWidthWidget)
{
    ui->setupUi(this);
    Settings *settings = Settings::instance();
    // Set before the connections, so a value moved by the new range is not reported as a user's
    // change.
    ui->hSlider->setRange(settings->minPenWidth(), settings->maxPenWidth());
    connect(ui->hSlider, &QSlider::valueChanged, this, &PenWidthWidget::sliderValueChanged);
    connect(ui->hSlider, &QSlider::sliderReleased, this, &PenWidthWidget::sliderReleased);
    connect(ui->hSlider, &QSlider::actionTriggered, this, &PenWidthWidget::slotActionHandler);
    setBackgroundColor(Qt::gray);
    ui->hSlider->setFocusPolicy(Qt::NoFocus);
    const double s = settings->uiScale();
    resize(width(), int(height() * s));

    const QString sheet = ui->hSlider->styleSheet();
    if (sheet.isEmpty())
        return;
    ui->hSlider->setStyleSheet(scaleStyleSheetPixels(sheet, 1.5 * s));
    ui->hSlider->style()->unpolish(ui->hSlider);
    ui->hSlider->style()->polish(ui->hSlider);
    ui->hSlider->update();
    // sizeHint returns the current size, so this is also the size a layout is offered. It comes
    // after the new style sheet has been applied.
    resize(int(200 * s), int(25 * s) + ui->hSlider->height());
}

PenWidthWidget::~PenWidthWidget()
{
    delete ui;
}

QSlider *PenWidthWidget::slider() const
{
    return ui->hSlider;
}

// Copies the sheet piece by piece and replaces the digits right before a "px". With factor 1.5,
// "width: 10px; height: 3px" becomes "width: 15px; height: 4.5px"; a "px" with no digit before it
// is copied unchanged.
QString PenWidthWidget::scaleStyleSheetPixels(const QString &sheet, double factor)
{
    QString result;
    int copied = 0;
    int at = sheet.indexOf(QLatin1String("px"));
    while (at >= 0) {
        int start = at;
        while (start > copied && sheet.at(start - 1) <= QLatin1Char('9') &&
               sheet.at(start - 1) >= QLatin1Char('0'))
            --start;
        result += sheet.mid(copied, start - copied);
        if (start < at)
            result += QString::number(sheet.mid(start, at - start).toInt() * factor, 'g', 6);
        copied = at;
        at = sheet.indexOf(QLatin1String("px"), at + 2);
    }
    result += sheet.mid(copied);
    return result;
}

// Shows a width without emitting widthChanged, so setting it from outside does not come back as an
// edit. The slider limits it to its range.
void PenWidthWidget::setWidth(int width)
{
    const bool blocked = ui->hSlider->blockSignals(true);
    ui->hSlider->setValue(width);
    ui->hSlider->blockSignals(blocked);
}

void PenWidthWidget::slotActionHandler(int action)
{
    // QAbstractSlider emits actionTriggered before it changes the value, so sliderValueChanged
    // finds the action that caused the change.
    m_lastSliderAction = action;
}

void PenWidthWidget::sliderValueChanged(int value)
{
    emit widthChanged(value);
    // A click on the groove is a page step and completes the change at once.
    if (m_lastSliderAction == QAbstractSlider::SliderPageStepAdd ||
        m_lastSliderAction == QAbstractSlider::SliderPageStepSub) {
        emit requestMenuPosUpdate();
        emit objectBorderChanged();
    }
    // Cleared so that a later change without an action is not taken for a page step.
    m_lastSliderAction = -1;
}

void PenWidthWidget::sliderReleased()
{
    emit requestMenuPosUpdate();
    emit objectBorderChanged();
}
