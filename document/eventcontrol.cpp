#include "document/eventcontrol.h"

Action::~Action() = default;

EventControl::~EventControl()
{
    for (auto it = _actions.begin(); it != _actions.end(); ++it)
        qDeleteAll(it.value());
}

void EventControl::addAction(Action *action, Event event)
{
    if (action)
        _actions[event].append(action);
}

void EventControl::runActions(Event event)
{
    // A copy: an action may change the page's actions while it runs.
    const QList<Action *> list = _actions.value(event);
    for (Action *action : list)
        action->run();
}
