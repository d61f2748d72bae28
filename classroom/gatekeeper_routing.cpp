// Who receives each outgoing classroom message.
#include "classroom/gatekeeper.h"

#include "app/settings/multicastsettings.h"
#include "app/settings/settings.h"
#include "classroom/classroomblock.h"
#include "classroom/peer.h"
#include "classroom/peernetworkclient.h"

#include <QDebug>

// Decides whether a student in the given role gets the teacher's own board changes. Team members
// and students working alone never do, and a presenting student does only while the teacher's own
// role is Collaborate. The remaining roles fall to the default and do.
bool GateKeeper::isReceivingRole(Tamsel::Role role) const
{
    switch (role) {
    case Tamsel::TeamMember:
    case Tamsel::WorkAlone:
        return false;
    case Tamsel::Present:
    case Tamsel::PresentTeamMember:
        return myRole() == Tamsel::Collaborate;
    default:
        return true;
    }
}

// Sends first and files the new role afterwards, peer by peer. With Tamsel::None setPeerRole
// leaves the record alone, so a caller passing it only sends.
void GateKeeper::sendToEach(const QHash<QString, PeerData> peers, const QString &message, Tamsel::Role role)
{
    // A copy: the role updates re-insert records into the table being walked.
    for (const PeerData &peer : peers) {
        sendTcp(peer.id(), message);
        setPeerRole(peer, role);
    }
}

bool GateKeeper::hasDocumentReceivers() const
{
    // For a teacher, one student in the table is enough, whatever its role, so sendMessage may
    // still pick no receivers after a true. For a student only the own role counts, not whether
    // any team mates are listed.
    switch (myType()) {
    case Tamsel::Teacher:
        return !m_students.isEmpty();
    case Tamsel::Student: {
        const Tamsel::Role role = myRole();
        return role == Tamsel::Present || role == Tamsel::PresentTeamMember || role == Tamsel::TeamMember;
    }
    default:
        return false;
    }
}

void GateKeeper::sendMessage(MessageKind kind, const QString &message, Tamsel::Role role)
{
    const Tamsel::Type type = myType();
    const Tamsel::Role ownRole = myRole();
    // A student in role Normal or WorkAlone gets past this point only with vote answers and class
    // actions.
    if (type == Tamsel::Student && (ownRole == Tamsel::Normal || ownRole == Tamsel::WorkAlone) &&
        kind != MessageKind::VoteAnswers && kind != MessageKind::ClassAction)
        return;
    // Whether the board's own change may go out at all was decided on the GUI thread as it was
    // made (ClassroomOutbox): this thread reads nothing of the GUI's.

    switch (kind) {
    case MessageKind::DocumentUpdate:
    case MessageKind::Action:
        // One open hold is enough to stop board traffic, for teacher and student alike. Votes,
        // heartbeats, class actions and relays do not test it in this switch.
        if (m_blockValue > 0) {
            qDebug() << Q_FUNC_INFO << "Blocking value:" << m_blockValue;
            return;
        }
        if (type == Tamsel::Teacher) {
            QHash<QString, PeerData> receivers;
            for (const PeerData &student : qAsConst(m_students)) {
                if (isReceivingRole(student.role()))
                    receivers.insert(student.id(), student);
            }
            sendToEach(receivers, message, role);
            return;
        }
        if (type != Tamsel::Student)
            return;
        // Two separate tests, because the roles overlap: Present reaches only the teacher,
        // TeamMember only the team mates, and PresentTeamMember both.
        if (ownRole == Tamsel::Present || ownRole == Tamsel::PresentTeamMember) {
            qDebug() << "Sending to teacher";
            sendTcp(m_me->teacherId(), message);
        }
        if (ownRole == Tamsel::PresentTeamMember || ownRole == Tamsel::TeamMember) {
            qDebug() << "Sending to all team mates" << m_teamMembers.keys();
            sendToEach(m_teamMembers, message, role);
        }
        return;
    case MessageKind::Vote:
        // Tamsel::None keeps every student's role as it was: a vote reassigns nobody.
        if (type == Tamsel::Teacher)
            sendToEach(m_students, message, Tamsel::None);
        return;
    case MessageKind::VoteAnswers:
        if (type == Tamsel::Student)
            sendTcp(m_me->teacherId(), message);
        return;
    case MessageKind::Heartbeat:
        if (type == Tamsel::Teacher) {
            MulticastSettings *multicast = MulticastSettings::instance();
            sendUdp(multicast->isMulticasting() ? multicast->groupAddress()
                                                : QHostAddress(QHostAddress::Broadcast),
                    message);
        }
        return;
    case MessageKind::ClassAction:
        if (type == Tamsel::Teacher) {
            // setPeerRole writes into m_students inside the loop, so the walk goes over a copy
            // that those inserts leave alone.
            const QHash<QString, PeerData> students = m_students;
            for (const PeerData &student : students) {
                qDebug() << "Sending class action to" << student.id();
                sendTcp(student.id(), message);
                setPeerRole(student, role);
            }
        } else if (m_me) {
            sendTcp(m_me->teacherId(), message);
        }
        return;
    case MessageKind::Relay:
        if (type == Tamsel::Teacher) {
            QHash<QString, PeerData> receivers;
            // Narrower than isReceivingRole: presenting students are left out here even while the
            // teacher's role is Collaborate.
            for (const PeerData &student : qAsConst(m_students)) {
                const Tamsel::Role studentRole = student.role();
                if (studentRole == Tamsel::None || studentRole == Tamsel::Normal ||
                    studentRole == Tamsel::Collaborate)
                    receivers.insert(student.id(), student);
            }
            sendToEach(receivers, message, role);
        }
        return;
    }
}

// The id is looked up only in the table that fits the own type: students for a teacher, team mates
// for a student. A role of None sends without changing the record.
void GateKeeper::send(const QString &id, const QString &message, Tamsel::Role role)
{
    qDebug() << Q_FUNC_INFO << "Sending message to:" << id << "Changing role to:" << role;
    PeerData peer;
    if (myType() == Tamsel::Teacher)
        peer = m_students.value(id);
    else if (myType() == Tamsel::Student)
        peer = m_teamMembers.value(id);
    // An id in no table reaches nobody and leaves the tables as they are.
    if (peer.id().isEmpty())
        return;
    sendTcp(peer.id(), message);
    setPeerRole(peer, role);
}

void GateKeeper::send(int teamIndex, const QString &message)
{
    qDebug() << Q_FUNC_INFO << teamIndex;
    if (myType() != Tamsel::Teacher)
        return;
    const QStringList members = m_teams.value(teamIndex);
    if (members.isEmpty()) {
        qDebug() << "Can't send team message to empty team";
        return;
    }
    // Walks the students rather than the team's ids, so an id that is no longer in m_students is
    // passed over. Roles stay as they are.
    for (const PeerData &student : qAsConst(m_students)) {
        if (members.contains(student.id()))
            sendTcp(student.id(), message);
    }
}

void GateKeeper::sendTcp(const QString &id, const QString &message)
{
    // The teacher's hold on board traffic is checked where board traffic is routed: its orders,
    // votes, acknowledgements and the relay go out while a presenting student's change is applied.
    if (myType() == Tamsel::Student && myRole() == Tamsel::PresentTeamMember && m_blockValue > 0) {
        qDebug() << Q_FUNC_INFO << "Blocking value:" << m_blockValue;
        return;
    }
    // An id without a connection is skipped silently, so callers cannot tell from here whether
    // anything was written.
    if (PeerNetworkClient *client = m_clients.value(id))
        client->writeTcp(message.toUtf8());
}

void GateKeeper::sendToTeacher(const QString &message)
{
    if (m_me)
        sendTcp(m_me->teacherId(), message);
}

void GateKeeper::sendUdp(const QHostAddress &address, const QString &message)
{
    m_udpSocket.writeDatagram(ClassroomBlock::compress(message.toUtf8()), address,
                              Settings::instance()->udpPort());
}

void GateKeeper::incrementBlockValue()
{
    // Holds are counted, not switched: after two increments and one decrement the value is 1 and
    // board traffic is still blocked.
    ++m_blockValue;
    qDebug() << Q_FUNC_INFO << m_blockValue;
}

void GateKeeper::decrementBlockValue()
{
    // Stops at 0, which matters after clearAll has reset the count while a hold was open. Without
    // the test the late decrement would give -1, and the next increment only 0, which blocks
    // nothing.
    if (m_blockValue > 0)
        --m_blockValue;
    qDebug() << Q_FUNC_INFO << m_blockValue;
}
