#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

class BObject;

// One object's or page's state as text keys and text values.
using BProperties = QHash<QString, QString>;
using BPropertiesList = QList<BProperties>;
// Borrowed pointers; the page owns the objects.
using BObjectList = QList<BObject *>;

// Registers "BProperties" and "BPropertiesList" for queued signals; safe to call more than once.
void registerPropertyTypes();

// The value forms of flags and numbers in every map: "1" or "0", and 'g' with 6 significant figures.
inline QString flagValue(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
inline QString numberValue(double value)
{
    return QString::number(value, 'g', 6);
}

// Readable line form of a property map: indent spaces, key, ": ", value, "\n" per entry.
QString propertiesToString(const BProperties &properties, int indent);
BProperties propertiesFromString(const QString &text);
bool containsObjectId(const BPropertiesList &list, const QString &id);
BProperties findPropertiesByObjectId(const BPropertiesList &list, const QString &id);
void debugProperties(const BProperties &properties);
