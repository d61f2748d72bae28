// The selection menu as a user meets it: a stroke drawn with the pen and then tapped with the
// select tool gets the menu beside it, and its More button opens the action list.
#include "programdriver.h"

#include <QImage>
#include <QRect>
#include <QTest>

namespace {

// The menu's column is painted in this colour, and the action list's title row in the other.
const QRgb menuColour = qRgb(41, 45, 49);
const QRgb listTitleColour = qRgb(38, 41, 47);

QRect areaOf(const QImage &shot, QRgb colour, const QRect &within)
{
    QRect found;
    const QRect area = within.intersected(shot.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((shot.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

} // namespace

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
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM)));
    QVERIFY(driver.waitForWindow(QStringLiteral("Lumora Teacher")));
    const QList<QRect> buttons = driver.waitForBottomMenu(12);
    QVERIFY(buttons.size() >= 12);
    const int select = ProgramDriver::checkedButton(driver.screenShot(), buttons);
    QVERIFY(select >= 0);
    // Select, Scroll, Zoom, Pens.
    QVERIFY(driver.pickButton(buttons, select + 3));
    QVERIFY(driver.drag(QPoint(300, 300), QPoint(540, 420)));
    QVERIFY(driver.pickButton(buttons, select));

    const QRect besideTheStroke(500, 150, 400, 600);
    QVERIFY(driver.click(QPoint(420, 360)));
    QRect column;
    QVERIFY2(driver.waitForShot(
                 [&](const QImage &now) {
                     column = areaOf(now, menuColour, besideTheStroke);
                     return column.width() >= 30 && column.height() >= 100;
                 },
                 20000, QStringLiteral("menu")),
             "no selection menu beside the tapped stroke");
    QVERIFY(column.left() > 540);

    // A stroke shows delete, width, line colour and More, in this order.
    const int step = (column.height() - 8) / 4;
    QVERIFY(driver.click(QPoint(column.center().x(), column.top() + 4 + 3 * step + step / 2)));
    QVERIFY2(driver.waitForShot(
                 [&](const QImage &now) {
                     const QRect title =
                         areaOf(now, listTitleColour, QRect(column.left() - 20, 0, 300, 1024));
                     return title.width() >= 150 && areaOf(now, menuColour, besideTheStroke).isEmpty();
                 },
                 20000, QStringLiteral("list")),
             "More did not swap the menu for the action list");
    driver.stop();
}

QTEST_MAIN(TstSelectionMenuProgram)
#include "tst_selectionmenuprogram.moc"
