#pragma once

#include <QDataStream>
#include <QHash>
#include <QString>
#include <QVariant>

// The metadata that travels with a file and stays in the history: the note ("M_Annotation", a
// text) and the due date ("M_DueData", a date and time), in the stream form of a hash of
// variants. Read back, only those two kinds of value are taken: a peer's variant of any other
// type would have the stream build whatever that type is.
namespace MetaData {

const QString Annotation = QStringLiteral("M_Annotation");
const QString DueDate = QStringLiteral("M_DueData");
// More entries than a map of the two keys can hold is a damaged map.
constexpr quint32 MaximumEntries = 16;

// False, with the stream's status set, when the map is damaged or holds another kind of value.
bool read(QDataStream &in, QHash<QString, QVariant> *map);
void write(QDataStream &out, const QHash<QString, QVariant> &map);
// Only the two keys, and only with values of their kinds.
QHash<QString, QVariant> known(const QHash<QString, QVariant> &map);

} // namespace MetaData
