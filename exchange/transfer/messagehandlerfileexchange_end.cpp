// MessageHandlerFileExchange: the end of the connection, what it tells the user, and the reset
// between transfers.
#include "exchange/transfer/messagehandlerfileexchange.h"

#include "exchange/filepeerinfo.h"
#include "exchange/transfer/receivedfile.h"
#include "exchange/transfer/sharedframes.h"
#include "exchange/udp/fileexchangeudpmanager.h"

#include <QAbstractSocket>
#include <QDebug>
#include <QFile>

// The text is shown as rich text, so callers must escape whatever they put into it, as writeBuffer
// does with the file error.
void MessageHandlerFileExchange::reportFailedReceive(const QString &text)
{
    emit errorNotification(QStringLiteral("File Exchange"), text);
}

// Needs m_peerInfo set, which onDisconnected checks first. The wording depends on the status the
// transfer had when the connection went, so it must run before that status is reset.
void MessageHandlerFileExchange::reportLoss()
{
    const QString title = tr("File Exchange");
    const QString address = m_peerInfo->peerIp.toHtmlEscaped();
    switch (m_transferStatus) {
    case TS_NEGOTIATING:
        emit errorNotification(title, tr("Connection closed to <b> %1</b> while initializing.").arg(address));
        m_peerInfo->setStatusText(tr("Error: connection closed during initialization"));
        break;
    case TS_SENDING:
        emit errorNotification(title, tr("Connection terminated file <b>%1</b> not received by <b>%2</b>")
                                          .arg(shownFileName(), shownPeerName()));
        m_peerInfo->setStatusText(tr("Error. Peer disconnected."));
        break;
    case TS_RECEIVING:
        emit errorNotification(title, tr("Connection with %1 terminated file <b>%2</b> not received")
                                          .arg(shownPeerName(), shownFileName()));
        m_peerInfo->setStatusText(tr("Error. Peer disconnected."));
        break;
    // No notification here. A refused offer ends in this case too: answerConfirmation(false)
    // closes the connection without changing the status, so the row reads "File rejected".
    case TS_CONFIRMATION_REQUESTED:
        m_peerInfo->setStatusText(tr("File rejected"));
        break;
    case TS_FILE_SENT:
        m_peerInfo->setStatusText(tr("File sent"));
        break;
    case TS_FILE_RECEIVED:
        m_peerInfo->setStatusText(tr("File received"));
        break;
    case TS_ERROR:
        m_peerInfo->setStatusText(tr("Error"));
        break;
    case TS_FOREIGN_PEER:
        emit errorNotification(title,
                               tr("Suspected none Lumora peer <b> %1</b> closed connection.").arg(address));
        break;
    case TS_RECIPIENT_NOT_FOUND:
        emit errorNotification(title, tr("Unable to connect to <b> %1</b>.").arg(address));
        break;
    default:
        qDebug() << "MHFE: unhandled unconnection state";
        break;
    }
}

// TS_IDLE means there is no job left to report. finishSend leaves that status behind, so the
// disconnect that follows a finished send does not emit a second result with false.
void MessageHandlerFileExchange::onDisconnected()
{
    if (m_peerInfo && m_transferStatus != TS_IDLE) {
        reportLoss();
        if (m_isSender)
            m_peerInfo->emitSendDone(false);
        else
            m_peerInfo->emitReceiveDone(false);
    }
    detach();
    m_transferStatus = TS_IDLE;
    resetTransfer();
    if (m_udpManager)
        m_udpManager->clientLeft(this);
}

// Frees what one file used and restores the defaults, but leaves the peer info, status and UDP
// manager alone. That lets onDataRequest and udpSendFinished call it in the middle of a job,
// before the metadata goes out. With m_file gone, a late data request is ignored.
void MessageHandlerFileExchange::resetTransfer()
{
    stopProgressTimer();
    // An empty key means this connection never joined the shared frames, so each join is matched
    // by one leave.
    if (!m_framesKey.isEmpty()) {
        SharedFrames::instance().leave(m_framesKey);
        m_framesKey.clear();
    }
    if (m_file) {
        m_file->close();
        delete m_file;
        m_file = nullptr;
    }
    if (m_received) {
        // Whatever did not reach its final name is not kept.
        const QString part = m_received->partPath();
        // The path is copied above because discard() clears the part file's name. discard()
        // returns true only if it really deleted something, so a committed file is never announced
        // as deleted.
        const bool shown = m_peerInfo && (m_transferStatus == TS_RECEIVING || m_transferStatus == TS_ERROR);
        if (m_received->discard() && shown)
            emit errorNotification(tr("Debug"), tr("Deleted: <b>%1</b>").arg(part.toHtmlEscaped()));
        delete m_received;
        m_received = nullptr;
    }
    m_buffer.clear();
    m_bufferAt = 0;
    // -1 stands for no announced file, since 0 is the valid size of an empty one.
    m_fileSize = -1;
    m_bytesDone = 0;
    m_bytesTransferred = 0;
    m_windowStart = 0;
    m_speedLimit = 1048576;
    // One block holds 16 chunks: 16 * 65536 = 1048576. Reading and writing go by blocks, sending
    // by chunks.
    m_ioBlockSize = 1048576;
    m_chunkSize = 65536;
}
