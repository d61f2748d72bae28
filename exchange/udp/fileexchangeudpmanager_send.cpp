// FileExchangeUDPManager: the sending side, one job at a time: its recipients, the barrier that
// waits for all of them, the datagrams and their repetition.
#include "exchange/udp/fileexchangeudpmanager.h"

#include "exchange/connection/clientfileexchange.h"
#include "exchange/filepeerinfo.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/udp/udpdatagram.h"
#include "exchange/wire/message.h"

#include <QDebug>
#include <QTimer>
#include <QUdpSocket>

namespace {
const char *ReadyProperty = "isUdpReady";
// How many datagrams the recipient asked for and did not get yet: one that took a datagram
// someone else sent asks twice before the next goes, and neither request may be lost.
const char *RequestsProperty = "udpRequests";
} // namespace

void FileExchangeUDPManager::startJob(const FilePeerInfo &record)
{
    // Clients of an earlier job finish their ends over TCP; they are let go when their
    // connections end.
    m_doneClients += m_clients;
    m_clients.clear();
    m_handlers.clear();
    m_files.clear();
    m_file = nullptr;
    m_fileSize = -1;
    m_readPos = 0;
    m_payloadId = 0;
    m_buffer.clear();
    m_bufferAt = 0;
    m_lastBody.clear();
    m_lastDatagram.clear();
    // A key of its own for every job: datagrams of an earlier job do not check in this one.
    m_jobKey = UdpDatagram::newKey();
    m_compression = CompressionChoice();
    m_digest.reset();
    m_fileDigest.clear();
    if (m_resendTimerId != -1)
        killTimer(m_resendTimerId);
    m_resendTimerId = -1;
    m_jobId = record.udpJobId;
    m_expectedClients = qMax(1, record.udpJobSize);
    m_jobRunning = true;
}

void FileExchangeUDPManager::endJob()
{
    m_jobRunning = false;
    if (m_resendTimerId != -1)
        killTimer(m_resendTimerId);
    m_resendTimerId = -1;
}

void FileExchangeUDPManager::addClient(FilePeerInfo *record)
{
    if (!m_jobRunning || record->udpJobId != m_jobId)
        startJob(*record);
    auto *client = new ClientFileExchange(this, nullptr, QString());
    m_clients.append(client);
    qDebug() << "FeUDP: append new client:" << m_clients.size() - 1 << "of:" << m_expectedClients;
    client->sendFile(record);
}

ClientFileExchange *FileExchangeUDPManager::clientOf(const QAbstractSocket *socket) const
{
    for (ClientFileExchange *client : m_clients) {
        if (client->socket() == socket)
            return client;
    }
    return nullptr;
}

void FileExchangeUDPManager::dataSendRequested(QAbstractSocket *socket)
{
    if (m_clients.isEmpty()) {
        qDebug() << "FeUDP: error got dataSendRequested on empty client list.";
        return;
    }
    if (ClientFileExchange *client = clientOf(socket)) {
        client->setProperty(RequestsProperty, client->property(RequestsProperty).toInt() + 1);
        client->setProperty(ReadyProperty, true);
    }
    releaseWhenReady();
}

// The next datagram goes once every recipient of the job is there and asked for it.
void FileExchangeUDPManager::releaseWhenReady()
{
    if (!m_jobRunning || m_clients.isEmpty() || m_sendScheduled)
        return;
    if (m_clients.size() < m_expectedClients) {
        qDebug() << "FeUDP: waiting for all UDP clients got" << m_clients.size() << "from"
                 << m_expectedClients;
        return;
    }
    for (ClientFileExchange *client : qAsConst(m_clients)) {
        if (!client->property(ReadyProperty).toBool())
            return;
    }
    for (ClientFileExchange *client : qAsConst(m_clients)) {
        const int left = client->property(RequestsProperty).toInt() - 1;
        client->setProperty(RequestsProperty, left);
        client->setProperty(ReadyProperty, left > 0);
    }
    m_sendScheduled = true;
    QTimer::singleShot(0, this, &FileExchangeUDPManager::sendUdpData);
}

void FileExchangeUDPManager::clientLeft(MessageHandlerFileExchange *handler)
{
    m_files.remove(handler);
    for (int i = m_handlers.size() - 1; i >= 0; --i) {
        if (!m_handlers.at(i) || m_handlers.at(i) == handler)
            m_handlers.remove(i);
    }
    QAbstractSocket *socket = handler ? handler->socket() : nullptr;
    if (ClientFileExchange *client = clientOf(socket)) {
        m_clients.removeOne(client);
        m_expectedClients = qMax(0, m_expectedClients - 1);
        client->deleteLater();
        qDebug() << "FeUDP: a recipient left the job," << m_clients.size() << "remain";
    }
    for (ClientFileExchange *client : qAsConst(m_doneClients)) {
        if (client->socket() == socket) {
            m_doneClients.removeOne(client);
            client->deleteLater();
            break;
        }
    }
    if (m_jobRunning && m_clients.isEmpty())
        endJob();
    if (m_clients.isEmpty() && m_doneClients.isEmpty() && !m_sender && m_socket) {
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // The ones still there go on without it.
    releaseWhenReady();
}

QIODevice *FileExchangeUDPManager::readDevice()
{
    if (m_file && m_file->isOpen())
        return m_file;
    for (const QPointer<QIODevice> &device : qAsConst(m_files)) {
        if (device && device->isOpen())
            return device;
    }
    return nullptr;
}

bool FileExchangeUDPManager::fillBuffer()
{
    if (m_readPos == m_fileSize || m_buffer.size() - m_bufferAt >= m_chunkSize)
        return true;
    const qint64 count = qMin<qint64>(m_readSize, m_fileSize - m_readPos);
    QIODevice *device = readDevice();
    if (!device || !device->seek(m_readPos)) {
        qDebug() << "FileExchange: read error." << (device ? device->errorString() : QString())
                 << "read requested:" << count;
        return false;
    }
    const QByteArray bytes = device->read(count);
    if (bytes.size() != count) {
        qDebug() << "FileExchange: read error." << device->errorString() << "read requested:" << count;
        return false;
    }
    // What went out of the block goes before the next is read, never datagram by datagram.
    m_buffer.remove(0, m_bufferAt);
    m_bufferAt = 0;
    m_buffer += bytes;
    m_readPos += bytes.size();
    m_digest.add(bytes);
    return true;
}

void FileExchangeUDPManager::failJob()
{
    qDebug() << "FeUDP: error updating buffer";
    const QVector<QPointer<MessageHandlerFileExchange>> handlers = m_handlers;
    for (const QPointer<MessageHandlerFileExchange> &handler : handlers) {
        if (!handler)
            continue;
        handler->setStatus(MessageHandlerFileExchange::TS_ERROR);
        handler->abortConnection();
    }
    endJob();
}

void FileExchangeUDPManager::sendUdpData()
{
    m_sendScheduled = false;
    // Every recipient asked for the next datagram: the last one's time is known.
    m_compression.answered();
    if (m_resendTimerId != -1)
        killTimer(m_resendTimerId);
    m_resendTimerId = -1;
    if (!m_jobRunning)
        return;
    const QVector<QPointer<MessageHandlerFileExchange>> handlers = m_handlers;
    if (m_readPos == m_fileSize && m_buffer.size() == m_bufferAt) {
        m_fileDigest = m_digest.hex();
        endJob();
        for (const QPointer<MessageHandlerFileExchange> &handler : handlers) {
            if (handler)
                handler->udpSendFinished();
        }
        qDebug() << "FeUDP: all file data send";
        return;
    }
    if (!fillBuffer())
        return failJob();
    const int n = qMin(m_chunkSize, m_buffer.size() - m_bufferAt);
    m_compression.started(n);
    m_lastBody = FileExchangeWire::body(REC_GetData, m_buffer.constData() + m_bufferAt, n);
    writePayload(m_lastBody, false);
    ++m_payloadId;
    m_bufferAt += n;
    if (m_bufferAt == m_buffer.size()) {
        m_buffer.clear();
        m_bufferAt = 0;
    }
    for (const QPointer<MessageHandlerFileExchange> &handler : handlers) {
        if (handler)
            handler->addBytesSent(n);
    }
    // Requests that came while this datagram waited to go (a recipient that took a datagram
    // someone else sent asks twice) would otherwise wait for a request that never comes.
    releaseWhenReady();
}

void FileExchangeUDPManager::writePayload(const QByteArray &body, bool resend)
{
    if (!m_socket)
        return;
    // A resend repeats the datagram as it went: the same id, body and tag.
    if (!resend || m_lastDatagram.isEmpty()) {
        BodyCompression::Outcome outcome = BodyCompression::Outcome::Stored;
        m_lastDatagram =
            UdpDatagram::encode(FileExchangeWire::FileExchangePayload, resend ? m_payloadId - 1 : m_payloadId,
                                body, m_jobKey, m_compression.compressNext(), &outcome);
        m_compression.framed(outcome);
    }
    const QByteArray &datagram = m_lastDatagram;
    const QHostAddress target =
        m_useMulticast ? QHostAddress(m_multicastGroup) : QHostAddress(QHostAddress::Broadcast);
    const qint64 written = m_socket->writeDatagram(datagram, target, m_port);
    if (written == -1)
        qDebug() << "FeUDP: socket write error, send:" << m_socket->error() << m_socket->errorString();
    else if (written < datagram.size())
        qDebug() << "FeUDP: error writing data to udp soeket:" << m_socket->errorString()
                 << "written:" << written << "of:" << datagram.size();
    if (m_resendTimerId == -1)
        m_resendTimerId = startTimer(ResendMs, Qt::CoarseTimer);
}

void FileExchangeUDPManager::resendUdpData()
{
    qDebug() << "FeUDP: UDP resending packet with id:" << m_payloadId - 1;
    writePayload(m_lastBody, true);
}
