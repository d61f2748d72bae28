/*
 * Plays a whole class of receivers against one teacher. The server and the datagram socket run in
 * the caller's thread, while an accepted connection becomes a student object in one of the worker
 * threads. A student cuts its TCP stream into frames, decodes them and answers by message type,
 * and its answer to a block asks for the next. With UDP the room takes the blocks instead, in
 * order, counts and hashes them once and posts a request to each waiting student. The two sides
 * meet through queued calls and two atomic flags, so their other state stays in one thread.
 */
#include "exchangestudents.h"

#include "exchange/udp/udpdatagram.h"
#include "exchange/wire/configconnection.h"
#include "exchange/wire/filedigest.h"
#include "exchange/wire/message.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The students' work (reading, inflating, hashing) is spread over this many threads, so that
// the teacher is what the benchmark measures.
constexpr int StudentThreads = 4;

QMutex reportLock;

// Over TCP the students call this from their own threads, over UDP the room does, so the lock
// keeps the lines whole. Without the flush a line could sit in the buffer when the output is a
// pipe.
void report(int student, qint64 bytes, const QString &sha)
{
    QMutexLocker locker(&reportLock);
    fprintf(stdout, "done %d %lld %s\n", student, static_cast<long long>(bytes), qPrintable(sha));
    fflush(stdout);
}

class FakeClass;

class FakeStudent : public QObject
{
public:
    // No QObject parent is given, because an object with a parent cannot be moved to another
    // thread.
    FakeStudent(FakeClass *room, int number) : m_room(room), m_number(number) {}
    void adopt(qintptr descriptor);
    void askForMore() { send(REQ_GetData, QByteArray()); }
    bool waitsForDatagrams() const { return m_udp && m_announced; }

private:
    void read();
    void take(const Message &message);
    void send(qint32 type, const QByteArray &data)
    {
        m_socket->write(FileExchangeWire::frame(FileExchangeWire::body(Message(type, data))));
        m_socket->flush();
    }

    FakeClass *m_room = nullptr;
    QTcpSocket *m_socket = nullptr;
    int m_number = 0;
    QByteArray m_pending;
    // Bytes of m_pending already consumed; 0 again whenever read() returns.
    int m_at = 0;
    // Both flags are written in the student's thread and read in the room's by
    // waitsForDatagrams(), hence atomic.
    std::atomic<bool> m_udp{false};
    std::atomic<bool> m_announced{false};
    qint64 m_bytes = 0;
    QByteArray m_key;
    FileDigest m_digest;
};

class StudentServer : public QTcpServer
{
public:
    explicit StudentServer(FakeClass *room) : m_room(room) {}

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    FakeClass *m_room = nullptr;
};

class FakeClass : public QObject
{
public:
    FakeClass() : m_server(this)
    {
        for (int i = 0; i < StudentThreads; ++i) {
            m_threads.push_back(std::make_unique<QThread>());
            m_threads.back()->start();
        }
    }
    ~FakeClass() override
    {
        // This runs before the members are destroyed, so the threads have stopped when their
        // QThread objects go; destroying a running QThread aborts the program.
        for (const std::unique_ptr<QThread> &thread : m_threads) {
            thread->quit();
            thread->wait();
        }
    }
    bool listen(quint16 port, quint16 udpPort)
    {
        connect(&m_udp, &QUdpSocket::readyRead, this, &FakeClass::readDatagrams);
        return m_server.listen(QHostAddress::Any, port) &&
               m_udp.bind(QHostAddress::Any, udpPort,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    }
    void admit(qintptr descriptor)
    {
        const int number = int(m_students.size()) + 1;
        auto *student = new FakeStudent(this, number);
        // Numbers start at 1 and go round the threads: 1, 2 and 3 to threads 1, 2 and 3, then 4 to
        // thread 0 and 5 to thread 1 again.
        student->moveToThread(m_threads.at(size_t(number % StudentThreads)).get());
        m_students.push_back(student);
        // Queued into the student's thread, because a socket has to be created in the thread whose
        // event loop serves it.
        QMetaObject::invokeMethod(student, [student, descriptor] { student->adopt(descriptor); });
    }
    // The first announcement of a job starts its count; every recipient is told the same key.
    void udpFileAnnounced(const QByteArray &key)
    {
        // Moved to the room's thread, where readDatagrams() uses the same fields. While a job
        // runs, a further announcement only stores the key, so blocks already counted stay
        // counted.
        QMetaObject::invokeMethod(this, [this, key] {
            m_key = key;
            if (m_jobRunning)
                return;
            m_jobRunning = true;
            m_nextId = 0;
            m_bytes = 0;
            m_digest.reset();
            m_sha.clear();
        });
    }
    void udpFileEnded(int student)
    {
        QMetaObject::invokeMethod(this, [this, student] {
            // The first student to end fixes the digest and closes the job; those that follow
            // report the same kept text.
            if (m_sha.isEmpty())
                m_sha = m_digest.hex();
            m_jobRunning = false;
            report(student, m_bytes, m_sha);
        });
    }

private:
    void readDatagrams()
    {
        while (m_udp.hasPendingDatagrams()) {
            const QByteArray datagram = m_udp.receiveDatagram().data();
            UdpDatagram::Payload payload;
            // A datagram must have the length it states, decode with the job's key and carry the
            // expected id. With m_nextId at 5, a repeated 4 and an early 6 are both dropped, which
            // keeps the digest in file order.
            if (UdpDatagram::announcedLength(datagram) != datagram.size() - UdpDatagram::HeaderSize ||
                !UdpDatagram::decode(datagram.mid(UdpDatagram::HeaderSize), m_key, &payload) ||
                payload.id != m_nextId)
                continue;
            Message message;
            if (!FileExchangeWire::readBody(FileExchangeWire::inflate(payload.compressed), &message) ||
                message.type != REC_GetData)
                continue;
            // Advanced only once the body has been read, so a block that failed to decode is still
            // accepted when it comes again.
            ++m_nextId;
            m_bytes += message.data.size();
            m_digest.add(message.data);
            for (FakeStudent *student : m_students) {
                if (student->waitsForDatagrams())
                    QMetaObject::invokeMethod(student, [student] { student->askForMore(); });
            }
        }
    }

    StudentServer m_server;
    QUdpSocket m_udp;
    std::vector<std::unique_ptr<QThread>> m_threads;
    std::vector<FakeStudent *> m_students;
    bool m_jobRunning = false;
    QByteArray m_key;
    qint64 m_nextId = 0;
    qint64 m_bytes = 0;
    FileDigest m_digest;
    QString m_sha;
};

void StudentServer::incomingConnection(qintptr descriptor)
{
    m_room->admit(descriptor);
}

void FakeStudent::adopt(qintptr descriptor)
{
    m_socket = new QTcpSocket(this);
    m_socket->setSocketDescriptor(descriptor);
    // As the program's own receiving side does.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QIODevice::readyRead, this, &FakeStudent::read);
}

void FakeStudent::read()
{
    m_pending += m_socket->readAll();
    // A frame is a four-byte big-endian length and that many bytes. With 20 bytes pending and a
    // length of 10, the first 14 are one frame; the other 6 wait until the rest of theirs arrives.
    while (m_pending.size() - m_at >= 4) {
        const quint32 size = qFromBigEndian<quint32>(m_pending.constData() + m_at);
        if (quint32(m_pending.size() - m_at) < 4 + size)
            break;
        // A view into m_pending without a copy; it holds because the buffer is left alone until
        // the loop is over.
        const QByteArray payload = QByteArray::fromRawData(m_pending.constData() + m_at + 4, int(size));
        qint32 type = 0;
        QByteArray compressed;
        Message message;
        if (FileExchangeWire::readPayload(payload, &type, &compressed) &&
            FileExchangeWire::readBody(FileExchangeWire::inflate(compressed), &message))
            take(message);
        m_at += int(4 + size);
    }
    // Consumed frames are cut off once here, so the remainder is not moved for every frame.
    m_pending.remove(0, m_at);
    m_at = 0;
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
        // Kept for the file announcement, which hands it to the room for decoding datagrams.
        m_key = QByteArray::fromBase64(request.handshake);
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
        m_digest.reset();
        // Posted before the request goes out, so the room has the reset in its queue before the
        // block that answers it.
        if (m_udp)
            m_room->udpFileAnnounced(m_key);
        askForMore();
        break;
    case REC_GetData:
        m_bytes += message.data.size();
        m_digest.add(message.data);
        askForMore();
        break;
    case REC_FileMetaData:
        send(REC_OnFileMetaData, QByteArray());
        break;
    case REC_SendCompleted:
        // Cleared first, so that the room stops asking for blocks on this student's behalf.
        m_announced = false;
        if (m_udp)
            m_room->udpFileEnded(m_number);
        else
            report(m_number, m_bytes, m_digest.hex());
        break;
    default:
        break;
    }
}

} // namespace

// Needs an existing QCoreApplication, whose event loop drives the sockets and the queued calls.
// Returns 1 when either port cannot be bound.
int runFakeStudents(quint16 port, quint16 udpPort)
{
    FakeClass room;
    if (!room.listen(port, udpPort))
        return 1;
    fputs("ready\n", stdout);
    fflush(stdout);
    return QCoreApplication::exec();
}
