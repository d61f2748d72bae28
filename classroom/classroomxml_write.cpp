// Writing the classroom messages.
#include "classroom/classroomxml.h"

#include "classroom/peerdata.h"
#include "document/bobjectxml.h"
#include "document/bpage.h"
#include "document/propertykeys.h"

#include <QDebug>
#include <QXmlStreamWriter>

namespace ClassroomXml {

// The root stays open for the caller, who adds its attributes before any child element, as the
// writer takes none later, and then ends the element and the document.
void prepareXmlWriter(QXmlStreamWriter &writer)
{
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.setCodec("UTF-8");
    writer.writeStartDocument();
    writer.writeStartElement(Keys::Lumora);
}

void writePeerIdAttribute(QXmlStreamWriter &writer, const QString &id)
{
    writer.writeAttribute(Keys::PeerId, id);
}

// Two passes put the pages ahead of the objects whatever their order in the list; within a pass
// the order of the list is kept, and readDocumentUpdate returns the maps in the order written.
void writeUpdateElements(QXmlStreamWriter &writer, const BPropertiesList &maps)
{
    for (const BProperties &map : maps) {
        if (map.contains(Keys::Page))
            writePagePropertiesXml(writer, map);
    }
    for (const BProperties &map : maps) {
        if (map.contains(Keys::ObjectId)) {
            writePropertiesXml(writer, map);
        } else if (map.size() == 1 && map.contains(Keys::Message)) {
            // The "message" key counts only when it is the map's single entry, and the element
            // written here reads back as that same map.
            writer.writeStartElement(Keys::Message);
            writer.writeAttribute(Keys::Message, map.value(Keys::Message));
            writer.writeEndElement();
        }
    }
}

QString buildActionXml(const PeerData &sender, const QString &action, const QString &additionalMessage)
{
    QString text;
    QXmlStreamWriter writer(&text);
    prepareXmlWriter(writer);
    writePeerIdAttribute(writer, sender.id());
    if (action == Keys::Join) {
        writer.writeAttribute(Keys::PeerName, sender.name());
        writer.writeAttribute(Keys::ClassName, sender.className());
        writer.writeAttribute(Keys::ClassPassword, sender.classPassword());
        writer.writeAttribute(Keys::TeacherId, sender.teacherId());
    }
    // Written even when the message is empty, so readHeader then finds the attribute and sets the
    // field to an empty text.
    writer.writeAttribute(Keys::Action, action);
    writer.writeAttribute(Keys::AdditonalMessage, additionalMessage);
    writer.writeEndElement();
    writer.writeEndDocument();
    // Only the log gets the redacted copy; the returned text still holds the password of a "join".
    qDebug().noquote() << "Action:\n" + redactedForLog(text);
    return text;
}

QString buildAnimationXml(const QString &peerId, const QString &action, const QString &value,
                          const BPropertiesList &steps)
{
    QString text;
    QXmlStreamWriter writer(&text);
    prepareXmlWriter(writer);
    writePeerIdAttribute(writer, peerId);
    writer.writeAttribute(Keys::Action, action);
    // An empty value is left out, so the reading side keeps its default.
    if (!value.isEmpty())
        writer.writeAttribute(Keys::Value, value);
    // Steps go out with this action alone; for others the list is ignored. readAnimationSteps
    // relies on this nesting, with one element per step inside "animationSteps".
    if (action == Keys::AnimationCreate) {
        writer.writeStartElement(Keys::Animation);
        writer.writeStartElement(Keys::AnimationSteps);
        for (const BProperties &step : steps)
            writeMapAsElement(writer, Keys::Step, step);
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    qDebug().noquote() << "Animation XML string:\n" + text;
    return text;
}

// The update's name has to be on the root before writeUpdateElements starts the first child. An
// empty list gives a root without children.
QString buildUpdateXml(const QString &peerId, const QString &update, const BPropertiesList &maps)
{
    QString text;
    QXmlStreamWriter writer(&text);
    prepareXmlWriter(writer);
    writePeerIdAttribute(writer, peerId);
    writer.writeAttribute(Keys::Update, update);
    writeUpdateElements(writer, maps);
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

} // namespace ClassroomXml
