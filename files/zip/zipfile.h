#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class BZipEntryReader;
class BZipReader;
class BZipWriter;
class QIODevice;

// The package member of every zip-based document format: one reader and one writer, each on
// its own device, and the copy of referenced entries into the temporary folder.
class ZipFile : public QObject
{
    Q_OBJECT
public:
    explicit ZipFile(QObject *parent = nullptr);
    ~ZipFile() override;

    bool startReading(QIODevice *device);
    void startWriting(QIODevice *device);
    void stopReading();
    void stopWriting();

    bool addFolderEntry(const QString &name);
    bool addDataEntry(const QString &name, const QByteArray &data);
    bool addDeviceEntry(const QString &name, QIODevice *device);
    // An entry written as it is produced (BZipWriter::startEntry); finishEntry says whether it was added.
    QIODevice *startEntry(const QString &name);
    bool finishEntry();

    QByteArray entryData(const QString &name);
    // The entry as a device that inflates as it is read; null when it cannot be read.
    std::unique_ptr<BZipEntryReader> openEntry(const QString &name);
    bool saveFileData(const QString &name, QIODevice *device);
    // Copies the entry into the temporary folder under its last path component and returns that
    // path; returns the name unchanged when the entry yields no data, an empty string when the
    // file cannot be written.
    QString extractToTemp(const QString &entryName);
    // The copy of an entry that was really extracted, or an empty string: a reference a package
    // does not hold never names another file. Each reading extracts into a folder of its own and
    // keeps the entry's folders, so that a/photo.png and b/photo.png stay two files and no other
    // document's copy is overwritten.
    QString extractEntry(const QString &entryName);
    // Where extractEntry puts the entry: its path with empty, "." and ".." parts left out, or an
    // empty string when nothing is left of it.
    static QString entryPathInFolder(const QString &entryName);

    // Entries of the archive being read (or read last) that were refused for their sizes or found
    // damaged, and the name of the last one: the load tells the user.
    int refusedEntries() const;
    // The archive read (or read last) was refused whole: its directory names more than
    // maxEntries() entries.
    bool hasTooManyEntries() const;
    static int maxEntries();
    QString lastRefusal() const;

    bool hasNoReader() const;
    bool hasNoWriter() const;
    // The archive being written could not take what was written to it (a full disk, say), as
    // against an entry whose source could not be read.
    bool writeFailed() const;

    // The folder extractToTemp writes into: the application temp folder unless one is set here.
    QString tempFolder() const;
    void setTempFolder(const QString &folder);

private:
    // Streams the entry into the file; the result as extractToTemp gives it.
    QString extractInto(const QString &entryName, const QString &target);
    QString documentFolder();

    BZipReader *m_reader = nullptr;
    BZipWriter *m_writer = nullptr;
    QString m_tempFolder;
    QString m_documentFolder;            // made on the first extractEntry after startReading
    QHash<QString, QString> m_extracted; // entry name: its copy in the document folder
    int m_refusedBefore = 0;             // of the reader stopped last
    QString m_refusalBefore;
    bool m_tooManyBefore = false;
};
