#pragma once

#include "widgets/customwidget.h"

class ModernDialogColor;
class ModernPenWidthWidget;

// The selection menu's fill colour pop-up: an opacity slider over a grid of swatches. The fill
// colour that leaves it is always the picked hue with the slider's opacity as alpha.
class ModernDialogFillColor : public CustomWidget
{
    Q_OBJECT

public:
    explicit ModernDialogFillColor(QWidget *parent);

    ModernPenWidthWidget *opacitySlider() const { return m_opacitySlider; }
    ModernDialogColor *colorGrid() const { return m_colorGrid; }
    QColor color() const { return m_color; }
    int opacity() const { return m_opacity; }

public slots:
    void setCurrentColor(QColor color);
    void setOpacity(int opacity);
    void updateScale();

signals:
    void colorChanged(QColor color);
    void opacityChanged(QColor color);
    void objectFillChanged();

private slots:
    void onColorChanged(QColor color);
    void opacityChanged(int alpha);
    void sliderReleased();

private:
    ModernPenWidthWidget *m_opacitySlider;
    ModernDialogColor *m_colorGrid;
    QColor m_color;
    int m_opacity = 255;
};
