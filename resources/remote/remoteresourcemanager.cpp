/*
 * Delivers search results page by page from a cache that the concrete source fills.
 * requestPagedResults() stores the page, and finalizePagedRequest() either emits it or calls
 * fetchMissingCache(). That fetch ends in downloadIcons(), whose completion signal leads through
 * allIconsDownloaded() back to finalizePagedRequest(), so the cycle repeats until the page can be
 * delivered. After cancelSearch() no page is delivered until clearCancelled() is called.
 */
#include "resources/remote/remoteresourcemanager.h"

#include "app/settings/settings.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// A name that cannot leave the temp folder, whatever the address held (an encoded "/" or "..").
QString safeFileName(QString name)
{
    // Separators become dashes, so "../x" turns into the harmless single name "..-x"; the names
    // "." and ".." contain none and are replaced below.
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("download");
    return name;
}

} // namespace

RemoteResourceManager::RemoteResourceManager(QObject *parent) : QObject(parent)
{
    // Lets the vector of filesLoaded() travel through queued connections, which look the type up
    // by this name.
    qRegisterMetaType<RemoteResourcesVector>("RemoteResourcesVector");
}

QNetworkAccessManager *RemoteResourceManager::networkManager()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // Runs once, before the first request is made through the manager.
        networkManagerMade(m_network);
    }
    return m_network;
}

RemoteResourceManager::~RemoteResourceManager()
{
    for (auto it = m_repliesInProgress.begin(); it != m_repliesInProgress.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        if (it->file) {
            it->file->remove();
            delete it->file;
        }
    }
}

// The result has to be the same for the same arguments, because startDownload() takes an existing
// file as already downloaded and allIconsDownloaded() recomputes the path. Host "h" with path
// "/a/b.png" and no file name becomes "h-a-b-png", then "h-a-b-png-b.png": only the last part
// keeps its dot and so its extension.
QString RemoteResourceManager::cachedFilePath(const QString &url, const QString &fileName,
                                              bool withTempDir) const
{
    const QUrl address = QUrl::fromUserInput(url);
    QString name = address.host(QUrl::FullyDecoded) + address.path(QUrl::FullyDecoded);
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (!name.endsWith(QLatin1Char('-')))
        name += QLatin1Char('-');
    name += safeFileName(fileName.isEmpty() ? address.fileName(QUrl::FullyDecoded) : fileName);
    if (withTempDir)
        name = Settings::instance()->tempPath() + QLatin1Char('/') + name;
    return name;
}

// Adds every query to the history, repeated ones too. reset() clears the query but not the
// history, so a reset belongs before this call.
void RemoteResourceManager::setSearchQuery(const QString &query)
{
    m_searchHistory.append(query);
    m_searchQuery = query;
}

void RemoteResourceManager::requestPagedResults(int page, int pageSize)
{
    qDebug() << "Requested page: " << page << ":" << pageSize;
    m_page = page;
    m_pageSize = pageSize;
    finalizePagedRequest();
}

void RemoteResourceManager::finalizePagedRequest()
{
    if (m_cancelled)
        return;
    // Pages count from 0: page 2 of size 10 needs 30 items. With 20 cached and a total of 45, or a
    // total still unknown (-1), more are fetched first.
    const int need = (m_page + 1) * m_pageSize;
    if (m_cache.size() < need && (m_totalCount < 0 || m_totalCount >= need)) {
        qDebug() << "Current cache size = " << m_cache.size() << "; requested items: " << m_page << ":"
                 << m_pageSize << "; Fetching missing cache...";
        fetchMissingCache();
        return;
    }
    givePagedSearchResults();
}

void RemoteResourceManager::givePagedSearchResults()
{
    // mid() shortens the last page: with 25 items, page 2 of size 10 starts at 20 and holds 5. A
    // start outside the cache gives an empty page, which is still emitted so that the requester
    // gets an answer.
    const int start = m_page * m_pageSize;
    RemoteResourcesVector slice;
    if (start >= 0 && start < m_cache.size())
        slice = m_cache.mid(start, m_pageSize);
    qDebug() << "Yielding " << slice.size() << " items...";
    emit filesLoaded(slice);
}

void RemoteResourceManager::setSearchResultsCount(double count)
{
    // A source's count beyond what a listing can hold is no count.
    m_totalCount = count >= 0 && count < 1e9 ? int(count) : 0;
    // The cap keeps a huge reported count from reserving memory for items that may never come.
    m_cache.reserve(qMin(m_totalCount, 100000));
    emit searchResultsCountKnown(m_totalCount);
}

// Returns to the state before a search, with the total unknown again. Running downloads and the
// cancelled flag are not touched.
void RemoteResourceManager::reset()
{
    m_cache.clear();
    m_directories.clear();
    m_progress.clear();
    m_searchQuery.clear();
    m_downloadQueue.clear();
    m_totalCount = -1;
    m_page = 0;
    m_pageSize = 0;
}

void RemoteResourceManager::cancelSearch()
{
    m_cancelled = true;
    // Disconnecting and emptying the queue come before the cancellations, since each ended
    // download runs checkRemainingDownloads(), which would start the next icon or report the batch
    // as complete.
    disconnect(this, &RemoteResourceManager::allDownloadsComplete, this,
               &RemoteResourceManager::allIconsDownloaded);
    m_downloadQueue.clear();
    while (!m_repliesInProgress.isEmpty())
        cancelDownload(m_repliesInProgress.first().url);
}

void RemoteResourceManager::signIn()
{
    qDebug() << "Sign in stub. This message should not appear for most resources!";
}

void RemoteResourceManager::signOut()
{
    qDebug() << "Sign out stub. This message should not appear for most resources!";
}

void RemoteResourceManager::downloadIcons()
{
    m_downloadingIcons = true;
    // Connected only for the length of a batch, because ordinary downloads emit
    // allDownloadsComplete() too and must not deliver a page.
    connect(this, &RemoteResourceManager::allDownloadsComplete, this,
            &RemoteResourceManager::allIconsDownloaded);
    if (m_cache.isEmpty()) {
        m_downloadingIcons = false;
        emit allDownloadsComplete();
        return;
    }
    for (const RemoteResource &resource : qAsConst(m_cache)) {
        if (resource.iconPath.isEmpty())
            m_downloadQueue.append({resource.iconUrl, resource.iconName});
    }
    // At most six icons at a time; each finished one starts the next.
    for (int i = 0; i < 6 && !m_downloadQueue.isEmpty(); ++i)
        startQueuedDownload();
    // Every icon already there: the page is delivered now rather than never.
    if (m_downloadQueue.isEmpty() && m_repliesInProgress.isEmpty() && m_downloadingIcons) {
        // Icons already in the temp folder finish inside the loop above, and
        // checkRemainingDownloads() then ends the batch itself; the flag prevents a second report
        // from here.
        m_downloadingIcons = false;
        emit allDownloadsComplete();
    }
}

void RemoteResourceManager::allIconsDownloaded()
{
    qDebug() << "All icons downloaded";
    disconnect(this, &RemoteResourceManager::allDownloadsComplete, this,
               &RemoteResourceManager::allIconsDownloaded);
    // The path is computed without checking that the file exists. An icon that failed gets one as
    // well, so the next batch does not request it again.
    for (RemoteResource &resource : m_cache) {
        if (resource.iconPath.isEmpty())
            resource.iconPath = cachedFilePath(resource.iconUrl, resource.iconName, true);
    }
    finalizePagedRequest();
}

// Runs after each ended download and starts at most one queued icon, which keeps the number
// running from growing. The queue is tested again at the end because startQueuedDownload() may
// have passed over all that was left.
void RemoteResourceManager::checkRemainingDownloads()
{
    if (!m_downloadQueue.isEmpty())
        startQueuedDownload();
    if (!m_repliesInProgress.isEmpty())
        return;
    if (m_downloadQueue.isEmpty()) {
        m_downloadingIcons = false;
        emit allDownloadsComplete();
    }
}

void RemoteResourceManager::startQueuedDownload()
{
    // An icon without a usable address starts nothing and would leave the rest of the queue
    // waiting for a download that never ends: it is passed over.
    while (!m_downloadQueue.isEmpty()) {
        // Removed before it is started: a file already present completes synchronously and
        // re-enters this method, which must then find the next entry.
        const QPair<QString, QString> next = m_downloadQueue.takeFirst();
        if (next.first.isEmpty() || !QUrl(next.first, QUrl::TolerantMode).isValid())
            continue;
        // The base download, not a source's replacement: icons are plain addresses.
        RemoteResourceManager::downloadFile(next.first, next.second, Streamed);
        return;
    }
}

void RemoteResourceManager::removeTempFile(const QString &fileName)
{
    QFile file(fileName);
    if (file.exists() && !file.remove())
        qDebug() << "RemoteResourceManager file remoe error:" << file.errorString();
}

void RemoteResourceManager::removeTempFileByUrl(const QString &url)
{
    // The empty file name makes this match downloads that were requested without a name of their
    // own.
    removeTempFile(cachedFilePath(url, QString(), true));
}
