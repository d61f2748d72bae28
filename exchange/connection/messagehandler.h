#pragma once

#include <QObject>
#include <QString>

class QAbstractSocket;

// The handler of one payload type on one file-exchange connection; the connection's
// demultiplexer owns it and hands it every payload of its type.
class MessageHandler : public QObject
{
    Q_OBJECT

public:
    // Reasons of notify().
    enum Notice { FrameTooLarge = 1, ConnectTimedOut = 2 };

    MessageHandler(QAbstractSocket *socket, int payloadType, QObject *parent = nullptr);

public slots:
    virtual int payloadType() const { return m_payloadType; }
    virtual void onConnected() = 0;
    virtual void onDisconnected() = 0;
    virtual void handlePayload(QByteArray body) = 0;
    virtual void notify(int reason) = 0;

signals:
    void errorNotification(QString title, QString message);

protected:
    QAbstractSocket *m_socket = nullptr;
    int m_payloadType = 0;
};
