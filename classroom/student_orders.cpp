// The student following the teacher: acknowledgement, rejection, roles, teams and votes.
#include "classroom/student.h"

#include "app/settings/settings.h"
#include "classroom/classroomxml.h"
#include "classroom/peernetworkclient.h"
#include "classroom/xmlproperties.h"
#include "document/propertykeys.h"

#include <QDateTime>
#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
// Both roles keep the links between team mates; a change from one to the other must not clear the
// members.
bool isTeamRole(Tamsel::Role role)
{
    return role == Tamsel::TeamMember || role == Tamsel::PresentTeamMember;
}
} // namespace

QString Student::buildTeamHelloXml() const
{
    return ClassroomXml::buildActionXml(*this, Keys::TeamHello, QString());
}

QString Student::buildVoteAnswersXml() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    // The attributes below belong to the element prepareXmlWriter() leaves open, so they must come
    // before the answer element starts; the two writeEndElement() calls close the answer and then
    // that element.
    ClassroomXml::prepareXmlWriter(writer);
    ClassroomXml::writePeerIdAttribute(writer, id());
    writer.writeAttribute(Keys::VoteId, m_vote.id());
    writer.writeAttribute(Keys::Action, Keys::Answer);
    writer.writeStartElement(Keys::Answer);
    writer.writeAttribute(Keys::Text, m_vote.answersOfPeer(id()).join(Keys::Separator));
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

void Student::parseXmlAction(const XmlProperties &properties)
{
    // The base class sees the message first. Below, the first matching branch wins:
    // acknowledgement, rejection, closing and role change are tested before the heartbeat flag,
    // vote end and team hello after it.
    Peer::parseXmlAction(properties);
    const QString &action = properties.action;
    const QString raw = ClassroomXml::forLog(properties.rawMessage);
    if (action == Keys::Acknowledged) {
        qDebug().noquote() << "\n\nIncoming acknowledgement\n" << raw;
        // An acknowledgement counts only from a listed teacher; otherwise the join state and the
        // password stay as they are.
        if (!gateKeeper().teachers().contains(properties.peerId)) {
            qDebug() << "Received class join ack signal from unknown peer!";
            return;
        }
        qDebug() << className() << "joined the class";
        // The password did its work: it is not kept once the join is answered.
        setClassPassword(QString());
        setTeacherId(properties.peerId);
        emit blockPaintingUi(true);
        emit joinedClass(teacherId());
        emit clearSavedDocumentProperties();
    } else if (action == Keys::Rejected) {
        qDebug().noquote() << "\n\nIncoming rejection\n" << raw;
        // Leaving first resets the class state, so leftClass is emitted before rejectedFromClass
        // and its reason.
        leaveClass();
        emit rejectedFromClass(properties.additonalMessage);
        qDebug() << "Could not join class - the request has been rejected. Reason:"
                 << properties.additonalMessage;
    } else if (action == Keys::Closing) {
        onClosing(properties);
    } else if (action == Keys::ChangePeerRole) {
        qDebug().noquote() << "\n\nIncoming change peer role\n" << raw;
        onRoleChanged(Tamsel::roleFromName(properties.additonalMessage));
    } else if (properties.heartbeat) {
        PeerData teacher(properties.peerId);
        teacher.setName(properties.peerName);
        teacher.setClassName(properties.className);
        teacher.setClassPassword(properties.classPassword);
        // Stamped with the local time of arrival, so ageing does not depend on the teacher's
        // clock.
        teacher.setTimestamp(QDateTime::currentDateTime());
        teacher.setType(Tamsel::Teacher);
        teacher.setRole(Tamsel::Normal);
        if (teacher.id() != teacherId()) {
            updateTeacher(teacher, properties.senderAddress);
        } else {
            // The own teacher's entry is neither refreshed nor aged; entered by address, it only
            // learns its names.
            PeerData own = gateKeeper().teachers().value(teacherId());
            // An empty id means the own teacher is not in the list; it is not added again here.
            if (!own.id().isEmpty() && takeNamesOfHeardTeacher(own, teacher, properties.senderAddress)) {
                gateKeeper().insertPeer(own);
                emit peerChanged(own, properties.senderAddress);
            }
        }
    } else if (action == Keys::VoteEnd) {
        qDebug().noquote() << "\n\nIncoming vote end signal\n" << raw;
        qDebug() << Q_FUNC_INFO;
        emit voteEndedByTeacher(properties.peerId, properties.voteId);
    } else if (action == Keys::TeamHello) {
        qDebug().noquote() << "\n\nIncoming team hello signal\n" << raw;
        onTeamHello(properties.peerId, properties.socket);
    }
}

// Sets the role, then tells the rest through signals. The switch runs even when roleChanged is
// held back: a second Normal still clears the document cache and locks the board.
void Student::onRoleChanged(Tamsel::Role newRole)
{
    qDebug() << name() << "Changing student role to:" << newRole;
    const Tamsel::Role oldRole = role();
    setRole(newRole);
    // Going from TeamMember to PresentTeamMember keeps the links; going to a role outside the
    // team, such as Present, ends them.
    if (isTeamRole(oldRole) && !isTeamRole(newRole)) {
        qDebug() << "Clearing members!";
        gateKeeper().clearTeamMembers();
    }
    const bool bothTeam = isTeamRole(oldRole) && isTeamRole(newRole);
    const bool bothNormal = oldRole == Tamsel::Normal && newRole == Tamsel::Normal;
    // Held back for Normal to Normal and for changes inside the team; Present to Present, for
    // example, is still announced.
    if (!bothTeam && !bothNormal)
        emit roleChanged(newRole);
    switch (newRole) {
    case Tamsel::Normal:
        emit clearDocumentCache();
        emit blockPaintingUi(true);
        break;
    case Tamsel::Present:
        emit blockPaintingUi(false);
        if (oldRole == Tamsel::WorkAlone)
            emit requestFullDocumentUpdate();
        break;
    case Tamsel::WorkAlone:
    case Tamsel::TeamMember:
        emit blockPaintingUi(false);
        break;
    case Tamsel::PresentTeamMember:
        emit blockPaintingUi(false);
        // One mate sends for the whole team, so the teacher does not get the document from each of
        // them. onCreateTeam() picks the smallest id.
        if (id() == gateKeeper().firstMateId()) {
            qDebug() << "Team's first mate: Sending full update to teacher. My ID:" << id();
            emit requestFullDocumentUpdate();
        }
        break;
    default:
        break;
    }
}

// ---- teams

void Student::parseXmlTeam(QXmlStreamReader &reader, const QXmlStreamAttributes &,
                           const XmlProperties &properties)
{
    qDebug() << name();
    if (properties.action != Keys::CreateTeam)
        return;
    qDebug().noquote() << "\n\nIncoming team creation signal\n"
                       << ClassroomXml::forLog(properties.rawMessage);
    // Keyed by id and therefore sorted, which onCreateTeam() relies on; a repeated id keeps its
    // last address.
    QMap<QString, QString> team;
    // The current token is tested before moving on, so an element the reader already stands on is
    // not missed. atEnd() is also true after an XML error, which ends the loop with the entries
    // read so far.
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == Keys::Student) {
            const QXmlStreamAttributes attributes = reader.attributes();
            team.insert(attributes.value(Keys::PeerId).toString(),
                        attributes.value(Keys::PeerAddress).toString());
        }
        reader.readNext();
    }
    if (!team.isEmpty())
        onCreateTeam(team);
}

// Links each pair of mates once: a mate connects to those with larger ids and waits for those with
// smaller ones. With ids a, b and c, a connects to b and c, b to c, and c to nobody. This needs
// the same list of ids on every mate.
void Student::onCreateTeam(const QMap<QString, QString> &team)
{
    qDebug() << name() << team.keys() << team.values();
    onRoleChanged(Tamsel::TeamMember);
    const QHash<QString, PeerData> mates = gateKeeper().buildTeamPeers(team);
    // Known before their hellos arrive: a connection that introduces itself must name a mate.
    for (const PeerData &mate : mates)
        gateKeeper().insertPeer(mate);
    const QString hello = buildTeamHelloXml();
    const QStringList ids = team.keys(); // a map's keys come in ascending order
    const int position = ids.indexOf(id());
    // The smallest id; given the same list, each mate arrives at the same one.
    if (!ids.isEmpty())
        gateKeeper().setFirstMateId(ids.first());
    if (position == ids.size() - 1) {
        qDebug() << "Last team member. Does not need to connect to anybody";
        return;
    }
    for (int i = position + 1; i < ids.size(); ++i) {
        const QString &mateId = ids.at(i);
        qDebug() << "Connecting to team member" << i << mateId << team.value(mateId);
        auto *client = new PeerNetworkClient(&gateKeeper());
        client->setId(mateId);
        QTcpSocket *socket =
            client->connectToHost(QHostAddress(team.value(mateId)), Settings::instance()->teamPort());
        // PeerNetworkClient::writeTcp() writes nothing on an unconnected socket, so the connection
        // is awaited before the hello. The waits add up: three mates that do not answer can cost
        // about 600 ms.
        socket->waitForConnected(TeamConnectWaitMs);
        gateKeeper().insertPeer(mates.value(mateId, PeerData(mateId)), client);
        gateKeeper().send(mateId, hello, Tamsel::TeamMember);
    }
}

// The receiving end of the links onCreateTeam() opens: the connection came in from a mate, and its
// hello now ties that socket to the mate's id.
void Student::onTeamHello(const QString &mateId, QTcpSocket *socket)
{
    qDebug() << name() << mateId << (socket ? socket->peerAddress().toString() : QString());
    PeerData mate(mateId);
    mate.setType(Tamsel::Student);
    mate.setRole(Tamsel::TeamMember);
    gateKeeper().insertPeer(mate);
    gateKeeper().updatePeerNetworkClient(mateId, socket);
}

// ---- votes

void Student::parseXmlVote(QXmlStreamReader &reader, const QXmlStreamAttributes &,
                           const XmlProperties &properties)
{
    if (properties.action != Keys::Vote)
        return;
    qDebug().noquote() << "\n\nIncoming start vote\n" << ClassroomXml::forLog(properties.rawMessage);
    // Built apart and stored when complete, so m_vote is replaced as a whole and the earlier vote
    // goes with its answers.
    Vote vote;
    vote.setId(properties.voteId);
    vote.setName(properties.voteName);
    vote.setTimeout(properties.timeout);
    // Two separate lists, filled in step when a question carries both attributes: the first
    // question's choices are then at index 0 of possibleAnswers.
    QStringList questions;
    QList<QStringList> possibleAnswers;
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == Keys::Question) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.hasAttribute(Keys::Text))
                questions.append(attributes.value(Keys::Text).toString());
            // Empty parts are skipped: A, two separators and B give two choices.
            if (attributes.hasAttribute(Keys::PossibleAnswers))
                possibleAnswers.append(attributes.value(Keys::PossibleAnswers)
                                           .toString()
                                           .split(Keys::Separator, Qt::SkipEmptyParts));
        }
        reader.readNext();
    }
    vote.setQuestions(questions);
    vote.setPossibleAnswersList(possibleAnswers);
    m_vote.clear();
    m_vote = vote;
    // A vote names no sender: the teacher is the one of the class list.
    const QString teacherName = properties.peerName.isEmpty()
                                    ? gateKeeper().teachers().value(properties.peerId).name()
                                    : properties.peerName;
    emit voteStarted(properties.peerId, teacherName, m_vote);
}

void Student::sendVoteAnswers(QStringList answers)
{
    if (m_vote.isIdEmpty()) {
        qDebug() << "Can't answer when no quiz is under way";
        return;
    }
    qDebug() << name() << "Sending vote answers to teacher. Answers:" << answers;
    // Stored first, because buildVoteAnswersXml() reads the answers back from m_vote under the
    // same id.
    m_vote.setAnswer(id(), name(), answers, QDateTime::currentDateTimeUtc(), false);
    gateKeeper().sendMessage(MessageKind::VoteAnswers, buildVoteAnswersXml());
}
