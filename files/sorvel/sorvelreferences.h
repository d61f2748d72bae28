#pragma once

#include "document/bproperties.h"

#include <QString>
#include <QVector>

// The file references inside an object map: its own and those its group members carry under
// "Sub<n>_" prefixes (at any depth), so that writer and reader treat members like top-level objects.
namespace SorvelReferences {

enum Kind { Hyperlink, Source };

struct Reference
{
    QString key;    // the whole key, e.g. "Sub2_fileSource"
    QString prefix; // "" for the object itself, "Sub2_" for member 2
    Kind kind = Source;
    int objectType = -1; // of the object the prefix names
};

QVector<Reference> find(const BProperties &map);

// A source on the network (a scheme of its own other than file), which no package holds.
bool isRemote(const QString &value);

} // namespace SorvelReferences
