#pragma once

#include "widgets/customwidget.h"

#include <QPoint>
#include <QRect>

class CustomSliderWidget;

// Darkens the whole current screen except one round or square spot. A drag inside the spot
// sizes it about its centre, a drag outside moves it; beside it a column of buttons closes the
// tool, switches the shape and opens a darkness slider.
class Spotlight : public CustomWidget
{
    Q_OBJECT
public:
    explicit Spotlight(QWidget *parent = nullptr);

    QRect spot() const { return m_spot; }
    bool isCircle() const { return m_circle; }
    int opacity() const { return m_opacity; }
    CustomWidget *overlay() const { return m_overlay; }
    CustomWidget *ring() const { return m_ring; }
    CustomWidget *closeButton() const { return m_close; }
    CustomWidget *shapeButton() const { return m_shape; }
    CustomWidget *settingsButton() const { return m_settings; }
    CustomWidget *darknessBar() const { return m_bar; }
    CustomSliderWidget *slider() const { return m_slider; }

public slots:
    void showSpotlight();
    void updateMask();
    void borderRelased();
    void typeClicked();
    void settingsClicked();
    int getLengthToMid(const QPoint &p) const;
    void sliderMoved(int value);
    void updateScale();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildDarknessBar();
    void placeButtons(const QRect &ring);
    QSize screenSize() const;

    QRect m_spot;
    bool m_circle = true;
    int m_opacity = 255;
    CustomWidget *m_overlay = nullptr;
    CustomWidget *m_ring = nullptr;
    CustomWidget *m_close = nullptr;
    CustomWidget *m_shape = nullptr;
    CustomWidget *m_settings = nullptr;
    CustomWidget *m_bar = nullptr;
    CustomSliderWidget *m_slider = nullptr;
    bool m_pressed = false;
    bool m_moveMode = false;
    QPoint m_centre;
    QPoint m_lastPosition;
    double m_scale = 1.0;
};
