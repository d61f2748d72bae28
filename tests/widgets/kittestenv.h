#pragma once

#include <QColor>
#include <QImage>

class QWidget;

// Every kit test program runs with its own empty settings folder (set before the settings
// store exists) and the built-in theme.
namespace KitTest {
QImage grab(QWidget *widget);
QColor pixel(QWidget *widget, int x, int y);
void setUiScale(double scale);
} // namespace KitTest
