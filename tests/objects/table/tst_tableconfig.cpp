// The table size dialog: it starts at 3 x 3, holds what is typed to 1 to 99, keeps the size in the
// tool selection and asks for the table once per OK.
#include "objects/table/tableconfig.h"

#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "widgets/customspinbox.h"

#include <QSignalSpy>
#include <QtTest>

class TstTableConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void startsAtThreeByThree();
    void sizesAreHeldToTheRange_data();
    void sizesAreHeldToTheRange();
    void okKeepsTheSizeAndAsksForTheTable();
};

void TstTableConfig::startsAtThreeByThree()
{
    TableConfig dialog;
    QCOMPARE(dialog.rowsBox()->value(), 3);
    QCOMPARE(dialog.columnsBox()->value(), 3);
    QVERIFY(dialog.isHidden());
}

void TstTableConfig::sizesAreHeldToTheRange_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("kept");
    QTest::newRow("no rows become one") << 0 << 1;
    QTest::newRow("a hundred rows become ninety-nine") << 100 << 99;
    QTest::newRow("a size in the range stays") << 42 << 42;
}

void TstTableConfig::sizesAreHeldToTheRange()
{
    QFETCH(int, typed);
    QFETCH(int, kept);
    TableConfig dialog;
    dialog.rowsBox()->setValue(typed);
    QCOMPARE(dialog.rowsBox()->value(), kept);
}

void TstTableConfig::okKeepsTheSizeAndAsksForTheTable()
{
    TableConfig dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.rowsBox()->setValue(5);
    dialog.columnsBox()->setValue(2);
    QSignalSpy asked(&dialog, &TableConfig::createTable);
    emit dialog.okButton()->clicked();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(ToolSelection::instance()->tableSize(), qMakePair(5, 2));
    QTRY_VERIFY(dialog.isHidden());
    // shown again, the dialog still holds the last size
    dialog.show();
    QCOMPARE(dialog.rowsBox()->value(), 5);
    QCOMPARE(dialog.columnsBox()->value(), 2);
}

QTEST_MAIN(TstTableConfig)
#include "tst_tableconfig.moc"
