/*
 * Takes in classroom traffic over UDP and TCP and hands it on as text through parseXmlMessage.
 * setMe opens the sockets that suit the peer's type. Datagrams are inflated in readUdp, while each
 * admitted TCP connection gets a PeerNetworkClient whose frames arrive in readDatagram. Clients
 * are held in m_clients, and one with a socket but no id yet counts as waiting, which is what
 * admitConnection limits. Clients closed here go through discardClient, whether refused, replaced
 * or lost before becoming a peer.
 */
#include "classroom/gatekeeper.h"

#include "app/settings/multicastsettings.h"
#include "app/settings/settings.h"
#include "classroom/classroomblock.h"
#include "classroom/peer.h"
#include "classroom/peernetworkclient.h"

#include <QDebug>
#include <QNetworkDatagram>
#include <QTcpSocket>

// As children the socket and the server follow this object if it is moved to another thread. Being
// members, they are destroyed before the QObject base deletes its children, so they are not
// deleted twice.
GateKeeper::GateKeeper(QObject *parent) : QObject(parent)
{
    m_udpSocket.setParent(this);
    m_tcpServer.setParent(this);
}

Tamsel::Type GateKeeper::myType() const
{
    return m_me ? m_me->type() : Tamsel::NoType;
}

Tamsel::Role GateKeeper::myRole() const
{
    return m_me ? m_me->role() : Tamsel::None;
}

// m_me has to be set first, because myType reads it. A student binds the UDP socket and listens on
// the team port, a teacher listens on the TCP port without UDP, and a peer of no type opens
// nothing.
void GateKeeper::setMe(Peer *me)
{
    m_me = me;
    const Settings *settings = Settings::instance();
    if (myType() == Tamsel::Student) {
        connectUdpSocket();
        m_tcpServer.listen(QHostAddress::Any, settings->teamPort());
    } else if (myType() == Tamsel::Teacher) {
        qDebug() << "Max number of connections set to:" << settings->maxNumberOfPeers();
        // This bounds the connections waiting to be fetched by newTcpConnection, not the number of
        // peers connected.
        m_tcpServer.setMaxPendingConnections(settings->maxNumberOfPeers());
        m_tcpServer.listen(QHostAddress::Any, settings->tcpPort());
    }
    if (myType() != Tamsel::NoType) {
        connect(&m_tcpServer, &QTcpServer::newConnection, this, &GateKeeper::newTcpConnection,
                Qt::QueuedConnection);
        connect(&m_tcpServer, &QTcpServer::acceptError, this, &GateKeeper::onAcceptError,
                Qt::QueuedConnection);
    }
}

void GateKeeper::connectUdpSocket()
{
    qDebug() << Q_FUNC_INFO;
    MulticastSettings *multicast = MulticastSettings::instance();
    const quint16 port = Settings::instance()->udpPort();
    if (multicast->isMulticasting()) {
        // An IPv4 group can only be joined by a socket bound to AnyIPv4, not to the dual-stack
        // Any, and the bind has to come before the join. Failures are logged and the setup goes
        // on.
        if (!m_udpSocket.bind(QHostAddress::AnyIPv4, port))
            qDebug() << "Error: UDP Socket bind error:" << m_udpSocket.errorString();
        if (m_udpSocket.joinMulticastGroup(multicast->groupAddress())) {
            qDebug() << "Socket: multicast joined group";
        } else {
            qDebug() << "Error: UDP Socket multicast unable to join group:" << m_udpSocket.errorString();
            qDebug() << "Error: socket multicast not joined" << m_udpSocket.errorString()
                     << m_udpSocket.state();
        }
        m_udpSocket.setSocketOption(QAbstractSocket::MulticastTtlOption, multicast->ttl());
    } else if (!m_udpSocket.bind(QHostAddress::Any, port)) {
        qDebug() << "Error: UDP Socket bind error:" << m_udpSocket.errorString();
    }
    connect(&m_udpSocket, &QUdpSocket::readyRead, this, &GateKeeper::readUdp, Qt::UniqueConnection);
}

void GateKeeper::closeUdpSocket()
{
    MulticastSettings *multicast = MulticastSettings::instance();
    // The group is left while the socket is still bound, since abort() ends that state.
    if (multicast->isMulticasting() && m_udpSocket.state() == QAbstractSocket::BoundState) {
        if (m_udpSocket.leaveMulticastGroup(multicast->groupAddress()))
            qDebug() << "Multicast group leave correctly";
        else
            qDebug() << "Multicast group leave error";
    }
    m_udpSocket.abort();
    // Drops every connection to the socket's signals, readyRead included; connectUdpSocket makes
    // that one again.
    m_udpSocket.disconnect();
}

void GateKeeper::readUdp()
{
    // Reads until nothing is pending, because readyRead may not come again while datagrams are
    // left unread. For the same reason a refused datagram is skipped and does not end the loop.
    while (m_udpSocket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_udpSocket.receiveDatagram();
        ClassroomBlock::Result result = ClassroomBlock::Result::Ok;
        const QByteArray text = ClassroomBlock::uncompress(datagram.data(), MaximumDatagramText, &result);
        if (result != ClassroomBlock::Result::Ok) {
            qDebug() << "GateKeeper: datagram from" << datagram.senderAddress().toString() << "refused,"
                     << datagram.data().size() << "bytes that do not inflate into a message";
            continue;
        }
        // The null socket tells receivers that the text came as a datagram and has no connection
        // to answer on.
        emit parseXmlMessage(text, PeerNetworkClient::plainAddress(datagram.senderAddress()), nullptr);
    }
}

void GateKeeper::newTcpConnection()
{
    qDebug() << "hasPendingConnections?: " << m_tcpServer.hasPendingConnections();
    while (m_tcpServer.hasPendingConnections()) {
        QTcpSocket *socket = m_tcpServer.nextPendingConnection();
        // The address is checked before a client object exists, so a refused connection costs no
        // more than its socket.
        if (!admitConnection(PeerNetworkClient::plainAddress(socket->peerAddress()))) {
            m_refusedLog.note(PeerNetworkClient::plainAddress(socket->peerAddress()).toString());
            socket->abort();
            socket->deleteLater();
            countRefused();
            continue;
        }
        auto *client = new PeerNetworkClient(this);
        client->setSocket(socket);
        connectClient(client);
        registerClient(client->key(), client);
        qDebug() << "Socket Size: " << socket->bytesAvailable();
        // Bytes that arrived before the client took the socket have already raised their
        // readyRead, so it is emitted again by hand or they would lie unread until more came. Only
        // a connection that is still silent gets the first-data timer.
        if (socket->bytesAvailable() > 0) {
            qDebug() << "Data in socket already exist, manually emit signal ";
            emit socket->readyRead();
        } else {
            client->startFirstDataTimer();
        }
    }
}

// Counts the clients that have a socket but no id yet. A null address, as in the call without an
// argument, counts those of all addresses.
int GateKeeper::waitingConnections(const QHostAddress &address) const
{
    int count = 0;
    for (const PeerNetworkClient *client : m_clients) {
        if (client->id().isEmpty() && client->socket() && (address.isNull() || client->address() == address))
            ++count;
    }
    return count;
}

// Decides whether a new connection may wait, closing another waiting one if need be. The limit per
// address comes first and cannot be bought off by closing something; only when the total is
// reached is a client looked for to give way.
bool GateKeeper::admitConnection(const QHostAddress &address)
{
    const int fromAddress = waitingConnections(address);
    if (fromAddress >= MaximumWaitingPerAddress)
        return false;
    if (waitingConnections() < MaximumWaiting)
        return true;
    // Room is made first by a connection that did not even say who it is, then by one of the
    // address that holds the most, as long as that is more than the newcomer's address holds.
    PeerNetworkClient *chosen = nullptr;
    int chosenHolds = 0;
    for (PeerNetworkClient *client : qAsConst(m_clients)) {
        if (!client->id().isEmpty() || !client->socket())
            continue;
        // A client that is not introduced gets a count above MaximumWaiting, which ranks it ahead
        // of introduced ones. Among equal counts the oldest is chosen.
        const int holds = client->isIntroduced() ? waitingConnections(client->address()) : MaximumWaiting + 1;
        if (!chosen || holds > chosenHolds || (holds == chosenHolds && client->ageMs() > chosen->ageMs())) {
            chosen = client;
            chosenHolds = holds;
        }
    }
    // The swap has to leave the addresses more even. If the newcomer's address holds 2, one that
    // holds 4 gives way and both end at 3; one that holds 3 does not, as the two would merely
    // change places.
    if (!chosen || chosenHolds <= fromAddress + 1)
        return false;
    qDebug() << "GateKeeper: connection" << chosen->key() << "closed to make room for one from"
             << address.toString();
    m_clients.remove(m_clients.key(chosen));
    discardClient(chosen);
    countRefused();
    return true;
}

void GateKeeper::refuseConnection(PeerNetworkClient *client)
{
    if (!client)
        return;
    // Looked up by value, as registerClient files a client under whatever key it is given. A
    // client not in the table gives an empty key and is still closed and counted.
    const QString key = m_clients.key(client);
    if (!key.isEmpty())
        m_clients.remove(key);
    discardClient(client);
    countRefused();
}

void GateKeeper::countRefused()
{
    ++m_refusedConnections;
    emit refusedConnectionsChanged(m_refusedConnections);
}

void GateKeeper::resetRefusedConnections()
{
    m_refusedConnections = 0;
    emit refusedConnectionsChanged(0);
}

void GateKeeper::onAcceptError(QAbstractSocket::SocketError socError)
{
    qDebug() << "GateKeeper server accept error:" << socError;
}

void GateKeeper::readDatagram(QByteArray datagram, QHostAddress sender, QTcpSocket *socket)
{
    // The limit depends on who is speaking: the client's own payload limit, or UnidentifiedPayload
    // when the socket has no client.
    PeerNetworkClient *client = clientOfSocket(socket);
    const int limit = client ? client->maximumPayload() : PeerNetworkClient::UnidentifiedPayload;
    ClassroomBlock::Result result = ClassroomBlock::Result::Ok;
    const QByteArray text = ClassroomBlock::uncompress(datagram, limit, &result);
    // Only an oversized frame ends here and costs the connection. A damaged one goes on as an
    // empty text, which receivers of parseXmlMessage have to expect.
    if (result == ClassroomBlock::Result::TooLarge) {
        qDebug() << "GateKeeper: a frame of" << datagram.size() << "bytes from" << sender.toString()
                 << "inflates past" << ClassroomBlock::inflateLimit(datagram.size(), limit)
                 << "bytes, dropped";
        if (client)
            client->dropConnection();
        return;
    }
    emit parseXmlMessage(text, sender, socket);
}

// An id without peer data belongs to a connection that never became a peer, so just its client is
// dropped. The loss of this computer's own id removes nothing. For any other peer removePeer runs
// before peerDisconnected is emitted, so receivers hear of it after the removal.
void GateKeeper::onSocketDisconnected(QString id)
{
    const PeerData peer = peerData(id);
    if (peer.id().isEmpty()) {
        if (PeerNetworkClient *client = m_clients.value(id)) {
            const bool neverLetIn = client->id().isEmpty();
            discardClient(client);
            m_clients.remove(id);
            qDebug() << "GateKeeper: removal of non Tamsel peer with id:" << id;
            if (neverLetIn)
                countRefused();
        } else {
            qDebug() << "GateKeeper: error socket disconnected, unable to find peer data for id:" << id;
        }
        return;
    }
    // When the lost peer was presenting, the teacher's own role goes back to None and painting is
    // unblocked, since the presenter can no longer end it.
    if (myType() == Tamsel::Teacher && peer.role() == Tamsel::Present && m_me) {
        m_me->setRole(Tamsel::None);
        emit m_me->blockPaintingUi(false);
    }
    if (m_me && peer.id() == m_me->id())
        return;
    qDebug() << "GateKeeper: the connection of" << id << "is lost; the peer is removed";
    removePeer(id);
    emit peerDisconnected(id);
}

void GateKeeper::connectClient(PeerNetworkClient *client)
{
    // Clears earlier connections to this object, so that calling this again for the same client
    // does not deliver its frames twice.
    client->disconnect(this);
    connect(client, &PeerNetworkClient::datagramReady, this, &GateKeeper::readDatagram, Qt::QueuedConnection);
    // Queued behind the frames that came before the close, so the last message is read
    // first; a client replaced meanwhile (a rejoin) no longer speaks for its id.
    QPointer<PeerNetworkClient> guarded(client);
    connect(
        client, &PeerNetworkClient::socketDisconnected, this,
        [this, guarded](QString id) {
            // The guard turns null once the client is deleted; the lookup catches one that was
            // replaced but still awaits deletion.
            if (guarded && m_clients.value(id) == guarded)
                onSocketDisconnected(id);
        },
        Qt::QueuedConnection);
    connect(client, &PeerNetworkClient::peerSocketError, this, &GateKeeper::peerSocketError);
}

// Registering the same client again under its key changes nothing. A different one is closed
// first, as the insert would overwrite the table's pointer to it. An entry the client has under
// another key is not removed here.
void GateKeeper::registerClient(const QString &key, PeerNetworkClient *client)
{
    PeerNetworkClient *previous = m_clients.value(key);
    if (previous && previous != client)
        discardClient(previous);
    m_clients.insert(key, client);
}

// Leaves m_clients alone: callers remove the entry or overwrite it, so that no pointer to a
// deleted client stays behind. deleteLater is used because this may run inside a call that came
// from the client itself.
void GateKeeper::discardClient(PeerNetworkClient *client)
{
    // The socket reports its loss no more: the client is already gone from the tables.
    client->disconnect(this);
    client->closeSocket();
    client->deleteLater();
}
