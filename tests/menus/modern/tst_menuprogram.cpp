// The real program under an X server with the modern menu at the bottom: the teacher picks the
// pens from the menu and draws, undoes from the menu, adds a page and turns back to the first.
#include "programdriver.h"

#include <QtTest>

namespace {

// Dark pixels along the drag line from (300, 250) to (540, 370).
int inkAlongTheDrag(const QImage &shot)
{
    int dark = 0;
    for (int i = 2; i < 30; ++i) {
        const QPoint at(300 + i * 8, 250 + i * 4);
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            found = qGray(shot.pixel(at.x(), at.y() + dy)) < 100;
        dark += found ? 1 : 0;
    }
    return dark;
}

} // namespace

class TstMenuProgram : public QObject
{
    Q_OBJECT
private slots:
    void pensDrawAndUndoRemoves();
};

void TstMenuProgram::pensDrawAndUndoRemoves()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM)));
    QVERIFY(driver.waitForWindow(QStringLiteral("Lumora Teacher")));
    // Home, Save and One Touch; then the tools starting with the checked Select.
    const QList<QRect> buttons = driver.waitForBottomMenu(12);
    QVERIFY2(buttons.size() >= 12, qPrintable(QString::number(buttons.size())));
    const int select = ProgramDriver::checkedButton(driver.screenShot(), buttons);
    QCOMPARE(select, 3);
    QVERIFY(driver.pickButton(buttons, select + 3));

    QVERIFY(driver.drag(QPoint(300, 250), QPoint(540, 370)));
    QVERIFY(driver.waitForShot([](const QImage &now) { return inkAlongTheDrag(now) >= 24; }, 20000, "drawn"));

    // The tools end with Undo and Redo, always in view, before the page panel's six buttons.
    const int pageBack = buttons.size() - 6;
    const QRect undo = buttons.at(pageBack - 2);
    QVERIFY(driver.click(undo.center()));
    QVERIFY(driver.waitForShot([](const QImage &now) { return inkAlongTheDrag(now) == 0; }, 20000, "undone"));

    // Drawn again, then a new page shows an empty board and Back shows the ink again.
    QVERIFY(driver.drag(QPoint(300, 250), QPoint(540, 370)));
    QVERIFY(driver.waitForShot([](const QImage &now) { return inkAlongTheDrag(now) >= 24; }, 20000, "again"));
    QVERIFY(driver.click(buttons.at(buttons.size() - 2).center()));
    QVERIFY(driver.waitForShot([](const QImage &now) { return inkAlongTheDrag(now) == 0; }, 20000, "added"));
    QVERIFY(driver.click(buttons.at(pageBack).center()));
    QVERIFY(driver.waitForShot([](const QImage &now) { return inkAlongTheDrag(now) >= 24; }, 20000, "back"));
    driver.stop();
}

QTEST_MAIN(TstMenuProgram)
#include "tst_menuprogram.moc"
