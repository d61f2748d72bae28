/*
 * Reads and writes the hash of variants that goes with a file, decoding entries by hand so that a
 * value is built only after its type number has been checked; known() filters by key, which read()
 * does not do.
 */
#include "exchange/wire/metadata.h"

#include <QDateTime>

namespace MetaData {

bool read(QDataStream &in, QHash<QString, QVariant> *map)
{
    map->clear();
    quint32 count = 0;
    in >> count;
    // setStatus() keeps an earlier error, so a count cut short stays ReadPastEnd, while a count of
    // 17 becomes ReadCorruptData.
    if (in.status() != QDataStream::Ok || count > MaximumEntries) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        quint32 type = 0;
        // Not used, but it lies between the type and the value in the stream and has to be taken
        // off.
        qint8 isNull = 0;
        in >> key >> type >> isNull;
        QVariant value;
        if (type == QMetaType::QString) {
            QString text;
            in >> text;
            value = text;
        } else if (type == QMetaType::QDateTime) {
            QDateTime date;
            in >> date;
            value = date;
        } else {
            in.setStatus(QDataStream::ReadCorruptData);
        }
        if (in.status() != QDataStream::Ok) {
            map->clear();
            return false;
        }
        map->insert(key, value);
    }
    return true;
}

void write(QDataStream &out, const QHash<QString, QVariant> &map)
{
    out << map;
}

QHash<QString, QVariant> known(const QHash<QString, QVariant> &map)
{
    QHash<QString, QVariant> kept;
    const QVariant note = map.value(Annotation);
    // A missing key gives an invalid variant, whose type does not match, so it is left out.
    if (note.userType() == QMetaType::QString)
        kept.insert(Annotation, note);
    const QVariant due = map.value(DueDate);
    if (due.userType() == QMetaType::QDateTime)
        kept.insert(DueDate, due);
    return kept;
}

} // namespace MetaData
