/*
 * Stacks three centred white labels and a thin line to show one date. setDate touches only the
 * texts and setScale only the fonts, so they may be called in either order.
 */
#include "tools/presentation/calendar/calendarday.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {
QLabel *whiteLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

// Works on a copy of the label's own font, so the family stays. A tiny scale may round to 0, which
// Qt refuses as a pixel size, hence the floor.
void setBoldPixelSize(QLabel *label, int size)
{
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(qMax(1, size));
    label->setFont(font);
}
} // namespace

CalendarDay::CalendarDay(QWidget *parent) : CustomWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(0);
    m_weekday = whiteLabel(this);
    m_number = whiteLabel(this);
    m_line = new CustomWidget(this);
    m_line->setFixedHeight(3);
    m_line->setThemeObject(QStringLiteral("CalendarLine"));
    m_month = whiteLabel(this);
    layout->addWidget(m_weekday);
    layout->addWidget(m_number);
    layout->addWidget(m_line);
    layout->addWidget(m_month);
}

void CalendarDay::setDate(const QDate &date)
{
    const QLocale locale;
    m_weekday->setText(locale.dayName(date.dayOfWeek(), QLocale::LongFormat));
    m_number->setText(QString::number(date.day()));
    // Month and year as numbers: 5 March 2024 reads 03 - 2024.
    m_month->setText(locale.toString(date, QStringLiteral("MM - yyyy")));
}

void CalendarDay::setScale(double scale)
{
    // The base sizes are for scale 1; at 1.5 they become 60 and 255 pixels.
    setBoldPixelSize(m_weekday, int(40 * scale));
    setBoldPixelSize(m_month, int(40 * scale));
    setBoldPixelSize(m_number, int(170 * scale));
}
