// ViewController: items of a remote source dropped on the board, downloaded under a progress box
// and inserted where they were dropped; objects the resource bank placed, recorded.
#include "board/viewcontroller.h"

#include "app/messages/notification.h"
#include "app/services/usermessage.h"
#include "board/remoteitemhook.h"

#include <QDebug>
#include <QUrl>
#include <QWidget>

// Fetches a dropped item from its remote source and inserts the file at the drop point. The drop
// is remembered in members, since the answer comes later by signal: onResourceDownloaded,
// onResourceDownloadFailed or cancelResourceDownload then ends the download. Each of them cuts the
// connections, removes the box and clears the source.
void ViewController::loadDroppedResource(const QString &text, const QPointF &at)
{
    qDebug() << "Processing dropped item: " << text;
    // The members hold the position, item and path of one download, so a drop made while the box
    // is up is turned away before it can overwrite them.
    if (_downloadBox) {
        UserMessage::post(tr("A resource is still loading. Drop the next one when it is on the board."));
        return;
    }
    // Four characters name the source, the fifth is skipped unchecked and the rest is the address:
    // "abcd:item7" gives "abcd" and "item7". A text of five characters or fewer leaves the address
    // empty and ends in the error below.
    const QString sourceId = text.left(4);
    const QString address = text.mid(5);
    QObject *source = RemoteItemHook::source(sourceId);
    if (!source || address.isEmpty()) {
        qDebug() << "ViewController: no resource source" << sourceId;
        Notification::instance()->notify(1, tr("Error"), tr("Downloading resource failed"));
        return;
    }
    _dropPosition = at;
    _downloadSource = source;
    _downloadItem = address;
    // Only this item's file is inserted: the source also tells the end of its other downloads.
    QMetaObject::invokeMethod(source, "cachedFilePath", Q_RETURN_ARG(QString, _downloadPath),
                              Q_ARG(QString, address), Q_ARG(QString, QString()), Q_ARG(bool, true));
    auto *owner = qobject_cast<QWidget *>(parent());
    QWidget *box = RemoteItemHook::progressBox(owner, source, tr("Loading resource item"));
    _downloadBox = box;
    connect(source, SIGNAL(downloadComplete(QString, bool)), this, SLOT(onResourceDownloaded(QString, bool)));
    connect(source, SIGNAL(downloadFailed()), this, SLOT(onResourceDownloadFailed()));
    if (box) {
        connect(box, SIGNAL(cancelled()), this, SLOT(cancelResourceDownload()));
        connect(box, SIGNAL(closed()), this, SLOT(cancelResourceDownload()));
        box->setWindowModality(Qt::WindowModal);
        if (owner)
            box->move(owner->rect().center() - box->rect().center());
        box->show();
        box->raise();
    }
    // Started last, so that an answer given during this very call already finds the connections
    // and the box in place.
    QMetaObject::invokeMethod(source, "downloadFile", Q_ARG(QString, address));
}

// Runs before the box is hidden, so nothing the box emits on its way out can reach
// cancelResourceDownload.
void ViewController::disconnectResourceDownload()
{
    if (_downloadSource) {
        disconnect(_downloadSource, SIGNAL(downloadComplete(QString, bool)), this,
                   SLOT(onResourceDownloaded(QString, bool)));
        disconnect(_downloadSource, SIGNAL(downloadFailed()), this, SLOT(onResourceDownloadFailed()));
        if (_downloadBox)
            disconnect(_downloadSource, nullptr, _downloadBox, nullptr);
    }
    if (_downloadBox)
        disconnect(_downloadBox, nullptr, this, nullptr);
}

void ViewController::onResourceDownloaded(const QString &fileName, bool ok)
{
    // A different file leaves the connections and the box untouched, and the wait goes on. With no
    // cached path known, the first file reported is taken.
    if (!_downloadPath.isEmpty() && fileName != _downloadPath)
        return;
    qDebug() << "Resource downloaded";
    disconnectResourceDownload();
    removeDownloadProgress();
    _downloadSource.clear();
    if (ok)
        addDroppedFiles(_dropPosition, QUrl::fromLocalFile(fileName).toString());
}

void ViewController::onResourceDownloadFailed()
{
    qDebug() << "Download error";
    disconnectResourceDownload();
    removeDownloadProgress();
    _downloadSource.clear();
    Notification::instance()->notify(1, tr("Error"), tr("Downloading resource failed"));
}

// The connections go first: a failure the source reports in answer to cancelDownload would
// otherwise show the user an error for their own cancel. The source is cleared only after that
// call, which still needs it.
void ViewController::cancelResourceDownload()
{
    disconnectResourceDownload();
    if (_downloadSource)
        QMetaObject::invokeMethod(_downloadSource, "cancelDownload", Q_ARG(QString, _downloadItem));
    _downloadSource.clear();
    removeDownloadProgress();
}

void ViewController::removeDownloadProgress()
{
    qDebug() << "Removing progress bar...";
    if (!_downloadBox)
        return;
    _downloadBox->hide();
    // Deletion waits for the event loop because this can run inside the box's own cancelled or
    // closed signal. Clearing the pointer lets the next drop through.
    _downloadBox->deleteLater();
    _downloadBox.clear();
}

void ViewController::recordAddedObjects(const BObjectList &objects)
{
    if (objects.isEmpty())
        return;
    requestObjectPropertiesChanged(objects);
}
