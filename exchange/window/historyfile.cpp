/*
 * Turns a list of history records into one compressed block and back, and keeps that block in a
 * file. write() encodes before it saves, and read() loads the block and hands it to decode(). The
 * stream has no field names, so encode() and decode() must handle the same fields in the same
 * order.
 */
#include "exchange/window/historyfile.h"

#include "exchange/wire/bodycompression.h"
#include "exchange/wire/message.h"
#include "exchange/wire/metadata.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QSaveFile>

namespace HistoryFile {

// Both names are stored in the files themselves: after a rename, values saved under the old name
// are no longer found.
const QString OtherSideKey = QStringLiteral("H_Peer");
const QString TransferredKey = QStringLiteral("H_Date");

namespace {
// The inflated history is held whole; no more than this. A history of one folder's files
// compresses far better than a hundredfold: it is bounded by its length, not by a ratio.
constexpr int MaximumInflated = 256 * 1024 * 1024;
} // namespace

QByteArray encode(const QList<Record> &records)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    FileExchangeWire::prepare(out);
    out << quint32(records.size());
    for (const Record &record : records) {
        out << record.filePath;
        // Works on a copy, so the caller's record does not gain the two extra keys.
        QHash<QString, QVariant> metaData = record.metaData;
        if (!record.otherSide.isEmpty())
            metaData.insert(OtherSideKey, record.otherSide);
        if (record.transferred.isValid())
            metaData.insert(TransferredKey, record.transferred);
        MetaData::write(out, metaData);
        out << record.sent << record.peerType;
    }
    return qCompress(data);
}

// All or nothing: one unreadable record discards those already read, and the caller gets the same
// empty list as for an empty history.
QList<Record> decode(const QByteArray &compressed)
{
    const QByteArray data = BodyCompression::inflate(compressed, MaximumInflated);
    QDataStream in(data);
    FileExchangeWire::prepare(in);
    quint32 count = 0;
    in >> count;
    QList<Record> records;
    // The count comes from the data, so the status is tested too: a count of 1000 with two records
    // present stops at the third.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Record record;
        in >> record.filePath;
        if (!MetaData::read(in, &record.metaData))
            return {};
        in >> record.sent >> record.peerType;
        if (in.status() != QDataStream::Ok)
            return {};
        const QVariant side = record.metaData.value(OtherSideKey);
        // The type is tested because toString() would also convert a number, for example.
        if (side.userType() == QMetaType::QString)
            record.otherSide = side.toString();
        const QVariant when = record.metaData.value(TransferredKey);
        if (when.userType() == QMetaType::QDateTime)
            record.transferred = when.toDateTime();
        // Has to follow both lookups, since it replaces the map they read.
        record.metaData = MetaData::known(record.metaData);
        records.append(record);
    }
    if (in.status() != QDataStream::Ok)
        return {};
    return records;
}

QList<Record> read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "FileExchangeWidget: error unable to open history file" << file.errorString();
        return {};
    }
    // Tested before readAll(), which would load the whole file into memory.
    if (file.size() > MaximumFileSize) {
        qDebug() << "FileExchangeWidget: error history file is too large:" << file.size();
        return {};
    }
    const QByteArray data = file.readAll();
    file.close();
    if (data.isEmpty()) {
        qDebug() << "FileExchangeWidget: error history data is empty.";
        return {};
    }
    return decode(data);
}

bool write(const QString &path, const QList<Record> &records)
{
    // The data goes to a temporary file that replaces the old history only on commit(), so a
    // failed write leaves the old one intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "FileExchangeWidget: error unable top open history file for writting"
                 << file.errorString();
        return false;
    }
    const QByteArray data = encode(records);
    if (file.write(data) != data.size() || !file.commit()) {
        qDebug() << "FileExchangeWidget: error unable to write history file" << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace HistoryFile
