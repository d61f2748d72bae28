#pragma once

#include "exchange/connection/client.h"

#include <QBasicTimer>

struct FilePeerInfo;
class MessageHandlerManager;
class PeerPolicy;

// A file-exchange connection, incoming (given its accepted socket) or outgoing (it makes its
// socket for the first job): reads its frames, hands them to its demultiplexer, and starts,
// reuses or re-aims the connection for each job to send.
class ClientFileExchange : public Client
{
    Q_OBJECT

public:
    // An accepted connection that carries nothing for this long is closed; outgoing ones stay
    // open for the next job.
    static constexpr int IncomingIdleMs = 60000;

    ClientFileExchange(QObject *parent, QAbstractSocket *socket, const QString &name);
    ~ClientFileExchange() override;

    // Starts the job on this connection, reuses the open connection to the same address, or
    // closes it and connects to the job's address. A job refused here ends at once.
    void sendFile(FilePeerInfo *job);
    void setPolicy(const PeerPolicy *policy);
    MessageHandlerManager *manager() const { return m_manager; }
    // A job waits for the connection to close before it is re-aimed.
    bool hasPendingJob() const { return m_pendingJob || m_reconnectPending; }

public slots:
    void destroy();
    void onConnected();
    void socketState(QAbstractSocket::SocketState state);
    void socketError(QAbstractSocket::SocketError error);

protected:
    void timerEvent(QTimerEvent *event) override;
    bool checkPayloadSize(quint32 size) override;
    void processPacket() override;

private:
    void connectSocket();
    void createManager();
    void sendAtOnce();
    void attachIncomingRecord();
    void refuse(FilePeerInfo *job, const char *logText);
    void stopConnectTimer();

    MessageHandlerManager *m_manager = nullptr;
    FilePeerInfo *m_pendingJob = nullptr;
    const PeerPolicy *m_policy = nullptr;
    bool m_incoming = false;
    QBasicTimer m_idleTimer;
};
