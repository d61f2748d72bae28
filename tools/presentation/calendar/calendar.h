#pragma once

#include "widgets/customwidget.h"

#include <QDate>
#include <QPoint>

#include <functional>

class CalendarDay;
class CalendarList;
class CalendarMonth;
class NavigateWidget;

// The calendar tool window: one day in large type, and pages of a month, of the twelve months of
// a year and of blocks of twelve years to go through. It never changes the document.
class Calendar : public CustomWidget
{
    Q_OBJECT
public:
    enum PageNames { PAGE_DAY = 0, PAGE_MONTH = 1, PAGE_MONTHS = 2, PAGE_YEARS = 3 };
    Q_ENUM(PageNames)

    // today gives the date the calendar opens on and marks in its grid; the system's date when
    // none is given.
    explicit Calendar(QWidget *parent = nullptr, const std::function<QDate()> &today = {});

    QDate date() const { return m_date; }
    PageNames page() const { return m_page; }
    CalendarDay *dayPage() const { return m_day; }
    NavigateWidget *navigator() const { return m_navigator; }
    CalendarMonth *monthGrid() const { return m_month; }
    CalendarList *monthList() const { return m_months; }
    CalendarList *yearList() const { return m_years; }
    CustomWidget *header() const { return m_header; }
    CustomWidget *moveButton() const { return m_move; }
    CustomWidget *settingsButton() const { return m_settings; }
    CustomWidget *closeButton() const { return m_close; }

private slots:
    void onMoveRequest(QPoint delta);
    void onSettingsClicked();
    void updateScale();

public slots:
    void showCalendar();
    void showPage(PageNames page);
    void calendarItemClicked(const QString &name, int month);
    void monthChanged(int month);
    void yearChanged(int year);
    void navigateBackClicked();
    void navigateNextClicked();
    void navigateDateClicked();

private:
    void buildHeader();
    void buildBody();
    void wire();
    void showYears(int first);
    void step(int direction);
    QString monthCaption() const;

    std::function<QDate()> m_today;
    QDate m_date;
    PageNames m_page = PAGE_DAY;
    double m_scale = 1.0;
    CustomWidget *m_header = nullptr;
    CustomWidget *m_move = nullptr;
    CustomWidget *m_settings = nullptr;
    CustomWidget *m_close = nullptr;
    CustomWidget *m_body = nullptr;
    CalendarDay *m_day = nullptr;
    NavigateWidget *m_navigator = nullptr;
    CalendarMonth *m_month = nullptr;
    CalendarList *m_months = nullptr;
    CalendarList *m_years = nullptr;
};
