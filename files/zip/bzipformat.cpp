/*
 * Translates between the little-endian bytes of a zip archive and the values the reader and the
 * writer work with. The wider append functions are built from the narrower ones, and a central
 * entry is read by offset and written back in the same order, so both sides must change together.
 * Dates, permissions and file errors are converted by functions that keep no state.
 */
#include "files/zip/bzipformat.h"

namespace BZip {

quint16 readUInt16(const char *p)
{
    // The bytes are taken as unsigned: a negative char would spread its sign over the higher byte.
    // The caller must hold 2 bytes at p.
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint16(u[0] | (u[1] << 8));
}

quint32 readUInt32(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    // Each byte is widened before it is shifted; as an int, a top byte of 0x80 or more would not
    // fit when shifted by 24.
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

void appendUInt16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void appendUInt32(QByteArray &out, quint32 value)
{
    appendUInt16(out, quint16(value & 0xffff));
    appendUInt16(out, quint16(value >> 16));
}

quint64 readUInt64(const char *p)
{
    return quint64(readUInt32(p)) | (quint64(readUInt32(p + 4)) << 32);
}

void appendUInt64(QByteArray &out, quint64 value)
{
    appendUInt32(out, quint32(value & 0xffffffffu));
    appendUInt32(out, quint32(value >> 32));
}

// Checks neither signature nor length, so the caller must have done both. The name, extra field
// and comment stay empty for the caller to read by the returned lengths.
CentralEntry CentralEntry::fromHeader(const char *h, int *nameLength, int *extraLength, int *commentLength)
{
    CentralEntry e;
    e.versionMadeBy = readUInt16(h + 4);
    e.versionNeeded = readUInt16(h + 6);
    e.flags = readUInt16(h + 8);
    e.method = readUInt16(h + 10);
    e.modTime = readUInt16(h + 12);
    e.modDate = readUInt16(h + 14);
    e.crc = readUInt32(h + 16);
    e.compressedSize = readUInt32(h + 20);
    e.uncompressedSize = readUInt32(h + 24);
    *nameLength = readUInt16(h + 28);
    *extraLength = readUInt16(h + 30);
    *commentLength = readUInt16(h + 32);
    e.diskStart = readUInt16(h + 34);
    e.internalAttributes = readUInt16(h + 36);
    e.externalAttributes = readUInt32(h + 38);
    e.localHeaderOffset = readUInt32(h + 42);
    return e;
}

// These 26 bytes start at offset 6 of a central record and at offset 4 of a local one. Lengths are
// written in 16 bits, so the name and the extra field must each stay within 65,535 bytes.
static void appendCommonFields(QByteArray &out, const CentralEntry &e)
{
    appendUInt16(out, e.versionNeeded);
    appendUInt16(out, e.flags);
    appendUInt16(out, e.method);
    appendUInt16(out, e.modTime);
    appendUInt16(out, e.modDate);
    appendUInt32(out, e.crc);
    appendUInt32(out, e.compressedSize);
    appendUInt32(out, e.uncompressedSize);
    appendUInt16(out, quint16(e.name.size()));
    appendUInt16(out, quint16(e.extra.size()));
}

QByteArray CentralEntry::centralRecord() const
{
    QByteArray out;
    out.reserve(CentralHeaderSize + name.size() + extra.size() + comment.size());
    appendUInt32(out, CentralHeaderSignature);
    appendUInt16(out, versionMadeBy);
    appendCommonFields(out, *this);
    appendUInt16(out, quint16(comment.size()));
    appendUInt16(out, diskStart);
    appendUInt16(out, internalAttributes);
    appendUInt32(out, externalAttributes);
    appendUInt32(out, localHeaderOffset);
    out += name;
    out += extra;
    out += comment;
    return out;
}

QByteArray CentralEntry::localRecord() const
{
    QByteArray out;
    out.reserve(LocalHeaderSize + name.size() + extra.size());
    appendUInt32(out, LocalHeaderSignature);
    appendCommonFields(out, *this);
    out += name;
    out += extra;
    return out;
}

bool LocalHeader::parse(const QByteArray &bytes, LocalHeader *header)
{
    if (bytes.size() < LocalHeaderSize || readUInt32(bytes.constData()) != LocalHeaderSignature)
        return false;
    // The method stands at 8 here but at 10 in a central record, because a local header has no
    // "made by" version.
    header->method = readUInt16(bytes.constData() + 8);
    header->nameLength = readUInt16(bytes.constData() + 26);
    header->extraLength = readUInt16(bytes.constData() + 28);
    return true;
}

QDateTime fromDosDateTime(quint16 time, quint16 date)
{
    // Date 0x5A21 gives 1980 + 45, month 1, day 1: 1 January 2025. A date of 0 has month and day 0
    // and so becomes an invalid date.
    const QDate d(1980 + (date >> 9), (date >> 5) & 0xf, date & 0x1f);
    const QTime t(time >> 11, (time >> 5) & 0x3f, (time & 0x1f) * 2);
    return QDateTime(d, t, Qt::LocalTime);
}

void toDosDateTime(const QDateTime &dateTime, quint16 *time, quint16 *date)
{
    if (!dateTime.isValid()) {
        *time = 0;
        *date = 0;
        return;
    }
    // Seconds are kept in steps of two: 13:45:31 becomes 26624 + 1440 + 15 = 28079 and reads back
    // as 13:45:30.
    const QTime t = dateTime.time();
    const QDate d = dateTime.date();
    *time = quint16(t.hour() * 2048 + t.minute() * 32 + t.second() / 2);
    *date = quint16((d.year() - 1980) * 512 + d.month() * 32 + d.day());
}

namespace {
struct PermissionBit
{
    quint32 mode;
    QFile::Permissions flags;
};
// Mode 0x1A4 (octal 644) matches the rows 0x100, 0x080, 0x020 and 0x004. The owner rows carry Qt's
// user flags too, and going back either flag is enough to set the bit.
const PermissionBit permissionBits[] = {
    {0x100, QFile::ReadOwner | QFile::ReadUser},
    {0x080, QFile::WriteOwner | QFile::WriteUser},
    {0x040, QFile::ExeOwner | QFile::ExeUser},
    {0x020, QFile::ReadGroup},
    {0x010, QFile::WriteGroup},
    {0x008, QFile::ExeGroup},
    {0x004, QFile::ReadOther},
    {0x002, QFile::WriteOther},
    {0x001, QFile::ExeOther},
};
} // namespace

QFile::Permissions permissionsFromMode(quint32 mode)
{
    QFile::Permissions result;
    for (const PermissionBit &bit : permissionBits) {
        if (mode & bit.mode)
            result |= bit.flags;
    }
    return result;
}

quint32 modeFromPermissions(QFile::Permissions permissions)
{
    quint32 mode = 0;
    for (const PermissionBit &bit : permissionBits) {
        if (permissions & bit.flags)
            mode |= bit.mode;
    }
    return mode;
}

int statusFromFileError(QFileDevice::FileError error, QFileDevice::FileError directionError)
{
    if (error == QFileDevice::NoError)
        return 0;
    // The direction's own error is tested first; a WriteError in a reader falls through to 4.
    if (error == directionError)
        return 1;
    if (error == QFileDevice::OpenError)
        return 2;
    return error == QFileDevice::PermissionsError ? 3 : 4;
}

} // namespace BZip
