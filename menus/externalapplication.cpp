#include "menus/externalapplication.h"

#include "app/services/usermessage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>

ExternalApplication ExternalApplication::fromRecord(const QString &record)
{
    // Missing fields read as empty: a record written by hand may hold fewer than four.
    const QStringList parts = record.split(separator(), Qt::KeepEmptyParts);
    ExternalApplication application;
    application.program = parts.value(0);
    const QString parameters = parts.value(1);
    if (!parameters.isEmpty())
        application.arguments = parameters.split(QLatin1Char(','), Qt::KeepEmptyParts);
    application.folder = parts.value(2);
    application.remark = parts.value(3);
    return application;
}

QString ExternalApplication::toRecord() const
{
    return QStringList{program, arguments.join(QLatin1Char(',')), folder, remark}.join(separator());
}

bool ExternalApplication::start() const
{
    if (program.isEmpty()) {
        qWarning() << "ExternalApplication: no program to start";
        return false;
    }
    // The program path goes to the process as stored and the arguments as a list: nothing of the
    // record is read by a shell.
    if (QProcess::startDetached(program, arguments, folder))
        return true;
    qWarning() << "ExternalApplication: unable to start" << program << arguments << "in" << folder;
    UserMessage::post(
        QCoreApplication::translate("ExternalApplication", "The program %1 could not be started.")
            .arg(program));
    return false;
}
