#pragma once

#include <QPixmap>
#include <QPointF>
#include <QTransform>
#include <QWidget>

// A handle on a geometry instrument (close, resize, rotate, mode): one icon that reports the
// pointer's global movement while it is held. A child of its instrument, so it moves with it and
// is clipped by the instrument's mask.
class DisciplineControlIcon : public QWidget
{
    Q_OBJECT
public:
    DisciplineControlIcon(const QString &iconPath, QWidget *parent);

    QPointF currentPos() const { return m_currentPos; }
    QPointF previousPos() const { return m_previousPos; }
    QTransform iconTransform() const { return m_iconTransform; }
    // Moves the handle so that its icon's centre is at the point (parent coordinates).
    void placeCentredAt(double x, double y);
    // Turns the painted icon about its centre.
    void setIconRotation(double angle);

signals:
    void iconMoved(QPointF point);
    void iconPressed();
    void iconReleased();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointF m_currentPos;
    QPointF m_previousPos;
    QTransform m_iconTransform;
    QPixmap m_icon;
};
