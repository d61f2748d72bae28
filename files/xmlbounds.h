#pragma once

#include "document/bobjectxml.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What the document readers take of one XML text. The formats nest a few levels (a page, a group
// of groups, a table of cells); a text nested thousands deep is built to exhaust a reader, and so
// is a single element of hundreds of megabytes.
namespace XmlBounds {

constexpr int MaxDepth = 64;
// One element with all it holds, as large as the program writes one.
constexpr qint64 MaxElementBytes = MapElement::MaxBytes;

// Why the text is beyond the bounds ("elements nested deeper than 64 levels at line 12"), or
// empty when it is within them. Only the nesting is looked at: a text that is not well formed
// is left to its reader.
QString problem(const QByteArray &xml);
// The message for a nesting past MaxDepth at this line.
QString tooDeep(qint64 line);

} // namespace XmlBounds
