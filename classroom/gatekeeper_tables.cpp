// The gate keeper's tables of peers, connections and teams.
#include "classroom/gatekeeper.h"

#include "classroom/peer.h"
#include "classroom/peernetworkclient.h"

#include <QDebug>

// Files the peer by its own type first, then by ours: a teacher goes to m_teachers, anyone else to
// m_students on a teacher's machine and to m_teamMembers otherwise. A record already there under
// the same id is replaced whole. Without a client only the record changes, which is how
// setPeerRole updates a peer without touching its connection.
void GateKeeper::insertPeer(const PeerData &peer, PeerNetworkClient *client)
{
    if (!m_me) {
        qDebug() << Q_FUNC_INFO << "Me pointer not set - can't continue!";
        return;
    }
    if (peer.type() == Tamsel::Teacher)
        m_teachers.insert(peer.id(), peer);
    else if (myType() == Tamsel::Teacher)
        m_students.insert(peer.id(), peer);
    else
        m_teamMembers.insert(peer.id(), peer);
    if (client) {
        connectClient(client);
        registerClient(peer.id(), client);
    }
}

void GateKeeper::updatePeerNetworkClient(const QString &id, QTcpSocket *socket)
{
    PeerNetworkClient *client = clientOfSocket(socket);
    if (!client || id.isEmpty())
        return;
    // The client is filed under some earlier key, found here by searching the values. That entry
    // has to go before the client is registered under the id, or the table would hold the same
    // client twice.
    const QString key = m_clients.key(client);
    qDebug() << Q_FUNC_INFO << "Found a match for:" << id << key;
    m_clients.remove(key);
    client->setId(id);
    registerClient(id, client);
}

PeerNetworkClient *GateKeeper::clientOfSocket(const QTcpSocket *socket) const
{
    // Without this test a null socket would match any client whose own socket is null.
    if (!socket)
        return nullptr;
    for (PeerNetworkClient *client : m_clients) {
        if (client->socket() == socket)
            return client;
    }
    return nullptr;
}

// Clears the id out of every table, since the caller need not know which one holds it, then ends
// its connection and takes it off its team.
void GateKeeper::removePeer(const QString &id)
{
    m_students.remove(id);
    m_teachers.remove(id);
    m_teamMembers.remove(id);
    removePeerNetworkClient(id);
    const int team = teamIndexOf(id);
    if (team != -1) {
        QStringList members = m_teams.value(team);
        members.removeOne(id);
        // A team whose last member left is dropped: it has nobody to reach any more.
        if (members.isEmpty())
            m_teams.remove(team);
        else
            m_teams.insert(team, members);
    }
}

void GateKeeper::removePeerNetworkClient(const QString &key)
{
    // Taken out of the table before it is discarded, so no lookup by key can find the client from
    // then on.
    PeerNetworkClient *client = m_clients.take(key);
    if (client)
        discardClient(client);
}

PeerNetworkClient *GateKeeper::peerNetworkClient(const QString &key) const
{
    return m_clients.value(key);
}

// An id in no table gives a default record; callers can tell it by its empty id.
PeerData GateKeeper::peerData(const QString &id) const
{
    if (m_teachers.contains(id))
        return m_teachers.value(id);
    if (m_students.contains(id))
        return m_students.value(id);
    if (m_teamMembers.contains(id))
        return m_teamMembers.value(id);
    return PeerData();
}

int GateKeeper::teamIndexOf(const QString &id) const
{
    for (auto it = m_teams.constBegin(); it != m_teams.constEnd(); ++it) {
        if (it.value().contains(id))
            return it.key();
    }
    return -1;
}

// Tamsel::None means "leave the role as it is". The whole record is written back, not just the
// role, so the copy passed in should be current: an old one would overwrite newer data, and a peer
// removed meanwhile would be filed again.
void GateKeeper::setPeerRole(PeerData peer, Tamsel::Role role)
{
    if (role == Tamsel::None || peer.id().isEmpty())
        return;
    peer.setRole(role);
    insertPeer(peer);
}

void GateKeeper::clearAll()
{
    m_students.clear();
    m_teachers.clear();
    m_teamMembers.clear();
    m_firstMateId.clear();
    m_blockValue = 0;
    // The table is emptied first and the clients are discarded from a copy, so the walk does not
    // depend on m_clients staying unchanged.
    const QHash<QString, PeerNetworkClient *> clients = m_clients;
    m_clients.clear();
    for (PeerNetworkClient *client : clients)
        discardClient(client);
}

void GateKeeper::clearTeamMembers()
{
    if (myType() != Tamsel::Student)
        return;
    // Only connections filed under a team mate's id are ended; one filed under the teacher's id
    // stays.
    for (const PeerData &mate : qAsConst(m_teamMembers)) {
        if (!mate.id().isEmpty())
            removePeerNetworkClient(mate.id());
    }
    m_teamMembers.clear();
    m_firstMateId.clear();
}

QHash<QString, PeerData> GateKeeper::createTeam(int teamIndex, const QStringList &ids)
{
    QHash<QString, PeerData> members;
    if (myType() != Tamsel::Teacher)
        return members;
    m_teams.insert(teamIndex, ids);
    for (const QString &id : ids) {
        // value() hands out a copy, so the changed role takes effect only through the insert into
        // m_students below.
        PeerData student = m_students.value(id);
        student.setRole(Tamsel::TeamMember);
        members.insert(id, student);
        m_students.insert(id, student);
    }
    return members;
}

void GateKeeper::disbandTeam(int teamIndex, const QString &message, Tamsel::Role role)
{
    if (myType() != Tamsel::Teacher)
        return;
    // The team is gone from m_teams before its members are told. Each id then passes through send,
    // which skips those no longer among the students and files the new role for the rest.
    const QStringList members = m_teams.take(teamIndex);
    for (const QString &id : members)
        send(id, message, role);
}

// Builds the records from the map's keys, which are the ids, and leaves the own one out. Nothing
// is stored in m_teamMembers; that is left to the caller.
QHash<QString, PeerData> GateKeeper::buildTeamPeers(const QMap<QString, QString> &team) const
{
    QHash<QString, PeerData> mates;
    if (myType() != Tamsel::Student)
        return mates;
    for (auto it = team.constBegin(); it != team.constEnd(); ++it) {
        if (m_me && it.key() == m_me->id())
            continue;
        PeerData mate(it.key());
        mate.setType(Tamsel::Student);
        mate.setRole(Tamsel::TeamMember);
        mates.insert(it.key(), mate);
    }
    return mates;
}

void GateKeeper::debugDump() const
{
    qDebug() << "GateKeeper debug:";
    qDebug() << "Student's:";
    for (auto it = m_students.constBegin(); it != m_students.constEnd(); ++it)
        qDebug().noquote() << "\tStudent:" << it.key() << ": " << it.value().toString();
    qDebug() << "Teacher's:";
    for (auto it = m_teachers.constBegin(); it != m_teachers.constEnd(); ++it)
        qDebug().noquote() << "\tTeacher:" << it.key() << ": " << it.value().toString();
    qDebug() << "Team members:";
    for (auto it = m_teamMembers.constBegin(); it != m_teamMembers.constEnd(); ++it)
        qDebug().noquote() << "\tTeam member:" << it.key() << ": " << it.value().toString();
    qDebug() << "PNC's:";
    for (auto it = m_clients.constBegin(); it != m_clients.constEnd(); ++it)
        qDebug().noquote() << "\tPNC:" << it.key() << ": " << it.value()->debugText();
    qDebug() << ":-----";
}
