// MessageHandlerFileExchange: the receiving side, from the sender's introduction to the file
// under its final name.
#include "exchange/transfer/messagehandlerfileexchange.h"

#include "app/messages/notification.h"
#include "app/services/diskutils.h"
#include "app/settings/settings.h"
#include "exchange/connection/peerpolicy.h"
#include "exchange/filepeerinfo.h"
#include "exchange/transfer/receivedfile.h"
#include "exchange/transfer/savename.h"
#include "exchange/udp/fileexchangeudpmanager.h"
#include "exchange/udp/udpdatagram.h"
#include "exchange/window/queuerow.h"
#include "exchange/wire/configconnection.h"
#include "exchange/wire/filedigest.h"
#include "exchange/wire/metadata.h"

#include <QAbstractSocket>
#include <QDebug>
#include <QFileInfo>
#include <QHostAddress>
#include <QTreeWidgetItem>

// Prepares the peer info, takes the UDP path if asked to, and answers with this side's handshake.
// It leaves the status at TS_NEGOTIATING, the only one in which onFileInfo accepts an
// announcement.
void MessageHandlerFileExchange::onConfigRequest(const QByteArray &data)
{
    if (m_isSender) {
        qDebug() << "MHFE: a connection request on a connection that sends is ignored";
        return;
    }
    if (m_received)
        return protocolError("MHFE: a connection request in the middle of a transfer");
    ConfigConnection request;
    QDataStream in(data);
    FileExchangeWire::prepare(in);
    readConfigConnection(in, request);
    // QDataStream keeps its first read error, so one check after the last field covers all of
    // them. Nothing from the request is used before it.
    if (in.status() != QDataStream::Ok)
        return protocolError("MHFE: the connection request is damaged");
    // A peer info made here belongs to this handler until onFileInfo gives it a queue row. One
    // that already exists is reused and its ownership left as it is.
    if (!m_peerInfo) {
        m_peerInfo = new FilePeerInfo;
        m_ownsPeerInfo = true;
        m_peerInfo->setHandler(this);
        m_peerInfo->peerIp = m_socket->peerAddress().toString();
    }
    // The class's name for the computer, not the one the sender gives itself.
    const QString known = m_policy ? m_policy->nameOf(m_socket->peerAddress()) : QString();
    m_peerInfo->peerName = known.isEmpty() ? request.senderName : known;
    m_peerInfo->localName = request.recipientName;
    // Whoever connects may claim to be the teacher; the class says who is.
    m_peerInfo->senderIsTeacher = m_policy && m_policy->isTeacher(m_socket->peerAddress());
    if (request.acceptanceRequired == 0 && !m_peerInfo->senderIsTeacher)
        qDebug() << "MHFE: a sender that is not the class's teacher asks to be accepted without asking";
    m_peerInfo->setPeerNameText();
    // Has to come before the reply: on a refused UDP request the transfer is already ended, and a
    // reply would invite the sender to announce its file.
    if (request.useUdp && !takeUdpPath(request))
        return;
    setStatus(TS_NEGOTIATING);
    qDebug() << "MHFileExchange: warning local or remote peer name empty";
    restartIdleTimer();

    // onConfigReply on the sending side checks this handshake, and a sender that is not the
    // teacher adopts the speed limit sent here.
    ConfigConnection reply;
    reply.handshake = FileExchangeWire::handshakeText();
    reply.speedLimit = m_speedLimit;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    FileExchangeWire::prepare(out);
    writeConfigConnection(out, reply);
    sendMessage(Message(REC_ConfigConnection, bytes));
}

// On false the transfer has already been failed and ended, so the caller must only return.
bool MessageHandlerFileExchange::takeUdpPath(const ConfigConnection &request)
{
    // Without the job's key nothing tells the sender's datagrams from anybody's: such a sender
    // is told so, and nothing is received.
    const QByteArray key = QByteArray::fromBase64(request.handshake);
    if (!UdpDatagram::isKey(key)) {
        qDebug() << "MHFE: a request for the UDP path without the key of its datagrams is refused";
        failTransfer(tr("Unable to receive the file over UDP."));
        endTransfer(false);
        return false;
    }
    UdpInformation udp;
    udp.useUdp = true;
    udp.useMulticast = request.useMulticast;
    udp.udpPort = request.udpPort;
    udp.multicastGroup = request.multicastGroup;
    m_peerInfo->setUdpInformation(udp);
    // A manager that the peer info brings along wins over one this handler already has. A new one
    // is made only when neither exists.
    if (m_peerInfo->udpManager)
        m_udpManager = m_peerInfo->udpManager;
    else if (!m_udpManager)
        m_udpManager = new FileExchangeUDPManager(this);
    else
        qDebug() << "MHFE: requested UDP but UDP Manager already present";
    m_udpManager->addHandler(this);
    // Datagrams count only when they come from the computer at the other end of this connection.
    m_udpManager->setSource(m_socket->peerAddress());
    m_udpManager->setKey(key);
    m_udpManager->setUp(m_peerInfo, false);
    return true;
}

// A limit of 0 or less means no limit, and a file of exactly the limit passes: with 1000, a size
// of 1000 is taken and 1001 refused. On true the transfer is already ended and the caller must
// only return.
bool MessageHandlerFileExchange::refusesSize(qint64 size)
{
    const qint64 limit = Settings::instance()->maxFileSize();
    // As the settings page says, the teacher's files are taken whatever their size.
    if (limit > 0 && size > limit && !m_peerInfo->senderIsTeacher) {
        qDebug() << "MHFE: refusing a file of" << size << "bytes, the limit is" << limit;
        failTransfer(tr("The file is larger than the recipient accepts."));
        endTransfer(false);
        return true;
    }
    return false;
}

// The checks run from cheap to costly: state, announcement, size limit, then the part file and the
// free space. Only after all of them does the file get a queue row and is the user asked or the
// data requested.
void MessageHandlerFileExchange::onFileInfo(const QByteArray &data)
{
    if (!m_peerInfo || m_isSender)
        return;
    // m_received exists from the first accepted announcement until resetTransfer, so a second one
    // cannot replace a file that is being written.
    if (m_received || m_transferStatus != TS_NEGOTIATING)
        return protocolError("MHFE: a second file announced in one transfer");
    QString path;
    qint64 size = -1;
    if (!FileExchangeWire::readFileInfo(data, &path, &size))
        return protocolError("MHFE: the file announcement is damaged or its size is negative");
    if (refusesSize(size))
        return;
    m_fileSize = size;
    m_bytesDone = 0;
    m_bytesTransferred = 0;
    m_windowStart = 0;
    m_buffer.clear();
    // Both digests start afresh, so a digest from an earlier file cannot vouch for this one.
    m_receivedDigest.reset();
    m_expectedDigest.clear();

    m_received = new ReceivedFile;
    // The path comes from the peer. create() reduces it to a clean name inside the save folder, so
    // from here on finalPath() is used and not path.
    if (!m_received->create(Settings::instance()->defaultFileSavePath(), path)) {
        qDebug() << "MHFE: unable to create the received file:" << m_received->errorString();
        failTransfer(tr("Unable to create file on recipient."));
        endTransfer(false);
        return;
    }
    m_peerInfo->fileName = m_received->finalPath();
    // The whole size is compared before any data is requested. A file that needs exactly the free
    // space still passes.
    if (quint64(size) > DiskUtils::freeSpace(m_received->finalPath())) {
        failTransfer(tr("Not enough space to save file."));
        endTransfer(false);
        return;
    }
    // The manager must know the size and be receiving before acceptAtOnce asks for data.
    if (m_udpManager) {
        m_udpManager->setFileSize(m_fileSize);
        m_udpManager->startReceiving();
    }
    m_peerInfo->createReceiveItem();
    // Once there is a row, the peer info must outlive this connection, so the handler gives up
    // ownership. Without a row the handler keeps it.
    if (m_peerInfo->queueItem)
        m_ownsPeerInfo = false;
    m_peerInfo->setHandler(this);
    if (m_peerInfo->senderIsTeacher) {
        // The teacher's files need no answer: the row does not wait for one.
        m_peerInfo->setColumnText(QueueRow::ConfirmColumn, tr("Accepted"));
        if (m_peerInfo->queueItem)
            m_peerInfo->queueItem->setData(QueueRow::ConfirmColumn, QueueRow::ConfirmRole,
                                           QStringLiteral("0"));
        acceptAtOnce();
    } else if (m_peerInfo->requiresConfirmation()) {
        sendTextMessage(tr("Waiting for send approval."));
        setStatus(TS_CONFIRMATION_REQUESTED);
        // A crowd of offers nobody answers would hold the connections and their part files.
        m_offerTimer.start(offerTimeout(), this);
    } else {
        acceptAtOnce();
    }
}

// The status changes before the request goes out because onData treats data in any other status as
// a protocol error. This first REQ_GetData starts the exchange; onData sends the later ones.
void MessageHandlerFileExchange::acceptAtOnce()
{
    setStatus(TS_RECEIVING);
    startProgressTimer();
    restartIdleTimer();
    sendMessage(Message(REQ_GetData, QByteArray()));
}

// A refusal leaves the status as it is, so that reportLoss can show the file as rejected when the
// connection ends.
void MessageHandlerFileExchange::answerConfirmation(bool accept)
{
    // Answered once, and only while the transfer waits for it.
    if (!m_peerInfo || m_isSender || m_transferStatus != TS_CONFIRMATION_REQUESTED)
        return;
    if (accept) {
        acceptAtOnce();
        return;
    }
    sendMessage(Message(REC_AbortMessage, FileExchangeWire::data(tr("Recipient rejected file send."))));
    // The sender drops the connection on this; one that does not is not waited for.
    m_socket->disconnectFromHost();
}

// The status is checked again because the user may have answered already; then nothing is left to
// refuse.
void MessageHandlerFileExchange::refuseUnansweredOffer()
{
    if (!m_peerInfo || m_transferStatus != TS_CONFIRMATION_REQUESTED)
        return;
    qDebug() << "MHFE: an offer left unanswered for" << offerTimeout() / 1000 << "s is refused";
    // The row takes no answer any more; it ends as a rejected file does.
    m_peerInfo->setColumnText(QueueRow::ConfirmColumn, tr("Rejected"));
    if (m_peerInfo->queueItem)
        m_peerInfo->queueItem->setData(QueueRow::ConfirmColumn, QueueRow::ConfirmRole, QStringLiteral("0"));
    answerConfirmation(false);
}

// The receiver sets the pace: each accepted chunk is answered with one REQ_GetData, and that
// request is what draws the next chunk. A path that returns early sends no request, so the sender
// is not asked to go on.
void MessageHandlerFileExchange::onData(const QByteArray &data)
{
    if (!m_peerInfo || m_isSender || !m_received || !m_received->isOpen())
        return;
    if (m_transferStatus != TS_RECEIVING)
        return protocolError("MHFE: file data before it was asked for");
    // There is no message for resuming. The first data after onPauseRequest ends the pause and
    // starts the progress timer again.
    if (m_paused) {
        m_paused = false;
        m_peerInfo->setStatusText(statusText(TS_RECEIVING));
        startProgressTimer();
    }
    // An empty chunk means nothing unless the file itself is empty. For a size of 0 it goes on,
    // and writeBuffer accepts the empty buffer.
    if (m_fileSize != 0 && data.isEmpty())
        return;
    // Tested before anything is counted or stored. For a file of 100000 bytes, chunks of 65536 and
    // 34464 pass and make exactly 100000; one more byte would give 100001 and end the connection.
    if (data.size() > m_chunkSize || m_bytesDone + data.size() > m_fileSize) {
        qDebug() << "MHFE: the peer sends more than it announced:" << m_bytesDone + data.size() << "of"
                 << m_fileSize;
        setStatus(TS_ERROR);
        m_socket->close();
        return;
    }
    m_bytesDone += data.size();
    m_buffer += data;
    // Only the UDP path is checked by digest in onSendCompleted, so TCP transfers skip the
    // hashing.
    if (m_peerInfo->useUdp)
        m_receivedDigest.add(data);
    // Sixteen chunks of 65536 give 1048576, which is not above the block size; the seventeenth
    // makes 1114112 and triggers the write. The last chunk always does, so that no tail stays in
    // memory when the sender reports completion.
    if ((m_buffer.size() > m_ioBlockSize || m_bytesDone == m_fileSize) && !writeBuffer())
        return;
    m_bytesTransferred += data.size();
    sendMessage(Message(REQ_GetData, QByteArray()));
}

// The buffer is emptied whether or not the write worked. On false the transfer is already ended,
// so onData must return without asking for more.
bool MessageHandlerFileExchange::writeBuffer()
{
    const bool written = m_received->write(m_buffer);
    m_buffer.clear();
    if (written)
        return true;
    qDebug() << "MHFE: unable to write the received file:" << m_received->errorString();
    // A full disk: the sender hears of it, and nothing cut short is kept.
    failTransfer(tr("Unable to write file on recipient."));
    reportFailedReceive(tr("Error: <b>%1</b> could not be written: %2")
                            .arg(shownFileName(), m_received->errorString().toHtmlEscaped()));
    endTransfer(false);
    return false;
}

void MessageHandlerFileExchange::onFileMetaData(const QByteArray &data)
{
    if (!m_peerInfo || m_isSender || !m_received)
        return;
    QHash<QString, QVariant> map;
    QDataStream in(data);
    FileExchangeWire::prepare(in);
    if (!MetaData::read(in, &map))
        return protocolError("MHFE: the file's metadata is damaged");
    // The expected digest is taken from the full map, before known() picks what is kept for the
    // peer info. It has to arrive before the completion message, which compares it.
    m_expectedDigest = map.value(FileDigest::MetaDataKey).toString();
    m_peerInfo->metaData = MetaData::known(map);
    m_peerInfo->updateMetaDataItem();
    sendMessage(Message(REC_OnFileMetaData, QByteArray()));
}

// Nothing gets its final name before this point. The file is kept only if its size is right, no
// bytes are left unwritten, the transfer is still receiving and, over UDP, the digest matches.
void MessageHandlerFileExchange::onSendCompleted()
{
    if (!m_peerInfo || m_isSender || !m_received)
        return;
    const bool whole = m_bytesDone == m_fileSize && m_buffer.isEmpty() && m_transferStatus == TS_RECEIVING;
    // Datagrams may have come from anyone who knew the job's key: the file counts only when its
    // bytes are the ones the sender read.
    if (whole && m_peerInfo->useUdp && m_receivedDigest.hex() != m_expectedDigest) {
        qDebug() << "MHFE: the file that came over UDP is not the one that was sent";
        setStatus(TS_ERROR);
        reportFailedReceive(
            tr("Error: received <b>%1</b> is not the file that was sent.").arg(shownFileName()));
        endTransfer(false);
        return;
    }
    if (whole && m_received->commit()) {
        // commit() may have moved to another free name if the first was taken during the transfer,
        // so the name is read again for the row.
        m_peerInfo->fileName = m_received->finalPath();
        m_peerInfo->setColumnText(QueueRow::FileColumn, m_peerInfo->fileName);
        m_peerInfo->setProgress(m_bytesTransferred, m_fileSize);
        setStatus(TS_FILE_RECEIVED);
        Notification::instance()->infoMessage(tr("File received <b>%1</b>").arg(shownFileName()));
        endTransfer(true);
        return;
    }
    setStatus(TS_ERROR);
    // A whole file that gets here failed in commit(), and errorString() says why. Otherwise bytes
    // are missing or the status was wrong.
    if (whole)
        reportFailedReceive(tr("Error: <b>%1</b> could not be saved: %2")
                                .arg(shownFileName(), m_received->errorString().toHtmlEscaped()));
    else
        reportFailedReceive(tr("Error: received <b>%1</b> file size is incorrect.").arg(shownFileName()));
    endTransfer(false);
}

void MessageHandlerFileExchange::onPauseRequest()
{
    if (!m_peerInfo || m_isSender || !m_received)
        return;
    Notification::instance()->infoMessage(tr("File sent <b>%1</b> paused").arg(shownFileName()));
    m_peerInfo->setStatusText(tr("Paused"));
    // Only the display pauses here. No request is sent, because the sender goes on by itself in
    // togglePause.
    m_paused = true;
    stopProgressTimer();
}
