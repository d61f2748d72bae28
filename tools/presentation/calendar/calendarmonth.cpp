/*
 * Builds a fixed grid of cells once and refills it for each month through setDate. A pressed cell
 * reports to itemPressed, which remembers it as the selection and passes on the day's text and its
 * month offset, from which the receiver can work out the date.
 */
#include "tools/presentation/calendar/calendarmonth.h"

#include "tools/presentation/calendar/daywidget.h"

#include <QGridLayout>
#include <QLocale>

CalendarMonth::CalendarMonth(QWidget *parent, const QDate &today) : CustomWidget(parent), m_today(today)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    // Any week from Monday names the columns; 30 June 2014 is a Monday.
    const QDate monday(2014, 6, 30);
    for (int column = 0; column < 7; ++column) {
        auto *cell = new DayWidget(this);
        cell->setText(QLocale().toString(monday.addDays(column), QStringLiteral("ddd")));
        cell->setBold(true);
        // Without mouse tracking a DayWidget neither lights up nor takes a press, which makes
        // these cells plain headings.
        cell->setMouseTracking(false);
        m_grid->addWidget(cell, 0, column);
        m_headers.append(cell);
    }
    // Six weeks cover the longest case: a month of 31 days that starts on a Sunday needs 6 + 31 =
    // 37 cells. Row 0 belongs to the headings.
    for (int index = 0; index < 42; ++index) {
        auto *cell = new DayWidget(this);
        m_grid->addWidget(cell, 1 + index / 7, index % 7);
        connect(cell, &DayWidget::pressed, this, &CalendarMonth::itemPressed);
        m_days.append(cell);
    }
}

// Goes back at most six days; for March 2024, from Friday the 1st to Monday 26 February. Month and
// year must form a valid date, because the loop ends only at a Monday.
QDate CalendarMonth::firstShownDay(int month, int year)
{
    QDate day(year, month, 1);
    while (day.dayOfWeek() != Qt::Monday)
        day = day.addDays(-1);
    return day;
}

void CalendarMonth::setDate(int month, int year)
{
    m_month = month;
    m_year = year;
    const QDate first(year, month, 1);
    QDate day = firstShownDay(month, year);
    for (DayWidget *cell : qAsConst(m_days)) {
        const bool today = day == m_today;
        cell->setBold(today);
        cell->setToday(today);
        cell->setText(QString::number(day.day()));
        cell->setOutOfMonth(day.month() != month);
        // Days outside the month are told apart by their side of the first: in March 2024, 26
        // February gets -1 and 1 April gets +1.
        cell->setMonthOffset(day.month() == month ? 0 : day > first ? 1 : -1);
        cell->update();
        day = day.addDays(1);
    }
    const double factor = 0.6 * m_scale;
    // setScale leaves the day cells to this step, so they take a new size at the next setDate, and
    // only if the factor has changed. At scale 1.5 it is 0.9.
    if (!m_days.isEmpty() && !qFuzzyCompare(m_days.first()->textFactor(), factor)) {
        for (DayWidget *cell : qAsConst(m_days)) {
            cell->setFixedWidgetSize(int(40 * m_scale), int(30 * m_scale));
            cell->setTextFactor(factor);
        }
    }
}

void CalendarMonth::itemPressed(const QString &day, int month)
{
    // The pressed cell has already selected itself, so only the earlier one is cleared. sender()
    // is null when this is called directly instead of by a signal, and then no cell is remembered.
    auto *cell = qobject_cast<DayWidget *>(sender());
    if (m_selected && m_selected != cell)
        m_selected->setSelected(false);
    m_selected = cell;
    emit pressed(day, month);
}

// The mark belongs to a cell and not to a date, and setDate doesn't touch it.
void CalendarMonth::unselectDay()
{
    if (m_selected)
        m_selected->setSelected(false);
    m_selected = nullptr;
}

void CalendarMonth::setScale(double scale)
{
    m_scale = scale;
    m_grid->setContentsMargins(int(20 * scale), int(10 * scale), int(20 * scale), int(60 * scale));
    for (DayWidget *cell : qAsConst(m_headers)) {
        cell->setFixedWidgetSize(int(40 * scale), int(30 * scale));
        cell->setTextFactor(0.6 * scale);
    }
}
