#pragma once

#include <QByteArray>
#include <QObject>
#include <QVector>

class ClientFileExchange;
struct FilePeerInfo;
class MessageHandler;
class MessageHandlerFileExchange;
class PeerPolicy;
class QAbstractSocket;

// The demultiplexer of one connection: unpacks each frame's payload and hands its body to the
// handler of its payload type. Owns its handlers.
class MessageHandlerManager : public QObject
{
    Q_OBJECT

public:
    MessageHandlerManager(QAbstractSocket *socket, ClientFileExchange *parent);
    ~MessageHandlerManager() override;

    // The first handler of the type; the file-exchange handler is made on first use.
    MessageHandler *handlerFor(int payloadType);
    MessageHandlerFileExchange *fileExchangeHandler();
    int status();
    // A job to send, or the record of an incoming transfer.
    void setFilePeerInfo(FilePeerInfo *record, bool sendJob = false);
    void setPolicy(const PeerPolicy *policy);
    void notifyAll(int reason);
    void onConnected();
    void onDisconnected();

    virtual void processPayload(const QByteArray &payload);

private:
    QVector<MessageHandler *> m_handlers;
    QAbstractSocket *m_socket = nullptr;
    const PeerPolicy *m_policy = nullptr;
};
