/*
 * Combines an opacity slider and a colour grid into one fill colour. The grid supplies the hue and
 * the slider the alpha; either change emits the combined colour through its own signal, and the
 * slider's objectBorderChanged is passed on as objectFillChanged. The grid is scaled before the
 * slider, whose width is taken from it.
 */
#include "panels/tooldialogs/moderndialogfillcolor.h"

#include "app/settings/settings.h"
#include "panels/tooldialogs/moderndialogcolor.h"
#include "panels/tooldialogs/modernpenwidthwidget.h"

#include <QVBoxLayout>

ModernDialogFillColor::ModernDialogFillColor(QWidget *parent) : CustomWidget(parent)
{
    setAutoHide(true);
    const double s = Settings::instance()->uiScale();
    m_opacitySlider = new ModernPenWidthWidget(this);
    m_opacitySlider->setRange(0, 255);
    m_opacitySlider->setValueSilently(255);
    m_opacitySlider->updateScale();
    m_colorGrid = new ModernDialogColor(this);
    m_colorGrid->setAutoHide(false);
    m_colorGrid->setAnimated(false);
    // Three quarters of the interface scale: at scale 1 the grid is 300 x 255.
    m_colorGrid->setScale(0.75 * s);
    // Equal minimum and maximum pin the slider to the grid's width, so updateScale() has to repeat
    // this after each change of the grid.
    m_opacitySlider->setMinimumWidth(m_colorGrid->width());
    m_opacitySlider->setMaximumWidth(m_colorGrid->width());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(m_opacitySlider);
    layout->addWidget(m_colorGrid);
    m_opacitySlider->show();
    m_colorGrid->show();
    adjustSize();
    // The private slot and the public signal share a name; qOverload<int> picks the slot.
    connect(m_opacitySlider, &ModernPenWidthWidget::widthChanged, this,
            qOverload<int>(&ModernDialogFillColor::opacityChanged));
    connect(m_opacitySlider, &ModernPenWidthWidget::objectBorderChanged, this,
            &ModernDialogFillColor::sliderReleased);
    connect(m_colorGrid, &ModernDialogColor::colorChanged, this, &ModernDialogFillColor::onColorChanged);
}

void ModernDialogFillColor::setCurrentColor(QColor color)
{
    // Splits the colour: alpha 128 goes to the slider, while the grid gets the same hue at alpha
    // 255.
    m_opacity = color.alpha();
    m_opacitySlider->setValueSilently(m_opacity);
    color.setAlpha(255);
    m_color = color;
    m_colorGrid->setCurrentColor(color);
}

void ModernDialogFillColor::setOpacity(int opacity)
{
    m_opacity = opacity;
    m_opacitySlider->setValueSilently(opacity);
}

void ModernDialogFillColor::updateScale()
{
    m_opacitySlider->updateScale();
    m_colorGrid->setScale(0.75 * Settings::instance()->uiScale());
    m_opacitySlider->setMinimumWidth(m_colorGrid->width());
    m_opacitySlider->setMaximumWidth(m_colorGrid->width());
    adjustSize();
}

void ModernDialogFillColor::onColorChanged(QColor color)
{
    m_color = color;
    // The slider's opacity replaces the swatch's own alpha in what is sent out.
    color.setAlpha(m_opacity);
    emit colorChanged(color);
}

void ModernDialogFillColor::opacityChanged(int alpha)
{
    m_opacity = alpha;
    m_color.setAlpha(alpha);
    emit opacityChanged(m_color);
}

void ModernDialogFillColor::sliderReleased()
{
    emit objectFillChanged();
}
