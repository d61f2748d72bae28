// Screen sharing on the board: a start announcement becomes a media address only as an IPv4
// address and port; received announcements open and remove the viewer without touching the
// document's history; the teacher's share is announced to the class, repeated in every whole
// board, shown by a viewer and ended on both sides.
#include "app/settings/settings.h"
#include "board/screensharehook.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "classroomnetwork.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "media/screenshare/screensharewidget.h"
#include "sharefixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using ShareFixture::messageList;
using ShareFixture::onlyMessage;
using ShareFixture::viewers;

// Qt Test runs these slots in declaration order, each test slot once per row of the `_data` slot
// named after it. The address test calls one static function and needs no board. The viewer test
// feeds messages to a fresh board and reads its page. The sharing test starts a real share, so it
// skips itself without a private network namespace or ffmpeg.
class TstScreenShareBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void address_data();
    void address();
    void viewerFollowsAnnouncements_data();
    void viewerFollowsAnnouncements();
    void teacherSharesAndStops_data();
    void teacherSharesAndStops();
};

void TstScreenShareBoard::initTestCase()
{
    // QSignalSpy can record an argument of a custom type only once that type is registered, so
    // this comes before any spy is made.
    qRegisterMetaType<BPropertiesList>();
    initProgramSettings();
}

void TstScreenShareBoard::address_data()
{
    QTest::addColumn<QString>("message");
    // The expected result; an empty string means that the message is refused.
    QTest::addColumn<QString>("address");
    QTest::newRow("group and port") << "startScreenShare:239.0.0.1:10523"
                                    << "udp://@239.0.0.1:10523";
    QTest::newRow("a unicast address") << "startScreenShare:10.219.0.1:10000"
                                       << "udp://@10.219.0.1:10000";
    QTest::newRow("a file instead") << "startScreenShare:file:///etc/passwd" << QString();
    QTest::newRow("another protocol") << "startScreenShare:http://10.0.0.1:80/" << QString();
    // The start of this message is a valid address and port, so the row passes only if the message
    // is matched as a whole.
    QTest::newRow("a media option behind")
        << "startScreenShare:239.0.0.1:10523 :sout=#file{dst=/tmp/x}" << QString();
    // In a regular expression `$` also matches before a final newline, so a pattern that ends in
    // `$` would let this one through.
    QTest::newRow("a line behind") << "startScreenShare:239.0.0.1:10523\n" << QString();
    QTest::newRow("a part over 255") << "startScreenShare:239.0.0.256:10523" << QString();
    QTest::newRow("a port over 65535") << "startScreenShare:239.0.0.1:65536" << QString();
    QTest::newRow("port 0") << "startScreenShare:239.0.0.1:0" << QString();
    QTest::newRow("no port") << "startScreenShare:239.0.0.1" << QString();
    QTest::newRow("IPv6") << "startScreenShare:[::1]:10523" << QString();
    // The colon after `startScreenShare` is part of the match; a `#` in its place is refused
    // although the address behind it is valid.
    QTest::newRow("any character before the address") << "startScreenShare#239.0.0.1:10523" << QString();
    // 1 << 20 is 1,048,576 digits in one message; the answer has to be an empty address like that
    // of a short malformed one.
    QTest::newRow("oversized") << (QStringLiteral("startScreenShare:") + QString(1 << 20, QLatin1Char('1')))
                               << QString();
    QTest::newRow("empty") << QString() << QString();
    // A share served over HTTP: a unicast IPv4 address, port 7777 and the path "/", nothing else.
    QTest::newRow("the HTTP stream") << "startScreenShare:http://10.219.0.1:7777/"
                                     << "http://10.219.0.1:7777/";
    // The address is rebuilt from its numbers, not copied: 010 becomes 10, where an octal reading
    // would give 8, and 001 becomes 1.
    QTest::newRow("HTTP, leading zeros read as decimal") << "startScreenShare:http://010.219.0.001:7777/"
                                                         << "http://10.219.0.1:7777/";
    QTest::newRow("HTTP without its path") << "startScreenShare:http://10.219.0.1:7777" << QString();
    QTest::newRow("HTTP at another port") << "startScreenShare:http://10.219.0.1:7778/" << QString();
    QTest::newRow("HTTP with a longer path") << "startScreenShare:http://10.219.0.1:7777/x" << QString();
    QTest::newRow("HTTP with a query") << "startScreenShare:http://10.219.0.1:7777/?a=1" << QString();
    QTest::newRow("HTTP with a user") << "startScreenShare:http://me@10.219.0.1:7777/" << QString();
    QTest::newRow("HTTP by a host name") << "startScreenShare:http://teacher:7777/" << QString();
    QTest::newRow("HTTPS") << "startScreenShare:https://10.219.0.1:7777/" << QString();
    QTest::newRow("HTTP in capitals") << "startScreenShare:HTTP://10.219.0.1:7777/" << QString();
    // The same group is accepted in the bare form above; over HTTP it is refused.
    QTest::newRow("HTTP to a group address") << "startScreenShare:http://239.0.0.1:7777/" << QString();
    QTest::newRow("HTTP to no address") << "startScreenShare:http://0.0.0.0:7777/" << QString();
    QTest::newRow("HTTP to the broadcast address")
        << "startScreenShare:http://255.255.255.255:7777/" << QString();
    QTest::newRow("HTTP, a part over 255") << "startScreenShare:http://10.219.0.256:7777/" << QString();
    QTest::newRow("HTTP with a media option behind")
        << "startScreenShare:http://10.219.0.1:7777/ :sout=#file{dst=/tmp/x}" << QString();
    QTest::newRow("a group address with a path") << "startScreenShare:239.0.0.1:10523/" << QString();
}

void TstScreenShareBoard::address()
{
    QFETCH(QString, message);
    QFETCH(QString, address);
    QCOMPARE(ViewController::sharedScreenAddress(message), address);
}

void TstScreenShareBoard::viewerFollowsAnnouncements_data()
{
    QTest::addColumn<QStringList>("messages");
    // Viewers left on the page after the last message, not after each one.
    QTest::addColumn<int>("shown");
    QTest::newRow("a start opens one viewer") << QStringList{"startScreenShare:239.0.0.1:10523"} << 1;
    // The two ports differ so that the check of the viewer's source can tell the second
    // announcement from the first.
    QTest::newRow("a repeated start keeps one viewer")
        << QStringList{"startScreenShare:239.0.0.1:10523", "startScreenShare:239.0.0.1:10777"} << 1;
    QTest::newRow("a stop removes it")
        << QStringList{"startScreenShare:239.0.0.1:10523", "stopScreenShare"} << 0;
    QTest::newRow("an HTTP start opens one viewer")
        << QStringList{"startScreenShare:http://10.219.0.1:7777/"} << 1;
    QTest::newRow("an HTTP start after a UDP start keeps one viewer")
        << QStringList{"startScreenShare:239.0.0.1:10523", "startScreenShare:http://10.219.0.1:7777/"} << 1;
    QTest::newRow("a hostile start opens nothing") << QStringList{"startScreenShare:file:///etc/passwd"} << 0;
    QTest::newRow("a stop with no viewer is harmless") << QStringList{"stopScreenShare"} << 0;
}

void TstScreenShareBoard::viewerFollowsAnnouncements()
{
    QFETCH(QStringList, messages);
    QFETCH(int, shown);
    SyncBoard board;
    // Connected before the first message, so an update sent in answer to any of them is counted.
    QSignalSpy sent(board.controller, &ViewController::documentUpdate);
    for (const QString &message : messages)
        board.controller->onDocumentUpdate(messageList(message), false);
    BPage *page = board.document->currentPage();
    const QList<ScreenShareWidget *> found = viewers(page);
    QCOMPARE(found.size(), shown);
    if (shown) {
        const QString last = messages.last();
        QCOMPARE(found.first()->fileSource(), ViewController::sharedScreenAddress(last));
        QCOMPARE(found.first()->zValue(), ScreenShareWidget::topZValue());
        QCOMPARE(board.controller->screenShareServer()->viewer(), found.first());
    }
    // Someone else's screen is neither a step of the board nor sent on.
    QCOMPARE(board.steps(), 0);
    QCOMPARE(sent.count(), 0);
    // Also runs in the rows that leave no viewer, so removing has to work with nothing to remove.
    board.controller->removeScreenShareObject();
    QVERIFY(viewers(page).isEmpty());
}

void TstScreenShareBoard::teacherSharesAndStops_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("the share button again") << QStringLiteral("toggle");
    QTest::newRow("the class closes") << QStringLiteral("classClosed");
    // The only ending in which the board is not called; it has to notice by itself that the
    // process is gone.
    QTest::newRow("ffmpeg ends by itself") << QStringLiteral("ffmpegEnds");
}

void TstScreenShareBoard::teacherSharesAndStops()
{
    QFETCH(QString, ending);
    // Checked before anything is started, because the share below sends real packets to a
    // multicast group.
    if (!ClassroomNetwork::isIsolated())
        QSKIP("no network namespace of its own: the share must not reach the machine's network");
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        QSKIP("ffmpeg is not installed");
    // Both settings are made before the share starts. They live in the shared Settings instance
    // and so outlast this row.
    Settings::instance()->setFfmpegOptions(ShareFixture::patternOptions());
    Settings::instance()->setScreenShareVlcCache(500);
    ShareFixture::StartedShare share;
    share.start();
    // A failed check inside a helper returns only from the helper. Without this test the code
    // below would go on with a share that never started.
    if (QTest::currentTestFailed())
        return;
    // The port is read from the server, not assumed; just the group is fixed here.
    const QString target = share.board.controller->screenShareServer()->target();
    QCOMPARE(share.announcement, QStringLiteral("startScreenShare:") + target);
    QVERIFY(target.startsWith(QLatin1String("239.0.0.1:")));
    // the viewer shows the stream
    QTRY_VERIFY_WITH_TIMEOUT(ShareFixture::showsPattern(*viewers(share.page).first()), 60000);
    // Drops what the start recorded, so that the checks below see only what the ending causes.
    share.sent.clear();
    share.menus.clear();
    // The last branch signals the ffmpeg process directly, by the process id kept in the settings.
    if (ending == QLatin1String("toggle"))
        share.board.controller->toggleScreenShare();
    else if (ending == QLatin1String("classClosed"))
        share.board.controller->classClosed();
    else
        ::kill(pid_t(Settings::instance()->ffmpegPID()), SIGTERM);
    share.stopAnnounced();
    if (QTest::currentTestFailed())
        return;
    share.viewerLeaves();
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the full
// definition.
CLASSROOM_NETWORK_TEST_MAIN(TstScreenShareBoard)
#include "tst_screenshareboard.moc"
