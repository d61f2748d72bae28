/*
 * Sends this program's board updates and actions to the class and takes in the actions other peers
 * send. Outgoing calls are turned into XML and handed to the gate keeper; incoming messages come
 * back from it through parseXmlMessage(), which passes the header to parseXmlAction(). An incoming
 * board change first raises the gate keeper's block value in holdForIncomingChange(), then goes
 * out as a signal, and doneProcessingIncomingMessage() lowers the value again. On the teacher's
 * side the change is also relayed to the class before the block value rises.
 */
#include "classroom/peer.h"

#include "app/messages/notification.h"
#include "app/services/uniqueids.h"
#include "classroom/classroomxml.h"
#include "classroom/xmlproperties.h"
#include "document/propertykeys.h"

#include <QDebug>

Peer::Peer(const QString &version, QObject *parent) : QObject(parent), m_version(version)
{
    // The gate keeper is a plain member; as a child object it follows when this peer is moved to
    // another thread.
    m_gateKeeper.setParent(this);
    PeerData::setId(UniqueIds::draw(UniqueIds::Peer, 6));
    setType(Tamsel::NoType);
    PeerData::setRole(Tamsel::None);
    connect(&m_gateKeeper, &GateKeeper::peerDisconnected, this, &Peer::peerRemoved);
    connect(&m_gateKeeper, &GateKeeper::parseXmlMessage, this, &Peer::parseXmlMessage);
    connect(this, &Peer::errorNotification, Notification::instance(), &Notification::errorNotification);
}

void Peer::setName(QString name)
{
    PeerData::setName(name);
}

void Peer::setRole(Tamsel::Role role)
{
    PeerData::setRole(role);
}

void Peer::sendDocumentUpdate(BPropertiesList properties, bool isFull)
{
    // A board opened with no class running sends its whole document to nobody.
    if (!m_gateKeeper.hasDocumentReceivers())
        return;
    const QString update = isFull ? QString(Keys::Full) : QString(Keys::Partial);
    m_gateKeeper.sendMessage(MessageKind::DocumentUpdate,
                             ClassroomXml::buildUpdateXml(id(), update, properties), Tamsel::None);
}

void Peer::sendAnimationAction(QString action, QString value, BPropertiesList animation)
{
    m_gateKeeper.sendMessage(MessageKind::Action,
                             ClassroomXml::buildAnimationXml(id(), action, value, animation));
}

void Peer::sendAction(QString action)
{
    m_gateKeeper.sendMessage(MessageKind::Action, ClassroomXml::buildActionXml(*this, action, QString()));
}

void Peer::sendInformation(QString action)
{
    m_gateKeeper.sendToTeacher(ClassroomXml::buildActionXml(*this, action, QString()));
}

// Counterpart of the increment in holdForIncomingChange(): a hold lasts until this has been called
// as often as the block value was raised.
void Peer::doneProcessingIncomingMessage()
{
    m_gateKeeper.decrementBlockValue();
}

// Runs on the header alone, before any child element is read. Actions other than animations, undo
// and redo end here, an empty one included.
void Peer::parseXmlAction(const XmlProperties &properties)
{
    const QString &action = properties.action;
    const bool animation = action.startsWith(Keys::Animation);
    if (!animation && action != Keys::UndoAction && action != Keys::RedoAction)
        return;
    qDebug().noquote() << "\n\nIncoming" << action << "\n" + ClassroomXml::forLog(properties.rawMessage);
    // The steps of a new animation come after the header: it is relayed once they are read.
    QString relayed;
    if (type() == Tamsel::Teacher && action != Keys::AnimationCreate)
        relayed = animation
                      ? ClassroomXml::buildAnimationXml(id(), action, properties.value, BPropertiesList())
                      : ClassroomXml::buildActionXml(*this, action, QString());
    holdForIncomingChange(relayed, properties.peerId);
    if (animation)
        emit animationAction(action, properties.value, BPropertiesList());
    else if (action == Keys::UndoAction)
        emit undoRequest();
    else
        emit redoRequest();
}

// These defaults read nothing, so the loop in parseXmlMessage() simply goes on to the next
// element.
void Peer::parseXmlVote(QXmlStreamReader &, const QXmlStreamAttributes &, const XmlProperties &) {}

void Peer::parseXmlTeam(QXmlStreamReader &, const QXmlStreamAttributes &, const XmlProperties &) {}

bool Peer::holdForIncomingChange(const QString &relayed, const QString &senderId)
{
    if (type() == Tamsel::Teacher) {
        if (!relayed.isEmpty())
            resendDatagramToPeers(relayed, senderId);
        m_gateKeeper.incrementBlockValue();
        return true;
    }
    if (type() == Tamsel::Student &&
        (role() == Tamsel::Present || role() == Tamsel::TeamMember || role() == Tamsel::PresentTeamMember)) {
        m_gateKeeper.incrementBlockValue();
        return true;
    }
    return false;
}

// Callers build the message with this peer's own id, because a student refuses board traffic whose
// id differs from that of the connection it came on.
void Peer::resendDatagramToPeers(const QString &message, const QString &senderId)
{
    qDebug() << Q_FUNC_INFO << "Trying to resend";
    if (type() != Tamsel::Teacher)
        return;
    // An unknown sender yields a default record, recognised by its empty id.
    const PeerData sender = m_gateKeeper.students().value(senderId);
    if (sender.id().isEmpty())
        return;
    // Only a presenting student's board reaches the class, full updates included.
    if (sender.role() != Tamsel::Present && sender.role() != Tamsel::PresentTeamMember)
        return;
    m_gateKeeper.sendMessage(MessageKind::Relay, message, Tamsel::None);
}
