/*
 * Routes the payloads and events of one connection to handlers kept in a list. Status queries,
 * jobs and payloads reach the file-exchange handler through handlerFor, which makes it on demand,
 * while notices and connection events go only to handlers that already exist. The policy is
 * remembered here, so it may be set before or after the handler is made.
 */
#include "exchange/connection/messagehandlermanager.h"

#include "exchange/connection/clientfileexchange.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/wire/message.h"

#include <QAbstractSocket>
#include <QDebug>

MessageHandlerManager::MessageHandlerManager(QAbstractSocket *socket, ClientFileExchange *parent)
    : QObject(parent), m_socket(socket)
{
}

MessageHandlerManager::~MessageHandlerManager()
{
    // Each handler leaves the list before it is deleted, so the list holds no dangling pointer.
    while (!m_handlers.isEmpty())
        delete m_handlers.takeLast();
}

MessageHandler *MessageHandlerManager::handlerFor(int payloadType)
{
    for (MessageHandler *handler : qAsConst(m_handlers)) {
        if (handler->payloadType() == payloadType)
            return handler;
    }
    if (payloadType != FileExchangeWire::FileExchangePayload)
        return nullptr;
    qDebug() << "+++ MessageHandlerManager: creating file exchange message manager";
    auto *handler = new MessageHandlerFileExchange(m_socket, this);
    handler->setPolicy(m_policy);
    m_handlers.append(handler);
    return handler;
}

MessageHandlerFileExchange *MessageHandlerManager::fileExchangeHandler()
{
    // The cast holds because handlerFor adds no other class under this type, and for this type it
    // does not return null.
    return static_cast<MessageHandlerFileExchange *>(handlerFor(FileExchangeWire::FileExchangePayload));
}

int MessageHandlerManager::status()
{
    // Asking for the status creates the handler if there is none yet.
    return fileExchangeHandler()->status();
}

void MessageHandlerManager::setFilePeerInfo(FilePeerInfo *record, bool sendJob)
{
    fileExchangeHandler()->setFilePeerInfo(record, sendJob);
}

void MessageHandlerManager::setPolicy(const PeerPolicy *policy)
{
    m_policy = policy;
    for (MessageHandler *handler : qAsConst(m_handlers)) {
        if (auto *exchange = qobject_cast<MessageHandlerFileExchange *>(handler))
            exchange->setPolicy(policy);
    }
}

void MessageHandlerManager::notifyAll(int reason)
{
    for (MessageHandler *handler : qAsConst(m_handlers))
        handler->notify(reason);
}

void MessageHandlerManager::onConnected()
{
    for (MessageHandler *handler : qAsConst(m_handlers))
        handler->onConnected();
}

void MessageHandlerManager::onDisconnected()
{
    for (MessageHandler *handler : qAsConst(m_handlers))
        handler->onDisconnected();
}

void MessageHandlerManager::processPayload(const QByteArray &payload)
{
    // An empty or unreadable payload closes the connection; a readable one of type 0 or an unknown
    // type is only dropped, and the connection stays open for the next frame.
    if (payload.isEmpty()) {
        qDebug() << "MessageHandler: error payload data is empty.";
        m_socket->close();
        return;
    }
    qint32 type = 0;
    QByteArray compressed;
    if (!FileExchangeWire::readPayload(payload, &type, &compressed)) {
        // A payload that is not the record of its frame: the peer does not speak this protocol.
        qDebug() << "MessageHandler: error payload is damaged, closing the connection";
        m_socket->close();
        return;
    }
    if (type == 0) {
        qDebug() << "MessageHandler: error payload type in invalid";
        return;
    }
    if (type != FileExchangeWire::FileExchangePayload) {
        qDebug() << "MessageHandler: error payload type in not specified" << type << compressed.size()
                 << "bytes";
        return;
    }
    MessageHandler *handler = handlerFor(type);
    if (!handler) {
        qDebug() << "MessageHandlerManager: error unable to retrieve handlerfor payload type:" << type;
        return;
    }
    // Inflating comes last, so a body of a type not handled here is not decompressed.
    handler->handlePayload(FileExchangeWire::inflate(compressed));
}
