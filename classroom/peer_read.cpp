// Reading one incoming classroom message.
#include "classroom/peer.h"

#include "app/settings/logger.h"
#include "classroom/classroomxml.h"
#include "classroom/peernetworkclient.h"
#include "classroom/xmlproperties.h"
#include "document/propertykeys.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QXmlStreamReader>

namespace {
bool isPresenting(Tamsel::Role role)
{
    return role == Tamsel::Present || role == Tamsel::PresentTeamMember;
}

QString senderText(const XmlProperties &properties)
{
    return QStringLiteral("%1 (%2)").arg(properties.peerId, properties.senderAddress.toString());
}

// Root attributes that carry an order, a board change, a vote or a picture: none of them may come
// by datagram, which anyone on the network can send in the teacher's name.
bool carriesOrders(const QXmlStreamAttributes &attributes)
{
    for (const QLatin1String &name :
         {Keys::Action, Keys::Update, Keys::VoteId, Keys::VoteName, Keys::Timeout, Keys::Value,
          Keys::AdditonalMessage, Keys::Screenshare, Keys::ClassPassword, Keys::TeacherId}) {
        if (attributes.hasAttribute(name))
            return true;
    }
    return false;
}
} // namespace

// Works in a fixed order: the root's attributes are read, admits() judges them, and only then do
// handlers run, first for the header and then for each element below it. The header's values stay
// in force for the whole message, so they and not the element names mostly decide who reads the
// children.
void Peer::parseXmlMessage(QByteArray message, QHostAddress address, QTcpSocket *_socket)
{
    // Without a socket the message came as a datagram, which has no connection to check it against
    // and so gets the much narrower reading.
    if (!_socket) {
        parseDatagram(message, address);
        return;
    }
    XmlProperties properties;
    properties.rawMessage = message;
    properties.socket = _socket;
    properties.senderAddress = address;

    QXmlStreamReader reader(message);
    bool headerRead = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            qDebug() << "XML parsing error: a document type declaration is not accepted from"
                     << address.toString();
            // Costs an unidentified sender its connection; a peer that already has an id loses
            // just this message.
            dropUnidentified(_socket);
            return;
        }
        if (!reader.isStartElement())
            continue;
        if (!headerRead) {
            if (reader.name() != Keys::Lumora) {
                qDebug() << "Peer: message from" << address.toString() << "without a Lumora root refused";
                dropUnidentified(_socket);
                return;
            }
            headerRead = true;
            const QXmlStreamAttributes attributes = reader.attributes();
            ClassroomXml::readHeader(attributes, properties);
            // A message carrying the own id is never acted on. An empty id goes on to admits(),
            // which compares it with the connection.
            if (!properties.peerId.isEmpty() && properties.peerId == id()) {
                dropUnidentified(_socket);
                return;
            }
            if (!admits(properties))
                return;
            // A frame travels in the root attribute itself, so the rest of the message is not read
            // and parseXmlAction() is not called.
            if (attributes.hasAttribute(Keys::Screenshare)) {
                showScreenFrame(attributes.value(Keys::Screenshare).toString());
                return;
            }
            parseXmlAction(properties);
            continue;
        }
        // The first match wins: a message with both an update and a vote id is read as a board
        // update, and its vote is ignored.
        if (!properties.update.isEmpty()) {
            // A whole board replaces the own one: a student takes it only from its teacher.
            if (properties.update != Keys::Partial && type() == Tamsel::Student &&
                properties.peerId != teacherId()) {
                qDebug() << "Peer: whole board from" << senderText(properties)
                         << "refused: not the own teacher";
                return;
            }
            parseDocumentUpdate(reader, properties);
        } else if (!properties.voteId.isEmpty()) {
            parseXmlVote(reader, reader.attributes(), properties);
        } else if (properties.action == Keys::CreateTeam) {
            parseXmlTeam(reader, reader.attributes(), properties);
        } else if (reader.name() == Keys::Animation) {
            qDebug().noquote() << "\n\nIncoming animation:\n" + ClassroomXml::forLog(message);
            if (properties.action == Keys::AnimationCreate)
                parseAnimation(reader, properties);
        }
    }
    // A syntax error also ends the loop above. Whatever was handled before it stays done; for
    // example, an undo in an intact header has already been passed on when a later element turns
    // out broken.
    if (reader.hasError()) {
        qDebug().noquote() << "XML parsing error:" << reader.errorString()
                           << "\n Data:" << ClassroomXml::forLog(message);
    }
    // Reached without a root when the message is empty or breaks off inside its first tag.
    if (!headerRead)
        dropUnidentified(_socket);
}

// Unlike a message on a connection, a datagram is read to its end before anything is done with it,
// so a fault near the end still rejects the whole.
void Peer::parseDatagram(const QByteArray &message, const QHostAddress &address)
{
    XmlProperties properties;
    properties.rawMessage = message;
    properties.senderAddress = address;
    QXmlStreamReader reader(message);
    bool rootRead = false;
    bool plain = true;
    while (plain && !reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            plain = false;
        } else if (reader.isStartElement()) {
            // A heartbeat is a root element with its attributes and nothing inside.
            plain = !rootRead && reader.name() == Keys::Lumora && !carriesOrders(reader.attributes());
            if (plain)
                ClassroomXml::readHeader(reader.attributes(), properties);
            // Makes a second element fail the test above: for a root with one child, the first
            // pass sets this flag and the second turns plain to false, which ends the loop.
            rootRead = true;
        }
    }
    if (!plain || reader.hasError() || !properties.heartbeat || properties.peerId.isEmpty()) {
        m_refusedDatagrams.note(address.toString());
        return;
    }
    // The own announcement is ignored quietly and not counted among the refused ones.
    if (properties.peerId == id())
        return;
    // An action attribute was ruled out above, so the base version finds nothing to do; a
    // heartbeat matters only to an override.
    parseXmlAction(properties);
}

// Leaves identified peers connected, and does nothing for a socket the gate keeper has no client
// for.
void Peer::dropUnidentified(QTcpSocket *socket)
{
    PeerNetworkClient *client = m_gateKeeper.clientOfSocket(socket);
    if (client && client->id().isEmpty())
        client->dropConnection();
}

// The tests build on each other: the connection must be known, then identified, then the id in the
// message must match it, and only after that does the sender's role count. Apart from a failed
// introduction, a refusal discards the message but keeps the connection.
bool Peer::admits(const XmlProperties &properties)
{
    PeerNetworkClient *client = m_gateKeeper.clientOfSocket(properties.socket);
    if (!client) {
        qDebug() << "Peer: message from" << senderText(properties) << "on an unknown connection refused";
        return false;
    }
    if (client->id().isEmpty()) {
        // A connection that has not introduced itself may only do so, and only once.
        const bool introduction = !properties.peerId.isEmpty() && !client->isIntroduced() &&
                                  ((type() == Tamsel::Teacher && properties.action == Keys::Join) ||
                                   (type() == Tamsel::Student && properties.action == Keys::TeamHello &&
                                    m_gateKeeper.teamMembers().contains(properties.peerId)));
        if (!introduction) {
            qDebug() << "Peer: message" << properties.action << "from" << senderText(properties)
                     << "refused before the connection is identified";
            client->dropConnection();
            return false;
        }
        // Set before the introduction is handled, so a second one arriving while the client's id
        // is still empty is refused and the connection dropped.
        client->setIntroduced();
        return true;
    }
    // A refusal on the connection to the teacher being joined is taken whoever signs it: a student
    // that gave a wrong teacher id hears the class's real id, and all it can do is end the join.
    if (type() == Tamsel::Student && properties.action == Keys::Rejected && client->id() == teacherId())
        return true;
    if (properties.peerId != client->id()) {
        qDebug() << "Peer: message from" << senderText(properties) << "refused on the connection of"
                 << client->id();
        return false;
    }
    if (type() == Tamsel::Student) {
        if (client->id() == teacherId())
            return true;
        if (m_gateKeeper.teamMembers().contains(client->id()) &&
            (isBoardTraffic(properties) || properties.action == Keys::TeamHello))
            return true;
        qDebug() << "Peer: message" << properties.action << "from" << senderText(properties)
                 << "refused: neither the own teacher nor board traffic of a team mate";
        return false;
    }
    // The role is looked up for each message, so a change of presenter takes effect with the next
    // one. Other messages, such as votes, do not need the presenting role.
    if (type() == Tamsel::Teacher && isBoardTraffic(properties) &&
        !isPresenting(m_gateKeeper.students().value(client->id()).role())) {
        qDebug() << "Peer: board traffic from" << senderText(properties)
                 << "refused: the student does not present";
        return false;
    }
    return true;
}

// Must cover every action that parseXmlAction() applies to the board. One added there but not here
// would be taken by the teacher from a student who does not present.
bool Peer::isBoardTraffic(const XmlProperties &properties) const
{
    return !properties.update.isEmpty() || properties.action.startsWith(Keys::Animation) ||
           properties.action == Keys::UndoAction || properties.action == Keys::RedoAction;
}

void Peer::showScreenFrame(const QString &base64)
{
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "JPG");
    QImage frame;
    // The size comes from the image header, before the pixels are decoded, so an oversized frame
    // costs no memory for its picture. A frame of 8192 by 8192 is still decoded, one of 8193 by
    // 100 is not.
    const QSize size = reader.size();
    if (size.isValid() && size.width() <= MaximumFrameSide && size.height() <= MaximumFrameSide)
        frame = reader.read();
    else
        qDebug() << "Peer: screen frame of" << size << "not shown";
    // Sent even when nothing was decoded; receivers must expect a null image.
    emit remoteScreenFrameReceived(frame);
}

BPropertiesList Peer::withoutScreenShareMessages(const BPropertiesList &maps, const XmlProperties &properties)
{
    BPropertiesList kept;
    for (const BProperties &map : maps) {
        const QString message = map.value(QStringLiteral("message"));
        // Only a map whose sole entry is the announcement is left out. One that holds "message"
        // beside other properties is kept whole, as is one without that key, and the order of the
        // rest does not change.
        if (map.size() == 1 && (message.startsWith(QLatin1String("startScreenShare")) ||
                                message.startsWith(QLatin1String("stopScreenShare")))) {
            qDebug() << "Peer: screen-share announcement from" << senderText(properties)
                     << "refused: not the own teacher";
            continue;
        }
        kept.append(map);
    }
    return kept;
}

void Peer::parseDocumentUpdate(QXmlStreamReader &reader, const XmlProperties &properties)
{
    qDebug() << Q_FUNC_INFO;
    // Anything but the partial keyword counts as full. parseXmlMessage() uses the same test for
    // its teacher check, and the two must agree, or a board could be replaced without having
    // passed that check.
    const bool isFull = properties.update != Keys::Partial;
    qDebug().noquote() << "\n\nIncoming" << properties.update << "board update from:" << properties.peerName
                       << "(" << properties.peerId << ")\n"
                       << Logger::instance()->shortenForLog(ClassroomXml::forLog(properties.rawMessage));
    BPropertiesList maps = ClassroomXml::readDocumentUpdate(reader);
    // A damaged update is neither applied nor passed on.
    if (reader.hasError())
        return;
    // A student watches a shared screen only on its teacher's word; a team mate's board traffic
    // carries no announcement. (A teacher hears board traffic only from a presenting student.)
    if (type() == Tamsel::Student && properties.peerId != teacherId())
        maps = withoutScreenShareMessages(maps, properties);
    const QString relayed =
        type() == Tamsel::Teacher
            ? ClassroomXml::buildUpdateXml(id(), isFull ? QString(Keys::Full) : QString(Keys::Partial), maps)
            : QString();
    // Must come before the signal, so that the block value is already raised when the board starts
    // to apply the change.
    holdForIncomingChange(relayed, properties.peerId);
    emit documentUpdate(maps, isFull);
}

// Does not raise the block value: parseXmlAction() already did so for this message's header, where
// it also left the relaying to this method because the steps were not yet known.
void Peer::parseAnimation(QXmlStreamReader &reader, const XmlProperties &properties)
{
    qDebug() << Q_FUNC_INFO;
    const BPropertiesList steps = ClassroomXml::readAnimationSteps(reader);
    if (type() == Tamsel::Teacher)
        resendDatagramToPeers(ClassroomXml::buildAnimationXml(id(), Keys::AnimationCreate, QString(), steps),
                              properties.peerId);
    emit animationAction(QString(Keys::AnimationCreate), QString(), steps);
}
