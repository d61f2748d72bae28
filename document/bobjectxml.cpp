#include "document/bobjectxml.h"

#include "document/propertykeys.h"

#include <QDebug>
#include <QVector>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

bool isXmlAttributeName(const QString &key)
{
    if (key.isEmpty() || key.size() > MapElement::MaxNameLength ||
        !(key.at(0).isLetter() || key.at(0) == QLatin1Char('_')))
        return false;
    for (const QChar c : key) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

void writeMapAsElement(QXmlStreamWriter &writer, const QString &element, const BProperties &map)
{
    writer.writeStartElement(element);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // A key no attribute can be named (a map received from elsewhere may hold one) would
        // end the reading of the whole text at that point; such keys are left out.
        if (!isXmlAttributeName(it.key())) {
            qWarning() << "BObject: key" << it.key() << "of" << map.value(Keys::ObjectId)
                       << "cannot be stored";
            continue;
        }
        writer.writeAttribute(it.key(), it.value());
    }
    writer.writeEndElement();
}

void writePropertiesXml(QXmlStreamWriter &writer, const BProperties &map)
{
    writeMapAsElement(writer, Keys::BObject, map);
}

BProperties propertiesFromXmlAttributes(const QXmlStreamAttributes &attributes)
{
    // Elements of one kind name their attributes alike and in one order, and most of their
    // values (pens, transforms, flags) are those of the element before: names and short values
    // of the last element are shared by the next instead of each map holding copies of its own.
    // Long values (paths, pictures) are not kept between elements.
    constexpr int LongestShared = 512;
    static thread_local QVector<QString> lastNames;
    static thread_local QVector<QString> lastValues;
    if (lastNames.size() < attributes.size()) {
        lastNames.resize(attributes.size());
        lastValues.resize(attributes.size());
    }
    BProperties map;
    map.reserve(attributes.size());
    for (int i = 0; i < attributes.size(); ++i) {
        const QXmlStreamAttribute &attribute = attributes.at(i);
        const QStringRef name = attribute.name();
        if (name != lastNames.at(i))
            lastNames[i] = name.toString();
        const QStringRef value = attribute.value();
        // an empty value is no allocation, and stays an empty (not a null) text
        if (value.isEmpty() || value.size() > LongestShared) {
            lastValues[i].clear();
            map.insert(lastNames.at(i), value.toString());
            continue;
        }
        if (value != lastValues.at(i))
            lastValues[i] = value.toString();
        map.insert(lastNames.at(i), lastValues.at(i));
    }
    return map;
}
