/*
 * Sets up the UDP socket for both roles and carries the receiving path. A datagram goes from
 * onReadyRead to takeDatagram, which checks the sender and gathers a payload, then to
 * processPayload, which checks tag, id and type before the handlers get the body. Before data can
 * be accepted, setSource must have named the peer, setKey must have given the job's key and
 * startReceiving must have reset the count.
 */
#include "exchange/udp/fileexchangeudpmanager.h"

#include "exchange/connection/clientfileexchange.h"
#include "exchange/filepeerinfo.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/udp/udpdatagram.h"
#include "exchange/wire/message.h"

#include <QDebug>
#include <QNetworkDatagram>
#include <QTimerEvent>
#include <QUdpSocket>

namespace {
bool sameHost(const QHostAddress &a, const QHostAddress &b)
{
    // A socket bound to both IP versions reports an IPv4 sender in its mapped IPv6 form, which has
    // to equal the plain IPv4 address.
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}
} // namespace

FileExchangeUDPManager::FileExchangeUDPManager(QObject *parent) : QObject(parent) {}

FileExchangeUDPManager::~FileExchangeUDPManager()
{
    // The socket goes first and its pointer is cleared, so that a clientLeft or writePayload
    // reached while the clients are deleted finds no socket.
    if (m_socket) {
        m_socket->abort();
        delete m_socket;
        m_socket = nullptr;
    }
    // takeLast unlinks each client before its destructor runs, so the list never holds a dying
    // one.
    while (!m_clients.isEmpty())
        delete m_clients.takeLast();
    while (!m_doneClients.isEmpty())
        delete m_doneClients.takeLast();
}

bool FileExchangeUDPManager::isBound() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

void FileExchangeUDPManager::setUp(FilePeerInfo *record, bool sender)
{
    m_sender = sender;
    // A record that already belongs to another manager keeps it.
    if (record->udpManager && record->udpManager != this)
        qDebug() << "FeUDP: setUp filePeerInfo has udp manager";
    else
        record->udpManager = this;
    if (m_socket) {
        qDebug() << "FeUDP: setUp on created socket";
    } else {
        m_socket = new QUdpSocket(this);
        // A new socket is bound anew, whatever the last one was bound to.
        m_port = 0;
        m_multicastGroup.clear();
    }
    if (!record->useUdp) {
        qDebug() << "FeUDP: file info don't use UDP";
        return;
    }
    // Setting up again with the same values keeps the binding and the group membership, so
    // datagrams already waiting in the socket are not lost.
    if (record->udpPort == m_port && record->multicastGroup == m_multicastGroup &&
        record->useMulticast == m_useMulticast) {
        qDebug() << "FeUDP: info udp socket already set up";
        return;
    }
    qDebug() << "FeUDP: udp socket socket port / ip changed to:" << record->udpPort << record->multicastGroup;
    m_port = record->udpPort;
    m_multicastGroup = record->multicastGroup;
    m_useMulticast = record->useMulticast;
    m_multicastTtl = record->multicastTtl;
    // A sender needs no bind here, since writePayload names target and port for every datagram.
    if (sender) {
        if (m_useMulticast)
            m_socket->setSocketOption(QAbstractSocket::MulticastTtlOption, m_multicastTtl);
        return;
    }
    bindReceiver(*record);
}

// Shared: every copy of the program on a computer that receives the job listens on its port.
void FileExchangeUDPManager::bindReceiver(const FilePeerInfo &record)
{
    // A socket that is already bound must return to the unconnected state before it can bind to a
    // new port; this also drops the old group.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    if (m_useMulticast) {
        // An IPv4 group can't be joined on a socket bound to both IP versions, hence AnyIPv4 here
        // and Any for broadcast.
        if (!m_socket->bind(QHostAddress::AnyIPv4, m_port,
                            QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
            qDebug() << "FeUDP: Socket bind error:" << m_socket->errorString();
        if (m_socket->joinMulticastGroup(QHostAddress(m_multicastGroup))) {
            qDebug() << "FeUDP: multicast joined group";
        } else {
            qDebug() << "FeUDP: socket multicast unable to join group:" << m_socket->errorString();
            qDebug() << "FeUDP: socket multicast not joined" << m_socket->errorString() << m_socket->state();
        }
        m_socket->setSocketOption(QAbstractSocket::MulticastTtlOption, record.multicastTtl);
    } else if (!m_socket->bind(QHostAddress::Any, m_port,
                               QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qDebug() << "FeUDP: socket bind error:" << m_socket->errorString();
    }
    // The same socket comes through here again when the port or group changes; a second connection
    // would run onReadyRead twice per signal.
    connect(m_socket, &QUdpSocket::readyRead, this, &FileExchangeUDPManager::onReadyRead,
            Qt::UniqueConnection);
}

void FileExchangeUDPManager::addHandler(MessageHandlerFileExchange *handler)
{
    for (const QPointer<MessageHandlerFileExchange> &each : qAsConst(m_handlers)) {
        // A handler listed twice would be given every payload twice.
        if (each == handler)
            return;
    }
    m_handlers.append(handler);
}

void FileExchangeUDPManager::setFile(QIODevice *file)
{
    // Handlers must be added before this call, because only those already listed are entered in
    // m_files, where readDevice looks once m_file is closed or gone.
    m_file = file;
    // Each sending handler has the file open; should the one read last go, another serves.
    for (const QPointer<MessageHandlerFileExchange> &each : qAsConst(m_handlers)) {
        if (each && each->file() == file)
            m_files.insert(each, file);
    }
}

void FileExchangeUDPManager::setFileSize(qint64 size)
{
    // The sender compares its read position with this size to know the end; with size 0 the first
    // sendUdpData finishes the job without a datagram.
    m_fileSize = size;
}

void FileExchangeUDPManager::setSource(const QHostAddress &address)
{
    m_source = address;
}

void FileExchangeUDPManager::startReceiving()
{
    // Each file counts its payloads from 0.
    m_payloadId = -1;
    // Half a payload left from the previous file must not be joined to the new one's first
    // datagram.
    m_expectedLength = 0;
    m_buffer.clear();
}

void FileExchangeUDPManager::timerEvent(QTimerEvent *event)
{
    // The timer runs from writePayload until the next sendUdpData or the end of the job, repeating
    // the last datagram every ResendMs.
    if (event->timerId() == m_resendTimerId)
        resendUdpData();
    else
        QObject::timerEvent(event);
}

// ---- receiving

void FileExchangeUDPManager::onReadyRead()
{
    // The socket is tested on each pass because a handler may end its connection while taking a
    // payload, and clientLeft then clears m_socket.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(int(UdpDatagram::MaximumPayload) + 8);
        if (datagram.data().isEmpty()) {
            qDebug() << "FeUDP: socket has no data.";
            return;
        }
        takeDatagram(datagram.data(), datagram.senderAddress());
    }
}

void FileExchangeUDPManager::takeDatagram(const QByteArray &datagram, const QHostAddress &sender)
{
    // Only the computer at the other end of the control connection sends this file's data.
    if (m_source.isNull() || !sameHost(sender, m_source))
        return;
    // Zero means that no payload is under way, so this datagram must begin with a header. If it
    // announces 1000 bytes and brings 600, the next datagram is appended without a header check
    // and has to bring exactly 400.
    if (m_expectedLength == 0) {
        const qint64 length = UdpDatagram::announcedLength(datagram);
        if (length < 0)
            return;
        // The announced length is not authenticated yet, so it is bounded before anything is
        // gathered for it.
        if (length > UdpDatagram::MaximumPayload) {
            qDebug() << "FeUDP: error payload sanity check failed, got:" << length
                     << "max allowed:" << UdpDatagram::MaximumPayload;
            return;
        }
        m_buffer = datagram.mid(UdpDatagram::HeaderSize);
        m_expectedLength = int(length);
    } else {
        m_buffer += datagram;
    }
    if (m_buffer.size() < m_expectedLength)
        return;
    const bool whole = m_buffer.size() == m_expectedLength;
    // The state is reset before the payload is handled, so whatever the handlers set off finds no
    // half-read payload.
    const QByteArray payload = m_buffer;
    m_buffer.clear();
    m_expectedLength = 0;
    // A payload that runs on past its length is dropped; the next datagram starts afresh.
    if (whole)
        processPayload(payload);
}

void FileExchangeUDPManager::processPayload(const QByteArray &payload)
{
    // A bare header announcing length 0 counts as whole and ends here.
    if (payload.isEmpty()) {
        qDebug() << "FeUDP: error payload data is empty.";
        return;
    }
    UdpDatagram::Payload read;
    // Whoever is on the network can send to the port and the source address is easily forged:
    // only a tag made with the job's key counts.
    if (!UdpDatagram::decode(payload, m_key, &read)) {
        qDebug() << "FeUDP: a datagram whose tag does not check is dropped";
        return;
    }
    if (read.type == 0) {
        qDebug() << "FeUDP: error payload type in invalid";
        return;
    }
    if (read.type != FileExchangeWire::FileExchangePayload) {
        qDebug() << "FeUDP: error payload type in not specified" << read.type;
        return;
    }
    // Only the next payload of this file; a repeated one was taken already.
    if (read.id != m_payloadId + 1) {
        if (read.id == m_payloadId)
            qDebug() << "FeUDP: payload ID same as current one, dropping packet";
        else
            qDebug() << "FeUDP: payload ID" << read.id << "is not the next one, dropping packet";
        return;
    }
    // Inflating waits until tag and id have passed, so stray or repeated datagrams cost no
    // decompression.
    const QByteArray body = FileExchangeWire::inflate(read.compressed);
    Message message;
    if (!FileExchangeWire::readBody(body, &message) || message.type != REC_GetData) {
        qDebug() << "FeUDP: only file data travels by datagram, dropping packet";
        return;
    }
    // The id moves on only now, so a payload dropped above does not use up its number.
    m_payloadId = read.id;
    // The loop runs over a copy because handlePayload may lead to clientLeft, which removes
    // entries from m_handlers; a handler deleted meanwhile reads as null.
    const QVector<QPointer<MessageHandlerFileExchange>> handlers = m_handlers;
    for (const QPointer<MessageHandlerFileExchange> &handler : handlers) {
        if (handler)
            handler->handlePayload(body);
    }
}
