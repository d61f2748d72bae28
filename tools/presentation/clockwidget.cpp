/*
 * Draws an analogue clock by turning three hand pictures about the widget's centre. setScale sizes
 * the widget and loads the pictures, so it has to run before any hand can appear. The timer only
 * asks for a repaint; paintEvent reads the time source afresh and looks the angles up in tables
 * built once by the constructor, so a late tick does not make the clock drift.
 */
#include "tools/presentation/clockwidget.h"

#include <QPainter>
#include <QTimer>

namespace {
const QString pictureFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/ClockAnalogue/");

// The hand pictures are as tall as the dial at scale 1.0; they grow with the scale.
QPixmap scaledHand(const QString &name, double scale)
{
    const QPixmap picture(pictureFolder + name);
    // A picture that cannot be loaded is returned null instead of being scaled; its width then
    // counts as 0.
    if (picture.isNull())
        return picture;
    return picture.scaled(int(picture.width() * scale), int(picture.height() * scale), Qt::KeepAspectRatio,
                          Qt::SmoothTransformation);
}
} // namespace

ClockWidget::ClockWidget(QWidget *parent)
    : CustomWidget(parent), m_hourAngles(hourAngles()), m_minuteAngles(minuteAngles()),
      m_now([] { return QTime::currentTime(); })
{
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
}

QList<QList<double>> ClockWidget::hourAngles()
{
    QList<QList<double>> angles;
    // All 24 hours get a row, so QTime::hour() serves directly as the index. 15:30 gives 3 * 30 +
    // 30 * 0.5 = 105 degrees, the same as 3:30.
    for (int hour = 0; hour < 24; ++hour) {
        QList<double> minutes;
        for (int minute = 0; minute < 60; ++minute)
            minutes.append((hour % 12) * 30 + minute * 0.5);
        angles.append(minutes);
    }
    return angles;
}

QList<double> ClockWidget::minuteAngles()
{
    QList<double> angles;
    for (int minute = 0; minute < 60; ++minute)
        angles.append(minute * 6);
    return angles;
}

// The time must be valid, as an invalid QTime reports -1 for its parts and that is no index.
// 15:30:45 gives 105, 180 and 270 degrees.
ClockWidget::HandAngles ClockWidget::anglesAt(const QTime &time) const
{
    return {m_hourAngles.at(time.hour()).at(time.minute()), m_minuteAngles.at(time.minute()),
            m_minuteAngles.at(time.second())};
}

bool ClockWidget::isRunning() const
{
    return m_timer->isActive();
}

void ClockWidget::startClock()
{
    m_timer->start();
}

void ClockWidget::stopClock()
{
    m_timer->stop();
}

void ClockWidget::setScale(double scale)
{
    const int side = int(240 * scale);
    // The maximum is set first, because setGeometry would be held to an older, smaller one.
    setMaximumHeight(side);
    setGeometry(0, 0, side, side);
    setBackgroundImagePaths(pictureFolder + QStringLiteral("background.png"), QString(),
                            Qt::IgnoreAspectRatio);
    m_secondHand = scaledHand(QStringLiteral("clockSecHand.png"), scale);
    m_minuteHand = scaledHand(QStringLiteral("clockMinHand.png"), scale);
    m_hourHand = scaledHand(QStringLiteral("clockHourHand.png"), scale);
    // Taken after setGeometry, since the centre follows from the new size.
    m_centreX = width() / 2;
    m_centreY = height() / 2;
    // Centres the upright hand: 20 px wide on a 240 px dial, it starts at 120 - 10 = 110.
    m_secondOffset = m_centreX - m_secondHand.width() / 2;
    m_minuteOffset = m_centreX - m_minuteHand.width() / 2;
    m_hourOffset = m_centreX - m_hourHand.width() / 2;
}

void ClockWidget::paintEvent(QPaintEvent *event)
{
    CustomWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::HighQualityAntialiasing);
    // The time is read once, so all three hands show the same instant.
    const HandAngles angles = anglesAt(m_now());
    drawHand(painter, m_hourHand, m_hourOffset, angles.hour);
    drawHand(painter, m_minuteHand, m_minuteOffset, angles.minute);
    drawHand(painter, m_secondHand, m_secondOffset, angles.second);
}

void ClockWidget::drawHand(QPainter &painter, const QPixmap &hand, int offset, double angle) const
{
    painter.save();
    // The painter applies these in reverse: the centre goes to the origin, the hand turns there,
    // and the last shift puts it back.
    painter.translate(m_centreX, m_centreY);
    painter.rotate(angle);
    painter.translate(-m_centreX, -m_centreY);
    painter.drawPixmap(offset, 0, hand);
    painter.restore();
}
