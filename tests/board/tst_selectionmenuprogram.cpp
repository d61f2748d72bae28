// The selection menu as a user meets it: a stroke drawn with the pen and then tapped with the
// select tool gets the menu beside it, and its More button opens the action list.
#include "programdriver.h"
#include "selectionmenushots.h"

#include <QImage>
#include <QRect>
#include <QTest>

class TstSelectionMenuProgram : public QObject
{
    Q_OBJECT
private slots:
    void tappedStrokeShowsTheMenuAndItsList();
};

void TstSelectionMenuProgram::tappedStrokeShowsTheMenuAndItsList()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    QList<QRect> buttons;
    const int select = SelectionMenuShots::startOnTheBoard(driver, QStringLiteral(LUMORA_PROGRAM), buttons);
    QVERIFY(select >= 0);
    // Select, Scroll, Zoom, Pens.
    QVERIFY(driver.pickButton(buttons, select + 3));
    QVERIFY(driver.drag(QPoint(300, 300), QPoint(540, 420)));
    QVERIFY(driver.pickButton(buttons, select));

    const QRect column = SelectionMenuShots::tapForMenu(driver, QPoint(420, 360), QRect(500, 150, 400, 600));
    QVERIFY2(!column.isNull(), "no selection menu beside the tapped stroke");
    QVERIFY(column.left() > 540);
    // A stroke shows delete, width, line colour and More, in this order.
    QVERIFY2(!SelectionMenuShots::openActionList(driver, column).isNull(),
             "More did not swap the menu for the action list");
    driver.stop();
}

QTEST_MAIN(TstSelectionMenuProgram)
#include "tst_selectionmenuprogram.moc"
