#pragma once

#include "files/zip/bzipformat.h"
#include "files/zip/bzipwriter.h"

class BZipEntryStream;

#include <QVector>

class BZipWriterPrivate
{
public:
    enum EntryType { DirectoryEntry = 0, FileEntry = 1, LinkEntry = 2 };

    explicit BZipWriterPrivate(QIODevice *device, bool ownsDevice);

    bool addEntry(EntryType type, const QString &name, QIODevice *source);
    // The halves of addEntry around the entry's data: the provisional local header first, the
    // final one and the directory record once the sizes and checksum are known.
    bool beginEntry(EntryType type, const QString &name, qint64 size, BZip::CentralEntry *entry);
    bool completeEntry(BZip::CentralEntry entry);
    void close();

    QIODevice *device;
    bool ownsDevice;
    QVector<BZip::CentralEntry> entries;
    QByteArray comment;
    // Where the next local header goes; 0 until the first entry.
    qint64 startOfDirectory = 0;
    BZipWriter::Status status = BZipWriter::ZipNoError;
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    // The entry being streamed (startEntry), with its record.
    BZipEntryStream *stream = nullptr;
    BZip::CentralEntry streamEntry;

private:
    bool deflateSource(QIODevice *source, BZip::CentralEntry *entry);
    // Writes the entry again, its header and data as they are (method 0), over the deflated one.
    bool storeSource(QIODevice *source, BZip::CentralEntry *entry);
    bool writeBytes(const char *data, qint64 size);
    void truncateAfter(qint64 end);
};
