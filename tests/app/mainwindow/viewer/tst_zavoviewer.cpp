// The viewer remote control as a controller on loopback sees it: every request over TCP and over
// WebSocket with its answer, the controllers allowed, hostile senders, lessons opened from an
// HTTP server with their timed pages, and a modified board that is asked about first.
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/viewer/zavoaction.h"
#include "app/mainwindow/viewer/zavoadmission.h"
#include "app/mainwindow/viewer/zavocontroller.h"
#include "app/mainwindow/viewer/zavodownloader.h"
#include "app/mainwindow/viewer/zavonetwork.h"
#include "app/mainwindow/viewer/zavoviewer.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "document/bdocument.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "updateserver.h"
#include "windowfixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QtTest>

#include <memory>

#include <sys/resource.h>

namespace {

// Upper bound in milliseconds for each wait, so 15 seconds. A wait that succeeds returns as soon
// as its condition holds, so a large value costs time mainly when something fails, or where a test
// expects a connection not to come about.
const int Wait = 15000;

// One request over TCP from the address given, the reply as it came; empty when none came. The
// server runs in this thread: the waits turn the event loop.
QByteArray tcpRequest(quint16 port, const QByteArray &request, const QHostAddress &from = QHostAddress())
{
    QTcpSocket socket;
    if (!from.isNull())
        socket.bind(from);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor([&]() { return socket.state() == QAbstractSocket::ConnectedState; }, Wait))
        return QByteArray();
    socket.write(request);
    QByteArray reply;
    QTest::qWaitFor(
        [&]() {
            // Reading comes before the look at the state, so bytes that arrived together with the
            // close still count. A reply cut off after {"status": does not parse and the wait goes
            // on; a whole document or a closed connection ends it. A server that closes without a
            // word therefore gives an empty array at once, not after the full wait.
            reply += socket.readAll();
            return !QJsonDocument::fromJson(reply).isNull() ||
                   socket.state() == QAbstractSocket::UnconnectedState;
        },
        Wait);
    return reply;
}

// A WebSocket controller that connects on construction and collects the text messages it receives.
// The handler holds a pointer to this object, so it has to stay where it was built: on the stack
// or behind a unique_ptr.
struct WsClient
{
    QWebSocket socket;
    QStringList replies;
    // A browser names the page's origin; a controller that is no web page names none.
    explicit WsClient(quint16 port, const QString &origin = QString()) : socket(origin)
    {
        // The handler is attached before the socket is opened, so no early message can be missed.
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString &message) { replies << message; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
    // Turns the event loop until the handshake is through. It gives false only once the whole wait
    // has run out: a refused handshake does not end it sooner.
    bool connected()
    {
        return QTest::qWaitFor([this]() { return socket.state() == QAbstractSocket::ConnectedState; }, Wait);
    }
};

// Sends one text message on a connection of its own and returns the first reply. A failed
// connection yields "not connected", which a comparison can tell from the empty string that stands
// for no reply.
QString wsRequest(quint16 port, const QString &request)
{
    WsClient client(port);
    if (!client.connected())
        return QStringLiteral("not connected");
    client.socket.sendTextMessage(request);
    // The reply list is looked at before waiting, because the spy waits for a further signal and
    // would sit out the full time if the reply were already there. The client's own handler was
    // connected before the spy, so the list is filled by the time the wait returns.
    QSignalSpy spy(&client.socket, &QWebSocket::textMessageReceived);
    if (client.replies.isEmpty() && !spy.wait(Wait))
        return QString();
    return client.replies.value(0);
}

// Waits for the object on the board, answering "discard" to a question about a modified board.
bool waitForObject(MainWindow *window, UserChannel &channel, const QString &id)
{
    // Polls instead of waiting for a signal, since a question may come up at any moment before the
    // lesson is shown and the loading cannot go on until it is answered. The board document is
    // asked for afresh on each poll, so no old pointer is used. Callers pass the object of the
    // lesson's last page.
    return QTest::qWaitFor(
        [&]() {
            if (!channel.questions.isEmpty())
                channel.answerLast(QDialogButtonBox::DestructiveRole);
            return window->boardDocument()->findObject(id) != nullptr;
        },
        Wait);
}

QByteArray failure(const char *text)
{
    // Replies are compared byte for byte, so the members stand in the order the server writes
    // them, errorString before status. The text goes in unescaped and must hold no quote or
    // backslash. failure("JSON object empty.") gives {"errorString":"JSON object
    // empty.","status":"error"}.
    return QByteArray("{\"errorString\":\"") + text + "\",\"status\":\"error\"}";
}

// An HTTP server of the test's own for downloads that never end well: a body without end, one that
// trickles a byte at a time, or headers and then silence.
class StreamServer : public QTcpServer
{
public:
    // The values travel through the data table as int and are cast back, so the numbers also end
    // up in the names of the files asked for.
    enum Mode { Endless, Trickle, SilentAfterHeaders };
    explicit StreamServer(Mode mode) : m_mode(mode)
    {
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left. The sockets are children of the server and go with it at the latest.
        connect(this, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = nextPendingConnection())
                serve(socket);
        });
        // With no port given the system chooses a free one. The constructor cannot report a
        // failure, so the user of the class checks isListening() before building an address with
        // url().
        listen(QHostAddress::LocalHost);
    }
    QString url(const QString &name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(name);
    }
    // Body bytes handed to the sockets, the headers not counted. Some may still wait in a buffer
    // and not have reached the reader.
    qint64 sent = 0;

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The blank line marks the end of the request headers. The property on the socket keeps a
        // later readyRead from sending the headers or starting the stream a second time.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
            if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            // There is no Content-Length: with Connection: close the body lasts until the
            // connection ends. The reader thus cannot learn the size beforehand and has to count
            // what arrives.
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
            // SilentAfterHeaders takes neither branch: the headers go out, nothing follows and the
            // connection stays open.
            if (m_mode == Endless) {
                // Another block whenever the last has gone: as fast as the reader takes it.
                connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket]() {
                    // A block is added only while less than 256 KiB waits, so less than 512 KiB is
                    // ever queued here. The server shares the process with the reader whose peak
                    // memory is measured, and an unbounded queue on this side would spoil that
                    // figure.
                    if (socket->bytesToWrite() < 256 * 1024)
                        sent += socket->write(QByteArray(256 * 1024, 'x'));
                });
                sent += socket->write(QByteArray(256 * 1024, 'x'));
            } else if (m_mode == Trickle) {
                // The timer belongs to the socket, so it stops when the socket is deleted after
                // the disconnect. One byte each 100 ms makes about ten bytes a second.
                auto *timer = new QTimer(socket);
                connect(timer, &QTimer::timeout, socket, [this, socket]() { sent += socket->write("x"); });
                timer->start(100);
            }
        });
    }
    Mode m_mode;
};

int threadCount()
{
    // On Linux this folder holds one subfolder for each thread of the process, so the number of
    // entries without . and .. is the number of threads.
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

qint64 peakMemoryKb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // On Linux this is the largest resident size so far, in kB. It never falls again, so the
    // difference of two readings shows only growth beyond the earlier peak, not memory in use at
    // the moment.
    return usage.ru_maxrss;
}
} // namespace

// Qt Test runs the slots in the order declared, with init and cleanup around each row of a data
// table. The window, and with it the viewer, is thus new for each row, while the folders, the HTTP
// server and the Settings object last the whole run. What a case changes in those reaches the next
// one unless init or the case itself sets it back.
class TstZavoViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void requestsAreAnswered_data();
    void requestsAreAnswered();
    void emptyWebSocketMessageIsAnError();
    void binaryFrameIsNotAnswered();
    void requestSplitOverTwoReadsGivesTwoErrors();
    void allowedPeers_data();
    void allowedPeers();
    void controllerNotOnTheListWaitsForTheTeacher_data();
    void controllerNotOnTheListWaitsForTheTeacher();
    void webOriginsAreRefused_data();
    void webOriginsAreRefused();
    void teacherLeavesViewingModeLocally_data();
    void teacherLeavesViewingModeLocally();
    void hostileDownloadsAreBounded_data();
    void hostileDownloadsAreBounded();
    void manyRequestsLeaveNoThreadsBehind();
    void oversizedRequestClosesOnlyItsConnection_data();
    void oversizedRequestClosesOnlyItsConnection();
    void silentConnectionsLeaveTheControllerServed();
    void downloadNames_data();
    void downloadNames();
    void lessonFromHttpTurnsItsPagesUntilStop();
    void delayThatIsNoIntervalStartsNoTimer_data();
    void delayThatIsNoIntervalStartsNoTimer();
    void onlyAFinal200Opens_data();
    void onlyAFinal200Opens();
    void modifiedBoardIsAskedAboutFirst_data();
    void modifiedBoardIsAskedAboutFirst();

private:
    // Asked for on each use, because the system chooses the port anew when init starts a viewer.
    // Both helpers need that start to have happened.
    quint16 tcpPort() const { return ZavoViewer::instance()->network()->tcpPort(); }
    quint16 wsPort() const { return ZavoViewer::instance()->network()->webSocketPort(); }
    QString lesson(const QString &name, int pages);

    // Declared before the window, so that the folders outlive it when the members are destroyed.
    IsolatedFolders m_folders;
    std::unique_ptr<MainWindow> m_window;
    UpdateServer m_http;
};

void TstZavoViewer::initTestCase()
{
    // The folders come first, then the settings file in them, and only then the first use of
    // Settings, so the file is in place before anything can read it.
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
    Settings *settings = Settings::instance();
    // Free ports chosen by the system: another run may hold the usual ones.
    settings->setZavoViewerTcpPort(0);
    settings->setZavoViewerWSPort(0);
    QVERIFY(m_http.start());
    // Written before any window of a case: the writing makes a window of its own.
    const QList<QPair<QString, int>> lessons = {{"three.sorvel", 3},
                                                {"found.sorvel", 2},
                                                {"before.sorvel", 1},
                                                {"asked.sorvel", 2},
                                                {"work.sorvel", 1},
                                                {"still-zero.sorvel", 2},
                                                {"still-negative.sorvel", 2},
                                                {"still-number-instead-of-text.sorvel", 2},
                                                {"still-not-an-integer.sorvel", 2},
                                                {"still-delay-not-asked-for.sorvel", 2}};
    // Later calls of lesson() find these files and merely return their paths. The names beginning
    // with "still-" are built from the row names of the delay test, spaces turned into dashes:
    // "not an integer" becomes still-not-an-integer.sorvel. A new row there needs an entry here,
    // or its lesson would be written while the case's window exists.
    for (const auto &lesson : lessons)
        QVERIFY(!this->lesson(lesson.first, lesson.second).isEmpty());
}

void TstZavoViewer::cleanupTestCase() {}

// A fresh window for each case, with its own viewer and controller, as at a program start.
void TstZavoViewer::init()
{
    // Takes back what an earlier case put on the list or the teacher's consent added to it. With
    // an empty list loopback is served without a question, which most cases rely on.
    Settings::instance()->setZavoViewerAllowedHosts(QStringList());
    m_window = std::make_unique<MainWindow>();
    // The window is handed over here; the calls elsewhere pass no argument and get this viewer.
    // The settings ask for port 0, so a nonzero port below shows that the server really listens.
    ZavoViewer::instance(m_window.get())->start();
    QVERIFY(tcpPort() != 0);
    QVERIFY(wsPort() != 0);
}

void TstZavoViewer::cleanup()
{
    // Destroys the window before the next init builds one. Left to the assignment there, the new
    // window would be constructed while the old one was still alive.
    m_window.reset();
}

// Returns the path of a lesson with one named object on each page, or an empty string when it
// could not be written. lesson("three.sorvel", 3) gives the objects three.sorvel-page1 to
// three.sorvel-page3, the names the cases look for on the board.
QString TstZavoViewer::lesson(const QString &name, int pages)
{
    QStringList texts;
    for (int page = 1; page <= pages; ++page)
        texts << QStringLiteral("%1-page%2").arg(name).arg(page);
    const QString file = m_folders.path(name);
    // An existing file is taken as it is, without a look at its page count, so a name has to be
    // used with the same number of pages throughout.
    if (!QFileInfo::exists(file) && !writeLesson(file, texts))
        return QString();
    return file;
}

void TstZavoViewer::requestsAreAnswered_data()
{
    QTest::addColumn<bool>("webSocket");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray ok("{\"status\":\"ok\"}");
    const QByteArray device("{\"device\":\"LumoraTeacher\"}");
    // Each entry is the row's name, the request and the exact reply. Valid JSON that is no object,
    // such as an array or null, gets the same answer as text that does not parse, while an object
    // without members has a message of its own.
    const QList<std::tuple<const char *, QByteArray, QByteArray>> rows = {
        {"status names the program", R"({"action":"status"})", device},
        {"the word is compared lower-cased", R"({"action":"STATUS"})", device},
        {"other members are ignored", R"({"action":"status","colour":"red"})", device},
        {"start without a new document", R"({"action":"start","newDocument":false})", ok},
        {"stop without a new document", R"({"action":"stop","newDocument":false})", ok},
        {"open_file is understood before it is done", R"({"action":"open_file","srcFile":"absent.sorvel"})",
         ok},
        {"key written Action is not the key", R"({"Action":"status"})", failure("Unsupported action")},
        {"unknown word", R"({"action":"dance"})", failure("Unsupported action")},
        {"action that is a number", R"({"action":4})", failure("Unsupported action")},
        {"object without members", "{}", failure("JSON object empty.")},
        {"array", R"([{"action":"status"}])", failure("Error, JSON empty data.")},
        {"null", "null", failure("Error, JSON empty data.")},
        {"bare string", "\"status\"", failure("Error, JSON empty data.")},
        {"text that is not JSON", "hello", failure("Error, JSON empty data.")},
        {"two objects in one read", R"({"action":"status"}{"action":"status"})",
         failure("Error, JSON empty data.")},
        {"truncated object", R"({"action":"sta)", failure("Error, JSON empty data.")},
    };
    // Both transports run through the same list, so its 16 entries make 32 rows, named for
    // instance "tcp: null" and "websocket: null". A difference between the two ways in would show
    // up as one failing row of a pair.
    for (bool webSocket : {false, true}) {
        for (const auto &row : rows)
            QTest::newRow(
                qPrintable(QStringLiteral("%1: %2").arg(webSocket ? "websocket" : "tcp", std::get<0>(row))))
                << webSocket << std::get<1>(row) << std::get<2>(row);
    }
}

void TstZavoViewer::requestsAreAnswered()
{
    QFETCH(bool, webSocket);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    if (webSocket)
        QCOMPARE(wsRequest(wsPort(), QString::fromUtf8(request)), QString::fromUtf8(reply));
    else
        QCOMPARE(tcpRequest(tcpPort(), request), reply);
    // The next request on a fresh connection is served normally.
    QCOMPARE(tcpRequest(tcpPort(), R"({"action":"status"})"), QByteArray("{\"device\":\"LumoraTeacher\"}"));
}

void TstZavoViewer::emptyWebSocketMessageIsAnError()
{
    // wsRequest gives an empty string when no answer comes, so the error text proves that the
    // empty message was really answered. TCP has no counterpart, since writing nothing sends
    // nothing.
    QCOMPARE(wsRequest(wsPort(), QString()), QString::fromUtf8(failure("Error, empty data.")));
}

void TstZavoViewer::binaryFrameIsNotAnswered()
{
    MessageCapture log;
    WsClient client(wsPort());
    QVERIFY(client.connected());
    client.socket.sendBinaryMessage(R"({"action":"status"})");
    // The log line shows that the binary frame has reached the server. Without this wait the text
    // message could be sent while the frame's fate was still open.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("ZavoNetwork: web socket binary data:")), Wait);
    client.socket.sendTextMessage(QStringLiteral(R"({"action":"status"})"));
    QTRY_COMPARE_WITH_TIMEOUT(client.replies.size(), 1, Wait);
    QCOMPARE(client.replies.first(), QStringLiteral("{\"device\":\"LumoraTeacher\"}"));
}

void TstZavoViewer::requestSplitOverTwoReadsGivesTwoErrors()
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, tcpPort());
    QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::ConnectedState, Wait);
    QByteArray replies;
    socket.write(R"({"action":)");
    // The second half is sent only after the first has been answered, so the two cannot be joined
    // into one read. The expression appends on each poll, which keeps replies that arrive in
    // pieces.
    QTRY_VERIFY_WITH_TIMEOUT((replies += socket.readAll()).size() > 0, Wait);
    socket.write(R"("status"})");
    const QByteArray one = failure("Error, JSON empty data.");
    // One error is 58 bytes long, so this waits for 116. Each read is judged as a whole request:
    // {"action": is cut off and "status"} is no JSON on its own, and nothing of the first is kept
    // for the second.
    QTRY_VERIFY_WITH_TIMEOUT((replies += socket.readAll()).size() >= 2 * one.size(), Wait);
    QCOMPARE(replies, one + one);
}

void TstZavoViewer::allowedPeers_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<bool>("served");
    QTest::newRow("empty list serves loopback") << "127.0.0.1" << QStringList() << true;
    QTest::newRow("empty list serves IPv6 loopback") << "::1" << QStringList() << true;
    // This is how an IPv4 peer appears on a socket that serves IPv6 and IPv4 together. It has to
    // count as the plain address, both for loopback and for a listed entry.
    QTest::newRow("empty list serves mapped loopback") << "::ffff:127.0.0.1" << QStringList() << true;
    QTest::newRow("empty list refuses the network") << "192.168.1.20" << QStringList() << false;
    QTest::newRow("listed address") << "192.168.1.20" << QStringList{"192.168.1.20"} << true;
    QTest::newRow("listed address seen mapped")
        << "::ffff:192.168.1.20" << QStringList{"192.168.1.20"} << true;
    QTest::newRow("address in a listed subnet") << "10.1.2.3" << QStringList{"10.0.0.0/8"} << true;
    QTest::newRow("address outside the listed subnet") << "11.1.2.3" << QStringList{"10.0.0.0/8"} << false;
    // Loopback is served by default only while the list is empty; once there are entries it needs
    // one like any other address.
    QTest::newRow("a list leaves loopback out") << "127.0.0.1" << QStringList{"192.168.1.20"} << false;
    // Entries that cannot be read match nobody, yet they still make the list a non-empty one, so
    // it does not fall back to the default for loopback.
    QTest::newRow("unreadable entry serves nobody") << "192.168.1.20" << QStringList{"nonsense", ""} << false;
}

void TstZavoViewer::allowedPeers()
{
    QFETCH(QString, peer);
    QFETCH(QStringList, allowed);
    QFETCH(bool, served);
    // The rule is asked directly, without a connection, so addresses can be tried that the
    // computer running the test does not have.
    QCOMPARE(ZavoNetwork::isAllowedPeer(QHostAddress(peer), allowed), served);
}

void TstZavoViewer::controllerNotOnTheListWaitsForTheTeacher_data()
{
    QTest::addColumn<bool>("webSocket");
    QTest::addColumn<bool>("allowed");
    // Two transports and two answers make four rows.
    for (bool webSocket : {false, true}) {
        const QString kind = webSocket ? QStringLiteral("websocket") : QStringLiteral("tcp");
        QTest::newRow(qPrintable(kind + QStringLiteral(": the teacher agrees"))) << webSocket << true;
        QTest::newRow(qPrintable(kind + QStringLiteral(": the teacher refuses"))) << webSocket << false;
    }
}

// A controller of an address not on the list is answered only once the teacher has agreed; the
// address is then remembered, and a refused one is not asked about again in the run.
void TstZavoViewer::controllerNotOnTheListWaitsForTheTeacher()
{
    QFETCH(bool, webSocket);
    QFETCH(bool, allowed);
    Settings *settings = Settings::instance();
    settings->setZavoViewerAllowedHosts({QStringLiteral("127.0.0.2")});
    UserChannel channel;
    const QByteArray status(R"({"action":"status"})");
    const QByteArray device("{\"device\":\"LumoraTeacher\"}");

    // WsClient connects when it is built, so it is made only in the WebSocket rows. The plain
    // socket does nothing until connectToHost and can stand here unused.
    std::unique_ptr<WsClient> ws;
    QTcpSocket tcp;
    QByteArray reply;
    if (webSocket) {
        ws = std::make_unique<WsClient>(wsPort());
        QVERIFY(ws->connected());
        ws->socket.sendTextMessage(QString::fromUtf8(status));
    } else {
        tcp.connectToHost(QHostAddress::LocalHost, tcpPort());
        QTRY_VERIFY_WITH_TIMEOUT(tcp.state() == QAbstractSocket::ConnectedState, Wait);
        tcp.write(status);
    }
    QTRY_COMPARE_WITH_TIMEOUT(channel.questions.size(), 1, Wait);
    QVERIFY(channel.questions.first().text.contains(QStringLiteral("127.0.0.1")));
    // Nothing is answered while the teacher has not said yes.
    QVERIFY(webSocket ? ws->replies.isEmpty() : tcp.readAll().isEmpty());
    channel.answerLast(allowed);

    if (allowed) {
        if (webSocket) {
            QTRY_COMPARE_WITH_TIMEOUT(ws->replies.size(), 1, Wait);
            QCOMPARE(ws->replies.first(), QString::fromUtf8(device));
        } else {
            // The reply is gathered over the polls, as the bytes may come in several pieces. It
            // must end up exactly equal, so a second answer arriving with the first would fail.
            QTRY_VERIFY_WITH_TIMEOUT((reply += tcp.readAll()) == device, Wait);
        }
        // Remembered for good, beside what the list held, and served without asking.
        QVERIFY(settings->zavoViewerAllowedHosts().contains(QStringLiteral("127.0.0.1")));
        QVERIFY(settings->zavoViewerAllowedHosts().contains(QStringLiteral("127.0.0.2")));
        // A separate QSettings reads the file itself, which shows that the address was stored and
        // not merely held by the Settings object in memory.
        QSettings stored(settings->settingsPath() + QStringLiteral("settings.data"), QSettings::IniFormat);
        QVERIFY(stored.value(QStringLiteral("zavoViewerAllowedHosts"))
                    .toStringList()
                    .contains(QStringLiteral("127.0.0.1")));
        QCOMPARE(tcpRequest(tcpPort(), status), device);
    } else {
        if (webSocket)
            QTRY_VERIFY_WITH_TIMEOUT(ws->socket.state() == QAbstractSocket::UnconnectedState, Wait);
        else
            QTRY_VERIFY_WITH_TIMEOUT(tcp.state() == QAbstractSocket::UnconnectedState, Wait);
        // Bytes received before the close could still be read, so this is checked after the state:
        // the refused controller was sent nothing at all.
        QVERIFY(webSocket ? ws->replies.isEmpty() : tcp.readAll().isEmpty());
        QVERIFY(!settings->zavoViewerAllowedHosts().contains(QStringLiteral("127.0.0.1")));
        // Refused again without a question.
        QCOMPARE(tcpRequest(tcpPort(), status), QByteArray());
    }
    QCOMPARE(channel.questions.size(), 0);
    // The listed address is served throughout.
    QCOMPARE(tcpRequest(tcpPort(), status, QHostAddress(QStringLiteral("127.0.0.2"))), device);
}

void TstZavoViewer::webOriginsAreRefused_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QStringList>("allowedOrigins");
    QTest::addColumn<bool>("served");
    QTest::newRow("a controller that names no origin") << QString() << QStringList() << true;
    QTest::newRow("any web page") << "http://evil.example.com" << QStringList() << false;
    QTest::newRow("a page of the computer itself") << "http://127.0.0.1:8080" << QStringList() << false;
    // Browsers send the word null as the origin of a page loaded from a file. It is a text like
    // any other origin here and must not pass for a controller that names none.
    QTest::newRow("a page opened from a file") << "null" << QStringList() << false;
    // The entry ends in a slash and the origin does not, and they still have to match.
    QTest::newRow("an origin the settings allow")
        << "https://display.example" << QStringList{"https://display.example/"} << true;
    // Comparing only the beginning would let this one in, since the allowed address is a prefix of
    // it. The host has to match to its end.
    QTest::newRow("an origin that only begins like an allowed one")
        << "https://display.example.evil.com" << QStringList{"https://display.example"} << false;
}

void TstZavoViewer::webOriginsAreRefused()
{
    QFETCH(QString, origin);
    QFETCH(QStringList, allowedOrigins);
    QFETCH(bool, served);
    // Set before the client is built, because the client opens its connection in the constructor
    // and the origin is judged during the handshake.
    Settings::instance()->setZavoViewerAllowedOrigins(allowedOrigins);
    MessageCapture log;
    WsClient page(wsPort(), origin);
    if (served) {
        QVERIFY(page.connected());
        // A start is sent and not a status, because it leaves a trace in the window: isViewing()
        // turns true for a page that is served and stays false for one refused.
        page.socket.sendTextMessage(QStringLiteral(R"({"action":"start","newDocument":false})"));
        QTRY_COMPARE_WITH_TIMEOUT(page.replies.size(), 1, Wait);
        QCOMPARE(page.replies.first(), QStringLiteral("{\"status\":\"ok\"}"));
        QVERIFY(m_window->isViewing());
        m_window->stopViewingMode(false);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("refused a web socket of the web origin")),
                                 Wait);
        // connected() returns early only on success, so a refused row spends the full wait here.
        // That also shows that the connection does not come about later.
        QVERIFY(!page.connected());
        QVERIFY(!m_window->isViewing());
    }
    // init empties only the list of hosts, so the origins are cleared here for the cases that
    // follow.
    Settings::instance()->setZavoViewerAllowedOrigins(QStringList());
}

void TstZavoViewer::teacherLeavesViewingModeLocally_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("the Escape key") << true;
    QTest::newRow("the button on the board") << false;
}

// The menus are hidden while a controller shows a lesson: the teacher still has a way back.
void TstZavoViewer::teacherLeavesViewingModeLocally()
{
    QFETCH(bool, byKey);
    m_http.answer(QStringLiteral("/lessons/three.sorvel"),
                  readFile(lesson(QStringLiteral("three.sorvel"), 3)));
    // The key is spelled overideDelay in the requests and the delay is given as text. "500" turns
    // a page each half second, quick enough for the test to see the timer at work before the
    // teacher leaves.
    const QByteArray request =
        QByteArray(R"({"action":"open_file","overideDelay":true,"delay":"500","srcFile":")") +
        m_http.url(QStringLiteral("/lessons/three.sorvel")).toUtf8() + "\"}";
    UserChannel channel;
    m_window->show();
    // The button's visibility and the click on it mean something only once the window is really on
    // the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(tcpRequest(tcpPort(), request), QByteArray("{\"status\":\"ok\"}"));
    QVERIFY(waitForObject(m_window.get(), channel, QStringLiteral("three.sorvel-page3")));
    // Page indexes begin at 0, so index 1 means that the timer has turned the page at least once.
    // Without this the later check for a stopped timer could pass although none had ever run.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->boardDocument()->currentPageIndex() == 1, Wait);
    auto *leave = m_window->findChild<QPushButton *>(QStringLiteral("leaveViewingMode"));
    QVERIFY(leave);
    QVERIFY(leave->isVisible());
    QVERIFY(m_window->isViewing());
    if (byKey) {
        QApplication::setActiveWindow(m_window.get());
        // The window has to be the active one before the key is sent, and becoming active takes
        // turns of the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), Wait);
        QTest::keyClick(static_cast<QWidget *>(m_window->boardView()), Qt::Key_Escape);
    } else {
        QTest::mouseClick(leave, Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isViewing(), Wait);
    QVERIFY(!leave->isVisible());
    // The window and the controller each answer for themselves whether a lesson is being shown.
    // Leaving locally has to reach the controller too, although no request told it to stop.
    QVERIFY(!ZavoController::instance()->isViewing());
    // The timed pages stop with it and the lesson stays on the board.
    QVERIFY(!ZavoController::instance()->currentAction()->hasPageTimer());
    QVERIFY(m_window->boardDocument()->findObject(QStringLiteral("three.sorvel-page3")));
    // Escape does nothing more once the mode has ended.
    QTest::keyClick(static_cast<QWidget *>(m_window->boardView()), Qt::Key_Escape);
    QVERIFY(!m_window->isViewing());
}

void TstZavoViewer::oversizedRequestClosesOnlyItsConnection_data()
{
    QTest::addColumn<bool>("webSocket");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("answered");
    // The limit itself is still allowed: a WebSocket message of exactly MaxRequestBytes is
    // answered in the last row, and a single byte more closes the connection.
    QTest::newRow("tcp: one byte over the limit") << false << ZavoNetwork::MaxRequestBytes + 1 << false;
    QTest::newRow("tcp: ten times the limit") << false << ZavoNetwork::MaxRequestBytes * 10 << false;
    QTest::newRow("websocket: one byte over the limit") << true << ZavoNetwork::MaxRequestBytes + 1 << false;
    QTest::newRow("websocket: at the limit") << true << ZavoNetwork::MaxRequestBytes << true;
}

void TstZavoViewer::oversizedRequestClosesOnlyItsConnection()
{
    QFETCH(bool, webSocket);
    QFETCH(int, size);
    QFETCH(bool, answered);
    // A valid request padded with spaces to the size.
    QByteArray request(R"({"action":"status"})");
    // JSON allows white space after the document, so the padded request stays valid and only its
    // size can be the reason for a refusal. The request itself is 19 bytes long, the rest is
    // spaces. The text is plain ASCII, so characters and bytes count the same on the WebSocket.
    request += QByteArray(size - request.size(), ' ');
    if (webSocket) {
        WsClient client(wsPort());
        QVERIFY(client.connected());
        client.socket.sendTextMessage(QString::fromUtf8(request));
        if (answered)
            QTRY_COMPARE_WITH_TIMEOUT(client.replies.size(), 1, Wait);
        else
            QTRY_VERIFY_WITH_TIMEOUT(client.socket.state() == QAbstractSocket::UnconnectedState, Wait);
    } else {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, tcpPort());
        QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::ConnectedState, Wait);
        socket.write(request);
        QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::UnconnectedState, Wait);
    }
    // A fresh connection is served as before, so the oversized request took down its own
    // connection and not the server.
    QCOMPARE(tcpRequest(tcpPort(), R"({"action":"status"})"), QByteArray("{\"device\":\"LumoraTeacher\"}"));
}

void TstZavoViewer::silentConnectionsLeaveTheControllerServed()
{
    // The vector keeps the sockets alive, and so the connections open, until the test ends. They
    // sit behind pointers because a QTcpSocket can be neither copied nor moved.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 100; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        // This only begins to connect. The server runs in the same thread and accepts the
        // connections when the waits below turn the event loop.
        silent.back()->connectToHost(QHostAddress::LocalHost, tcpPort());
    }
    // Connected, or already closed by the server to make room.
    for (auto &socket : silent)
        QTRY_VERIFY_WITH_TIMEOUT(socket->state() == QAbstractSocket::ConnectedState ||
                                     socket->state() == QAbstractSocket::UnconnectedState,
                                 Wait);
    QCOMPARE(tcpRequest(tcpPort(), R"({"action":"status"})"), QByteArray("{\"device\":\"LumoraTeacher\"}"));
    QCOMPARE(wsRequest(wsPort(), QStringLiteral(R"({"action":"status"})")),
             QStringLiteral("{\"device\":\"LumoraTeacher\"}"));
    // The silent ones are not all kept.
    QVERIFY(ZavoViewer::instance()->network()->connectionCount() <= ZavoNetwork::MaxConnections);
}

void TstZavoViewer::downloadNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "http://127.0.0.1/a/lesson.sorvel"
                                << "lesson.sorvel";
    QTest::newRow("encoded name decoded") << "http://127.0.0.1/a/my%20lesson.sorvel"
                                          << "my lesson.sorvel";
    // The escapes are decoded before the name is taken, giving ../../evil.sorvel, and only what
    // follows the last slash is kept. Taking the name first would leave the encoded slashes inside
    // it.
    QTest::newRow("encoded climb keeps the last part") << "http://127.0.0.1/a/..%2F..%2Fevil.sorvel"
                                                       << "evil.sorvel";
    // %5C decodes to a backslash, which is dropped and not treated as a separator.
    // ..\..\evil.sorvel becomes ....evil.sorvel, an odd name but one that stays in the folder.
    QTest::newRow("backslash stripped") << "http://127.0.0.1/a/..%5C..%5Cevil.sorvel"
                                        << "....evil.sorvel";
    // Decoded, this is the parent folder and no file name. An empty name in the table stands for a
    // refused address.
    QTest::newRow("encoded parent refused") << "http://127.0.0.1/a/%2E%2E"
                                            << "";
    QTest::newRow("encoded current refused") << "http://127.0.0.1/a/%2E"
                                             << "";
    QTest::newRow("folder address refused") << "http://127.0.0.1/a/"
                                            << "";
    QTest::newRow("no path refused") << "http://127.0.0.1"
                                     << "";
}

void TstZavoViewer::downloadNames()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    const QString folder = m_folders.path(QStringLiteral("downloads"));
    const QString target = ZavoDownloader::safeTarget(QUrl(url), folder);
    // The expected path is the folder's absolute path, a slash and the name, or an empty string
    // for a refusal. Comparing whole paths shows that the target lies directly in the folder and
    // not somewhere above or below it.
    QCOMPARE(target, name.isEmpty() ? QString() : QDir(folder).absolutePath() + QLatin1Char('/') + name);
}

void TstZavoViewer::lessonFromHttpTurnsItsPagesUntilStop()
{
    m_http.answer(QStringLiteral("/lessons/three.sorvel"),
                  readFile(lesson(QStringLiteral("three.sorvel"), 3)));
    const QByteArray request =
        QByteArray(R"({"action":"open_file","overideDelay":true,"delay":"1000","srcFile":")") +
        m_http.url(QStringLiteral("/lessons/three.sorvel")).toUtf8() + "\"}";
    UserChannel channel;
    QCOMPARE(tcpRequest(tcpPort(), request), QByteArray("{\"status\":\"ok\"}"));
    BDocument *board = m_window->boardDocument();
    QVERIFY(waitForObject(m_window.get(), channel, QStringLiteral("three.sorvel-page3")));
    // Three pages come from the lesson, and the same number is checked again at the end to show
    // that the stop took none away.
    QCOMPARE(board->pageCount(), 3);
    QVERIFY(ZavoController::instance()->isViewing());
    // The pages turn in a cycle that starts again at the first.
    for (int expected : {1, 2, 0, 1})
        QTRY_COMPARE_WITH_TIMEOUT(m_window->boardDocument()->currentPageIndex(), expected, Wait);
    // The lesson was opened over TCP and is stopped over WebSocket: both transports act on the
    // same controller. With newDocument false the timer and the viewing end while the lesson stays
    // on the board.
    QCOMPARE(wsRequest(wsPort(), QStringLiteral(R"({"action":"stop","newDocument":false})")),
             QStringLiteral("{\"status\":\"ok\"}"));
    QVERIFY(!ZavoController::instance()->currentAction()->hasPageTimer());
    QVERIFY(!ZavoController::instance()->isViewing());
    QCOMPARE(m_window->boardDocument()->pageCount(), 3);
}

void TstZavoViewer::delayThatIsNoIntervalStartsNoTimer_data()
{
    QTest::addColumn<QByteArray>("delay");
    QTest::newRow("zero") << QByteArray(R"("overideDelay":true,"delay":"0")");
    QTest::newRow("negative") << QByteArray(R"("overideDelay":true,"delay":"-5")");
    // A JSON number is not taken for the text the request needs, even though 5000 would be a fine
    // interval.
    QTest::newRow("number instead of text") << QByteArray(R"("overideDelay":true,"delay":5000)");
    QTest::newRow("not an integer") << QByteArray(R"("overideDelay":true,"delay":"soon")");
    // The delay would do, but the flag is false. This row shows that the flag decides and not the
    // mere presence of a delay.
    QTest::newRow("delay not asked for") << QByteArray(R"("overideDelay":false,"delay":"1000")");
}

void TstZavoViewer::delayThatIsNoIntervalStartsNoTimer()
{
    QFETCH(QByteArray, delay);
    // Only the documents folder's own file is opened, whatever folder the request names.
    const QString name = QStringLiteral("still-%1.sorvel").arg(QTest::currentDataTag()).replace(' ', '-');
    // QFile::copy never overwrites, so a copy left by an earlier run would make it fail. The name
    // is joined to savePath() without a slash, unlike tempPath(), where the tests add one.
    QFile::remove(Settings::instance()->savePath() + name);
    QVERIFY(QFile::copy(lesson(name, 2), Settings::instance()->savePath() + name));
    // For the row "zero" the request names /elsewhere/still-zero.sorvel. No such file was made;
    // the copy in the documents folder carries the same name and is the one that opens.
    const QByteArray request =
        R"({"action":"open_file",)" + delay + R"(,"srcFile":"/elsewhere/)" + name.toUtf8() + "\"}";
    UserChannel channel;
    QCOMPARE(tcpRequest(tcpPort(), request), QByteArray("{\"status\":\"ok\"}"));
    QVERIFY(waitForObject(m_window.get(), channel, name + QStringLiteral("-page2")));
    ZavoAction *action = ZavoController::instance()->currentAction();
    QVERIFY(action);
    QVERIFY(!action->hasPageTimer());
    // This is read right after the loading, with no time let pass, so the missing timer above is
    // the real proof. The index shows that the lesson begins at its first page.
    QCOMPARE(m_window->boardDocument()->currentPageIndex(), 0);
}

void TstZavoViewer::onlyAFinal200Opens_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("404 opens nothing") << "/missing/gone.sorvel" << false << "Reply response error: 404";
    QTest::newRow("302 to a lesson opens it") << "/moved/found.sorvel" << true << "File downloaded.";
    // No answer is set up for the target, so following the redirect ends in a 404. The status that
    // counts is the last one, not the one of the address asked for.
    QTest::newRow("307 to a 404 opens nothing")
        << "/temporary/lost.sorvel" << false << "Reply response error: 404";
    QTest::newRow("redirect loop is given up") << "/loop/a.sorvel" << false << "redirection not followed";
    QTest::newRow("unfollowed 302 without a target opens nothing")
        << "/nowhere/x.sorvel" << false << "redirection not followed";
    QTest::newRow("302 to a file of this computer is not followed")
        << "/local/hostname" << false << "redirection not followed: 302 file";
    QTest::newRow("302 to another scheme is not followed")
        << "/other/lesson.sorvel" << false << "redirection not followed: 302 ftp";
}

void TstZavoViewer::onlyAFinal200Opens()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);
    QFETCH(QString, logLine);
    m_http.answer(QStringLiteral("/lessons/found.sorvel"),
                  readFile(lesson(QStringLiteral("found.sorvel"), 2)));
    m_http.redirect(QStringLiteral("/moved/found.sorvel"),
                    m_http.url(QStringLiteral("/lessons/found.sorvel")), 302);
    m_http.redirect(QStringLiteral("/temporary/lost.sorvel"),
                    m_http.url(QStringLiteral("/lessons/lost.sorvel")), 307);
    // The two addresses point at each other, so following them would never come to an end.
    m_http.redirect(QStringLiteral("/loop/a.sorvel"), m_http.url(QStringLiteral("/loop/b.sorvel")), 301);
    m_http.redirect(QStringLiteral("/loop/b.sorvel"), m_http.url(QStringLiteral("/loop/a.sorvel")), 301);
    // A 302 with a body but no address to go to. The body must not be taken for the lesson just
    // because some bytes arrived.
    UpdateServer::Answer noTarget;
    noTarget.status = 302;
    noTarget.body = "a lesson in disguise";
    m_http.answer(QStringLiteral("/nowhere/x.sorvel"), noTarget);
    m_http.redirect(QStringLiteral("/local/hostname"), QStringLiteral("file:///etc/hostname"), 302);
    m_http.redirect(QStringLiteral("/other/lesson.sorvel"), QStringLiteral("ftp://127.0.0.1/lesson.sorvel"),
                    302);
    // A board that the download must leave alone when it opens nothing.
    UserChannel channel;
    // An unmodified board is replaced without a question, so opening the lesson below does not
    // stop to ask.
    m_window->documentManager()->setModified(false);
    m_window->openFile(lesson(QStringLiteral("before.sorvel"), 1));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->boardDocument()->findObject(QStringLiteral("before.sorvel-page1")),
                             Wait);

    MessageCapture log;
    const QByteArray request = R"({"action":"open_file","srcFile":")" + m_http.url(path).toUtf8() + "\"}";
    QCOMPARE(tcpRequest(tcpPort(), request), QByteArray("{\"status\":\"ok\"}"));
    // The answer to the request comes before the download is done. The log line marks its outcome,
    // so the board is looked at only after that.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(logLine), Wait);
    BDocument *board = m_window->boardDocument();
    if (opens) {
        QVERIFY(waitForObject(m_window.get(), channel, QStringLiteral("found.sorvel-page2")));
    } else {
        QVERIFY(board->findObject(QStringLiteral("before.sorvel-page1")));
        // The downloaded file would carry the name from the address first asked for, not from a
        // redirect's target: /local/hostname would be stored as hostname in the temporary folder.
        const QString stored =
            Settings::instance()->tempPath() + QLatin1Char('/') + QFileInfo(path).fileName();
        // Waits because the file may be removed a little after the line is logged. A file that was
        // never made passes at once.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(stored), Wait);
    }
}

void TstZavoViewer::hostileDownloadsAreBounded_data()
{
    // The mode is stored as int, a type the data table knows without any registration.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("stallMs");
    QTest::addColumn<int>("totalMs");
    QTest::addColumn<QString>("logLine");
    // Each row sets off one bound; the others stay far away.
    QTest::newRow("a body without end stops at the size limit")
        << int(StreamServer::Endless) << 60000 << 120000 << "Error, download larger than";
    // A byte comes each 100 ms, so the stall limit of 5000 ms is never reached. The total of 2000
    // ms ends the download after about 20 bytes, far below the size limit.
    QTest::newRow("a body that trickles stops at the download's time limit")
        << int(StreamServer::Trickle) << 5000 << 2000 << "download took longer than";
    // The headers arrived with their status and then nothing more, so the log names 200 although
    // the download failed.
    QTest::newRow("a server that falls silent stops at the stall limit")
        << int(StreamServer::SilentAfterHeaders) << 1000 << 120000 << "Reply response error: 200";
}

// Outside servers decide how much and how fast they send: every download ends within its bounds,
// leaves no file and the board as it was.
void TstZavoViewer::hostileDownloadsAreBounded()
{
    QFETCH(int, mode);
    QFETCH(int, stallMs);
    QFETCH(int, totalMs);
    QFETCH(QString, logLine);
    // 32 MiB, that is 33554432 bytes: large enough to stand out in the peak memory if the body
    // were gathered there, small enough to arrive quickly over loopback.
    const qint64 limit = qint64(32) << 20;
    ZavoDownloader::setLimits(limit, stallMs, totalMs);
    StreamServer server{StreamServer::Mode(mode)};
    QVERIFY(server.isListening());
    UserChannel channel;
    m_window->documentManager()->setModified(false);
    m_window->openFile(lesson(QStringLiteral("before.sorvel"), 1));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->boardDocument()->findObject(QStringLiteral("before.sorvel-page1")),
                             Wait);
    // Taken after the first lesson has been loaded, so the memory that needed is already part of
    // the peak and does not count against the download.
    const qint64 peakBefore = peakMemoryKb();
    MessageCapture log;
    const QString name = QStringLiteral("hostile-%1.sorvel").arg(mode);
    const QByteArray request = R"({"action":"open_file","srcFile":")" + server.url(name).toUtf8() + "\"}";
    QCOMPARE(tcpRequest(tcpPort(), request), QByteArray("{\"status\":\"ok\"}"));
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(logLine), Wait);
    // The limits belong to the class and not to one downloader, so this row's values would reach
    // the later downloads of the run. They are given up only after the log line, when the download
    // has ended.
    ZavoDownloader::setLimits(0, 0, 0);
    QVERIFY(!ZavoController::instance()->downloader()->isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(Settings::instance()->tempPath() + QLatin1Char('/') + name),
                             Wait);
    QVERIFY(m_window->boardDocument()->findObject(QStringLiteral("before.sorvel-page1")));
    // The body went to the file as it came, never gathered in memory. Measured in the plain run: the
    // sanitizers keep every freed block a while (their quarantine), so there the peak counts the
    // buffers of the whole download.
    if (!TestMain::sanitized())
        QVERIFY2(peakMemoryKb() - peakBefore < limit / 1024,
                 qPrintable(QStringLiteral("%1 kB more at the peak").arg(peakMemoryKb() - peakBefore)));
    // Shows that the size limit was what ended the download: the server had handed over more than
    // 32 MiB, so the transfer did not break off early for another reason.
    if (mode == StreamServer::Endless)
        QVERIFY(server.sent > limit);
}

// Every open_file over HTTP starts a download; one replaces the other, so a flood of requests to
// a server that never answers leaves neither threads nor transfers behind.
void TstZavoViewer::manyRequestsLeaveNoThreadsBehind()
{
    UpdateServer::Answer silent;
    // The server takes the request and never answers it, so each download stays open until another
    // replaces it.
    silent.silent = true;
    m_http.answer(QStringLiteral("/slow/lesson.sorvel"), silent);
    const QByteArray request = R"({"action":"open_file","srcFile":")" +
                               m_http.url(QStringLiteral("/slow/lesson.sorvel")).toUtf8() + "\"}";
    QCOMPARE(tcpRequest(tcpPort(), request), QByteArray("{\"status\":\"ok\"}"));
    // The first download has reached the server before the threads are counted, so the threads
    // that networking starts once are part of the figure and do not look like a leak later.
    QTRY_VERIFY_WITH_TIMEOUT(m_http.requestsFor(QStringLiteral("/slow/lesson.sorvel")) == 1, Wait);
    const int threads = threadCount();
    for (int i = 0; i < 50; ++i)
        QCOMPARE(tcpRequest(tcpPort(), request), QByteArray("{\"status\":\"ok\"}"));
    // The first request and the 50 of the loop make 51. Waiting for them at the HTTP server shows
    // that each request really started a transfer and was not just dropped.
    QTRY_VERIFY_WITH_TIMEOUT(m_http.requestsFor(QStringLiteral("/slow/lesson.sorvel")) == 51, Wait);
    // Two threads more are tolerated, as the libraries may start one of their own. A thread kept
    // for each request would add about 50.
    QVERIFY2(threadCount() <= threads + 2,
             qPrintable(QStringLiteral("%1 threads, %2 before").arg(threadCount()).arg(threads)));
    // The last transfer is still waiting for its answer and the controller has one downloader: the
    // earlier ones were replaced, not queued.
    QVERIFY(ZavoController::instance()->downloader()->isBusy());
    QCOMPARE(ZavoController::instance()->findChildren<ZavoDownloader *>().size(), 1);
}

void TstZavoViewer::modifiedBoardIsAskedAboutFirst_data()
{
    QTest::addColumn<QByteArray>("request");
    // The role of the button the teacher presses, kept as int for the table and cast back when the
    // question is answered.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("start, cancel keeps the board")
        << QByteArray(R"({"action":"start"})") << int(QDialogButtonBox::RejectRole) << false;
    QTest::newRow("start, discard replaces it")
        << QByteArray(R"({"action":"start"})") << int(QDialogButtonBox::DestructiveRole) << true;
    QTest::newRow("stop, cancel keeps the board")
        << QByteArray(R"({"action":"stop"})") << int(QDialogButtonBox::RejectRole) << false;
    QTest::newRow("open_file, cancel keeps the board")
        << QByteArray(R"({"action":"open_file","srcFile":"asked.sorvel"})")
        << int(QDialogButtonBox::RejectRole) << false;
    QTest::newRow("open_file, discard opens the lesson")
        << QByteArray(R"({"action":"open_file","srcFile":"asked.sorvel"})")
        << int(QDialogButtonBox::DestructiveRole) << true;
}

void TstZavoViewer::modifiedBoardIsAskedAboutFirst()
{
    QFETCH(QByteArray, request);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QString asked = Settings::instance()->savePath() + QStringLiteral("asked.sorvel");
    // Removed first because QFile::copy does not overwrite, and the earlier rows leave their copy
    // behind.
    QFile::remove(asked);
    QVERIFY(QFile::copy(lesson(QStringLiteral("asked.sorvel"), 2), asked));
    UserChannel channel;
    m_window->openFile(lesson(QStringLiteral("work.sorvel"), 1));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->boardDocument()->findObject(QStringLiteral("work.sorvel-page1")),
                             Wait);
    // Set after the lesson has loaded, so that it is this board that counts as modified when the
    // request arrives.
    m_window->documentManager()->setModified(true);

    // The reply says that the request was understood, not that it was done: it arrives even in the
    // rows where the teacher then cancels.
    QCOMPARE(tcpRequest(tcpPort(), request), QByteArray("{\"status\":\"ok\"}"));
    QTRY_COMPARE_WITH_TIMEOUT(channel.questions.size(), 1, Wait);
    channel.answerLast(QDialogButtonBox::ButtonRole(answer));
    BDocument *board = m_window->boardDocument();
    // Checked without a wait, so the old board has to be gone, or kept, by the time the answer has
    // been given. On a discard the object of work.sorvel is no longer found, which makes the left
    // side true.
    QCOMPARE(board->findObject(QStringLiteral("work.sorvel-page1")) == nullptr, replaced);
    // The board no longer counts as modified and the viewing mode is left, so that cleanup can
    // destroy the window with no unsaved work to ask about.
    m_window->documentManager()->setModified(false);
    m_window->stopViewingMode(false);
}

// The class with Q_OBJECT is declared in this source and not in a header, so the file moc
// generates for it is included below.
QTEST_MAIN(TstZavoViewer)
#include "tst_zavoviewer.moc"
