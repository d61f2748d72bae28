/*
 * Declares a resource source with two bases: the public and protected slots override those of
 * RemoteResourceManager, and the private slots answer the Dropbox client, seven of them sharing
 * name and arguments with a QDropbox signal. Several downloads can run side by side, with the
 * state of each kept in m_downloads under its QDropboxFileAsync. RemoteResourceManager has to stay
 * the first base, since moc takes the first one as the QObject parent class.
 */
#pragma once

#include "resources/cloud/dropbox/dropboxcommon.h"
#include "resources/remote/remoteresourcemanager.h"

#include <QMap>

class QDropboxFileAsync;
class QFile;

// The Dropbox source of the resource bank: sign-in through the shared Dropbox login, the folders
// of the Dropbox with the documents of each as tiles under Dropbox's own file-type icons, and
// downloads into the temp folder through the Dropbox file API.
class DropBoxRemoteResourceManager : public RemoteResourceManager, public DropBoxCommon
{
    Q_OBJECT
public:
    explicit DropBoxRemoteResourceManager(QObject *parent = nullptr);
    ~DropBoxRemoteResourceManager() override;

    QString sourceId() const override { return QStringLiteral("dbox"); }
    QString displayName() const override { return tr("DropBox"); }
    // Counts the entries whatever their status, so a finished or failed download is included until
    // it is taken out of the map.
    int runningDropboxDownloads() const { return m_downloads.size(); }

public slots:
    void loadDir(const QString &dir = QString(), int pageSize = 4) override;
    void downloadFile(const QString &url, const QString &fileName = QString(),
                      RemoteResourceManager::DownloadType downloadType = Streamed) override;
    void reset() override;
    void cancelDownload(const QString &url) override;
    void signIn() override;
    void signOut() override;

protected slots:
    void fetchMissingCache() override;
    void checkRemainingDownloads() override;

private slots:
    void requestTokenFinished(const QString &token, const QString &secret);
    void accessTokenFinished(const QString &token, const QString &secret);
    void tokenExpired();
    void tokenChanged(const QString &token, const QString &secret);
    void accountInfoReceived(const QString &accountJson);
    void errorOccured(QDropbox::Error errorCode);
    void metadataReceived(const QString &metadata);
    void getDirectoryFileList();
    void updateFileList(const QString &metadata);
    void progressUpdatedDropBox(QDropboxFileAsync *dbRemoteFile, const QString &url, qlonglong bytesRead,
                                qlonglong bytesTotal);
    void dropBoxDownloadError();
    void dropBoxDownloadFinished();

private:
    struct Download
    {
        QString url;
        int status = 1; // 1 downloading, 2 finished
        QFile *file = nullptr;
        QString fileName;
        QString localPath;
        int error = 0; // 99 after a failure
        DownloadType downloadType = Streamed;
    };

    QString iconAddress(const QString &icon) const;
    void writeBuffered(QDropboxFileAsync *remote, Download &entry);
    void finishFailed(QDropboxFileAsync *remote);

    // The map owns neither pointer: removing an entry deletes neither the QDropboxFileAsync nor
    // the QFile in it, so their release is a separate step.
    QMap<QDropboxFileAsync *, Download> m_downloads;
};
