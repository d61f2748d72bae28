#pragma once

#include <QObject>

class QDropboxFileAsync;
class QFile;
struct QueueItem;

// One Dropbox transfer of the file exchange: a download into a local file or an upload of one,
// its row kept up to date with progress, speed and status. Ends exactly once with done or error;
// a download that does not end whole leaves no file behind.
class DropBoxJob : public QObject
{
    Q_OBJECT
public:
    explicit DropBoxJob(QueueItem *item, QObject *parent = nullptr);
    ~DropBoxJob() override;

    void start();
    QueueItem *item() const { return m_item; }
    // The name a download is saved under when another file holds the wanted one.
    static QString uniqueLocalName(const QString &localPath);

signals:
    void done(QueueItem *item);
    void error(QueueItem *item);

public slots:
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void uploadProgress(qlonglong bytesSend, qlonglong bytesTotal);
    void jobDone();
    void jobError();
    void jobAbort();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void startDownload();
    void startUpload();
    void makeLocalNameUnique();
    void fail(const QString &status);
    // Stops the transfer; a download that did not end whole loses its file.
    void stopTransfer(bool whole);
    void finish(const QString &status);
    void handBackRow();
    void writeBuffer();

    QueueItem *m_item;
    QDropboxFileAsync *m_remoteFile = nullptr;
    QFile *m_localFile = nullptr;
    qint64 m_lastBytes = 0;
    qint64 m_bytesDone = 0;
    int m_timerId = -1;
    bool m_ended = false;
    bool m_writeFailed = false;
    // A download is written beside its final name and takes that name once whole.
    QString m_partialPath;
};
