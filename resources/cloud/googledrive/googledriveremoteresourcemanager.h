#pragma once

#include "resources/cloud/googledrive/googledrive.h"
#include "resources/remote/remoteresourcemanager.h"

class GoogleDriveAuthWidget;

// The Google Drive source of the resource bank: the Drive folder by folder, each folder's files
// as tiles with their thumbnails, a chosen file downloaded for the board, and the sign-in in
// which the user opens the consent page in the browser and pastes the code back.
class GoogleDriveRemoteResourceManager : public RemoteResourceManager
{
    Q_OBJECT
public:
    explicit GoogleDriveRemoteResourceManager(QObject *parent = nullptr);
    ~GoogleDriveRemoteResourceManager() override;

    QString sourceId() const override { return QStringLiteral("gdrv"); }
    QString displayName() const override { return tr("Google Drive"); }
    // Downloads are named by the Drive client, not by the address.
    QString cachedFilePath(const QString &url, const QString &fileName, bool withTempDir) const override;

    PellanGoogleDrive::GoogleDrive *drive() const { return m_drive; }
    // The sign-in panel, made when it is first shown.
    GoogleDriveAuthWidget *panel();

public slots:
    void loadDir(const QString &dir = QString(), int pageSize = 4) override;
    void downloadFile(const QString &url, const QString &fileName = QString(),
                      RemoteResourceManager::DownloadType downloadType = Streamed) override;
    void cancelDownload(const QString &url) override;
    void signIn() override;
    void signOut() override;

protected slots:
    void fetchMissingCache() override;

private:
    void contentReady();
    void thumbnailsReady();
    void signInComplete();
    void listingFailed(PellanGoogleDrive::GoogleDrive::Error err);
    void downloadDone(const QString &path, bool result);
    void downloadError();
    void endDownload();

    PellanGoogleDrive::GoogleDrive *m_drive;
    GoogleDriveAuthWidget *m_panel = nullptr;
    QString m_consentAddress;
    QString m_downloadUrl;
    QMetaObject::Connection m_signInConnection;
    QList<QMetaObject::Connection> m_downloadConnections;
};
