#pragma once

#include <QPixmap>

class QScreen;

// Pictures of the screen for the tools that cover it.
namespace ScreenGrab {

// The windows under a tool that has just hidden itself repaint only when they get to it (and
// without a compositor the screen keeps the tool's pixels until then), so a picture waits this
// long after the tool left the screen.
constexpr int settleMs = 250;

// The whole screen at its device pixels: Qt takes the screen's rectangle in its own coordinates
// and returns the picture at the screen's device pixels. Null without a screen.
QPixmap grab(QScreen *screen);

} // namespace ScreenGrab
