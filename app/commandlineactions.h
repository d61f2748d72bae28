#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

// The queue of actions given with "--action" on the command line. For now each word group
// is kept as it came; the main window performs them once it is shown.
class CommandLineActions : public QObject
{
    Q_OBJECT

public:
    static CommandLineActions *instance(QObject *parent = nullptr);

    bool parse(const QStringList &words);
    QList<QStringList> queuedGroups() const { return m_groups; }

private:
    explicit CommandLineActions(QObject *parent);

    QList<QStringList> m_groups;
};
