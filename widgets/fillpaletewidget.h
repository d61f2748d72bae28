/*
 * Declares a colour palette that adds a transparency slider, takes slider and action changes
 * through slots and reports fill and opacity changes by signal.
 */
#pragma once

#include "widgets/colorpaletewidget.h"

class QSlider;

// The colour grid with a no-fill cell and a transparency slider above it.
class FillPaleteWidget : public ColorPaleteWidget
{
    Q_OBJECT

public:
    explicit FillPaleteWidget(QWidget *parent = nullptr, const QString &colorMapPath = QString());

    void setTransparency(int alpha);
    QSlider *slider() const { return m_slider; }

public slots:
    void opacityChanged(int value);
    void slotActionHandler(int action);
    void sliderReleased();

signals:
    void objectFillChanged();
    // Shares its name with the int slot above, so a pointer-to-member connect must pick one of the
    // two with QOverload.
    void opacityChanged(QColor color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSlider *m_slider;
    bool m_noFillCellPending = true;
    bool m_noFillRowPending = true;
};
