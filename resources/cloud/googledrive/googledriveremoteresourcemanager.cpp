/*
 * Connects an asynchronous Drive client to the paged cache of the resource bank, so calls start
 * work and client signals finish it. For a listing, loadDir notes the folder, fetchMissingCache
 * asks the client for it, contentReady fills the cache and thumbnailsReady completes the page.
 * Sign-in passes through a panel whose signals lead to the browser and back to the client. A
 * download lives as long as its entries in m_downloadConnections, and an empty list means that
 * none is running.
 */
#include "resources/cloud/googledrive/googledriveremoteresourcemanager.h"

#include "app/settings/settings.h"
#include "resources/cloud/googledrive/googledriveauthwidget.h"

#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

using PellanGoogleDrive::GoogleDrive;

GoogleDriveRemoteResourceManager::GoogleDriveRemoteResourceManager(QObject *parent)
    : RemoteResourceManager(parent)
{
    m_requiresSignIn = true;
    Settings *settings = Settings::instance();
    m_drive = new GoogleDrive(this);
    // With the out-of-band redirect the provider shows the code on a page for the user to copy,
    // which is why the panel needs a field for it.
    m_drive->setCredentials(settings->googleClientId(), settings->googleClientSecret(),
                            QStringLiteral("urn:ietf:wg:oauth:2.0:oob"));
    m_drive->setTokenFile(settings->settingsPath() + QStringLiteral("googledrive.token"));
    m_drive->setTempPath(settings->tempPath());

    connect(m_drive, &GoogleDrive::contentReady, this, &GoogleDriveRemoteResourceManager::contentReady);
    connect(m_drive, &GoogleDrive::thumbnailsReady, this, &GoogleDriveRemoteResourceManager::thumbnailsReady);
    // Connected before any download adds downloadError to the same signal. Qt calls slots in
    // connection order, so listingFailed still finds the download's connections in place and stays
    // quiet.
    connect(m_drive, &GoogleDrive::error, this, &GoogleDriveRemoteResourceManager::listingFailed);
    connect(m_drive, &GoogleDrive::authCodeRequired, this, [this](const QString &address) {
        // Kept for later, since the browser opens only when the user accepts in the panel.
        m_consentAddress = address;
        GoogleDriveAuthWidget *shown = panel();
        // A panel left over from an earlier attempt may still be at the code step, so it is put
        // back to the first one.
        shown->setCodeEntry(false);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            shown->move(screen->availableGeometry().center() - shown->rect().center());
        shown->show();
        shown->raise();
    });
    // The sign-in connection is left in place here, and the next signIn reuses it.
    connect(m_drive, &GoogleDrive::authFailed, this, [this] {
        m_drive->clearToken();
        if (m_panel)
            m_panel->hide();
        emit authorizationFailed();
    });
}

// Creates the panel on the first call and returns the same one afterwards, so its signals are
// connected once.
GoogleDriveAuthWidget *GoogleDriveRemoteResourceManager::panel()
{
    if (m_panel)
        return m_panel;
    // Without a parent it is a window of its own, and the destructor has to delete it.
    m_panel = new GoogleDriveAuthWidget;
    connect(m_panel, &GoogleDriveAuthWidget::cancelled, m_panel, &QWidget::hide);
    connect(m_panel, &GoogleDriveAuthWidget::accepted, this, [this] {
        m_panel->setCodeEntry(true);
        QDesktopServices::openUrl(QUrl(m_consentAddress));
    });
    connect(m_panel, &GoogleDriveAuthWidget::authCodeReceived, m_drive, &GoogleDrive::authorize);
    return m_panel;
}

GoogleDriveRemoteResourceManager::~GoogleDriveRemoteResourceManager()
{
    // Deleted here and not left to the QObject parent, so the client goes while the members its
    // slots use still exist.
    delete m_drive;
    m_drive = nullptr;
    delete m_panel;
}

QString GoogleDriveRemoteResourceManager::cachedFilePath(const QString &url, const QString &fileName,
                                                         bool withTempDir) const
{
    Q_UNUSED(url)
    Q_UNUSED(fileName)
    Q_UNUSED(withTempDir)
    return QString();
}

void GoogleDriveRemoteResourceManager::loadDir(const QString &dir, int pageSize)
{
    reset();
    m_currentDir = dir;
    requestPagedResults(0, pageSize);
}

// Asks for the whole folder, with no page bounds; the answer arrives in contentReady.
void GoogleDriveRemoteResourceManager::fetchMissingCache()
{
    m_drive->fetchDirectory(m_currentDir);
}

// Rebuilds the cache from the client's list, then asks for thumbnails. The page is not complete
// yet: finalizePagedRequest waits for thumbnailsReady.
void GoogleDriveRemoteResourceManager::contentReady()
{
    m_directories = m_drive->dirNames();
    clearCache();
    for (const PellanGoogleDrive::FileEntry &entry : m_drive->files()) {
        RemoteResource resource;
        // This holds the Drive file id, not an address: thumbnailsReady matches on it, and
        // downloadFile hands its url to downloadFileByID.
        resource.url = entry.id;
        resource.iconPath = entry.thumbnail;
        resource.title = entry.name;
        appendToCache(resource);
    }
    setSearchResultsCount(cache().size());
    emit dirsLoaded(m_directories);
    m_drive->fetchThumbnails();
}

void GoogleDriveRemoteResourceManager::thumbnailsReady()
{
    const QList<PellanGoogleDrive::FileEntry> files = m_drive->files();
    RemoteResourcesVector &records = cacheRecords();
    for (const PellanGoogleDrive::FileEntry &entry : files) {
        // Matched by id and not by position; the scan goes on after a match, so records sharing an
        // id all get the thumbnail.
        for (RemoteResource &record : records) {
            if (record.url == entry.id)
                record.iconPath = entry.thumbnail;
        }
    }
    finalizePagedRequest();
}

void GoogleDriveRemoteResourceManager::listingFailed(GoogleDrive::Error err)
{
    // A download's failure is its own; a listing that ends without a page says so to the bank.
    if (!m_downloadConnections.isEmpty())
        return;
    if (err == GoogleDrive::RetryLimitReached || err == GoogleDrive::ParseError ||
        err == GoogleDrive::RequestFailed)
        emit searchError(tr("Google Drive could not list this folder."));
}

void GoogleDriveRemoteResourceManager::signIn()
{
    // Connected once however often signIn is called, and before login, so an authorized signal
    // emitted during that call is not missed.
    if (!m_signInConnection)
        m_signInConnection = connect(m_drive, &GoogleDrive::authorized, this,
                                     &GoogleDriveRemoteResourceManager::signInComplete);
    m_drive->login();
}

void GoogleDriveRemoteResourceManager::signInComplete()
{
    if (m_panel)
        m_panel->hide();
    // Ends the one-time connection, so an authorized signal outside a sign-in does not emit
    // signedIn.
    disconnect(m_signInConnection);
    m_signInConnection = QMetaObject::Connection();
    emit signedIn();
}

void GoogleDriveRemoteResourceManager::signOut()
{
    m_drive->logout();
}

void GoogleDriveRemoteResourceManager::downloadFile(const QString &url, const QString &fileName,
                                                    RemoteResourceManager::DownloadType downloadType)
{
    Q_UNUSED(fileName)
    Q_UNUSED(downloadType)
    qDebug() << "Downloading file " << url;
    // Drops the connections of a previous download first; otherwise each signal would be delivered
    // once per download started.
    endDownload();
    m_downloadUrl = url;
    m_downloadConnections = {
        connect(m_drive, &GoogleDrive::downloadProgress, this, &RemoteResourceManager::downloadProgress),
        connect(m_drive, &GoogleDrive::fileDownloaded, this, &GoogleDriveRemoteResourceManager::downloadDone),
        connect(m_drive, &GoogleDrive::error, this, &GoogleDriveRemoteResourceManager::downloadError)};
    m_drive->downloadFileByID(url);
}

void GoogleDriveRemoteResourceManager::cancelDownload(const QString &url)
{
    // A cancel for another file, or with no download running, changes nothing and emits nothing.
    if (m_downloadConnections.isEmpty() || url != m_downloadUrl)
        return;
    m_drive->cancelDownload();
    endDownload();
    emit downloadFailed();
}

void GoogleDriveRemoteResourceManager::downloadDone(const QString &path, bool result)
{
    qDebug() << "Downloaded: " << path << "[" << result << "]";
    // Done before the signal, so a listener that starts the next download from it does not have
    // the new connections removed.
    endDownload();
    emit downloadComplete(path, result);
}

void GoogleDriveRemoteResourceManager::downloadError()
{
    endDownload();
    emit downloadFailed();
}

void GoogleDriveRemoteResourceManager::endDownload()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_downloadConnections))
        disconnect(connection);
    m_downloadConnections.clear();
    m_downloadUrl.clear();
}
