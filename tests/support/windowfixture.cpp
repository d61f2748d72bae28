/*
 * Lets tests work with windows and documents without a person at the screen. UserChannel records
 * messages and questions in place of message boxes, answerFileDialog waits for a file dialog on a
 * timer, and the other functions fill, write, reload and count documents. A test calls
 * answerFileDialog before opening a modal dialog, since the timer then fires inside the dialog's
 * own event loop.
 */
#include "windowfixture.h"

#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "files/zip/bzipwriter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

UserChannel::UserChannel()
{
    // Both handlers capture this, so the destructor puts empty ones in their place before the
    // lists are gone.
    UserMessage::setHandler([this](const QString &text, bool) { messages.append(text); });
    UserMessage::setQuestionHandler(
        [this](const UserMessage::Question &question) { questions.append(question); });
}

UserChannel::~UserChannel()
{
    UserMessage::setHandler({});
    UserMessage::setQuestionHandler({});
}

void UserChannel::answerLast(bool accepted)
{
    // Taken off the list before answering, because the answer may raise another question, which
    // would then be the last one. The list must not be empty.
    const UserMessage::Question question = questions.takeLast();
    UserMessage::answer(question, accepted);
}

void UserChannel::answerLast(QDialogButtonBox::ButtonRole role)
{
    const UserMessage::Question question = questions.takeLast();
    UserMessage::answer(question, role);
}

void fillPages(BDocument *document, int pages)
{
    // Pages are only added: a document of five pages asked for three keeps all five.
    while (document->pageCount() < pages)
        document->addPage(QString(), QStringLiteral("Default"));
    for (int i = 0; i < pages; ++i) {
        const QString id = QStringLiteral("text%1").arg(i);
        // Skipping ids that exist lets a second call add no duplicates. Ids count from 0 and texts
        // from 1, so "text0" reads "page 1".
        if (!document->findObject(id))
            document->page(i)->addTextObject(QStringLiteral("page %1").arg(i + 1), id);
    }
}

int pdfPageCount(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // waitForFinished also returns false when pdfinfo could not be started.
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return -1;
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

void answerFileDialog(const std::function<void(QFileDialog *)> &action)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            // Stopped before the action, which may run an event loop where another tick would hand
            // over the same dialog again. Deletion is deferred because this lambda belongs to the
            // timer's connection.
            poll->stop();
            poll->deleteLater();
            action(dialog);
            return;
        }
    });
    poll->start(20);
}

bool writeLesson(const QString &path, const QStringList &texts)
{
    BDocumentManager writer(nullptr);
    BDocument *document = writer.boardDocument();
    for (int i = 0; i < texts.size(); ++i) {
        // The first text uses the page the document starts with, so three texts add two pages.
        if (i > 0)
            document->addPage(QString(), QStringLiteral("Default"));
        document->page(i)->addTextObject(texts.at(i), texts.at(i));
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writer.save(path, BDocumentManager::SorvelFormat, QString());
}

std::unique_ptr<BDocumentManager> readDocumentBack(const QString &path)
{
    auto reader = std::make_unique<BDocumentManager>(nullptr);
    // The spy is connected before load(), which may emit the signal before it returns; waiting
    // afterwards would then miss it and use up the ten seconds.
    QSignalSpy loaded(reader.get(), &BDocumentManager::fileLoaded);
    reader->load(path, BDocumentManager::formatForFileName(path), true);
    if (loaded.isEmpty())
        loaded.wait(10000);
    return reader;
}

bool writeDamagedLesson(const QString &path)
{
    // XML 1.0 does not allow the character \x01, so a parser stops there, after page.d002.
    const QByteArray pages = "<?xml version=\"1.0\"?><sorvel><storage internal=\"1\"/>"
                             "<page page=\"1\" pageId=\"page.d001\" pageGroup=\"Default\"/>"
                             "<page page=\"1\" pageId=\"page.d002\" pageGroup=\"Default\"/>"
                             "\x01"
                             "<page page=\"1\" pageId=\"page.d003\" pageGroup=\"Default\"/></sorvel>";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The header of an unprotected document, then the package.
    if (file.write(QByteArray("MSORVEL0001") + char(0)) != 12)
        return false;
    BZipWriter package(&file);
    const bool added = package.addDataEntry(QStringLiteral("pages.xml"), pages);
    package.close();
    // The status is read after close(), so a failure while finishing the package counts too.
    return added && package.status() == BZipWriter::ZipNoError;
}

int countOfType(BDocument *document, int type)
{
    int count = 0;
    for (BPage *page : document->pages()) {
        for (BObject *object : page->objects()) {
            if (object->objectType() == type)
                ++count;
        }
    }
    return count;
}
