#pragma once

#include "classroom/peerdata.h"
#include "exchange/connection/peerpolicy.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class ClientFileExchange;
class FileExchangeUDPManager;
struct FilePeerInfo;
class QTreeWidget;
class ServerFileExchange;

// The classroom peers as transfer targets and the transports to them: keeps the window's
// recipient list in step with the class the local peer belongs to, accepts incoming transfers on
// the file server from start-up on, and hands every transfer to a classroom peer to its one TCP
// client or to the UDP data path. It is also what the file server asks who may connect and who is
// the class's teacher.
class LocalExchange : public QObject, public PeerPolicy
{
    Q_OBJECT

public:
    // Recipient rows: display text the name, these roles the id and the address.
    static constexpr int PeerIdRole = Qt::UserRole + 1;
    static constexpr int PeerAddressRole = Qt::UserRole + 2;

    explicit LocalExchange(QObject *parent = nullptr);
    ~LocalExchange() override;

    // The teacher peer, and the student peer once the student panel makes it.
    void setPeer(QObject *peer);
    ServerFileExchange *server() const { return m_server; }
    ClientFileExchange *tcpClient() const { return m_tcpClient; }
    FileExchangeUDPManager *udpManager() const { return m_udpManager; }
    // This program sends as the class's teacher: it was given the teacher peer and its student is
    // in no class.
    bool isTeacherSide() const;

    // The teacher takes files only from the students of its class, a student only from the
    // teacher of the class it joined: the computer at the other end of its own classroom
    // connection, never one that only says it is.
    bool admits(const QHostAddress &address) const override;
    bool isTeacher(const QHostAddress &address) const override;
    QString nameOf(const QHostAddress &address) const override;
    // The local user's name, as the class knows it.
    QString localName() const;

signals:
    void peerLeft(QString peerId);

public slots:
    void studentJoinedClass();
    void studentLeftClass();
    void peerChanged(PeerData data, QHostAddress address);
    void peerRemoved(QString peerId);
    void peerRemoved(QStringList peerIds);
    void sendFileToLocalPeer(FilePeerInfo *filePeerInfo);

private:
    QTreeWidget *peerList() const;
    void connectStudentPeers(QObject *student);
    void clearPeerList();
    // The address of the student's classroom connection to its teacher, asked anew.
    QHostAddress askTeacherAddress() const;
    void tellWindowWhoSends();
    // A connection of its own for a transfer that runs beside others of the same file.
    ClientFileExchange *groupClient(const QString &address);

    ServerFileExchange *m_server = nullptr;
    ClientFileExchange *m_tcpClient = nullptr;
    QVector<ClientFileExchange *> m_groupClients;
    FileExchangeUDPManager *m_udpManager = nullptr;
    QPointer<QObject> m_peer;
    QPointer<QObject> m_teacherPeer;
    QPointer<QObject> m_studentPeer;
    bool m_studentInClass = false;
    QString m_teacherId;
    QHostAddress m_teacherAddress;
};
