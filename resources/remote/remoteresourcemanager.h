#pragma once

#include "resources/remote/remoteresource.h"

#include <QHash>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QStringList>

class QFile;
class QNetworkAccessManager;

// The base of every remote resource source of the resource bank (a search page, a store, a cloud
// drive): a cache of search results paged to the bank, the icons of new results fetched before a
// page is delivered, and downloads into the application temp folder that a later request of the
// same address finds there.
class RemoteResourceManager : public QObject
{
    Q_OBJECT
public:
    enum DownloadType { Streamed = 0, Buffered = 1 };
    Q_ENUM(DownloadType)

    explicit RemoteResourceManager(QObject *parent = nullptr);
    ~RemoteResourceManager() override;

    // Four letters naming the source in the text of a dropped item ("smrt", "gdrv", "dbox", "csfw").
    virtual QString sourceId() const = 0;
    virtual QString displayName() const = 0;
    virtual QString currentDir() const { return m_currentDir; }
    virtual QString searchQuery() const { return m_searchQuery; }
    virtual QStringList searchHistory() const { return m_searchHistory; }
    virtual bool isSignedIn() const { return m_signedIn; }
    virtual void setAuxText1(const QString &text) { m_auxText1 = text; }
    virtual void setAuxText2(const QString &text) { m_auxText2 = text; }
    virtual int searchResultsCount() const { return m_totalCount; }

    bool requiresSignIn() const { return m_requiresSignIn; }
    void setPageSize(int size) { m_pageSize = size; }
    int pageSize() const { return m_pageSize; }
    void clearCancelled() { m_cancelled = false; }
    bool isCancelled() const { return m_cancelled; }
    // The temp file an address is downloaded to: host and path with "/" and "." made "-", then
    // the file name (or the address's last path segment); the query takes no part.
    // A source whose items are not plain addresses gives the path its own download writes.
    Q_INVOKABLE virtual QString cachedFilePath(const QString &url, const QString &fileName,
                                               bool withTempDir) const;
    RemoteResourcesVector cache() const { return m_cache; }

public slots:
    virtual void setSearchQuery(const QString &query);
    virtual void loadDir(const QString &dir = QString(), int pageSize = 4) = 0;
    virtual void downloadFile(const QString &url, const QString &fileName = QString(),
                              RemoteResourceManager::DownloadType downloadType = Streamed);
    virtual void requestPagedResults(int page, int pageSize);
    virtual void reset();
    virtual void removeTempFile(const QString &fileName);
    virtual void removeTempFileByUrl(const QString &url);
    virtual void cancelDownload(const QString &url);
    virtual void cancelSearch();
    virtual void signIn();
    virtual void signOut();

protected slots:
    virtual void downloadFinished(QNetworkReply *reply);
    virtual void progressUpdated(const QString &url, qint64 bytesRead, qint64 bytesTotal);
    virtual void progressChanged();
    virtual void dataReceived();
    virtual void downloadError(QNetworkReply *reply, QNetworkReply::NetworkError error);
    virtual void downloadIcons();
    virtual void allIconsDownloaded();
    virtual void finalizePagedRequest();
    virtual void givePagedSearchResults();
    // Fetches the next results of the query without blocking, appends them to the cache, tells the
    // total once known (setSearchResultsCount) and ends with downloadIcons.
    virtual void fetchMissingCache() = 0;
    virtual void checkRemainingDownloads();
    virtual void setSearchResultsCount(double count);

signals:
    void clear();
    void searchFinished();
    void searchError(const QString &error);
    void dirsLoaded(const QStringList &dirs);
    void filesLoaded(const RemoteResourcesVector &files);
    void hideDirs();
    void showDirs();
    void authorizationRequired();
    void authorizationFailed();
    void signedIn();
    void downloadProgressPercent(double percent);
    void downloadProgress(qint64 received, qint64 total);
    void downloadComplete(const QString &localPath, bool success);
    void downloadFailed();
    void allDownloadsComplete();
    void searchResultsCountKnown(int count);

protected:
    struct DownloadEntry
    {
        QString url;
        QFile *file = nullptr;
        // Where the file is renamed to once the whole body is in.
        QString localPath;
        qint32 error = 0;
        DownloadType downloadType = Streamed;
    };

    // Made on first use: a source that is never opened makes no manager.
    QNetworkAccessManager *networkManager();
    // What a source sets up on its manager once it is made (a proxy, a connection).
    virtual void networkManagerMade(QNetworkAccessManager *manager) { Q_UNUSED(manager) }
    void appendToCache(const RemoteResource &resource) { m_cache.append(resource); }
    RemoteResourcesVector &cacheRecords() { return m_cache; }
    void clearCache() { m_cache.clear(); }
    int requestedPage() const { return m_page; }
    // What a source downloading through a client of its own shares with the base's engine.
    void setDownloadProgress(const QString &url, double fraction) { m_progress[url] = fraction; }
    void removeDownloadProgress(const QString &url) { m_progress.remove(url); }
    bool hasQueuedDownloads() const { return !m_downloadQueue.isEmpty(); }
    bool hasRunningDownloads() const { return !m_repliesInProgress.isEmpty(); }
    // Starts the first queued icon through the base's own download.
    void startQueuedDownload();
    void endIconBatch() { m_downloadingIcons = false; }

    QString m_currentDir;
    QStringList m_directories;
    bool m_signedIn = false;
    bool m_requiresSignIn = false;
    QString m_auxText1;
    QString m_auxText2;

private:
    void startDownload(const QString &url, const QString &fileName, DownloadType downloadType);
    void finishEntry(QNetworkReply *reply, DownloadEntry &entry);

    RemoteResourcesVector m_cache;
    QString m_searchQuery;
    QStringList m_searchHistory;
    int m_totalCount = -1;
    int m_page = 0;
    int m_pageSize = 0;
    QNetworkAccessManager *m_network = nullptr;
    QMap<QNetworkReply *, DownloadEntry> m_repliesInProgress;
    QMap<QString, double> m_progress;
    // Requests for a file already being downloaded: told when that download ends.
    QHash<QString, int> m_sameFileWaiting;
    QList<QPair<QString, QString>> m_downloadQueue;
    bool m_cancelled = false;
    bool m_downloadingIcons = false;
};
