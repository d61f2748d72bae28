/*
 * Turns the sign-in record into compressed bytes and back, and moves those bytes through the
 * protected file. Writing goes from toCompressed to ProtectedTokenFile::write; reading goes from
 * ProtectedTokenFile::read to fromCompressed. Both directions depend on the same field order and
 * byte order, so a change to one needs the same change in the other.
 */
#include "resources/cloud/googledrive/googledrivetokenfile.h"

#include "resources/cloud/protectedtokenfile.h"

#include <QDataStream>
#include <QDebug>

namespace PellanGoogleDrive {

namespace {
constexpr quint32 MaxRecordBytes = 1 << 20;
} // namespace

QByteArray TokenRecord::toCompressed() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    // The state goes before the expiry in the file.
    stream << accessToken << refreshToken << reserved << authCode << authState << expiryTime;
    return qCompress(data);
}

bool TokenRecord::fromCompressed(const QByteArray &compressed)
{
    if (compressed.size() < 4)
        return false;
    // The first four bytes say how large the record is: a record is small, and a larger claim is
    // not given the memory it asks for.
    const quint32 declared = (quint32(quint8(compressed[0])) << 24) | (quint32(quint8(compressed[1])) << 16) |
                             (quint32(quint8(compressed[2])) << 8) | quint32(quint8(compressed[3]));
    // The limit is inclusive: leading bytes 00 10 00 00 declare 1048576 and are uncompressed,
    // while 00 10 00 01 gives empty data, which fails the stream check below.
    const QByteArray data = declared <= MaxRecordBytes ? qUncompress(compressed) : QByteArray();
    // Filled apart from this object, so a stream that breaks off midway leaves no mix of old and
    // new fields.
    TokenRecord read;
    QDataStream stream(data);
    stream.setByteOrder(QDataStream::BigEndian);
    stream >> read.accessToken >> read.refreshToken >> read.reserved >> read.authCode >> read.authState >>
        read.expiryTime;
    if (stream.status() != QDataStream::Ok) {
        // What does not uncompress gives an empty record with a midnight expiry.
        read = TokenRecord();
        // Midnight is a valid QTime, unlike the invalid expiry of a cleared record.
        read.expiryTime = QTime(0, 0);
    }
    *this = read;
    return true;
}

// Each result but Ok is logged and returns before the record is touched.
bool readTokenFile(const QString &path, TokenRecord *record)
{
    QByteArray compressed;
    QString error;
    switch (ProtectedTokenFile::read(path, &compressed, &error)) {
    case ProtectedTokenFile::Result::Missing:
        qDebug() << "GoogleDrive error: Token file doesn't exist" << path;
        return false;
    case ProtectedTokenFile::Result::OpenFailed:
        qDebug() << "GoogleDrive error: Unable to open token file for reading" << error;
        return false;
    case ProtectedTokenFile::Result::Empty:
        qDebug() << "GoogleDrive error: Token file is empty.";
        return false;
    case ProtectedTokenFile::Result::Unreadable:
        qDebug() << "GoogleDrive error: Token file cannot be read with this user's key.";
        return false;
    case ProtectedTokenFile::Result::Ok:
        break;
    }
    // Still false if fewer than four bytes were stored.
    return record->fromCompressed(compressed);
}

bool writeTokenFile(const QString &path, const TokenRecord &record)
{
    QString error;
    if (!ProtectedTokenFile::write(path, record.toCompressed(), &error)) {
        qDebug() << "GoogleDrive error: Unable to open token file for writting" << error;
        return false;
    }
    return true;
}

} // namespace PellanGoogleDrive
