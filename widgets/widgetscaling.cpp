/*
 * Multiplies a widget's current size and its limits by a factor, so repeated calls compound. The
 * tree version applies this to the descendants first and the root last.
 */
#include "widgets/widgetscaling.h"

#include "widgets/customwidget.h"

#include <QWidget>

void scaleWidget(QWidget *widget, double factor)
{
    if (!widget)
        return;
    QSize size(int(widget->width() * factor), int(widget->height() * factor));
    auto *custom = qobject_cast<CustomWidget *>(widget);
    const bool hasSavedWidths = custom && !custom->savedWidths().isEmpty();
    if (hasSavedWidths) {
        // Scale the width the widget had before its text widened it.
        custom->restoreSavedWidths();
        // With a saved width of 100 and a factor of 1.5 this gives 150, even if the text had
        // stretched the widget to 130.
        size.setWidth(int(custom->savedWidths().value(QStringLiteral("width")) * factor));
        custom->setUpdatesSuspended(true);
    }
    widget->resize(size);
    if (widget->minimumWidth() > 0)
        widget->setMinimumWidth(size.width());
    if (widget->minimumHeight() > 0)
        widget->setMinimumHeight(size.height());
    // Larger maximums, such as Qt's default, count as unbounded and stay.
    if (widget->maximumWidth() < 1000)
        widget->setMaximumWidth(size.width());
    if (widget->maximumHeight() < 1000)
        widget->setMaximumHeight(size.height());
    // The first resize was held by the old limits; this one can reach the new size.
    widget->resize(size);
    if (custom)
        custom->setUpdatesSuspended(false);
    widget->adjustSize();
}

void scaleWidgetTree(QWidget *widget, double factor)
{
    if (!widget)
        return;
    const QList<QWidget *> children = widget->findChildren<QWidget *>(QString());
    for (QWidget *child : children)
        scaleWidget(child, factor);
    scaleWidget(widget, factor);
}
