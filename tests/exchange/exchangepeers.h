#pragma once

#include "exchange/wire/message.h"

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class ClientFileExchange;
class QTcpServer;
class FileExchangeWidget;
class ServerFileExchange;

// The program's file server on a free loopback port, saving into a folder of the test's own, and
// the window whose rows the transfers write into; confirmation of incoming files is off.
class ReceivingSide
{
public:
    ReceivingSide();
    ~ReceivingSide();

    bool isReady() const;
    quint16 port() const { return m_port; }
    QString saveFolder() const { return m_save.path(); }
    // The files in the save folder, hidden and part files included.
    QStringList savedFiles() const;
    // The files that reached their final name.
    QStringList finishedFiles() const;
    // The files in the folder above the save folder that were not there at the start.
    QStringList filesOutside() const;
    FileExchangeWidget *window() const { return m_window; }
    ServerFileExchange *server() const { return m_server.get(); }
    // The receiving program goes away: its server and every connection it accepted.
    void stopServer();

private:
    QTemporaryDir m_root;
    QTemporaryDir m_save;
    QStringList m_outsideAtStart;
    quint16 m_port = 0;
    FileExchangeWidget *m_window = nullptr;
    std::unique_ptr<ServerFileExchange> m_server;
};

// The sending program's side of a test: the window's queue feeding one TCP connection, as the
// program sends one file after another, and a folder for the files it sends.
class SendingSide
{
public:
    explicit SendingSide(FileExchangeWidget *window);
    ~SendingSide();

    // A file of the test's with the content.
    QString fileOf(const QString &name, const QByteArray &content);
    // Queued as a class panel queues it, to 127.0.0.1 on the port (0: the one set). The connection
    // is made as the job starts: a job queued behind another reads the port then.
    void queue(const QString &path, quint16 port = 0);

private:
    FileExchangeWidget *m_window = nullptr;
    QTemporaryDir m_sources;
    std::unique_ptr<ClientFileExchange> m_client;
};

// The receiving program in a process of its own (this program started again with "--receiver"),
// so that it can be killed as a crash would kill it.
class ReceivingProgram
{
public:
    ~ReceivingProgram();
    // Its file server on the port, saving into the folder; true once it listens.
    bool start(quint16 port, const QString &folder);
    void kill();

private:
    QProcess m_process;
    QByteArray m_said;
};

// The child's side: the program's file server on the port, saving into the folder without
// asking, as a student's program does; says "ready" on its standard output once it listens and
// runs until it is ended. The application and the settings' folders are the caller's.
int runReceivingProgram(quint16 port, const QString &folder);
// Whether the arguments ask this program to be the receiving program, and for which port and
// folder.
bool isReceivingProgram(int argc, char **argv, quint16 *port, QString *folder);

// A peer of the test's own that speaks the file-exchange frames byte for byte, on a connection it
// opens or on one a FakeReceiver accepted.
class ExchangePeer
{
public:
    ExchangePeer();
    explicit ExchangePeer(QTcpSocket *accepted);
    ~ExchangePeer();

    // From a loopback address of its own when one is given, as another computer would.
    bool connectTo(quint16 port, const QHostAddress &address = QHostAddress::LocalHost,
                   const QHostAddress &from = QHostAddress());
    QTcpSocket &socket() { return *m_socket; }
    void sendRaw(const QByteArray &bytes);
    void send(const Message &message);
    // Frames compressed with zlib's default level, as the protocol's own description has every
    // copy compress them, instead of the level the program picks.
    void useDefaultLevel(bool on) { m_defaultLevel = on; }
    // The introduction; true when the reply came and carries the handshake.
    bool introduce(const QString &name = QStringLiteral("Sam"));
    // The receiving side's answer to an introduction, with the handshake and version given.
    void reply(const QByteArray &handshake, qint32 version = 1);
    // Waits for the next message from the other side; type Invalid when none came in time or the
    // connection closed.
    Message next(int timeoutMs = 10000);
    // Introduces itself, announces the file, sends its bytes in chunks as asked and ends the
    // transfer; false when the receiver did not answer as it should.
    bool sendFile(const QString &peerPath, const QByteArray &content);
    bool waitClosed(int timeoutMs = 10000);

private:
    bool hasFrame() const;

    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_pending;
    bool m_defaultLevel = false;
};

// A receiver of the test's own on a free loopback port: each connection made to it becomes an
// ExchangePeer that the test speaks for.
class FakeReceiver
{
public:
    FakeReceiver();
    ~FakeReceiver();
    quint16 port() const;
    // The next connection made to it; null when none came in time.
    ExchangePeer *waitForPeer(int timeoutMs = 10000);

private:
    std::unique_ptr<QTcpServer> m_server;
    std::vector<std::unique_ptr<ExchangePeer>> m_peers;
};

// The SHA-256 of the bytes, for messages.
QByteArray sha256(const QByteArray &bytes);
// A blank white A4 page at 150 dpi as a 24-bit BMP, as a scanner or a paint program saves it:
// 6.5 MB that compress a thousandfold.
QByteArray blankPicture();
