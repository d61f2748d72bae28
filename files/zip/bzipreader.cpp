/*
 * Finds, checks and unpacks the entries of a zip archive. The public look-ups first call
 * scanDirectory(), which loads the central directory once into two lists sharing an index, entries
 * and decoded names, and a hash from name to index; the private methods that take an index rely on
 * this. To read an entry, locateData() checks its local header and sizes and reserves its declared
 * size in the budget. Then streamEntry() copies or inflates it into a target and compares the CRC,
 * or openEntry() hands it to a BZipEntryReader. Everything reads through one device, so its
 * position must be set before each run of reads.
 */
#include "files/zip/bzipreader.h"

#include "files/zip/bzipentryreader.h"

#include <QBuffer>
#include <QDebug>

#include <zlib.h>

using namespace BZip;

namespace {

QString decodeName(const CentralEntry &entry)
{
    // Without the UTF-8 flag the name is decoded in the system's local encoding, so its text can
    // differ from one system to another.
    if (entry.flags & FlagUtf8Name)
        return QString::fromUtf8(entry.name);
    return QString::fromLocal8Bit(entry.name);
}

// Reads exactly size bytes at pos, or returns a shorter array.
QByteArray readAt(QIODevice *device, qint64 pos, qint64 size)
{
    // A failed seek gives an empty array, so callers need to test only the size of what they get.
    if (pos < 0 || !device->seek(pos))
        return QByteArray();
    return device->read(size);
}

using BZipBounds::DeflateSlack;
using BZipBounds::MaxDeflateRatio;

} // namespace

BZipReader::BZipReader(QIODevice *device) : m_device(device)
{
    // The position at construction is taken as the archive's start. It is added to stored offsets
    // only where these do not lead to the expected signature.
    if (m_device)
        m_basePosition = qMax<qint64>(0, m_device->pos());
}

BZipReader::BZipReader(const QString &fileName, QIODevice::OpenMode mode)
{
    auto *file = new QFile(fileName);
    file->open(mode);
    // The cast relies on the Status values matching the codes 0 to 4 of statusFromFileError(). A
    // file that failed to open is kept all the same, and scanDirectory() tries to open it again.
    m_status = Status(statusFromFileError(file->error(), QFileDevice::ReadError));
    m_device = file;
    m_ownsDevice = true;
}

BZipReader::~BZipReader()
{
    if (m_ownsDevice)
        delete m_device;
}

bool BZipReader::canRead() const
{
    return m_device && m_device->isReadable();
}

bool BZipReader::archiveExists() const
{
    auto *file = qobject_cast<QFile *>(m_device);
    // A device that is not a file has no path to look for and counts as existing.
    return !file || file->exists();
}

void BZipReader::scanDirectory()
{
    if (!m_dirtyDirectory || !m_device)
        return;
    if (!m_device->isOpen() && !m_device->open(QIODevice::ReadOnly)) {
        m_status = ZipOpenError;
        return;
    }
    if (!m_device->isReadable()) {
        m_status = ZipReadError;
        return;
    }
    // Cleared only once the device is open and readable: a failed open is tried again at the next
    // look-up, while a broken directory is not scanned twice.
    m_dirtyDirectory = false;
    // The budget must know the archive's size before an entry is judged; bytes ahead of the
    // archive do not count.
    m_budget.setArchiveSize(qMax<qint64>(0, m_device->size() - m_basePosition));

    const QByteArray start = readAt(m_device, m_basePosition, 4);
    if (start.size() < 4) {
        qWarning() << "BZip: not a zip file!";
        m_status = ZipFileError;
        return;
    }
    const quint32 signature = readUInt32(start.constData());
    // An archive without entries is only its end record.
    if (signature != LocalHeaderSignature && signature != EndOfDirectorySignature) {
        qWarning() << "BZip: not a zip file!";
        m_status = ZipFileError;
        return;
    }

    // The end record is searched backwards from the end, over at most a whole comment.
    const qint64 size = m_device->size();
    // At most 22 + 65,535 = 65,557 bytes are read; on a shorter device the search covers all of
    // it.
    const qint64 tailStart = qMax<qint64>(0, size - EndOfDirectorySize - MaxCommentLength);
    const QByteArray tail = readAt(m_device, tailStart, size - tailStart);
    qint64 found = -1;
    int distance = 0;
    // The distance is the number of bytes behind the end record. With 1000 bytes and a comment of
    // 10, the record is found at 1000 - 22 - 10 = 968.
    for (; distance <= MaxCommentLength; ++distance) {
        const qint64 pos = size - EndOfDirectorySize - distance;
        // Keeps the whole 22-byte record inside the bytes really read, so the fields below can be
        // taken without further checks.
        if (pos < tailStart || pos - tailStart + EndOfDirectorySize > tail.size())
            break;
        if (readUInt32(tail.constData() + (pos - tailStart)) == EndOfDirectorySignature) {
            found = pos;
            break;
        }
    }
    if (found < 0) {
        qWarning() << "BZip: EndOfDirectory not found";
        m_status = ZipFileError;
        return;
    }

    const char *record = tail.constData() + (found - tailStart);
    qint64 count = readUInt16(record + 10);
    const qint64 directorySize = readUInt32(record + 12);
    const qint64 directoryOffset = readUInt32(record + 16);
    // 0xffff may be a true count or the mark of a ZIP64 record. Without such a record zip64Count()
    // gives 0 and the classic count stands.
    if (count == MaxClassicEntries)
        count = qMax(count, zip64Count(found));
    if (count > MaxEntries) {
        refuseDirectory(count);
        return;
    }
    // An archive of more entries than 16 bits count, written without a ZIP64 record, holds its
    // count cut to 16 bits: the directory is then read for as many entries as its bytes hold.
    const qint64 room = directorySize / CentralHeaderSize;
    // 70,000 entries are stored as 4,464. If their directory takes 4,200,000 bytes, there is room
    // for 91,304 entries of at least 46 bytes, so reading goes on to the directory's end. A true
    // count with long names can also lead here; the signature check then ends the reading.
    const bool untilEnd = room > MaxClassicEntries && room > count;
    const int commentLength = readUInt16(record + 20);
    // A length that disagrees with the bytes behind the record is only logged; the comment is cut
    // to what is there.
    if (commentLength != distance)
        qWarning() << "BZip: failed to parse zip file.";
    m_comment = tail.mid(int(found - tailStart) + EndOfDirectorySize, qMin(commentLength, distance));

    // One entry more than allowed is asked for, so that a directory that is too long shows below
    // and is refused instead of being silently cut.
    readDirectory(directoryOffset, int(untilEnd ? qMin<qint64>(room, MaxEntries + 1) : count), untilEnd);
    if (m_entries.size() > MaxEntries)
        refuseDirectory(m_entries.size());
}

void BZipReader::refuseDirectory(qint64 count)
{
    qWarning() << "BZip: a directory of" << count << "entries or more is refused";
    // The lists and the hash are emptied together because they share their indexes. The directory
    // already counts as scanned, so later look-ups find an archive without entries.
    m_entries.clear();
    m_storedNames.clear();
    m_nameIndex.clear();
    m_tooManyEntries = true;
    m_status = ZipFileError;
}

qint64 BZipReader::zip64Count(qint64 endRecord) const
{
    // The locator stands directly before the end record, so there must be room for its 20 bytes.
    if (endRecord < Zip64LocatorSize)
        return 0;
    const QByteArray locator = readAt(m_device, endRecord - Zip64LocatorSize, Zip64LocatorSize);
    if (locator.size() < Zip64LocatorSize || readUInt32(locator.constData()) != Zip64LocatorSignature)
        return 0;
    const quint64 at = readUInt64(locator.constData() + 8);
    // The record must start no later than the end record. This also keeps the offset from turning
    // negative when it is cast to a signed position below.
    if (at > quint64(endRecord))
        return 0;
    // its offset may count from the start of the archive rather than of the device
    QByteArray zip64;
    for (const qint64 start : {qint64(at), qint64(at) + m_basePosition}) {
        zip64 = readAt(m_device, start, Zip64EndOfDirectorySize);
        if (zip64.size() == Zip64EndOfDirectorySize &&
            readUInt32(zip64.constData()) == Zip64EndOfDirectorySignature)
            break;
        zip64.clear();
    }
    if (zip64.isEmpty())
        return 0;
    const quint64 total = readUInt64(zip64.constData() + 32);
    // Capped at one above the limit: a count too large for a signed value stays positive and is
    // still refused by the caller.
    return total > quint64(MaxEntries) ? qint64(MaxEntries) + 1 : qint64(total);
}

// Entries read before an early return are kept and the status is left alone, so a damaged
// directory still gives its readable beginning. The counter rises only after a whole entry, so the
// retry at a shifted offset uses up none.
void BZipReader::readDirectory(qint64 directoryOffset, int count, bool untilEnd)
{
    m_directoryStart = directoryOffset;
    bool moved = false;
    qint64 pos = directoryOffset;
    for (int i = 0; i < count;) {
        const QByteArray header = readAt(m_device, pos, CentralHeaderSize);
        if (header.size() < CentralHeaderSize) {
            qWarning() << "BZip: Failed to read complete header, index may be incomplete";
            return;
        }
        if (readUInt32(header.constData()) != CentralHeaderSignature) {
            // past the last entry of a directory whose count was not its own
            if (untilEnd && i > 0)
                return;
            qWarning() << "BZip: invalid header signature, index may be incomplete";
            // Offsets may count from the start of the archive rather than of the device.
            if (m_basePosition != 0 && !moved) {
                qDebug() << "Seeking file at different offset" << m_basePosition;
                // The shift is tried once only, or a bad signature would move the position on and
                // on. With 500 bytes ahead of the archive, a directory stored at 2000 is looked
                // for at 2500.
                moved = true;
                m_directoryStart += m_basePosition;
                pos += m_basePosition;
                continue;
            }
            return;
        }
        int nameLength = 0, extraLength = 0, commentLength = 0;
        CentralEntry entry =
            CentralEntry::fromHeader(header.constData(), &nameLength, &extraLength, &commentLength);
        // Name, extra field and comment follow the header in this order, so plain reads go on from
        // where the header's read left the device.
        entry.name = m_device->read(nameLength);
        if (entry.name.size() < nameLength) {
            qWarning() << "BZip: Failed to read filename from zip index, index may be incomplete";
            return;
        }
        entry.extra = m_device->read(extraLength);
        if (entry.extra.size() < extraLength) {
            qWarning()
                << "BZip: Failed to read extra field in zip file, skipping file, index may be incomplete";
            return;
        }
        entry.comment = m_device->read(commentLength);
        if (entry.comment.size() < commentLength) {
            qWarning() << "BZip: Failed to read read file comment, index may be incomplete";
            return;
        }
        // Only an entry read in full gets here; name and entry are appended in the same pass so
        // that one index fits both lists.
        m_storedNames.append(decodeName(entry));
        // a name held twice is found at its first entry
        if (!m_nameIndex.contains(m_storedNames.last()))
            m_nameIndex.insert(m_storedNames.last(), m_storedNames.size() - 1);
        m_entries.append(entry);
        pos += CentralHeaderSize + nameLength + extraLength + commentLength;
        ++i;
    }
}

QVector<BZipEntryInfo> BZipReader::entryList()
{
    scanDirectory();
    QVector<BZipEntryInfo> list;
    list.reserve(m_entries.size());
    for (int i = 0; i < m_entries.size(); ++i)
        list.append(infoAt(i));
    return list;
}

int BZipReader::entryCount()
{
    scanDirectory();
    return m_entries.size();
}

QStringList BZipReader::storedNames()
{
    scanDirectory();
    return m_storedNames;
}

BZipEntryInfo BZipReader::entryAt(int index)
{
    scanDirectory();
    if (index < 0 || index >= m_entries.size())
        return BZipEntryInfo();
    return infoAt(index);
}

// Needs a valid index and a scanned directory. The upper byte of the "made by" version names the
// host system, which decides how the external attributes are read.
BZipEntryInfo BZipReader::infoAt(int index) const
{
    const CentralEntry &entry = m_entries.at(index);
    BZipEntryInfo info;
    const int host = entry.versionMadeBy >> 8;
    switch (host) {
    case 3: { // Unix
        // Unix keeps the mode in the upper 16 bits: 0x81A40000 gives mode 0x81A4, a regular file
        // with permissions 644. A type that is neither directory nor link counts as a file.
        const quint32 mode = entry.externalAttributes >> 16;
        const quint32 type = mode & ModeTypeMask;
        info.isDirectory = type == ModeDirectory;
        info.isLink = type == ModeLink;
        info.isFile = !info.isDirectory && !info.isLink;
        info.permissions = permissionsFromMode(mode);
        break;
    }
    case 0:    // FAT
    case 6:    // HPFS
    case 11:   // NTFS
    case 14: { // VFAT
        const quint32 attributes = entry.externalAttributes & 0xff;
        // Bit 0x10 must be set and 0x80 clear: 0x10 and 0x11 are directories, 0x90 is not.
        info.isDirectory = (attributes & 0x90) == 0x10;
        info.isFile = !info.isDirectory;
        info.permissions = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
        // Bit 0x01 marks a read-only entry. Directories also get the execute flags, without which
        // they could not be entered on Unix.
        if (!(attributes & 0x01))
            info.permissions |= QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        if (info.isDirectory)
            info.permissions |= QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
        break;
    }
    default:
        // Returns before any kind is set, so isValid() is false for the entry.
        qWarning("BZip: Zip entry format at %d is not supported.", index);
        return info;
    }

    // Makes the path relative by cutting leading dots and slashes: "../a/b/" becomes "a/b", and
    // ".x" becomes "x". Look-ups go by the stored name, so a path changed here may not be found by
    // them.
    QString path = m_storedNames.at(index);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    int lead = 0;
    while (lead < path.size() && (path.at(lead) == QLatin1Char('.') || path.at(lead) == QLatin1Char('/')))
        ++lead;
    path.remove(0, lead);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    info.filePath = path;
    info.crc = entry.crc;
    info.size = entry.uncompressedSize;
    info.lastModified = fromDosDateTime(entry.modTime, entry.modDate);
    return info;
}

int BZipReader::findEntry(const QString &name) const
{
    // The match is exact, including case and slashes. This does not scan, so the caller must have
    // done so.
    return m_nameIndex.value(name, -1);
}

QByteArray BZipReader::entryData(const QString &name)
{
    scanDirectory();
    const int index = findEntry(name);
    if (index < 0)
        return QByteArray();
    return dataAt(index);
}

QByteArray BZipReader::dataAt(int index)
{
    const CentralEntry &entry = m_entries.at(index);
    // Judged by the declared size, before anything is allocated or read.
    if (qint64(entry.uncompressedSize) > MaxInMemoryEntrySize) {
        refuse(
            m_storedNames.at(index),
            QStringLiteral("declares %1 bytes, more than is read into memory").arg(entry.uncompressedSize));
        return QByteArray();
    }
    // At most 64 MiB is reserved ahead; a larger entry takes more memory only as its bytes arrive.
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    // The check in streamEntry bounds the output by this size, so the buffer never grows past it.
    data.reserve(int(qMin<qint64>(entry.uncompressedSize, 64 << 20)));
    // The buffer may hold part of a failed entry; an empty array is returned instead.
    if (!streamEntry(index, &buffer))
        return QByteArray();
    buffer.close();
    return data;
}

bool BZipReader::saveFileData(const QString &name, QIODevice *target)
{
    scanDirectory();
    const int index = findEntry(name);
    if (index < 0)
        return false;
    return streamEntry(index, target);
}

QString BZipReader::lastRefusal() const
{
    std::lock_guard<std::mutex> lock(m_refusalMutex);
    return m_refusal;
}

bool BZipReader::refuse(const QString &name, const QString &why)
{
    qWarning().noquote() << "BZip: entry" << name << why << "- refused";
    return record(name);
}

bool BZipReader::record(const QString &name)
{
    ++m_refused;
    // The counter is atomic, but the string is not, so its change and its reading in lastRefusal()
    // take the lock.
    std::lock_guard<std::mutex> lock(m_refusalMutex);
    m_refusal = name;
    return false;
}

// Only judges and reserves nothing. The format and budget limits hold for both methods, the two
// ratio limits only for deflated entries. An empty result means that the sizes are accepted.
QString BZipReader::boundsProblem(const CentralEntry &entry) const
{
    const qint64 inflated = entry.uncompressedSize;
    const qint64 compressed = entry.compressedSize;
    if (compressed > MaxArchiveSize || inflated > MaxArchiveSize)
        return QStringLiteral("is too large for the format");
    if (entry.method == MethodDeflated && inflated > compressed * MaxDeflateRatio + DeflateSlack)
        return QStringLiteral("declares %1 bytes from %2 compressed bytes").arg(inflated).arg(compressed);
    if (entry.method == MethodDeflated && inflated > BZipBounds::entryAllowance(compressed))
        return QStringLiteral("inflates %1 times its %2 compressed bytes")
            .arg(inflated / qMax<qint64>(1, compressed))
            .arg(compressed);
    // This only compares. Another thread may use up the budget afterwards, so locateData() still
    // has to reserve the bytes itself.
    if (m_budget.used() + inflated > m_budget.limit())
        return QStringLiteral("would take the archive's inflated bytes past %1").arg(m_budget.limit());
    return QString();
}

bool BZipReader::mayRead(const QString &name, QString *why)
{
    scanDirectory();
    const int index = findEntry(name);
    // This goes by the method in the directory, while locateData() goes by the local header's, so
    // an entry accepted here can still be refused when it is opened.
    const QString problem =
        index < 0 ? QStringLiteral("is not in the archive") : boundsProblem(m_entries.at(index));
    if (why)
        *why = problem;
    return problem.isEmpty();
}

// On success the entry's declared size is reserved in the budget, and the caller answers for
// giving back what it does not produce.
bool BZipReader::locateData(int index, qint64 *dataStart, quint16 *method)
{
    const CentralEntry &entry = m_entries.at(index);
    const QString &name = m_storedNames.at(index);
    if (entry.versionNeeded > VersionNeeded) {
        qWarning("BZip: zip format version %d is needed to extract the data.", entry.versionNeeded);
        return false;
    }

    qint64 headerPos = entry.localHeaderOffset;
    LocalHeader local;
    // The offset is first taken from the device's start, then from the archive's. With 500 bytes
    // ahead of the archive, a stored offset of 0 is tried at 0 and then at 500; the signature
    // decides.
    if (!LocalHeader::parse(readAt(m_device, headerPos, LocalHeaderSize), &local)) {
        headerPos += m_basePosition;
        qDebug() << "Searching again for file named" << name << "at offset" << headerPos;
        if (!LocalHeader::parse(readAt(m_device, headerPos, LocalHeaderSize), &local)) {
            qWarning() << "BZip: local header of" << name << "not found";
            return false;
        }
    }
    if (entry.flags & FlagEncrypted) {
        qWarning() << "BZip: Unsupported encryption method is needed to extract the data.";
        return false;
    }
    if (local.method != MethodStored && local.method != MethodDeflated) {
        qWarning() << "BZip: unsupported compression method" << local.method << "for" << name;
        return false;
    }
    // The local header's method is the one inflated by; the sizes are judged for it.
    CentralEntry judged = entry;
    judged.method = local.method;
    const QString problem = boundsProblem(judged);
    if (!problem.isEmpty())
        return refuse(name, problem);
    *dataStart = headerPos + LocalHeaderSize + local.nameLength + local.extraLength;
    // The start above uses the local header's own lengths, as its extra field may differ from the
    // central one. A header at 500 with a name of 8 bytes and no extra field puts the data at 538;
    // 100 compressed bytes then need a device of at least 638.
    if (*dataStart + qint64(entry.compressedSize) > m_device->size())
        return refuse(name, QStringLiteral("runs past the end of the archive"));
    // What it declares is what it may give: the inflation below stops there.
    if (!m_budget.reserve(entry.uncompressedSize))
        return refuse(
            name, QStringLiteral("would take the archive's inflated bytes past %1").arg(m_budget.limit()));
    *method = local.method;
    // The reservation is the last step that can fail, so the refusals before it have nothing to
    // give back.
    return true;
}

std::unique_ptr<BZipEntryReader> BZipReader::openEntry(const QString &name)
{
    scanDirectory();
    const int index = findEntry(name);
    qint64 dataStart = 0;
    quint16 method = 0;
    if (index < 0 || !locateData(index, &dataStart, &method))
        return nullptr;
    // The declared size stays reserved, and the budget goes along with the entry to the returned
    // reader.
    return std::make_unique<BZipEntryReader>(m_device, dataStart, m_entries.at(index), method, name,
                                             &m_budget);
}

bool BZipReader::streamEntry(int index, QIODevice *target)
{
    const CentralEntry &entry = m_entries.at(index);
    const QString &name = m_storedNames.at(index);
    qint64 dataStart = 0;
    quint16 method = 0;
    if (!locateData(index, &dataStart, &method))
        return false;
    qint64 produced = 0;
    quint32 crc = crc32(0L, Z_NULL, 0);
    // Reading the local header moved the device, so it is set to the entry's data first.
    bool ok = m_device->seek(dataStart);
    if (ok && method == MethodStored)
        ok = copyStored(entry, target, &crc, &produced);
    else if (ok)
        ok = inflateEntry(entry, target, &crc, &produced);
    // Done before success is tested, so a failed entry does not keep its whole share: 1000 bytes
    // declared and 300 produced give back 700.
    m_budget.giveBack(qint64(entry.uncompressedSize) - produced);
    if (!ok)
        return refuse(name, QStringLiteral("is damaged"));
    // The CRC is known only after the last byte, so on a mismatch the target already holds the
    // whole entry.
    if (crc != entry.crc) {
        qWarning() << "BZip: CRC mismatch in" << name;
        return record(name);
    }
    return true;
}

bool BZipReader::copyStored(const CentralEntry &entry, QIODevice *target, quint32 *crc, qint64 *produced)
{
    // Stored data is not compressed, so two different sizes mean a damaged record.
    if (entry.compressedSize != entry.uncompressedSize) {
        qWarning() << "BZip: stored entry sizes differ";
        return false;
    }
    qint64 remaining = entry.uncompressedSize;
    while (remaining > 0) {
        // A device may give less than asked for, so the loop counts what came. With full reads,
        // 600,000 bytes arrive as 256,000, 256,000 and 88,000.
        const QByteArray chunk = m_device->read(qMin<qint64>(remaining, ChunkSize));
        if (chunk.isEmpty()) {
            qWarning("%s BZip: error reading data from device", Q_FUNC_INFO);
            return false;
        }
        *crc = crc32(*crc, reinterpret_cast<const Bytef *>(chunk.constData()), uInt(chunk.size()));
        // A partial write counts as a failure, and its chunk is not added to the produced bytes.
        if (target->write(chunk) != chunk.size()) {
            qWarning("%s BZip: error writing data to device", Q_FUNC_INFO);
            return false;
        }
        remaining -= chunk.size();
        *produced += chunk.size();
    }
    return true;
}

bool BZipReader::inflateEntry(const CentralEntry &entry, QIODevice *target, quint32 *crc, qint64 *done)
{
    const qint64 declared = entry.uncompressedSize;
    z_stream zs = {};
    // Negative window bits select raw deflate data: zip entries carry no zlib header or checksum.
    const int init = inflateInit2(&zs, -MAX_WBITS);
    if (init != Z_OK) {
        qDebug() << "BZip: inflation init error" << init;
        return false;
    }
    QByteArray in(ChunkSize, Qt::Uninitialized);
    QByteArray out(ChunkSize, Qt::Uninitialized);
    qint64 remainingIn = entry.compressedSize;
    qint64 produced = 0;
    bool outputFull = false;
    bool ok = false;
    for (;;) {
        // A full output buffer may mean that zlib still holds output although its input is used
        // up. It is then called again before more is read; otherwise the tail of an entry could be
        // mistaken for data that ended early.
        if (zs.avail_in == 0 && !outputFull) {
            if (remainingIn == 0) {
                qWarning() << "BZip: compressed data ends before the end of its stream";
                break;
            }
            const qint64 n = m_device->read(in.data(), qMin<qint64>(remainingIn, ChunkSize));
            if (n <= 0) {
                qWarning("%s BZip: error reading data from device", Q_FUNC_INFO);
                break;
            }
            // Reads are limited to the entry's compressed size, so they never run into the record
            // behind it.
            remainingIn -= n;
            zs.next_in = reinterpret_cast<Bytef *>(in.data());
            zs.avail_in = uInt(n);
        }
        zs.next_out = reinterpret_cast<Bytef *>(out.data());
        zs.avail_out = ChunkSize;
        const int ret = inflate(&zs, Z_NO_FLUSH);
        if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
            qDebug() << "BZip: error(s) encountered when inflating. Messages:"
                     << (ret == Z_NEED_DICT    ? "Z_NEED_DICT"
                         : ret == Z_DATA_ERROR ? "> Z_DATA_ERROR"
                         : ret == Z_MEM_ERROR  ? "> Z_MEM_ERROR"
                                               : "> Z_STREAM_ERROR")
                     << ret << (zs.msg ? zs.msg : "");
            break;
        }
        const qint64 have = ChunkSize - zs.avail_out;
        outputFull = zs.avail_out == 0;
        // Tested before writing, so the target never gets more than was declared. With 300,000
        // declared, the first 256,000 bytes pass, and a second full buffer would make 512,000 and
        // ends the loop.
        if (produced + have > declared) {
            qWarning() << "BZip: entry inflates beyond its declared size of" << declared << "bytes, refused";
            break;
        }
        if (have > 0) {
            *crc = crc32(*crc, reinterpret_cast<const Bytef *>(out.constData()), uInt(have));
            if (target->write(out.constData(), have) != have) {
                qWarning("%s BZip: error writing data to device", Q_FUNC_INFO);
                break;
            }
            produced += have;
        }
        if (ret == Z_STREAM_END) {
            // A stream that ends too early fails as well: the size must match exactly.
            ok = produced == declared;
            if (!ok)
                qWarning() << "BZip: entry inflated to" << produced << "bytes, declared" << declared;
            break;
        }
        // Z_BUF_ERROR with no input left is normal and the next round reads more. With input left
        // and room for output, nothing would ever change and the loop would not end.
        if (ret == Z_BUF_ERROR && zs.avail_in != 0 && !outputFull) {
            qDebug() << "BZip: inflation made no progress";
            break;
        }
    }
    // The loop is left only by break, so zlib's memory is freed here on success and on failure,
    // and the produced bytes are reported in both cases.
    inflateEnd(&zs);
    *done = produced;
    return ok;
}
