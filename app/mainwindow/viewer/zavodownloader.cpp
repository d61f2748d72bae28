/*
 * Streams one HTTP resource at a time into a file and reports how it ended through two signals.
 * download() ends what was running, picks and opens the target, starts the overall deadline and
 * calls get(). onReadyRead() moves the body to disk through store(), and onFinished() either
 * follows a redirection with another get(), or closes the file and emits the signals. Errors found
 * on the way go to fail(), which clears the timer, the reply and the partial file before it emits
 * finished(). m_reply marks the current transfer: signals of any other reply are ignored.
 */
#include "app/mainwindow/viewer/zavodownloader.h"

#include "app/settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// Shared by all downloaders of the process. The size limit is read at each store(), the stall time
// at each get() and the total time when download() starts the timer.
qint64 s_maxBytes = ZavoDownloader::MaxBytes;
int s_stallTimeoutMs = ZavoDownloader::StallTimeoutMs;
int s_downloadTimeoutMs = ZavoDownloader::DownloadTimeoutMs;
} // namespace

void ZavoDownloader::setLimits(qint64 maxBytes, int stallTimeoutMs, int downloadTimeoutMs)
{
    s_maxBytes = maxBytes > 0 ? maxBytes : MaxBytes;
    s_stallTimeoutMs = stallTimeoutMs > 0 ? stallTimeoutMs : StallTimeoutMs;
    s_downloadTimeoutMs = downloadTimeoutMs > 0 ? downloadTimeoutMs : DownloadTimeoutMs;
}

// One network manager for every download of the run: each manager keeps a thread of its own.
ZavoDownloader::ZavoDownloader(QObject *parent) : QObject(parent)
{
    m_manager = new QNetworkAccessManager(this);
    // Redirections are followed here, with a limit and only to the web, so that only a final
    // 200 opens.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // One timer spans a download with all its redirections, because get() does not restart it. The
    // stall time-out, in contrast, is set anew on each request.
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this]() {
        fail(QStringLiteral("Reply error, download took longer than %1 ms, stopped.")
                 .arg(s_downloadTimeoutMs));
    });
}

ZavoDownloader::~ZavoDownloader()
{
    cancel();
}

QString ZavoDownloader::download(const QUrl &url, const QString &target)
{
    // The running download ends even when the new address is then turned down. In that case m_file
    // stays null and fileName() is empty.
    cancel();
    m_redirects = 0;
    // A target given by the caller is used as it is; safeTarget() checks just the names derived
    // from the address.
    const QString path = target.isEmpty() ? safeTarget(url, Settings::instance()->tempPath()) : target;
    if (path.isEmpty() || !isFetchable(url)) {
        qDebug() << "Error, the address names no file to store:" << url.toString();
        return QString();
    }
    m_file = new QFile(path, this);
    // If the file cannot be opened the request still runs: store() discards the body and the end
    // is reported by finished() without onDownloaded().
    if (m_file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        qDebug() << "Downloading file:" << url.toString() << "to:" << path;
    else
        qDebug() << "Error, unable to open file to write." << path;
    m_deadline->start(s_downloadTimeoutMs);
    get(url);
    return path;
}

void ZavoDownloader::cancel()
{
    m_deadline->stop();
    // The file is removed only while a reply is pending. After a completed download m_reply is
    // null, so the stored file stays on disk and just the QFile object goes.
    if (m_reply) {
        qDebug() << "Download of" << m_reply->url().toString() << "ended: another one replaces it.";
        dropReply();
        removeFile();
    }
    delete m_file;
    m_file = nullptr;
}

bool ZavoDownloader::isBusy() const
{
    return !m_reply.isNull();
}

bool ZavoDownloader::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString ZavoDownloader::safeTarget(const QUrl &url, const QString &folder)
{
    // The name is decoded before the separators are removed, so that an encoded one is caught too:
    // "..%5Cx.zip" decodes to "..\x.zip" and becomes "..x.zip".
    QString name = url.fileName(QUrl::FullyDecoded);
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    name.remove(QChar(0));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString base = QDir(folder).absolutePath();
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    // Compares the parent of the cleaned path with the folder itself, so a name that would resolve
    // to another directory gives an empty result.
    if (QFileInfo(path).absolutePath() != base)
        return QString();
    return path;
}

QString ZavoDownloader::fileName() const
{
    return m_file ? m_file->fileName() : QString();
}

void ZavoDownloader::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Zavo");
    // Set per request, so each hop of a redirection gets the full stall time, within the overall
    // deadline.
    request.setTransferTimeout(s_stallTimeoutMs);
    m_reply = m_manager->get(request);
    // The body goes to the file as it comes; the network layer holds no more than this.
    m_reply->setReadBufferSize(ReadBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &ZavoDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ZavoDownloader::onFinished);
}

void ZavoDownloader::dropReply()
{
    if (!m_reply)
        return;
    // abort() can emit finished() at once. Clearing m_reply and disconnecting first keeps
    // onFinished() from running fail() for a reply that is already being dropped. deleteLater() is
    // needed because this may run inside one of the reply's own signals.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void ZavoDownloader::removeFile()
{
    if (!m_file)
        return;
    // Closed before it is removed, since some platforms do not delete an open file. The QFile
    // object stays, so fileName() still gives the path after a failure.
    m_file->close();
    if (m_file->remove())
        qDebug() << "Removed file" << m_file->fileName() << "on reply error.";
    else if (QFileInfo::exists(m_file->fileName()))
        qDebug() << "Error, failed to remove file on reply error.";
}

void ZavoDownloader::onReadyRead()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        qDebug() << "Error, unable to cast to reply on readyread";
        return;
    }
    // A reply that was replaced must not write into the file of its successor.
    if (reply != m_reply)
        return;
    if (!m_file || !m_file->isOpen())
        qDebug() << "Error, file closed on readyread.";
    store(reply);
}

// False when the body passed the limit: the download has then failed.
bool ZavoDownloader::store(QNetworkReply *reply)
{
    if (!m_file || !m_file->isOpen()) {
        reply->readAll();
        return true;
    }
    // Checked before writing, so the file never grows past the limit. With the default of
    // 536870912 bytes, a body of exactly that size passes and one more byte fails.
    if (m_file->size() + reply->bytesAvailable() > s_maxBytes) {
        fail(QStringLiteral("Error, download larger than %1 bytes, stopped.").arg(s_maxBytes));
        return false;
    }
    m_file->write(reply->readAll());
    return true;
}

// Nothing of a failed download is opened: the partial file goes.
void ZavoDownloader::fail(const QString &why)
{
    qDebug().noquote() << why;
    // finished() comes last: by then isBusy() is false and the partial file is dealt with, so a
    // receiver can start the next download from its slot.
    m_deadline->stop();
    dropReply();
    removeFile();
    emit finished();
}

void ZavoDownloader::onFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer arrived, for example when the host was not found or the
    // connection was refused.
    if (!status.isValid()) {
        fail(QStringLiteral("Reply error: reply status is invalid. ") + reply->errorString());
        return;
    }
    bool isNumber = false;
    const int code = status.toInt(&isNumber);
    if (!isNumber) {
        fail(QStringLiteral("Reply error, unable to determine status: ") + status.toString());
        return;
    }
    const bool redirect = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
    if (redirect) {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        const QUrl next = reply->url().resolved(target);
        // The counter is raised before the comparison, so five redirections are followed and the
        // sixth fails the download.
        if (!target.isValid() || !isFetchable(next) || ++m_redirects > MaxRedirects) {
            fail(QStringLiteral("Reply error, redirection not followed: ") + QString::number(code) +
                 QLatin1Char(' ') + next.scheme());
            return;
        }
        // The redirection's own body is not part of the file.
        if (m_file && m_file->isOpen())
            m_file->resize(0);
        // The old reply is detached before get() puts the next one in m_reply; the file and the
        // deadline carry over.
        reply->disconnect(this);
        reply->deleteLater();
        m_reply = nullptr;
        get(next);
        return;
    }
    // A transfer cut by its stall time-out ends here with the status of its headers.
    if (code != 200 || reply->error() != QNetworkReply::NoError) {
        fail(QStringLiteral("Reply response error: ") + QString::number(code) + QLatin1Char(' ') +
             reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString() + QLatin1Char(' ') +
             reply->errorString());
        return;
    }
    // Takes the bytes still buffered in the reply. They can pass the limit too, and then fail()
    // has already emitted finished().
    if (!store(reply))
        return;
    qDebug() << "File downloaded.";
    m_deadline->stop();
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    // Read before close(), because isOpen() is false afterwards. The file is closed before
    // onDownloaded(), so receivers find its content flushed to disk.
    const bool stored = m_file && m_file->isOpen();
    if (m_file)
        m_file->close();
    if (stored)
        emit onDownloaded();
    emit finished();
}
