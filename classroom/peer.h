#pragma once

#include "board/tamsel.h"
#include "classroom/gatekeeper.h"
#include "classroom/logthrottle.h"
#include "classroom/peerdata.h"
#include "document/bproperties.h"

#include <QByteArray>
#include <QHostAddress>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTcpSocket>

class QXmlStreamAttributes;
class QXmlStreamReader;
struct XmlProperties;

// This program's own entry in the class: its record, its gate keeper, the reader of every
// incoming message and the exchange of board updates and actions with the board. The teacher
// and the student sides derive from it; it lives in a thread of its own.
class Peer : public QObject, public PeerData
{
    Q_OBJECT

public:
    // Largest screen frame a peer may send, in pixels per side.
    static constexpr int MaximumFrameSide = 8192;

    explicit Peer(const QString &version, QObject *parent = nullptr);

    GateKeeper &gateKeeper() { return m_gateKeeper; }
    const GateKeeper &gateKeeper() const { return m_gateKeeper; }
    QString version() const { return m_version; }

    virtual void parseXmlAction(const XmlProperties &properties);
    virtual void parseXmlVote(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes,
                              const XmlProperties &properties);
    virtual void parseXmlTeam(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes,
                              const XmlProperties &properties);

signals:
    void requestFullDocumentUpdate();
    void peerChanged(PeerData peer, QHostAddress address);
    void peerRemoved(QString id);
    void blockPaintingUi(bool blockUi);
    void errorNotification(QString title, QString message);
    void changeMode(int mode);
    void documentUpdate(BPropertiesList update, bool isFull);
    void animationAction(QString action, QString value = QString(),
                         BPropertiesList properties = BPropertiesList());
    void remoteScreenFrameReceived(QImage frame);
    void undoRequest();
    void redoRequest();

public slots:
    void setName(QString name);
    void setRole(Tamsel::Role role);
    void sendDocumentUpdate(BPropertiesList properties, bool isFull);
    void sendAnimationAction(QString action, QString value = QString(),
                             BPropertiesList animation = BPropertiesList());
    void sendAction(QString action);
    void sendInformation(QString action);
    void doneProcessingIncomingMessage();
    void parseXmlMessage(QByteArray message, QHostAddress address, QTcpSocket *_socket);

protected:
    // Before an incoming board change is applied: a teacher relays it (the message rebuilt from
    // what was read, so that only the board change travels on), and while it is applied the own
    // board traffic is held back. True when the own traffic is now held back.
    bool holdForIncomingChange(const QString &relayed, const QString &senderId);
    void resendDatagramToPeers(const QString &message, const QString &senderId);
    void parseDocumentUpdate(QXmlStreamReader &reader, const XmlProperties &properties);
    void parseAnimation(QXmlStreamReader &reader, const XmlProperties &properties);

private:
    // A datagram is only ever a class announcement: its header alone, without any order.
    void parseDatagram(const QByteArray &message, const QHostAddress &address);
    // Whether the message may be taken from the connection it came on. A connection that has
    // not introduced itself and says anything else is dropped.
    bool admits(const XmlProperties &properties);
    bool isBoardTraffic(const XmlProperties &properties) const;
    void dropUnidentified(QTcpSocket *socket);
    static BPropertiesList withoutScreenShareMessages(const BPropertiesList &maps,
                                                      const XmlProperties &properties);
    void showScreenFrame(const QString &base64);

    GateKeeper m_gateKeeper;
    QString m_version;
    LogThrottle m_refusedDatagrams{QStringLiteral("Peer"),
                                   QStringLiteral("datagrams that are not plain heartbeats")};
};
