#pragma once

class QLayout;

// Emptying a layout: its widgets deleted, nested layouts emptied the same way.
namespace LayoutItems {

void clear(QLayout *layout);
// The given number of items, taken from the end.
void clearLast(QLayout *layout, int count);

} // namespace LayoutItems
