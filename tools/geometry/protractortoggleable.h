#pragma once

#include "tools/geometry/geoprotractor.h"

// A protractor that switches, by a round button beside its ok button, between the half-circle face
// and the full-circle face (which it can also turn). The button shows the face a press switches to.
class ProtractorToggleable : public GeoProtractor
{
    Q_OBJECT
public:
    explicit ProtractorToggleable(QWidget *parent);

    bool isFullCircle() const { return m_fullCircle; }
    QRect toggleRect() const { return m_toggleRect; }
    void toggleMode();

protected:
    void renderPixmap() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_toggleRect;
    QPixmap m_toggleOffPixmap;
    QPixmap m_toggleOnPixmap;
    bool m_fullCircle = false;
};
