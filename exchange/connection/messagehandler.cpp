#include "exchange/connection/messagehandler.h"

#include "app/messages/notification.h"

MessageHandler::MessageHandler(QAbstractSocket *socket, int payloadType, QObject *parent)
    : QObject(parent), m_socket(socket), m_payloadType(payloadType)
{
    // Queued: the pop-up shows once the handling that raised it has returned.
    connect(this, &MessageHandler::errorNotification, Notification::instance(),
            &Notification::errorNotification, Qt::QueuedConnection);
}
