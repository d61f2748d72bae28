#pragma once

#include "widgets/customwidget.h"

#include <QList>
#include <QPixmap>
#include <QTime>

#include <functional>

class QTimer;

// The face of the presentation clock: a dial with hour, minute and second hands turned about its
// centre, repainted once a second while it runs.
class ClockWidget : public CustomWidget
{
    Q_OBJECT
public:
    struct HandAngles
    {
        double hour;
        double minute;
        double second;
    };

    explicit ClockWidget(QWidget *parent = nullptr);

    // Where the time comes from; the local time unless a caller sets another source.
    void setTimeSource(const std::function<QTime()> &now) { m_now = now; }
    // Degrees clockwise from twelve.
    HandAngles anglesAt(const QTime &time) const;
    bool isRunning() const;
    QTimer *timer() const { return m_timer; }
    QPixmap secondHand() const { return m_secondHand; }
    QPixmap minuteHand() const { return m_minuteHand; }
    QPixmap hourHand() const { return m_hourHand; }

    // Entry [h][m]: (h mod 12) * 30 + m * 0.5.
    static QList<QList<double>> hourAngles();
    // 0, 6, ... 354, for the minute and the second hand alike.
    static QList<double> minuteAngles();

public slots:
    void startClock();
    void stopClock();
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawHand(QPainter &painter, const QPixmap &hand, int offset, double angle) const;

    QPixmap m_secondHand;
    QPixmap m_minuteHand;
    QPixmap m_hourHand;
    int m_centreX = 0;
    int m_centreY = 0;
    int m_secondOffset = 0;
    int m_minuteOffset = 0;
    int m_hourOffset = 0;
    QList<QList<double>> m_hourAngles;
    QList<double> m_minuteAngles;
    QTimer *m_timer = nullptr;
    std::function<QTime()> m_now;
};
