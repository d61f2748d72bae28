/*
 * Ignores mouse releases without passing them to QMenu's own handler.
 */
#include "menus/classic/classicwidgetmenu.h"

#include <QMouseEvent>

void ClassicWidgetMenu::mouseReleaseEvent(QMouseEvent *event)
{
    event->ignore();
}
