// The calendar window: its pages, the navigation between them, what the lists send, and its place
// and size in the main window.
#include "isolatedfolders.h"

#include "app/settings/settings.h"
#include "tools/presentation/calendar/calendar.h"
#include "tools/presentation/calendar/calendarday.h"
#include "tools/presentation/calendar/calendarlist.h"
#include "tools/presentation/calendar/calendarmonth.h"
#include "tools/presentation/calendar/daywidget.h"
#include "tools/presentation/calendar/navigatewidget.h"

#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

// Drives a calendar widget placed in a 1000 x 800 main window and checks what its public accessors
// report after clicks, presses and direct slot calls. Most tests build a fresh Window, open the
// calendar with showCalendar(), jump to a page with showPage() and then act on that page. The date
// passed in as today stands in for the clock, so the expected captions, indexes and dates are
// fixed. Qt Test runs each slot ending in _data before the slot it is named after and repeats the
// test for each row. Settings and the default locale are shared by the whole run, so a test that
// changes them has to put them back.
class TstCalendar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensOnTodaysDayPage();
    void pagesShowTheirParts_data();
    void pagesShowTheirParts();
    void yearsPageStepsByTen_data();
    void yearsPageStepsByTen();
    void monthPageStepsAMonth_data();
    void monthPageStepsAMonth();
    void clickingADayOfAnotherMonthGoesThere();
    void listsSendTheirValues_data();
    void listsSendTheirValues();
    void choosingAMonthOrYearKeepsTheDateValid_data();
    void choosingAMonthOrYearKeepsTheDateValid();
    void captionLeadsToTheCoarserPage();
    void settingsButtonOpensTheMonthOnlyFromTheDay();
    void centredInTheWindowAtItsScale_data();
    void centredInTheWindowAtItsScale();
    void listIgnoresAnythingButTwelveItems();
};

namespace {

// A Wednesday in the middle of a month and of its block of years, so stepping a month or a block
// from it meets no edge by accident.
QDate fixedDay(2014, 6, 18);

// The main window, sized before the calendar places itself in it.
struct MainWindow : QWidget
{
    MainWindow() { resize(1000, 800); }
};

// A calendar inside its own main window, with today fixed. The order of the members matters: main
// is built first because the calendar takes its address and places itself by its size, and it is
// destroyed last. The main window is shown as well, since isVisible() is true for a child only
// while its ancestors are visible.
struct Window
{
    Window() : calendar(&main, [] { return fixedDay; }) { main.show(); }
    QString caption() const { return calendar.navigator()->getNavigateText(); }
    MainWindow main;
    Calendar calendar;
};

// Sends a full press and release to the middle of the widget, as the buttons need. The day and
// list cells are tested with a press alone, because they react to that already.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

} // namespace

// Runs once before the first test. The expected weekday and month names are English, so the
// default locale is fixed here instead of being taken from the machine.
void TstCalendar::initTestCase()
{
    initProgramSettings();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TstCalendar::opensOnTodaysDayPage()
{
    Window window;
    // Leaves the day page first, so that the check below proves showCalendar() returns to it.
    window.calendar.showPage(Calendar::PAGE_YEARS);
    window.calendar.showCalendar();
    QVERIFY(window.calendar.isVisible());
    QCOMPARE(window.calendar.page(), Calendar::PAGE_DAY);
    QCOMPARE(window.calendar.date(), fixedDay);
    CalendarDay *day = window.calendar.dayPage();
    QCOMPARE(day->weekdayLabel()->text(), QStringLiteral("Wednesday"));
    QCOMPARE(day->numberLabel()->text(), QStringLiteral("18"));
    QCOMPARE(day->monthLabel()->text(), QStringLiteral("06 - 2014"));
}

void TstCalendar::pagesShowTheirParts_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the day page shows the day alone") << int(Calendar::PAGE_DAY) << ""
                                                      << "day";
    QTest::newRow("the month page names month and year") << int(Calendar::PAGE_MONTH) << "JUNE 2014"
                                                         << "month";
    QTest::newRow("the months page names the year") << int(Calendar::PAGE_MONTHS) << "2014"
                                                    << "months";
    // A block holds twelve years, first and last included: 2009 to 2020.
    QTest::newRow("the years page names its block") << int(Calendar::PAGE_YEARS) << "2009-2020"
                                                    << "years";
}

void TstCalendar::pagesShowTheirParts()
{
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    Window window;
    window.calendar.showCalendar();
    // showPage() comes after showCalendar(), which would otherwise put the day page back.
    window.calendar.showPage(Calendar::PageNames(page));
    Calendar &c = window.calendar;
    QCOMPARE(c.dayPage()->isVisible(), shown == QLatin1String("day"));
    // The navigation bar belongs to the three coarser pages; the day page hides it and leaves its
    // caption empty.
    QCOMPARE(c.navigator()->isVisible(), shown != QLatin1String("day"));
    QCOMPARE(c.monthGrid()->isVisible(), shown == QLatin1String("month"));
    QCOMPARE(c.monthList()->isVisible(), shown == QLatin1String("months"));
    QCOMPARE(c.yearList()->isVisible(), shown == QLatin1String("years"));
    QCOMPARE(window.caption(), caption);
    if (shown == QLatin1String("month")) {
        QCOMPARE(c.monthGrid()->month(), 6);
        QCOMPARE(c.monthGrid()->year(), 2014);
    } else if (shown == QLatin1String("months")) {
        // List indexes count from 0 while months count from 1, so June, month 6, is item 5.
        QCOMPARE(c.monthList()->selectedIndex(), 5);
    } else if (shown == QLatin1String("years")) {
        QStringList years;
        for (int year = 2009; year <= 2020; ++year)
            years.append(QString::number(year));
        QCOMPARE(c.yearList()->items(), years);
        // 2014 is the sixth item.
        QCOMPARE(c.yearList()->selectedIndex(), 5);
    }
}

// The block shown moves by ten years although it holds twelve, so neighbouring blocks overlap.
// From 2009-2020, back gives 1999-2010 and next gives 2019-2030. The date's year, 2014, lies in
// neither, hence the selection of -1.
void TstCalendar::yearsPageStepsByTen_data()
{
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("selected");
    QTest::newRow("back shows 1999-2010 with nothing selected") << true << "1999-2010"
                                                                << "1999" << -1;
    QTest::newRow("next shows 2019-2030 with nothing selected") << false << "2019-2030"
                                                                << "2019" << -1;
}

void TstCalendar::yearsPageStepsByTen()
{
    QFETCH(bool, back);
    QFETCH(QString, caption);
    QFETCH(QString, first);
    QFETCH(int, selected);
    Window window;
    window.calendar.showCalendar();
    window.calendar.showPage(Calendar::PAGE_YEARS);
    click(back ? window.calendar.navigator()->backButton() : window.calendar.navigator()->nextButton());
    QCOMPARE(window.caption(), caption);
    QCOMPARE(window.calendar.yearList()->items().first(), first);
    QCOMPARE(window.calendar.yearList()->items().size(), 12);
    QCOMPARE(window.calendar.yearList()->selectedIndex(), selected);
    // The date itself stays.
    QCOMPARE(window.calendar.date(), fixedDay);
    // Blocks share two years: going back again from 1999 lands on 1989.
    window.calendar.navigateBackClicked();
    // The second step is always back, whichever way the first one went. In the row that went next,
    // 2019 - 10 = 2009 returns to the block the page opened with.
    QCOMPARE(window.caption().left(4).toInt(), first.toInt() - 10);
}

// Each row gives a start date, a direction and the date expected after one step. The day is kept
// where the new month has it and otherwise falls to that month's last day, so 31 January 2015
// becomes 28 February.
void TstCalendar::monthPageStepsAMonth_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("back");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("caption");
    QTest::newRow("back from June goes to May") << fixedDay << true << QDate(2014, 5, 18) << "MAY 2014";
    QTest::newRow("next from December goes into the new year")
        << QDate(2014, 12, 3) << false << QDate(2015, 1, 3) << "JANUARY 2015";
    QTest::newRow("next from 31 January stays a valid date")
        << QDate(2015, 1, 31) << false << QDate(2015, 2, 28) << "FEBRUARY 2015";
}

void TstCalendar::monthPageStepsAMonth()
{
    QFETCH(QDate, start);
    QFETCH(bool, back);
    QFETCH(QDate, date);
    QFETCH(QString, caption);
    QWidget main;
    main.resize(1000, 800);
    // The start date is handed in as today, because showCalendar() opens on today's date. The
    // lambda holds a copy of it.
    Calendar calendar(&main, [start] { return start; });
    main.show();
    calendar.showCalendar();
    calendar.showPage(Calendar::PAGE_MONTH);
    {
        // A day selected in the grid, without the calendar going to it.
        QSignalBlocker quiet(calendar.monthGrid());
        // With the grid's signals blocked the press still selects the cell, but the calendar does
        // not hear of it and stays on the month page. The inner scope ends the blocking before the
        // navigation is tested.
        QTest::mousePress(calendar.monthGrid()->dayCells().at(10), Qt::LeftButton);
    }
    // Without a selected cell at this point, the last check of this test would pass without
    // proving anything.
    QVERIFY(calendar.monthGrid()->selectedCell());
    click(back ? calendar.navigator()->backButton() : calendar.navigator()->nextButton());
    QCOMPARE(calendar.date(), date);
    QCOMPARE(calendar.navigator()->getNavigateText(), caption);
    QCOMPARE(calendar.monthGrid()->month(), date.month());
    QCOMPARE(calendar.monthGrid()->year(), date.year());
    // After a step the same cell stands for another day, so the old selection must not survive.
    QVERIFY(!calendar.monthGrid()->selectedCell());
}

void TstCalendar::clickingADayOfAnotherMonthGoesThere()
{
    Window window;
    window.calendar.showCalendar();
    window.calendar.showPage(Calendar::PAGE_MONTH);
    // The fifth cell of June 2014's grid is Friday 30 May.
    DayWidget *cell = window.calendar.monthGrid()->dayCells().at(4);
    QCOMPARE(cell->text(), QStringLiteral("30"));
    // A press on a neighbouring month's day moves the date into that month and opens the day page.
    // The grid starts on 26 May, so index 4 is 26 + 4 = 30 May.
    QTest::mousePress(cell, Qt::LeftButton);
    QCOMPARE(window.calendar.date(), QDate(2014, 5, 30));
    QCOMPARE(window.calendar.page(), Calendar::PAGE_DAY);
    QCOMPARE(window.calendar.dayPage()->weekdayLabel()->text(), QStringLiteral("Friday"));
}

// The month list sends the index plus one, so index 2 sends 3. The year list sends the year
// itself: its block starts at 2009, so index 7 sends 2016.
void TstCalendar::listsSendTheirValues_data()
{
    QTest::addColumn<bool>("months");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");
    QTest::newRow("March in the month list sends 3") << true << 2 << 3;
    QTest::newRow("December in the month list sends 12") << true << 11 << 12;
    QTest::newRow("2016 in the year list sends 2016") << false << 7 << 2016;
}

void TstCalendar::listsSendTheirValues()
{
    QFETCH(bool, months);
    QFETCH(int, index);
    QFETCH(int, value);
    Window window;
    window.calendar.showCalendar();
    window.calendar.showPage(months ? Calendar::PAGE_MONTHS : Calendar::PAGE_YEARS);
    CalendarList *list = months ? window.calendar.monthList() : window.calendar.yearList();
    // The spy is attached after the page is shown, so it counts just what the press sends.
    QSignalSpy sent(list, &CalendarList::clickedValue);
    QTest::mousePress(list->cells().at(index), Qt::LeftButton);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().first().toInt(), value);
    // A choice leads one page finer, from years to months and from months to the month grid. It
    // replaces one part of the date and keeps the other two.
    if (months) {
        QCOMPARE(window.calendar.page(), Calendar::PAGE_MONTH);
        QCOMPARE(window.calendar.date(), QDate(2014, value, 18));
    } else {
        QCOMPARE(window.calendar.page(), Calendar::PAGE_MONTHS);
        QCOMPARE(window.calendar.date(), QDate(value, 6, 18));
        QCOMPARE(window.caption(), QString::number(value));
    }
}

// Changing the month or year alone can name a day that does not exist, such as 31 April 2014 or 29
// February 2015. The expected date is then the last day of the chosen month.
void TstCalendar::choosingAMonthOrYearKeepsTheDateValid_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("month");
    QTest::addColumn<int>("value");
    QTest::addColumn<QDate>("date");
    QTest::newRow("the 31st going to April takes its last day")
        << QDate(2014, 1, 31) << true << 4 << QDate(2014, 4, 30);
    QTest::newRow("29 February going to a common year takes the 28th")
        << QDate(2016, 2, 29) << false << 2015 << QDate(2015, 2, 28);
}

void TstCalendar::choosingAMonthOrYearKeepsTheDateValid()
{
    QFETCH(QDate, start);
    QFETCH(bool, month);
    QFETCH(int, value);
    QFETCH(QDate, date);
    QWidget main;
    main.resize(1000, 800);
    Calendar calendar(&main, [start] { return start; });
    main.show();
    calendar.showCalendar();
    if (month) {
        calendar.showPage(Calendar::PAGE_MONTHS);
        // The slot is called directly with the value a list would send, a month from 1 to 12 here
        // and a full year in the other branch.
        calendar.monthChanged(value);
    } else {
        calendar.showPage(Calendar::PAGE_YEARS);
        calendar.yearChanged(value);
    }
    QVERIFY(calendar.date().isValid());
    QCOMPARE(calendar.date(), date);
}

void TstCalendar::captionLeadsToTheCoarserPage()
{
    Window window;
    window.calendar.showCalendar();
    window.calendar.showPage(Calendar::PAGE_MONTH);
    click(window.calendar.navigator()->captionButton());
    QCOMPARE(window.calendar.page(), Calendar::PAGE_MONTHS);
    click(window.calendar.navigator()->captionButton());
    QCOMPARE(window.calendar.page(), Calendar::PAGE_YEARS);
    // The years page is the coarsest, so a further click on the caption changes nothing.
    click(window.calendar.navigator()->captionButton());
    QCOMPARE(window.calendar.page(), Calendar::PAGE_YEARS);
}

void TstCalendar::settingsButtonOpensTheMonthOnlyFromTheDay()
{
    Window window;
    window.calendar.showCalendar();
    click(window.calendar.settingsButton());
    QCOMPARE(window.calendar.page(), Calendar::PAGE_MONTH);
    // From a page other than the day page the settings button must leave the page as it is.
    window.calendar.showPage(Calendar::PAGE_YEARS);
    click(window.calendar.settingsButton());
    QCOMPARE(window.calendar.page(), Calendar::PAGE_YEARS);
    click(window.calendar.closeButton());
    QVERIFY(!window.calendar.isVisible());
}

// The main window keeps its 1000 x 800 at both scales; only the calendar grows. At 150 % it is 324
// * 1.5 = 486 wide and 410 * 1.5 = 615 high, so its left edge is (1000 - 486) / 2 = 257 and its
// top (800 - 615) / 2 = 92.5, cut to 92.
void TstCalendar::centredInTheWindowAtItsScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("at 100 %") << 1.0 << QRect(500 - 162, 400 - 205, 324, 410);
    QTest::newRow("at 150 %") << 1.5 << QRect(257, 92, 486, 615);
}

void TstCalendar::centredInTheWindowAtItsScale()
{
    QFETCH(double, scale);
    QFETCH(QRect, geometry);
    // The scale must be set before the window is built, because the calendar takes its sizes from
    // it then.
    Settings::instance()->setUiScale(scale);
    Window window;
    // Put back before the checks: a failing QCOMPARE returns from the test at once and would leave
    // the scale changed for later tests.
    Settings::instance()->setUiScale(1.0);
    QCOMPARE(window.calendar.geometry(), geometry);
    // Fractions are cut, not rounded: 45 * 1.5 = 67.5 gives 67 pixels.
    QCOMPARE(window.calendar.moveButton()->size(), QSize(int(45 * scale), int(45 * scale)));
    QCOMPARE(window.calendar.dayPage()->numberLabel()->font().pixelSize(), int(170 * scale));
}

void TstCalendar::listIgnoresAnythingButTwelveItems()
{
    CalendarList list;
    const QStringList twelve = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    list.setItems(twelve);
    // A list of the wrong length is dropped as a whole: neither the stored items nor the cell
    // texts change.
    list.setItems({"only", "three", "texts"});
    QCOMPARE(list.items(), twelve);
    QCOMPARE(list.cells().at(2)->text(), QStringLiteral("c"));
    list.selectItem(3);
    QCOMPARE(list.selectedIndex(), 3);
    // -1 clears the selection. Item 3 is selected first so that there is something to clear.
    list.selectItem(-1);
    QCOMPARE(list.selectedIndex(), -1);
}

// Supplies main() with an application object, which widgets need before they can be created. The
// moc file has to be included below because the class is declared in this source file.
QTEST_MAIN(TstCalendar)
#include "tst_calendar.moc"
