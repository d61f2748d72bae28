/*
 * Moves a vote between disk and memory, leaving the XML to Vote::toXml() and Vote::fromXml(). Each
 * failure goes through one helper that logs it, fills the caller's optional message and returns
 * false.
 */
#include "classroom/votefile.h"

#include "classroom/vote.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QSaveFile>

namespace VoteFile {

namespace {
bool fail(QString *message, const QString &text)
{
    qDebug().noquote() << "VoteFile:" << text;
    if (message)
        *message = text;
    return false;
}
} // namespace

QString filter()
{
    return QCoreApplication::translate("VoteFile", "Vote file (*.vote)");
}

bool save(const QString &path, const Vote &vote, bool includeAnswers, QString *message)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(message, QCoreApplication::translate("VoteFile", "Can not write the vote file: %1")
                                 .arg(file.errorString()));
    file.write(vote.toXml(includeAnswers).toUtf8());
    // QSaveFile writes to a temporary file and replaces the target only here. An earlier write
    // error makes this fail too, so the write needs no check of its own and the old file stays.
    if (!file.commit())
        return fail(message, QCoreApplication::translate("VoteFile", "Can not write the vote file: %1")
                                 .arg(file.errorString()));
    return true;
}

bool load(const QString &path, Vote &vote, QString *message)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(message, QCoreApplication::translate("VoteFile", "Can not open the vote file: %1")
                                 .arg(file.errorString()));
    // A file that can not be opened leaves the vote untouched, but refused text has already
    // cleared it.
    if (!vote.fromXml(QString::fromUtf8(file.readAll())))
        return fail(message, QCoreApplication::translate(
                                 "VoteFile", "This is not a vote file or its answers are damaged."));
    return true;
}

} // namespace VoteFile
