/*
 * Runs the life of one transfer at a time on a connection: a record is attached, incoming bodies
 * are decoded and dispatched, timers watch for silence, and the end lets the record go.
 * setFilePeerInfo starts this cycle and endTransfer closes it, leaving the handler at TS_IDLE and
 * ready for the next record. Much of the code hangs on m_peerInfo, which is null between
 * transfers, and on m_isSender, which tells the two sides apart. Outgoing messages pass through
 * one chain, from message to body to frame to socket.
 */
#include "exchange/transfer/messagehandlerfileexchange.h"

#include "app/messages/notification.h"
#include "exchange/filepeerinfo.h"
#include "exchange/transfer/receivedfile.h"
#include "exchange/udp/fileexchangeudpmanager.h"

#include <QAbstractSocket>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTimerEvent>

namespace {
// Shared by all handlers of the process. A new idle timeout counts from a handler's next
// restartIdleTimer; a timer already running keeps its old period.
int idleTimeoutMs = MessageHandlerFileExchange::DefaultIdleTimeoutMs;
int offerTimeoutMs = MessageHandlerFileExchange::DefaultOfferTimeoutMs;
// What a peer writes is shown in pop-ups as plain text, and only so much of it.
constexpr int ShownTextLength = 300;
} // namespace

void MessageHandlerFileExchange::setIdleTimeout(int ms)
{
    idleTimeoutMs = ms;
}

int MessageHandlerFileExchange::idleTimeout()
{
    return idleTimeoutMs;
}

void MessageHandlerFileExchange::setOfferTimeout(int ms)
{
    offerTimeoutMs = ms;
}

int MessageHandlerFileExchange::offerTimeout()
{
    return offerTimeoutMs;
}

MessageHandlerFileExchange::MessageHandlerFileExchange(QAbstractSocket *socket, QObject *parent)
    : MessageHandler(socket, 1, parent)
{
}

MessageHandlerFileExchange::~MessageHandlerFileExchange()
{
    if (m_file || m_received)
        resetTransfer();
    // A record of a sending job belongs to its row and is left alone. Its handler field is a
    // QPointer and becomes null by itself.
    if (m_ownsPeerInfo)
        delete m_peerInfo;
}

QString MessageHandlerFileExchange::statusText(int status)
{
    switch (status) {
    case TS_NEGOTIATING:
        return tr("Negotiating connection");
    case TS_SENDING:
        return tr("Sending data");
    case TS_RECEIVING:
        return tr("Receiving data");
    case TS_CONFIRMATION_REQUESTED:
        return tr("Requested confirmation");
    case TS_FILE_SENT:
        return tr("File send");
    case TS_FILE_RECEIVED:
        return tr("File received");
    case TS_ERROR:
        return tr("Error occured");
    case TS_FOREIGN_PEER:
        return tr("Peer not Lumora");
    case TS_RECIPIENT_NOT_FOUND:
        return tr("Recipient not found");
    case TS_IDLE:
        return tr("Accepting new job");
    case TS_SENDING_ABORTED:
        return tr("Sending aborted");
    default:
        qDebug() << "FileExchange: unknown status";
        return QString();
    }
}

QIODevice *MessageHandlerFileExchange::file() const
{
    return m_file;
}

// ---- the transfer's record

void MessageHandlerFileExchange::setFilePeerInfo(FilePeerInfo *info, bool sendJob)
{
    if (m_peerInfo) {
        qDebug() << "MHFE: FilePeerInfo is not null!";
        // Attaching the same record again must not delete it, as it is stored once more just
        // below.
        if (m_ownsPeerInfo && m_peerInfo != info)
            delete m_peerInfo;
    }
    m_peerInfo = info;
    // Only the record of an incoming transfer is owned here. A null record clears the ownership
    // too and starts neither status nor timer.
    m_ownsPeerInfo = info && !sendJob;
    if (!info)
        return;
    info->setHandler(this);
    if (sendJob) {
        m_isSender = true;
        // Taken at once, so that a recipient whose connection fails is let go by its UDP job.
        if (info->useUdp && info->udpManager)
            m_udpManager = info->udpManager;
    }
    setStatus(TS_NEGOTIATING);
    // Comes after m_peerInfo and m_isSender are set, because the period depends on both.
    restartIdleTimer();
}

void MessageHandlerFileExchange::detach()
{
    // The record forgets this handler before it is deleted or let go, so that a row which keeps it
    // cannot call into a finished transfer.
    if (m_peerInfo)
        m_peerInfo->setHandler(nullptr);
    if (m_ownsPeerInfo)
        delete m_peerInfo;
    m_peerInfo = nullptr;
    m_ownsPeerInfo = false;
    m_isSender = false;
    m_paused = false;
    m_waitingForPeerUser = false;
    m_waitingForGroup = false;
    m_metaDataSent = false;
    m_idleTimer.stop();
    m_offerTimer.stop();
}

void MessageHandlerFileExchange::endTransfer(bool succeeded)
{
    // The outcome is reported first, while the record is attached and m_isSender still tells the
    // side; detach clears both.
    if (m_peerInfo) {
        if (m_isSender)
            m_peerInfo->emitSendDone(succeeded);
        else
            m_peerInfo->emitReceiveDone(succeeded);
    }
    resetTransfer();
    // A record handed to a row belongs to the window from here on.
    detach();
    // Marks the handler as free: LocalExchange::groupClient reuses only clients whose handler is
    // idle.
    m_transferStatus = TS_IDLE;
}

void MessageHandlerFileExchange::setStatus(int status)
{
    m_transferStatus = status;
    // TS_IDLE is kept out of the row, so the text of the last outcome stays readable there.
    if (m_peerInfo && status != TS_IDLE)
        m_peerInfo->setStatusText(statusText(status));
}

QString MessageHandlerFileExchange::shownFileName() const
{
    const QString name = m_peerInfo ? QFileInfo(m_peerInfo->fileName).fileName() : QString();
    // Cut before escaping, so that no escape sequence is split. The result can be longer than the
    // limit: 300 ampersands become 1500 characters.
    return name.left(ShownTextLength).toHtmlEscaped();
}

QString MessageHandlerFileExchange::shownPeerName() const
{
    return (m_peerInfo ? m_peerInfo->peerName : QString()).left(ShownTextLength).toHtmlEscaped();
}

// ---- timers

void MessageHandlerFileExchange::startProgressTimer()
{
    // -1 stands for no timer, so a second start leaves the running one and its rhythm untouched.
    if (m_timerId == -1)
        m_timerId = startTimer(1000, Qt::CoarseTimer);
}

void MessageHandlerFileExchange::stopProgressTimer()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
}

void MessageHandlerFileExchange::restartIdleTimer()
{
    if (!m_peerInfo)
        return;
    // A receiver of the UDP path waits on the slowest of the group as well.
    const int factor = !m_isSender && m_peerInfo->useUdp ? 2 : 1;
    // Starting a running timer replaces it, so each call moves the deadline. With the default of
    // 30000 ms a sender gets 30 seconds and a UDP receiver 60.
    m_idleTimer.start(idleTimeoutMs * factor, this);
}

bool MessageHandlerFileExchange::isWaitingForUser() const
{
    return m_transferStatus == TS_CONFIRMATION_REQUESTED || m_waitingForPeerUser || m_paused ||
           m_waitingForGroup;
}

void MessageHandlerFileExchange::timerEvent(QTimerEvent *event)
{
    // The timers are told apart by id. Both QBasicTimers repeat until stopped, so the offer timer
    // is stopped before the refusal.
    if (event->timerId() == m_offerTimer.timerId()) {
        m_offerTimer.stop();
        refuseUnansweredOffer();
        return;
    }
    if (event->timerId() == m_idleTimer.timerId()) {
        // Silence is expected while somebody decides or others catch up, so the wait begins anew
        // with a full period.
        if (!m_peerInfo || isWaitingForUser()) {
            restartIdleTimer();
            return;
        }
        qDebug() << "MHFE: nothing heard from the peer for" << idleTimeoutMs / 1000
                 << "s, the transfer is given up";
        m_idleTimer.stop();
        abortConnection();
        return;
    }
    // Ids unknown here belong to the base class, which may run timers of its own.
    if (event->timerId() != m_timerId)
        return MessageHandler::timerEvent(event);
    if (!m_peerInfo)
        return;
    m_peerInfo->setProgress(m_bytesTransferred, m_fileSize);
    m_peerInfo->updateSpeed(m_bytesTransferred);
    // A new window begins with each tick. If it starts at 5242880 bytes and the total reaches
    // 6291456, then 1048576 bytes moved within it.
    m_windowStart = m_bytesTransferred;
}

// ---- messages out

void MessageHandlerFileExchange::sendMessage(const Message &message)
{
    sendPayload(m_socket, FileExchangeWire::body(message), m_payloadType);
}

qint64 MessageHandlerFileExchange::sendPayload(QIODevice *socket, const QByteArray &body, int payloadType)
{
    return writeFrameTo(socket, FileExchangeWire::frame(body, payloadType));
}

qint64 MessageHandlerFileExchange::writeFrameTo(QIODevice *socket, const QByteArray &frame)
{
    if (!socket)
        return -1;
    const qint64 written = socket->write(frame);
    // A short or failed write is logged and returned, not repeated; -1 stands for a missing socket
    // as well as for a write error.
    if (written != frame.size())
        qDebug() << "FileExchange: error writing data to socket:" << socket->errorString()
                 << "written:" << written << "of:" << frame.size();
    return written;
}

void MessageHandlerFileExchange::writeFrame(const QByteArray &frame)
{
    // Takes a finished frame, so one built once can be written to several connections. The result
    // of the write is dropped.
    writeFrameTo(m_socket, frame);
}

void MessageHandlerFileExchange::sendErrorMessage(const QString &text)
{
    sendMessage(Message(REC_ErrorMessage, FileExchangeWire::data(text)));
}

void MessageHandlerFileExchange::failTransfer(const QString &text)
{
    // Marks the row and tells the peer, but neither ends the transfer nor closes the connection;
    // the record stays attached.
    setStatus(TS_ERROR);
    sendErrorMessage(text);
}

void MessageHandlerFileExchange::sendTextMessage(const QString &text)
{
    sendMessage(Message(REC_Message, FileExchangeWire::data(text)));
}

void MessageHandlerFileExchange::abortConnection()
{
    if (m_socket)
        m_socket->abort();
}

// ---- messages in

void MessageHandlerFileExchange::handlePayload(QByteArray body)
{
    if (body.isEmpty()) {
        qDebug() << "MHFE: error payload data is empty.";
        m_socket->close();
        return;
    }
    Message message;
    if (!FileExchangeWire::readBody(body, &message)) {
        protocolError("MHFE: error message body is damaged");
        return;
    }
    // Only a body that could be read counts as a sign of life; damaged data does not extend the
    // wait.
    restartIdleTimer();
    dispatch(message);
}

void MessageHandlerFileExchange::protocolError(const char *logText)
{
    qDebug() << logText;
    // Set before the close, so the row gets its text while the record is still attached.
    setStatus(TS_FOREIGN_PEER);
    m_socket->close();
}

void MessageHandlerFileExchange::dispatch(const Message &message)
{
    switch (message.type) {
    case Invalid:
        return protocolError("MHFE: got Invalid message type");
    case REQ_ConfigConnection:
        return onConfigRequest(message.data);
    case REC_ConfigConnection:
        return onConfigReply(message.data);
    case REC_FileInfo:
        return onFileInfo(message.data);
    case REQ_GetData:
        return onDataRequest();
    case REC_GetData:
        return onData(message.data);
    case REC_Message:
        return onTextMessage(message);
    case REC_ErrorMessage:
        return onErrorMessage(message);
    case REC_AbortMessage:
        return onAbortMessage(message);
    case REC_FileMetaData:
        return onFileMetaData(message.data);
    case REC_OnFileMetaData:
        // The confirmation counts only on the sending side and after the metadata went out; a
        // stray one must not finish a transfer early.
        if (m_peerInfo && m_isSender && m_metaDataSent)
            finishSend();
        return;
    case REC_SendCompleted:
        return onSendCompleted();
    case REQ_PauseSend:
        return onPauseRequest();
    default:
        return protocolError("MHFE: got undefined message type");
    }
}

namespace {
QString textOf(const QByteArray &data)
{
    return FileExchangeWire::readText(data).left(ShownTextLength).toHtmlEscaped();
}
} // namespace

void MessageHandlerFileExchange::onTextMessage(const Message &message)
{
    Notification::instance()->infoNotification(QStringLiteral("File Exchange"), textOf(message.data));
    // The receiving user decides; a transfer waiting for that is not idle.
    if (m_peerInfo && m_isSender && m_transferStatus == TS_SENDING)
        m_waitingForPeerUser = true;
}

void MessageHandlerFileExchange::onErrorMessage(const Message &message)
{
    if (!m_peerInfo)
        return;
    // Written before endTransfer, which sets TS_IDLE without touching the row, so the error text
    // remains.
    setStatus(TS_ERROR);
    emit errorNotification(QStringLiteral("File Exchange"), textOf(message.data));
    // The peer gave the transfer up: it ends here too, so that the queue goes on.
    endTransfer(false);
}

void MessageHandlerFileExchange::onAbortMessage(const Message &message)
{
    if (!m_peerInfo || !m_isSender)
        return;
    const QString text = textOf(message.data);
    if (!text.isEmpty())
        emit errorNotification(QStringLiteral("File Exchange"), text);
    // Here the connection itself is dropped, unlike after an error message, where it stays open
    // for the next transfer.
    m_socket->abort();
}

void MessageHandlerFileExchange::notify(int reason)
{
    if (reason == FrameTooLarge) {
        setStatus(TS_FOREIGN_PEER);
    } else if (reason == ConnectTimedOut && m_peerInfo) {
        // Set directly, so the row's text is not changed at this point. A socket that never
        // connected emits no disconnected signal, hence the call by hand.
        m_transferStatus = TS_RECIPIENT_NOT_FOUND;
        onDisconnected();
    }
}
