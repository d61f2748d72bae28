#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

// One file-exchange TCP connection: cuts the frames out of its byte stream. A frame is a 32-bit
// big-endian payload length, then the payload; the length is checked before any of the payload
// is gathered.
class Client : public QObject
{
    Q_OBJECT

public:
    Client(QObject *parent, QAbstractSocket *socket, const QString &name);

    QString id() const { return m_id; }
    QAbstractSocket *socket() const { return m_socket; }

signals:
    void sockConnected();
    void doDestroy(Client *client);

public slots:
    void socketRead();

protected:
    // Cuts the frames out of the bytes of one read; the frame reader of socketRead.
    void takeBytes(const QByteArray &bytes);
    // Whether the connection still takes frames: processing one may close it.
    virtual bool isOpen() const;
    virtual void readHeader(int size, const QByteArray &data);
    virtual bool checkPayloadSize(quint32 size) = 0;
    virtual void processPacket() = 0;
    // The frame being gathered is dropped; the next bytes start a header.
    void resetFrame();

    QString m_id;
    quint32 m_packetSize = 0;
    QPointer<QAbstractSocket> m_socket;
    QByteArray m_packet;
    int m_connectTimerId = -1;
    int m_connectTimeout = 1000;
    bool m_reconnectPending = false;

private:
    QByteArray m_header;
    bool m_inFrame = false;
};
