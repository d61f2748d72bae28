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
    m_heartbeatTimer.setParent(this);
    m_voteTimer.setParent(this);
    m_fullUpdateTimer.setParent(this);
    setType(Tamsel::Teacher);
    m_heartbeatTimer.setInterval(randomOffset(Settings::instance()->classRoomHeartbeatInterval()));
    m_heartbeatTimer.setSingleShot(false);
    connect(&m_heartbeatTimer, &QTimer::timeout, this, &Teacher::sendHeartbeat);
    // Tied to its vote: stopped when the vote ends earlier, so it never ends a later one.
    m_voteTimer.setSingleShot(true);
    connect(&m_voteTimer, &QTimer::timeout, this, [this] { endVote(false); });
    // Students accepted close together share one whole-board update.
    m_fullUpdateTimer.setSingleShot(true);
    m_fullUpdateTimer.setInterval(FullUpdateDelayMs);
    connect(&m_fullUpdateTimer, &QTimer::timeout, this, &Peer::requestFullDocumentUpdate);
    gateKeeper().setMe(this);
    connect(&gateKeeper(), &GateKeeper::peerSocketError, this, &Teacher::studentSocketError);
    connect(&gateKeeper(), &GateKeeper::peerDisconnected, this, &Teacher::onClassLeave);
}

// ---- messages

QString Teacher::buildHeartbeatXml() const
{
    QString text;
    QXmlStreamWriter writer(&text);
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
    setClassName(className);
    setClassPassword(classPassword);
    m_heartbeatTimer.start();
    qDebug() << "Opening class:" << className << "(" << id() << ")";
    emit classCreated();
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
    m_pendingJoinIds.clear();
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
    const QString raw = QString::fromUtf8(properties.rawMessage);
    if (action == Keys::Leave) {
        qDebug().noquote() << "\n\nIncoming leave\n" << raw;
        onClassLeave(properties.peerId);
    } else if (action == Keys::ReadyToPresent || action == Keys::CancelReadyToPresent) {
        qDebug().noquote() << "\n\nIncoming action\n" << raw;
        emit readyToPresent(properties.peerId, action == Keys::ReadyToPresent);
    } else if (action == Keys::NeedHelp || action == Keys::CancelNeedHelp) {
        qDebug().noquote() << "\n\nIncoming action\n" << raw;
        emit needHelp(properties.peerId, action == Keys::NeedHelp);
    } else if (action == Keys::Join) {
        qDebug().noquote() << "\n\nIncoming join\n" << ClassroomXml::redactedForLog(raw);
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

QString Teacher::joinRefusal(const PeerData &request) const
{
    QString reason;
    if (!isClassOpen())
        reason += QStringLiteral("Class is not open, so new students can't join. ");
    if (!JoinGuard::passwordsMatch(request.classPassword(), classPassword()))
        reason += QStringLiteral("Password you provided does not match the password set by the teacher. ");
    if (request.teacherId() != id())
        reason += QStringLiteral("Provided teacher id do not match. ");
    return reason;
}

void Teacher::onClassJoinRequest(const PeerData &request, QTcpSocket *socket, const QHostAddress &address)
{
    qDebug() << name();
    const bool known = gateKeeper().students().contains(request.id());
    if (!known)
        qDebug().noquote() << "New student: " << request.toString();
    gateKeeper().updatePeerNetworkClient(request.id(), socket);
    const QString reason = joinRefusal(request);
    if (!reason.isEmpty()) {
        const QString addressText = address.toString();
        const int delay = m_joinGuard.answerDelayMs(addressText);
        m_joinGuard.recordFailure(addressText);
        if (known) {
            rejectJoin(request, reason);
            emit peerRemoved(request.id());
        } else if (delay == 0) {
            rejectJoin(request, reason);
        } else {
            // An address that keeps failing waits longer for each answer.
            QTimer::singleShot(delay, this, [this, request, reason] {
                if (!gateKeeper().students().contains(request.id()))
                    rejectJoin(request, reason);
            });
        }
        return;
    }
    m_joinGuard.recordSuccess(address.toString());
    // Only an accepted student enters the table, so only it is announced and reached.
    gateKeeper().insertPeer(request);
    emit peerChanged(request, address);
    qDebug() << "Student about to join. Current count:" << gateKeeper().students().size();
    if (m_pendingJoinIds.contains(request.id()))
        return;
    m_pendingJoinIds.append(request.id());
    QTimer::singleShot(AcknowledgementDelayMs, this, &Teacher::sendClassJoinAcknowledgement);
}

void Teacher::rejectJoin(const PeerData &request, const QString &reason)
{
    qDebug().noquote() << "Sending class join rejection to " << request.toString()
                       << ", with reason:" << reason;
    // Written on the student's own connection: a refused student is in no table any more.
    if (PeerNetworkClient *client = gateKeeper().peerNetworkClient(request.id()))
        client->writeTcp(ClassroomXml::buildActionXml(*this, Keys::Rejected, reason).toUtf8());
    gateKeeper().removePeer(request.id());
}

void Teacher::sendClassJoinAcknowledgement()
{
    qDebug() << name();
    if (m_pendingJoinIds.isEmpty())
        return;
    // Every accepted join has its own timer, all of the same delay, so they fire in order.
    const QString pending = m_pendingJoinIds.takeFirst();
    if (!gateKeeper().students().contains(pending)) {
        qDebug() << "Warning: unable to send join acknowledgement";
        return;
    }
    qDebug() << "Sending class join acknowledgement to: " << pending;
    gateKeeper().send(pending, ClassroomXml::buildActionXml(*this, Keys::Acknowledged, QString()),
                      Tamsel::None);
    if (!m_fullUpdateTimer.isActive())
        m_fullUpdateTimer.start();
}

void Teacher::onClassLeave(QString userId)
{
    const QHash<QString, PeerData> students = gateKeeper().students();
    if (!students.contains(userId)) {
        qDebug() << "--- unable to find peer" << userId;
        return;
    }
    const PeerData student = students.value(userId);
    qDebug() << "Student has left:" << student.name();
    gateKeeper().removePeer(userId);
    emit peerRemoved(userId);
    if (student.role() == Tamsel::Present || student.role() == Tamsel::PresentTeamMember) {
        emit presentingStudentLeaveClass();
        emit blockPaintingUi(false);
    }
}

void Teacher::studentSocketError(QString id)
{
    if (id == this->id() || !isClassOpen())
        return;
    const PeerNetworkClient *client = gateKeeper().peerNetworkClient(id);
    const QTcpSocket *socket = client ? client->socket() : nullptr;
    const QString error = socket ? socket->errorString() : QString();
    QString text;
    // The name is the student's own: the notice shows it as text.
    if (gateKeeper().students().contains(id))
        text = tr("Network error on student <b>%1</b>\nError: %2")
                   .arg(gateKeeper().students().value(id).name().toHtmlEscaped(), error.toHtmlEscaped());
    else if (socket)
        text = QStringLiteral("Peer error, unable to determine student, ip: %1\nError: %2")
                   .arg(socket->peerAddress().toString(), error);
    else
        text = QStringLiteral("Peer error, unable to determine student.");
    emit errorNotification(tr("Network error"), text);
}
