/*
 * Presents one Dropbox file as a QIODevice whose content sits in a memory buffer. Opening for
 * reading starts a GET that fills the buffer; written data gathers in it until flush(), close() or
 * the flush threshold starts a PUT. Both kinds of transfer end in networkRequestFinished(), which
 * looks at m_operation and closes with either done() or error(), so callers open, wait for the
 * signal and then read. Metadata and revisions go through the QDropbox client instead and block
 * until it has answered or given up.
 */
#include "resources/cloud/dropbox/qdropboxfileasync.h"

#include "resources/cloud/cloudnetwork.h"
#include "resources/cloud/dropbox/qdropbox.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTimer>

namespace {
// A transfer that moves nothing for this long has stalled.
constexpr int FileStallTimeoutMs = 30000;
// The largest file the program takes from a Dropbox in one download.
constexpr qint64 MaxDownloadBytes = qint64(4) << 30;
// Of an error answer, the log keeps its start.
constexpr int LoggedBodyBytes = 300;
} // namespace

QDropboxFileAsync::QDropboxFileAsync(QObject *parent) : QIODevice(parent)
{
    init(QString(), nullptr);
}

QDropboxFileAsync::QDropboxFileAsync(QDropbox *api, QObject *parent) : QIODevice(parent)
{
    init(QString(), api);
}

QDropboxFileAsync::QDropboxFileAsync(const QString &filename, QDropbox *api, QObject *parent)
    : QIODevice(parent)
{
    init(filename, api);
}

void QDropboxFileAsync::init(const QString &filename, QDropbox *api)
{
    m_filename = filename;
    m_api = api;
    if (api) {
        m_token = api->token();
        m_tokenSecret = api->tokenSecret();
    }
    m_network = new QNetworkAccessManager(this);
    CloudNetwork::prepare(m_network);
    connect(m_network, &QNetworkAccessManager::finished, this, &QDropboxFileAsync::networkRequestFinished);
}

QDropboxFileAsync::~QDropboxFileAsync()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    delete m_buffer;
    // A local file with a parent belongs to that parent; one without is closed and deleted here.
    if (m_localFile && !m_localFile->parent()) {
        if (m_localFile->isOpen())
            m_localFile->close();
        delete m_localFile;
    }
}

bool QDropboxFileAsync::open(OpenMode mode)
{
    // Unbuffered keeps QIODevice from holding data of its own, so m_buffer and m_position alone
    // decide what is read.
    if (!QIODevice::open(mode | QIODevice::Unbuffered)) {
        qDebug() << "QDropboxFileAsync: unable to open device in mode" << mode;
        return false;
    }
    if (!m_buffer)
        m_buffer = new QByteArray;
    // Writing without Append starts from an empty buffer and needs no download. ReadWrite comes
    // here too, as it contains the WriteOnly bit.
    if ((mode & WriteOnly) && ((mode & Truncate) || !(mode & Append))) {
        m_buffer->clear();
        m_position = 0;
        return true;
    }
    if (mode & WriteOnly)
        m_position = m_buffer->size();
    else if (mode & ReadOnly)
        m_position = 0;
    // Returning true says no more than that the device is open: the content arrives later, and a
    // refused or failed transfer is reported by error().
    startDownload();
    return true;
}

void QDropboxFileAsync::close()
{
    // Asked before QIODevice::close(), which resets openMode() to NotOpen.
    if (openMode() & WriteOnly)
        startUpload();
    QIODevice::close();
}

bool QDropboxFileAsync::flush()
{
    return startUpload();
}

bool QDropboxFileAsync::seek(qint64 pos)
{
    // The position just after the last byte is allowed: a buffer of 10 bytes accepts 0 to 10.
    if (!m_buffer || pos > m_buffer->size() || pos < 0)
        return false;
    m_position = pos;
    return true;
}

bool QDropboxFileAsync::reset()
{
    m_position = 0;
    return true;
}

qint64 QDropboxFileAsync::bytesAvailable() const
{
    const qint64 left = m_buffer ? m_buffer->size() - m_position : 0;
    // setBuffer() can put in a shorter buffer without moving m_position, which would make the
    // difference negative.
    return qMax<qint64>(0, left) + QIODevice::bytesAvailable();
}

// Takes ownership: the buffer is deleted here when another replaces it, or else by the destructor,
// so it must come from new and not be deleted by the caller.
void QDropboxFileAsync::setBuffer(QByteArray *buffer)
{
    if (m_buffer) {
        qDebug() << "QDropboxFileAsync: buffer not null, size:" << m_buffer->size();
        if (m_buffer != buffer)
            delete m_buffer;
    }
    m_buffer = buffer;
}

qint64 QDropboxFileAsync::readData(char *data, qint64 maxlen)
{
    if (!m_buffer || m_buffer->isEmpty() || m_position >= m_buffer->size())
        return 0;
    // With 10 bytes held, position 8 and maxlen 4, 2 bytes are copied and the position moves to
    // 10.
    const qint64 count = qMin(maxlen, qint64(m_buffer->size()) - m_position);
    memcpy(data, m_buffer->constData() + m_position, size_t(count));
    m_position += count;
    return count;
}

qint64 QDropboxFileAsync::writeData(const char *data, qint64 len)
{
    if (!m_buffer)
        m_buffer = new QByteArray;
    // Inserts and does not overwrite: "XY" written at position 2 of "abcd" gives "abXYcd" and
    // position 4.
    m_buffer->insert(int(qMin<qint64>(m_position, m_buffer->size())), data, int(len));
    m_writtenSinceFlush += len;
    if (m_writtenSinceFlush > m_flushThreshold)
        startUpload();
    m_position += len;
    return len;
}

void QDropboxFileAsync::abort()
{
    if (m_reply) {
        // Set before the reply is aborted, because the finished signal can arrive inside abort(),
        // and networkRequestFinished() needs the flag to end with done() instead of error().
        m_abortRequested = true;
        m_reply->abort();
    } else {
        emit operationAborted();
    }
}

QUrl QDropboxFileAsync::requestUrl(bool upload) const
{
    QUrl url(m_api->contentUrl(), QUrl::StrictMode);
    // Version "1.0" gives "1", so the file "dropbox/a.txt" is fetched from
    // "/1/files/dropbox/a.txt". The arg() form with several arguments replaces in one pass, which
    // leaves a "%1" inside a file name alone.
    const QString version = m_api->apiVersion().left(1);
    url.setPath(QStringLiteral("/%1/%2/%3")
                    .arg(version, upload ? QStringLiteral("files_put") : QStringLiteral("files"), m_filename),
                QUrl::DecodedMode);
    QList<QPair<QString, QString>> items{
        {QStringLiteral("oauth_consumer_key"), m_api->appKey()},
        {QStringLiteral("oauth_nonce"), QDropbox::generateNonce(128)},
        {QStringLiteral("oauth_signature_method"), m_api->signatureMethodString()},
        {QStringLiteral("oauth_timestamp"), QString::number(QDateTime::currentMSecsSinceEpoch() / 1000)},
        {QStringLiteral("oauth_token"), m_api->token()},
        {QStringLiteral("oauth_version"), m_api->apiVersion()}};
    if (upload)
        items.append(
            {QStringLiteral("overwrite"), m_overwrite ? QStringLiteral("true") : QStringLiteral("false")});
    items.append({QStringLiteral("oauth_signature"), m_api->oAuthSign(url, QStringLiteral("GET"))});
    QStringList query;
    for (const QPair<QString, QString> &item : qAsConst(items))
        query.append(item.first + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    url.setQuery(query.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

// The token and the signature travel in the address: it goes to the configured content server
// over HTTPS, or nowhere.
bool QDropboxFileAsync::refuseInsecure()
{
    // Both transfers call this before requestUrl(), which relies on m_api being set.
    const QUrl base(m_api ? m_api->contentUrl() : QString());
    if (m_api && base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        !base.host().isEmpty())
        return false;
    qWarning() << "QDropboxFileAsync: no client or no HTTPS content server, nothing is sent.";
    m_lastError = QNetworkReply::ProtocolUnknownError;
    m_errorText.clear();
    // Posted through the event loop, so the caller has returned from open() or flush() before its
    // error slot runs.
    QTimer::singleShot(0, this, &QDropboxFileAsync::error);
    return true;
}

void QDropboxFileAsync::startDownload()
{
    if (refuseInsecure())
        return;
    QNetworkRequest request(requestUrl(false));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(FileStallTimeoutMs);
    m_abortRequested = false;
    m_received = 0;
    m_errorBody.clear();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &QDropboxFileAsync::downloadProgress);
    connect(m_reply, &QIODevice::readyRead, this, &QDropboxFileAsync::onDlReadyRead);
    m_operation = Download;
}

void QDropboxFileAsync::onDlReadyRead()
{
    if (!m_reply || !m_reply->isOpen())
        return;
    const QByteArray chunk = m_reply->readAll();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300) {
        // An explanation, not content: it never reaches the caller's file.
        if (m_errorBody.size() < LoggedBodyBytes * 64)
            m_errorBody.append(chunk);
        return;
    }
    m_received += chunk.size();
    if (m_received > MaxDownloadBytes) {
        qWarning() << "QDropboxFileAsync: the file is larger than" << MaxDownloadBytes << "bytes";
        // Ends as an error: the reply is closed, but not by the user.
        m_reply->abort();
        return;
    }
    if (!m_buffer)
        m_buffer = new QByteArray;
    m_buffer->append(chunk);
}

bool QDropboxFileAsync::startUpload()
{
    if (refuseInsecure())
        return false;
    if (m_reply) {
        qDebug() << "QDropboxFileAsync: put reply is not null.";
        m_reply = nullptr;
    }
    QNetworkRequest request(requestUrl(true));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(FileStallTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    m_abortRequested = false;
    // The file is read while the upload runs, so it must stay open and alive until the reply ends;
    // the byte array is a shared copy that later writes to m_buffer do not alter.
    if (m_localFile)
        m_reply = m_network->put(request, m_localFile);
    else
        m_reply = m_network->put(request, m_buffer ? *m_buffer : QByteArray());
    connect(m_reply, &QNetworkReply::uploadProgress, this, &QDropboxFileAsync::uploadProgress);
    m_operation = Upload;
    if (m_lastError != 0)
        return false;
    m_writtenSinceFlush = 0;
    return true;
}

bool QDropboxFileAsync::isExplainedStatus(int status)
{
    // The same statuses that QDropbox::errorOfStatus() maps to an error of their own; the two
    // lists belong together.
    switch (status) {
    case 400:
    case 401:
    case 403:
    case 404:
    case 405:
    case 503:
    case 507:
        return true;
    default:
        return false;
    }
}

void QDropboxFileAsync::recordApiError(int status, const QByteArray &body)
{
    // Replaces the QNetworkReply code by the HTTP status, so a missing file gives 404 and not
    // ContentNotFoundError, which is 203.
    m_lastError = status;
    const QJsonDocument answer = QJsonDocument::fromJson(body.trimmed());
    m_errorText = answer.isObject() ? answer.object().value(QStringLiteral("error")).toString() : QString();
}

void QDropboxFileAsync::networkRequestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (m_reply && m_reply != reply)
        m_reply->deleteLater();
    m_reply = nullptr;
    qDebug() << "QDropboxFileAsync::networkRequestFinished(...)" << isOpen() << reply->isOpen();
    // A reply closed by abort() of this class ends with done(); one closed by the size limit has
    // no flag set and goes on to the error branch.
    if (!reply->isOpen() && m_abortRequested) {
        m_abortRequested = false;
        emit done();
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt reports no error for a redirect it was told not to follow, so the status has to be
    // checked.
    const bool redirected = status >= 300 && status < 400;
    if (reply->error() != QNetworkReply::NoError || !reply->isOpen() || redirected) {
        m_lastError = reply->error() != QNetworkReply::NoError ? int(reply->error())
                                                               : int(QNetworkReply::UnknownContentError);
        QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
        // In a download onDlReadyRead() has usually emptied the reply already, which leaves the
        // server's explanation in m_errorBody.
        if (body.isEmpty())
            body = m_errorBody;
        if (body.isEmpty() && m_operation == Download && m_buffer)
            body = *m_buffer;
        qDebug() << "response" << status << body.left(LoggedBodyBytes) << "_buffer"
                 << (m_buffer ? m_buffer->size() : 0);
        m_errorText.clear();
        if (isExplainedStatus(status))
            recordApiError(status, body);
        emit error();
        return;
    }
    // If the device was closed in the meantime, done() comes alone, without readyRead(),
    // bytesWritten() or new metadata.
    if (isOpen()) {
        if (m_operation == Download)
            finishDownload(reply);
        else if (m_operation == Upload)
            finishUpload(reply);
    }
    emit done();
}

void QDropboxFileAsync::finishDownload(QNetworkReply *reply)
{
    m_lastError = 0;
    m_errorText.clear();
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty()) {
        if (!m_buffer)
            m_buffer = new QByteArray;
        m_buffer->append(rest);
    }
    emit readyRead();
}

void QDropboxFileAsync::finishUpload(QNetworkReply *reply)
{
    m_lastError = 0;
    m_errorText.clear();
    const QByteArray body = reply->readAll().trimmed();
    // The answer to an upload describes the stored file; keeping it gives hasChanged() the
    // revision to compare with.
    m_metadata = std::make_unique<QDropboxFileInfo>(QString::fromUtf8(body));
    if (!m_metadata->isValid())
        m_metadata->clear();
    emit bytesWritten(m_buffer ? m_buffer->size() : 0);
}

void QDropboxFileAsync::getCurrentFIleMetaData()
{
    if (!m_api)
        return;
    m_metadata = std::make_unique<QDropboxFileInfo>(m_api->requestMetadataAndWait(m_filename));
    if (!m_metadata->isValid())
        m_metadata->clear();
}

QDropboxFileInfo QDropboxFileAsync::metadata()
{
    // Fetched here just when missing: the kept metadata stays the state hasChanged() compares
    // with, while the caller gets a fresh answer from the server.
    if (!m_metadata)
        getCurrentFIleMetaData();
    return m_api ? QDropboxFileInfo(m_api->requestMetadataAndWait(m_filename)) : QDropboxFileInfo();
}

bool QDropboxFileAsync::hasChanged()
{
    // Without kept metadata there is nothing to compare with, so metadata() fetches it first; if
    // that brings no valid answer, the result is false.
    if (!m_metadata) {
        if (!metadata().isValid())
            return false;
    }
    const QDropboxFileInfo fresh =
        m_api ? QDropboxFileInfo(m_api->requestMetadataAndWait(m_filename)) : QDropboxFileInfo();
    return m_metadata && fresh.revisionHash() != m_metadata->revisionHash();
}

QList<QDropboxFileInfo> QDropboxFileAsync::revisions(int max)
{
    QList<QDropboxFileInfo> found;
    if (!m_api)
        return found;
    const QList<QString> answers = m_api->requestRevisionsAndWait(m_filename, max);
    // A failed request gives an empty list, the same result as a file without revisions.
    if (m_api->error() != QDropbox::NoError)
        return found;
    for (const QString &answer : answers)
        found.append(QDropboxFileInfo(answer));
    return found;
}
