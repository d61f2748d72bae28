/*
 * Ties one file transfer with a peer to its row in the window and to the handler that runs it.
 * Status, speed, progress and metadata go to the row through row(), which yields null without a
 * window, so those updates then do nothing. The user's answers, pauses and aborts go the other
 * way, to the handler. The transfer's end passes through finish, which reports the row once.
 */
#include "exchange/filepeerinfo.h"

#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/udp/fileexchangeudpmanager.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"
#include "exchange/wire/metadata.h"

#include <QDebug>
#include <QTreeWidgetItem>

using namespace QueueRow;

FilePeerInfo::FilePeerInfo() : window(FileExchangeWidget::instance()) {}

void FilePeerInfo::setStatusText(const QString &text)
{
    setColumnText(StatusColumn, text);
}

void FilePeerInfo::setColumnText(int column, const QString &text)
{
    if (QTreeWidgetItem *item = row())
        item->setText(column, text);
}

void FilePeerInfo::setPeerNameText()
{
    setColumnText(PeerColumn, peerName);
}

void FilePeerInfo::setProgress(qint64 done, qint64 total)
{
    QTreeWidgetItem *item = row();
    if (!item)
        return;
    item->setData(ProgressColumn, DoneRole, done);
    item->setData(ProgressColumn, TotalRole, total);
}

// Shows the bytes gained since the previous call: 5000 and then 8000 shows the size of 3000. It
// reads as a rate per second only if called once a second. lastBytes advances even without a row.
void FilePeerInfo::updateSpeed(qint64 bytes)
{
    if (QTreeWidgetItem *item = row())
        item->setText(ProgressColumn, FileExchangeWidget::formatSize(bytes - lastBytes));
    lastBytes = bytes;
}

void FilePeerInfo::updateMetaDataItem()
{
    QTreeWidgetItem *item = row();
    if (!item) {
        qDebug() << "FilePeerInfo: error updating file meta data on null Ui item";
        return;
    }
    // Only what holds a value: an empty role reads as no note or no due date.
    const QVariant note = metaData.value(MetaData::Annotation);
    const QVariant due = metaData.value(MetaData::DueDate);
    if (note.isValid())
        item->setData(TypeColumn, AnnotationRole, note);
    if (due.isValid())
        item->setData(TypeColumn, DueDateRole, due);
}

QTreeWidgetItem *FilePeerInfo::row() const
{
    // The row lives only as long as its window.
    return window ? queueItem : nullptr;
}

void FilePeerInfo::createReceiveItem()
{
    if (!window)
        return;
    queueItem = window->addNewReceiveItem(PT_LOCAL, peerIp, peerName, fileName);
    if (!queueItem) {
        qDebug() << "FilePeerInfo: error unable to create new Ui item on file confirmation request";
        return;
    }
    // The row stores the bare address of this object, so the pointer is good only while the object
    // stays alive in the same place.
    queueItem->setData(TypeColumn, RecordRole, QVariant::fromValue(static_cast<void *>(this)));
    print();
    // Brings up the queue page so that the new row can be seen; a window already visible keeps its
    // current page.
    if (!window->isVisible())
        window->showPage(FileExchangeWidget::QueuePage);
}

void FilePeerInfo::finish(bool succeeded, bool sent)
{
    if (!window || !queueItem)
        return;
    queueItem->setData(TypeColumn, SucceededRole, succeeded);
    QTreeWidgetItem *item = queueItem;
    // Cleared before the signal, so a second finish returns early and later updates no longer
    // reach a row that was handed over.
    queueItem = nullptr;
    if (sent)
        emit window->fileSendToPeer(item);
    else
        emit window->fileReceivedFromPeer(item);
}

void FilePeerInfo::emitSendDone(bool succeeded)
{
    finish(succeeded, true);
}

void FilePeerInfo::emitReceiveDone(bool succeeded)
{
    finish(succeeded, false);
}

bool FilePeerInfo::requiresConfirmation() const
{
    if (!window) {
        qDebug() << "FileExchange: error unable to determine if peer require confirmation";
        return false;
    }
    return window->isConfirmationRequired();
}

// A null value detaches the handler; the three commands below then do nothing.
void FilePeerInfo::setHandler(MessageHandlerFileExchange *value)
{
    handler = value;
}

void FilePeerInfo::answerConfirmation(bool accepted)
{
    if (handler)
        handler->answerConfirmation(accepted);
}

void FilePeerInfo::togglePause()
{
    if (handler)
        handler->togglePause();
}

void FilePeerInfo::abortTransfer()
{
    if (handler)
        handler->abortConnection();
}

// Copied field by field, so a new field of UdpInformation needs its own line here.
void FilePeerInfo::setUdpInformation(const UdpInformation &information)
{
    useUdp = information.useUdp;
    useMulticast = information.useMulticast;
    udpPort = information.udpPort;
    multicastGroup = information.multicastGroup;
    udpJobId = information.udpJobId;
    multicastTtl = information.multicastTtl;
}

void FilePeerInfo::print() const
{
    // Prints the stored row pointer as a plain address without following it, so it can be called
    // whether or not the row still exists.
    qDebug() << "\tFile Peer Info:"
             << "peer Ip:" << peerIp << "peer Name:" << peerName << "sender peer Name:" << localName
             << "file Name:" << fileName << "ui item ptr:" << static_cast<const void *>(queueItem)
             << "ui ptr null:" << (queueItem == nullptr) << "metadata:" << metaData;
}
