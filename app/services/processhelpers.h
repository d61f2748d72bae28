#pragma once

#include <QString>

class QAbstractScrollArea;
class QWidget;

// Makes a scroll area's viewport or a list scroll by touch flicking, without bounce.
void enableKineticScrolling(QWidget *widget);
// Makes a scroll area scroll by dragging with the left mouse button, with a gentle glide; a
// drag past the end pulls the content on only when asked.
void enableDragScrolling(QAbstractScrollArea *area, bool overshootOnDrag = false);
// Ends every running process whose executable is the file at path (SIGTERM, then SIGKILL
// after 3 s); blocks while it waits.
void killProcessByPath(const QString &path);
