#pragma once

#include <QString>

class QWidget;

// Makes a scroll area's viewport or a list scroll by touch flicking, without bounce.
void enableKineticScrolling(QWidget *widget);
// Ends every running process whose executable is the file at path (SIGTERM, then SIGKILL
// after 3 s); blocks while it waits.
void killProcessByPath(const QString &path);
// Closes the log and ends the process with the code.
[[noreturn]] void exitWithCode(int code);
