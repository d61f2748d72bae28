#pragma once

#include "widgets/customwidget.h"

#include <QDate>
#include <QList>

class DayWidget;
class QGridLayout;

// The month grid: a row of weekday names over six weeks from Monday, the days of the months
// before and after filling the rows.
class CalendarMonth : public CustomWidget
{
    Q_OBJECT
public:
    explicit CalendarMonth(QWidget *parent = nullptr, const QDate &today = QDate::currentDate());

    int month() const { return m_month; }
    int year() const { return m_year; }
    QList<DayWidget *> headerCells() const { return m_headers; }
    QList<DayWidget *> dayCells() const { return m_days; }
    DayWidget *selectedCell() const { return m_selected; }
    // The date of the grid's first cell for that month: the Monday on or before the first.
    static QDate firstShownDay(int month, int year);

signals:
    void pressed(QString text, int month);

public slots:
    void setDate(int month, int year);
    void itemPressed(const QString &day, int month);
    void unselectDay();
    void setScale(double scale);

private:
    QGridLayout *m_grid = nullptr;
    QList<DayWidget *> m_headers;
    QList<DayWidget *> m_days;
    int m_month = 0;
    int m_year = 0;
    QDate m_today;
    double m_scale = 1.0;
    DayWidget *m_selected = nullptr;
};
