#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include "exchange/wire/compressionchoice.h"
#include "exchange/wire/filedigest.h"

class ClientFileExchange;
struct FilePeerInfo;
class MessageHandlerFileExchange;
class QAbstractSocket;
class QIODevice;
class QUdpSocket;

// The one-to-many UDP data path. On the sending computer one manager sends each job's file once,
// as broadcast or multicast datagrams, to every recipient of the job, each of which has its own
// TCP control connection; the next datagram goes out when every recipient still there asked for
// it. On a receiving computer each receiving handler that is asked for UDP has a manager of its
// own, which takes the datagrams of the computer at the other end of its connection and hands
// each new chunk to the handler.
class FileExchangeUDPManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int ChunkSize = 30720;
    static constexpr int ReadSize = 1048576;
    static constexpr int ResendMs = 100;

    explicit FileExchangeUDPManager(QObject *parent = nullptr);
    ~FileExchangeUDPManager() override;

    void setUp(FilePeerInfo *record, bool sender);
    // Opens the control connection of one recipient of a job; the first recipient of a job says
    // how many there are.
    void addClient(FilePeerInfo *record);
    void addHandler(MessageHandlerFileExchange *handler);
    void setFile(QIODevice *file);
    void setFileSize(qint64 size);
    // The barrier: the recipient of this connection asked for the next data.
    void dataSendRequested(QAbstractSocket *socket);
    // A handler's connection ended: its recipient leaves the job.
    void clientLeft(MessageHandlerFileExchange *handler);

    // The sending side: the key of the running job, which each recipient gets over its control
    // connection, and the SHA-256 of the job's file once every byte of it went out.
    QByteArray jobKey() const { return m_jobKey; }
    QString fileDigest() const { return m_fileDigest; }

    // The receiving side: the only address datagrams are taken from, the key their tags must
    // check with, and the start of a new file, whose payloads count from 0 again.
    void setSource(const QHostAddress &address);
    void setKey(const QByteArray &key) { m_key = key; }
    void startReceiving();

    quint16 port() const { return m_port; }
    bool isBound() const;
    int clientCount() const { return m_clients.size(); }
    int expectedClients() const { return m_expectedClients; }
    qint64 payloadId() const { return m_payloadId; }

public slots:
    void sendUdpData();
    void resendUdpData();
    void onReadyRead();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Sending (fileexchangeudpmanager_send.cpp)
    void startJob(const FilePeerInfo &record);
    void endJob();
    bool fillBuffer();
    QIODevice *readDevice();
    void writePayload(const QByteArray &body, bool resend);
    void releaseWhenReady();
    ClientFileExchange *clientOf(const QAbstractSocket *socket) const;
    void failJob();

    // Receiving (fileexchangeudpmanager.cpp)
    void takeDatagram(const QByteArray &datagram, const QHostAddress &sender);
    void processPayload(const QByteArray &payload);
    void bindReceiver(const FilePeerInfo &record);

    QVector<ClientFileExchange *> m_clients;
    // Clients of finished jobs, kept until their connections end.
    QVector<ClientFileExchange *> m_doneClients;
    QVector<QPointer<MessageHandlerFileExchange>> m_handlers;
    QUdpSocket *m_socket = nullptr;
    QPointer<QIODevice> m_file;
    QHash<MessageHandlerFileExchange *, QPointer<QIODevice>> m_files;
    qint64 m_fileSize = -1;
    qint64 m_readPos = 0;
    int m_readSize = ReadSize;
    int m_chunkSize = ChunkSize;
    int m_expectedLength = 0;
    qint64 m_payloadId = 0;
    int m_expectedClients = 0;
    int m_resendTimerId = -1;
    QByteArray m_buffer;
    // The sending side: where the bytes of the buffer not sent yet begin.
    int m_bufferAt = 0;
    QByteArray m_lastBody;
    QByteArray m_lastDatagram;
    QByteArray m_jobKey;
    QByteArray m_key;
    FileDigest m_digest;
    QString m_fileDigest;
    // Whether the job's datagrams that would shrink are sent compressed.
    CompressionChoice m_compression;
    bool m_useMulticast = false;
    quint16 m_port = 0;
    QString m_multicastGroup;
    quint16 m_multicastTtl = 1;
    bool m_sender = false;
    bool m_jobRunning = false;
    int m_jobId = -1;
    bool m_sendScheduled = false;
    QHostAddress m_source;
    QHostAddress m_collectingFrom;
};
