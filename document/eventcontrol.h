#pragma once

#include <QList>
#include <QMap>
#include <QObject>

#include <functional>

class QXmlStreamReader;
class QXmlStreamWriter;

// One page action (open a tool on page entry, close it on exit...). The action kinds belong to the
// rich page objects and register themselves by type number; the page only owns, runs and stores them.
class Action
{
public:
    explicit Action(int type = 0) : _type(type) {}
    virtual ~Action();
    virtual void run() = 0;
    // The attributes after "type"; a kind with data of its own writes and reads them.
    virtual void writeAttributes(QXmlStreamWriter &) const {}
    virtual void readAttributes(QXmlStreamReader &) {}

    int type() const { return _type; }
    // One empty "action" element with the type and the kind's attributes.
    void writeXml(QXmlStreamWriter &writer) const;

    // The action that the "action" element under the reader names, null for an unknown type.
    // Reads attributes only; the reader does not move.
    static Action *fromString(QXmlStreamReader &reader);

    using Factory = std::function<Action *()>;
    static void registerType(int type, const Factory &factory);
    struct Registration
    {
        Registration(int type, const Factory &factory) { registerType(type, factory); }
    };

private:
    int _type = 0;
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

    // The "actions" element: one child per event that has actions, named by the event's key.
    void writeActions(QXmlStreamWriter &writer) const;
    // Reads an "actions" element (the reader on its start) and adds what it holds; stops at its end.
    void readActions(QXmlStreamReader &reader);

private:
    QMap<int, QList<Action *>> _actions;
};
