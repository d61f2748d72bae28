#pragma once

class QWidget;

// Rescales a widget by the UI scale factor: sizes are multiplied and truncated to whole
// pixels; fixed minimum and bounded maximum sizes follow.
void scaleWidget(QWidget *widget, double factor);
// Rescales every descendant of the widget, then the widget itself.
void scaleWidgetTree(QWidget *widget, double factor);
