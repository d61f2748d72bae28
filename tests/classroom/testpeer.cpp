/*
 * Gives tests a peer that can stand on either side of a class, and the ports and message texts to
 * go with it. Incoming actions and votes are recorded for the test to inspect. As a teacher, the
 * peer also answers joins: a wrong password is refused on the connection it came from, while a
 * right one files the student with the gate keeper before the acknowledgement goes out. As a
 * student, it files the teacher or a mate with the gate keeper beforehand.
 */
#include "testpeer.h"

#include "app/settings/multicastsettings.h"
#include "app/settings/settings.h"
#include "classroom/classroomxml.h"
#include "classroom/peernetworkclient.h"
#include "classroomnetwork.h"

#include <QTcpServer>
#include <QUdpSocket>
#include <QXmlStreamAttributes>

TestPeer::TestPeer(Tamsel::Type type, Tamsel::Role role) : Peer(QStringLiteral("2.1.0.1901"))
{
    setType(type);
    Peer::setRole(role);
    setName(type == Tamsel::Teacher ? QStringLiteral("Teacher Tess") : QStringLiteral("Student Sam"));
    gateKeeper().setMe(this);
}

void TestPeer::parseXmlAction(const XmlProperties &properties)
{
    // The base handles the action first; it is then recorded whatever its kind, so a refused join
    // also appears in actions.
    Peer::parseXmlAction(properties);
    actions.append(properties);
    if (type() != Tamsel::Teacher || properties.action != QLatin1String("join"))
        return;
    if (properties.classPassword != password) {
        // A refused student is never filed under its id, so the answer goes through the client
        // found by its socket. That client may be null, and then nothing is sent.
        if (PeerNetworkClient *client = gateKeeper().clientOfSocket(properties.socket))
            client->writeTcp(ClassroomXml::buildActionXml(*this, QStringLiteral("rejected"),
                                                          QStringLiteral("Authentication failed."))
                                 .toUtf8());
        return;
    }
    // The connection is tied to the student's id first, because the acknowledgement below is
    // addressed by id and not by socket.
    gateKeeper().updatePeerNetworkClient(properties.peerId, properties.socket);
    PeerData student(properties.peerId);
    student.setName(properties.peerName);
    student.setType(Tamsel::Student);
    gateKeeper().insertPeer(student);
    gateKeeper().send(properties.peerId,
                      ClassroomXml::buildActionXml(*this, QStringLiteral("acknowledged"), QString()),
                      Tamsel::Normal);
}

void TestPeer::parseXmlVote(QXmlStreamReader &, const QXmlStreamAttributes &, const XmlProperties &properties)
{
    votes.append(properties);
}

PeerNetworkClient *TestPeer::connectToTeacher(const QString &id, quint16 port)
{
    setTeacherId(id);
    auto *client = new PeerNetworkClient(&gateKeeper());
    client->setId(id);
    PeerData teacher(id);
    teacher.setType(Tamsel::Teacher);
    // The teacher is filed together with its client before the connection starts, so the entry is
    // there when the first message arrives.
    gateKeeper().insertPeer(teacher, client);
    client->connectToHost(QHostAddress::LocalHost, port);
    return client;
}

void TestPeer::expectMate(const QString &id)
{
    PeerData mate(id);
    mate.setType(Tamsel::Student);
    mate.setRole(Tamsel::TeamMember);
    // The mate is filed without a client: it is known by id, type and role, but this peer opens no
    // connection to it.
    gateKeeper().insertPeer(mate);
}

namespace ClassroomNetwork {

namespace {
quint16 freeTcpPort()
{
    // Listening without a port number lets the system choose a free one. The probe stops listening
    // when it goes out of scope, which leaves the port to the caller.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
} // namespace

void usePorts()
{
    Settings *settings = Settings::instance();
    // In a namespace of its own a test can use fixed numbers without meeting another program's
    // ports, and the multicast setting is left as it is.
    if (isIsolated()) {
        settings->setUdpPort(63000);
        settings->setTcpPort(63001);
        settings->setTeamPort(63003);
        return;
    }
    // Outside a namespace of its own no student may join a group on the real network.
    MulticastSettings::instance()->setMulticasting(false);
    QUdpSocket udp;
    udp.bind(QHostAddress(QHostAddress::LocalHost), 0);
    settings->setUdpPort(udp.localPort());
    settings->setTcpPort(freeTcpPort());
    settings->setTeamPort(freeTcpPort());
}

QByteArray message(const QString &attributes, const QString &children)
{
    // Attributes and children are inserted as given, so the caller must escape them. Without
    // children the root element closes itself.
    const QString root = QStringLiteral("<Lumora ") + attributes;
    const QString text = children.isEmpty()
                             ? root + QStringLiteral("/>")
                             : root + QStringLiteral(">") + children + QStringLiteral("</Lumora>");
    return (QStringLiteral("<?xml version=\"1.0\"?>\n") + text + QLatin1Char('\n')).toUtf8();
}

} // namespace ClassroomNetwork
