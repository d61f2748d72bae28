#include "app/mainwindow/viewer/zavodownloader.h"

#include "app/settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

ZavoDownloader::ZavoDownloader(const QUrl &url, QObject *parent, const QString &target) : QObject(parent)
{
    m_manager = new QNetworkAccessManager(this);
    // Redirections are followed here, with a limit, so that only a final 200 opens.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(m_manager, &QNetworkAccessManager::finished, this, &ZavoDownloader::onFinished);
    const QString path = target.isEmpty() ? safeTarget(url, Settings::instance()->tempPath()) : target;
    if (path.isEmpty()) {
        qDebug() << "Error, the address names no file to store:" << url.toString();
        return;
    }
    m_file = new QFile(path, this);
    if (m_file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        qDebug() << "Downloading file:" << url.toString() << "to:" << path;
    else
        qDebug() << "Error, unable to open file to write." << path;
    get(url);
}

QString ZavoDownloader::safeTarget(const QUrl &url, const QString &folder)
{
    QString name = url.fileName(QUrl::FullyDecoded);
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    name.remove(QChar(0));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString base = QDir(folder).absolutePath();
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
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
    QNetworkReply *reply = m_manager->get(request);
    connect(reply, &QNetworkReply::readyRead, this, &ZavoDownloader::onReadyRead);
}

void ZavoDownloader::onReadyRead()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        qDebug() << "Error, unable to cast to reply on readyread";
        return;
    }
    if (!m_file || !m_file->isOpen()) {
        qDebug() << "Error, file closed on readyread.";
        reply->readAll();
        return;
    }
    const QByteArray data = reply->readAll();
    if (m_file->size() + data.size() > MaxBytes) {
        qDebug() << "Error, download larger than" << MaxBytes << "bytes, stopped.";
        m_file->resize(0);
        m_file->close();
        reply->abort();
        return;
    }
    m_file->write(data);
}

// Nothing of a failed download is opened: the partial file goes.
void ZavoDownloader::fail(QNetworkReply *reply, const QString &why)
{
    qDebug().noquote() << why;
    if (m_file) {
        m_file->close();
        if (m_file->remove())
            qDebug() << "Removed file" << m_file->fileName() << "on reply error.";
        else
            qDebug() << "Error, failed to remove file on reply error.";
    }
    reply->deleteLater();
    emit finished();
}

void ZavoDownloader::onFinished(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        fail(reply, QStringLiteral("Reply error: reply status is invalid. ") + reply->errorString());
        return;
    }
    bool isNumber = false;
    const int code = status.toInt(&isNumber);
    if (!isNumber) {
        fail(reply, QStringLiteral("Reply error, unable to determine status: ") + status.toString());
        return;
    }
    const bool redirect = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
    if (redirect) {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!target.isValid() || ++m_redirects > MaxRedirects) {
            fail(reply, QStringLiteral("Reply error, redirection not followed: ") + QString::number(code));
            return;
        }
        // The redirection's own body is not part of the file.
        if (m_file && m_file->isOpen())
            m_file->resize(0);
        get(reply->url().resolved(target));
        reply->deleteLater();
        return;
    }
    if (code != 200 || reply->error() != QNetworkReply::NoError) {
        fail(reply, QStringLiteral("Reply response error: ") + QString::number(code) + QLatin1Char(' ') +
                        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        return;
    }
    qDebug() << "File downloaded.";
    const bool stored = m_file && m_file->isOpen();
    if (m_file)
        m_file->close();
    reply->deleteLater();
    if (stored)
        emit onDownloaded();
    emit finished();
}
