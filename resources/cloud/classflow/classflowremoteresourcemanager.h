#pragma once

#include "resources/remote/remoteresourcemanager.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVector>

// The ClassFlow store as a source of the resource bank: a search of its marketplace for
// pictures, sounds and videos, twelve results per list request, with the store's previews as
// icons. It has no folders and needs no sign-in.
class ClassFlowRemoteResourceManager : public RemoteResourceManager
{
    Q_OBJECT
public:
    explicit ClassFlowRemoteResourceManager(QObject *parent = nullptr);

    QString sourceId() const override { return QStringLiteral("csfw"); }
    QString displayName() const override { return tr("ClassFlow"); }
    static constexpr int PageSize = 12;

    // The record's address for an object of the store: a download address when its type is one
    // the bank can take, else its id; then ">" and the file name.
    QString recordUrl(const QString &objectId, const QString &objectType, const QString &fileName) const;
    // The records of a list answer of the store, its items without a usable id left out.
    QVector<RemoteResource> recordsOf(const QJsonObject &answer) const;
    // The icon's file name from the thumbnail path: "photo.jpg.png" is the preview of photo.jpg.
    static QString iconNameOf(const QString &thumbnailPath);
    // A record's address names its file after its last ">".
    QString cachedFilePath(const QString &url, const QString &fileName, bool withTempDir) const override;

public slots:
    void loadDir(const QString &dir = QString(), int pageSize = 4) override;
    void downloadFile(const QString &url, const QString &fileName = QString(),
                      RemoteResourceManager::DownloadType downloadType = Streamed) override;
    void reset() override;
    void signOut() override {}

protected slots:
    void fetchMissingCache() override;
    void searchResutsRetrieved(QNetworkReply *reply);

protected:
    void networkManagerMade(QNetworkAccessManager *manager) override;

private:
    void requestStorePage(const QString &query, int pageNumber);
    QUrl resourceFileUrl(const QString &objectId) const;
    QUrl firstPageUrl(const QString &objectId) const;

    int m_page = 0;
    QPointer<QNetworkReply> m_listReply;
};
