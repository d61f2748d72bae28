#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class ProgramDriver;

// The board and its selection menu as the program tests see them on the screen.
namespace SelectionMenuShots {

// The menu's column is painted in this colour, and the action list's title row in the other.
constexpr QRgb MenuColour = 0xff292d31;
constexpr QRgb ListTitleColour = 0xff26292f;

// The bounding rectangle of the pixels of that colour inside the area; null when there are none.
QRect areaOf(const QImage &shot, QRgb colour, const QRect &within);
// Starts the program and waits for its bottom menu; the index of the checked Select tool, or -1.
int startOnTheBoard(ProgramDriver &driver, const QString &program, QList<QRect> &buttons);
// Taps the point with the select tool and waits for the menu's column in the area; null when none.
QRect tapForMenu(ProgramDriver &driver, const QPoint &tap, const QRect &beside);
// A stroke's menu (delete, width, line colour, More): More opens the action list; its title area
// (the title row with the buttons above it), or null when the list does not show.
QRect openActionList(ProgramDriver &driver, const QRect &column);

} // namespace SelectionMenuShots
