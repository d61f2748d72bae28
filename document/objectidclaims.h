#pragma once

#include "document/bproperties.h"

#include <QSet>
#include <QString>

class BDocument;

// The object ids a reader has placed in one document so far. A map whose object, or one of whose
// group members, carries an id already placed gets a fresh id of the same length, with a log line:
// otherwise the later map would be applied to the earlier object and one of the two would be lost.
class ObjectIdClaims
{
public:
    // Starts from the ids the document holds already (a file read into a document that has pages).
    explicit ObjectIdClaims(const BDocument *document = nullptr);

    // Renames, in the map, the ids of the object and of its members ("Sub<n>_objectId", at any
    // depth) that are placed already, and records them all as placed. who names the reader.
    void keepApart(BProperties &map, const char *who);
    // The same for an object without members whose id is read without a map.
    void keepApart(QString &id, const char *who);
    bool isPlaced(const QString &id) const { return m_placed.contains(id); }

private:
    QString freshId(int length) const;
    // Records id as placed, first giving it a fresh one if it is placed already; true then.
    bool claim(QString &id, const char *who);

    QSet<QString> m_placed;
};
