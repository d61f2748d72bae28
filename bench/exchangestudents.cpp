#include "exchangestudents.h"

#include "exchange/udp/udpdatagram.h"
#include "exchange/wire/configconnection.h"
#include "exchange/wire/message.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtEndian>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

void report(int student, qint64 bytes, const QByteArray &sha)
{
    fprintf(stdout, "done %d %lld %s\n", student, static_cast<long long>(bytes), sha.constData());
    fflush(stdout);
}

class FakeClass;

class FakeStudent : public QObject
{
public:
    FakeStudent(FakeClass *room, QTcpSocket *socket, int number);
    void askForMore() { send(REQ_GetData, QByteArray()); }
    bool waitsForDatagrams() const { return m_udp && m_announced; }

private:
    void read();
    void take(const Message &message);
    void send(qint32 type, const QByteArray &data)
    {
        m_socket->write(FileExchangeWire::frame(FileExchangeWire::body(Message(type, data))));
    }

    FakeClass *m_room = nullptr;
    QTcpSocket *m_socket = nullptr;
    int m_number = 0;
    QByteArray m_pending;
    bool m_udp = false;
    bool m_announced = false;
    qint64 m_bytes = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

class FakeClass : public QObject
{
public:
    bool listen(quint16 port, quint16 udpPort)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                m_students.push_back(std::make_unique<FakeStudent>(this, socket, int(m_students.size()) + 1));
        });
        connect(&m_udp, &QUdpSocket::readyRead, this, &FakeClass::readDatagrams);
        return m_server.listen(QHostAddress::Any, port) &&
               m_udp.bind(QHostAddress::Any, udpPort,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    }
    // The first announcement of a job starts its count.
    void udpFileAnnounced()
    {
        if (m_jobRunning)
            return;
        m_jobRunning = true;
        m_nextId = 0;
        m_bytes = 0;
        m_hash.reset();
    }
    void udpFileEnded(int student) { report(student, m_bytes, m_hash.result().toHex()); }
    // Every recipient of a job is told the same key of its datagrams.
    void setKey(const QByteArray &key) { m_key = key; }

private:
    void readDatagrams()
    {
        while (m_udp.hasPendingDatagrams()) {
            const QByteArray datagram = m_udp.receiveDatagram().data();
            UdpDatagram::Payload payload;
            if (UdpDatagram::announcedLength(datagram) != datagram.size() - UdpDatagram::HeaderSize ||
                !UdpDatagram::decode(datagram.mid(UdpDatagram::HeaderSize), m_key, &payload) ||
                payload.id != m_nextId)
                continue;
            Message message;
            if (!FileExchangeWire::readBody(FileExchangeWire::inflate(payload.compressed), &message) ||
                message.type != REC_GetData)
                continue;
            ++m_nextId;
            m_bytes += message.data.size();
            m_hash.addData(message.data);
            for (const std::unique_ptr<FakeStudent> &student : m_students) {
                if (student->waitsForDatagrams())
                    student->askForMore();
            }
        }
    }

    QTcpServer m_server;
    QUdpSocket m_udp;
    std::vector<std::unique_ptr<FakeStudent>> m_students;
    bool m_jobRunning = false;
    QByteArray m_key;
    qint64 m_nextId = 0;
    qint64 m_bytes = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

FakeStudent::FakeStudent(FakeClass *room, QTcpSocket *socket, int number)
    : m_room(room), m_socket(socket), m_number(number)
{
    connect(m_socket, &QIODevice::readyRead, this, &FakeStudent::read);
}

void FakeStudent::read()
{
    m_pending += m_socket->readAll();
    while (m_pending.size() >= 4) {
        const quint32 size = qFromBigEndian<quint32>(m_pending.constData());
        if (quint32(m_pending.size()) < 4 + size)
            return;
        const QByteArray payload = m_pending.mid(4, int(size));
        m_pending.remove(0, int(4 + size));
        qint32 type = 0;
        QByteArray compressed;
        Message message;
        if (FileExchangeWire::readPayload(payload, &type, &compressed) &&
            FileExchangeWire::readBody(FileExchangeWire::inflate(compressed), &message))
            take(message);
    }
}

void FakeStudent::take(const Message &message)
{
    switch (message.type) {
    case REQ_ConfigConnection: {
        ConfigConnection request;
        QDataStream in(message.data);
        FileExchangeWire::prepare(in);
        readConfigConnection(in, request);
        m_udp = request.useUdp;
        if (m_udp)
            m_room->setKey(QByteArray::fromBase64(request.handshake));
        ConfigConnection reply;
        reply.handshake = FileExchangeWire::handshakeText();
        reply.speedLimit = 1048576;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        FileExchangeWire::prepare(out);
        writeConfigConnection(out, reply);
        send(REC_ConfigConnection, bytes);
        break;
    }
    case REC_FileInfo:
        m_announced = true;
        m_bytes = 0;
        m_hash.reset();
        if (m_udp)
            m_room->udpFileAnnounced();
        askForMore();
        break;
    case REC_GetData:
        m_bytes += message.data.size();
        m_hash.addData(message.data);
        askForMore();
        break;
    case REC_FileMetaData:
        send(REC_OnFileMetaData, QByteArray());
        break;
    case REC_SendCompleted:
        m_announced = false;
        if (m_udp)
            m_room->udpFileEnded(m_number);
        else
            report(m_number, m_bytes, m_hash.result().toHex());
        break;
    default:
        break;
    }
}

} // namespace

int runFakeStudents(quint16 port, quint16 udpPort)
{
    FakeClass room;
    if (!room.listen(port, udpPort))
        return 1;
    fputs("ready\n", stdout);
    fflush(stdout);
    return QCoreApplication::exec();
}
