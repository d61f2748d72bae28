#pragma once

// What the tests of windows share: questions and messages caught on their way to the user, and
// small documents on the board.
#include "app/services/usermessage.h"

#include <QList>
#include <QString>
#include <QStringList>

class BDocument;
class MainWindow;

// Installed after the window is built (the window installs its message boxes), until destroyed.
class UserChannel
{
public:
    UserChannel();
    ~UserChannel();

    QStringList messages;
    QList<UserMessage::Question> questions;

    // Answers the question asked last and forgets it.
    void answerLast(bool accepted);
    void answerLast(QDialogButtonBox::ButtonRole role);
};

// Gives the document the number of pages, each with one text object "text<page>".
void fillPages(BDocument *document, int pages);
// The number of pages pdfinfo reports for the file, -1 when it cannot tell.
int pdfPageCount(const QString &path);
