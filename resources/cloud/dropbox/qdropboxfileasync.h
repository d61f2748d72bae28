#pragma once

#include "resources/cloud/dropbox/qdropboxfileinfo.h"

#include <QIODevice>
#include <QList>
#include <QNetworkReply>
#include <QString>

#include <memory>

class QDropbox;
class QFile;
class QNetworkAccessManager;

// One file of the user's Dropbox as a device whose content moves with single non-blocking
// requests of the API's file endpoints: opening it for reading downloads into the buffer while
// the caller watches downloadProgress and empties the buffer as it likes; flush or close after
// writing uploads the buffer or an attached local file. Each request ends with exactly one of
// done or error.
class QDropboxFileAsync : public QIODevice
{
    Q_OBJECT
public:
    explicit QDropboxFileAsync(QObject *parent = nullptr);
    QDropboxFileAsync(QDropbox *api, QObject *parent = nullptr);
    QDropboxFileAsync(const QString &filename, QDropbox *api, QObject *parent = nullptr);
    ~QDropboxFileAsync() override;

    bool isSequential() const override { return true; }
    bool open(OpenMode mode) override;
    void close() override;
    // Closes the device without the upload that close starts for a written file.
    void closeDevice() { QIODevice::close(); }
    bool flush();
    qint64 pos() const override { return m_position; }
    bool seek(qint64 pos) override;
    bool reset() override;
    qint64 bytesAvailable() const override;

    void setFile(QFile *file) { m_localFile = file; }
    QFile *file() const { return m_localFile; }
    // The content in memory; replaced buffers are owned from then on.
    void setBuffer(QByteArray *buffer);
    QByteArray *buffer() const { return m_buffer; }
    void setFilename(const QString &filename) { m_filename = filename; }
    QString filename() const { return m_filename; }
    void setApi(QDropbox *api) { m_api = api; }
    QDropbox *api() const { return m_api; }
    void setOverwrite(bool overwrite) { m_overwrite = overwrite; }
    bool overwrite() const { return m_overwrite; }
    void setFlushThreshold(qint64 threshold) { m_flushThreshold = qMax<qint64>(0, threshold); }
    qint64 flushThreshold() const { return m_flushThreshold; }

    // The server's message of the last failed request; empty for failures it did not explain.
    QString getErrorString() const { return m_errorText; }
    // A QNetworkReply error code, or the HTTP status of an answer the API explains; 0 when none.
    int lastError() const { return m_lastError; }
    void getCurrentFIleMetaData();
    QDropboxFileInfo metadata();
    bool hasChanged();
    QList<QDropboxFileInfo> revisions(int max = 10);

signals:
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void uploadProgress(qlonglong bytesSend, qlonglong bytesTotal);
    void error();
    void done();
    void operationAborted();

public slots:
    void abort();

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *data, qint64 len) override;
    bool event(QEvent *event) override { return QIODevice::event(event); }

private slots:
    void networkRequestFinished(QNetworkReply *reply);
    void onDlReadyRead();

private:
    enum Operation { NoOperation = 0, Download = 1, Upload = 2 };

    void init(const QString &filename, QDropbox *api);
    QUrl requestUrl(bool upload) const;
    void startDownload();
    bool startUpload();
    bool refuseInsecure();
    void recordApiError(int status, const QByteArray &body);
    void finishDownload(QNetworkReply *reply);
    void finishUpload(QNetworkReply *reply);
    static bool isExplainedStatus(int status);

    QByteArray *m_buffer = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QString m_token;
    QString m_tokenSecret;
    QString m_filename;
    QDropbox *m_api = nullptr;
    QFile *m_localFile = nullptr;
    int m_operation = NoOperation;
    int m_lastError = 0;
    QString m_errorText;
    qint64 m_flushThreshold = 1024;
    qint64 m_writtenSinceFlush = 0;
    bool m_overwrite = true;
    qint64 m_position = 0;
    bool m_abortRequested = false;
    qint64 m_received = 0;
    // The body of an error answer, kept apart from the content that the caller empties.
    QByteArray m_errorBody;
    std::unique_ptr<QDropboxFileInfo> m_metadata;
};
