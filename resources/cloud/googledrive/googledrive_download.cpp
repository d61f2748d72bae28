// GoogleDrive: one file at a time into the temp folder, Google's own documents exported.
#include "resources/cloud/googledrive/googledrive.h"

#include "resources/cloud/cloudnames.h"
#include "resources/cloud/cloudnetwork.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

namespace PellanGoogleDrive {

namespace {
// Redirects of one download followed at most.
constexpr int MaxRedirects = 3;
} // namespace

void GoogleDrive::downloadFile(const QString &name, const QString &fullName)
{
    m_finalName = fullName;
    for (const FileEntry &entry : qAsConst(m_files)) {
        if (entry.name == name) {
            downloadFileByID(entry.id);
            return;
        }
    }
    m_finalName.clear();
    emit error(FileNotFound);
}

void GoogleDrive::downloadFileByID(const QString &fileID)
{
    // The id names the temp file and goes into the address.
    if (!CloudNames::isSafeId(fileID)) {
        m_finalName.clear();
        emit error(FileNotFound);
        return;
    }
    if (m_downloadReply)
        cancelDownload();
    m_state = Downloading;
    const auto entry = m_files.constFind(fileID);
    const bool exported = entry != m_files.constEnd() && m_exports.contains(entry->mimeType);
    const QString address =
        exported ? QStringLiteral("%1/%2/export?mimeType=%3")
                       .arg(downloadEndpoint(), fileID, m_exports.value(entry->mimeType).exportMimeType)
                 : QStringLiteral("%1/%2?alt=media").arg(downloadEndpoint(), fileID);
    m_downloadId = fileID;
    if (m_finalName.isEmpty() && entry != m_files.constEnd()) {
        if (exported)
            m_finalName = QStringLiteral("%1.%2").arg(
                entry->originalFilename.isEmpty() ? fileID : entry->originalFilename,
                m_exports.value(entry->mimeType).extension);
        else
            m_finalName = entry->originalFilename;
    }
    // A name from the service becomes one safe file name in the temp folder.
    m_finalName = CloudNames::safeComponent(m_finalName.isEmpty() ? fileID : m_finalName, fileID);
    qDebug() << "Setting finalFileName: " << m_finalName;
    m_redirects = 0;
    m_request = QNetworkRequest(QUrl(address));
    sendKeptRequest();
}

void GoogleDrive::cancelDownload()
{
    QNetworkReply *reply = m_downloadReply;
    if (!reply)
        return;
    m_downloadReply = nullptr;
    reply->disconnect(this);
    dropOpenFile(reply, true);
    reply->abort();
    reply->deleteLater();
    m_finalName.clear();
    m_state = Idle;
}

void GoogleDrive::failDownload(QNetworkReply *reply)
{
    dropOpenFile(reply, true);
    m_downloadReply = nullptr;
    m_state = Idle;
    if (!m_downloadFailureTold) {
        m_downloadFailureTold = true;
        emit error(DownloadError);
    }
}

void GoogleDrive::followRedirect(QNetworkReply *reply)
{
    const QUrl target =
        reply->url().resolved(QUrl(QString::fromUtf8(reply->rawHeader(QByteArrayLiteral("Location")))));
    qDebug() << "GoogleDrive: file was moved to " << CloudNetwork::loggable(target);
    // Followed only over HTTPS, and without the token: the new host is none of ours to trust.
    if (target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        ++m_redirects > MaxRedirects) {
        failDownload(reply);
        return;
    }
    dropOpenFile(reply, true);
    m_request = QNetworkRequest(target);
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *next = CloudNetwork::managerOf(this, m_network)->get(m_request);
    watch(next);
    m_downloadReply = next;
    auto *file = new QFile(m_tempPath + m_downloadId + QStringLiteral(".part"));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete file;
        next->abort();
        return;
    }
    m_openFiles.insert(next, file);
    connect(next, &QNetworkReply::readyRead, this, [this, next] { dataReceived(next); });
    connect(next, &QNetworkReply::downloadProgress, this, &GoogleDrive::fileDownloadProgress);
}

void GoogleDrive::downloadReply(QNetworkReply *reply)
{
    qDebug() << "GoogleDrive: Processing download reply";
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 302 || status == 301 || status == 303 || status == 307) {
        followRedirect(reply);
        return;
    }
    if (status == 400 || status == 401) {
        dropOpenFile(reply, true);
        m_downloadReply = nullptr;
        // The failure was told already; the retry's result comes as a new download.
        retryOrGiveUp(RetryingDownload);
        if (m_state == Idle)
            m_finalName.clear();
        return;
    }
    QFile *file = m_openFiles.value(reply);
    if (status != 200 || reply->error() != QNetworkReply::NoError || !file ||
        file->property("broken").toBool()) {
        // A cut body, a short write or an error answer: no partial file under any name.
        failDownload(reply);
        m_finalName.clear();
        return;
    }
    dataReceived(reply);
    if (file->property("broken").toBool()) {
        failDownload(reply);
        m_finalName.clear();
        return;
    }
    m_openFiles.take(reply);
    file->close();
    const QString path = QFileInfo(*file).absolutePath() + QLatin1Char('/') + m_finalName;
    // A copy from an earlier download gives way to the new one.
    QFile::remove(path);
    const bool renamed = file->rename(path);
    if (!renamed) {
        qDebug() << "Warning, failed to rename file:" << file->errorString();
        file->remove();
    }
    delete file;
    m_retry = 0;
    m_state = Idle;
    m_downloadReply = nullptr;
    m_finalName.clear();
    if (!renamed) {
        m_downloadFailureTold = true;
        emit error(DownloadError);
        return;
    }
    qDebug() << "GoogleDrive: file downloaded";
    emit fileDownloaded(path, true);
}

} // namespace PellanGoogleDrive
