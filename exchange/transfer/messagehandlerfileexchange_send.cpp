// MessageHandlerFileExchange: the sending side, from the introduction to the end of the data.
#include "exchange/transfer/messagehandlerfileexchange.h"

#include "app/messages/notification.h"
#include "app/settings/settings.h"
#include "exchange/filepeerinfo.h"
#include "exchange/transfer/sharedframes.h"
#include "exchange/udp/fileexchangeudpmanager.h"
#include "exchange/wire/configconnection.h"
#include "exchange/wire/filedigest.h"

#include <QAbstractSocket>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

// Opens the conversation with the connection request. Nothing about the file goes out before
// onConfigReply has accepted the answer.
void MessageHandlerFileExchange::onConnected()
{
    if (!m_peerInfo || !m_isSender)
        return;
    m_isSender = true;
    setStatus(TS_NEGOTIATING);
    // The setting is multiplied into bytes: 512 becomes 524288. A value of 0 stays 0, which
    // sendFileDataToPeer takes as no limit.
    m_speedLimit = Settings::instance()->speedLimit() * 1024;
    ConfigConnection config;
    config.senderName = m_peerInfo->localName;
    config.recipientName = m_peerInfo->peerName;
    // This is only a wish. The receiver decides from its own policy whether the sender is the
    // teacher and so needs no confirmation.
    config.acceptanceRequired = m_peerInfo->senderIsTeacher ? 0 : 1;
    config.speedLimit = m_speedLimit;
    m_peerInfo->print();
    if (m_peerInfo->useUdp) {
        config.useUdp = true;
        config.useMulticast = m_peerInfo->useMulticast;
        config.udpPort = m_peerInfo->udpPort;
        config.multicastGroup = m_peerInfo->multicastGroup;
        m_udpManager = m_peerInfo->udpManager;
        if (m_udpManager) {
            m_udpManager->addHandler(this);
            // The request's handshake field is empty for the receiver, which never reads it: it
            // carries the key of the job's datagrams, which only this connection's peer learns.
            config.handshake = m_udpManager->jobKey().toBase64();
        } else {
            qDebug() << "MHFE: critical error, using UDP no UDP manager";
        }
    }
    if (m_peerInfo->peerName.isEmpty() || m_peerInfo->localName.isEmpty())
        qDebug() << "MHFileExchange: warning local or remote peer name empty";
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    FileExchangeWire::prepare(out);
    writeConfigConnection(out, config);
    sendMessage(Message(REQ_ConfigConnection, data));
    restartIdleTimer();
}

// Only the answer to a pending negotiation counts; a repeated reply during sending would otherwise
// restart the file from the beginning.
void MessageHandlerFileExchange::onConfigReply(const QByteArray &data)
{
    if (!m_peerInfo || !m_isSender || m_transferStatus != TS_NEGOTIATING)
        return;
    ConfigConnection reply;
    QDataStream in(data);
    FileExchangeWire::prepare(in);
    readConfigConnection(in, reply);
    if (in.status() != QDataStream::Ok || !FileExchangeWire::isHandshake(reply.handshake)) {
        qDebug() << "MessageHandler: authentication failed.";
        sendErrorMessage(QStringLiteral("Authentication failed."));
    } else if (reply.protocolVersion != FileExchangeWire::ProtocolVersion) {
        qDebug() << "MessageHandler: protocol version don't match."
                 << "Got" << reply.protocolVersion;
        sendErrorMessage(QStringLiteral("Protocol version don't match."));
    } else {
        // A teacher keeps the limit from its own settings; any other sender takes the receiver's.
        if (!m_peerInfo->senderIsTeacher) {
            m_speedLimit = qMax(0, reply.speedLimit);
            qDebug() << "++ received speed limit:" << m_speedLimit;
        }
        startSending();
        return;
    }
    // The peer is no copy of this program (or of another protocol): the job fails and the
    // connection goes, so that the queue moves on.
    setStatus(TS_FOREIGN_PEER);
    endTransfer(false);
    m_socket->disconnectFromHost();
}

void MessageHandlerFileExchange::startSending()
{
    setStatus(TS_SENDING);
    if (!m_file)
        m_file = new QFile(m_peerInfo->fileName);
    // QFile must be closed before its name is changed, and m_file may still be open if it is
    // reused.
    m_file->close();
    m_file->setFileName(m_peerInfo->fileName);
    if (!m_file->open(QIODevice::ReadOnly)) {
        failTransfer(tr("Unable to open file on remote."));
        endTransfer(false);
        return;
    }
    m_fileSize = m_file->size();
    m_bytesDone = 0;
    m_bytesTransferred = 0;
    m_windowStart = 0;
    m_buffer.clear();
    m_bufferAt = 0;
    // Each file finds out anew whether compressing its chunks pays.
    m_compression = CompressionChoice();
    if (m_udpManager) {
        m_udpManager->setFile(m_file);
        m_udpManager->setFileSize(m_fileSize);
    } else {
        // Connections sending the same file over TCP share finished frames under this key. Over
        // UDP the manager gets the file instead and the key stays empty.
        m_framesKey = SharedFrames::keyOf(m_peerInfo->fileName);
        SharedFrames::instance().join(m_framesKey);
    }
    // Only the name: the sender's folders are none of the receiver's business.
    const QString name = QFileInfo(m_peerInfo->fileName).fileName();
    sendMessage(Message(REC_FileInfo, FileExchangeWire::data(name, m_fileSize)));
    startProgressTimer();
}

// Runs once for each chunk the receiver asks for and decides what comes next: a pause, the UDP
// group's next step, more data, or the end of the file.
void MessageHandlerFileExchange::onDataRequest()
{
    if (!m_peerInfo || !m_isSender || !m_file || !m_file->isOpen())
        return;
    m_compression.answered();
    m_waitingForPeerUser = false;
    // The pause button only sets a flag, and it takes effect here in place of the next chunk. The
    // request just received is used up, so togglePause calls this method itself to go on.
    if (m_paused) {
        m_peerInfo->setStatusText(tr("Paused"));
        stopProgressTimer();
        sendMessage(Message(REQ_PauseSend, QByteArray()));
        return;
    }
    if (m_peerInfo->useUdp) {
        if (m_udpManager) {
            m_waitingForGroup = true;
            m_udpManager->dataSendRequested(m_socket);
        }
        return;
    }
    // Both conditions are needed: m_bytesDone counts bytes read, and the last block may be read
    // long before its chunks are sent.
    if (m_bytesDone == m_fileSize && unsentBytes() == 0) {
        resetTransfer();
        if (!m_peerInfo->metaData.isEmpty())
            sendMetaData(m_peerInfo->metaData);
        else
            finishSend();
        return;
    }
    sendFileDataToPeer();
}

// Makes sure the buffer holds a full chunk or the rest of the file. With 1500000 bytes the first
// read takes 1048576; after 16 chunks the buffer is empty and the second takes the remaining
// 451424.
bool MessageHandlerFileExchange::readBlock()
{
    if (m_bytesDone == m_fileSize || unsentBytes() >= m_chunkSize)
        return true;
    const qint64 n = qMin<qint64>(m_ioBlockSize, m_fileSize - m_bytesDone);
    // The seek is needed because m_bytesDone can move without a read, when sendFileDataToPeer uses
    // a shared frame.
    if (!m_file->seek(m_bytesDone)) {
        qDebug() << "FileExchange: read error." << m_file->errorString() << "read requested:" << n;
        return false;
    }
    // What was sent of the block goes before the next is read, never chunk by chunk.
    m_buffer.remove(0, m_bufferAt);
    m_bufferAt = 0;
    const QByteArray bytes = m_file->read(n);
    // A file that shrank since it was announced cannot be sent whole.
    if (bytes.size() != n) {
        qDebug() << "FileExchange: read error." << m_file->errorString() << "read requested:" << n
                 << "read:" << bytes.size();
        return false;
    }
    m_buffer += bytes;
    m_bytesDone += bytes.size();
    return true;
}

// Only moves the read position, so the rest of the block is not copied for each chunk. When
// everything is sent, buffer and position go back to empty together.
void MessageHandlerFileExchange::dropSent(int n)
{
    m_bufferAt += n;
    if (m_bufferAt >= m_buffer.size()) {
        m_buffer.clear();
        m_bufferAt = 0;
    }
}

// Sends one chunk, from the frame another connection left or from the file. m_bytesTransferred is
// the chunk's offset in the file and the key of its frame, so it advances only at the very end.
void MessageHandlerFileExchange::sendFileDataToPeer()
{
    if (m_retryScheduled || !m_peerInfo || !m_isSender || !m_file || !m_file->isOpen() || m_paused)
        return;
    if (m_bytesDone == m_fileSize && unsentBytes() == 0)
        return;
    // The window's bytes may pass the limit by the one chunk that opened it.
    if (m_speedLimit != 0 && m_bytesTransferred - m_windowStart > m_speedLimit) {
        m_retryScheduled = true;
        QTimer::singleShot(500, this, [this] {
            m_retryScheduled = false;
            sendFileDataToPeer();
        });
        return;
    }
    SharedFrames &shared = SharedFrames::instance();
    int n = 0;
    bool compressed = false;
    BodyCompression::Outcome outcome = BodyCompression::Outcome::Stored;
    QByteArray frame =
        m_framesKey.isEmpty() ? QByteArray() : shared.take(m_framesKey, m_bytesTransferred, &n, &compressed);
    if (!frame.isEmpty()) {
        // Another connection sent this chunk already: its bytes need not even be read here.
        m_compression.started(n);
        outcome = compressed ? BodyCompression::Outcome::Compressed : BodyCompression::Outcome::Stored;
        // If the chunk was already read, it is skipped in the buffer. If not, the buffer is
        // dropped and the read position jumps past it: with 131072 bytes both read and sent and n
        // = 65536, m_bytesDone becomes 196608, where readBlock would continue.
        if (m_bytesDone >= m_bytesTransferred + n) {
            dropSent(n);
        } else {
            m_buffer.clear();
            m_bufferAt = 0;
            m_bytesDone = m_bytesTransferred + n;
        }
    } else {
        if (!readBlock()) {
            setStatus(TS_ERROR);
            m_socket->close();
            return;
        }
        n = qMin(unsentBytes(), m_chunkSize);
        m_compression.started(n);
        frame = FileExchangeWire::frame(
            FileExchangeWire::body(REC_GetData, m_buffer.constData() + m_bufferAt, n),
            FileExchangeWire::FileExchangePayload, m_compression.compressNext(), &outcome);
        compressed = outcome == BodyCompression::Outcome::Compressed;
        // Kept before m_bytesTransferred moves on, so the frame is filed under the offset where
        // its chunk begins.
        if (!m_framesKey.isEmpty())
            shared.keep(m_framesKey, m_bytesTransferred, n, compressed, frame);
        dropSent(n);
    }
    m_compression.framed(outcome);
    writeFrame(frame);
    m_bytesTransferred += n;
}

void MessageHandlerFileExchange::sendMetaData(const QHash<QString, QVariant> &metaData)
{
    m_metaDataSent = true;
    sendMessage(Message(REC_FileMetaData, FileExchangeWire::data(metaData)));
}

// The job is reported and detached before the completion message goes out. TS_IDLE then keeps
// onDisconnected from reporting the closing connection as a loss.
void MessageHandlerFileExchange::finishSend()
{
    Notification::instance()->infoMessage(tr("File send <b>%1</b>").arg(shownFileName()));
    m_peerInfo->setStatusText(statusText(TS_FILE_SENT));
    m_peerInfo->emitSendDone(true);
    detach();
    sendMessage(Message(REC_SendCompleted, QByteArray()));
    m_transferStatus = TS_IDLE;
}

// Pausing only sets the flag, which onDataRequest reads at the next request. Resuming has to act
// as if that request had just come, since the receiver sends none while paused.
void MessageHandlerFileExchange::togglePause()
{
    if (!m_peerInfo || !m_isSender)
        return;
    m_paused = !m_paused;
    if (m_paused)
        return;
    m_peerInfo->setStatusText(statusText(TS_SENDING));
    startProgressTimer();
    restartIdleTimer();
    onDataRequest();
}

// Both counters grow together because the buffer is not used over UDP. udpSendFinished compares
// m_bytesDone with the file size to tell whether everything went out.
void MessageHandlerFileExchange::addBytesSent(qint64 n)
{
    m_waitingForGroup = false;
    m_bytesTransferred += n;
    // The UDP path reads the file itself; what it sent counts as read here.
    if (m_isSender)
        m_bytesDone += n;
    restartIdleTimer();
}

void MessageHandlerFileExchange::udpSendFinished()
{
    m_waitingForGroup = false;
    if (!m_peerInfo)
        return;
    if (m_paused) {
        m_peerInfo->setStatusText(tr("Paused"));
        stopProgressTimer();
        sendMessage(Message(REQ_PauseSend, QByteArray()));
        return;
    }
    if (m_bytesDone != m_fileSize || unsentBytes() != 0) {
        setStatus(TS_ERROR);
        m_socket->close();
        return;
    }
    // Over UDP the metadata always goes: it tells the recipient the digest of the whole file.
    const QString digest = m_udpManager ? m_udpManager->fileDigest() : QString();
    resetTransfer();
    // A copy, so the digest goes to the recipient without being added to the job's own metadata.
    QHash<QString, QVariant> metaData = m_peerInfo->metaData;
    if (!digest.isEmpty())
        metaData.insert(FileDigest::MetaDataKey, digest);
    if (!metaData.isEmpty())
        sendMetaData(metaData);
    else
        finishSend();
}
