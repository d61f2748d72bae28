#include "windowfixture.h"

#include "document/bdocument.h"
#include "document/bpage.h"

#include <QProcess>
#include <QRegularExpression>

UserChannel::UserChannel()
{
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
    while (document->pageCount() < pages)
        document->addPage(QString(), QStringLiteral("Default"));
    for (int i = 0; i < pages; ++i) {
        const QString id = QStringLiteral("text%1").arg(i);
        if (!document->findObject(id))
            document->page(i)->addTextObject(QStringLiteral("page %1").arg(i + 1), id);
    }
}

int pdfPageCount(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return -1;
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
