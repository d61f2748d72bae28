#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// Fetches a lesson given by an HTTP address into the temporary folder. onDownloaded is emitted
// only when the final answer is a 200 and its body has been stored.
class ZavoDownloader : public QObject
{
    Q_OBJECT

public:
    // Redirections followed before the download is given up.
    static constexpr int MaxRedirects = 5;
    // The largest body stored: a lesson with its media, not a disk-filling stream.
    static constexpr qint64 MaxBytes = qint64(512) * 1024 * 1024;

    ZavoDownloader(const QUrl &url, QObject *parent, const QString &target = QString());

    // The target file's path; empty when there is none (the address names no safe file).
    QString fileName() const;
    // The name a download of the address is stored under in the folder, empty when the address
    // names nothing that stays inside it (a separator, "." or "..").
    static QString safeTarget(const QUrl &url, const QString &folder);

signals:
    void onDownloaded();
    // The download has ended, whatever its outcome.
    void finished();

private slots:
    void onFinished(QNetworkReply *reply);
    void onReadyRead();

private:
    void get(const QUrl &url);
    void fail(QNetworkReply *reply, const QString &why);

    QNetworkAccessManager *m_manager = nullptr;
    QFile *m_file = nullptr;
    int m_redirects = 0;
};
