#pragma once

#include "board/tamsel.h"
#include "classroom/logthrottle.h"
#include "classroom/messagekind.h"
#include "classroom/peerdata.h"

#include <QAbstractSocket>
#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

class Peer;
class PeerNetworkClient;

// The network face of one classroom peer: its UDP socket and TCP server, one client per
// connection, the tables of the other peers, and who receives each outgoing message.
// Lives in the peer's thread; it reads no message contents.
class GateKeeper : public QObject
{
    Q_OBJECT

public:
    // Largest datagram text: a heartbeat is a few hundred bytes.
    static constexpr int MaximumDatagramText = 64 * 1024;
    // Connections not identified yet (silent, still sending their introduction, or waiting for
    // its answer), from one address and in all. When the total is reached, one that has not
    // brought its introduction, or else one of the address holding the most, makes room, so
    // that students keep getting in while others only hold connections open.
    static constexpr int MaximumWaitingPerAddress = 16;
    static constexpr int MaximumWaiting = 128;

    explicit GateKeeper(QObject *parent = nullptr);

    void setMe(Peer *me);
    void connectUdpSocket();
    void closeUdpSocket();

    // ---- tables
    void insertPeer(const PeerData &peer, PeerNetworkClient *client = nullptr);
    // Files the connection the socket belongs to under the id, once its peer is accepted.
    void updatePeerNetworkClient(const QString &id, QTcpSocket *socket);
    void removePeer(const QString &id);
    void removePeerNetworkClient(const QString &key);
    PeerNetworkClient *peerNetworkClient(const QString &key) const;
    // The client that owns the socket, or null.
    PeerNetworkClient *clientOfSocket(const QTcpSocket *socket) const;
    PeerData peerData(const QString &id) const;
    QHash<QString, PeerData> students() const { return m_students; }
    QHash<QString, PeerData> teachers() const { return m_teachers; }
    QHash<QString, PeerData> teamMembers() const { return m_teamMembers; }
    QStringList teamMemberIds(int teamIndex) const { return m_teams.value(teamIndex); }
    int teamIndexOf(const QString &id) const;
    void setPeerRole(PeerData peer, Tamsel::Role role);
    void clearAll();
    void clearTeamMembers();
    QString firstMateId() const { return m_firstMateId; }
    void setFirstMateId(const QString &id) { m_firstMateId = id; }
    QStringList clientKeys() const { return m_clients.keys(); }
    // Connections not identified yet, in all and from one address.
    int waitingConnections(const QHostAddress &address = QHostAddress()) const;
    // Closes a connection that was not let in, after what was written on it has gone out.
    void refuseConnection(PeerNetworkClient *client);
    // Connections that ended, or were ended, without their peer being let in.
    int refusedConnections() const { return m_refusedConnections; }
    void resetRefusedConnections();

    // ---- teams
    QHash<QString, PeerData> createTeam(int teamIndex, const QStringList &ids);
    void disbandTeam(int teamIndex, const QString &message, Tamsel::Role role);
    QHash<QString, PeerData> buildTeamPeers(const QMap<QString, QString> &team) const;

    // ---- sending
    void sendMessage(MessageKind kind, const QString &message, Tamsel::Role role = Tamsel::None);
    // Whether a document update could reach anybody now (the class's students, or the teacher
    // and team mates of a presenting student): with nobody there it is not even written.
    bool hasDocumentReceivers() const;
    void send(const QString &id, const QString &message, Tamsel::Role role);
    void send(int teamIndex, const QString &message);
    void sendTcp(const QString &id, const QString &message);
    void sendToTeacher(const QString &message);
    void sendUdp(const QHostAddress &address, const QString &message);

    int blockValue() const { return m_blockValue; }
    void incrementBlockValue();
    void decrementBlockValue();
    void debugDump() const;

    QUdpSocket *udpSocket() { return &m_udpSocket; }
    QTcpServer *tcpServer() { return &m_tcpServer; }

public slots:
    void readUdp();
    void newTcpConnection();
    void onAcceptError(QAbstractSocket::SocketError socError);
    void readDatagram(QByteArray datagram, QHostAddress sender, QTcpSocket *socket = nullptr);
    void onSocketDisconnected(QString id);

signals:
    void parseXmlMessage(QByteArray datagram, QHostAddress sender, QTcpSocket *socket);
    void peerSocketError(QString id);
    void peerDisconnected(QString id);
    void recreateUDPSock();
    void refusedConnectionsChanged(int count);

private:
    // Makes room for a new connection; false when it must be refused.
    bool admitConnection(const QHostAddress &address);
    void countRefused();
    void connectClient(PeerNetworkClient *client);
    void registerClient(const QString &key, PeerNetworkClient *client);
    void discardClient(PeerNetworkClient *client);
    bool isReceivingRole(Tamsel::Role role) const;
    void sendToEach(const QHash<QString, PeerData> peers, const QString &message, Tamsel::Role role);
    Tamsel::Type myType() const;
    Tamsel::Role myRole() const;

    int m_blockValue = 0;
    QString m_firstMateId;
    QPointer<Peer> m_me;
    QHash<QString, PeerData> m_students;
    QHash<QString, PeerData> m_teachers;
    QHash<QString, PeerData> m_teamMembers;
    QHash<int, QStringList> m_teams;
    QHash<QString, PeerNetworkClient *> m_clients;
    QUdpSocket m_udpSocket;
    QTcpServer m_tcpServer;
    int m_refusedConnections = 0;
    LogThrottle m_refusedLog{QStringLiteral("GateKeeper"),
                             QStringLiteral("connections over the limit of connections not identified")};
};
