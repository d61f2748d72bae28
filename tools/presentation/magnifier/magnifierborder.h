#pragma once

#include "widgets/customwidget.h"

#include <QPoint>

class MagnifierWidget;

// The lens frame: a grey disc whose outer ring is the resize grip. A press inside the ring sizes
// the lens about the centre it had at the press, a press elsewhere on it moves the lens.
class MagnifierBorder : public CustomWidget
{
    Q_OBJECT
public:
    explicit MagnifierBorder(QWidget *parent);

    MagnifierWidget *lensWidget() const { return m_lensWidget; }
    bool isResizing() const { return m_resizing; }
    int minRadius() const { return m_minRadius; }
    double borderScale() const { return m_borderScale; }

    // Lays the lens content inside the ring, the ring 15 px at scale 1.
    void updateWidgetGeometry();
    // Clips the lens content to its inscribed circle.
    void updateLensMask();

signals:
    void resized();

public slots:
    // The lens zoom in tenths.
    void setCurrentScale(int scale);
    void setBorderScale(double scale);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void viewMoved(QPoint point);

private:
    int distanceToCentre(const QPoint &globalPos) const;

    MagnifierWidget *m_lensWidget = nullptr;
    QPoint m_pressCenter;
    QPoint m_lastGlobalPos;
    bool m_resizing = false;
    int m_minRadius = 100;
    double m_borderScale = 1.0;
};
