#include "exchange/connection/clientfileexchange.h"

#include "app/services/networkutils.h"
#include "app/settings/settings.h"
#include "exchange/connection/messagehandlermanager.h"
#include "exchange/filepeerinfo.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/wire/message.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimerEvent>

ClientFileExchange::ClientFileExchange(QObject *parent, QAbstractSocket *socket, const QString &name)
    : Client(parent, socket, name), m_incoming(socket != nullptr)
{
    connect(this, &Client::sockConnected, this, &ClientFileExchange::onConnected, Qt::QueuedConnection);
    if (!socket)
        return;
    connectSocket();
    createManager();
    sendAtOnce();
    m_idleTimer.start(IncomingIdleMs, this);
    if (socket->bytesAvailable() > 0) {
        attachIncomingRecord();
        emit socket->readyRead();
    }
}

ClientFileExchange::~ClientFileExchange()
{
    destroy();
}

void ClientFileExchange::connectSocket()
{
    connect(m_socket, &QAbstractSocket::stateChanged, this, &ClientFileExchange::socketState,
            Qt::QueuedConnection);
    connect(m_socket, &QIODevice::readyRead, this, &Client::socketRead, Qt::QueuedConnection);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &ClientFileExchange::socketError);
}

void ClientFileExchange::sendAtOnce()
{
    // The sides take turns, one message each: the tail of a chunk held back until the last one is
    // acknowledged (Nagle's rule) would cost every chunk a round trip.
    if (m_socket)
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void ClientFileExchange::createManager()
{
    m_manager = new MessageHandlerManager(m_socket, this);
    m_manager->setPolicy(m_policy);
}

void ClientFileExchange::setPolicy(const PeerPolicy *policy)
{
    m_policy = policy;
    if (m_manager)
        m_manager->setPolicy(policy);
}

void ClientFileExchange::attachIncomingRecord()
{
    auto *record = new FilePeerInfo;
    record->peerIp = m_socket->peerAddress().toString();
    m_manager->setFilePeerInfo(record);
}

void ClientFileExchange::destroy()
{
    stopConnectTimer();
    m_idleTimer.stop();
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    // The state change that follows is queued to this object and goes with it: a destroyed
    // connection reports no loss and asks for no deletion.
    delete m_manager;
    m_manager = nullptr;
    delete m_socket.data();
}

// ---- sending

void ClientFileExchange::refuse(FilePeerInfo *job, const char *logText)
{
    qDebug() << logText;
    // The window's row would wait for an end that never comes: it ends here, as failed.
    job->setStatusText(
        MessageHandlerFileExchange::statusText(MessageHandlerFileExchange::TS_RECIPIENT_NOT_FOUND));
    job->emitSendDone(false);
}

void ClientFileExchange::sendFile(FilePeerInfo *job)
{
    if (!job)
        return;
    if (job->fileName.isEmpty())
        return refuse(job, "FileExchange: error, file is empty.");
    if (job->peerIp.isEmpty())
        return refuse(job, "FileExchange: error, peer IP is empty.");
    if (!m_socket) {
        m_socket = new QTcpSocket(this);
        connectSocket();
        createManager();
    }
    if (m_manager->status() != MessageHandlerFileExchange::TS_IDLE)
        return refuse(job, "FileExchange: socket rejecting job add, previouse job not finished.");
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        resetFrame();
        m_manager->setFilePeerInfo(job, true);
        m_socket->connectToHost(job->peerIp, Settings::instance()->fileServerPort(), QIODevice::ReadWrite);
        return;
    }
    // A connection on its way down carries nothing more: the job waits for its end and connects anew.
    if (m_socket->state() != QAbstractSocket::ClosingState &&
        QHostAddress(m_socket->peerAddress().toString())
            .isEqual(QHostAddress(job->peerIp), QHostAddress::ConvertV4MappedToIPv4)) {
        m_manager->setFilePeerInfo(job, true);
        emit sockConnected();
        return;
    }
    m_reconnectPending = true;
    if (m_pendingJob) {
        qDebug() << "ClientFileExchange: error FilePeerInfo not null";
        refuse(m_pendingJob, "ClientFileExchange: the waiting job is replaced");
    }
    m_pendingJob = job;
    m_socket->disconnectFromHost();
}

void ClientFileExchange::onConnected()
{
    if (m_manager)
        m_manager->onConnected();
}

// ---- the socket's states

void ClientFileExchange::stopConnectTimer()
{
    if (m_connectTimerId != -1)
        killTimer(m_connectTimerId);
    m_connectTimerId = -1;
}

void ClientFileExchange::socketState(QAbstractSocket::SocketState state)
{
    if (!m_socket || !m_manager)
        return;
    // The notices come queued: one about a connection that has ended since, while the socket
    // already makes the next, would end the next job.
    if (state != m_socket->state()) {
        qDebug() << "ClientFileExchange: the notice" << state << "is past, the socket is"
                 << m_socket->state();
        if (state == QAbstractSocket::UnconnectedState)
            resetFrame();
        return;
    }
    switch (state) {
    case QAbstractSocket::UnconnectedState:
        resetFrame();
        // A timer left running would abort the next connection attempt.
        stopConnectTimer();
        m_idleTimer.stop();
        m_manager->onDisconnected();
        if (m_reconnectPending) {
            m_reconnectPending = false;
            FilePeerInfo *job = m_pendingJob;
            m_pendingJob = nullptr;
            sendFile(job);
        } else {
            emit doDestroy(this);
        }
        break;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        // The attempt is timed from its start; a lookup of a plain address is skipped.
        if (m_connectTimerId == -1)
            m_connectTimerId = startTimer(m_connectTimeout, Qt::CoarseTimer);
        break;
    case QAbstractSocket::ConnectedState:
        stopConnectTimer();
        NetworkUtils::setKeepAlive(m_socket);
        sendAtOnce();
        emit sockConnected();
        break;
    default:
        break;
    }
}

void ClientFileExchange::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_idleTimer.timerId()) {
        // An accepted connection that carries no transfer is let go; one that does is watched by
        // its handler.
        if (m_manager && m_manager->status() == MessageHandlerFileExchange::TS_IDLE && m_socket) {
            qDebug() << "ClientFileExchange: closing idle connection" << objectName();
            m_idleTimer.stop();
            m_socket->abort();
        }
        return;
    }
    if (event->timerId() != m_connectTimerId)
        return QObject::timerEvent(event);
    stopConnectTimer();
    if (m_socket && (m_socket->state() == QAbstractSocket::HostLookupState ||
                     m_socket->state() == QAbstractSocket::ConnectingState))
        m_socket->abort();
    m_packet.clear();
    if (m_manager)
        m_manager->notifyAll(MessageHandler::ConnectTimedOut);
}

void ClientFileExchange::socketError(QAbstractSocket::SocketError error)
{
    qDebug() << "ClientFileExchange: socket error code:" << error
             << "error string:" << (m_socket ? m_socket->errorString() : QString());
}

// ---- frames

bool ClientFileExchange::checkPayloadSize(quint32 size)
{
    if (size <= FileExchangeWire::MaximumFrame)
        return true;
    if (m_manager->fileExchangeHandler()->status() == MessageHandlerFileExchange::TS_IDLE)
        attachIncomingRecord();
    m_manager->notifyAll(MessageHandler::FrameTooLarge);
    qDebug() << "ClientFileExchange payload size check error:" << size
             << "top cap:" << FileExchangeWire::MaximumFrame << m_socket->peerAddress()
             << m_socket->peerName() << m_socket->peerPort();
    m_socket->close();
    return false;
}

void ClientFileExchange::processPacket()
{
    if (m_incoming)
        m_idleTimer.start(IncomingIdleMs, this);
    m_manager->processPayload(m_packet);
}
