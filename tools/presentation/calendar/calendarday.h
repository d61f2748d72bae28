#pragma once

#include "widgets/customwidget.h"

#include <QDate>

class QLabel;

// The calendar's day page: the weekday, the day's number in large type and the month.
class CalendarDay : public CustomWidget
{
    Q_OBJECT
public:
    explicit CalendarDay(QWidget *parent = nullptr);

    QLabel *weekdayLabel() const { return m_weekday; }
    QLabel *numberLabel() const { return m_number; }
    QLabel *monthLabel() const { return m_month; }

public slots:
    void setDate(const QDate &date);
    void setScale(double scale);

private:
    QLabel *m_weekday = nullptr;
    QLabel *m_number = nullptr;
    CustomWidget *m_line = nullptr;
    QLabel *m_month = nullptr;
};
