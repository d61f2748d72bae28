#pragma once

// What the tests of windows share: questions and messages caught on their way to the user, and
// small documents on the board.
#include "app/services/usermessage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BDocument;
class BDocumentManager;
class MainWindow;
class QFileDialog;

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
// The number of objects of the type on all pages of the document.
int countOfType(BDocument *document, int type);
// The number of pages pdfinfo reports for the file, -1 when it cannot tell.
int pdfPageCount(const QString &path);
// Hands the next file dialog that shows to the action, which answers it.
void answerFileDialog(const std::function<void(QFileDialog *)> &action);
// Writes a document of the program's own format with one text object per name (the name is
// also its id), one page each; false when it could not be written.
bool writeLesson(const QString &path, const QStringList &texts);
// The file as another run of the program reads it.
std::unique_ptr<BDocumentManager> readDocumentBack(const QString &path);
// Writes a package of the program's format whose pages.xml breaks off after two of its three
// pages; false when it could not be written.
bool writeDamagedLesson(const QString &path);
