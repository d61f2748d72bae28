/*
 * Collects word groups in one shared queue, in order of arrival; an empty group is refused.
 */
#include "app/commandlineactions.h"

#include <QDebug>

CommandLineActions *CommandLineActions::instance(QObject *parent)
{
    // Built on the first call; later parents are ignored.
    static CommandLineActions *actions = new CommandLineActions(parent);
    return actions;
}

CommandLineActions::CommandLineActions(QObject *parent) : QObject(parent) {}

bool CommandLineActions::parse(const QStringList &words)
{
    if (words.isEmpty()) {
        qDebug() << "CommandLineActions: no arguments.";
        return false;
    }
    m_groups.append(words);
    return true;
}
