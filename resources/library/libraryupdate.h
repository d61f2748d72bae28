#pragma once

#include <QFile>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class FileCopier;
class QNetworkAccessManager;
class ZipWrapper;

// Fetches the clip-art library's catalog on request and, when it names a newer version (or the
// user asks anyway), downloads the archive, unpacks it in the temp folder and copies its top
// folder into the user bank, telling each step as a status and a progress pair.
class LibraryUpdate : public QObject
{
    Q_OBJECT
public:
    enum Status { Idle = 0, NoConnection, Searching, Downloading, Error, Unpacking, Installing, CopyFailed };
    Q_ENUM(Status)

    // Redirects one archive download may follow.
    static constexpr int MaxRedirects = 5;
    // The catalog is a few lines of XML.
    static constexpr qint64 MaxCatalogBytes = qint64(1) << 20;
    // The whole library: pictures, sounds and films of a few hundred lessons.
    static constexpr qint64 MaxArchiveBytes = qint64(2) << 30;
    // A request that sends nothing for this long has stalled.
    static constexpr int StallTimeoutMs = 30000;

    static LibraryUpdate *instance();
    ~LibraryUpdate() override;

    bool isBusy() const { return m_busy; }
    bool isForced() const { return m_forced; }
    int requestMode() const { return m_mode; }
    QString workFolder() const;
    QString archiveUrl() const { return m_archiveUrl; }
    QString version() const { return m_version; }
    QString topFolder() const { return m_topFolder; }

signals:
    void statusChanged(LibraryUpdate::Status status, const QString &text = QString());
    void progressChanged(qint64 value, qint64 maximum);

public slots:
    void getLibrary();
    void getLibraryForced();
    void downloadLibraries();
    void replyError(QNetworkReply::NetworkError error);
    void replyRead();
    void replyFinished();
    void readReplyXml(const QString &xml);
    void unpackLibraryFiles();
    void zipUnpacked();
    void redirectBinaryUrl(const QVariant &redirectTo);
    void installLibrary();
    void copyFinished();
    void onProgressUp();

private:
    LibraryUpdate();

    QNetworkReply *send(const QUrl &url);
    void endChain(Status status, const QString &text = QString());
    void fail(const QString &reason);
    void discardDownload();
    void collectFiles(const QString &source, const QString &destination);
    QString downloadPath() const;
    QString archivePath() const;

    bool m_busy = false;
    QNetworkAccessManager *m_network;
    QNetworkReply *m_reply = nullptr;
    QFile m_downloadFile;
    ZipWrapper *m_unpacker;
    QString m_baseName;
    int m_mode = 0;
    QString m_version;
    QString m_archiveUrl;
    QString m_releaseDate;
    QString m_topFolder;
    QString m_comments;
    FileCopier *m_copier;
    QMap<QString, QStringList> m_copyPlan;
    int m_copiedCount = 0;
    bool m_forced = false;
    int m_redirects = 0;
    bool m_extractionFailed = false;
    // Why the running request was given up, when it was this program that gave it up.
    QString m_abortReason;
};

Q_DECLARE_METATYPE(LibraryUpdate::Status)
