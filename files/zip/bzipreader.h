#pragma once

#include "files/zip/bzipbounds.h"
#include "files/zip/bzipformat.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <QIODevice>

#include <atomic>
#include <memory>
#include <mutex>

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
    // The entries' names as the archive stores them, before entryList makes them relative: what
    // a reader that must refuse a climbing or absolute name looks at.
    QStringList storedNames();
    BZipEntryInfo entryAt(int index);

    // The whole uncompressed entry, empty when it is missing, refused or corrupt.
    QByteArray entryData(const QString &name);
    // Streams the named entry into a device opened for writing; false when the entry is missing,
    // cannot be extracted or fails its size or CRC check (bytes written before the failure stay).
    bool saveFileData(const QString &name, QIODevice *target);
    // The named entry as a device that inflates as it is read (see BZipEntryReader); null when
    // the entry is missing or cannot be extracted. It reads this reader's device, and this reader
    // must outlive it.
    std::unique_ptr<BZipEntryReader> openEntry(const QString &name);
    // Whether the entry exists and its sizes are within the bounds (BZipBounds), checked before
    // anything of it is read or written; false with the reason in why.
    bool mayRead(const QString &name, QString *why = nullptr);
    // Extracts every entry below the folder; nothing is ever created outside it.
    bool extractTo(const QString &folder);

    Status status() const { return m_status; }
    // The directory names more entries than BZip::MaxEntries: the archive is refused.
    bool hasTooManyEntries() const { return m_tooManyEntries; }
    // Entries refused for their sizes or found damaged while they were read, and the name of the
    // last of them (why is in the log).
    int refusedCount() const { return m_refused.load(); }
    QString lastRefusal() const;
    const BZipBudget &budget() const { return m_budget; }
    // The device stays open; it is released with the reader.
    void close() {}

    // Entries larger than this are not gathered in memory by entryData.
    static constexpr qint64 MaxInMemoryEntrySize = BZipBounds::MaxInMemoryEntry;

private:
    void scanDirectory();
    // untilEnd: the count is at most what the directory's bytes hold, and its end ends the reading.
    void readDirectory(qint64 directoryOffset, int count, bool untilEnd);
    // The entries a ZIP64 end record before this classic one counts; 0 when there is none.
    qint64 zip64Count(qint64 endRecord) const;
    void refuseDirectory(qint64 count);
    int findEntry(const QString &name) const;
    BZipEntryInfo infoAt(int index) const;
    QByteArray dataAt(int index);
    bool locateData(int index, qint64 *dataStart, quint16 *method);
    // The sizes of the entry against the bounds; the reason when they are not within them.
    QString boundsProblem(const BZip::CentralEntry &entry) const;
    // Both count the entry as refused and return false; refuse logs why as well (a CRC mismatch
    // has its own line).
    bool refuse(const QString &name, const QString &why);
    bool record(const QString &name);
    bool streamEntry(int index, QIODevice *target);
    // Both count the bytes they gave in produced, also when they fail.
    bool copyStored(const BZip::CentralEntry &entry, QIODevice *target, quint32 *crc, qint64 *produced);
    bool inflateEntry(const BZip::CentralEntry &entry, QIODevice *target, quint32 *crc, qint64 *produced);

    QIODevice *m_device = nullptr;
    bool m_ownsDevice = false;
    bool m_dirtyDirectory = true;
    QVector<BZip::CentralEntry> m_entries;
    QStringList m_storedNames;
    // A reader of a page per entry looks up every page: a search of the names would be quadratic.
    QHash<QString, int> m_nameIndex;
    QByteArray m_comment;
    qint64 m_directoryStart = 0;
    qint64 m_basePosition = 0;
    Status m_status = ZipNoError;
    bool m_tooManyEntries = false;
    BZipBudget m_budget;
    std::atomic<int> m_refused{0};
    mutable std::mutex m_refusalMutex; // entries may be read on several threads
    QString m_refusal;
};
