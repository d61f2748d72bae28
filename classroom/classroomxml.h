#pragma once

#include "document/bproperties.h"

#include <QByteArray>
#include <QString>

class PeerData;
class QXmlStreamAttributes;
class QXmlStreamReader;
class QXmlStreamWriter;
struct XmlProperties;

// Writers and readers of the classroom messages: one XML document per message, root "Lumora".
namespace ClassroomXml {

// Auto-formatting with an indent of 2, the declaration, then the open root element.
void prepareXmlWriter(QXmlStreamWriter &writer);
void writePeerIdAttribute(QXmlStreamWriter &writer, const QString &id);
// Page maps first, then object maps, then single-entry "message" maps; other maps are left out.
void writeUpdateElements(QXmlStreamWriter &writer, const BPropertiesList &maps);

// "peerName", "className", "classPassword" and "teacherId" are written only for "join".
QString buildActionXml(const PeerData &sender, const QString &action, const QString &additionalMessage);
QString buildAnimationXml(const QString &peerId, const QString &action, const QString &value,
                          const BPropertiesList &steps);
QString buildUpdateXml(const QString &peerId, const QString &update, const BPropertiesList &maps);

// Fills the header fields from the root's attributes; absent attributes keep their defaults.
void readHeader(const QXmlStreamAttributes &attributes, XmlProperties &properties);
// From the reader's current token to the end: every "page", "BObject" and "message" element as one map.
BPropertiesList readDocumentUpdate(QXmlStreamReader &reader);
// Inside "animation": every element of "animationSteps" with attributes as one map.
BPropertiesList readAnimationSteps(QXmlStreamReader &reader);

// The message text with the class password's value left out, for the log.
QString redactedForLog(const QString &text);
QByteArray redactedForLog(const QByteArray &text);
// What the log gets of a received message: its first characters, password left out, and when
// it is longer its size, so that no message from another computer fills the log.
constexpr int LoggedCharacters = 400;
QString forLog(const QByteArray &message, int characters = LoggedCharacters);

} // namespace ClassroomXml
