#include "tools/presentation/screengrab.h"

#include <QScreen>

namespace ScreenGrab {

QPixmap grab(QScreen *screen)
{
    if (!screen)
        return QPixmap();
    const QRect area = screen->geometry();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

} // namespace ScreenGrab
