#pragma once

#include "document/bproperties.h"

class QXmlStreamAttributes;
class QXmlStreamWriter;

// Writes one "BObject" element whose attributes are the entries of the map.
void writePropertiesXml(QXmlStreamWriter &writer, const BProperties &map);
// Whether an XML attribute may carry this name.
bool isXmlAttributeName(const QString &key);
// One empty element whose attributes are the map's entries; keys that cannot be attribute names
// are left out with a log line.
void writeMapAsElement(QXmlStreamWriter &writer, const QString &element, const BProperties &map);
// The map of a "BObject", "page" or "message" element: one entry per attribute.
BProperties propertiesFromXmlAttributes(const QXmlStreamAttributes &attributes);
