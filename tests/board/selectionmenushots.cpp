/*
 * Finds the selection menu and its action list in screenshots of the running program by their
 * colours. A tap yields the menu column, and that column tells where to click for the list. A
 * failed start gives -1, a failed tap or list an empty rectangle.
 */
#include "selectionmenushots.h"

#include "programdriver.h"

namespace SelectionMenuShots {

QRect areaOf(const QImage &shot, QRgb colour, const QRect &within)
{
    QRect found;
    const QRect area = within.intersected(shot.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Alpha is masked off, and matches merge into one bounding box, so a single distant
            // pixel of the colour widens it.
            if ((shot.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

int startOnTheBoard(ProgramDriver &driver, const QString &program, QList<QRect> &buttons)
{
    if (!driver.start(program) || !driver.waitForWindow(QStringLiteral("Lumora Teacher")))
        return -1;
    buttons = driver.waitForBottomMenu(12);
    if (buttons.size() < 12)
        return -1;
    return ProgramDriver::checkedButton(driver.screenShot(), buttons);
}

QRect tapForMenu(ProgramDriver &driver, const QPoint &tap, const QRect &beside)
{
    if (!driver.click(tap))
        return QRect();
    QRect column;
    const bool shown = driver.waitForShot(
        [&](const QImage &now) {
            column = areaOf(now, MenuColour, beside);
            return column.width() >= 30 && column.height() >= 100;
        },
        20000, QStringLiteral("menu"));
    return shown ? column : QRect();
}

QRect openActionList(ProgramDriver &driver, const QRect &column)
{
    // Four equal rows inside a 4 pixel margin: a column 208 high gives a step of 50, so the click
    // lands 179 below the top, in the middle of the fourth row.
    const int step = (column.height() - 8) / 4;
    if (!driver.click(QPoint(column.center().x(), column.top() + 4 + 3 * step + step / 2)))
        return QRect();
    QRect title;
    const bool shown = driver.waitForShot(
        [&](const QImage &now) {
            title = areaOf(now, ListTitleColour, QRect(column.left() - 20, 0, 300, 1024));
            return title.width() >= 150 && areaOf(now, MenuColour, column.adjusted(-5, -5, 5, 5)).isEmpty();
        },
        20000, QStringLiteral("list"));
    return shown ? title : QRect();
}

} // namespace SelectionMenuShots
