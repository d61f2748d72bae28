// The calendar's month grid: six weeks from Monday, the days of the neighbouring months marked,
// today marked, and the cells' colours and presses.
#include "isolatedfolders.h"

#include "tools/presentation/calendar/calendarmonth.h"
#include "tools/presentation/calendar/daywidget.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

// Tests the month grid and its cells on their own, without the calendar around them. A test builds
// a CalendarMonth, gives it a month with setDate() and reads the 42 day cells and the weekday
// header back in order, so a cell's index is its distance in days from the first shown Monday.
// Presses go to single cells and are observed through the grid's pressed signal, which carries the
// cell's text and its month offset. The colour test uses a bare DayWidget and compares both the
// colour it reports and the pixels it paints.
class TstCalendarMonth : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void gridRunsSixWeeksFromMonday_data();
    void gridRunsSixWeeksFromMonday();
    void headerNamesTheWeekdaysFromMonday();
    void todayIsBoldAndMarked();
    void pressSelectsOneCellAndTellsItsMonth_data();
    void pressSelectsOneCellAndTellsItsMonth();
    void headerCellsTakeNoPress();
    void textColourTellsNumbersFromNames_data();
    void textColourTellsNumbersFromNames();
    void scaleFixesTheCells();
};

// The header is compared with English weekday names, so the locale is fixed before a grid is
// built.
void TstCalendarMonth::initTestCase()
{
    initProgramSettings();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// The column "before" counts the days of the previous month ahead of day 1. 1 June 2014 is a
// Sunday, so six days of May come first and 6 + 30 + 6 = 42 cells. 1 September 2014 is a Monday,
// so none come first.
void TstCalendarMonth::gridRunsSixWeeksFromMonday_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("before");
    QTest::newRow("June 2014 runs from Monday 26 May to Sunday 6 July")
        << 6 << 2014 << QDate(2014, 5, 26) << QDate(2014, 7, 6) << 6;
    QTest::newRow("September 2014 starts on a Monday, so with day 1")
        << 9 << 2014 << QDate(2014, 9, 1) << QDate(2014, 10, 12) << 0;
    QTest::newRow("February 2015 fills four weeks and two of March")
        << 2 << 2015 << QDate(2015, 1, 26) << QDate(2015, 3, 8) << 6;
}

void TstCalendarMonth::gridRunsSixWeeksFromMonday()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, before);
    // A fixed today far from the tested months keeps the grid independent of the day the test
    // runs.
    CalendarMonth grid(nullptr, QDate(2000, 1, 1));
    grid.setDate(month, year);
    QCOMPARE(CalendarMonth::firstShownDay(month, year), first);
    const QList<DayWidget *> cells = grid.dayCells();
    QCOMPARE(cells.size(), 42);
    // Checks the row itself: 42 cells span 41 days from first to last.
    QCOMPARE(first.daysTo(last), 41);
    for (int i = 0; i < 42; ++i) {
        const QDate day = first.addDays(i);
        DayWidget *cell = cells.at(i);
        QCOMPARE(cell->text(), QString::number(day.day()));
        QCOMPARE(cell->isOutOfMonth(), day.month() != month);
        // The offset is -1 before the month, 0 in it and 1 after it. For June 2014, index 4 is 30
        // May and gives -1, while index 36 is 1 July and gives 1.
        const int offset = day.month() == month ? 0 : (i < before ? -1 : 1);
        QCOMPARE(cell->monthOffset(), offset);
    }
    for (int i = 0; i < before; ++i)
        QVERIFY(cells.at(i)->isOutOfMonth());
    QVERIFY(!cells.at(before)->isOutOfMonth());
    QCOMPARE(cells.at(before)->text(), QStringLiteral("1"));
}

void TstCalendarMonth::headerNamesTheWeekdaysFromMonday()
{
    CalendarMonth grid;
    QStringList names;
    for (DayWidget *cell : grid.headerCells()) {
        names.append(cell->text());
        QVERIFY(cell->isBold());
        // Header cells do not follow the mouse, as they are labels and not days to choose.
        QVERIFY(!cell->hasMouseTracking());
    }
    QCOMPARE(names, QStringList({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
}

void TstCalendarMonth::todayIsBoldAndMarked()
{
    CalendarMonth grid(nullptr, QDate(2014, 6, 18));
    grid.setDate(6, 2014);
    const QList<DayWidget *> cells = grid.dayCells();
    // 26 May is the first cell; 18 June is 23 days later.
    for (int i = 0; i < cells.size(); ++i) {
        QCOMPARE(cells.at(i)->isToday(), i == 23);
        QCOMPARE(cells.at(i)->isBold(), i == 23);
    }
    // July's grid runs from 30 June to 10 August, so 18 June is not in it. The cells must lose the
    // old mark: index 23 is now 23 July.
    grid.setDate(7, 2014);
    for (DayWidget *cell : grid.dayCells())
        QVERIFY(!cell->isToday());
}

// The text alone does not tell the day, since June's grid holds both 30 May and 30 June. The
// offset settles which month is meant.
void TstCalendarMonth::pressSelectsOneCellAndTellsItsMonth_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::newRow("30 May in the first row is the month before") << 4 << "30" << -1;
    QTest::newRow("15 June is the grid's month") << 20 << "15" << 0;
    QTest::newRow("2 July in the last row is the month after") << 37 << "2" << 1;
}

void TstCalendarMonth::pressSelectsOneCellAndTellsItsMonth()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, offset);
    CalendarMonth grid;
    grid.setDate(6, 2014);
    grid.resize(300, 220);
    grid.show();
    QSignalSpy pressed(&grid, &CalendarMonth::pressed);
    DayWidget *other = grid.dayCells().at(10);
    // An earlier selection is needed to show that the next press moves it and does not add a
    // second one.
    QTest::mousePress(other, Qt::LeftButton);
    QVERIFY(other->isSelected());
    DayWidget *cell = grid.dayCells().at(index);
    QTest::mousePress(cell, Qt::LeftButton);
    // Both presses are reported, so the signal for the cell under test is the last one.
    QCOMPARE(pressed.size(), 2);
    QCOMPARE(pressed.last().at(0).toString(), text);
    QCOMPARE(pressed.last().at(1).toInt(), offset);
    QVERIFY(cell->isSelected());
    QVERIFY(!other->isSelected());
    QCOMPARE(grid.selectedCell(), cell);
    grid.unselectDay();
    QVERIFY(!cell->isSelected());
}

void TstCalendarMonth::headerCellsTakeNoPress()
{
    CalendarMonth grid;
    grid.setDate(6, 2014);
    grid.resize(300, 220);
    grid.show();
    QSignalSpy pressed(&grid, &CalendarMonth::pressed);
    DayWidget *header = grid.headerCells().first();
    QTest::mousePress(header, Qt::LeftButton);
    QVERIFY(!header->isSelected());
    QCOMPARE(pressed.size(), 0);
}

// The rows sit on the limits of a day number: 1 and 31 count, 32 is treated like a name. Being
// outside the month wins over being a number, as the row with 30 shows.
void TstCalendarMonth::textColourTellsNumbersFromNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("outOfMonth");
    QTest::addColumn<QString>("role");
    QTest::newRow("31 is a day number") << "31" << false << "number";
    QTest::newRow("1 is a day number") << "1" << false << "number";
    QTest::newRow("32 is no day") << "32" << false << "name";
    QTest::newRow("a weekday name") << "Mon" << false << "name";
    QTest::newRow("a day of another month") << "30" << true << "outside";
}

void TstCalendarMonth::textColourTellsNumbersFromNames()
{
    QFETCH(QString, text);
    QFETCH(bool, outOfMonth);
    QFETCH(QString, role);
    DayWidget cell;
    cell.setText(text);
    cell.setOutOfMonth(outOfMonth);
    // The theme gives the colours the cell's defaults also have.
    const QColor expected = role == QLatin1String("number")    ? QColor(Qt::black)
                            : role == QLatin1String("outside") ? QColor(120, 120, 120)
                                                               : QColor(Qt::white);
    QCOMPARE(cell.textColor(), expected);
    // The selection colour is the same in each row, whatever the text's role.
    QCOMPARE(cell.selectionColor(), QColor(174, 213, 227));

    // What is painted in the cell's middle takes that colour.
    cell.resize(80, 60);
    cell.setTextFactor(0.9);
    cell.show();
    // The cell is drawn into an image and searched for one pixel of exactly the expected colour.
    // Smoothed edges are blends and do not match, so the text is made large enough to have solid
    // strokes.
    const QImage picture = cell.grab().toImage();
    bool found = false;
    for (int y = 0; y < picture.height() && !found; ++y) {
        for (int x = 0; x < picture.width() && !found; ++x)
            found = picture.pixelColor(x, y) == expected;
    }
    QVERIFY(found);
}

void TstCalendarMonth::scaleFixesTheCells()
{
    CalendarMonth grid;
    // The scale is set before the month, so the checks also show that setDate() leaves the cells'
    // sizes alone.
    grid.setScale(1.5);
    grid.setDate(6, 2014);
    for (DayWidget *cell : grid.headerCells()) {
        // A size of 60 x 45 at 1.5 means 40 x 30 at scale 1. The header's lower limit and the day
        // cells' upper limit are both checked against it.
        QCOMPARE(cell->minimumSize(), QSize(60, 45));
        // The text factor grows with the scale too, here to 0.6 * 1.5 = 0.9.
        QCOMPARE(cell->textFactor(), 0.6 * 1.5);
    }
    for (DayWidget *cell : grid.dayCells()) {
        QCOMPARE(cell->maximumSize(), QSize(60, 45));
        QCOMPARE(cell->textFactor(), 0.6 * 1.5);
    }
}

QTEST_MAIN(TstCalendarMonth)
#include "tst_calendarmonth.moc"
