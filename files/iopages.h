#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class BDocument;
class BObjectAction;
class BPage;
class BPageAction;
class QIODevice;
class QSaveFile;
class ZipFile;

// The base of every document file format. It opens the file, keeps the wait cursor, orders clearing,
// parsing and the post-load fix-ups and reports the outcome; a format supplies three operations:
// read the raw content, generate a whole file, parse the content into the document.
class IOPages : public QObject
{
    Q_OBJECT
public:
    explicit IOPages(QObject *parent = nullptr);
    ~IOPages() override;

    void setDocument(BDocument *document) { m_document = document; }
    BDocument *document() const { return m_document; }

    void setMetadata(const QString &key, const QVariant &value) { m_metadata.insert(key, value); }
    QVariant metadata(const QString &key) const { return m_metadata.value(key); }
    QStringList metadataKeys() const { return m_metadata.keys(); }

    void setStoreInternally(bool value) { m_storeInternally = value; }
    bool storeInternally() const { return m_storeInternally; }
    bool isNativeFormat() const { return m_isNativeFormat; }
    bool canSave() const { return m_canSave; }
    qint64 copyChunkSize() const { return m_copyChunkSize; }
    QString fileName() const { return m_fileName; }
    // Where the last load stopped short of the end of a damaged file (what was read stays on the
    // board); empty when the whole file was read.
    QString partialReadError() const { return m_partialReadError; }

    // The format's three operations. readContent gets the device at the start of the file and
    // returns what parseContent takes; an empty result ends the load (quietly unless the format
    // set a read error). generateContent writes a whole file and returns false when it failed.
    virtual QByteArray readContent(const QString &password, QIODevice *device) = 0;
    virtual bool generateContent(const QString &password, QIODevice *device) = 0;
    virtual void parseContent(const QByteArray &content, bool clearDocument) = 0;

    // A load from an open device positioned at the start of a file (load() without the file).
    void loadFrom(QIODevice *device, const QString &password = QString(), bool clearDocument = true);

    // Copies the whole source behind what the target holds, in chunks; with a password the bytes
    // written are the AES-256-CBC encryption of the source as one stream. False when the source
    // delivers less than its size, a write fails or the cipher cannot run.
    bool streamCopy(QIODevice *from, QIODevice *to, qint64 chunkSize, const QString &password) const;
    // One-shot cipher of a whole buffer; false (data unchanged) when the cipher cannot be prepared.
    // A decryption that fails leaves an empty array.
    bool encrypt(QByteArray &data, const QString &password) const;
    bool decrypt(QByteArray &data, const QString &password) const;

    // Pages in document order; top-level objects of every page in list order; every object of one
    // page in list order with the members of groups.
    void forEachPage(BPageAction &action);
    void forEachObject(BObjectAction &action);
    static void forEachPageObject(BPage *page, BObjectAction &action);

public slots:
    void load(const QString &filename, const QString &password = QString(), bool clearDocument = true);
    // True when the whole file was written. The file is written aside and put in place only then,
    // so a failed or interrupted save leaves the previous file as it was.
    bool save(const QString &filename, const QString &password = QString());
    // Ends the load under way at the reader's next step.
    void cancelLoad() { m_cancelRequested = true; }
    // How often loadProgress is told after the first time (tests tell every step).
    void setProgressInterval(int milliseconds) { m_progressInterval = milliseconds; }

signals:
    void loaded(bool clearDocument);
    void loadError(QString error);
    void passwordNeeded();
    // What the user should know of a load or save that went through: pictures shown reduced,
    // parts of the file left out, groups written undone. Emitted after loaded.
    void notice(QString text);
    // A load under way: the pages it has built and the pages the file holds (0 when the reader
    // cannot tell before the end). At once for the first page, then at most every 50 ms; a
    // receiver may process events, and cancel the load from there.
    void loadProgress(int pages, int total);
    // The load ended because it was cancelled: what it had built is gone, and so is what it unpacked.
    void loadCancelled();

protected:
    // A failure that readContent ends with: the load reports it instead of stopping quietly.
    void setReadError(const QString &error) { m_readError = error; }
    // Why generateContent failed, when the device's own error says nothing.
    void setSaveError(const QString &error) { m_saveError = error; }
    // The content was read only up to the point named: the rest of the file is not loaded.
    void setPartialRead(const QString &where) { m_partialReadError = where; }

    // One line of the load's notice.
    void addLoadNotice(const QString &text);
    // A folder the load made for the document's files: it goes with the document once loaded,
    // or at once when the load fails.
    void keepTemporaryFolder(const QString &path);
    // The package of a zip-based format: what its reader refused is told after the load.
    void setPackage(ZipFile *package) { m_package = package; }
    // A reader calls it at each page (or each step of a long one) it builds: it tells the load's
    // progress and is false once the load was cancelled, when the reader stops where it is.
    bool loadGoesOn();
    bool isLoadCancelled() const { return m_cancelRequested; }
    // How many pages the file holds, when the reader knows it before building them.
    void setExpectedPages(int total) { m_expectedPages = total; }

    bool m_isNativeFormat = false;
    bool m_canSave = true;

private:
    void reportLoadError(const QString &error);
    // What to tell of a save that failed on the file itself; written: the bytes it had taken.
    static QString writeFailure(const QSaveFile &file, const QString &filename, qint64 written = -1);
    void tellBoundsOfLoad(int reducedBefore);
    void startProgress();
    // Takes away the pages the cancelled load added and what it unpacked.
    void undoCancelledLoad(const QList<BPage *> &before);
    QString makeLoadFolder();
    void dropLoadFolders();

    BDocument *m_document = nullptr;
    QMap<QString, QVariant> m_metadata;
    bool m_storeInternally = true;
    qint64 m_copyChunkSize = 5000000;
    QString m_fileName;
    QString m_readError;
    QString m_saveError;
    QString m_partialReadError;
    QStringList m_notices;
    QStringList m_loadFolders; // made by the load under way
    ZipFile *m_package = nullptr;
    bool m_cancelRequested = false;
    int m_expectedPages = 0;
    int m_pagesBefore = 0;
    // Often enough for a bar that moves and a button that answers, rarely enough to cost nothing.
    int m_progressInterval = 50;
    QElapsedTimer m_progressClock;
};
