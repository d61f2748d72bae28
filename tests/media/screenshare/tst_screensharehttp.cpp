// The screen share served over HTTP by libvlc: its output chain, the classroom interface it is
// bound to (no other address of the computer takes a connection), the X screen reaching a viewer
// page object, hostile clients, a port another program holds, and the board announcing the share
// and ending it on both sides. Runs under its own X server and in a network namespace of its own.
#include "app/settings/settings.h"
#include "board/screensharehook.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "classroomnetwork.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "media/screenshare/screenshare.h"
#include "media/screenshare/screensharewidget.h"
#include "sharefixture.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

using ShareFixture::messageList;
using ShareFixture::onlyMessage;
using ShareFixture::viewers;

namespace {

const QHostAddress Group(QStringLiteral("239.0.0.1"));
// In the test's namespace the group's route leaves by loopback from 127.0.0.1.
const QString Served = QStringLiteral("http://127.0.0.1:7777/");

bool near(const QColor &seen, const QColor &colour)
{
    return qAbs(seen.red() - colour.red()) < 40 && qAbs(seen.green() - colour.green()) < 40 &&
           qAbs(seen.blue() - colour.blue()) < 40;
}

// The viewer's frame shows the colour at four places away from the centre, where the pointer is.
bool shows(const BMultimedia &viewer, const QColor &colour)
{
    const QImage frame = viewer.toImage();
    if (frame.isNull() || frame.width() < 8 || frame.height() < 8)
        return false;
    for (const QPoint &at :
         {QPoint(frame.width() / 8, frame.height() / 8), QPoint(frame.width() * 7 / 8, frame.height() / 8),
          QPoint(frame.width() / 8, frame.height() * 7 / 8),
          QPoint(frame.width() * 7 / 8, frame.height() * 7 / 8)}) {
        if (!near(frame.pixelColor(at), colour))
            return false;
    }
    return true;
}

// Whether a TCP connection to the address and port is taken; false once refused.
bool accepts(const QHostAddress &address, quint16 port = ScreenShareServer::HttpPort)
{
    QTcpSocket socket;
    socket.connectToHost(address, port);
    return socket.waitForConnected(5000);
}

} // namespace

class TstScreenShareHttp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void outputChain_data();
    void outputChain();
    void classroomAddress_data();
    void classroomAddress();
    void screenReachesTheViewer();
    void boundToTheClassroomAddress_data();
    void boundToTheClassroomAddress();
    void hostileClients_data();
    void hostileClients();
    void portAlreadyTaken_data();
    void portAlreadyTaken();
    void typeChangedWhileSharing();
    void shareEndedWithItsObject_data();
    void shareEndedWithItsObject();
    void boardSharesAndStops_data();
    void boardSharesAndStops();

private:
    void paint(const QColor &colour);
    std::unique_ptr<QWidget> m_screen;
};

void TstScreenShareHttp::initTestCase()
{
    qRegisterMetaType<BPropertiesList>();
    initProgramSettings();
    if (!ClassroomNetwork::isIsolated())
        QSKIP("no network namespace of its own: the share must not reach the machine's network");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server to share");
    // A second address of the computer, on no route to the class.
    QVERIFY(ClassroomNetwork::runIp({"addr", "add", "10.219.7.1/32", "dev", "lo"}));
    // What the screen shows: a window over the whole screen in one colour.
    m_screen = std::make_unique<QWidget>();
    m_screen->setAutoFillBackground(true);
    paint(Qt::red);
    m_screen->showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
}

void TstScreenShareHttp::cleanupTestCase()
{
    m_screen.reset();
}

void TstScreenShareHttp::init()
{
    Settings *settings = Settings::instance();
    settings->setScreenShareCaptureType(1);
    settings->setScreenShareFPS(25);
    settings->setScreenShareQuality(18);
    settings->setScreenShareResolution(QString());
    settings->setScreenShareVlcCache(500);
}

void TstScreenShareHttp::paint(const QColor &colour)
{
    QPalette palette = m_screen->palette();
    palette.setColor(QPalette::Window, colour);
    m_screen->setPalette(palette);
    m_screen->update();
}

void TstScreenShareHttp::outputChain_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QString>("bind");
    QTest::addColumn<QString>("expected");
    const QString chain =
        QStringLiteral("#transcode{vcodec=h264,venc=x264{crf=%1,tune=zerolatency},scale=1,"
                       "acodec=none,threads=4,width=%2,height=%3}:http{mux=ts,dst=%4:7777/}");
    QTest::newRow("defaults on a 1920 x 1080 screen")
        << QString() << 18 << "10.219.0.1" << chain.arg(18).arg(1920).arg(1080).arg("10.219.0.1");
    QTest::newRow("width x height") << "1280x720" << 18 << "10.219.0.1"
                                    << chain.arg(18).arg(1280).arg(720).arg("10.219.0.1");
    QTest::newRow("a bare width keeps the screen's size")
        << "1280" << 18 << "10.219.0.1" << chain.arg(18).arg(1920).arg(1080).arg("10.219.0.1");
    QTest::newRow("three parts keep the screen's size")
        << "1x2x3" << 18 << "10.219.0.1" << chain.arg(18).arg(1920).arg(1080).arg("10.219.0.1");
    QTest::newRow("parts that are no numbers give 0")
        << "wide x high" << 18 << "10.219.0.1" << chain.arg(18).arg(0).arg(0).arg("10.219.0.1");
    QTest::newRow("another quality and address")
        << QString() << 30 << "192.168.1.20" << chain.arg(30).arg(1920).arg(1080).arg("192.168.1.20");
}

void TstScreenShareHttp::outputChain()
{
    QFETCH(QString, resolution);
    QFETCH(int, quality);
    QFETCH(QString, bind);
    QFETCH(QString, expected);
    Settings *settings = Settings::instance();
    settings->setScreenShareResolution(resolution);
    settings->setScreenShareQuality(quality);
    QCOMPARE(ScreenShare::vlcOutputChain(settings, QSize(1920, 1080), QHostAddress(bind)), expected);
}

void TstScreenShareHttp::classroomAddress_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the group's route leaves by loopback") << "239.0.0.1"
                                                          << "127.0.0.1";
    QTest::newRow("another group on the same route") << "239.255.1.2"
                                                     << "127.0.0.1";
    QTest::newRow("a unicast address on no route") << "192.0.2.1" << QString();
    QTest::newRow("an IPv6 group") << "ff02::1" << QString();
    QTest::newRow("no address") << QString() << QString();
}

void TstScreenShareHttp::classroomAddress()
{
    QFETCH(QString, group);
    QFETCH(QString, expected);
    const QHostAddress found =
        ScreenShare::classroomAddress(group.isEmpty() ? QHostAddress() : QHostAddress(group));
    QCOMPARE(found.isNull() ? QString() : found.toString(), expected);
}

void TstScreenShareHttp::screenReachesTheViewer()
{
    ScreenShare server(Group);
    // A viewer that misses the first key frame on a loaded machine waits a second, not ten.
    server.setKeyFrameInterval(25);
    QSignalSpy stopped(&server, &ScreenShareServer::serverStopped);
    for (int share = 0; share < 2; ++share) {
        const QColor colour = share == 0 ? QColor(Qt::red) : QColor(Qt::blue);
        paint(colour);
        QVERIFY(server.startServer());
        QVERIFY(server.isRunning());
        QCOMPARE(server.target(), Served);
        ScreenShareWidget viewer;
        QVERIFY(viewer.openMedia(server.target(), true));
        QTRY_VERIFY_WITH_TIMEOUT(shows(viewer, colour), 180000);
        // The stream is the screen as it is now, not a picture taken once.
        const QColor next = share == 0 ? QColor(Qt::green) : QColor(Qt::yellow);
        paint(next);
        QTRY_VERIFY_WITH_TIMEOUT(shows(viewer, next), 60000);
        server.stopServer();
        QVERIFY(!server.isRunning());
        QCOMPARE(stopped.count(), share + 1);
        // Nothing is served any more.
        QTRY_VERIFY_WITH_TIMEOUT(!accepts(QHostAddress::LocalHost), 30000);
    }
}

void TstScreenShareHttp::boundToTheClassroomAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("taken");
    QTest::newRow("the classroom interface's address") << "127.0.0.1" << true;
    QTest::newRow("another loopback address") << "127.0.0.2" << false;
    QTest::newRow("another address of the computer") << "10.219.7.1" << false;
}

void TstScreenShareHttp::boundToTheClassroomAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, taken);
    ScreenShare server(Group);
    QVERIFY(server.startServer());
    // Served on the classroom address before anything else is asked.
    QTRY_VERIFY_WITH_TIMEOUT(accepts(QHostAddress::LocalHost), 30000);
    QCOMPARE(accepts(QHostAddress(address)), taken);
    server.stopServer();
}

void TstScreenShareHttp::hostileClients_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("many clients at once that never read") << "silent";
    QTest::newRow("malformed requests") << "malformed";
    QTest::newRow("an oversized request") << "oversized";
    QTest::newRow("a request trickled a byte at a time") << "trickled";
    QTest::newRow("requests cut off halfway") << "truncated";
}

void TstScreenShareHttp::hostileClients()
{
    QFETCH(QString, kind);
    paint(Qt::magenta);
    ScreenShare server(Group);
    // A key frame a second: the late client below is answered with the stream from its next
    // key frame, which the encoder's own interval puts ten seconds away.
    server.setKeyFrameInterval(25);
    QVERIFY(server.startServer());
    QTRY_VERIFY_WITH_TIMEOUT(accepts(QHostAddress::LocalHost), 30000);
    // The viewer joins first: a later one would wait for the stream's next key frame, which a
    // loaded machine may take minutes to encode.
    ScreenShareWidget viewer;
    QVERIFY(viewer.openMedia(server.target(), true));
    QTRY_VERIFY_WITH_TIMEOUT(shows(viewer, Qt::magenta), 180000);
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    const int count = kind == QLatin1String("silent") ? 40 : 10;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket &client = *clients.back();
        client.setReadBufferSize(1);
        client.connectToHost(QHostAddress::LocalHost, ScreenShareServer::HttpPort);
        QVERIFY(client.waitForConnected(5000));
        if (kind == QLatin1String("silent"))
            client.write("GET / HTTP/1.0\r\n\r\n");
        else if (kind == QLatin1String("malformed"))
            client.write(QByteArray::fromHex("00ff204741524241474520") + "\r\n\r\n\r\n" +
                         QByteArray(i * 100, '\x7f'));
        else if (kind == QLatin1String("oversized"))
            // 64 times the 8 KB a web server commonly takes for a whole head; libvlc reads heads
            // slowly (1.5 s a megabyte), and a megabyte each kept it busy for minutes under load
            client.write("GET /" + QByteArray(1 << 18, 'a') + " HTTP/1.0\r\n" + QByteArray("X: ") +
                         QByteArray(1 << 18, 'b') + "\r\n\r\n");
        else if (kind == QLatin1String("truncated"))
            client.write("GET / HT");
        client.flush();
    }
    if (kind == QLatin1String("trickled")) {
        const QByteArray request("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n");
        for (const char byte : request) {
            for (auto &client : clients) {
                client->write(&byte, 1);
                client->flush();
            }
            QCoreApplication::processEvents();
        }
    }
    // The viewer still follows the screen while they hang on,
    paint(Qt::darkCyan);
    QTRY_VERIFY_WITH_TIMEOUT(shows(viewer, Qt::darkCyan), 90000);
    // and a new client is still answered with the stream.
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, ScreenShareServer::HttpPort);
    QVERIFY(late.waitForConnected(5000));
    late.write("GET / HTTP/1.0\r\n\r\n");
    QByteArray reply;
    // libvlc answers after it has read the other clients' requests: the oversized ones take it
    // seconds on an idle machine.
    QTRY_VERIFY_WITH_TIMEOUT((reply += late.readAll()).size() > 20 * 188, 240000);
    QVERIFY2(reply.startsWith("HTTP/1.") && reply.left(reply.indexOf('\n')).contains(" 200"),
             reply.left(200).constData());
    clients.clear();
    server.stopServer();
    QTRY_VERIFY_WITH_TIMEOUT(!accepts(QHostAddress::LocalHost), 30000);
}

void TstScreenShareHttp::portAlreadyTaken_data()
{
    QTest::addColumn<QString>("holder");
    QTest::newRow("on the classroom address") << "127.0.0.1";
    QTest::newRow("on every address") << "0.0.0.0";
}

void TstScreenShareHttp::portAlreadyTaken()
{
    QFETCH(QString, holder);
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress(holder), ScreenShareServer::HttpPort));
    ScreenShare server(Group);
    // A share that cannot be served is not reported as started.
    QVERIFY(!server.startServer());
    QVERIFY(!server.isRunning());
    other.close();
    QVERIFY(server.startServer());
    server.stopServer();
}

void TstScreenShareHttp::typeChangedWhileSharing()
{
    Settings *settings = Settings::instance();
    ScreenShare server(Group);
    // A viewer that misses the first key frame on a loaded machine waits a second, not ten.
    server.setKeyFrameInterval(25);
    QSignalSpy stopped(&server, &ScreenShareServer::serverStopped);
    QVERIFY(server.startServer());
    QTRY_VERIFY_WITH_TIMEOUT(accepts(QHostAddress::LocalHost), 30000);
    // The stop ends the share that runs, not a share of the type the setting names now.
    settings->setScreenShareCaptureType(0);
    server.stopServer();
    QVERIFY(!server.isRunning());
    QCOMPARE(stopped.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!accepts(QHostAddress::LocalHost), 30000);
    // A capture type that is none of the two starts nothing.
    settings->setScreenShareCaptureType(5);
    QVERIFY(!server.startServer());
    QVERIFY(!server.isRunning());
    QVERIFY(!accepts(QHostAddress::LocalHost));
}

void TstScreenShareHttp::shareEndedWithItsObject_data()
{
    QTest::addColumn<bool>("watched"); // a viewer follows the share when it goes
    QTest::newRow("nobody watching") << false;
    QTest::newRow("a viewer watching") << true;
}

void TstScreenShareHttp::shareEndedWithItsObject()
{
    QFETCH(bool, watched);
    paint(Qt::darkYellow);
    {
        auto server = std::make_unique<ScreenShare>(Group);
        server->setKeyFrameInterval(25);
        QVERIFY(server->startServer());
        QTRY_VERIFY_WITH_TIMEOUT(accepts(QHostAddress::LocalHost), 30000);
        ScreenShareWidget viewer;
        if (watched) {
            QVERIFY(viewer.openMedia(server->target(), true));
            QTRY_VERIFY_WITH_TIMEOUT(shows(viewer, Qt::darkYellow), 180000);
        }
        // Gone without a stop first, as when the program ends while it shares.
        server.reset();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!accepts(QHostAddress::LocalHost), 30000);
    // The port is free for the next share.
    ScreenShare next(Group);
    QVERIFY(next.startServer());
    next.stopServer();
    QTRY_VERIFY_WITH_TIMEOUT(!accepts(QHostAddress::LocalHost), 30000);
}

void TstScreenShareHttp::boardSharesAndStops_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("the share button again") << QStringLiteral("toggle");
    QTest::newRow("the class closes") << QStringLiteral("classClosed");
}

void TstScreenShareHttp::boardSharesAndStops()
{
    QFETCH(QString, ending);
    paint(Qt::cyan);
    ShareFixture::StartedShare share;
    share.start();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(share.announcement, QStringLiteral("startScreenShare:") + Served);
    QCOMPARE(viewers(share.page).first()->fileSource(), Served);
    // the viewer shows the teacher's screen
    QTRY_VERIFY_WITH_TIMEOUT(shows(*viewers(share.page).first(), Qt::cyan), 90000);
    share.sent.clear();
    share.menus.clear();
    if (ending == QLatin1String("toggle"))
        share.board.controller->toggleScreenShare();
    else
        share.board.controller->classClosed();
    share.stopAnnounced();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!accepts(QHostAddress::LocalHost), 30000);
    share.viewerLeaves();
}

CLASSROOM_NETWORK_TEST_MAIN(TstScreenShareHttp)
#include "tst_screensharehttp.moc"
