/*
 * Lists Dropbox folders for the resource bank and downloads their files. A folder request goes out
 * through the client, and its answer returns by way of metadataReceived to updateFileList, which
 * rebuilds the folder list and the cache and then starts the icons. Each file download has an
 * entry in m_downloads, keyed by its remote file object; the progress, done and error slots find
 * their entry by that key and ignore an object that has none. An entry leaves the map before
 * checkRemainingDownloads runs, since the end of all downloads is announced only when the map is
 * empty.
 */
#include "resources/cloud/dropbox/dropboxremoteresourcemanager.h"

#include "resources/cloud/cloudnames.h"
#include "resources/cloud/dropbox/qdropboxfileasync.h"
#include "resources/cloud/dropbox/qdropboxfileinfo.h"

#include <QDebug>
#include <QFile>

namespace {
// The body is written beside its final name and takes that name only once it is whole.
QString partialPath(const QString &localPath)
{
    return localPath + QStringLiteral(".part");
}
} // namespace

DropBoxRemoteResourceManager::DropBoxRemoteResourceManager(QObject *parent)
    : RemoteResourceManager(parent), DropBoxCommon()
{
    // The client already exists here, because the DropBoxCommon base is constructed before this
    // body runs.
    m_requiresSignIn = true;
    connect(m_client, &QDropbox::requestTokenFinished, this,
            &DropBoxRemoteResourceManager::requestTokenFinished);
    connect(m_client, &QDropbox::accessTokenFinished, this,
            &DropBoxRemoteResourceManager::accessTokenFinished);
    connect(m_client, &QDropbox::tokenExpired, this, &DropBoxRemoteResourceManager::tokenExpired);
    connect(m_client, &QDropbox::accountInfoReceived, this,
            &DropBoxRemoteResourceManager::accountInfoReceived);
    connect(m_client, &QDropbox::errorOccured, this, &DropBoxRemoteResourceManager::errorOccured);
    connect(m_client, &QDropbox::metadataReceived, this, &DropBoxRemoteResourceManager::metadataReceived);
}

DropBoxRemoteResourceManager::~DropBoxRemoteResourceManager()
{
    for (auto it = m_downloads.begin(); it != m_downloads.end(); ++it) {
        // Disconnected first, so that closing down a running download cannot call a slot of an
        // object that is being destroyed. The remote objects were given the client, and they go
        // here before the DropBoxCommon destructor deletes it.
        it.key()->disconnect(this);
        if (it->file) {
            it->file->close();
            QFile::remove(partialPath(it->localPath));
        }
        delete it.key();
    }
    m_downloads.clear();
}

void DropBoxRemoteResourceManager::loadDir(const QString &dir, int pageSize)
{
    reset();
    const QString name = dir.isEmpty() ? QStringLiteral("dropbox") : dir;
    // From dropbox, A, B the name ".." drops B and lists A again. On an empty stack value() is
    // asked for index -1 and returns its default, which then becomes the root.
    if (name == QLatin1String("..")) {
        // The root stays: above it there is nothing to list.
        if (m_dirStack.size() > 1)
            m_dirStack.removeLast();
        m_currentDir = m_dirStack.value(m_dirStack.size() - 1, QStringLiteral("dropbox"));
        if (m_dirStack.isEmpty())
            m_dirStack.append(m_currentDir);
    } else {
        m_currentDir = name;
        enterDir(name);
    }
    requestPagedResults(0, pageSize);
}

void DropBoxRemoteResourceManager::fetchMissingCache()
{
    getDirectoryFileList();
}

void DropBoxRemoteResourceManager::getDirectoryFileList()
{
    // Before the first folder is opened (the bank sets its page size before it signs in) there
    // is nothing to list.
    if (isCancelled() || m_dirStack.isEmpty())
        return;
    const QString path = currentPath();
    qDebug() << "Getting content for directory: " << path;
    // Set before the request, because metadataReceived decides by this mode what to do with the
    // answer.
    m_metadataMode = FolderListing;
    m_client->requestMetadata(path, false);
}

QString DropBoxRemoteResourceManager::iconAddress(const QString &icon) const
{
    // The icon's name becomes part of an address and of a local file name: a name of the service's
    // own kind, or the plain page icon.
    const QString name = CloudNames::isSafeId(icon) ? icon : QStringLiteral("page_white");
    return m_client->webUrl() + QStringLiteral("/static/images/icons128/%1.png").arg(name);
}

// Replaces the previous listing as a whole: folders go to m_directories, files to the cache as
// resources, and the bank is told once both are complete.
void DropBoxRemoteResourceManager::updateFileList(const QString &metadata)
{
    const QDropboxFileInfo info(metadata);
    if (!info.isDir())
        qDebug() << "DropBox: directory " << info.path() << " not found";
    const QList<QDropboxFileInfo> contents = info.contents();
    if (contents.isEmpty())
        qDebug() << "DropBox: directory content info is empty.";
    const QString path = currentPath();
    m_directories.clear();
    clearCache();
    // The way up is offered only below the root, which matches loadDir keeping the last folder on
    // the stack.
    if (m_dirStack.size() > 1)
        m_directories.append(QStringLiteral(".."));
    for (const QDropboxFileInfo &entry : contents) {
        // The last part of the path: "/dropbox/a.jpg" gives "a.jpg", and a path that ends in "/"
        // gives an empty name, which is skipped. "." and ".." are skipped too, since the latter
        // would be mistaken for the entry that leads up.
        const QString name = entry.path().section(QLatin1Char('/'), -1);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (entry.isDir()) {
            m_directories.append(name);
            continue;
        }
        RemoteResource resource;
        resource.url = path + name;
        resource.iconUrl = iconAddress(entry.icon());
        resource.title = name;
        appendToCache(resource);
    }
    // One answer holds the listing used here, so the number of cached files is also the number of
    // results.
    setSearchResultsCount(cache().size());
    emit dirsLoaded(m_directories);
    downloadIcons();
}

// A file already in the cache is reported as complete at once, and a file on its way is not
// requested twice. Otherwise the body goes to a partial file, and the rest happens in the slots
// connected here.
void DropBoxRemoteResourceManager::downloadFile(const QString &url, const QString &fileName,
                                                DownloadType downloadType)
{
    if (url.isEmpty())
        return;
    const QString name = fileName.isEmpty() ? url.section(QLatin1Char('/'), -1) : fileName;
    const QString localPath = cachedFilePath(url, QString(), true);
    if (QFile::exists(localPath)) {
        qDebug() << "File " << url << " already downloaded, skipping...";
        emit downloadComplete(localPath, true);
        checkRemainingDownloads();
        return;
    }
    for (const Download &running : qAsConst(m_downloads)) {
        // The running download tells its end to everyone who asked for the file.
        if (running.localPath == localPath)
            return;
    }
    auto *file = new QFile(partialPath(localPath));
    // A file that cannot be opened does not stop the request: writeBuffered skips it, and
    // dropBoxDownloadFinished sees that it is not open and reports the failure.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        qDebug() << "DropBox: unable to write" << file->fileName() << file->errorString();
    auto *remote = new QDropboxFileAsync(url, m_client, this);
    // The signal carries only the two numbers, so the lambda adds the remote object, which is the
    // key of the entry, and the address.
    connect(remote, &QDropboxFileAsync::downloadProgress, this,
            [this, remote, url](qlonglong received, qlonglong total) {
                progressUpdatedDropBox(remote, url, received, total);
            });
    connect(remote, &QDropboxFileAsync::error, this, &DropBoxRemoteResourceManager::dropBoxDownloadError);
    connect(remote, &QDropboxFileAsync::done, this, &DropBoxRemoteResourceManager::dropBoxDownloadFinished);
    remote->setFile(file);
    // Nothing is in m_downloads yet, so a failure cleans up by hand here instead of through
    // finishFailed.
    if (!remote->open(QIODevice::ReadOnly)) {
        qDebug() << "DropBox: upload error, unable to open remote file:" << url;
        file->close();
        file->remove();
        delete remote;
        emit downloadFailed();
        return;
    }
    Download entry;
    entry.url = url;
    entry.file = file;
    entry.fileName = name;
    entry.localPath = localPath;
    entry.downloadType = downloadType;
    // From here on the slots can find the download, and one of its end paths must take the entry
    // out again.
    m_downloads.insert(remote, entry);
    setDownloadProgress(url, 0);
}

// Moves what has arrived from the remote object's buffer to the partial file. Clearing the buffer
// afterwards keeps the next call from writing the same bytes twice.
void DropBoxRemoteResourceManager::writeBuffered(QDropboxFileAsync *remote, Download &entry)
{
    QByteArray *buffer = remote->buffer();
    if (!buffer || buffer->isEmpty() || !entry.file || !entry.file->isOpen())
        return;
    const qint64 written = entry.file->write(*buffer);
    // A disk that takes less than it is given leaves a file that is not the download.
    if (written != buffer->size()) {
        qWarning() << "DropBox: the local file took" << written << "of" << buffer->size() << "bytes";
        // Any value other than 0 marks the download as failed; the callers check it right after
        // this method returns.
        entry.error = 99;
    }
    buffer->clear();
}

void DropBoxRemoteResourceManager::progressUpdatedDropBox(QDropboxFileAsync *dbRemoteFile, const QString &url,
                                                          qlonglong bytesRead, qlonglong bytesTotal)
{
    auto it = m_downloads.find(dbRemoteFile);
    if (it != m_downloads.end()) {
        qDebug() << "--- downloadProgress" << bytesRead << bytesTotal << dbRemoteFile->bytesAvailable()
                 << dbRemoteFile->bytesToWrite()
                 << "buffer size:" << (dbRemoteFile->buffer() ? dbRemoteFile->buffer()->size() : 0)
                 << "local file open:" << (it->file && it->file->isOpen());
        // A streamed download is written piece by piece as it arrives. The other types stay in the
        // buffer until dropBoxDownloadFinished writes them in one go.
        if (it->downloadType == Streamed)
            writeBuffered(dbRemoteFile, *it);
        if (it->error != 0) {
            emit downloadFailed();
            // The entry stays in the map for now; the done or error slot passes it to
            // finishFailed.
            dbRemoteFile->abort();
            return;
        }
    }
    progressUpdated(url, bytesRead, bytesTotal);
}

void DropBoxRemoteResourceManager::dropBoxDownloadFinished()
{
    qDebug() << "DropBox download finished";
    auto *remote = qobject_cast<QDropboxFileAsync *>(sender());
    // Called from elsewhere than a remote file's signal, sender() gives no known key and the slot
    // does nothing.
    auto it = m_downloads.find(remote);
    if (it == m_downloads.end())
        return;
    if (it->error != 0) {
        finishFailed(remote);
        return;
    }
    // A copy, so the entry can be used after it leaves the map. The file pointer is shared with
    // the map's entry, but an error set on the copy is not, which is why the failure branch below
    // writes it to the map again.
    Download entry = it.value();
    writeBuffered(remote, entry);
    bool whole = entry.error == 0 && entry.file && entry.file->isOpen();
    if (entry.file)
        entry.file->close();
    if (whole) {
        // QFile::rename does not overwrite, so a file that already has the final name must go
        // first.
        QFile::remove(entry.localPath);
        whole = entry.file->rename(entry.localPath);
    }
    if (!whole) {
        m_downloads[remote].error = 99;
        emit downloadFailed();
        finishFailed(remote);
        return;
    }
    entry.status = 2;
    removeDownloadProgress(entry.url);
    qDebug() << "File downloaded";
    // Taken out before the signals below, so that the last download finds the map empty in
    // checkRemainingDownloads. The remote object is the sender of the running signal, so it is
    // deleted later, not here.
    m_downloads.remove(remote);
    remote->deleteLater();
    emit downloadComplete(entry.localPath, true);
    checkRemainingDownloads();
}

void DropBoxRemoteResourceManager::dropBoxDownloadError()
{
    qDebug() << "Error!";
    auto *remote = qobject_cast<QDropboxFileAsync *>(sender());
    auto it = m_downloads.find(remote);
    if (it == m_downloads.end())
        return;
    it->error = 99;
    emit downloadFailed();
    // The request has ended already: nothing more comes from it, so the entry goes now.
    finishFailed(remote);
}

// A failed download leaves neither its entry (which would hold back the end of all downloads) nor
// a partial file (which would pass for the file next time).
void DropBoxRemoteResourceManager::finishFailed(QDropboxFileAsync *remote)
{
    // take() removes the entry but returns it, so its file and address can still be used below.
    const Download entry = m_downloads.take(remote);
    if (entry.file) {
        entry.file->close();
        entry.file->remove();
    }
    removeDownloadProgress(entry.url);
    remote->disconnect(this);
    // This method often runs inside a slot called by the remote object itself, so an immediate
    // delete would destroy it while its signal is still being delivered.
    remote->deleteLater();
    checkRemainingDownloads();
}

void DropBoxRemoteResourceManager::cancelDownload(const QString &url)
{
    for (auto it = m_downloads.begin(); it != m_downloads.end(); ++it) {
        if (it->url != url)
            continue;
        QDropboxFileAsync *remote = it.key();
        // Cut off before abort(), so that signals sent by the abort cannot reach the slots and
        // remove the entry while the loop still holds its iterator. It also means that a cancelled
        // download is not reported as failed.
        remote->disconnect();
        disconnect(remote, nullptr, this, nullptr);
        remote->abort();
        finishFailed(remote);
        // finishFailed has taken the entry out of the map, so the iterator must not be advanced.
        return;
    }
}

void DropBoxRemoteResourceManager::checkRemainingDownloads()
{
    // Icons waiting are web addresses: the base's plain download fetches them, never the file API.
    if (hasQueuedDownloads())
        startQueuedDownload();
    // Checked after the queue has been started, so that a download just begun there can still hold
    // back the end.
    if (!m_downloads.isEmpty() || hasRunningDownloads())
        return;
    if (!hasQueuedDownloads()) {
        endIconBatch();
        emit allDownloadsComplete();
    }
}

void DropBoxRemoteResourceManager::reset()
{
    RemoteResourceManager::reset();
}

void DropBoxRemoteResourceManager::signIn()
{
    // The two texts only fill the parameters, which signIn of the base leaves unused.
    DropBoxCommon::signIn(m_auxText1, m_auxText2, true);
}

void DropBoxRemoteResourceManager::signOut()
{
    // The qualifier is needed: without it the method would call itself.
    DropBoxCommon::signOut();
}

void DropBoxRemoteResourceManager::requestTokenFinished(const QString &token, const QString &secret)
{
    // Read before the handler runs, because a refusal sets the state to SignedOut itself. A token
    // that comes after a sign-out therefore ends quietly, without authorizationFailed.
    const bool signingIn = m_state != SignedOut;
    // Declined in the browser's questions: the bank stops waiting for the sign-in.
    if (!handleRequestTokenFinished(token, secret) && signingIn)
        emit authorizationFailed();
}

void DropBoxRemoteResourceManager::accessTokenFinished(const QString &token, const QString &secret)
{
    handleAccessTokenFinished(token, secret);
}

void DropBoxRemoteResourceManager::tokenExpired()
{
    handleTokenExpired();
}

void DropBoxRemoteResourceManager::tokenChanged(const QString &token, const QString &secret)
{
    handleTokenChanged(token, secret);
}

// Both a fresh authorisation and the refresh of a stored one end here: an account answer shows
// that the token was accepted.
void DropBoxRemoteResourceManager::accountInfoReceived(const QString &accountJson)
{
    Q_UNUSED(accountJson)
    m_currentDir = QStringLiteral("dropbox");
    emit signedIn();
}

void DropBoxRemoteResourceManager::errorOccured(QDropbox::Error errorCode)
{
    handleError(errorCode);
    // A sign-in that failed on the way is told to the bank, which stops waiting for it.
    if (m_state != SignedIn && errorCode != QDropbox::TokenExpired)
        emit authorizationFailed();
}

void DropBoxRemoteResourceManager::metadataReceived(const QString &metadata)
{
    // Only a folder listing is processed here; an answer that arrives with no request mode set is
    // logged, cut to 200 characters.
    switch (m_metadataMode) {
    case FolderListing:
        updateFileList(metadata);
        break;
    case 2:
    case 3:
        break;
    default:
        qDebug() << "DropBox: received metadata for invalid state:" << metadata.left(200);
        break;
    }
}
