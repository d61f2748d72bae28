#include "document/bobjectxml.h"

#include "document/propertykeys.h"

#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

void writePropertiesXml(QXmlStreamWriter &writer, const BProperties &map)
{
    writer.writeStartElement(Keys::BObject);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        writer.writeAttribute(it.key(), it.value());
    writer.writeEndElement();
}

BProperties propertiesFromXmlAttributes(const QXmlStreamAttributes &attributes)
{
    BProperties map;
    for (const QXmlStreamAttribute &attribute : attributes)
        map.insert(attribute.name().toString(), attribute.value().toString());
    return map;
}
