#pragma once

#include <QString>

class BDocument;
class BObject;

// The editing panels keep object ids, never pointers, across user input: an object deleted or
// undone meanwhile is simply not found again.
namespace ObjectLookup {
// The document the board works on now: the document manager's current one.
BDocument *currentDocument();
// The object with that id on any page of the current document, group members included; null
// when it is gone.
BObject *findObject(const QString &id);
} // namespace ObjectLookup
