/*
 * Provides both ends of a file exchange for tests that talk over local sockets. ReceivingSide runs
 * the program's server on temporary folders and lists what it saved, SendingSide feeds the
 * program's client through the window's queue, and ExchangePeer speaks the wire format by hand to
 * play either end. Server and test share one thread, so waiting for messages goes through
 * QTest::qWaitFor, which keeps events flowing. ReceivingProgram instead starts the test executable
 * again as a separate process that can be killed.
 */
#include "exchangepeers.h"

#include "app/settings/settings.h"
#include "exchange/connection/clientfileexchange.h"
#include "exchange/connection/serverfileexchange.h"
#include "exchange/filepeerinfo.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/wire/configconnection.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTest>
#include <QtEndian>

namespace {
// Listening without a port number lets the system pick one. The probe closes on return, so the
// port is free again but not reserved; 0 means that listening failed.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

// Hidden and system files are included, so an oddly named leftover shows up too. Folders are not
// listed.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
} // namespace

// The save folder lies inside m_root, so a file written one level too high can be found by
// filesOutside(). m_root has to be declared before m_save, whose path is built from it.
ReceivingSide::ReceivingSide() : m_save(m_root.path() + QStringLiteral("/saved-XXXXXX"))
{
    m_outsideAtStart = entries(m_root.path());
    Settings *settings = Settings::instance();
    settings->setRequireConfirmation(false);
    settings->setDefaultFileSavePath(m_save.path());
    m_window = FileExchangeWidget::instance();
    // The window is a shared instance and may have been made earlier under other settings, so its
    // box is cleared along with the setting.
    if (auto *confirm = m_window->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation")))
        confirm->setChecked(false);
    // A port found free may be taken by another test before the server binds it: try another.
    for (int attempt = 0; attempt < 5 && !(m_server && m_server->isListening()); ++attempt) {
        m_server.reset();
        m_port = freePort();
        // The server gets no port as an argument, so the setting has to be in place before it is
        // constructed.
        settings->setFileServerPort(m_port);
        m_server = std::make_unique<ServerFileExchange>(nullptr);
    }
}

ReceivingSide::~ReceivingSide() = default;

// The folders stay, so the lists of saved files can still be read after the server is gone.
void ReceivingSide::stopServer()
{
    m_server.reset();
}

SendingSide::SendingSide(FileExchangeWidget *window)
    : m_window(window),
      m_client(std::make_unique<ClientFileExchange>(nullptr, nullptr, QStringLiteral("LocalClient")))
{
    // Two SendingSide objects on one window would both receive each queued file, as both clients
    // listen to the same signal.
    QObject::connect(m_window, &FileExchangeWidget::sendFileToLocalPeer, m_client.get(),
                     &ClientFileExchange::sendFile);
}

SendingSide::~SendingSide() = default;

QString SendingSide::fileOf(const QString &name, const QByteArray &content)
{
    const QString path = m_sources.filePath(name);
    QFile file(path);
    // A short write counts as failure and gives an empty path. On success the file is closed on
    // return, so its content is on disk before the path is used.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

void SendingSide::queue(const QString &path, quint16 port)
{
    // The queue entry carries an address but no port, so the port goes through the settings before
    // the file is queued. With 0 the setting stays as it is.
    if (port)
        Settings::instance()->setFileServerPort(port);
    m_window->addFileToQueue(UiFileInfo(PT_LOCAL, QStringLiteral("127.0.0.1"), QStringLiteral("Rita"),
                                        QStringLiteral("r1"), QStringLiteral("Tess"), QStringList{path}));
}

// The constructor gives up after five attempts without reporting it, so a test has to ask here
// before it relies on the server.
bool ReceivingSide::isReady() const
{
    return m_port != 0 && m_save.isValid() && m_server && m_server->isListening();
}

QStringList ReceivingSide::savedFiles() const
{
    return entries(m_save.path());
}

QStringList ReceivingSide::finishedFiles() const
{
    QStringList finished;
    for (const QString &name : savedFiles()) {
        // A name ending in .part marks a file not yet complete: of a.bin and b.bin.part, only
        // a.bin is returned.
        if (!name.endsWith(QStringLiteral(".part")))
            finished.append(name);
    }
    return finished;
}

QStringList ReceivingSide::filesOutside() const
{
    QStringList added;
    for (const QString &name : entries(m_root.path())) {
        if (!m_outsideAtStart.contains(name))
            added.append(name);
    }
    return added;
}

ExchangePeer::ExchangePeer() : m_socket(std::make_unique<QTcpSocket>()) {}

ExchangePeer::ExchangePeer(QTcpSocket *accepted) : m_socket(accepted)
{
    // A socket from QTcpServer is the server's child. Without this both the server and m_socket
    // would delete it.
    m_socket->setParent(nullptr);
}

ExchangePeer::~ExchangePeer() = default;

bool ExchangePeer::connectTo(quint16 port, const QHostAddress &address, const QHostAddress &from)
{
    // Binding first fixes the local address the other end sees as the sender; port 0 leaves the
    // port to the system.
    if (!from.isNull() && !m_socket->bind(from, 0))
        return false;
    m_socket->connectToHost(address, port);
    return m_socket->waitForConnected(10000);
}

void ExchangePeer::sendRaw(const QByteArray &bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
}

void ExchangePeer::send(const Message &message)
{
    const QByteArray body = FileExchangeWire::body(message);
    if (!m_defaultLevel) {
        sendRaw(FileExchangeWire::frame(body));
        return;
    }
    // Builds the same kind of frame by hand, compressed at qCompress's default level. The length
    // in front counts the payload and not its own four bytes.
    const QByteArray payload =
        FileExchangeWire::data(qint32(FileExchangeWire::FileExchangePayload), qCompress(body));
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), length.data());
    sendRaw(length + payload);
}

// Has to be the first exchange on a connection. It succeeds when the reply is of the expected type
// and carries a valid handshake.
bool ExchangePeer::introduce(const QString &name)
{
    ConfigConnection request;
    request.senderName = name;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    FileExchangeWire::prepare(out);
    writeConfigConnection(out, request);
    send(Message(REQ_ConfigConnection, bytes));
    const Message reply = next();
    if (reply.type != REC_ConfigConnection)
        return false;
    ConfigConnection config;
    QDataStream in(reply.data);
    FileExchangeWire::prepare(in);
    readConfigConnection(in, config);
    return FileExchangeWire::isHandshake(config.handshake);
}

// Plays the receiver's half of the greeting. The caller picks handshake and version, so a test can
// also answer with values the client should turn down.
void ExchangePeer::reply(const QByteArray &handshake, qint32 version)
{
    ConfigConnection config;
    config.handshake = handshake;
    config.protocolVersion = version;
    config.speedLimit = 1048576;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    FileExchangeWire::prepare(out);
    writeConfigConnection(out, config);
    send(Message(REC_ConfigConnection, bytes));
}

bool ExchangePeer::hasFrame() const
{
    // The size test comes first because the length cannot be read from fewer than four bytes. A
    // payload of 10 bytes needs 14 pending ones.
    return m_pending.size() >= 4 &&
           m_pending.size() >= int(4 + qFromBigEndian<quint32>(m_pending.constData()));
}

Message ExchangePeer::next(int timeoutMs)
{
    // The receiver runs in this thread: the wait keeps its event loop going.
    QTest::qWaitFor(
        [this] {
            m_pending += m_socket->readAll();
            return hasFrame() || m_socket->state() != QAbstractSocket::ConnectedState;
        },
        timeoutMs);
    // Bytes that came in together with a close are still picked up here. If no whole frame
    // results, a default Message is returned and the partial bytes wait in m_pending.
    m_pending += m_socket->readAll();
    if (!hasFrame())
        return Message();
    const quint32 size = qFromBigEndian<quint32>(m_pending.constData());
    const QByteArray payload = m_pending.mid(4, int(size));
    // Just one frame is taken out; with 20 bytes pending and a payload of 10, the last 6 stay for
    // the next call.
    m_pending.remove(0, int(4 + size));
    qint32 type = 0;
    QByteArray compressed;
    Message message;
    if (FileExchangeWire::readPayload(payload, &type, &compressed))
        FileExchangeWire::readBody(FileExchangeWire::inflate(compressed), &message);
    return message;
}

// Sends one chunk per request: content of two and a half chunks goes out as three, and the request
// after the last is answered with REC_SendCompleted. Empty content skips the loop and completes at
// once. True means that completion was sent, not that the file was saved.
bool ExchangePeer::sendFile(const QString &peerPath, const QByteArray &content)
{
    if (!introduce())
        return false;
    send(Message(REC_FileInfo, FileExchangeWire::data(peerPath, qint64(content.size()))));
    if (next().type != REQ_GetData)
        return false;
    for (int at = 0; at < content.size(); at += FileExchangeWire::ChunkSize) {
        send(Message(REC_GetData, content.mid(at, FileExchangeWire::ChunkSize)));
        if (next().type != REQ_GetData)
            return false;
    }
    send(Message(REC_SendCompleted, QByteArray()));
    return true;
}

bool ExchangePeer::waitClosed(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] {
            // What arrives before the close is kept in m_pending, so next() can still read a final
            // message afterwards.
            m_pending += m_socket->readAll();
            return m_socket->state() != QAbstractSocket::ConnectedState;
        },
        timeoutMs);
}

FakeReceiver::FakeReceiver() : m_server(std::make_unique<QTcpServer>())
{
    m_server->listen(QHostAddress::LocalHost);
}

FakeReceiver::~FakeReceiver() = default;

quint16 FakeReceiver::port() const
{
    return m_server->serverPort();
}

ExchangePeer *FakeReceiver::waitForPeer(int timeoutMs)
{
    if (!QTest::qWaitFor([this] { return m_server->hasPendingConnections(); }, timeoutMs))
        return nullptr;
    // m_peers owns the peer, so the returned pointer is good for as long as the FakeReceiver
    // lives. Later peers do not move it, since the list holds pointers.
    m_peers.push_back(std::make_unique<ExchangePeer>(m_server->nextPendingConnection()));
    return m_peers.back().get();
}

ReceivingProgram::~ReceivingProgram()
{
    kill();
}

bool ReceivingProgram::start(quint16 port, const QString &folder)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--receiver"), QString::number(port), folder});
    // Output is gathered in m_said because the word may arrive in pieces. The child prints it
    // after its server listens, so true means that it accepts connections.
    return m_process.waitForStarted(10000) &&
           QTest::qWaitFor(
               [this] { return m_said.append(m_process.readAllStandardOutput()).contains("ready"); }, 20000);
}

void ReceivingProgram::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The child gets no chance to tidy up, so a file it was receiving stays as it was. The wait
    // lets the process end before the caller looks at the folder.
    m_process.kill();
    m_process.waitForFinished(10000);
}

bool isReceivingProgram(int argc, char **argv, quint16 *port, QString *folder)
{
    // The count includes the program name, matching the three arguments that start() passes. On
    // false, port and folder are left untouched.
    if (argc != 4 || qstrcmp(argv[1], "--receiver") != 0)
        return false;
    *port = quint16(QString::fromLocal8Bit(argv[2]).toUInt());
    *folder = QString::fromLocal8Bit(argv[3]);
    return true;
}

int runReceivingProgram(quint16 port, const QString &folder)
{
    // A process of its own starts with its own settings object, so what ReceivingSide sets has to
    // be set here again before the server is made.
    Settings *settings = Settings::instance();
    settings->setRequireConfirmation(false);
    settings->setMaxFileSize(0);
    settings->setFileServerPort(port);
    settings->setDefaultFileSavePath(folder);
    FileExchangeWidget *window = FileExchangeWidget::instance();
    if (auto *confirm = window->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation")))
        confirm->setChecked(false);
    ServerFileExchange server;
    if (!server.isListening())
        return 1;
    fputs("ready\n", stdout);
    // Output to a pipe is buffered, so without the flush the parent could wait for the word until
    // its time ran out.
    fflush(stdout);
    return QCoreApplication::exec();
}

QByteArray blankPicture()
{
    // A white page of 1240 by 1754 pixels at three bytes each comes to 6,524,880 bytes of pixels.
    // BMP stores them uncompressed, which gives a large file that shrinks to very little on the
    // wire.
    QImage page(1240, 1754, QImage::Format_RGB888);
    page.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "BMP");
    return bytes;
}

QByteArray sha256(const QByteArray &bytes)
{
    // The digest becomes 64 hex characters, so a failed comparison prints a short line and not the
    // whole content.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
