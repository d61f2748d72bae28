#pragma once

#include "widgets/customwidget.h"

namespace Ui {
class PenWidthWidget;
}
class QSlider;

// A horizontal slider for a pen width, hosted by the object context menu.
class PenWidthWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit PenWidthWidget(QWidget *parent = nullptr);
    ~PenWidthWidget() override;

    void setWidth(int width);
    QSize sizeHint() const override { return size(); }
    QSlider *slider() const;

    // Multiplies every pixel size written in a style sheet ("10px") by factor.
    static QString scaleStyleSheetPixels(const QString &sheet, double factor);

public slots:
    void sliderValueChanged(int value);
    void sliderReleased();
    void slotActionHandler(int action);

signals:
    void widthChanged(int width);
    void requestMenuPosUpdate();
    void objectBorderChanged();

private:
    Ui::PenWidthWidget *ui;
    int m_lastSliderAction = -1;
};
