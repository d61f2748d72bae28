#pragma once

#include "resources/cloud/googledrive/googledrivetokenfile.h"

#include <QMap>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QStringList>

class QFile;
class QNetworkAccessManager;
class OAuth2Google;

namespace PellanGoogleDrive {

struct FileEntry
{
    QString id;
    QString name;
    QString mimeType;
    // First the remote thumbnail or icon link, then the local thumbnail file (or empty).
    QString thumbnail;
    QString originalFilename;
};

struct ExportFormat
{
    QString googleMimeType;
    QString exportMimeType;
    QString extension;
};

// A small client of the Drive v3 interface: one folder at a time (entered by name, ".." goes
// back), each file's details and thumbnail fetched into the temp folder, one download at a time
// (Google's own documents exported to the matching Office format), and the OAuth tokens kept in
// the token file.
class GoogleDrive : public QObject
{
    Q_OBJECT
public:
    enum State {
        Idle = 0,
        Listing = 3,
        Searching = 4,
        RetryingContent = 5,
        RetryingDownload = 6,
        FetchingDetails = 7,
        FetchingThumbnails = 8,
        Downloading = 9
    };
    enum Error {
        DirectoryNotFound = 0,
        RetryLimitReached = 1,
        ParseError = 2,
        FileNotFound = 3,
        DownloadError = 4,
        FileOpenError = 5,
        // A listing or search answered with a status that lists nothing.
        RequestFailed = 6
    };
    Q_ENUM(Error)

    explicit GoogleDrive(QObject *parent = nullptr);
    ~GoogleDrive() override;

    void setCredentials(const QString &clientId, const QString &clientSecret, const QString &redirectUri);
    void setTokenFile(const QString &path);
    void setTempPath(const QString &path);
    void login();
    void logout();
    QStringList dirNames() const;
    QList<FileEntry> files() const { return m_files.values(); }

    int state() const { return m_state; }
    TokenRecord tokens() const { return m_tokens; }
    OAuth2Google *oauth() const { return m_oauth; }
    QString filesEndpoint() const;
    QString downloadEndpoint() const;

public slots:
    void clearToken();
    void authorize(const QString &authCode = QString());
    void fetchDirectory(const QString &dir = QString());
    void fetchThumbnails();
    void downloadFile(const QString &name, const QString &fullName = QString());
    void downloadFileByID(const QString &fileID);
    void search(const QString &query);
    // Stops the running download; its partial file is removed.
    void cancelDownload();

signals:
    void authCodeRequired(const QString &authUrl);
    void authorized();
    void authFailed();
    void contentReady();
    void thumbnailsReady();
    void error(PellanGoogleDrive::GoogleDrive::Error err);
    void fileDownloaded(const QString &localName, bool result);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private slots:
    void networkReplyFinished();
    void networkReplyError(QNetworkReply *reply, QNetworkReply::NetworkError code);
    void fileDownloadProgress(qint64 bytesRead, qint64 bytesTotal);
    void dataReceived(QNetworkReply *reply);
    void tokensReceived(const QString &accessToken, const QString &refreshToken, const QTime &expiryTime);
    void authComplete();
    void tokenExpired();

private:
    void readTokens();
    void writeTokens();
    void requestPage();
    void sendKeptRequest();
    void watch(QNetworkReply *reply);
    void pageReply(QNetworkReply *reply);
    void parsePage(const QByteArray &body);
    // A 400 or 401: one token refresh and the same request again, or the end.
    void retryOrGiveUp(int waitingState);
    void startDetails();
    void sendDetails(const QString &id);
    void detailsReply(QNetworkReply *reply);
    void handleThumbnail(const QString &id);
    void thumbnailReply(QNetworkReply *reply);
    void nextThumbnail();
    void downloadReply(QNetworkReply *reply);
    void followRedirect(QNetworkReply *reply);
    void failDownload(QNetworkReply *reply);
    void dropOpenFile(QNetworkReply *reply, bool removeFile);

    int m_state = Idle;
    OAuth2Google *m_oauth = nullptr;
    QStringList m_folderNames;
    QStringList m_folderIds;
    QString m_searchQuery;
    QNetworkAccessManager *m_network = nullptr;
    QMap<QString, FileEntry> m_files;
    QMap<QString, QString> m_folders;
    QString m_tokenFilePath = QStringLiteral("googledrive.token");
    TokenRecord m_tokens;
    QString m_downloadId;
    QNetworkRequest m_request;
    qint8 m_retry = 0;
    QString m_pageToken;
    QString m_tempPath;
    QStringList m_queue;
    QMap<QNetworkReply *, QString> m_pending;
    QMap<QNetworkReply *, QFile *> m_openFiles;
    QString m_finalName;
    QMap<QString, ExportFormat> m_exports;
    // Bounds on what one listing may take.
    int m_pagesRead = 0;
    // The running download's reply, its redirects followed and whether its failure was told.
    QNetworkReply *m_downloadReply = nullptr;
    int m_redirects = 0;
    bool m_downloadFailureTold = false;
};

} // namespace PellanGoogleDrive
