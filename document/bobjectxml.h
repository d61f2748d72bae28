#pragma once

#include "document/bproperties.h"

class QXmlStreamAttributes;
class QXmlStreamWriter;

// Writes one "BObject" element whose attributes are the entries of the map; nothing else.
void writePropertiesXml(QXmlStreamWriter &writer, const BProperties &map);
// The map of a "BObject", "page" or "message" element: one entry per attribute.
BProperties propertiesFromXmlAttributes(const QXmlStreamAttributes &attributes);
