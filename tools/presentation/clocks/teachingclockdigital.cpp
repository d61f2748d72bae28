/*
 * Shows a time in 12-hour form and steps it with four arrow buttons. The arrows share one slot,
 * which turns the sender into a number of seconds, passes the new time through setTime and then
 * emits timeChanged. Since setTime brings each value into the 12-hour range, the steps need no
 * wrapping of their own. The children are in no layout; layoutDigits places them whenever the
 * widget is resized.
 */
#include "tools/presentation/clocks/teachingclockdigital.h"

namespace {
const QString teachingclockdigitalTimerFolder =
    QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Timer/");
} // namespace

TeachingClockDigital::TeachingClockDigital(QWidget *parent) : CustomWidget(parent)
{
    m_display = new CustomWidget(this);
    m_display->setObjectName(QStringLiteral("display"));
    m_display->setBackgroundImagePaths(
        QStringLiteral(":/icons/icons/SessionTools/PresentationTools/TeachingClock/DigitalBg.png"), QString(),
        Qt::IgnoreAspectRatio);
    QFont font = m_display->textFont();
    font.setWeight(75);
    m_display->setTextFont(font);
    m_display->setTextColor(Qt::white);
    m_display->setTextElided(true);
    m_hourUpButton =
        arrowButton("hourUpButton", teachingclockdigitalTimerFolder + QStringLiteral("ToggleUp.png"));
    m_hourDownButton =
        arrowButton("hourDownButton", teachingclockdigitalTimerFolder + QStringLiteral("ToggleDown.png"));
    m_minuteUpButton =
        arrowButton("minuteUpButton", teachingclockdigitalTimerFolder + QStringLiteral("ToggleUp.png"));
    m_minuteDownButton =
        arrowButton("minuteDownButton", teachingclockdigitalTimerFolder + QStringLiteral("ToggleDown.png"));
    // Puts the initial 3:00 on the display as "03 : 00". Both this call and layoutDigits need the
    // children created above.
    setTime(m_time);
    layoutDigits();
}

CustomWidget *TeachingClockDigital::arrowButton(const char *name, const QString &icon)
{
    auto *button = new CustomWidget(this);
    button->setObjectName(QLatin1String(name));
    button->setIconPaths(icon);
    connect(button, &CustomWidget::clicked, this, &TeachingClockDigital::onButtonClicked);
    return button;
}

void TeachingClockDigital::setTime(const QTime &time)
{
    const int hour = time.hour() % 12;
    // Hours 0 and 12 both become 12, and 15:05 becomes 3:05. With the hour in 1 to 12, the "hh"
    // format needs no AM or PM mark.
    m_time = QTime(hour == 0 ? 12 : hour, time.minute(), 0, 0);
    m_display->setText(m_time.toString(QStringLiteral("hh : mm")), Qt::AlignCenter);
}

void TeachingClockDigital::onButtonClicked()
{
    int seconds = 0;
    if (sender() == m_hourUpButton)
        seconds = 3600;
    else if (sender() == m_hourDownButton)
        seconds = -3600;
    else if (sender() == m_minuteUpButton)
        seconds = 60;
    else if (sender() == m_minuteDownButton)
        seconds = -60;
    // A minute step carries into the hour: 12:59 and 60 seconds make 13:00, kept as 1:00. Going
    // back an hour from 1:00 gives 0:00, kept as 12:00. The signal follows the update because its
    // receiver reads the new time with getTime.
    setTime(m_time.addSecs(seconds));
    emit timeChanged();
}

void TeachingClockDigital::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    layoutDigits();
}

// The display spans the width between the two rows of arrows; the hour arrows stand over its
// first quarter, the minute arrows over its third.
void TeachingClockDigital::layoutDigits()
{
    const int w = width();
    const int h = height();
    // For 200 by 120 an arrow is 20 by 13 and the display starts at 18 with a height of 120 - 36 =
    // 84. The arrows stand at x 40 and 140, the upper ones at y 0 and the lower ones at 18 + 84 +
    // 5 = 107, which ends exactly at 120.
    const int a = int(0.1 * w);
    const int b = int(0.66 * a);
    const QRect display(0, b + 5, w, h - 2 * (b + 5));
    m_display->setGeometry(display);
    // Text takes 0.65 of the display's height, 54 pixels for 84. The lower bound keeps the size
    // valid when the widget is too low to leave any display.
    m_display->setTextPixelSize(qMax(1, int(0.65 * display.height())));
    const int hourX = int(display.x() + 0.25 * display.width() - 0.5 * a);
    const int minuteX = int(display.x() + 0.75 * display.width() - 0.5 * a);
    const int upY = display.y() - b - 5;
    const int downY = display.y() + display.height() + 5;
    m_hourUpButton->setGeometry(hourX, upY, a, b);
    m_hourDownButton->setGeometry(hourX, downY, a, b);
    m_minuteUpButton->setGeometry(minuteX, upY, a, b);
    m_minuteDownButton->setGeometry(minuteX, downY, a, b);
}
