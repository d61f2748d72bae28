/*
 * Draws two hands over a dial picture and lets the user drag them. Each hour and minute has a
 * precomputed window of whole-degree angles. A press compares the pointer's angle with the windows
 * of the current time to choose a hand, and each move searches the windows for the new hour or
 * minute. The drag flags carry that choice from press to release. Dragging emits timeChanged, but
 * setTime does not.
 */
#include "tools/presentation/clocks/teachingclockanalog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

const QString teachingclockanalogFolder =
    QStringLiteral(":/icons/icons/SessionTools/PresentationTools/TeachingClock/");

int wrapDegrees(int angle)
{
    // The remainder of a negative number is negative in C++, hence the added turn: -15 becomes
    // 345.
    return ((angle % 360) + 360) % 360;
}

// The whole degrees within reach of a centre angle, measured round the circle.
QVector<int> windowAround(int centre, int reach)
{
    // For centre 0 and reach 3 this gives 357, 358, 359, 0, 1, 2, 3, so a window across 12 o'clock
    // needs no special case.
    QVector<int> angles;
    for (int offset = -reach; offset <= reach; ++offset)
        angles.append(wrapDegrees(centre + offset));
    return angles;
}

} // namespace

TeachingClockAnalog::TeachingClockAnalog(QWidget *parent) : CustomWidget(parent)
{
    // There are 24 entries so that any hour of a QTime can be used as an index; 1 and 13 share 30
    // degrees. A reach of 15 for hours and 3 for minutes makes neighbouring windows meet at a
    // shared edge, so every whole degree belongs to some hour and some minute.
    for (int hour = 0; hour < 24; ++hour) {
        m_hourAngles.append((hour % 12) * 30.0);
        m_hourWindows.insert(hour, windowAround((hour % 12) * 30, 15));
    }
    for (int minute = 0; minute < 60; ++minute) {
        m_minuteAngles.append(minute * 6.0);
        m_minuteWindows.insert(minute, windowAround(minute * 6, 3));
    }
    setBackgroundImagePaths(teachingclockanalogFolder + QStringLiteral("AnalogClock.png"), QString(),
                            Qt::IgnoreAspectRatio);
}

// The time must be valid: an invalid QTime reports hour -1, which is no index into the angle
// tables.
void TeachingClockAnalog::setTime(const QTime &time)
{
    m_time = time;
    update();
}

double TeachingClockAnalog::hourHandAngle() const
{
    // At 3:30 this is 90 + 15 = 105 degrees, halfway between 3 and 4.
    return m_hourAngles.at(m_time.hour()) + 0.5 * m_time.minute();
}

double TeachingClockAnalog::minuteHandAngle() const
{
    return m_minuteAngles.at(m_time.minute());
}

int TeachingClockAnalog::angleAt(const QPoint &point) const
{
    const int dx = point.x() - width() / 2;
    // Widget coordinates grow downwards, so dy is turned round to make up positive, as atan2
    // expects.
    const int dy = height() / 2 - point.y();
    if (dx == 0)
        return dy >= 0 ? 0 : 180;
    if (dy == 0)
        return dx > 0 ? 90 : 270;
    const double theta = qRadiansToDegrees(std::atan2(double(dy), double(dx)));
    // atan2 counts anticlockwise from 3 o'clock, the dial clockwise from 12. Up and left is 135
    // there and 450 - 135 = 315 here; down and left is -135 there and 90 + 135 = 225 here.
    const double angle = dx > 0 ? 90 - theta : (dy > 0 ? 450 - theta : 90 - theta);
    return int(angle);
}

// Wrapped round the circle: just past 12 the hour hand's angle would fall below zero, where no
// hour's window lies.
int TeachingClockAnalog::hourAngleFor(int angle) const
{
    // At 12:30 a pointer at 10 degrees gives 10 - 15 = -5, wrapped to 355, which lies in the
    // window of hour 0.
    return wrapDegrees(int(angle - 0.5 * m_time.minute()));
}

void TeachingClockAnalog::mousePressEvent(QMouseEvent *event)
{
    CustomWidget::mousePressEvent(event);
    const int angle = angleAt(event->pos());
    // Only the angle counts, not the distance from the centre. At 3:00 the hour hand is taken from
    // 75 to 105 degrees and the minute hand from 357 to 3; a press elsewhere takes neither.
    if (m_hourWindows.value(m_time.hour()).contains(hourAngleFor(angle)))
        m_hourDrag = true;
    // Where the hands overlap the minute hand wins.
    if (m_minuteWindows.value(m_time.minute()).contains(angle)) {
        m_minuteDrag = true;
        m_hourDrag = false;
    }
}

void TeachingClockAnalog::mouseMoveEvent(QMouseEvent *event)
{
    CustomWidget::mouseMoveEvent(event);
    if (!m_hourDrag && !m_minuteDrag)
        return;
    const int angle = angleAt(event->pos());
    if (m_hourDrag) {
        const int handAngle = hourAngleFor(angle);
        // Ascending: a dragged hour is 0 to 11, and a tie goes to the lower hour.
        for (int hour = 0; hour < 24; ++hour) {
            if (m_hourWindows.value(hour).contains(handAngle)) {
                m_time = QTime(hour, m_time.minute());
                break;
            }
        }
    } else {
        for (int minute = 0; minute < 60; ++minute) {
            if (m_minuteWindows.value(minute).contains(angle)) {
                // The hour stays as it is, even when the minute hand passes 12. A shared edge goes
                // to the first minute found, so 357 degrees gives minute 0, not 59.
                m_time = QTime(m_time.hour(), minute);
                break;
            }
        }
    }
    update();
    emit timeChanged();
}

void TeachingClockAnalog::mouseReleaseEvent(QMouseEvent *event)
{
    CustomWidget::mouseReleaseEvent(event);
    m_minuteDrag = false;
    m_hourDrag = false;
}

void TeachingClockAnalog::updateGeometryFields()
{
    m_centerX = width() / 2;
    m_centerY = height() / 2;
    m_hourHandX = m_centerX - m_hourHand.width() / 2;
    m_minuteHandX = m_centerX - m_minuteHand.width() / 2;
}

void TeachingClockAnalog::paintEvent(QPaintEvent *event)
{
    updateGeometryFields();
    CustomWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::HighQualityAntialiasing);
    // The hands point up with their pivot at their middle, drawn over the full height.
    painter.save();
    // Moving the origin to the centre, rotating and moving back turns the hand about the dial's
    // centre. Each hand has its own save and restore, or the minute hand would also get the hour
    // hand's rotation.
    painter.translate(m_centerX, m_centerY);
    painter.rotate(hourHandAngle());
    painter.translate(-m_centerX, -m_centerY);
    painter.drawPixmap(m_hourHandX, 0, m_hourHand);
    painter.restore();
    painter.save();
    painter.translate(m_centerX, m_centerY);
    painter.rotate(minuteHandAngle());
    painter.translate(-m_centerX, -m_centerY);
    painter.drawPixmap(m_minuteHandX, 0, m_minuteHand);
    painter.restore();
}

void TeachingClockAnalog::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const int h = qMax(1, height());
    // The pictures are loaded anew for each size, since scaling an already scaled pixmap again
    // would lose sharpness. The full widget height puts the middle of a hand on the dial's centre.
    m_hourHand = QPixmap(teachingclockanalogFolder + QStringLiteral("clockHourHand.png"))
                     .scaledToHeight(h, Qt::SmoothTransformation);
    m_minuteHand = QPixmap(teachingclockanalogFolder + QStringLiteral("clockMinHand.png"))
                       .scaledToHeight(h, Qt::SmoothTransformation);
    updateGeometryFields();
}
