/*
 * Links the file exchange window to the Dropbox client. Window signals arrive here as slots, while
 * the client's token and error signals are passed on to the handlers of DropBoxCommon. Account
 * information opens the top folder; from then on each folder change goes through enterDir and
 * requestCurrentFolder, and the reply fills the list in metadataReceived. Transfers become
 * QueueItem objects that are handed to the job queue. The folder stack and m_metadataMode are the
 * shared state: they decide what is requested and how a reply is read.
 */
#include "exchange/dropbox/dropbox.h"

#include "app/settings/settings.h"
#include "classroom/peertype.h"
#include "exchange/dropbox/dropboxjobqueue.h"
#include "exchange/dropbox/queueitem.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"
#include "resources/cloud/cloudnames.h"
#include "resources/cloud/dropbox/qdropboxaccount.h"
#include "resources/cloud/dropbox/qdropboxfileinfo.h"

#include <QDebug>
#include <QTimer>
#include <QTreeWidgetItem>

DropBox::DropBox(FileExchangeWidget *window, QObject *parent)
    : QObject(parent), DropBoxCommon(), m_window(window), m_queue(new DropBoxJobQueue(this))
{
    m_metadataMode = NoMetadataRequest;
    connect(m_window, &FileExchangeWidget::fileDoubleClicked, this, &DropBox::fileDoubleClicked);
    connect(m_window, &FileExchangeWidget::clickedParentDir, this, &DropBox::parentDirClicked);
    connect(m_window, &FileExchangeWidget::signIntoDropBox, this, &DropBox::signin);
    connect(m_window, &FileExchangeWidget::signOutFromDropBox, this, &DropBox::signout);
    connect(m_window, &FileExchangeWidget::sendFileToDropBox, this, &DropBox::uploadFile);
    connect(m_client, &QDropbox::requestTokenFinished, this, &DropBox::requestTokenFinished);
    connect(m_client, &QDropbox::accessTokenFinished, this, &DropBox::accessTokenFinished);
    connect(m_client, &QDropbox::tokenExpired, this, &DropBox::tokenExpired);
    connect(m_client, &QDropbox::accountInfoReceived, this, &DropBox::accountInfoReceived);
    connect(m_client, &QDropbox::errorOccured, this, &DropBox::errorOccured);
    connect(m_client, &QDropbox::metadataReceived, this, &DropBox::metadataReceived);
    // Automatic sign-in needs both halves of a stored token. The timer is bound to this object, so
    // nothing fires if the page is destroyed within that second.
    if (Settings::instance()->dropboxAutoLogin() && !m_token.isEmpty() && !m_tokenSecret.isEmpty())
        QTimer::singleShot(1000, this, &DropBox::autologIn);
}

// Bases are destroyed in reverse order, DropBoxCommon before QObject. Left to the parent-child
// cleanup, the queue would still exist after the DropBoxCommon part had gone.
DropBox::~DropBox()
{
    // The transfers end before the client they use.
    delete m_queue;
    m_queue = nullptr;
}

void DropBox::signin(const QString &email, const QString &password, bool saveAuth)
{
    DropBoxCommon::signIn(email, password, saveAuth);
}

void DropBox::signout()
{
    DropBoxCommon::signOut();
}

void DropBox::autologIn()
{
    DropBoxCommon::autoLogin();
}

void DropBox::requestTokenFinished(const QString &token, const QString &secret)
{
    handleRequestTokenFinished(token, secret);
}

void DropBox::accessTokenFinished(const QString &token, const QString &secret)
{
    handleAccessTokenFinished(token, secret);
}

void DropBox::tokenExpired()
{
    handleTokenExpired();
}

void DropBox::tokenChanged(const QString &token, const QString &secret)
{
    handleTokenChanged(token, secret);
}

void DropBox::errorOccured(QDropbox::Error errorCode)
{
    handleError(errorCode);
}

// The stack is emptied before enterDir, because currentPath must name the top folder by the time
// requestCurrentFolder asks for it.
void DropBox::accountInfoReceived(const QString &accountJson)
{
    m_window->showAccountInfo(QDropboxAccount(accountJson));
    // A new sign-in starts at the top.
    m_dirStack.clear();
    m_window->addPathItem(QStringLiteral("dropbox"));
    enterDir(QStringLiteral("dropbox"));
    requestCurrentFolder();
}

void DropBox::requestCurrentFolder()
{
    // The mode is set before the request, since metadataReceived tells replies apart by this field
    // alone.
    m_metadataMode = FolderListing;
    m_client->requestMetadata(currentPath(), false);
}

void DropBox::metadataReceived(const QString &metadata)
{
    switch (m_metadataMode) {
    case FolderListing:
        listDirectory(metadata);
        break;
    case FileChosen:
        break;
    default:
        qDebug() << "DropBox: received metadata for invalid state:" << metadata.left(200);
        break;
    }
}

void DropBox::listDirectory(const QString &metadata)
{
    const QDropboxFileInfo info(metadata);
    if (!info.isDir())
        qDebug() << "DropBox: directory " << info.path() << " not found";
    const QList<QDropboxFileInfo> contents = info.contents();
    if (contents.isEmpty())
        qDebug() << "DropBox: directory content info is empty.";
    // The old list goes even when the reply holds no entries, so an empty folder shows as empty.
    m_window->clearRemoteFileList();
    for (const QDropboxFileInfo &entry : contents) {
        // The last section of the path is the name: "/docs/a.txt" gives "a.txt", while "/docs/"
        // gives an empty name and is skipped below.
        const QString name = entry.path().section(QLatin1Char('/'), -1);
        // A name from the server becomes one file name here, never a path.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        m_window->addRemoteFileItem(entry.size(), name, entry.isDir());
    }
}

void DropBox::fileDoubleClicked(const QModelIndex &index)
{
    QTreeWidgetItem *row = m_window->remoteFileItem(index);
    if (!row) {
        qDebug() << "DropBox: unable to get item";
        return;
    }
    const QString name = row->text(1);
    // Column 1 holds the name as text and, under UserRole, whether the entry is a folder.
    if (row->data(1, Qt::UserRole).toBool()) {
        // A folder already on the stack would take the listing back up to it.
        if (m_dirStack.contains(name))
            return;
        m_window->addPathItem(name);
        enterDir(name);
        requestCurrentFolder();
        return;
    }
    // Metadata that arrives in this mode is dropped; the next requestCurrentFolder switches back
    // to FolderListing.
    m_metadataMode = FileChosen;
    downloadFile(name);
}

void DropBox::parentDirClicked(const QString &path)
{
    enterDir(path);
    requestCurrentFolder();
}

void DropBox::downloadFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // Only the local name goes through safeComponent. The remote path below keeps the name as
    // listed, because it has to match the entry on the server.
    const QString localName = CloudNames::safeComponent(path);
    QTreeWidgetItem *row = m_window->addNewReceiveItem(PT_DROPBOX, QString(), QString(), localName);
    auto *item = new QueueItem;
    item->remotePath = QueueItem::withSlash(currentPath()) + path;
    item->localPath = QueueItem::withSlash(Settings::instance()->dropboxSavePath()) + localName;
    item->download = true;
    item->overwrite = Settings::instance()->dbOverwriteFile();
    item->treeItem = row;
    item->api = m_client;
    // Set before enqueue, which may start the job at once and write a newer status.
    item->setStatusText(tr("Queue"));
    if (row)
        row->setData(QueueRow::TypeColumn, QueueRow::RecordRole,
                     QVariant::fromValue(static_cast<void *>(item)));
    // This must stay the last step. On an idle queue the transfer starts inside this call, and a
    // failure there already clears the row's record. The queue owns the item from here on.
    m_queue->enqueue(item);
}

void DropBox::uploadFile(QueueItem *queueItem)
{
    if (!queueItem || queueItem->localPath.isEmpty())
        return;
    queueItem->api = m_client;
    // Only the folder is stored, as it is open at this moment; startUpload adds the file name.
    // Changing folders later does not redirect a queued upload.
    queueItem->remotePath = currentPath();
    m_queue->enqueue(queueItem);
}
