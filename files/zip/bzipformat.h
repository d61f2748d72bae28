#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>

// On-disk records of a zip archive, shared by the reader and the writer.
namespace BZip {

constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 CentralHeaderSignature = 0x02014b50;
constexpr quint32 EndOfDirectorySignature = 0x06054b50;
constexpr int LocalHeaderSize = 30;
constexpr int CentralHeaderSize = 46;
constexpr int EndOfDirectorySize = 22;
// More than 65,535 entries: their count stands in a ZIP64 end record, found through its locator
// just before the classic end record, which holds 0xffff.
constexpr quint32 Zip64EndOfDirectorySignature = 0x06064b50;
constexpr quint32 Zip64LocatorSignature = 0x07064b50;
constexpr int Zip64EndOfDirectorySize = 56;
constexpr int Zip64LocatorSize = 20;
constexpr int MaxClassicEntries = 0xffff;
// A document of a hundred thousand pages holds about as many entries; a directory of millions is
// built to exhaust the reader (each entry is kept in memory).
constexpr int MaxEntries = 1 << 20;
constexpr int MaxCommentLength = 65535;
// zlib works through two buffers of this size per entry, whatever the entry's size.
constexpr int ChunkSize = 256000;
// Offsets and sizes are 32-bit on disk and handled as signed positions: no ZIP64.
constexpr qint64 MaxArchiveSize = 0x7fffffff;

constexpr quint16 FlagEncrypted = 0x0001;
constexpr quint16 FlagUtf8Name = 0x0800;
constexpr quint16 MethodStored = 0;
constexpr quint16 MethodDeflated = 8;
constexpr quint16 VersionNeeded = 20;
constexpr quint16 VersionMadeByUnix = 0x0300;

constexpr quint32 ModeTypeMask = 0xF000;
constexpr quint32 ModeDirectory = 0x4000;
constexpr quint32 ModeFile = 0x8000;
constexpr quint32 ModeLink = 0xA000;

quint16 readUInt16(const char *p);
quint32 readUInt32(const char *p);
void appendUInt16(QByteArray &out, quint16 value);
void appendUInt32(QByteArray &out, quint32 value);
quint64 readUInt64(const char *p);
void appendUInt64(QByteArray &out, quint64 value);

// One central directory record as it stands on disk.
struct CentralEntry
{
    quint16 versionMadeBy = 0;
    quint16 versionNeeded = 0;
    quint16 flags = 0;
    quint16 method = 0;
    quint16 modTime = 0;
    quint16 modDate = 0;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 uncompressedSize = 0;
    quint16 diskStart = 0;
    quint16 internalAttributes = 0;
    quint32 externalAttributes = 0;
    quint32 localHeaderOffset = 0;
    QByteArray name;
    QByteArray extra;
    QByteArray comment;

    // Fills the fixed fields from the 46 bytes behind (and including) the signature;
    // the name, extra field and comment lengths are returned through the pointers.
    static CentralEntry fromHeader(const char *header, int *nameLength, int *extraLength, int *commentLength);
    QByteArray centralRecord() const;
    // The local header is the central record's bytes 6 to 31 behind its own signature, then the name.
    QByteArray localRecord() const;
};

// Fixed fields of a local header.
struct LocalHeader
{
    quint16 method = 0;
    quint16 nameLength = 0;
    quint16 extraLength = 0;
    static bool parse(const QByteArray &bytes, LocalHeader *header);
};

QDateTime fromDosDateTime(quint16 time, quint16 date);
void toDosDateTime(const QDateTime &dateTime, quint16 *time, quint16 *date);

QFile::Permissions permissionsFromMode(quint32 mode);
quint32 modeFromPermissions(QFile::Permissions permissions);

// The status code of a reader or writer for the error of the file it opened: 0 none, 1 the error
// of its own direction (ReadError for a reader, WriteError for a writer), 2 open, 3 permissions,
// 4 any other.
int statusFromFileError(QFileDevice::FileError error, QFileDevice::FileError directionError);

} // namespace BZip
