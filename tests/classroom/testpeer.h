#pragma once

#include "classroom/peer.h"
#include "classroom/xmlproperties.h"

#include <QList>

class PeerNetworkClient;

// A peer of either side with the least of the joining rules, so the base, its gate keeper and
// their routing can be driven from a test. Bound at once (its sockets open).
class TestPeer : public Peer
{
    Q_OBJECT

public:
    explicit TestPeer(Tamsel::Type type, Tamsel::Role role = Tamsel::Normal);

    void parseXmlAction(const XmlProperties &properties) override;
    void parseXmlVote(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes,
                      const XmlProperties &properties) override;

    // Student side: a connection to a teacher at the port on loopback, filed under its id.
    PeerNetworkClient *connectToTeacher(const QString &id, quint16 port);
    // Student side: a team mate this peer will accept a hello from.
    void expectMate(const QString &id);

    QList<XmlProperties> actions;
    QList<XmlProperties> votes;
    // A teacher admits a join with this password and answers "rejected" otherwise.
    QString password = QStringLiteral("pw");
};

namespace ClassroomNetwork {
// The classroom ports: the fixed ones inside the test's own namespace; free ones, and no
// multicast, otherwise.
void usePorts();
// The text of a message as a fake peer writes it.
QByteArray message(const QString &attributes, const QString &children = QString());
} // namespace ClassroomNetwork
