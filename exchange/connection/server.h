#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QVector>

class Client;
class PeerPolicy;
class QHostAddress;
class QTcpServer;
class QTcpSocket;

// The file server: accepts the connections of other copies of the program on the port of
// fileServerPort and owns them until they end.
class Server : public QObject
{
    Q_OBJECT

public:
    // Connections held at once; a crowd beyond it is refused as it comes.
    static constexpr int MaximumClients = 128;
    // Connections of one computer held at once: a copy of the program sends one file at a time,
    // so a computer that offers more is flooding and cannot take the others' places.
    static constexpr int MaximumClientsPerAddress = 8;

    explicit Server(QObject *parent = nullptr);
    ~Server() override;

    bool isListening() const;
    quint16 port() const;
    // Who may connect; without one, everybody.
    void setPolicy(const PeerPolicy *policy) { m_policy = policy; }
    QVector<Client *> clients() const { return m_clients; }

signals:
    void errorNotification(QString title, QString message);

public slots:
    void removeClient(Client *client);
    void newConnection();
    void serverError(QAbstractSocket::SocketError error);

protected:
    virtual void createClient(QTcpSocket *socket) = 0;
    int clientsFrom(const QHostAddress &address) const;

    QTcpServer *m_tcpServer = nullptr;
    QVector<Client *> m_clients;
    const PeerPolicy *m_policy = nullptr;
};
