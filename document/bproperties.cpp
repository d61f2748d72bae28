/*
 * Turns property maps into readable text and back, looks maps up by object id, and registers the
 * map types with Qt's meta-type system. The text form puts one entry on a line, and the reader
 * walks the text match by match.
 */
#include "document/bproperties.h"

#include <QDebug>
#include <QRegularExpression>

void registerPropertyTypes()
{
    // These types are aliases of Qt containers, so the alias spelling is registered as text for
    // signatures that use it.
    qRegisterMetaType<BProperties>("BProperties");
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
}

namespace {
// The types cross threads from the first signal on, so they are known as soon as the library loads.
const int bpropertiesRegistration = (registerPropertyTypes(), 0);
} // namespace

QString propertiesToString(const BProperties &properties, int indent)
{
    // A negative indent counts as 0. Entries come out in hash order, so the line order is not
    // fixed.
    const QString indentation(qMax(0, indent), QLatin1Char(' '));
    QString text;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        text += indentation + it.key() + QStringLiteral(": ") + it.value() + QLatin1Char('\n');
    return text;
}

BProperties propertiesFromString(const QString &text)
{
    // The value must be a single run of non-space characters ended by a newline: "  a: 1\n" gives
    // a = 1, while an entry with an empty value or one containing a space is passed over.
    static const QRegularExpression line(QStringLiteral("[\\s\\n]*([^:\\s\\n]+):\\s(\\S+)\\n"));
    BProperties properties;
    int from = 0;
    while (true) {
        const QRegularExpressionMatch match = line.match(text, from);
        if (!match.hasMatch())
            break;
        // A key that occurs twice keeps its later value.
        properties.insert(match.captured(1), match.captured(2));
        from = match.capturedStart() + match.capturedLength();
    }
    return properties;
}

bool containsObjectId(const BPropertiesList &list, const QString &id)
{
    // A map without the key compares as an empty string, so an empty id matches it.
    for (const BProperties &properties : list) {
        if (properties.value(QStringLiteral("objectId")) == id)
            return true;
    }
    return false;
}

BProperties findPropertiesByObjectId(const BPropertiesList &list, const QString &id)
{
    for (const BProperties &properties : list) {
        if (properties.value(QStringLiteral("objectId")) == id)
            return properties;
    }
    return BProperties();
}

void debugProperties(const BProperties &properties)
{
    qDebug().noquote() << propertiesToString(properties, 0);
}
