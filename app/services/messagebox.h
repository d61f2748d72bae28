#pragma once

#include <QMessageBox>
#include <QString>

// A modal box with one OK button and no parent, for the messages of start-up; on a platform
// without a display (offscreen, minimal) nobody could close it, so the text goes to the standard
// error stream instead, rich text as plain text.
void showMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text);
