// The presentation tools page of the session tools panel: its items in their order, and the tool
// each one asks the tool selection for before the panel hides.
#include "isolatedfolders.h"

#include "document/toolselection.h"
#include "settingsui/sessionpresentationtools.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

// Builds the presentation tools page afresh in each test and checks it from two sides: the fixed
// order, captions, size and grid places of its items, and what a click on an item sets off. Items
// are looked up by their "id" property rather than by position. A click travels from the item
// through the page to the shared ToolSelection object, whose signal a spy counts, and the page
// then asks its host to hide it.
class TstSessionPresentationTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void itemsStandInTableOrder();
    void itemAsksForItsTool_data();
    void itemAsksForItsTool();
};

void TstSessionPresentationTools::initTestCase()
{
    initProgramSettings();
}

void TstSessionPresentationTools::itemsStandInTableOrder()
{
    SessionPresentationTools page;
    QList<int> ids;
    QStringList labels;
    for (CustomWidget *item : page.items()) {
        ids.append(item->property("id").toInt());
        labels.append(item->text());
        // Compared inside the loop, so one item of another size stops the test before the lists
        // are compared.
        QCOMPARE(item->size(), QSize(80, 96));
    }
    // The ids have gaps: 12 and 13 are not used here and the last two jump to 992 and 993. Both
    // lists hold 17 entries and are matched by position, so a new item needs an entry at the same
    // place in each.
    QCOMPARE(ids, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 992, 993}));
    QCOMPARE(labels,
             QStringList({"Magnifier", "Screen Wrap", "Spotlight", "Screen Recorder", "Clock", "Calendar",
                          "Timer", "Visualiser", "Page Replay", "Board in Board", "Screenshot",
                          "Black Screen", "Annoscript", "Quick Pen", "Mandala", "Web View", "Split Screen"}));
    // Rows of three.
    auto *grid = static_cast<QGridLayout *>(page.item(10)->parentWidget()->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(page.item(10)), &row, &column, &rowSpan, &columnSpan);
    // The item with id 10 is also the eleventh in order, index 10, so 10 / 3 gives row 3 and 10
    // mod 3 gives column 1.
    QCOMPARE(row, 3);
    QCOMPARE(column, 1);
}

// Each row pairs an id with the signal its click must raise. SIGNAL() puts a code digit before the
// signature, which the string form of QSignalSpy expects. Quick Pen, id 15, has no row.
void TstSessionPresentationTools::itemAsksForItsTool_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("Magnifier opens the magnifier") << 0 << QByteArray(SIGNAL(showMagnifier()));
    QTest::newRow("Screen Wrap opens the screen wrap") << 1 << QByteArray(SIGNAL(showScreenWrap()));
    QTest::newRow("Spotlight opens the spotlight") << 2 << QByteArray(SIGNAL(showSpotlight()));
    QTest::newRow("Screen Recorder opens the screen recorder") << 3 << QByteArray(SIGNAL(showScreenCamera()));
    QTest::newRow("Clock opens the clock") << 4 << QByteArray(SIGNAL(showClock()));
    QTest::newRow("Calendar opens the calendar") << 5 << QByteArray(SIGNAL(showCalendar()));
    QTest::newRow("Timer opens the timer") << 6 << QByteArray(SIGNAL(showTimer()));
    QTest::newRow("Mandala starts the mandala") << 16 << QByteArray(SIGNAL(startMandala()));
    QTest::newRow("Visualiser opens the document camera") << 7 << QByteArray(SIGNAL(showPhysicalShow()));
    QTest::newRow("Page Replay opens the page replay") << 8 << QByteArray(SIGNAL(showPageReplay()));
    QTest::newRow("Board in Board opens the notebook") << 9 << QByteArray(SIGNAL(showBoardInBoard()));
    QTest::newRow("Screenshot opens the screenshot tool bar") << 10 << QByteArray(SIGNAL(showScreenshot()));
    QTest::newRow("Black Screen opens its dialog") << 11 << QByteArray(SIGNAL(showBlackScreen()));
    // Its id is the shade's mini-tool code; it asks for the chart tool panel, never the shade.
    QTest::newRow("Annoscript opens the chart tool panel") << 14 << QByteArray(SIGNAL(showAnnoscript()));
    QTest::newRow("Web View opens a browser") << 992 << QByteArray(SIGNAL(showWebView(QString)));
    QTest::newRow("Split Screen starts the split screen") << 993 << QByteArray(SIGNAL(startSplitScreen()));
}

void TstSessionPresentationTools::itemAsksForItsTool()
{
    QFETCH(int, id);
    QFETCH(QByteArray, request);
    SessionPresentationTools page;
    page.resize(400, 600);
    page.show();
    // The spies must exist before the click, since a spy counts only what is emitted after it was
    // connected.
    QSignalSpy asked(ToolSelection::instance(), request.constData());
    QSignalSpy shade(ToolSelection::instance(), &ToolSelection::showShade);
    QSignalSpy hide(&page, &SessionPresentationTools::hideWidgetRequest);
    CustomWidget *item = page.item(id);
    QVERIFY(item);
    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
    QCOMPARE(asked.size(), 1);
    // Checked for each row, though it matters most for id 14, whose code could be mistaken for the
    // shade.
    QCOMPARE(shade.size(), 0);
    QCOMPARE(hide.size(), 1);
}

// Supplies main() with a QApplication, which widgets need. The class is defined in a .cpp, so its
// moc output has to be included after it.
QTEST_MAIN(TstSessionPresentationTools)
#include "tst_sessionpresentationtools.moc"
