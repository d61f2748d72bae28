#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// The transfer history in "filehistory.data": qCompress of a stream (format of Qt 5.6) with the
// record count, then each record's file path, metadata, direction and peer type.
namespace HistoryFile {

struct Record
{
    QString filePath;
    QHash<QString, QVariant> metaData;
    bool sent = false;
    qint32 peerType = 0;
    // Kept in the record's metadata under keys of their own, which a reader that knows only the
    // note and the due date drops: the other side's name and when the transfer ended.
    QString otherSide;
    QDateTime transferred;
};

extern const QString OtherSideKey;
extern const QString TransferredKey;

// The largest history file read; a history of that size is tens of thousands of entries.
constexpr qint64 MaximumFileSize = 64 * 1024 * 1024;

QByteArray encode(const QList<Record> &records);
// Every record, or none when the data is damaged anywhere.
QList<Record> decode(const QByteArray &data);
// A missing, empty or damaged file gives no records.
QList<Record> read(const QString &path);
// Written whole into a new file that then replaces the old one: a failure leaves the old file.
bool write(const QString &path, const QList<Record> &records);

} // namespace HistoryFile
