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
