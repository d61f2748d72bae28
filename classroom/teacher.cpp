/*
 * Opens and closes the class, repeats a heartbeat in between, and turns students' messages into
 * signals or join requests. The class name doubles as the open flag, so an empty name means
 * closed. A join message becomes a PeerData for onClassJoinRequest, and its answer may come later,
 * when m_joinTimer fires. A leave message and a lost connection both end in onClassLeave, which
 * works on the student list kept by the gate keeper.
 */
#include "classroom/teacher.h"

#include "app/services/codecs.h"
#include "app/settings/settings.h"
#include "classroom/classroomxml.h"
#include "classroom/peernetworkclient.h"
#include "classroom/xmlproperties.h"
#include "document/propertykeys.h"

#include <QDebug>
#include <QPointer>
#include <QXmlStreamWriter>

Teacher::Teacher(const QString &version, QObject *parent) : Peer(version, parent)
{
    // moveToThread takes only children along: without a parent the member timers would stay in the
    // creating thread and could not be started from the teacher's own.
    m_heartbeatTimer.setParent(this);
    m_voteTimer.setParent(this);
    m_fullUpdateTimer.setParent(this);
    m_joinTimer.setParent(this);
    setType(Tamsel::Teacher);
    // The offset is drawn once per Teacher, so the interval stays the same from tick to tick and
    // from class to class.
    m_heartbeatTimer.setInterval(randomOffset(Settings::instance()->classRoomHeartbeatInterval()));
    m_heartbeatTimer.setSingleShot(false);
    connect(&m_heartbeatTimer, &QTimer::timeout, this, &Teacher::sendHeartbeat);
    // Tied to its vote: stopped when the vote ends earlier, so it never ends a later one.
    m_voteTimer.setSingleShot(true);
    // Running out of time is not a silent end: false lets votingFinished go out with the answers
    // collected so far.
    connect(&m_voteTimer, &QTimer::timeout, this, [this] { endVote(false); });
    // Students accepted close together share one whole-board update.
    m_fullUpdateTimer.setSingleShot(true);
    m_fullUpdateTimer.setInterval(FullUpdateDelayMs);
    connect(&m_fullUpdateTimer, &QTimer::timeout, this, &Peer::requestFullDocumentUpdate);
    // joinClock() falls back on this clock when no other is set, and elapsed() means nothing
    // before start().
    m_steadyClock.start();
    m_joinTimer.setSingleShot(true);
    // A coarse timer, the default, may be off by about 5%: on a wait of 60 s that is 3 s, too much
    // for answers timed in milliseconds.
    m_joinTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_joinTimer, &QTimer::timeout, this, &Teacher::answerWaitingJoins);
    gateKeeper().setMe(this);
    connect(&gateKeeper(), &GateKeeper::peerSocketError, this, &Teacher::studentSocketError);
    connect(&gateKeeper(), &GateKeeper::peerDisconnected, this, &Teacher::onClassLeave);
    connect(&gateKeeper(), &GateKeeper::refusedConnectionsChanged, this, &Teacher::connectionsRefused);
}

// ---- messages

QString Teacher::buildHeartbeatXml() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    // prepareXmlWriter leaves the root element open: attributes must be written before any child
    // element, and the single writeEndElement below closes that root.
    ClassroomXml::prepareXmlWriter(writer);
    ClassroomXml::writePeerIdAttribute(writer, id());
    writer.writeAttribute(Keys::Version, version());
    writer.writeAttribute(Keys::PeerName, name());
    writer.writeAttribute(Keys::ClassName, className());
    writer.writeAttribute(Keys::Heartbeat, Keys::One);
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

// The members come in hash order, so their order in the message means nothing. One without a
// connection or socket is still listed, with an empty address.
QString Teacher::buildTeamXml(const QHash<QString, PeerData> &members) const
{
    QString text;
    QXmlStreamWriter writer(&text);
    ClassroomXml::prepareXmlWriter(writer);
    ClassroomXml::writePeerIdAttribute(writer, id());
    writer.writeAttribute(Keys::Action, Keys::CreateTeam);
    writer.writeStartElement(Keys::Team);
    for (const PeerData &member : members) {
        const PeerNetworkClient *client = gateKeeper().peerNetworkClient(member.id());
        QString address;
        if (client && client->socket())
            address = PeerNetworkClient::plainAddress(client->socket()->peerAddress()).toString();
        writer.writeStartElement(Keys::Student);
        writer.writeAttribute(Keys::PeerId, member.id());
        writer.writeAttribute(Keys::PeerAddress, address);
        writer.writeEndElement();
    }
    // The first end closes the team, the second the root element that prepareXmlWriter opened.
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

// ---- the class

QString Teacher::createClassRoom(QString className, QString classPassword)
{
    qDebug() << name() << "Creating class:" << className;
    if (isClassOpen()) {
        qDebug() << "Cannot open a new class when one is already running";
        return QString();
    }
    // From here on isClassOpen() is true. Name and password are both in place before classCreated
    // goes out, and joinRefusal compares joins with that password.
    setClassName(className);
    setClassPassword(classPassword);
    m_joinGuard.startClass();
    gateKeeper().resetRefusedConnections();
    // The first heartbeat leaves one full interval from now, not at once.
    m_heartbeatTimer.start();
    qDebug() << "Opening class:" << className << "(" << id() << ")";
    emit classCreated();
    // The teacher's own peer id serves as the class id; an empty string, returned above, means
    // that no class was opened.
    return id();
}

QString Teacher::openClassRoom(QString className, QString classPassword)
{
    return createClassRoom(className, classPassword);
}

void Teacher::sendHeartbeat()
{
    gateKeeper().sendMessage(MessageKind::Heartbeat, buildHeartbeatXml());
}

void Teacher::closeClassRoom()
{
    qDebug() << "Closing class. Class ID:" << id();
    m_heartbeatTimer.stop();
    m_fullUpdateTimer.stop();
    // Acknowledgement timers already running cannot be stopped, but with this list empty
    // sendClassJoinAcknowledgement returns at once.
    m_pendingJoinIds.clear();
    // Emptied before clearAll(): when a connection is destroyed later, its handler finds no ticket
    // here and leaves the guard and the join timer alone.
    m_waitingJoins.clear();
    m_joinGuard.startClass();
    m_joinTimer.stop();
    // The closing message has to leave before clearAll() empties the gate keeper, and it is built
    // while the class still has its name.
    gateKeeper().sendMessage(MessageKind::ClassAction,
                             ClassroomXml::buildActionXml(*this, Keys::Closing, QString()), Tamsel::Normal);
    setClassName(QString());
    setClassPassword(QString());
    gateKeeper().clearAll();
    emit classClosed();
    emit blockPaintingUi(false);
}

// ---- incoming actions

void Teacher::parseXmlAction(const XmlProperties &properties)
{
    Peer::parseXmlAction(properties);
    qDebug() << name() << "From:" << properties.peerId;
    const QString &action = properties.action;
    const QString raw = ClassroomXml::forLog(properties.rawMessage);
    if (action == Keys::Leave) {
        qDebug().noquote() << "\n\nIncoming leave\n" << raw;
        onClassLeave(properties.peerId);
    } else if (action == Keys::ReadyToPresent || action == Keys::CancelReadyToPresent) {
        qDebug().noquote() << "\n\nIncoming action\n" << raw;
        // One signal serves both actions: true for ready, false for the withdrawal. Asking for
        // help below works the same way.
        emit readyToPresent(properties.peerId, action == Keys::ReadyToPresent);
    } else if (action == Keys::NeedHelp || action == Keys::CancelNeedHelp) {
        qDebug().noquote() << "\n\nIncoming action\n" << raw;
        emit needHelp(properties.peerId, action == Keys::NeedHelp);
    } else if (action == Keys::Join) {
        qDebug().noquote() << "\n\nIncoming join\n" << raw;
        // One attempt per connection: a student that is in already has nothing to ask.
        const PeerNetworkClient *client = gateKeeper().clientOfSocket(properties.socket);
        if (client && !client->id().isEmpty()) {
            qDebug() << "Teacher: another join on the connection of" << client->id() << "ignored";
            return;
        }
        // The request holds what the student claims, still unchecked; joinRefusal compares the
        // password and teacher id when the join is answered. Type and role are set here instead of
        // being read from the message, so a newcomer starts as a Normal student.
        PeerData request(properties.peerId);
        request.setName(properties.peerName);
        request.setClassName(properties.className);
        request.setClassPassword(properties.classPassword);
        request.setTeacherId(properties.teacherId);
        request.setType(Tamsel::Student);
        request.setRole(Tamsel::Normal);
        onClassJoinRequest(request, properties.socket, properties.senderAddress);
    }
}

// Serves both the leave message and the disconnect signal, so it may be called for an id that is
// not in the list; such a call only logs.
void Teacher::onClassLeave(QString userId)
{
    const QHash<QString, PeerData> students = gateKeeper().students();
    if (!students.contains(userId)) {
        qDebug() << "--- unable to find peer" << userId;
        return;
    }
    // A copy, taken before removePeer(): the name and role are still needed once the student is
    // out of the list.
    const PeerData student = students.value(userId);
    qDebug() << "Student has left:" << student.name();
    gateKeeper().removePeer(userId);
    emit peerRemoved(userId);
    // If the one who left was presenting, the painting block raised for the presentation is
    // lifted.
    if (student.role() == Tamsel::Present || student.role() == Tamsel::PresentTeamMember) {
        emit presentingStudentLeaveClass();
        emit blockPaintingUi(false);
    }
}

void Teacher::studentSocketError(QString id)
{
    // closeClassRoom clears the class name before it drops the connections, so errors raised by
    // that closing end here and show no notice.
    if (id == this->id() || !isClassOpen())
        return;
    const PeerNetworkClient *client = gateKeeper().peerNetworkClient(id);
    // Client and socket may both be missing; a known student is then still reported, with an empty
    // error text.
    const QTcpSocket *socket = client ? client->socket() : nullptr;
    const QString error = socket ? socket->errorString() : QString();
    // A connection that never joined is nobody the teacher knows: it goes to the log and the
    // panel's count of refused connections, never into a pop-up that anyone could multiply.
    if (!gateKeeper().students().contains(id)) {
        if (socket)
            qDebug() << "Peer error, unable to determine student, ip:" << socket->peerAddress().toString()
                     << "Error:" << error;
        else
            qDebug() << "Peer error, unable to determine student.";
        return;
    }
    // The name is the student's own: the notice shows it as text.
    const QString text =
        tr("Network error on student <b>%1</b>\nError: %2")
            .arg(gateKeeper().students().value(id).name().toHtmlEscaped(), error.toHtmlEscaped());
    // Name and error went in through one arg() call: a student named "%2" keeps that name, whereas
    // chained calls would replace it with the error.
    emit errorNotification(tr("Network error"), text);
}
