/*
 * Walks a Drive account with asynchronous requests and turns the answers into entries, local
 * thumbnails and a token record. m_state holds the running phase: a listing or search reads page
 * after page, then the details of the files found, and ends with contentReady; fetchThumbnails,
 * called after that, replaces the remote links by local files. Replies are told apart mainly by
 * m_downloadReply, m_pending and m_openFiles, so a late one is not mistaken for the current
 * phase's work. A 400 or 401 to a page or download request parks the state and refreshes the
 * token, and tokensReceived then sends the kept m_request again.
 */
#include "resources/cloud/googledrive/googledrive.h"

#include "app/settings/settings.h"
#include "resources/cloud/cloudnames.h"
#include "resources/cloud/cloudnetwork.h"
#include "resources/cloud/googledrive/oauth2google.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace PellanGoogleDrive {

namespace {
// An item of exactly this type goes into m_folders; all others, Google's own documents included,
// go into m_files.
const QString FolderMimeType = QStringLiteral("application/vnd.google-apps.folder");
// At most this many details or thumbnail requests are in flight at once.
constexpr int MaxPending = 9;
// What one listing may take: pages, items, and the bytes of a page or a thumbnail.
constexpr int MaxPages = 500;
// Counts files and folders together; parsePage skips the items beyond it.
constexpr int MaxItems = 20000;
// 16 << 20 is 16777216 bytes. A longer body is read only up to there, and JSON cut off in the
// middle ends as ParseError.
constexpr qint64 MaxPageBytes = 16 << 20;
// 8388608 bytes, compared after each write, so the file can pass the bound by one chunk before the
// transfer is aborted.
constexpr qint64 MaxThumbnailBytes = 8 << 20;

QString driveScope()
{
    return Settings::instance()->googleApiUrl() + QStringLiteral("/auth/drive");
}

// A text written as a single-quoted Drive string literal.
QString driveLiteral(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped. For it's the result is 'it\'s'; in the
    // other order the backslash added for the quote would itself be doubled, and the quote would
    // end the literal early.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}
} // namespace

// Reads the token file at its default path and hands the record to m_oauth before any signal is
// connected. Nothing is requested until login.
GoogleDrive::GoogleDrive(QObject *parent) : QObject(parent)
{
    readTokens();
    m_oauth = new OAuth2Google(this);
    m_oauth->setTokens(m_tokens.accessToken, m_tokens.refreshToken, m_tokens.expiryTime, m_tokens.authCode);
    // Keyed by Google's type, so that downloadFileByID finds with one lookup whether a file needs
    // an export, and to which type and extension.
    for (const ExportFormat &format :
         {ExportFormat{
              QStringLiteral("application/vnd.google-apps.document"),
              QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
              QStringLiteral("docx")},
          ExportFormat{
              QStringLiteral("application/vnd.google-apps.presentation"),
              QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
              QStringLiteral("pptx")},
          ExportFormat{QStringLiteral("application/vnd.google-apps.spreadsheet"),
                       QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
                       QStringLiteral("xlsx")}})
        m_exports.insert(format.googleMimeType, format);
    // This signal and failed are passed straight on to the owner; tokensReceived must reach this
    // object, as it saves the tokens and resumes a parked request.
    connect(m_oauth, &OAuth2Google::authCodeRequired, this, &GoogleDrive::authCodeRequired);
    connect(m_oauth, &OAuth2Google::tokensReceived, this, &GoogleDrive::tokensReceived);
    connect(m_oauth, &OAuth2Google::authorized, this, &GoogleDrive::authComplete);
    connect(m_oauth, &OAuth2Google::tokenExpired, this, &GoogleDrive::tokenExpired);
    connect(m_oauth, &OAuth2Google::failed, this, &GoogleDrive::authFailed);
}

GoogleDrive::~GoogleDrive()
{
    // A download that never finished leaves no partial file behind.
    for (auto it = m_openFiles.begin(); it != m_openFiles.end(); ++it) {
        // Disconnected first, so that no later signal of the reply reaches this object once its
        // files are deleted.
        it.key()->disconnect(this);
        it.value()->close();
        it.value()->remove();
        delete it.value();
    }
    m_openFiles.clear();
}

// Built anew on each call, so the address in the settings at that moment is the one used.
QString GoogleDrive::filesEndpoint() const
{
    return Settings::instance()->googleApiUrl() + QStringLiteral("/drive/v3/files");
}

QString GoogleDrive::downloadEndpoint() const
{
    return Settings::instance()->googleApiUrl() + QStringLiteral("/download/drive/v3/files");
}

void GoogleDrive::setCredentials(const QString &clientId, const QString &clientSecret,
                                 const QString &redirectUri)
{
    qDebug() << "Google Drive: Setting credentials";
    m_oauth->setCredentials(driveScope(), clientId, clientSecret, redirectUri);
}

void GoogleDrive::readTokens()
{
    readTokenFile(m_tokenFilePath, &m_tokens);
}

void GoogleDrive::writeTokens()
{
    writeTokenFile(m_tokenFilePath, m_tokens);
}

// The constructor has already loaded the default file. The record read here replaces it and must
// be handed to m_oauth again, or the two would hold different tokens.
void GoogleDrive::setTokenFile(const QString &path)
{
    m_tokenFilePath = path;
    readTokens();
    m_oauth->setTokens(m_tokens.accessToken, m_tokens.refreshToken, m_tokens.expiryTime, m_tokens.authCode);
}

// File names are appended to the path by plain concatenation, so /tmp/x has to become /tmp/x/. An
// empty path stays empty, which puts the files in the working directory instead of the root.
void GoogleDrive::setTempPath(const QString &path)
{
    m_tempPath = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Continues from what the token record holds: tokens are verified, a code already asked for is
// applied, and otherwise a new code is requested. The state is set before the request, so a second
// login takes the middle branch.
void GoogleDrive::login()
{
    qDebug() << "Google Drive: Login";
    if (m_tokens.authState == TokenRecord::TokensHeld) {
        m_oauth->verifyToken();
    } else if (m_tokens.authState == TokenRecord::CodeRequested) {
        m_oauth->applyStoredAuthCode();
    } else {
        m_tokens.authState = TokenRecord::CodeRequested;
        m_oauth->requestAuthCode();
    }
}

// Unlike logout, this keeps the token file, written with the emptied record.
void GoogleDrive::clearToken()
{
    m_tokens.clear();
    m_oauth->setTokens(QString(), QString(), QTime(), QString());
    writeTokens();
}

void GoogleDrive::logout()
{
    // Signed out, the account leaves no token behind on the disk.
    m_tokens.clear();
    m_oauth->setTokens(QString(), QString(), QTime(), QString());
    // The emptied record is written before the removal, so that a file that cannot be removed no
    // longer holds the tokens.
    writeTokens();
    QFile::remove(m_tokenFilePath);
}

QStringList GoogleDrive::dirNames() const
{
    QStringList names = m_folders.keys();
    // The way back is offered only below the root. The other names come sorted, being the keys of
    // a QMap.
    if (!m_folderNames.isEmpty())
        names.prepend(QStringLiteral(".."));
    return names;
}

void GoogleDrive::authorize(const QString &authCode)
{
    qDebug() << "GoogleDrive: Authorization code received";
    m_oauth->applyAuthCode(authCode);
}

// Saves a new set of tokens, then resumes the request that retryOrGiveUp parked, if there is one.
// An empty refresh token means that none was sent with this answer, so the one held stays in use.
void GoogleDrive::tokensReceived(const QString &accessToken, const QString &refreshToken,
                                 const QTime &expiryTime)
{
    qDebug() << "GoogleDrive: Setting tokens";
    m_tokens.accessToken = accessToken;
    if (!refreshToken.isEmpty())
        m_tokens.refreshToken = refreshToken;
    m_tokens.expiryTime = expiryTime;
    m_tokens.authCode.clear();
    m_tokens.authState = TokenRecord::TokensHeld;
    qDebug() << "Access token expires at" << expiryTime.toString();
    writeTokens();
    if (m_state == RetryingContent) {
        m_state = Listing;
        sendKeptRequest();
    } else if (m_state == RetryingDownload) {
        // The state has to change before the request is sent: sendKeptRequest opens the .part file
        // and records the download's reply only while it is Downloading.
        m_state = Downloading;
        sendKeptRequest();
    }
}

void GoogleDrive::authComplete()
{
    emit authorized();
}

void GoogleDrive::tokenExpired() {}

// Enters a folder of the last listing, goes back with "..", or lists the current folder again for
// an empty name. At the root ".." changes nothing and lists the root. An unknown name reports an
// error and leaves the path, the lists and the state as they were.
void GoogleDrive::fetchDirectory(const QString &dir)
{
    qDebug() << "GoogleDrive: Get content for dir " << dir;
    if (!dir.isEmpty()) {
        if (dir == QLatin1String("..")) {
            if (!m_folderNames.isEmpty()) {
                m_folderNames.removeLast();
                m_folderIds.removeLast();
            }
        } else if (!m_folders.contains(dir)) {
            emit error(DirectoryNotFound);
            return;
        } else {
            // Names and ids are parallel stacks and must grow and shrink together. The id is
            // looked up before m_folders is cleared below.
            m_folderNames.append(dir);
            m_folderIds.append(m_folders.value(dir));
        }
    }
    m_files.clear();
    m_folders.clear();
    m_pageToken.clear();
    m_pagesRead = 0;
    m_state = Listing;
    requestPage();
}

// The folder path is left alone, so fetchDirectory with an empty name returns from the results to
// the folder shown before.
void GoogleDrive::search(const QString &query)
{
    qDebug() << "GoogleDrive: search query: " << query;
    m_files.clear();
    m_folders.clear();
    m_pageToken.clear();
    m_pagesRead = 0;
    m_state = Searching;
    m_searchQuery = query;
    requestPage();
}

void GoogleDrive::requestPage()
{
    // The page token comes from the service: encoded, so that it cannot add to the query.
    const QString pageToken = QString::fromLatin1(QUrl::toPercentEncoding(m_pageToken));
    QUrl address;
    if (m_state == Listing) {
        // With no folder entered, Drive's alias root stands for the top folder. Other ids have
        // passed isSafeId in parsePage and can go into the address as they are.
        const QString folder = m_folderIds.isEmpty() ? QStringLiteral("root") : m_folderIds.last();
        address =
            QUrl(QStringLiteral("%1?pageToken=%2&q='%3'+in+parents").arg(filesEndpoint(), pageToken, folder));
    } else if (m_state == Searching) {
        address = QUrl(filesEndpoint());
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("pageToken"), pageToken);
        query.addQueryItem(QStringLiteral("q"),
                           QString::fromLatin1(QUrl::toPercentEncoding(
                               QStringLiteral("name contains %1").arg(driveLiteral(m_searchQuery)))));
        address.setQuery(query);
    } else {
        return;
    }
    // Kept as a member, because the same request is sent again after a token refresh.
    m_request = QNetworkRequest(address);
    sendKeptRequest();
}

// Errors are only reported in networkReplyError; the clean-up waits for finished, which follows
// them.
void GoogleDrive::watch(QNetworkReply *reply)
{
    connect(reply, &QNetworkReply::finished, this, &GoogleDrive::networkReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this,
            [this, reply](QNetworkReply::NetworkError code) { networkReplyError(reply, code); });
}

// Sends m_request for a page or a download, the first time or after a refresh. Authentication is
// applied here rather than where the request is built, so that a repeated request carries the new
// token.
void GoogleDrive::sendKeptRequest()
{
    m_oauth->authenticateRequest(m_request);
    // Redirects are left to this class: downloadReply follows them by its own rules, and for a
    // page a redirect counts as a failed request.
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = CloudNetwork::managerOf(this, m_network)->get(m_request);
    watch(reply);
    if (m_state != Downloading)
        return;
    m_downloadReply = reply;
    m_downloadFailureTold = false;
    // The content grows under the id with .part and takes its final name only in downloadReply, so
    // an unfinished file never bears that name.
    auto *file = new QFile(m_tempPath + m_downloadId + QStringLiteral(".part"));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "GoogleDrive error: unable to open file for writing: " << file->fileName();
        delete file;
        // The request is already running and will finish without a file. The flag keeps
        // failDownload from adding a DownloadError to the error told here.
        m_downloadFailureTold = true;
        emit error(FileOpenError);
        return;
    }
    // The map owns the file from here on; whoever takes the entry out must delete the file.
    m_openFiles.insert(reply, file);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { dataReceived(reply); });
    connect(reply, &QNetworkReply::downloadProgress, this, &GoogleDrive::fileDownloadProgress);
}

void GoogleDrive::fileDownloadProgress(qint64 bytesRead, qint64 bytesTotal)
{
    emit downloadProgress(bytesRead, bytesTotal);
}

// Appends what has arrived to the reply's file. A reply without an open file is ignored.
void GoogleDrive::dataReceived(QNetworkReply *reply)
{
    QFile *file = m_openFiles.value(reply);
    if (!file)
        return;
    const QByteArray data = reply->readAll();
    // Only thumbnails are in both maps, so the size bound does not touch ordinary downloads.
    const bool thumbnail = m_pending.contains(reply);
    // A short write (a full disk) or a thumbnail past its bound ends the transfer.
    if (file->write(data) != data.size() || (thumbnail && file->size() > MaxThumbnailBytes)) {
        qDebug() << "GoogleDrive error: unable to write" << file->fileName();
        // Marked before the abort, because abort can emit finished before it returns, and the
        // handler called then reads the mark and deletes the file. For the same reason file must
        // not be used after the abort.
        file->setProperty("broken", true);
        reply->abort();
    }
}

// Sorts a finished reply by the maps that hold it: a thumbnail is in m_pending and m_openFiles, a
// details request in m_pending alone. A page is in neither, so it is the one kind recognised by
// the state.
void GoogleDrive::networkReplyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Each reply is read as what it was sent for, whatever runs now.
    if (reply == m_downloadReply)
        downloadReply(reply);
    else if (m_pending.contains(reply) && m_openFiles.contains(reply))
        thumbnailReply(reply);
    else if (m_pending.contains(reply))
        detailsReply(reply);
    else if (m_openFiles.contains(reply))
        dropOpenFile(reply, true);
    else if (m_state == Listing || m_state == Searching)
        pageReply(reply);
    // The reply is still emitting its signal here, so it is deleted later from the event loop.
    reply->deleteLater();
}

void GoogleDrive::networkReplyError(QNetworkReply *reply, QNetworkReply::NetworkError)
{
    if (reply == m_downloadReply && m_state == Downloading && !m_downloadFailureTold) {
        m_downloadFailureTold = true;
        emit error(DownloadError);
    }
    qDebug().noquote() << "GoogleDrive network error: " + CloudNetwork::errorText(reply);
}

// Allows one refresh for a rejected request. The first 400 or 401 raises m_retry from 0 to 1 and
// parks the state; a second one without a success between them finds 1, resets the count and
// reports RetryLimitReached.
void GoogleDrive::retryOrGiveUp(int waitingState)
{
    if (m_retry >= 1) {
        m_state = Idle;
        m_retry = 0;
        qDebug() << "GoogleDrive error: Max retry attempts done";
        emit error(RetryLimitReached);
        return;
    }
    ++m_retry;
    // Set before the refresh, because tokensReceived decides by this state what to send again.
    m_state = waitingState;
    m_oauth->refreshToken();
}

void GoogleDrive::pageReply(QNetworkReply *reply)
{
    qDebug() << "GoogleDrive: Processing content reply";
    // Without any HTTP answer the attribute is empty and the status becomes 0, which ends in the
    // last branch as RequestFailed.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->read(MaxPageBytes);
    if (status == 200 && reply->error() == QNetworkReply::NoError) {
        m_retry = 0;
        qDebug() << "GoogleDrive: content received";
        parsePage(body);
    } else if (status == 400 || status == 401) {
        // An access token that expired while the program ran answers 401: refreshed like a 400.
        retryOrGiveUp(RetryingContent);
    } else {
        qDebug() << "GoogleDrive error: listing answered" << status;
        m_state = Idle;
        emit error(RequestFailed);
    }
}

// Adds one page to the lists, then asks for the next page or, after the last, moves on to the
// details.
void GoogleDrive::parsePage(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isEmpty() || !document.isObject()) {
        qDebug() << "GoogleDrive error: Unable to parse response: ";
        m_state = Idle;
        emit error(ParseError);
        return;
    }
    const QJsonObject page = document.object();
    m_pageToken = page.value(QStringLiteral("nextPageToken")).toString();
    const QJsonArray items = page.value(QStringLiteral("files")).toArray();
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        if (item.isEmpty() || m_files.size() + m_folders.size() >= MaxItems)
            continue;
        const QString id = item.value(QStringLiteral("id")).toString();
        // An id names a temp file and goes into addresses: only the service's own kind.
        if (!CloudNames::isSafeId(id))
            continue;
        const QString name = item.value(QStringLiteral("name")).toString();
        const QString mimeType = item.value(QStringLiteral("mimeType")).toString();
        // Folders are keyed by name, since fetchDirectory enters them by name; of two with the
        // same name the one read last stays. Files are keyed by id, so equal names can stand side
        // by side.
        if (mimeType == FolderMimeType)
            m_folders.insert(name, id);
        else
            m_files.insert(id, FileEntry{id, name, mimeType, QString(), QString()});
    }
    // The count rises only when another page is offered: after page 499 it is 499 and page 500 is
    // requested, after page 500 it is 500 and the listing ends there.
    if (!m_pageToken.isEmpty() && ++m_pagesRead < MaxPages)
        requestPage();
    else
        startDetails();
}

void GoogleDrive::startDetails()
{
    // A listing without files has no reply to wait for, so it must report its end here.
    m_queue = m_files.keys();
    if (m_queue.isEmpty()) {
        m_state = Idle;
        emit contentReady();
        return;
    }
    m_state = FetchingDetails;
    // Of 20 files, with nothing pending, 9 requests go out and 11 ids wait; each reply then sends
    // one more from detailsReply.
    while (m_pending.size() < MaxPending && !m_queue.isEmpty())
        sendDetails(m_queue.takeFirst());
}

void GoogleDrive::sendDetails(const QString &id)
{
    qDebug() << "GoogleDrive: requesting real thumbnail link for id " << id;
    // Asks for just the three fields that detailsReply reads.
    QNetworkRequest request(QUrl(
        QStringLiteral("%1/%2?fields=thumbnailLink,iconLink,originalFilename").arg(filesEndpoint(), id)));
    m_oauth->authenticateRequest(request);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = CloudNetwork::managerOf(this, m_network)->get(request);
    m_pending.insert(reply, id);
    watch(reply);
}

// Stores one file's details and keeps the queue moving. A failed request only empties that file's
// thumbnail link and does not stop the phase.
void GoogleDrive::detailsReply(QNetworkReply *reply)
{
    qDebug() << "GoogleDrive: Processing thumbnail reply";
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Taken out even when the file is no longer listed; otherwise m_pending would never become
    // empty and the phase would not end.
    const QString id = m_pending.take(reply);
    auto entry = m_files.find(id);
    if (entry != m_files.end()) {
        if (status == 200 && reply->error() == QNetworkReply::NoError) {
            const QJsonObject details = QJsonDocument::fromJson(reply->read(MaxPageBytes)).object();
            if (details.contains(QStringLiteral("originalFilename")))
                entry->originalFilename = details.value(QStringLiteral("originalFilename")).toString();
            if (details.contains(QStringLiteral("thumbnailLink")))
                entry->thumbnail = details.value(QStringLiteral("thumbnailLink")).toString();
            else if (details.contains(QStringLiteral("iconLink")))
                entry->thumbnail = details.value(QStringLiteral("iconLink")).toString();
        } else {
            entry->thumbnail.clear();
        }
    }
    if (m_state != FetchingDetails)
        return;
    if (!m_queue.isEmpty()) {
        sendDetails(m_queue.takeFirst());
    } else if (m_pending.isEmpty()) {
        // Idle is set before the signal, so that a slot may start the next operation, such as
        // fetchThumbnails, without having its state overwritten.
        m_state = Idle;
        emit contentReady();
    }
}

// Needs the links that the details phase stored, so it belongs after contentReady.
void GoogleDrive::fetchThumbnails()
{
    m_queue = m_files.keys();
    if (m_queue.isEmpty()) {
        m_state = Idle;
        emit thumbnailsReady();
        return;
    }
    m_state = FetchingThumbnails;
    nextThumbnail();
}

// Starts the download of one thumbnail or settles the entry without a request. In the second case
// nothing joins m_pending, and the loop in nextThumbnail goes on to the next id.
void GoogleDrive::handleThumbnail(const QString &id)
{
    FileEntry &entry = m_files[id];
    const QString link = entry.thumbnail;
    qDebug() << "GoogleDrive: downloading thumbnail for id " << id << ": "
             << CloudNetwork::loggable(QUrl(link));
    for (const QString &extension : {QStringLiteral(".png"), QStringLiteral(".jpg")}) {
        if (QFile::exists(m_tempPath + id + extension)) {
            entry.thumbnail = m_tempPath + id + extension;
            qDebug() << "GoogleDrive: thumbnail exists, skipping";
            return;
        }
    }
    const QUrl address(link);
    const QString scheme = address.scheme().toLower();
    if (link.isEmpty() || !address.isValid() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        entry.thumbnail.clear();
        return;
    }
    // Written under the bare id, since the extension is known only from the reply's content type.
    auto *file = new QFile(m_tempPath + id);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "GoogleDrive error: unable to open file for writing: " << file->fileName();
        delete file;
        entry.thumbnail.clear();
        // The phase goes on: a missing thumbnail leaves the tile with its plain icon.
        return;
    }
    QNetworkRequest request(address);
    // The link as received: the token goes with it only over HTTPS to the API host.
    m_oauth->authenticateRequest(request);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = CloudNetwork::managerOf(this, m_network)->get(request);
    // Being in both maps is what marks this reply as a thumbnail for networkReplyFinished and
    // dataReceived.
    m_pending.insert(reply, id);
    m_openFiles.insert(reply, file);
    watch(reply);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { dataReceived(reply); });
}

// Gives a complete image its extension and puts the local path in place of the link. In other
// cases the file is removed and the entry's thumbnail becomes empty.
void GoogleDrive::thumbnailReply(QNetworkReply *reply)
{
    qDebug() << "GoogleDrive: Processing thumbnail download reply";
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString id = m_pending.take(reply);
    QFile *file = m_openFiles.take(reply);
    QString path;
    if (file) {
        dataReceived(reply);
        file->close();
        QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        // From "image/png; q=1" the part before the semicolon is kept, then "image/" is dropped,
        // which leaves png and a file named id.png.
        type = type.section(QLatin1Char(';'), 0, 0).trimmed();
        type.remove(QStringLiteral("image/"));
        const bool whole =
            status == 200 && reply->error() == QNetworkReply::NoError && !file->property("broken").toBool();
        // The type comes from the server and becomes part of a file name, so it has to pass this
        // check first.
        if (whole && CloudNames::isSafeExtension(type)) {
            path = m_tempPath + id + QLatin1Char('.') + type;
            QFile::remove(path);
            if (!file->rename(path))
                path.clear();
        }
        if (path.isEmpty())
            file->remove();
        delete file;
    }
    if (m_files.contains(id))
        m_files[id].thumbnail = path;
    // A slot has become free, so the next id is started, or the phase ends if this was the last.
    nextThumbnail();
}

void GoogleDrive::nextThumbnail()
{
    while (m_state == FetchingThumbnails && m_pending.size() < MaxPending && !m_queue.isEmpty())
        handleThumbnail(m_queue.takeFirst());
    // Checked after the loop, because the last ids may all have been settled without a request,
    // and then no reply would come to end the phase.
    if (m_state == FetchingThumbnails && m_queue.isEmpty() && m_pending.isEmpty()) {
        m_state = Idle;
        emit thumbnailsReady();
    }
}

// Takes the file out of the map before deleting it, so a later dataReceived finds nothing to write
// to. Without an open file it does nothing, so it may be called for a reply already dropped.
void GoogleDrive::dropOpenFile(QNetworkReply *reply, bool removeFile)
{
    QFile *file = m_openFiles.take(reply);
    if (!file)
        return;
    file->close();
    if (removeFile)
        file->remove();
    delete file;
}

} // namespace PellanGoogleDrive
