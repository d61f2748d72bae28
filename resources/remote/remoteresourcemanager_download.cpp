// RemoteResourceManager: downloads into the temp folder, their progress and their cancellation.
#include "resources/remote/remoteresourcemanager.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

namespace {
// A download that sends nothing for this long has stalled.
constexpr int StallTimeoutMs = 30000;
// The largest item the board takes from a source: a long lesson film fits.
constexpr qint64 MaxDownloadBytes = qint64(2) << 30;
// Redirects a source's address may take before it is given up.
constexpr int MaxRedirects = 5;

// The body is written beside its final name and takes that name only once it is whole, so that
// a download cut off by an error never passes for one already made.
QString partialPath(const QString &localPath)
{
    // For example, "a.png" is written as "a.png.part".
    return localPath + QStringLiteral(".part");
}
} // namespace

void RemoteResourceManager::downloadFile(const QString &url, const QString &fileName,
                                         DownloadType downloadType)
{
    startDownload(url, fileName, downloadType);
}

// Ends in one of four ways: an unusable address returns without any signal, an existing file is
// reported at once, a file already on its way is only counted, and anything else starts a request.
// For the last, an entry keyed by the reply carries the state until downloadFinished().
void RemoteResourceManager::startDownload(const QString &url, const QString &fileName,
                                          DownloadType downloadType)
{
    const QUrl address(url, QUrl::TolerantMode);
    if (url.isEmpty() || !address.isValid())
        return;
    qDebug() << "Start downloading file " << url << " ; name: " << fileName;
    const QString localPath = cachedFilePath(url, fileName, true);
    if (QFile::exists(localPath)) {
        qDebug() << "File " << url << " already downloaded, skipping...";
        emit downloadComplete(localPath, true);
        // No reply will finish for this file, so the icon queue has to be moved on from here.
        checkRemainingDownloads();
        return;
    }
    for (const DownloadEntry &running : qAsConst(m_repliesInProgress)) {
        // One address shared by several records (an icon) is fetched once.
        if (running.localPath == localPath) {
            // Only a count is kept: downloadFinished() emits downloadComplete() once more for each
            // waiting request.
            ++m_sameFileWaiting[localPath];
            return;
        }
    }
    auto *file = new QFile(partialPath(localPath));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        qDebug() << "RemoteResourceManager: cannot write" << file->fileName() << file->errorString();

    QNetworkRequest request(address);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(StallTimeoutMs);
    QNetworkReply *reply = networkManager()->get(request);
    DownloadEntry entry;
    entry.url = url;
    entry.file = file;
    entry.localPath = localPath;
    entry.downloadType = downloadType;
    // Entered before the signals are connected, because the slots find their state by looking up
    // the reply.
    m_repliesInProgress.insert(reply, entry);
    m_progress.insert(url, 0.0);

    // This runs for every download although the signal belongs to the shared manager. Without
    // UniqueConnection, downloadFinished() would run several times for each reply.
    connect(m_network, &QNetworkAccessManager::finished, this, &RemoteResourceManager::downloadFinished,
            Qt::UniqueConnection);
    // A Buffered download connects neither signal; its body stays in the reply until finishEntry()
    // writes it in one go.
    if (downloadType == Streamed) {
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this, url](qint64 received, qint64 total) { progressUpdated(url, received, total); });
        connect(reply, &QIODevice::readyRead, this, &RemoteResourceManager::dataReceived);
    }
    connect(reply, &QNetworkReply::errorOccurred, this,
            [this, reply](QNetworkReply::NetworkError code) { downloadError(reply, code); });
}

void RemoteResourceManager::dataReceived()
{
    // The reply is known only through sender(), so this slot works only when invoked by a signal.
    // Data for a reply whose entry is already gone is ignored.
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || !reply->isReadable() || !reply->isOpen() || !m_repliesInProgress.contains(reply))
        return;
    DownloadEntry &entry = m_repliesInProgress[reply];
    if (!entry.file || !entry.file->isOpen())
        return;
    // Checked before writing, so a streamed file does not pass the limit of 2147483648 bytes.
    if (entry.file->size() + reply->bytesAvailable() > MaxDownloadBytes) {
        qWarning() << "RemoteResourceManager:" << entry.url << "is larger than" << MaxDownloadBytes
                   << "bytes";
        // Aborting can run downloadFinished() at once, which takes the entry out of the map; the
        // reference must not be used after this call.
        downloadError(reply, QNetworkReply::UnknownContentError);
        return;
    }
    entry.file->write(reply->readAll());
}

void RemoteResourceManager::progressUpdated(const QString &url, qint64 bytesRead, qint64 bytesTotal)
{
    // The network layer says -1 while it does not know the size: nothing can be told then.
    m_progress[url] = bytesTotal > 0 ? qBound(0.0, double(bytesRead) / double(bytesTotal), 1.0) : 0.0;
    progressChanged();
}

void RemoteResourceManager::progressChanged()
{
    // The average over all entries: fractions of 1.0 and 0.5 give 75. Without entries the loop,
    // and with it the division by n, is skipped and 0 is emitted. finishEntry() removes finished
    // downloads, so they no longer count.
    double percent = 0;
    const int n = m_progress.size();
    for (double fraction : qAsConst(m_progress))
        percent += (100.0 / n) * fraction;
    emit downloadProgressPercent(percent);
}

// The first error wins. The abort() below can itself report a cancellation and re-enter here; the
// stored code then keeps the original reason and downloadFailed() is emitted once.
void RemoteResourceManager::downloadError(QNetworkReply *reply, QNetworkReply::NetworkError error)
{
    if (m_repliesInProgress.contains(reply)) {
        DownloadEntry &entry = m_repliesInProgress[reply];
        if (entry.error == 0) {
            // 0 in the entry means no failure, so a NoError code is replaced to keep the failure
            // visible.
            entry.error = error == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : error;
            emit downloadFailed();
        }
    }
    reply->abort();
}

void RemoteResourceManager::downloadFinished(QNetworkReply *reply)
{
    qDebug() << "---- downloadFinished" << reply;
    if (m_repliesInProgress.contains(reply)) {
        // Taken out before any signal is emitted, so that a slot asking for the same file, and
        // checkRemainingDownloads(), no longer see it as running.
        DownloadEntry entry = m_repliesInProgress.take(reply);
        qDebug() << "---- _repliesInProgress.contains(reply)" << reply << entry.localPath;
        if (entry.error == 0 && reply->error() != QNetworkReply::NoError)
            entry.error = reply->error();
        // Must precede the signals: it puts the file in its final place and may still turn a
        // success into an error.
        finishEntry(reply, entry);
        emit downloadComplete(entry.localPath, entry.error == 0);
        for (int waiting = m_sameFileWaiting.take(entry.localPath); waiting > 0; --waiting)
            emit downloadComplete(entry.localPath, entry.error == 0);
    }
    // Deletion is deferred because this runs inside a signal caused by the reply itself.
    reply->deleteLater();
    checkRemainingDownloads();
}

void RemoteResourceManager::finishEntry(QNetworkReply *reply, DownloadEntry &entry)
{
    m_progress.remove(entry.url);
    if (!entry.file)
        return;
    if (entry.error == 0 && entry.file->isOpen()) {
        // A Buffered body is written here as a whole; for a Streamed one only bytes not yet taken
        // by dataReceived() remain.
        if (entry.downloadType == Buffered)
            entry.file->write(reply->readAll());
        else if (reply->isOpen() && reply->bytesAvailable() > 0)
            entry.file->write(reply->readAll());
    }
    // Closing flushes the data before the file gets its final name.
    entry.file->close();
    // QFile::rename() does not overwrite, so an existing target counts as a failure here too: the
    // error is set and the partial file removed.
    if (entry.error == 0 && entry.file->rename(entry.localPath)) {
        qDebug() << "File downloaded";
    } else {
        if (entry.error == 0)
            entry.error = QNetworkReply::UnknownContentError;
        entry.file->remove();
    }
    delete entry.file;
    entry.file = nullptr;
}

// Cancels the first running download with this address; an unknown address does nothing.
void RemoteResourceManager::cancelDownload(const QString &url)
{
    for (auto it = m_repliesInProgress.begin(); it != m_repliesInProgress.end(); ++it) {
        if (it->url != url)
            continue;
        // Copied out because the next call can remove the entry and invalidate the iterator, which
        // is also why the loop is left afterwards.
        QNetworkReply *reply = it.key();
        // The error and finish handling run from here: the failure is told, the partial file goes.
        downloadError(reply, QNetworkReply::OperationCanceledError);
        // Normally the abort has already run downloadFinished() and the entry is gone. If not, the
        // same clean-up and signals are done here, so that each waiting request still gets its
        // answer.
        if (m_repliesInProgress.contains(reply)) {
            DownloadEntry entry = m_repliesInProgress.take(reply);
            finishEntry(reply, entry);
            emit downloadComplete(entry.localPath, false);
            for (int waiting = m_sameFileWaiting.take(entry.localPath); waiting > 0; --waiting)
                emit downloadComplete(entry.localPath, false);
            reply->deleteLater();
        }
        reply->disconnect(this);
        return;
    }
}
