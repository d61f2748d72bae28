/*
 * Takes a picture of a whole screen and moves top-level windows to a given screen.
 */
#include "tools/presentation/screengrab.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ScreenGrab {

QPixmap grab(QScreen *screen)
{
    if (!screen)
        return QPixmap();
    const QSize size = screen->geometry().size();
    return screen->grabWindow(0, 0, 0, size.width(), size.height());
}

void putOn(QWidget *window, QScreen *screen)
{
    if (!window || !screen || !window->isWindow())
        return;
    // Asking for the id creates the native window; before that windowHandle() can be null.
    window->winId();
    if (window->windowHandle()->screen() != screen)
        window->windowHandle()->setScreen(screen);
}

} // namespace ScreenGrab
