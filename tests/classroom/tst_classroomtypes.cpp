// The classroom value types that cross threads: role names, the peer record, the
// multicast settings record and their registration for queued signals.
#include "app/mainwindow/startup.h"
#include "app/settings/multicastsettings.h"
#include "board/tamsel.h"
#include "classroom/peerdata.h"
#include "classroom/vote.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
// Checks that classroom values keep their meaning when they are named, printed, stored and handed
// over: role names map to numbers and back, a fresh peer record has known defaults, and multicast
// settings cope with missing and unreadable entries. Sender and Receiver serve the queued signal
// test, where a record and a role emitted on the test thread must arrive in a slot on a second
// thread. The multicast settings are one shared instance, so the test that loads bad values into
// it puts usable ones back.
class Sender : public QObject
{
    Q_OBJECT
signals:
    void peer(PeerData data, Tamsel::Role role);
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    PeerData received;
    Tamsel::Role role = Tamsel::None;
    // Stays null until the slot runs, then holds the thread it ran on. A direct call would record
    // the sender's thread instead.
    QThread *thread = nullptr;
public slots:
    void onPeer(PeerData data, Tamsel::Role newRole)
    {
        received = data;
        role = newRole;
        thread = QThread::currentThread();
    }
};
} // namespace

class TstClassroomTypes : public QObject
{
    Q_OBJECT

private slots:
    void roleNames_data();
    void roleNames();
    void defaultPeerRecord();
    void peerTextNeverShowsThePassword();
    void multicastSettingsLoadAndSave();
    void valueTypesTravelInQueuedSignals();
    void voteQuestionsAreKeyedByText();
};

void TstClassroomTypes::roleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::newRow("Watch is a second name of Normal") << "Watch" << 1;
    QTest::newRow("Present") << "Present" << 2;
    // An unknown name is no error: it gives role 0, the same as the empty text.
    QTest::newRow("names are case sensitive") << "watch" << 0;
    QTest::newRow("the empty text is None") << "" << 0;
}

void TstClassroomTypes::roleNames()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QCOMPARE(int(Tamsel::roleFromName(name)), role);
    // Names do not survive a round trip: "Watch" reads as role 1, and writing that role gives
    // "Normal". A number without a role, such as 42, gives an empty text.
    QCOMPARE(Tamsel::roleName(Tamsel::Watch), QStringLiteral("Normal"));
    QCOMPARE(Tamsel::roleName(Tamsel::Role(42)), QString());
}

void TstClassroomTypes::defaultPeerRecord()
{
    const PeerData peer;
    // A record without id or type already has the role Normal, so the role alone does not tell
    // whether a peer is known.
    QCOMPARE(peer.role(), Tamsel::Normal);
    QCOMPARE(peer.type(), Tamsel::NoType);
    QVERIFY(peer.id().isEmpty());
    QCOMPARE(PeerData(QStringLiteral("ab12cd")).id(), QStringLiteral("ab12cd"));
}

void TstClassroomTypes::peerTextNeverShowsThePassword()
{
    PeerData peer(QStringLiteral("ab12cd"));
    peer.setName(QStringLiteral("Ann"));
    peer.setClassName(QStringLiteral("5A"));
    peer.setClassPassword(QStringLiteral("hidden-pw"));
    peer.setType(Tamsel::Teacher);
    // The whole text is compared, so a field added to toString() must be added here too. Role 1 is
    // the untouched default; timestamp and teacher ID are blank because nothing set them.
    QCOMPARE(peer.toString(),
             QStringLiteral("ID: ab12cd, name: Ann, type: 2, role: 1, class name: 5A, timestamp: , "
                            "teacher ID: , manually added: 0"));
}

void TstClassroomTypes::multicastSettingsLoadAndSave()
{
    QTemporaryDir dir;
    MulticastSettings *multicast = MulticastSettings::instance();
    {
        // The file does not exist yet, so load() finds no key and has to supply each value checked
        // below.
        QSettings empty(dir.filePath(QStringLiteral("empty.ini")), QSettings::IniFormat);
        multicast->load(&empty);
        QVERIFY(multicast->isMulticasting());
        QCOMPARE(multicast->groupAddress(), QHostAddress(QStringLiteral("239.0.0.1")));
        QCOMPARE(multicast->ttl(), 1);
        multicast->save(&empty);
        // Saving writes all three values, although none of them came from the file.
        QCOMPARE(empty.allKeys().size(), 3);
        QCOMPARE(empty.value(QStringLiteral("groupAddr")).toString(), QStringLiteral("239.0.0.1"));
    }
    QSettings bad(dir.filePath(QStringLiteral("bad.ini")), QSettings::IniFormat);
    bad.setValue(QStringLiteral("groupAddr"), QStringLiteral("not an address"));
    bad.setValue(QStringLiteral("isMulticasting"), false);
    multicast->load(&bad);
    QVERIFY(multicast->groupAddress().isNull());
    QVERIFY(!multicast->isMulticasting());
    // The instance outlives this test, so the null address and the switched-off multicasting are
    // undone here.
    multicast->setGroupAddress(QHostAddress(QStringLiteral("239.0.0.1")));
    multicast->setMulticasting(true);
}

void TstClassroomTypes::valueTypesTravelInQueuedSignals()
{
    // A queued call stores copies of its arguments in an event, which Qt can do only for
    // registered types, so this comes before the connection.
    Startup::registerMetaTypes();
    for (const char *name :
         {"Vote", "PeerData", "Tamsel::PeerType", "Tamsel::PeerRole", "QAbstractSocket::SocketState",
          "QHostAddress", "BProperties", "BPropertiesList", "QPainterPath", "QVector<QRect>"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);

    QThread thread;
    Receiver receiver;
    // From here on queued slots of the receiver run in the event loop of the second thread, which
    // start() sets going.
    receiver.moveToThread(&thread);
    thread.start();
    Sender sender;
    connect(&sender, &Sender::peer, &receiver, &Receiver::onPeer, Qt::QueuedConnection);
    PeerData peer(QStringLiteral("ff00aa"));
    peer.setName(QStringLiteral("Ben"));
    emit sender.peer(peer, Tamsel::Present);
    // The emit only posts an event, so the result is polled for instead of read at once.
    QTRY_COMPARE(receiver.received.id(), QStringLiteral("ff00aa"));
    QCOMPARE(receiver.role, Tamsel::Present);
    QCOMPARE(receiver.thread, &thread);
    thread.quit();
    // Destroying a QThread that still runs aborts the program, so the end of its loop is awaited
    // before the locals go.
    thread.wait();
}

void TstClassroomTypes::voteQuestionsAreKeyedByText()
{
    Vote vote;
    QCOMPARE(vote.timeout(), -1);
    vote.setQuestion(QStringLiteral("Colour?"), {QStringLiteral("red"), QStringLiteral("blue")});
    // The same text again replaces the entry: one question remains and its first answer changes
    // from red to green.
    vote.setQuestion(QStringLiteral("Colour?"), {QStringLiteral("green"), QStringLiteral("blue")});
    QCOMPARE(vote.questions().size(), 1);
    QCOMPARE(vote.possibleAnswers(QStringLiteral("Colour?")).first(), QStringLiteral("green"));
    vote.setAnswer(QStringLiteral("p1"), QStringLiteral("Ann"), {QStringLiteral("blue")}, QDateTime(), false);
    vote.setAnswer(QStringLiteral("p1"), QStringLiteral("Ann"), {QStringLiteral("green")}, QDateTime(),
                   false);
    QCOMPARE(vote.answerCount(), 2); // a second answer never replaces the first
    vote.clear();
    QVERIFY(vote.isEmpty());
}

QTEST_MAIN(TstClassroomTypes)
#include "tst_classroomtypes.moc"
