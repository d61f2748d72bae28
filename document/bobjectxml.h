#pragma once

#include "document/bproperties.h"

#include <QByteArray>
#include <QLatin1String>

class QXmlStreamAttributes;
class QXmlStreamWriter;

// What an element of a map may take, so that the readers read back what is written: Qt's XML
// reader stops at a name of more than 4,096 characters, and the document readers refuse an
// element of more than 256 MiB.
namespace MapElement {
constexpr int MaxNameLength = 4096;
constexpr qint64 MaxBytes = qint64(256) << 20;
} // namespace MapElement

// Writes one "BObject" element whose attributes are the entries of the map.
void writePropertiesXml(QXmlStreamWriter &writer, const BProperties &map);
// Whether an XML attribute may carry this name, and a reader read it back.
bool isXmlAttributeName(const QString &key);
// One empty element whose attributes are the map's entries; keys that cannot be attribute names
// are left out with a log line.
void writeMapAsElement(QXmlStreamWriter &writer, const QString &element, const BProperties &map);
// The bytes writeMapAsElement gives for an empty element at this depth of an auto-formatted
// UTF-8 text (indent of four spaces, no namespace), appended to out: a large save writes them
// to the writer's device itself instead of sending each name and value through its encoder.
// False, with out as it was, when the element would take more than MapElement::MaxBytes.
bool appendMapAsElement(QByteArray &out, QLatin1String element, const BProperties &map, int depth);
// The map of a "BObject", "page" or "message" element: one entry per attribute.
BProperties propertiesFromXmlAttributes(const QXmlStreamAttributes &attributes);
