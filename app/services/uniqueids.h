#pragma once

#include <QString>

// The ids in use in this process, one set per kind. A new id is drawn again while its kind holds
// it: with 6 hexadecimal characters (24 bits) a document of 50,000 objects expects one clash, and
// a clash makes a map meant for one object land on another. Objects, pages and peers claim their
// id while they live; an id held twice (a document opened twice) is released twice.
namespace UniqueIds {

enum Kind { Object, Page, Peer };

// A new id of generateUniqueId's form and length, after prefix, claimed for the kind.
QString draw(Kind kind, int length, const QString &prefix = QString());
// The same, not claimed: for a map whose object claims its id when it is built.
QString fresh(Kind kind, int length, const QString &prefix = QString());
void claim(Kind kind, const QString &id);
void release(Kind kind, const QString &id);
bool isTaken(Kind kind, const QString &id);
// The length to draw with, at least shortest: longer while the kind holds more than a quarter of
// the ids of a length (a hundred thousand pages would fill the 65,536 ids of four characters).
int lengthFor(Kind kind, int shortest);

} // namespace UniqueIds
