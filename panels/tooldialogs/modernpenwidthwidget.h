#pragma once

#include "widgets/customwidget.h"

class CustomSliderWidget;

// A small white panel with one slider and its value as text: the selection menu's line-width
// pop-up and the fill colour pop-up's opacity slider. Every value set while dragging is
// reported, and the end of the drag separately, so that changes apply live and record once.
class ModernPenWidthWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit ModernPenWidthWidget(QWidget *parent);

    CustomSliderWidget *slider() const { return m_slider; }
    double sideMargin() const { return m_sideMargin; }
    void setValueSilently(int value);
    QSize sizeHint() const override;

public slots:
    void setCurrentValue(int value);
    void setRange(int min, int max);
    void setSideMargin(double sideMargin);
    void updateScale();

signals:
    void widthChanged(int value);
    void requestMenuPosUpdate();
    void objectBorderChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void sliderValueChanged(int value);
    void sliderReleased();

private:
    void layOutSlider();

    CustomSliderWidget *m_slider;
    double m_sideMargin = 0.05;
};
