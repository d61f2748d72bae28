/*
 * Keeps a list of actions for each event, runs them, and stores them as XML. Writing puts an
 * event's actions inside an element named after its enum key; reading turns that name back into
 * the event. Concrete actions come from factories looked up by type number, so a type must be
 * registered before its actions are read. EventControl owns the actions added to it and deletes
 * them in its destructor.
 */
#include "document/eventcontrol.h"

#include <QDebug>
#include <QHash>
#include <QMetaEnum>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

QHash<int, Action::Factory> &factories()
{
    static QHash<int, Action::Factory> table;
    return table;
}

const QString ActionElement = QStringLiteral("action");
const QString ActionsElement = QStringLiteral("actions");

} // namespace

Action::~Action() = default;

void Action::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(ActionElement);
    writer.writeAttribute(QStringLiteral("type"), QString::number(_type));
    writeAttributes(writer);
    writer.writeEndElement();
}

Action *Action::fromString(QXmlStreamReader &reader)
{
    // A missing or malformed type reads as 0, as stored files expect.
    const int type = reader.attributes().value(QLatin1String("type")).toInt();
    // An unregistered type gives an empty factory, which ends in the null return below.
    const Factory factory = factories().value(type);
    Action *action = factory ? factory() : nullptr;
    if (!action) {
        qCritical() << "BPage::Action::fromString: Unknown action type";
        return nullptr;
    }
    // The reader still stands on the action's start element here, so its attributes can be read.
    action->readAttributes(reader);
    return action;
}

void Action::registerType(int type, const Factory &factory)
{
    factories().insert(type, factory);
}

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

void EventControl::writeActions(QXmlStreamWriter &writer) const
{
    const QMetaEnum events = QMetaEnum::fromType<Event>();
    writer.writeStartElement(ActionsElement);
    for (auto it = _actions.constBegin(); it != _actions.constEnd(); ++it) {
        writer.writeStartElement(QString::fromLatin1(events.valueToKey(it.key())));
        for (const Action *action : it.value())
            action->writeXml(writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void EventControl::readActions(QXmlStreamReader &reader)
{
    const QMetaEnum events = QMetaEnum::fromType<Event>();
    // Stays -1 until an element names a known event; an action met before that has no list to go
    // to and is deleted.
    int event = -1;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == ActionElement) {
                Action *action = Action::fromString(reader);
                if (action && event >= 0)
                    addAction(action, Event(event));
                else
                    delete action;
            } else {
                bool known = false;
                const int value = events.keyToValue(reader.name().toLatin1().constData(), &known);
                // An unknown name clears the event, so the actions under it are dropped instead of
                // joining the previous event's list.
                event = known ? value : -1;
            }
        } else if (token == QXmlStreamReader::EndElement && reader.name() == ActionsElement) {
            // Stops at the closing element, leaving what follows to the caller. Without it the
            // loop runs to the end of the input or a parse error.
            return;
        }
    }
}
