// The download progress box: its bar, and which of cancelled or confirmed closing it tells.
#include "isolatedfolders.h"
#include "resources/download/progressbarwidget.h"
#include "widgets/customdialogheader.h"
#include "widgets/customprogressbar.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Checks the progress box alone, with no download behind it. Progress goes in as bytes or as a
// ready percentage, and comes out as the bar's value and the choice between the Cancel and OK
// buttons. That choice also decides which signal closing the box sends, so the tests set the
// confirmation mode first, then the value, and close last.
class TstProgressBarWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void percentOfBytes_data();
    void percentOfBytes();
    void closingTellsOneAnswer_data();
    void closingTellsOneAnswer();
    void hiddenCancelStillShowsOkWhenDone();
};

void TstProgressBarWidget::percentOfBytes_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("shown");
    QTest::newRow("50 of 200 is 25") << qint64(50) << qint64(200) << 25;
    // 2 * 100 / 3 is 66.67, and the bar has to show 66; rounding would give 67.
    QTest::newRow("a share is cut, not rounded") << qint64(2) << qint64(3) << 66;
    // 6 GiB of 8 GiB. Both counts exceed 32 bits, so this fails if they are narrowed to int on the
    // way to the bar.
    QTest::newRow("bytes past 4 GiB") << (qint64(6) << 30) << (qint64(8) << 30) << 75;
}

void TstProgressBarWidget::percentOfBytes()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, shown);
    ProgressBarWidget box(nullptr);
    box.setProgress(done, total);
    QCOMPARE(box.progressBar()->value(), shown);
}

void TstProgressBarWidget::closingTellsOneAnswer_data()
{
    QTest::addColumn<bool>("confirmWhenDone");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("okShown");
    QTest::addColumn<bool>("confirmedOnClose");
    QTest::newRow("confirm when done, at 100: OK, and closing confirms") << true << 100 << true << true;
    QTest::newRow("confirm when done, at 99: still Cancel") << true << 99 << false << false;
    QTest::newRow("no confirmation: 100 changes no button, closing cancels")
        << false << 100 << false << false;
}

void TstProgressBarWidget::closingTellsOneAnswer()
{
    QFETCH(bool, confirmWhenDone);
    QFETCH(int, value);
    QFETCH(bool, okShown);
    QFETCH(bool, confirmedOnClose);
    ProgressBarWidget box(nullptr);
    box.setConfirmWhenDone(confirmWhenDone);
    // The buttons report themselves visible only while the box is shown, so this comes before the
    // checks on them.
    box.show();
    box.setProgressValue(value);
    QCOMPARE(box.okButton()->isVisible(), okShown);
    QCOMPARE(box.cancelButton()->isVisible(), !okShown);
    // The spies start after the value is set, so they count only what closing sends.
    QSignalSpy cancelled(&box, &ProgressBarWidget::cancelled);
    QSignalSpy confirmed(&box, &ProgressBarWidget::confirmed);
    // Stands in for the close button of the header. Exactly one of the two signals must follow,
    // once, and the box must hide itself.
    emit box.header()->hideWidgetRequest();
    QCOMPARE(confirmed.count(), confirmedOnClose ? 1 : 0);
    QCOMPARE(cancelled.count(), confirmedOnClose ? 0 : 1);
    QVERIFY(!box.isVisible());
}

void TstProgressBarWidget::hiddenCancelStillShowsOkWhenDone()
{
    ProgressBarWidget box(nullptr);
    box.show();
    // Hiding Cancel must not switch off the change of buttons: at 100 with confirmation on, OK
    // still appears and confirms.
    box.setCancelButtonVisible(false);
    QVERIFY(!box.cancelButton()->isVisible());
    box.setConfirmWhenDone(true);
    box.setProgressValue(100);
    QVERIFY(box.okButton()->isVisible());
    QSignalSpy confirmed(&box, &ProgressBarWidget::confirmed);
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    QCOMPARE(confirmed.count(), 1);
}

QTEST_MAIN(TstProgressBarWidget)
#include "tst_progressbarwidget.moc"
