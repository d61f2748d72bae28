#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Fetches a lesson given by an HTTP address into the temporary folder, one at a time: a new
// download ends the one under way. onDownloaded is emitted only when the final answer is a 200
// and its body has been stored whole.
class ZavoDownloader : public QObject
{
    Q_OBJECT

public:
    // Redirections followed before the download is given up; only to http and https.
    static constexpr int MaxRedirects = 5;
    // The largest body stored: a lesson with its media, not a disk-filling stream.
    static constexpr qint64 MaxBytes = qint64(512) * 1024 * 1024;
    // A server that sends nothing for this long has stalled.
    static constexpr int StallTimeoutMs = 30000;
    // The whole download, however the server trickles it.
    static constexpr int DownloadTimeoutMs = 10 * 60 * 1000;
    // What the network layer holds in memory before the body reaches the file.
    static constexpr qint64 ReadBufferBytes = 256 * 1024;

    explicit ZavoDownloader(QObject *parent = nullptr);
    ~ZavoDownloader() override;

    // Starts fetching the address, ending (and removing) the download under way. The target is
    // the temporary folder's file named after the address when none is given. Returns the
    // target's path; empty when the address names no file that stays in that folder.
    QString download(const QUrl &url, const QString &target = QString());
    // Ends the download under way without a signal and removes what it stored.
    void cancel();
    bool isBusy() const;

    // The target file's path; empty when there is none (the address names no safe file).
    QString fileName() const;
    // The name a download of the address is stored under in the folder, empty when the address
    // names nothing that stays inside it (a separator, "." or "..").
    static QString safeTarget(const QUrl &url, const QString &folder);
    // True for the schemes a download may start with or be redirected to.
    static bool isFetchable(const QUrl &url);

    // Smaller bounds for a test; values of 0 or less restore the defaults.
    static void setLimits(qint64 maxBytes, int stallTimeoutMs, int downloadTimeoutMs);

signals:
    void onDownloaded();
    // The download has ended, whatever its outcome.
    void finished();

private slots:
    void onFinished();
    void onReadyRead();

private:
    void get(const QUrl &url);
    void fail(const QString &why);
    void dropReply();
    void removeFile();
    bool store(QNetworkReply *reply);

    QNetworkAccessManager *m_manager = nullptr;
    QFile *m_file = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_deadline = nullptr;
    int m_redirects = 0;
};
