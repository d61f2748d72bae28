/*
 * Keeps one date and shows it through four pages, of which one is visible at a time. Clicks in the
 * pages and the navigator arrive as signals, change m_date and mostly end in showPage, which fills
 * the page it opens from that date. The way out runs from the day to the month, the twelve months
 * and the years; a choice on a page leads one step back towards the day. The navigator's caption
 * is state as well as display: monthChanged and step read a year back from its first four
 * characters, so its format must not change alone.
 */
#include "tools/presentation/calendar/calendar.h"

#include "app/settings/settings.h"
#include "tools/presentation/calendar/calendarday.h"
#include "tools/presentation/calendar/calendarlist.h"
#include "tools/presentation/calendar/calendarmonth.h"
#include "tools/presentation/calendar/navigatewidget.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {
const QString iconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Calendar/");

CustomWidget *headerButton(QWidget *parent, const QString &icon)
{
    auto *button = new CustomWidget(parent);
    button->setThemeObject(QStringLiteral("DialogHeaderButton"));
    button->setCircleShape(true);
    button->setIconPaths(iconFolder + icon);
    return button;
}

// The same day in another month or year, or the month's last day where that one does not exist.
QDate keptDay(int year, int month, int day)
{
    // The first exists in every month, which makes it fit for asking the length: the 31st moved to
    // February 2023 becomes min(31, 28), the 28th.
    const QDate first(year, month, 1);
    return QDate(year, month, qMin(day, first.daysInMonth()));
}
} // namespace

// The order matters: updateScale and wire use the parts without checking them, so both builders
// come first, and the date is fetched before showPage puts it on the day page.
Calendar::Calendar(QWidget *parent, const std::function<QDate()> &today)
    : CustomWidget(parent), m_today(today ? today : [] { return QDate::currentDate(); })
{
    m_date = m_today();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader();
    buildBody();
    layout->addWidget(m_header);
    layout->addWidget(m_body);
    updateScale();
    setCloseOnCtrlW(true);
    wire();
    showPage(PAGE_DAY);
}

void Calendar::buildHeader()
{
    m_header = new CustomWidget(this);
    m_header->setThemeObject(QStringLiteral("DialogHeader"));
    m_header->setMoveTarget(true, this);
    auto *row = new QHBoxLayout(m_header);
    m_move = headerButton(m_header, QStringLiteral("Move.png"));
    m_move->setMoveTarget(true);
    m_settings = headerButton(m_header, QStringLiteral("Settings.png"));
    m_close = headerButton(m_header, QStringLiteral("Close.png"));
    row->addWidget(m_move);
    row->addWidget(m_settings);
    row->addWidget(m_close);
}

// All the pages share one column. showPage hides those not in use, and the visible ones take up
// the room.
void Calendar::buildBody()
{
    m_body = new CustomWidget(this);
    m_body->setThemeObject(QStringLiteral("Calendar"));
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_day = new CalendarDay(m_body);
    m_navigator = new NavigateWidget(m_body);
    m_month = new CalendarMonth(m_body, m_today());
    m_months = new CalendarList(m_body);
    m_years = new CalendarList(m_body);
    QStringList names;
    const QLocale locale;
    // The names go in from January on, because CalendarList reports a name as its place counted
    // from 1, and monthChanged takes that number as the month.
    for (int month = 1; month <= 12; ++month)
        names.append(locale.monthName(month, QLocale::ShortFormat));
    m_months->setItems(names);
    for (QWidget *part :
         {static_cast<QWidget *>(m_day), static_cast<QWidget *>(m_navigator), static_cast<QWidget *>(m_month),
          static_cast<QWidget *>(m_months), static_cast<QWidget *>(m_years)})
        column->addWidget(part);
}

void Calendar::wire()
{
    connect(m_close, &CustomWidget::clicked, this, &QWidget::close);
    connect(m_move, &CustomWidget::moveRequest, this, &Calendar::onMoveRequest);
    connect(m_settings, &CustomWidget::clicked, this, &Calendar::onSettingsClicked);
    connect(m_month, &CalendarMonth::pressed, this, &Calendar::calendarItemClicked);
    connect(m_months, &CalendarList::clickedValue, this, &Calendar::monthChanged);
    connect(m_years, &CalendarList::clickedValue, this, &Calendar::yearChanged);
    connect(m_navigator, &NavigateWidget::buttonBackClicked, this, &Calendar::navigateBackClicked);
    connect(m_navigator, &NavigateWidget::buttonNextClicked, this, &Calendar::navigateNextClicked);
    connect(m_navigator, &NavigateWidget::buttonDateClicked, this, &Calendar::navigateDateClicked);
    // A new UI scale resizes the open window and also puts it back in the centre, wherever it had
    // been dragged.
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &Calendar::updateScale);
}

void Calendar::onMoveRequest(QPoint delta)
{
    move(pos() + delta);
}

void Calendar::onSettingsClicked()
{
    // The button does something on the day page alone; on the others a click changes nothing.
    if (m_page == PAGE_DAY)
        showPage(PAGE_MONTH);
}

// Centred in the main window.
void Calendar::updateScale()
{
    // 162 and 205 are half of the 324 by 410 base size. In a parent of 1920 by 1080 at scale 1 the
    // window's corner lands at 798, 335. The header's 60 and the body's 350 add up to the full
    // height.
    const double s = Settings::instance()->uiScale();
    m_scale = s;
    const QSize parent = parentWidget() ? parentWidget()->size() : QSize();
    setGeometry(int(0.5 * parent.width() - 162 * s), int(0.5 * parent.height() - 205 * s), int(324 * s),
                int(410 * s));
    m_header->setMaximumHeight(int(60 * s));
    m_body->setMaximumHeight(int(350 * s));
    const int g = int(45 * s);
    // Reads width(), so it must come after setGeometry. At scale 1 the margin is 162 - 22 = 140,
    // half a button to the left of the window's middle.
    m_header->layout()->setContentsMargins(int(width() / 2 - g / 2), 0, 10, 0);
    for (CustomWidget *button : {m_move, m_settings, m_close})
        button->setFixedWidgetSize(g, g);
    m_body->layout()->setContentsMargins(0, 0, 0, 0);
    m_day->setScale(s);
    m_navigator->setScale(s);
    m_month->setScale(s);
    m_months->setScale(s);
    m_years->setScale(s);
}

// Drops whatever date and page were last looked at and starts again from today.
void Calendar::showCalendar()
{
    m_date = m_today();
    showPage(PAGE_DAY);
    showWidget(false, true);
}

QString Calendar::monthCaption() const
{
    return QLocale().toString(m_date, QStringLiteral("MMMM yyyy"));
}

// The one place that changes m_page. The page being opened is refilled from m_date here, so slots
// set the date first and call this last.
void Calendar::showPage(PageNames page)
{
    m_page = page;
    m_day->setVisible(page == PAGE_DAY);
    m_navigator->setVisible(page != PAGE_DAY);
    m_month->setVisible(page == PAGE_MONTH);
    m_months->setVisible(page == PAGE_MONTHS);
    m_years->setVisible(page == PAGE_YEARS);
    switch (page) {
    case PAGE_DAY:
        m_day->setDate(m_date);
        break;
    case PAGE_MONTH:
        m_navigator->setNavigateText(monthCaption());
        m_month->setDate(m_date.month(), m_date.year());
        break;
    case PAGE_MONTHS:
        m_navigator->setNavigateText(QString::number(m_date.year()));
        m_months->selectItem(m_date.month() - 1);
        break;
    case PAGE_YEARS:
        // The block begins one year before the decade: 2024 gives 2024 - 4 - 1 = 2019, so 2019 to
        // 2030 are shown, the decade with a year on either side.
        showYears(m_date.year() - m_date.year() % 10 - 1);
        break;
    }
}

// Twelve years from the first; the shown date's year is selected when it is among them.
void Calendar::showYears(int first)
{
    const int last = first + 11;
    // The first year has to lead the caption, since step takes it from there to find the next
    // block.
    m_navigator->setNavigateText(QStringLiteral("%1-%2").arg(first).arg(last));
    QStringList years;
    for (int year = first; year <= last; ++year)
        years.append(QString::number(year));
    m_years->setItems(years);
    const int year = m_date.year();
    // -1 clears the mark. New texts alone leave it on its old cell, where it would then point at a
    // wrong year.
    m_years->selectItem(year >= first && year <= last ? year - first : -1);
}

// The name is the day's number and month its offset from the shown month. With a date in March
// 2024, a click on the leading 29 comes with -1, which moves to February and gives 29 February
// 2024. Text that makes no valid date leaves m_date as it was, and the day page opens all the
// same.
void Calendar::calendarItemClicked(const QString &name, int month)
{
    const QDate moved = m_date.addMonths(month);
    const QDate day(moved.year(), moved.month(), name.toInt());
    if (day.isValid())
        m_date = day;
    showPage(PAGE_DAY);
}

void Calendar::monthChanged(int month)
{
    // The caption shows the year on the months page.
    const int year = m_navigator->getNavigateText().left(4).toInt();
    // A caption that can't be read as a number gives year 0, and then the date stays unchanged.
    if (month >= 1 && month <= 12 && year > 0)
        m_date = keptDay(year, month, m_date.day());
    showPage(PAGE_MONTH);
}

// 29 February 2024 taken to 2023 becomes 28 February. The months page follows, so that a month can
// be picked within the new year.
void Calendar::yearChanged(int year)
{
    if (year > 0)
        m_date = keptDay(year, m_date.month(), m_date.day());
    showPage(PAGE_MONTHS);
}

void Calendar::navigateBackClicked()
{
    step(-1);
}

void Calendar::navigateNextClicked()
{
    step(1);
}

// A month, a year or a block of years back (-1) or on (+1); blocks of twelve years step by ten.
void Calendar::step(int direction)
{
    switch (m_page) {
    case PAGE_MONTH:
        // addMonths shortens the day where it must, and the shorter day stays: 31 March 2024 back
        // and on again ends at 29 March.
        m_date = m_date.addMonths(direction);
        m_navigator->setNavigateText(monthCaption());
        // The cells are reused for the new month, so a mark left on one would appear on a
        // different date.
        m_month->unselectDay();
        m_month->setDate(m_date.month(), m_date.year());
        break;
    case PAGE_MONTHS:
        // The month stays the same, so the selected cell in the list needs no change.
        m_date = m_date.addYears(direction);
        m_navigator->setNavigateText(QString::number(m_date.year()));
        break;
    case PAGE_YEARS:
        // Only the view moves here; m_date waits until a year is clicked. From 2019-2030 a step on
        // starts at 2029, so neighbouring blocks share two years.
        showYears(m_navigator->getNavigateText().left(4).toInt() + 10 * direction);
        break;
    case PAGE_DAY:
        break;
    }
}

// Each press on the caption goes one level further out; the years page is the outermost, and there
// it does nothing.
void Calendar::navigateDateClicked()
{
    if (m_page == PAGE_MONTH)
        showPage(PAGE_MONTHS);
    else if (m_page == PAGE_MONTHS)
        showPage(PAGE_YEARS);
}
