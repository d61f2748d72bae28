#pragma once

#include "document/bproperties.h"
#include "files/iopages.h"
#include "files/zip/zipfile.h"

#include <QHash>

#include <memory>

class BZipEntryReader;
class QBuffer;
class SorvelMediaList;

// The program's own document format (".sorvel"): a short header, then a zip package with
// "pages.xml" (every page and object map as it is) and the media files; with a password the
// package is encrypted as one AES-256-CBC stream behind an encrypted check phrase.
class SorvelFile : public IOPages
{
    Q_OBJECT
public:
    explicit SorvelFile(QObject *parent = nullptr);
    ~SorvelFile() override;

    QByteArray readContent(const QString &password, QIODevice *device) override;
    bool generateContent(const QString &password, QIODevice *device) override;
    void parseContent(const QByteArray &content, bool clearDocument) override;

    static QByteArray magic() { return QByteArrayLiteral("MSORVEL"); }
    static QByteArray version() { return QByteArrayLiteral("0001"); }
    static QString namespaceUri() { return QStringLiteral("urn:lumora:sorvel"); }

    // The private folder the last load extracted its media into; empty while none was needed.
    QString mediaFolder() const { return m_mediaFolder; }

private:
    QString damagedText() const;
    // The id of the first page or object too large to be written; empty when all was written.
    QString writePagesXml(QIODevice *out, SorvelMediaList &media);
    void stopReading();
    QString ensureMediaFolder();
    QString resolveFile(const QString &reference);
    // These run on the worker thread that reads pages.xml, which owns the package meanwhile.
    QString resolveHyperlink(const QString &link, bool internal);
    void resolveReferences(BProperties &map, bool internal);

    ZipFile m_zip;
    QBuffer *m_decrypted = nullptr;
    QByteArray m_decryptedBytes;
    // What readContent left of pages.xml, read as it is parsed.
    std::unique_ptr<BZipEntryReader> m_pagesRest;
    QString m_mediaFolder;
    QHash<QString, bool> m_extracted; // entry name: whether it gave a file
};
