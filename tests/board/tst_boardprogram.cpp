// The real program under an X server: with the pens picked from the modern menu, a mouse drag on
// the board draws a stroke in the pen's colour; undo takes it away and redo brings back the same
// object.
#include "programdriver.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Dark pixels along the drag line from (300, 300) to (540, 420), on the screen shot.
int inkAlongTheDrag(const QImage &shot)
{
    int dark = 0;
    for (int i = 2; i < 30; ++i) {
        const QPoint at(300 + i * 8, 300 + i * 4);
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy) {
            const QRgb pixel = shot.pixel(at.x(), at.y() + dy);
            found = qGray(pixel) < 100;
        }
        dark += found ? 1 : 0;
    }
    return dark;
}

} // namespace

class TstBoardProgram : public QObject
{
    Q_OBJECT
private slots:
    void dragDrawsAndUndoRedoBringsTheSameStroke();
};

void TstBoardProgram::dragDrawsAndUndoRedoBringsTheSameStroke()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM)));
    // The board window, not the splash that shares the start of its title.
    const QString board = driver.windowOf(QStringLiteral("^Lumora Teacher \\("));
    QVERIFY(!board.isEmpty());
    const QList<QRect> buttons = driver.waitForBottomMenu(12);
    QVERIFY(buttons.size() >= 12);
    const int select = ProgramDriver::checkedButton(driver.screenShot(), buttons);
    QVERIFY(select >= 0);
    // Select, Scroll, Zoom, Pens.
    QVERIFY(driver.pickButton(buttons, select + 3));

    QVERIFY(driver.drag(QPoint(300, 300), QPoint(540, 420)));
    QVERIFY(driver.waitForShot([](const QImage &now) { return inkAlongTheDrag(now) >= 24; }, 20000, "drawn"));

    QVERIFY(driver.keyTo(board, {QStringLiteral("ctrl+z")}));
    QVERIFY(driver.waitForShot([](const QImage &now) { return inkAlongTheDrag(now) == 0; }, 20000, "undone"));

    QVERIFY(driver.keyTo(board, {QStringLiteral("ctrl+shift+z")}));
    QVERIFY(
        driver.waitForShot([](const QImage &now) { return inkAlongTheDrag(now) >= 24; }, 20000, "redone"));

    driver.stop();
    const QString log = driver.logText();
    QVERIFY(!log.isEmpty());
    const QRegularExpression recorded(QStringLiteral("Undo point created for objects:\\s+\"?([0-9a-f]{6})"));
    const QRegularExpressionMatch match = recorded.match(log);
    QVERIFY2(match.hasMatch(), "the stroke was not recorded");
    QCOMPARE(log.count(QStringLiteral("Undo point created for objects:")), 1);
    QVERIFY(log.contains(QStringLiteral("Adding new object: \"") + match.captured(1)));
}

QTEST_MAIN(TstBoardProgram)
#include "tst_boardprogram.moc"
