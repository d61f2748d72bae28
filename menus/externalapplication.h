#pragma once

#include <QString>
#include <QStringList>

// One external application of the teacher's computer as the settings keep it: a record of four
// fields joined by "~;" (program, parameters separated by ",", working folder, remark). The classic
// tool bar, the desktop menu and the session tools panel start them the same way.
struct ExternalApplication
{
    QString program;
    QStringList arguments;
    QString folder;
    QString remark;

    static QString separator() { return QStringLiteral("~;"); }
    static ExternalApplication fromRecord(const QString &record);
    QString toRecord() const;

    // Starts the program detached, without a shell: the arguments reach it as they are. False, with
    // a message for the user, when it could not be started.
    bool start() const;
};
