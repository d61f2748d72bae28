// The chart settings dialog: entries typed into the table, the Apply rule of each kind, the record
// Apply sends, a chart's record loaded for editing, and the edited chart forgotten once it is gone.
#include "objects/chart/chart.h"
#include "objects/chart/chartconfig.h"

#include "isolatedfolders.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customlineedit.h"
#include "widgets/customsliderwidget.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>


namespace {

// Goes through the two entry fields and addDataEntry(), so the dialog's own checks decide whether
// a row appears. A refused entry is not reported; the caller has to look at the rows.
void type(ChartConfig &dialog, const QString &title, const QString &value)
{
    dialog.entryTitleEdit()->setText(title);
    dialog.entryValueEdit()->setText(value);
    dialog.addDataEntry();
}

// A cell without an item reads as empty text, so a row that has only a value shows as "=2" and
// does not crash the helper.
QStringList rowsOf(const QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << (table->item(row, 0) ? table->item(row, 0)->text() : QString()) + QLatin1Char('=') +
                    (table->item(row, 1) ? table->item(row, 1)->text() : QString());
    return rows;
}

// The signal has to arrive while setChart() runs, as the spy lives only in this function. If
// nothing was sent, the result is a default record, which looks the same as a sent record with
// default contents.
ChartData applied(ChartConfig &dialog)
{
    QSignalSpy spy(&dialog, &ChartConfig::createChart);
    dialog.setChart();
    return spy.isEmpty() ? ChartData() : spy.first().first().value<ChartData>();
}

} // namespace

// init() and cleanup() run around each test and also around each data row, so every row starts
// with a fresh dialog: an empty table, no edited chart and the default kind.
class TstChartConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addingAnEntry_data();
    void addingAnEntry();
    void applyNeedsEnoughEntries_data();
    void applyNeedsEnoughEntries();
    void theRecordApplySends();
    void pieOptionsOnlyForThePie();
    void deleteKeyRemovesRows();
    void loadingARecord_data();
    void loadingARecord();
    void theEditedChartIsForgottenWhenItGoes();
    void applyHidesTheDialog();
    void bothColumnsFitTheTable();

private:
    ChartConfig *dialog = nullptr;
};

void TstChartConfig::initTestCase()
{
    initProgramSettings();
    // The spy stores signal arguments as QVariants, which needs ChartData to be a registered type;
    // applied() then takes the record out of the variant.
    qRegisterMetaType<ChartData>();
}

void TstChartConfig::init()
{
    dialog = new ChartConfig;
}

void TstChartConfig::cleanup()
{
    delete dialog;
    dialog = nullptr;
}

void TstChartConfig::addingAnEntry_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("an entry without a value is not added") << "c" << "" << -1 << QStringList{"a=1", "b=2", "d=4"};
    QTest::newRow("an entry without a title is not added") << "" << "3" << -1 << QStringList{"a=1", "b=2", "d=4"};
    QTest::newRow("with nothing selected the entry goes last")
        << "c" << "3" << -1 << QStringList{"a=1", "b=2", "d=4", "c=3"};
    // Rows count from 0, so row 2 is "d": the new entry takes its place and "d" becomes row 3.
    QTest::newRow("with row 2 selected the entry becomes row 2 and the old row moves down")
        << "c" << "3" << 2 << QStringList{"a=1", "b=2", "c=3", "d=4"};
}

void TstChartConfig::addingAnEntry()
{
    QFETCH(QString, title);
    QFETCH(QString, value);
    QFETCH(int, selected);
    QFETCH(QStringList, rows);
    type(*dialog, "a", "1");
    type(*dialog, "b", "2");
    type(*dialog, "d", "4");
    if (selected >= 0)
        dialog->table()->selectRow(selected);
    else
        dialog->table()->clearSelection();
    type(*dialog, title, value);
    QCOMPARE(rowsOf(dialog->table()), rows);
    // Four expected rows mean the entry was accepted, and only then must the fields be emptied for
    // the next one.
    if (rows.size() == 4) {
        QVERIFY(dialog->entryTitleEdit()->text().isEmpty());
        QVERIFY(dialog->entryValueEdit()->text().isEmpty());
    }
}

void TstChartConfig::applyNeedsEnoughEntries_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withOne");
    QTest::newRow("a pie may be made of one entry") << 0 << true;
    QTest::newRow("a bar chart needs two") << 1 << false;
    QTest::newRow("a line chart needs two") << 2 << false;
    QTest::newRow("a bubble chart needs two") << 3 << false;
    QTest::newRow("an area chart needs two") << 4 << false;
}

void TstChartConfig::applyNeedsEnoughEntries()
{
    QFETCH(int, kind);
    QFETCH(bool, withOne);
    dialog->typeBox()->setCurrentIndex(kind);
    // The button is followed through the counts 0, 1, 2 and back to 1. For a pie it is off, on,
    // on, on; for the other kinds off, off, on, off. The last step shows that deleting updates the
    // rule as well as adding.
    QVERIFY(!dialog->applyButton()->isEnabled());
    type(*dialog, "a", "1");
    QCOMPARE(dialog->applyButton()->isEnabled(), withOne);
    type(*dialog, "b", "2");
    QVERIFY(dialog->applyButton()->isEnabled());
    dialog->table()->selectRow(1);
    // Called directly, as no cell is clicked here: this is what tells the dialog which row the
    // following delete is for.
    dialog->cellSelected(1, 0);
    dialog->deleteDataEntry();
    QCOMPARE(dialog->applyButton()->isEnabled(), withOne);
}

void TstChartConfig::theRecordApplySends()
{
    dialog->titleEdit()->setText(QStringLiteral("Pets"));
    dialog->typeBox()->setCurrentIndex(1);
    type(*dialog, "cats", "3,5");
    type(*dialog, "dogs", "2");
    type(*dialog, "fish", "lots");
    dialog->transparencySlider()->setValue(4);
    // Set only after the rows are typed, because the text is turned into a number when Apply
    // builds the record. The table itself accepts "lots" as it stands.
    QTest::ignoreMessage(QtDebugMsg, "ChartConfig: error converting to double: \"lots\"");
    const ChartData data = applied(*dialog);
    QCOMPARE(data.title, QStringLiteral("Pets"));
    QCOMPARE(data.chartType, 1);
    QCOMPARE(data.labels, (QStringList{"cats", "dogs", "fish"}));
    // a decimal comma is the point; a value that is no number enters as 0
    QCOMPARE(data.values, (QList<double>{3.5, 2, 0}));
    // The slider counts in tenths: 4 becomes 0.4.
    QCOMPARE(data.transparency, 0.4);
    QCOMPARE(data.color, QColor(QStringLiteral("lightGray")));
    // The dialog sends no sector colours; a chart built from the record makes its own for entries
    // without one.
    QVERIFY(data.colors.isEmpty());
    QVERIFY(data.axisTitles.isEmpty());

    // editing a row replaces its texts
    dialog->cellSelected(1, 0);
    QCOMPARE(dialog->entryTitleEdit()->text(), QStringLiteral("dogs"));
    dialog->entryValueEdit()->setText(QStringLiteral("9"));
    dialog->editDataEntry();
    QCOMPARE(rowsOf(dialog->table()).at(1), QStringLiteral("dogs=9"));
}

void TstChartConfig::pieOptionsOnlyForThePie()
{
    // isHidden() and not isVisible(): the dialog is never shown in this test, so isVisible() would
    // be false for its children whatever the kind.
    QVERIFY(!dialog->pieBorderBox()->isHidden());
    for (int kind : {1, 2, 3, 4}) {
        dialog->typeBox()->setCurrentIndex(kind);
        QVERIFY(dialog->pieBorderBox()->isHidden());
        QVERIFY(dialog->flatPieBox()->isHidden());
    }
    dialog->typeBox()->setCurrentIndex(0);
    QVERIFY(!dialog->pieBorderBox()->isHidden());
    QVERIFY(!dialog->flatPieBox()->isHidden());
}

void TstChartConfig::deleteKeyRemovesRows()
{
    type(*dialog, "a", "1");
    type(*dialog, "b", "2");
    type(*dialog, "c", "3");
    dialog->cellSelected(2, 0);
    QTest::keyClick(dialog->table(), Qt::Key_Delete);
    QCOMPARE(rowsOf(dialog->table()), (QStringList{"a=1", "b=2"}));
    // the row above is next
    QTest::keyClick(dialog->table(), Qt::Key_Delete);
    QCOMPARE(rowsOf(dialog->table()), QStringList{"a=1"});
}

void TstChartConfig::loadingARecord_data()
{
    QTest::addColumn<double>("transparency");
    QTest::addColumn<int>("slider");
    QTest::addColumn<double>("appliedAgain");
    QTest::newRow("a transparency of 0.7 loads as 7 and applies as 0.7") << 0.7 << 7 << 0.7;
    // 0.75 * 10 = 7.5 is cut to 7 and not rounded to 8, so applying an unchanged record can alter
    // it: 0.75 comes back as 0.7.
    QTest::newRow("a transparency of 0.75 loads as 7, cut off") << 0.75 << 7 << 0.7;
}

void TstChartConfig::loadingARecord()
{
    QFETCH(double, transparency);
    QFETCH(int, slider);
    QFETCH(double, appliedAgain);
    ChartData data;
    data.title = QStringLiteral("Loaded");
    data.chartType = 2;
    data.labels = QStringList{"first"};
    data.values = {1.5, 2, 1e7};
    data.transparency = transparency;
    data.color = QColor(10, 20, 30);
    dialog->setData(data);
    QCOMPARE(dialog->titleEdit()->text(), QStringLiteral("Loaded"));
    QCOMPARE(dialog->typeBox()->currentIndex(), 2);
    QCOMPARE(dialog->transparencySlider()->value(), slider);
    // three values and one label: three rows, the last two without a title
    QCOMPARE(rowsOf(dialog->table()), (QStringList{"first=1.5", "=2", "=1e+07"}));
    const ChartData again = applied(*dialog);
    QCOMPARE(again.transparency, appliedAgain);
    QCOMPARE(again.color, QColor(10, 20, 30));
    // The values pass through the table as text, so 1e7 must survive as "1e+07" and be read back
    // as the same number. The rows without a title are sent along too.
    QCOMPARE(again.values, (QList<double>{1.5, 2, 1e7}));
}

void TstChartConfig::theEditedChartIsForgottenWhenItGoes()
{
    ChartData data;
    data.labels = QStringList{"x", "y"};
    data.values = {4, 6};
    auto *chart = new Chart(QRectF(0, 0, 200, 200), data, QStringLiteral("edited"));
    dialog->setEditedChart(chart);
    QVERIFY(dialog->hasEditedChart());
    QCOMPARE(dialog->editedChart(), chart);
    QCOMPARE(rowsOf(dialog->table()), (QStringList{"x=4", "y=6"}));
    // The chart is in no scene and the dialog does not own it, so the test deletes it. Afterwards
    // the dialog must answer with a null pointer and not the old address.
    delete chart;
    QVERIFY(!dialog->hasEditedChart());
    QVERIFY(!dialog->editedChart());
}

void TstChartConfig::applyHidesTheDialog()
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    type(*dialog, "a", "1");
    QSignalSpy spy(dialog, &ChartConfig::createChart);
    // Emitting the signal runs the connected slots without a mouse event. The record has to be
    // sent at once, while the hiding may take until the event loop runs, hence the waiting check
    // at the end.
    emit dialog->applyButton()->clicked();
    QCOMPARE(spy.count(), 1);
    QTRY_VERIFY(dialog->isHidden());
}

void TstChartConfig::bothColumnsFitTheTable()
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTableWidget *table = dialog->table();
    // the values are not cut off behind a scroll bar
    QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
    // The viewport excludes the headers and a visible vertical scroll bar, so equal widths mean
    // the two columns fill the space exactly, with no gap on the right.
    QCOMPARE(table->horizontalHeader()->sectionSize(0) + table->horizontalHeader()->sectionSize(1),
             table->viewport()->width());
}

QTEST_MAIN(TstChartConfig)
#include "tst_chartconfig.moc"
