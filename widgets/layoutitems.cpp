/*
 * Takes items out of a layout and deletes them with what they hold, release and clear calling each
 * other for nested layouts.
 */
#include "widgets/layoutitems.h"

#include <QLayout>
#include <QWidget>

namespace LayoutItems {
namespace {
void release(QLayoutItem *item)
{
    if (QWidget *widget = item->widget())
        delete widget;
    else if (QLayout *nested = item->layout())
        clear(nested);
    delete item;
}
} // namespace

void clear(QLayout *layout)
{
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0))
        release(item);
}

void clearLast(QLayout *layout, int count)
{
    if (!layout)
        return;
    // A count above the number of items just empties the layout; zero or less removes nothing.
    for (int i = 0; i < count && layout->count() > 0; ++i)
        release(layout->takeAt(layout->count() - 1));
}

} // namespace LayoutItems
