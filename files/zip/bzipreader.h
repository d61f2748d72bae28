#pragma once

#include "files/zip/bzipformat.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <QIODevice>

#include <memory>

class BZipEntryReader;

// One listed entry of an archive.
struct BZipEntryInfo
{
    QString filePath;
    // At most one is set; none marks an entry made on a host system that is not supported.
    bool isDirectory = false;
    bool isFile = false;
    bool isLink = false;
    QFile::Permissions permissions;
    quint32 crc = 0;
    qint64 size = 0;
    QDateTime lastModified;

    bool isValid() const { return isDirectory || isFile || isLink; }
};

// Reads stored and deflated entries of a zip archive on any device, also one that holds
// other data ahead of the archive. Entry data is streamed through fixed-size buffers.
class BZipReader
{
public:
    enum Status {
        ZipNoError = 0,
        ZipReadError = 1,
        ZipOpenError = 2,
        ZipPermissionError = 3,
        ZipFileError = 4
    };

    // Reads from the device's current position on; the device stays the caller's.
    explicit BZipReader(QIODevice *device);
    BZipReader(const QString &fileName, QIODevice::OpenMode mode = QIODevice::ReadOnly);
    ~BZipReader();

    BZipReader(const BZipReader &) = delete;
    BZipReader &operator=(const BZipReader &) = delete;

    bool canRead() const;
    bool archiveExists() const;

    QVector<BZipEntryInfo> entryList();
    int entryCount();
    BZipEntryInfo entryAt(int index);

    // The whole uncompressed entry, empty when it is missing, refused or corrupt.
    QByteArray entryData(const QString &name);
    // Streams the named entry into a device opened for writing; false when the entry is missing,
    // cannot be extracted or fails its size or CRC check (bytes written before the failure stay).
    bool saveFileData(const QString &name, QIODevice *target);
    // The named entry as a device that inflates as it is read (see BZipEntryReader); null when
    // the entry is missing or cannot be extracted. It reads this reader's device, which must
    // outlive it.
    std::unique_ptr<BZipEntryReader> openEntry(const QString &name);
    // Extracts every entry below the folder; nothing is ever created outside it.
    bool extractTo(const QString &folder);

    Status status() const { return m_status; }
    // The device stays open; it is released with the reader.
    void close() {}

    // Entries larger than this are not gathered in memory by entryData.
    static constexpr qint64 MaxInMemoryEntrySize = qint64(1) << 30;

private:
    void scanDirectory();
    void readDirectory(qint64 directoryOffset, int count);
    int findEntry(const QString &name) const;
    BZipEntryInfo infoAt(int index) const;
    QByteArray dataAt(int index);
    bool locateData(int index, qint64 *dataStart, quint16 *method);
    bool streamEntry(int index, QIODevice *target);
    bool copyStored(const BZip::CentralEntry &entry, QIODevice *target, quint32 *crc);
    bool inflateEntry(const BZip::CentralEntry &entry, QIODevice *target, quint32 *crc);

    QIODevice *m_device = nullptr;
    bool m_ownsDevice = false;
    bool m_dirtyDirectory = true;
    QVector<BZip::CentralEntry> m_entries;
    QStringList m_storedNames;
    QByteArray m_comment;
    qint64 m_directoryStart = 0;
    qint64 m_basePosition = 0;
    Status m_status = ZipNoError;
};
