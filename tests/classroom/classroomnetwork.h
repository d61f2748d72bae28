#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpSocket;

// The signals carry addresses; the program registers the type by name at start-up.
Q_DECLARE_METATYPE(QHostAddress)

namespace ClassroomNetwork {
// Moves the test program into a network namespace of its own that has only a loopback device,
// carrying multicast and broadcast, so nothing can reach the machine's real network and the
// classroom's fixed ports are free. Call first in main(); false when the system refuses.
bool isolate();
bool isIsolated();
// Runs the ip tool with the arguments; true when it ended well within ten seconds.
bool runIp(const QStringList &arguments);

// A block and a frame as the wire carries them, made with zlib directly (not with the code
// under test).
QByteArray blockOf(const QByteArray &text);
QByteArray frameOf(const QByteArray &text);
QByteArray textOf(const QByteArray &block);
// The loopback address of the n-th computer of a test's class: 127.0.1.1, 127.0.1.2, ...
QHostAddress computer(int n);
} // namespace ClassroomNetwork

// The far end of a classroom connection, written for the tests: writes raw bytes and frames and
// reassembles the frames it receives.
class FakePeer : public QObject
{
    Q_OBJECT

public:
    explicit FakePeer(QObject *parent = nullptr);
    ~FakePeer() override;

    bool connectTo(const QHostAddress &address, quint16 port);
    // The same from a local address of its own (any of 127.0.0.0/8 on loopback), as another
    // computer of the class would.
    bool connectFrom(const QHostAddress &local, const QHostAddress &address, quint16 port);
    // Takes an accepted socket.
    void adopt(QTcpSocket *socket);
    void sendRaw(const QByteArray &bytes);
    void sendText(const QByteArray &text) { sendRaw(ClassroomNetwork::frameOf(text)); }
    // Waits for the next received message text; empty when none came in time.
    QByteArray nextText(int timeoutMs = 10000);
    QList<QByteArray> texts() const { return m_texts; }
    QByteArray rawBytes() const { return m_raw; }
    bool waitForDisconnect(int timeoutMs = 10000);
    bool isConnected() const;
    QTcpSocket *socket() const { return m_socket; }

private:
    void readAvailable();

    QTcpSocket *m_socket = nullptr;
    QByteArray m_raw;
    QByteArray m_pending;
    QList<QByteArray> m_texts;
    int m_taken = 0;
};

// The entry of a test whose sockets live in a network namespace of their own (tests/support/testmain.h).
#define CLASSROOM_NETWORK_TEST_MAIN(TestObject)                                                              \
    LUMORA_TEST_ENTRY(lumoraRunTest##TestObject)                                                             \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        ClassroomNetwork::isolate();                                                                         \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
