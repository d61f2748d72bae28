#pragma once

#include <QPixmap>

class QScreen;
class QWidget;

// Pictures of the screen for the tools that cover it, and putting those tools on it.
namespace ScreenGrab {

// The windows under a tool that has just hidden itself repaint only when they get to it (and
// without a compositor the screen keeps the tool's pixels until then), so a picture waits this
// long after the tool left the screen.
constexpr int settleMs = 250;

// The whole screen at its device pixels. Qt on X takes the rectangle of a screen picture from the
// screen's own top-left corner, not from the desktop's, so a screen beside or below another is
// taken from (0, 0). Null without a screen.
QPixmap grab(QScreen *screen);

// Puts a top-level window on the screen before it takes a rectangle there: where the screens are
// separate X screens, a rectangle alone does not tell which of them shows the window. Nothing
// happens for a child widget or without a screen.
void putOn(QWidget *window, QScreen *screen);

} // namespace ScreenGrab
