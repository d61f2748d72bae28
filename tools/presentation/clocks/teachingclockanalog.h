#pragma once

#include "widgets/customwidget.h"

#include <QMap>
#include <QPixmap>
#include <QTime>
#include <QVector>

// The teaching clock's analogue dial, whose hour and minute hands are dragged round. A press near
// a hand takes it (the minute hand where both are in reach); moving turns it to the hour or
// minute whose window holds the pointer's angle.
class TeachingClockAnalog : public CustomWidget
{
    Q_OBJECT
public:
    explicit TeachingClockAnalog(QWidget *parent = nullptr);

    // Whole degrees clockwise from 12 o'clock of a point of the widget, 0 to 359.
    int angleAt(const QPoint &point) const;
    // The whole-degree angles that take an hour (0 to 23) or a minute (0 to 59) when pressed.
    QVector<int> hourWindow(int hour) const { return m_hourWindows.value(hour); }
    QVector<int> minuteWindow(int minute) const { return m_minuteWindows.value(minute); }
    bool isHourDragged() const { return m_hourDrag; }
    bool isMinuteDragged() const { return m_minuteDrag; }
    // The angle the hour hand is drawn at: its hour's angle and half a degree per minute.
    double hourHandAngle() const;
    double minuteHandAngle() const;

public slots:
    void setTime(const QTime &time);
    QTime getTime() const { return m_time; }

signals:
    void timeChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The hour hand's angle for a pointer angle: it stands half a degree further per minute.
    int hourAngleFor(int angle) const;
    void updateGeometryFields();

    QTime m_time = QTime(3, 0);
    QPixmap m_hourHand;
    QPixmap m_minuteHand;
    QVector<double> m_hourAngles;
    QVector<double> m_minuteAngles;
    QMap<int, QVector<int>> m_hourWindows;
    QMap<int, QVector<int>> m_minuteWindows;
    int m_centerX = 0;
    int m_centerY = 0;
    int m_hourHandX = 0;
    int m_minuteHandX = 0;
    bool m_minuteDrag = false;
    bool m_hourDrag = false;
};
