#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

class BZipWriterPrivate;

// Writes a zip archive of deflated entries on a seekable device, also behind other data
// already in it (offsets then count from the device's start).
class BZipWriter
{
public:
    enum Status {
        ZipNoError = 0,
        ZipWriteError = 1,
        ZipOpenError = 2,
        ZipPermissionError = 3,
        ZipFileError = 4
    };

    // The device must already be open for writing; it stays the caller's.
    explicit BZipWriter(QIODevice *device);
    BZipWriter(const QString &fileName,
               QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate);
    ~BZipWriter();

    BZipWriter(const BZipWriter &) = delete;
    BZipWriter &operator=(const BZipWriter &) = delete;

    bool canWrite() const;
    bool archiveExists() const;
    Status status() const;

    QFile::Permissions newEntryPermissions() const;
    void setNewEntryPermissions(QFile::Permissions permissions);

    // Each returns whether the entry was added.
    bool addFolderEntry(const QString &name);
    bool addDataEntry(const QString &name, const QByteArray &data);
    // Opens the source when needed and closes it afterwards in every case.
    bool addDeviceEntry(const QString &name, QIODevice *source);
    bool addLinkEntry(const QString &name, const QString &target);
    // A file entry written as it is produced: the bytes written to the returned device are deflated
    // into the archive on a worker thread (the archive's device is the worker's meanwhile), and
    // finishEntry completes the entry and returns whether it was added. Null when the entry cannot
    // start; one entry at a time, and no other entry until it is finished.
    QIODevice *startEntry(const QString &name);
    bool finishEntry();

    // Writes the central directory and the end record and closes the device; safe to call again.
    void close();

private:
    BZipWriterPrivate *d;
};
