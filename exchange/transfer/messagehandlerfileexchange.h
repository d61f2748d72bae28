#pragma once

#include "exchange/connection/messagehandler.h"
#include "exchange/wire/compressionchoice.h"
#include "exchange/wire/filedigest.h"
#include "exchange/wire/message.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QPointer>
#include <QString>

class FileExchangeUDPManager;
struct ConfigConnection;
struct FilePeerInfo;
class PeerPolicy;
class QFile;
class QIODevice;
class ReceivedFile;

// Carries file transfers over one file-exchange connection, one at a time, as the sending or the
// receiving side: the introduction and its checks, the announcement, the receiving user's
// approval, the data in chunks under a speed limit, pause and resume, the metadata and the end.
// It writes the transfer's status, progress and speed into the window's row through the
// transfer's record.
class MessageHandlerFileExchange : public MessageHandler
{
    Q_OBJECT

public:
    enum TransferStatus {
        TS_NEGOTIATING = 0,
        TS_SENDING = 1,
        TS_RECEIVING = 2,
        TS_CONFIRMATION_REQUESTED = 3,
        TS_FILE_SENT = 4,
        TS_FILE_RECEIVED = 5,
        TS_ERROR = 6,
        TS_FOREIGN_PEER = 7,
        TS_RECIPIENT_NOT_FOUND = 8,
        TS_IDLE = 9,
        TS_SENDING_ABORTED = 10,
    };
    // A transfer that hears nothing from its peer for this long is given up (a transfer that waits
    // for a user, or is paused, waits as long as it takes).
    static constexpr int DefaultIdleTimeoutMs = 30000;
    // An offer the receiving user leaves unanswered this long is refused, and its part file goes.
    static constexpr int DefaultOfferTimeoutMs = 120000;
    // The tests' transfers give up sooner.
    static void setIdleTimeout(int ms);
    static int idleTimeout();
    static void setOfferTimeout(int ms);
    static int offerTimeout();

    MessageHandlerFileExchange(QAbstractSocket *socket, QObject *parent = nullptr);
    ~MessageHandlerFileExchange() override;

    static QString statusText(int status);

    // A job to send (sendJob), or the record of an incoming transfer, which this handler owns
    // until the window's row takes it.
    void setFilePeerInfo(FilePeerInfo *info, bool sendJob = false);
    FilePeerInfo *filePeerInfo() const { return m_peerInfo; }
    int status() const { return m_transferStatus; }
    bool isSender() const { return m_isSender; }
    void setPolicy(const PeerPolicy *policy) { m_policy = policy; }
    QAbstractSocket *socket() const { return m_socket; }
    QIODevice *file() const;
    qint64 fileSize() const { return m_fileSize; }
    qint64 bytesTransferred() const { return m_bytesTransferred; }
    int speedLimit() const { return m_speedLimit; }

    // The window's and the UDP path's calls.
    void answerConfirmation(bool accept);
    void togglePause();
    void abortConnection();
    void addBytesSent(qint64 n);
    void udpSendFinished();
    void setStatus(int status);

    void sendMessage(const Message &message);
    static qint64 sendPayload(QIODevice *socket, const QByteArray &body, int payloadType);
    static qint64 writeFrameTo(QIODevice *socket, const QByteArray &frame);
    void writeFrame(const QByteArray &frame);
    void sendErrorMessage(const QString &text);
    void failTransfer(const QString &text);
    void sendTextMessage(const QString &text);

public slots:
    void onConnected() override;
    void onDisconnected() override;
    void handlePayload(QByteArray body) override;
    void notify(int reason) override;
    void sendFileDataToPeer();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Dispatch and the end of a transfer (messagehandlerfileexchange.cpp)
    void dispatch(const Message &message);
    void protocolError(const char *logText);
    void onTextMessage(const Message &message);
    void onErrorMessage(const Message &message);
    void onAbortMessage(const Message &message);
    void startProgressTimer();
    void stopProgressTimer();
    void restartIdleTimer();
    bool isWaitingForUser() const;
    // Ends the attached transfer here: the row goes back to the window, the record is let go.
    void endTransfer(bool succeeded);
    void detach();
    void resetTransfer();
    QString shownFileName() const;
    QString shownPeerName() const;

    // The sending side (messagehandlerfileexchange_send.cpp)
    void onConfigReply(const QByteArray &data);
    void startSending();
    void onDataRequest();
    bool readBlock();
    int unsentBytes() const { return m_buffer.size() - m_bufferAt; }
    void dropSent(int n);
    void sendMetaData(const QHash<QString, QVariant> &metaData);
    void finishSend();

    // The receiving side (messagehandlerfileexchange_receive.cpp)
    void onConfigRequest(const QByteArray &data);
    bool takeUdpPath(const ConfigConnection &request);
    void onFileInfo(const QByteArray &data);
    bool refusesSize(qint64 size);
    void acceptAtOnce();
    void onData(const QByteArray &data);
    bool writeBuffer();
    void onFileMetaData(const QByteArray &data);
    void onSendCompleted();
    void onPauseRequest();
    void refuseUnansweredOffer();

    // The connection's end (messagehandlerfileexchange_end.cpp)
    void reportLoss();
    void reportFailedReceive(const QString &text);

    QFile *m_file = nullptr;
    ReceivedFile *m_received = nullptr;
    FilePeerInfo *m_peerInfo = nullptr;
    // The record was made here for an incoming transfer and no row has taken it yet.
    bool m_ownsPeerInfo = false;
    QPointer<FileExchangeUDPManager> m_udpManager;
    qint64 m_fileSize = -1;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTransferred = 0;
    qint64 m_windowStart = 0;
    bool m_isSender = false;
    bool m_paused = false;
    QByteArray m_buffer;
    // The sending side: where the unsent bytes of the buffer begin.
    int m_bufferAt = 0;
    int m_speedLimit = 1048576;
    int m_ioBlockSize = 1048576;
    int m_chunkSize = 65536;
    int m_timerId = -1;
    int m_transferStatus = TS_IDLE;
    const PeerPolicy *m_policy = nullptr;
    // The sender was told its file waits for the receiving user's approval.
    bool m_waitingForPeerUser = false;
    // The sender asked the UDP path for the next datagram, which waits for the other recipients.
    bool m_waitingForGroup = false;
    bool m_metaDataSent = false;
    bool m_retryScheduled = false;
    QBasicTimer m_idleTimer;
    QBasicTimer m_offerTimer;
    // The name the file's frames are shared under while this connection sends it over TCP.
    QString m_framesKey;
    // Whether this connection's chunks that would shrink are sent compressed.
    CompressionChoice m_compression;
    // The UDP path: the digest of what came, and the one the sender gave with the metadata.
    FileDigest m_receivedDigest;
    QString m_expectedDigest;
};
