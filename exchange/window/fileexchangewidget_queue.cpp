// FileExchangeWidget: the send and receive queues, from a request to the end of each transfer.
#include "exchange/window/fileexchangewidget.h"

#include "app/messages/notification.h"
#include "app/settings/settings.h"
#include "exchange/dropbox/queueitem.h"
#include "exchange/filepeerinfo.h"
#include "exchange/localexchange.h"
#include "exchange/window/queuerow.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDebug>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>

using namespace QueueRow;

// Returns the transfer record of a local row, or null for no row, another peer type, or a row that
// has not started. Callers use null to tell a waiting row from a running one. The peer type is
// checked first because the role holds an untyped pointer, which may be cast only where
// startPeerSend or the receiving side has stored a FilePeerInfo.
FilePeerInfo *FileExchangeWidget::recordOf(const QTreeWidgetItem *row)
{
    if (!row || row->data(TypeColumn, PeerTypeRole).toInt() != PT_LOCAL)
        return nullptr;
    return static_cast<FilePeerInfo *>(row->data(TypeColumn, RecordRole).value<void *>());
}

QList<QTreeWidgetItem *> FileExchangeWidget::selectedRows(QTreeWidget *tree) const
{
    // A copy of the selection, so callers can move or remove rows while they go through it.
    return tree->selectedItems();
}

// Tells whether a file is over the limit, and notifies the user if it is. Sizes are compared in
// bytes, and a file exactly as large as the limit passes.
bool FileExchangeWidget::isTooLarge(const QString &path) const
{
    // 0 is no limit. The limit is what this computer receives: the teacher's files to the class
    // go whatever its size, as the setting says.
    const qint64 limit = Settings::instance()->maxFileSize();
    if (limit <= 0 || m_sendsAsTeacher || QFileInfo(path).size() <= limit)
        return false;
    Notification::instance()->notify(Notification::Warning, tr("File exchange"), tr("Added file to big."));
    qDebug() << "FileExchange: warning, added file to large.";
    return true;
}

// Queues the files chosen on the send page. Each file goes through enqueueSend on its own, so 2
// files for 3 selected peers give 6 rows, in two groups of 3. The recipient check comes first,
// because enqueueSend would otherwise fall back on the request's address, which is empty here.
void FileExchangeWidget::addToQueue()
{
    if (m_chosenFiles.isEmpty())
        return;
    if (m_peerType == PT_LOCAL && m_peerList->selectedItems().isEmpty()) {
        qDebug() << "FileExchangeWidget: info select at least one peer";
        Notification::instance()->notify(Notification::Warning, tr("File exchange"),
                                         tr("Select at least one recipient to send file to"));
        return;
    }
    m_stackedWidget->setCurrentIndex(QueuePage);
    // The peer fields stay empty; enqueueSend fills them in for each selected recipient.
    UiFileInfo request(m_peerType, QString(), QString(), QString(), m_senderName, QStringList());
    for (const QString &path : qAsConst(m_chosenFiles)) {
        // One file over the limit is skipped with a notice, and the others are still queued.
        if (isTooLarge(path))
            continue;
        request.filePaths = QStringList{path};
        enqueueSend(request);
    }
    // Cleared so that a second click does not queue the same files again.
    m_chosenFiles.clear();
}

// Takes a request from elsewhere in the program. Without files it prepares the send page for that
// peer and leaves the choice to the user; with files it queues at once. The peer is selected
// first, because enqueueSend takes its recipients from the list and not from the request.
void FileExchangeWidget::addFileToQueue(UiFileInfo filePeerInfo)
{
    qDebug() << "++ addFileToQueue";
    filePeerInfo.print();
    m_chosenFiles.clear();
    updatePeerSelection(filePeerInfo.peerIp);
    if (filePeerInfo.filePaths.isEmpty()) {
        m_senderName = filePeerInfo.senderName;
        m_peerType = filePeerInfo.peerType;
        sendFileUiUpdate(m_peerType);
        m_stackedWidget->setCurrentIndex(SendPage);
        return;
    }
    // The checks look at the first path, which is also the one newSendItem puts into the row.
    const QString first = filePeerInfo.filePaths.first();
    if (!QFileInfo::exists(first)) {
        Notification::instance()->notify(
            Notification::Warning, tr("File exchange"),
            tr("Added file don't exist on local file system. Path: %1").arg(first));
        qDebug() << "FileExchange: error added file don't exists/";
        return;
    }
    if (isTooLarge(first))
        return;
    m_filePath->setText(first);
    m_chosenFiles = filePeerInfo.filePaths;
    enqueueSend(filePeerInfo);
}

// Selects the rows with this address and deselects the rest. An empty address keeps the present
// selection. An address that is not in the list clears it, and enqueueSend then uses the address
// in the request.
void FileExchangeWidget::updatePeerSelection(const QString &address)
{
    if (address.isEmpty()) {
        qDebug() << "FileExchangeWidget: info peer ip is empty.";
        return;
    }
    qDebug() << "++ updatePeerSelection" << address;
    for (int i = 0; i < m_peerList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_peerList->topLevelItem(i);
        row->setSelected(row->data(0, LocalExchange::PeerAddressRole).toString() == address);
    }
}

// Adds one row per selected recipient and then starts the queue. Rows for the same file get a
// common job number, so that the first one to start can take the others along. The request is
// passed by value, since its peer fields are overwritten for each recipient.
void FileExchangeWidget::enqueueSend(UiFileInfo request)
{
    const QList<QTreeWidgetItem *> recipients = m_peerList->selectedItems();
    const bool udp = Settings::instance()->fileExchangeUseUDP();
    if (recipients.isEmpty()) {
        qDebug() << "FileExchange: recipient list empty, adding using provided ip.";
        newSendItem(request);
    }
    for (QTreeWidgetItem *recipient : recipients) {
        request.peerIp = recipient->data(0, LocalExchange::PeerAddressRole).toString();
        request.peerId = recipient->data(0, LocalExchange::PeerIdRole).toString();
        request.peerName = recipient->text(0);
        QTreeWidgetItem *row = newSendItem(request);
        // UDP is used just for two or more recipients; a single one gets an ordinary connection
        // even when the setting is on.
        const bool withUdp = udp && recipients.size() > 1;
        if (!udp && recipients.size() > 1)
            row->setData(TypeColumn, TcpJobRole, m_tcpJobCounter);
        if (withUdp) {
            // The UDP settings are copied into the row now. Changing port, group or TTL afterwards
            // affects rows added later, not those already waiting.
            UdpInformation information;
            information.useUdp = true;
            information.useMulticast = Settings::instance()->fileExchangeUseMulticast();
            information.udpPort = quint16(m_udpPort->value());
            information.multicastGroup = m_multicastIp->text();
            information.udpJobId = m_udpJobCounter;
            information.multicastTtl = quint16(m_udpTtl->value());
            row->setData(TypeColumn, UdpRole, QVariant::fromValue(information));
        }
        qDebug() << "-- added to queue" << peerTypeName(request.peerType) << request.filePaths
                 << request.peerName << request.peerIp << request.peerId << request.senderName
                 << "using UDP:" << withUdp << "UDP group:" << m_udpJobCounter;
    }
    // The next file gets a new number. With TCP and 3 recipients at counter 0, the three rows
    // carry job 0 and the counter goes to 1. onFileSendToPeer sets both counters back when the
    // queue is empty.
    if (udp)
        ++m_udpJobCounter;
    else if (recipients.size() > 1)
        ++m_tcpJobCounter;
    // Starts after all rows are in the tree, because the first row looks there for the rest of its
    // job.
    startQueue();
}

// Makes a waiting row and adds it to the send queue, which then owns it. The row is the only store
// for the request until the transfer starts: startPeerSend reads the address from the tooltip and
// the path from the cell text, so neither is mere decoration.
QTreeWidgetItem *FileExchangeWidget::newSendItem(const UiFileInfo &request)
{
    auto *row = new QTreeWidgetItem;
    row->setData(TypeColumn, Qt::DecorationRole, peerTypeIcon(request.peerType));
    row->setData(TypeColumn, PeerTypeRole, request.peerType);
    row->setText(FileColumn, request.filePaths.value(0));
    if (request.peerType == PT_LOCAL) {
        row->setText(PeerColumn, request.peerName);
        row->setData(PeerColumn, SenderNameRole, request.senderName);
        row->setToolTip(PeerColumn, request.peerIp);
        row->setData(TypeColumn, RecipientIdRole, request.peerId);
        // An unchecked box leaves the role unset, and an invalid value later means that there is
        // no annotation. The due date works the same way.
        if (m_annotation->isChecked())
            row->setData(TypeColumn, AnnotationRole, m_annotationText->toHtml());
        if (m_dueDate->isChecked())
            row->setData(TypeColumn, DueDateRole, m_dueDateTime->dateTime());
    } else {
        row->setText(PeerColumn, peerTypeName(request.peerType));
    }
    row->setData(ProgressColumn, DoneRole, 0);
    row->setData(ProgressColumn, TotalRole, QFileInfo(request.filePaths.value(0)).size());
    row->setText(StatusColumn, tr("Queue"));
    m_sendQueue->addTopLevelItem(row);
    return row;
}

// Starts the row at the top if it is idle. It is called after every addition and removal in this
// queue, so it must be harmless to call while a transfer runs.
void FileExchangeWidget::startQueue()
{
    if (m_sendQueue->topLevelItemCount() == 0) {
        qDebug() << "FileExchange: all files send";
        return;
    }
    QTreeWidgetItem *first = m_sendQueue->topLevelItem(0);
    // A stored record marks a row as started. The rest of the queue waits until that row has been
    // removed.
    if (first->data(TypeColumn, RecordRole).isValid()) {
        qDebug() << "FileExchange: send job is active";
        return;
    }
    startSend(first);
}

void FileExchangeWidget::startSend(QTreeWidgetItem *row)
{
    const int type = row->data(TypeColumn, PeerTypeRole).toInt();
    switch (type) {
    case PT_LOCAL:
        startPeerSend(row, true);
        break;
    case PT_DROPBOX:
        startDropBoxSend(row);
        break;
    case PT_GOOGLE_DRIVE:
        qDebug() << "FileExchange: unsupported peer type GoogleDrive";
        break;
    case PT_ICLOUD:
        qDebug() << "FileExchange: unsupported peer type iCloud";
        break;
    default:
        qDebug() << "FileExchange: unknown peer type." << type;
        break;
    }
}

// Makes the transfer record from the row and hands it to the local exchange. startJob is true for
// the row that leads a job and false for those it takes along; otherwise each of these would
// search the queue for the job again.
void FileExchangeWidget::startPeerSend(QTreeWidgetItem *row, bool startJob)
{
    auto *record = new FilePeerInfo;
    record->peerName = row->text(PeerColumn);
    record->localName = row->data(PeerColumn, SenderNameRole).toString();
    record->peerIp = row->toolTip(PeerColumn);
    record->fileName = row->text(FileColumn);
    record->queueItem = row;
    const QVariant note = row->data(TypeColumn, AnnotationRole);
    const QVariant due = row->data(TypeColumn, DueDateRole);
    if (note.isValid())
        record->metaData.insert(QStringLiteral("M_Annotation"), note);
    if (due.isValid())
        record->metaData.insert(QStringLiteral("M_DueData"), due);
    const QVariant udp = row->data(TypeColumn, UdpRole);
    if (udp.isValid()) {
        const UdpInformation information = udp.value<UdpInformation>();
        record->setUdpInformation(information);
        // Counts the rows of this job that have not started. The present row is among them, as its
        // record is not stored yet. With 3 waiting rows the leader gets 3, and the two started
        // after it get 2 and 1.
        int waiting = 0;
        for (int i = 0; i < m_sendQueue->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *each = m_sendQueue->topLevelItem(i);
            const QVariant other = each->data(TypeColumn, UdpRole);
            if (each->data(TypeColumn, PeerTypeRole).toInt() == PT_LOCAL &&
                !each->data(TypeColumn, RecordRole).isValid() && other.isValid() &&
                other.value<UdpInformation>().udpJobId == information.udpJobId)
                ++waiting;
        }
        record->udpJobSize = waiting;
    }
    const QVariant tcpJob = row->data(TypeColumn, TcpJobRole);
    if (tcpJob.isValid())
        record->tcpJobId = tcpJob.toInt();
    // Stored before the signal, so that the row counts as started and recordOf finds the record
    // for whoever handles the signal. Storing it after the counting above keeps this row in the
    // count.
    row->setData(TypeColumn, RecordRole, QVariant::fromValue(static_cast<void *>(record)));
    // The record is still valid after this call even if the transfer ends at once, because
    // onFileSendToPeer, which deletes it, is reached through a queued connection.
    emit sendFileToLocalPeer(record);
    if (startJob && udp.isValid())
        startUdpJob(record->udpJobId);
    else if (startJob && tcpJob.isValid())
        startTcpJob(record->tcpJobId);
}

// The other recipients of the file go at once, each on its own connection: the file is read and
// compressed once for all of them, and nobody waits for a slower classmate's whole transfer.
void FileExchangeWidget::startTcpJob(int jobId)
{
    // The rows are collected first and started afterwards. Starting one stores its record, which
    // this filter tests, and emits a signal, so the tree is not searched while that goes on.
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < m_sendQueue->topLevelItemCount(); ++i) {
        QTreeWidgetItem *each = m_sendQueue->topLevelItem(i);
        const QVariant job = each->data(TypeColumn, TcpJobRole);
        if (each->data(TypeColumn, PeerTypeRole).toInt() == PT_LOCAL &&
            !each->data(TypeColumn, RecordRole).isValid() && job.isValid() && job.toInt() == jobId)
            rows.append(each);
    }
    // The leading row is not in the list, since it already has its record.
    for (QTreeWidgetItem *row : qAsConst(rows))
        startPeerSend(row, false);
}

// Does for a UDP job what startTcpJob does for a TCP job. The number is compared only among rows
// that carry UDP data, so a TCP job with the same number does not match.
void FileExchangeWidget::startUdpJob(int jobId)
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < m_sendQueue->topLevelItemCount(); ++i) {
        QTreeWidgetItem *each = m_sendQueue->topLevelItem(i);
        const QVariant udp = each->data(TypeColumn, UdpRole);
        if (each->data(TypeColumn, PeerTypeRole).toInt() == PT_LOCAL &&
            !each->data(TypeColumn, RecordRole).isValid() && udp.isValid() &&
            udp.value<UdpInformation>().udpJobId == jobId)
            rows.append(each);
    }
    for (QTreeWidgetItem *row : qAsConst(rows))
        startPeerSend(row, false);
}

// Adds a row for an incoming file and returns it; the receive queue owns it. Without a sender's
// name the column shows the kind of exchange instead, and no address is kept.
QTreeWidgetItem *FileExchangeWidget::addNewReceiveItem(int type, const QString &address, const QString &name,
                                                       const QString &fileName)
{
    qDebug() << "FileExchangeWidget::addNewReceiveItem(PeerType, QString, QString, QString)" << type
             << address << name << fileName;
    auto *row = new QTreeWidgetItem;
    row->setData(TypeColumn, Qt::DecorationRole, peerTypeIcon(type));
    row->setData(TypeColumn, PeerTypeRole, type);
    row->setText(FileColumn, fileName);
    if (!name.isEmpty()) {
        row->setText(PeerColumn, name);
        row->setToolTip(PeerColumn, address);
    } else {
        row->setText(PeerColumn, peerTypeName(type));
    }
    row->setData(ProgressColumn, DoneRole, 0);
    row->setText(StatusColumn, tr("Queue"));
    // Whether the file needs an answer is decided on arrival. Changing the setting later does not
    // alter rows that are already here.
    const bool waits = type == PT_LOCAL && m_requireConfirmation->isChecked();
    // Kept apart from the visible text, which is translated: "1" waits for an answer, "0" does
    // not. confirmReceive tests this value.
    row->setData(ConfirmColumn, ConfirmRole, waits ? QStringLiteral("1") : QStringLiteral("0"));
    row->setText(ConfirmColumn, waits ? tr("Confirm") : tr("Done"));
    m_receiveQueue->addTopLevelItem(row);
    return row;
}

// ---- the end of a transfer

void FileExchangeWidget::onFileSendToPeer(QTreeWidgetItem *item)
{
    qDebug() << "--- on file send" << static_cast<void *>(item);
    if (!item) {
        qDebug() << "FileExchange: send item not in queue";
        return;
    }
    // The pointer is merely compared with the rows in the tree. If the row is already gone the
    // index is -1, and the function returns without touching the item.
    const int index = m_sendQueue->indexOfTopLevelItem(item);
    if (index < 0 || !m_sendQueue->takeTopLevelItem(index)) {
        qDebug() << "FileExchange: unable to remove item from send queue.";
        return;
    }
    // Only a file that arrived whole is history.
    if (item->data(TypeColumn, SucceededRole).toBool())
        addHistoryEntry(item, true);
    // The record goes first, because recordOf reads the pointer to it from the row. Once out of
    // the tree, the row belongs to this function and has to be deleted too.
    delete recordOf(item);
    delete item;
    // No row with an old job number is left, so numbering can start again at 0 without mixing two
    // jobs.
    if (m_sendQueue->topLevelItemCount() == 0) {
        m_udpJobCounter = 0;
        m_tcpJobCounter = 0;
    }
    startQueue();
}

// The counterpart for the receive queue. There is no next row to start, as incoming transfers are
// not started from here.
void FileExchangeWidget::onFileReceivedFromPeer(QTreeWidgetItem *item)
{
    qDebug() << "FileExchangeWidget::onFileReceivedFromPeer(QTreeWidgetItem*)";
    qDebug() << "--- on file received" << static_cast<void *>(item);
    if (!item) {
        qDebug() << "FileExchange: receive item not in queue";
        return;
    }
    const int index = m_receiveQueue->indexOfTopLevelItem(item);
    if (index < 0 || !m_receiveQueue->takeTopLevelItem(index)) {
        qDebug() << "FileExchange: unable to remove item from receive queue.";
        return;
    }
    if (item->data(TypeColumn, SucceededRole).toBool())
        addHistoryEntry(item, false);
    delete recordOf(item);
    delete item;
    // Removing a row does not emit itemChanged, so the state is reported by hand. Otherwise the
    // end of the last transfer would go unnoticed.
    onReceiveQueueItemChanged();
}

// Drops a row that has not started, then lets the next one move up. No history entry is made.
void FileExchangeWidget::onFileSendAbort(QTreeWidgetItem *item)
{
    if (removeWaitingRow(item))
        startQueue();
}

// Removes and deletes a waiting row without starting another, which lets peerLeft remove several
// in turn. The row must have no transfer record, since none is freed here; callers check that
// first. Returns false if the row is not in the send queue.
bool FileExchangeWidget::removeWaitingRow(QTreeWidgetItem *item)
{
    qDebug() << "--- on file abort" << static_cast<void *>(item);
    if (!item) {
        qDebug() << "FileExchange: send item not in queue";
        return false;
    }
    const int index = m_sendQueue->indexOfTopLevelItem(item);
    if (index < 0 || !m_sendQueue->takeTopLevelItem(index)) {
        qDebug() << "FileExchange: unable to remove item from send queue.";
        return false;
    }
    delete item;
    return true;
}

// ---- the queue buttons

void FileExchangeWidget::sendAbort()
{
    // A running transfer is asked to abort and its row stays until the end of the transfer is
    // reported. A waiting row has nothing to stop and is removed at once.
    for (QTreeWidgetItem *row : selectedRows(m_sendQueue)) {
        if (row->data(TypeColumn, PeerTypeRole).toInt() == PT_DROPBOX) {
            qDebug() << "--- got DropBox item type";
            if (QueueItem *item = queueItemOf(row))
                item->abort();
            else
                onFileSendAbort(row);
            continue;
        }
        if (row->data(TypeColumn, PeerTypeRole).toInt() != PT_LOCAL)
            continue;
        qDebug() << "--- send abort, got P2P item type";
        if (FilePeerInfo *record = recordOf(row))
            record->abortTransfer();
        else
            onFileSendAbort(row);
    }
}

void FileExchangeWidget::receiveAbort()
{
    // Differs from sendAbort for rows without a transfer: these are logged and left in the queue.
    for (QTreeWidgetItem *row : selectedRows(m_receiveQueue)) {
        if (row->data(TypeColumn, PeerTypeRole).toInt() == PT_DROPBOX) {
            qDebug() << "--- got DropBox item type";
            if (QueueItem *item = queueItemOf(row))
                item->abort();
            else
                qDebug() << "FileExchangeWidget: error receive abort unable to determinequeue item.";
            continue;
        }
        if (row->data(TypeColumn, PeerTypeRole).toInt() != PT_LOCAL)
            continue;
        qDebug() << "--- got P2P item type";
        if (FilePeerInfo *record = recordOf(row))
            record->abortTransfer();
        else
            qDebug() << "FileExchangeWidget: error receive abort unable to determinepeer info item.";
    }
}

void FileExchangeWidget::sendPauseToggle()
{
    for (QTreeWidgetItem *row : selectedRows(m_sendQueue)) {
        // Waiting rows and rows of other peer types have no local record and are passed over.
        if (FilePeerInfo *record = recordOf(row))
            record->togglePause();
    }
}

// Moves the selected rows up by one. The position is looked up anew for each row, because earlier
// moves have shifted the rows. A row at the top ends the whole run.
void FileExchangeWidget::sendMoveUp()
{
    for (QTreeWidgetItem *row : selectedRows(m_sendQueue)) {
        const int i = m_sendQueue->indexOfTopLevelItem(row);
        if (i <= 0)
            return;
        m_sendQueue->takeTopLevelItem(i);
        m_sendQueue->insertTopLevelItem(i - 1, row);
        // Taking a row out loses its selection. It is restored so that the button can be pressed
        // again for the same row.
        row->setSelected(true);
    }
}

void FileExchangeWidget::sendMoveDown()
{
    for (QTreeWidgetItem *row : selectedRows(m_sendQueue)) {
        const int i = m_sendQueue->indexOfTopLevelItem(row);
        if (i + 1 >= m_sendQueue->topLevelItemCount())
            return;
        // After the row is taken out, those below move up by one, so i + 1 puts it just below its
        // former neighbour. With rows A B C and A at 0, B C remains and inserting at 1 gives B A
        // C.
        m_sendQueue->takeTopLevelItem(i);
        m_sendQueue->insertTopLevelItem(i + 1, row);
        row->setSelected(true);
    }
}

// Answers the selected files that still wait for the user. Rows that need no answer or already
// have one are passed over, so a mixed selection is fine.
void FileExchangeWidget::confirmReceive(bool accept)
{
    for (QTreeWidgetItem *row : selectedRows(m_receiveQueue)) {
        // A role that was never set reads as an empty string, which converts to 0 and so counts as
        // not waiting.
        if (row->data(TypeColumn, PeerTypeRole).toInt() != PT_LOCAL ||
            row->data(ConfirmColumn, ConfirmRole).toString().toInt() == 0)
            continue;
        FilePeerInfo *record = recordOf(row);
        if (!record) {
            qDebug() << "FileExchangeWidget: error receive confirmation unable to determine queue item.";
            continue;
        }
        // Marked as answered before the record is told, so the same row cannot be answered a
        // second time.
        row->setData(ConfirmColumn, ConfirmRole, QStringLiteral("0"));
        row->setText(ConfirmColumn, accept ? tr("Accepted") : tr("Rejected"));
        record->answerConfirmation(accept);
    }
}

void FileExchangeWidget::receiveAcceptFiles()
{
    confirmReceive(true);
}

void FileExchangeWidget::receiveRejectFiles()
{
    confirmReceive(false);
}

// Switches between the queues one above the other and side by side. The choice is not stored here.
void FileExchangeWidget::toggleQueueLayout()
{
    m_queueSplitter->setOrientation(m_queueSplitter->orientation() == Qt::Vertical ? Qt::Horizontal
                                                                                   : Qt::Vertical);
}

// Reports whether any file is in the receive queue. It runs on every change to a cell, progress
// included, so receivers of the signal get the same value many times over.
void FileExchangeWidget::onReceiveQueueItemChanged()
{
    const bool receiving = m_receiveQueue->topLevelItemCount() > 0;
    qDebug() << "FileExchangeWidget::onReceiveQueueItemChanged()" << receiving;
    emit receivingFiles(receiving);
}

// Clears the send queue of rows for a peer that has left. Running transfers are collected and
// aborted after the loop, while waiting rows are removed straight away. The order keeps the queue
// from moving on to another row for the same peer.
void FileExchangeWidget::peerLeft(QString peerId)
{
    qDebug() << "++ peerLeft" << peerId;
    QList<FilePeerInfo *> running;
    // Goes from the end, because removeWaitingRow takes rows out and would shift those after them.
    for (int i = m_sendQueue->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *row = m_sendQueue->topLevelItem(i);
        if (row->data(TypeColumn, PeerTypeRole).toInt() != PT_LOCAL ||
            row->data(TypeColumn, RecipientIdRole).toString() != peerId)
            continue;
        if (FilePeerInfo *record = recordOf(row))
            running.append(record);
        else
            removeWaitingRow(row);
    }
    // The rows waiting for the peer are gone before the next one starts.
    for (FilePeerInfo *record : qAsConst(running))
        record->abortTransfer();
    // If an aborted transfer is still at the top, this does nothing, and the queue goes on when
    // onFileSendToPeer removes that row. If just waiting rows were removed, it starts the new
    // first row.
    startQueue();
}
