#pragma once

#include <QList>
#include <QMap>
#include <QObject>

// One page action (open a tool on page entry, close it on exit...). The action kinds and their
// XML form belong to the rich page objects; the page only owns and runs them.
class Action
{
public:
    virtual ~Action();
    virtual void run() = 0;
};

// The actions of one page, per event, in insertion order; owns them.
class EventControl : public QObject
{
    Q_OBJECT
public:
    enum Event { PageEnter = 0, PageExit = 1 };
    Q_ENUM(Event)

    EventControl() = default;
    ~EventControl() override;

    void addAction(Action *action, Event event);
    QList<Action *> actions(Event event) const { return _actions.value(event); }
    void runActions(Event event);

private:
    QMap<int, QList<Action *>> _actions;
};
