// Effects and replay as a user reaches them in the real program: a stroke drawn with the pen and
// selected gets the effect form from the selection menu's Animation entry, and its Replay entry
// opens the bar that plays the stroke again; half way through the stroke is partly drawn, and once
// the bar is closed the board shows exactly what it showed before. The screen shots are kept
// beside the test for a look.
#include "programdriver.h"
#include "selectionmenushots.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

namespace {

// The stroke: a slow horizontal drag, so that its replay takes a while.
const QPoint StrokeFrom(300, 300);
const QPoint StrokeTo(700, 300);

// Columns along the stroke with ink within 4 pixels of its line.
int inkAlongTheStroke(const QImage &shot)
{
    int ink = 0;
    for (int x = StrokeFrom.x() + 4; x <= StrokeTo.x() - 4; x += 4) {
        bool found = false;
        for (int dy = -4; dy <= 4 && !found; ++dy)
            found = qGray(shot.pixel(x, StrokeFrom.y() + dy)) < 100;
        ink += found ? 1 : 0;
    }
    return ink;
}

bool waitForLog(const ProgramDriver &driver, const QRegularExpression &pattern, int timeoutMs = 30000)
{
    return QTest::qWaitFor([&] { return pattern.match(driver.logText()).hasMatch(); }, timeoutMs);
}

// The title row is the lowest run of its colour; the buttons above it share the colour but not the
// right end of the row.
int titleRowHeight(const QImage &shot, const QRect &title)
{
    const int x = title.right() - 3;
    int y = title.bottom();
    while (y > title.top() &&
           (shot.pixel(x, y - 1) & 0xffffff) == (SelectionMenuShots::ListTitleColour & 0xffffff))
        --y;
    return title.bottom() - y + 1;
}

void keep(const QImage &shot, const QString &name)
{
    shot.save(QDir(QStringLiteral(TEST_BINARY_DIR)).filePath(name));
}

} // namespace

class TstAnimationProgram : public QObject
{
    Q_OBJECT
private slots:
    void effectFormAndReplayFromTheSelectionMenu();

private:
    // Taps the stroke and opens the selection menu's action list; its title row, or null.
    QRect openActionList(ProgramDriver &driver);
};

QRect TstAnimationProgram::openActionList(ProgramDriver &driver)
{
    const QRect column = SelectionMenuShots::tapForMenu(driver, QPoint(500, 300), QRect(650, 150, 400, 600));
    return column.isNull() ? QRect() : SelectionMenuShots::openActionList(driver, column);
}

void TstAnimationProgram::effectFormAndReplayFromTheSelectionMenu()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    QList<QRect> buttons;
    const int select = SelectionMenuShots::startOnTheBoard(driver, QStringLiteral(LUMORA_PROGRAM), buttons);
    QVERIFY(select >= 0);
    // Select, Scroll, Zoom, Pens.
    QVERIFY(driver.pickButton(buttons, select + 3));
    QStringList slowDrag{"mousemove", QString::number(StrokeFrom.x()), QString::number(StrokeFrom.y()),
                         "mousedown", "1"};
    for (int i = 1; i <= 40; ++i) {
        const QPoint at = StrokeFrom + (StrokeTo - StrokeFrom) * i / 40;
        slowDrag << "sleep"
                 << "0.03"
                 << "mousemove" << QString::number(at.x()) << QString::number(at.y());
    }
    slowDrag << "mouseup"
             << "1";
    QVERIFY(driver.xdotool(slowDrag));
    QVERIFY(waitForLog(driver, QRegularExpression(QStringLiteral("Undo point created for objects:"))));
    QVERIFY(driver.pickButton(buttons, select));

    // The action list: its rows are as tall as its title row, and Animation is the tenth of them.
    QRect title = openActionList(driver);
    QVERIFY2(title.width() >= 150, "the selection menu's action list did not open");
    const int row = titleRowHeight(driver.screenShot(QStringLiteral("list")), title) + 1;
    QVERIFY2(row > 10, qPrintable(QString::number(row)));
    QVERIFY(driver.click(QPoint(title.center().x(), title.bottom() + 1 + 9 * row + row / 2)));
    QVERIFY2(driver.waitForWindow(QStringLiteral("Object animation settings")),
             "the effect form did not open");
    QVERIFY(driver.waitForRest());
    keep(driver.screenShot(QStringLiteral("form")), QStringLiteral("animation-effect-form.png"));
    const QRect form = driver.windowGeometry(QStringLiteral("Object animation settings"));
    QVERIFY(!form.isNull());
    // Apply, at the form's lower right corner.
    QVERIFY(driver.click(QPoint(form.right() - 9 - 17, form.bottom() - 5 - 17)));
    QVERIFY2(waitForLog(driver, QRegularExpression(
                                    QStringLiteral("New undo command:\\s+\"Object animation changed\""))),
             "applying the form made no undo step");

    // Replay is the fourth row.
    title = openActionList(driver);
    QVERIFY2(title.width() >= 150, "the selection menu's action list did not open again");
    QVERIFY(driver.click(QPoint(title.center().x(), title.bottom() + 1 + 3 * row + row / 2)));
    const QRegularExpression placed(
        QStringLiteral("replay bar at QRect\\((-?\\d+),(-?\\d+) (\\d+)x(\\d+)\\) with (\\d+) steps"));
    QVERIFY2(waitForLog(driver, placed), "the replay bar did not open");
    const QRegularExpressionMatch bar = placed.match(driver.logText());
    QCOMPARE(bar.captured(5), QStringLiteral("1"));
    const QRect window = driver.windowGeometry(QStringLiteral("Lumora Teacher"));
    const QRect barRect(window.topLeft() + QPoint(bar.captured(1).toInt(), bar.captured(2).toInt()),
                        QSize(bar.captured(3).toInt(), bar.captured(4).toInt()));
    const int side = int(0.7 * barRect.height());
    const int gap = int(0.032 * barRect.width());
    const int first = int((barRect.width() - 5 * gap - 6 * side) * 0.5);
    const auto button = [&](int index) {
        return barRect.topLeft() +
               QPoint(first + index * (side + gap) + side / 2, int(0.24 * side) + side / 2);
    };
    QVERIFY(driver.waitForRest());
    const QImage before = driver.screenShot(QStringLiteral("before"));
    const int whole = inkAlongTheStroke(before);
    QVERIFY2(whole >= 90, qPrintable(QString::number(whole)));

    // Looping at a quarter of the speed: the stroke is drawn again and again, slowly.
    QVERIFY(driver.click(button(5)));
    for (int i = 0; i < 3; ++i)
        QVERIFY(driver.click(button(4)));
    QVERIFY(driver.click(button(2)));
    QImage halfWay;
    QVERIFY2(driver.waitForShot(
                 [&](const QImage &now) {
                     const int ink = inkAlongTheStroke(now);
                     if (ink < whole / 4 || ink > whole * 3 / 4)
                         return false;
                     halfWay = now;
                     return true;
                 },
                 60000, QStringLiteral("replay")),
             "the replay never showed the stroke half drawn");
    keep(halfWay, QStringLiteral("animation-replay-half-way.png"));

    QVERIFY(driver.click(button(0)));
    // Built, the replay put the final settings back once; closed, a second time.
    QTRY_VERIFY_WITH_TIMEOUT(driver.logText().count(QStringLiteral("Restoring final settings for:")) >= 2,
                             30000);
    const QRect board(StrokeFrom - QPoint(40, 40), StrokeTo + QPoint(40, 40));
    QVERIFY2(driver.waitForShot([&](const QImage &now) { return now.copy(board) == before.copy(board); },
                                20000, QStringLiteral("after")),
             "the page does not look as it did before the replay");
    driver.stop();
}

QTEST_MAIN(TstAnimationProgram)
#include "tst_animationprogram.moc"
