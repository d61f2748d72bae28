/*
 * Appends zip entries to a device that can seek. An entry starts as a provisional local header,
 * its data follows, and the header is then rewritten with the final sizes and checksum. The data
 * comes either from a source read in one go, or through a stream that stays open between
 * startEntry and finishEntry. The shared position startOfDirectory moves past an entry only once
 * completeEntry has accepted it and listed its record. Closing writes the listed records as the
 * central directory, adds the end record and closes the device, so entries have to be added before
 * that.
 */
#include "files/zip/bzipwriter.h"
#include "files/zip/bzipwriterprivate.h"

#include "files/zip/bzipblockdeflater.h"
#include "files/zip/bzipbounds.h"
#include "files/zip/bzipentrystream.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>

#include <zlib.h>

using namespace BZip;

BZipWriterPrivate::BZipWriterPrivate(QIODevice *device, bool ownsDevice)
    : device(device), ownsDevice(ownsDevice)
{
}

bool BZipWriterPrivate::writeBytes(const char *data, qint64 size)
{
    // A short write counts as a failure too. No method here sets the status back to ZipNoError, so
    // the error can still be seen after later calls.
    if (device->write(data, size) != size) {
        qWarning("%s BZip: error writing data to device", Q_FUNC_INFO);
        status = BZipWriter::ZipWriteError;
        return false;
    }
    return true;
}

// The source is read from where it stands, for size() bytes. A random-access source therefore has
// to stand at its start, or the data runs out early and the entry fails.
bool BZipWriterPrivate::addEntry(EntryType type, const QString &name, QIODevice *source)
{
    CentralEntry entry;
    if (!beginEntry(type, name, source->size(), &entry) || !deflateSource(source, &entry))
        return false; // the next entry overwrites what was written, close() cuts the rest
    // The reader refuses an entry that inflates more than a zip bomb would: what shrinks that
    // much (a large blank picture) is stored as it is, so that it is read back.
    if (entry.uncompressedSize > BZipBounds::entryAllowance(entry.compressedSize) &&
        !storeSource(source, &entry))
        return false;
    // The device stands right behind the entry's data here, which completeEntry relies on to find
    // the entry's end.
    return completeEntry(entry);
}

// Needs a second pass over the source, so a sequential one is refused. The checksum from the first
// pass is kept, since a zip checksum covers the uncompressed bytes and those are the same in both
// passes.
bool BZipWriterPrivate::storeSource(QIODevice *source, CentralEntry *entry)
{
    if (source->isSequential() || !source->seek(0) || !device->seek(startOfDirectory)) {
        qWarning() << "BZip:" << entry->name << "shrinks too much to be read back and cannot be stored";
        return false;
    }
    entry->method = MethodStored;
    entry->compressedSize = entry->uncompressedSize;
    const QByteArray header = entry->localRecord();
    if (!writeBytes(header.constData(), header.size()))
        return false;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    qint64 left = entry->uncompressedSize;
    // Exactly the recorded number of bytes has to arrive: a source that ends sooner fails the
    // entry, as the header written above already promises that size.
    while (left > 0) {
        const qint64 n = source->read(chunk.data(), qMin<qint64>(ChunkSize, left));
        if (n <= 0 || !writeBytes(chunk.constData(), n)) {
            qWarning("%s BZip: error reading data from device", Q_FUNC_INFO);
            return false;
        }
        left -= n;
    }
    return true;
}

bool BZipWriterPrivate::beginEntry(EntryType type, const QString &name, qint64 size, CentralEntry *entry)
{
    // Tested before the device is touched, because a running stream's worker is using it.
    if (stream) {
        qWarning() << "BZip:" << name << "waits: another entry is being written";
        return false;
    }
    if (!device->isOpen()) {
        status = BZipWriter::ZipOpenError;
        return false;
    }
    if (size > MaxArchiveSize) {
        qWarning() << "BZip:" << name << "is too large for a zip entry";
        return false;
    }
    // Data already in the device stays in front: when the device stands at 100, the first local
    // header goes to 100 and 100 is also the offset recorded for it.
    if (startOfDirectory == 0)
        startOfDirectory = device->pos();
    if (!device->seek(startOfDirectory)) {
        status = BZipWriter::ZipWriteError;
        return false;
    }

    entry->versionMadeBy = VersionMadeByUnix;
    entry->versionNeeded = VersionNeeded;
    entry->flags = FlagUtf8Name;
    entry->method = MethodDeflated;
    toDosDateTime(QDateTime::currentDateTime(), &entry->modTime, &entry->modDate);
    // A first value only: deflateSource or finishEntry sets the size really read, and startEntry
    // passes 0 here. The cast loses nothing after the limit check above.
    entry->uncompressedSize = quint32(size);
    entry->name = name.toUtf8();
    // The limit counts UTF-8 bytes, not characters, because zip headers hold the name's length in
    // 16 bits.
    if (entry->name.size() > 0xffff) {
        qWarning() << "BZip: Filename is too long, chopping it to 65535 bytes";
        entry->name.truncate(0xffff);
    }
    const quint32 typeBits = type == DirectoryEntry ? ModeDirectory : type == LinkEntry ? ModeLink : ModeFile;
    // The Unix mode goes into the upper 16 bits, where readers expect it for an entry marked as
    // made by Unix. The lower 16 bits, meant for DOS attributes, stay zero.
    entry->externalAttributes = (typeBits | modeFromPermissions(permissions)) << 16;
    entry->localHeaderOffset = quint32(startOfDirectory);

    // This holds the room for the final header. The name must not change from here on, or the
    // rewritten header would differ in length and run into the data or leave a gap.
    const QByteArray provisional = entry->localRecord();
    return writeBytes(provisional.constData(), provisional.size());
}

// Expects the device right behind the entry's data. Until the last lines neither the list nor
// startOfDirectory has changed, so a refused entry never reaches the central directory.
bool BZipWriterPrivate::completeEntry(CentralEntry entry)
{
    qDebug("%s, BZip: file %s has been compressed", Q_FUNC_INFO, entry.name.constData());
    const qint64 end = device->pos();
    if (end > MaxArchiveSize) {
        qWarning() << "BZip: the archive grows beyond its 2 GB limit," << entry.name << "left out";
        return false;
    }
    const QByteArray header = entry.localRecord();
    // For an entry from 100 to 500, the header is rewritten at 100, the device returns to 500, and
    // 500 becomes the place for the next header.
    if (!device->seek(startOfDirectory) || !writeBytes(header.constData(), header.size()) ||
        !device->seek(end)) {
        status = BZipWriter::ZipWriteError;
        return false;
    }
    startOfDirectory = end;
    entries.append(entry);
    return true;
}

// Deflated as an entry streamed block by block is: the same bytes either way.
bool BZipWriterPrivate::deflateSource(QIODevice *source, CentralEntry *entry)
{
    BZipBlockDeflater deflater(device, "BZip");
    QByteArray in(ChunkSize, Qt::Uninitialized);
    // Fixed before reading: bytes added to the source meanwhile are left out, and a source that
    // ends sooner fails the entry.
    const qint64 total = source->size();
    qint64 read = 0;
    while (read < total) {
        const qint64 n = source->read(in.data(), qMin<qint64>(ChunkSize, total - read));
        if (n <= 0) {
            qWarning("%s BZip: error reading data from device", Q_FUNC_INFO);
            return false;
        }
        read += n;
        // A refused write only ends the loop; the result is still taken from finish() below.
        if (!deflater.write(in.constData(), n))
            break;
    }
    if (!deflater.finish()) {
        status = BZipWriter::ZipWriteError;
        return false;
    }
    // Tested on the full value, before the cast to 32 bits below could cut it.
    if (deflater.bytesOut() > MaxArchiveSize)
        return false;
    entry->crc = deflater.crc();
    entry->compressedSize = quint32(deflater.bytesOut());
    entry->uncompressedSize = quint32(read);
    return true;
}

// Only files and memory buffers can be cut; on another kind of device the bytes behind the end
// stay.
void BZipWriterPrivate::truncateAfter(qint64 end)
{
    if (device->size() <= end)
        return;
    if (auto *file = qobject_cast<QFileDevice *>(device))
        file->resize(end);
    else if (auto *buffer = qobject_cast<QBuffer *>(device))
        buffer->buffer().truncate(int(end));
}

void BZipWriterPrivate::close()
{
    // Makes a second close do nothing, since the first one leaves the device closed.
    if (!device->isOpen())
        return;
    if (!device->isWritable()) {
        device->close();
        return;
    }
    // Without entries the directory goes where the writer stands, not over earlier data.
    const qint64 start = entries.isEmpty() && startOfDirectory == 0 ? device->pos() : startOfDirectory;
    if (device->seek(start)) {
        for (const CentralEntry &entry : entries) {
            const QByteArray record = entry.centralRecord();
            if (!writeBytes(record.constData(), record.size()))
                break;
        }
        const qint64 directorySize = device->pos() - start;
        QByteArray end;
        const bool many = entries.size() >= MaxClassicEntries;
        if (many) {
            // the count does not fit the classic record: it goes into a ZIP64 one
            const qint64 zip64At = device->pos();
            appendUInt32(end, Zip64EndOfDirectorySignature);
            // The size field does not count the 4-byte signature and the 8 bytes of the field
            // itself: the 56 bytes appended for this record are given as 44.
            appendUInt64(end, Zip64EndOfDirectorySize - 12);
            appendUInt16(end, 45); // made by and needed: ZIP64
            appendUInt16(end, 45);
            appendUInt32(end, 0);
            appendUInt32(end, 0);
            appendUInt64(end, quint64(entries.size()));
            appendUInt64(end, quint64(entries.size()));
            appendUInt64(end, quint64(directorySize));
            appendUInt64(end, quint64(start));
            // The locator has to stand directly before the classic end record, as readers look for
            // it there and follow its offset to the ZIP64 record.
            appendUInt32(end, Zip64LocatorSignature);
            appendUInt32(end, 0);
            appendUInt64(end, quint64(zip64At));
            appendUInt32(end, 1);
        }
        // The highest classic count is a marker that sends readers to the ZIP64 record, so an
        // archive with exactly that many entries needs the record as well.
        const quint16 classicCount = many ? quint16(MaxClassicEntries) : quint16(entries.size());
        appendUInt32(end, EndOfDirectorySignature);
        appendUInt16(end, 0);
        appendUInt16(end, 0);
        appendUInt16(end, classicCount);
        appendUInt16(end, classicCount);
        appendUInt32(end, quint32(directorySize));
        appendUInt32(end, quint32(start));
        appendUInt16(end, quint16(comment.size()));
        end += comment;
        if (writeBytes(end.constData(), end.size()))
            // A failed last entry may have left bytes beyond the end record.
            truncateAfter(device->pos());
    } else {
        status = BZipWriter::ZipWriteError;
    }
    device->close();
}

BZipWriter::BZipWriter(QIODevice *device) : d(new BZipWriterPrivate(device, false)) {}

// A file that does not open still gives a usable object: the error is turned into the status, and
// beginEntry refuses entries while the device is closed.
BZipWriter::BZipWriter(const QString &fileName, QIODevice::OpenMode mode)
{
    auto *file = new QFile(fileName);
    file->open(mode);
    d = new BZipWriterPrivate(file, true);
    d->status = Status(statusFromFileError(file->error(), QFileDevice::WriteError));
}

BZipWriter::~BZipWriter()
{
    // Has to come before the deletes, because it still writes the directory to the device.
    close();
    if (d->ownsDevice)
        delete d->device;
    delete d;
}

bool BZipWriter::canWrite() const
{
    return d->device->isWritable();
}

// A device that is not a QFile has no path to look for and counts as existing.
bool BZipWriter::archiveExists() const
{
    auto *file = qobject_cast<QFile *>(d->device);
    return !file || file->exists();
}

BZipWriter::Status BZipWriter::status() const
{
    return d->status;
}

QFile::Permissions BZipWriter::newEntryPermissions() const
{
    return d->permissions;
}

// Applies to entries begun afterwards; beginEntry copies the value into the entry's record.
void BZipWriter::setNewEntryPermissions(QFile::Permissions permissions)
{
    d->permissions = permissions;
}

bool BZipWriter::addFolderEntry(const QString &name)
{
    QString folder = QDir::fromNativeSeparators(name);
    // Zip marks a folder by a closing slash, so "pics" is recorded as "pics/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    return d->addEntry(BZipWriterPrivate::DirectoryEntry, folder, &empty);
}

bool BZipWriter::addDataEntry(const QString &name, const QByteArray &data)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return d->addEntry(BZipWriterPrivate::FileEntry, QDir::fromNativeSeparators(name), &buffer);
}

bool BZipWriter::addDeviceEntry(const QString &name, QIODevice *source)
{
    // The failure concerns the source, not the archive, which can still take further entries.
    if (!source->isOpen() && !source->open(QIODevice::ReadOnly)) {
        d->status = ZipOpenError;
        return false;
    }
    const bool added = d->addEntry(BZipWriterPrivate::FileEntry, QDir::fromNativeSeparators(name), source);
    source->close();
    return added;
}

// The link's target path is stored as the entry's data, in the file system's encoding;
// BZipReader::extractTo decodes it the same way.
bool BZipWriter::addLinkEntry(const QString &name, const QString &target)
{
    QByteArray data = QFile::encodeName(target);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return d->addEntry(BZipWriterPrivate::LinkEntry, QDir::fromNativeSeparators(name), &buffer);
}

// The returned device belongs to the writer and is deleted by finishEntry, so the pointer must not
// be used after that.
QIODevice *BZipWriter::startEntry(const QString &name)
{
    if (!d->beginEntry(BZipWriterPrivate::FileEntry, QDir::fromNativeSeparators(name), 0, &d->streamEntry))
        return nullptr;
    d->stream = new BZipEntryStream(d->device);
    return d->stream;
}

bool BZipWriter::finishEntry()
{
    if (!d->stream)
        return false;
    // Must come before the checksum and counts are read, as data may still be on its way through
    // the worker.
    const bool streamed = d->stream->finish();
    CentralEntry entry = d->streamEntry;
    entry.crc = d->stream->crc();
    entry.compressedSize = quint32(d->stream->bytesOut());
    entry.uncompressedSize = quint32(d->stream->bytesIn());
    // Tested on the unconverted counts: 4294967297 bytes would turn into 1 as a quint32 and seem
    // to fit.
    const bool fits = d->stream->bytesIn() <= MaxArchiveSize && d->stream->bytesOut() <= MaxArchiveSize;
    delete d->stream;
    // Cleared before the results are judged, so that a failed entry does not keep beginEntry
    // refusing the following ones.
    d->stream = nullptr;
    if (!streamed) {
        d->status = ZipWriteError;
        return false;
    }
    if (!fits) {
        qWarning() << "BZip:" << entry.name << "is too large for a zip entry";
        return false;
    }
    if (entry.uncompressedSize > BZipBounds::entryAllowance(entry.compressedSize)) {
        // written as it came, it cannot be stored again: the reader would refuse it
        qWarning() << "BZip:" << entry.name << "shrinks too much to be read back";
        d->status = ZipWriteError;
        return false;
    }
    return d->completeEntry(entry);
}

void BZipWriter::close()
{
    // An entry still open is completed first, because the directory can only be written once the
    // worker has let go of the device. If that fails, the archive is closed without the entry.
    if (d->stream)
        finishEntry();
    d->close();
}
