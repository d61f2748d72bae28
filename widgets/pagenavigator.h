#pragma once

#include "widgets/customwidget.h"

class BPage;
class CustomSliderWidget;
class QGraphicsView;

// The "Page Navigator" panel: a small, non-interactive view of the current page with a zoom
// slider; a press on the view centres every view of the page on the pressed point.
class PageNavigator : public CustomWidget
{
    Q_OBJECT

public:
    explicit PageNavigator(QWidget *parent = nullptr);

    void setPage(BPage *page);
    BPage *page() const { return m_page; }
    void applyScale(double factor);
    QGraphicsView *view() const { return m_view; }
    CustomSliderWidget *zoomSlider() const { return m_zoomSlider; }
    // The view scale of a slider value.
    double scaleForValue(int value) const;

public slots:
    void scaleChanged(int factor);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setupZoomMapping(double smallest, double largest);

    QGraphicsView *m_view;
    BPage *m_page = nullptr;
    CustomSliderWidget *m_zoomSlider;
    double m_zoomSlope = 0.0;
    double m_zoomOffset = 0.0;
};
