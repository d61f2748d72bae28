// The real program as a student, in a network namespace of its own joined by a virtual cable to
// a fake teacher written here: a teacher typed in by address is refused for a wrong password (the
// panel shows the teacher's reason) and admitted with the right one; a vote is answered with OK,
// one runs out, one arrives already over and is answered once; then a class heard by heartbeats
// is joined, the panel closed, and a vote stays in front of the board while the student clicks
// the board. The student's laptop is a screen of its own with a window manager, which stacks windows as
// a desktop's does. The passwords appear in no log line and no file of the program.
#include "classroomnetwork.h"
#include "programdriver.h"
#include "testpeer.h"
#include "twocomputers.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <QUdpSocket>
#include <QXmlStreamReader>
#include <QtTest>

#include <sched.h>
#include <unistd.h>

namespace {

const QString WrongPassword = QStringLiteral("Zq7y");
const QString ClassPassword = QStringLiteral("Zq7x");
const QString ManualId = QStringLiteral("mn4l02");
const QString HeardId = QStringLiteral("hb5a03");
const QString TeacherAddress = QStringLiteral("10.219.7.1");
const QString Refusal =
    QStringLiteral("Password you provided does not match the password set by the teacher. ");

using ClassroomNetwork::runIp;

// The test's own namespace (made in main) holds the fake teacher; the student program runs in a
// second one, and a veth pair is the only way between them.
class Cable
{
public:
    Cable()
    {
        const QString tag = QString::number(::getpid());
        student = QStringLiteral("lumora-sp") + tag;
        link = QStringLiteral("tp") + tag;
        m_studentLink = QStringLiteral("sp") + tag;
    }
    ~Cable() { runIp({"netns", "del", student}); }

    bool create()
    {
        return runIp({"netns", "add", student}) &&
               runIp({"link", "add", link, "type", "veth", "peer", "name", m_studentLink}) &&
               runIp({"link", "set", m_studentLink, "netns", student}) &&
               runIp({"addr", "add", TeacherAddress + QStringLiteral("/24"), "dev", link}) &&
               runIp({"link", "set", link, "up"}) && runIp({"route", "add", "224.0.0.0/4", "dev", link}) &&
               runIp({"-n", student, "link", "set", "lo", "up"}) &&
               runIp({"-n", student, "addr", "add", "10.219.7.2/24", "dev", m_studentLink}) &&
               runIp({"-n", student, "link", "set", m_studentLink, "up"}) &&
               runIp({"-n", student, "route", "add", "default", "dev", m_studentLink}) &&
               runIp({"-n", student, "route", "add", "224.0.0.0/4", "dev", m_studentLink});
    }

    QString student;
    QString link;

private:
    QString m_studentLink;
};

QXmlStreamAttributes rootOf(const QByteArray &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.attributes();
    }
    return QXmlStreamAttributes();
}

QString attribute(const QByteArray &text, const QString &name)
{
    return rootOf(text).value(name).toString();
}

// The child element's attribute of a message, e.g. the answer text of a vote answer.
QString childAttribute(const QByteArray &text, const QString &element, const QString &name)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            return reader.attributes().value(name).toString();
    }
    return QString();
}

// Speaks the teacher's side of the classroom protocol from what the wire carries: heartbeats to
// the group, a class port that takes one student at a time, and the answers written by hand.
class FakeTeacher
{
public:
    bool listen() { return m_server.listen(QHostAddress::AnyIPv4, 63001); }

    void startHeartbeats(const QString &interfaceName)
    {
        m_udp.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
        m_udp.setMulticastInterface(QNetworkInterface::interfaceFromName(interfaceName));
        m_udp.setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
        QObject::connect(&m_heartbeat, &QTimer::timeout, [this] {
            const QByteArray text = ClassroomNetwork::message(
                QStringLiteral("peerId=\"%1\" version=\"2.1.0.1901\" peerName=\"Tess\" className=\"5A\" "
                               "heartbeat=\"1\"")
                    .arg(HeardId));
            m_udp.writeDatagram(ClassroomNetwork::blockOf(text), QHostAddress(QStringLiteral("239.0.0.1")),
                                63000);
        });
        m_heartbeat.start(500);
    }

    // The next student that connects; null when none came in time.
    FakePeer *nextStudent(int timeoutMs = 30000)
    {
        if (!m_server.hasPendingConnections() && !m_server.waitForNewConnection(0)) {
            QElapsedTimer clock;
            clock.start();
            while (!m_server.hasPendingConnections() && clock.elapsed() < timeoutMs)
                QTest::qWait(50);
        }
        QTcpSocket *socket = m_server.nextPendingConnection();
        if (!socket)
            return nullptr;
        m_student = std::make_unique<FakePeer>();
        m_student->adopt(socket);
        return m_student.get();
    }

    // The next message of the student whose action (or vote action) is the one given.
    QByteArray nextMessage(const QString &action, int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (m_student && clock.elapsed() < timeoutMs) {
            const QByteArray text = m_student->nextText(int(qMax<qint64>(1, timeoutMs - clock.elapsed())));
            if (!text.isEmpty() && attribute(text, QStringLiteral("action")) == action)
                return text;
        }
        return QByteArray();
    }

    void answerJoin(const QString &asId, const QString &action, const QString &reason = QString())
    {
        m_student->sendText(ClassroomNetwork::message(
            QStringLiteral("peerId=\"%1\" action=\"%2\" additonalMessage=\"%3\"").arg(asId, action, reason)));
    }

    void startVote(const QString &asId, const QString &voteId, int timeoutMs)
    {
        m_student->sendText(ClassroomNetwork::message(
            QStringLiteral("peerId=\"%1\" peerName=\"Tess\" voteId=\"%2\" voteName=\"Quiz\" timeout=\"%3\" "
                           "action=\"vote\"")
                .arg(asId, voteId)
                .arg(timeoutMs),
            QStringLiteral("<question text=\"Colour?\" possibleAnswers=\"red;blue\"/>"
                           "<question text=\"Why?\" possibleAnswers=\"\"/>")));
    }

    void dropStudent() { m_student.reset(); }

private:
    QTcpServer m_server;
    QUdpSocket m_udp;
    QTimer m_heartbeat;
    std::unique_ptr<FakePeer> m_student;
};

bool waitForLog(const ProgramDriver &driver, const QString &text, int count = 1, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (driver.logText().count(text) >= count)
            return true;
        QTest::qWait(200);
    }
    const QStringList lines = driver.logText().split(QLatin1Char('\n'));
    qWarning().noquote() << "Waited in vain for" << text << "; the log ends:\n"
                         << lines.mid(qMax(0, lines.size() - 60)).join(QLatin1Char('\n'));
    return false;
}

QString logTail(const ProgramDriver &driver)
{
    const QStringList lines = driver.logText().split(QLatin1Char('\n'));
    return lines.mid(qMax(0, lines.size() - 60)).join(QLatin1Char('\n'));
}

bool near(QRgb pixel, int r, int g, int b, int tolerance = 12)
{
    return qAbs(qRed(pixel) - r) <= tolerance && qAbs(qGreen(pixel) - g) <= tolerance &&
           qAbs(qBlue(pixel) - b) <= tolerance;
}

// The middle of the rightmost (or only) button of the colour inside the area of the shot.
QPoint buttonOfColour(const QImage &shot, const QRect &area, int r, int g, int b)
{
    QList<QPoint> found;
    int right = -1;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (near(shot.pixel(x, y), r, g, b)) {
                found.append(QPoint(x, y));
                right = qMax(right, x);
            }
        }
    }
    QPoint sum;
    int count = 0;
    for (const QPoint &point : qAsConst(found)) {
        if (point.x() > right - 50) {
            sum += point;
            ++count;
        }
    }
    return count > 20 ? sum / count : QPoint();
}

// The middle of the second white field (the class password) down the column of the panel.
QPoint passwordField(const QImage &shot, const QRect &panel)
{
    const int x = panel.left() + panel.width() * 3 / 4;
    int runs = 0;
    int start = -1;
    for (int y = panel.top(); y <= panel.bottom() && y < shot.height(); ++y) {
        const bool white = near(shot.pixel(x, y), 255, 255, 255, 2);
        if (white && start < 0)
            start = y;
        if (!white && start >= 0) {
            if (y - start >= 12 && ++runs == 2)
                return QPoint(x, (start + y) / 2);
            start = -1;
        }
    }
    return QPoint();
}

// Files of the program's own folders that hold the text.
QStringList filesHolding(const QString &root, const QByteArray &text)
{
    QStringList holding;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral(".png")))
            continue; // the test's own screen shots
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            holding.append(path);
    }
    return holding;
}

// The messages window, once shown, closed as a user closes it (Ctrl+W).
bool closeMessages(ProgramDriver &driver)
{
    const QString messages = driver.windowOf(QStringLiteral("Messages"));
    if (messages.isEmpty() || !driver.keyTo(messages, {QStringLiteral("ctrl+w")}))
        return false;
    return QTest::qWaitFor([&] { return driver.windowGeometry(QStringLiteral("Messages")).isNull(); }, 20000);
}

bool isolated = false;

// A screen shot to look at afterwards: kept in LUMORA_SHOT_FOLDER when that is set.
void keepShot(ProgramDriver &driver, const QString &name)
{
    driver.screenShot(name);
    const QString folder = qEnvironmentVariable("LUMORA_SHOT_FOLDER");
    if (folder.isEmpty())
        return;
    const QString target = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    QFile::remove(target);
    QFile::copy(driver.lastShotPath(), target);
}

} // namespace

class TstStudentProgram : public QObject
{
    Q_OBJECT
private slots:
    void studentJoinsAndAnswersVotes();

private:
    void voteStaysInFront(ProgramDriver &student);
    void answerVotes(ProgramDriver &student, FakeTeacher &teacher, const QString &asId);
};

void TstStudentProgram::answerVotes(ProgramDriver &student, FakeTeacher &teacher, const QString &asId)
{
    // Answered with OK before choosing: nothing is chosen for the student, so both answers are empty.
    teacher.startVote(asId, QStringLiteral("q1"), 60000);
    QVERIFY(student.waitForWindow(QStringLiteral("Cast your vote")));
    QRect dialog;
    QTRY_VERIFY_WITH_TIMEOUT(!(dialog = student.windowGeometry(QStringLiteral("Cast your vote"))).isNull(),
                             60000);
    QPoint ok;
    QVERIFY(student.waitForShot(
        [&](const QImage &shot) {
            ok = buttonOfColour(shot, QRect(dialog.left(), dialog.bottom() - 60, dialog.width(), 60), 47, 184,
                                107);
            return !ok.isNull();
        },
        20000, QStringLiteral("vote")));
    QVERIFY(student.click(ok));
    const QByteArray answered = teacher.nextMessage(QStringLiteral("answer"));
    QCOMPARE(attribute(answered, QStringLiteral("voteId")), QStringLiteral("q1"));
    QCOMPARE(childAttribute(answered, QStringLiteral("answer"), QStringLiteral("text")), QStringLiteral(";"));

    // Left alone, the countdown ends the vote: an empty answer, and the window goes.
    QElapsedTimer clock;
    clock.start();
    teacher.startVote(asId, QStringLiteral("q2"), 3000);
    const QByteArray timedOut = teacher.nextMessage(QStringLiteral("answer"));
    QCOMPARE(attribute(timedOut, QStringLiteral("voteId")), QStringLiteral("q2"));
    QVERIFY(childAttribute(timedOut, QStringLiteral("answer"), QStringLiteral("text")).isEmpty());
    QVERIFY2(clock.elapsed() >= 1500, "the vote ended before its seconds ran down");

    // A vote over before it could be shown is answered once: the next answer is the next vote's.
    teacher.startVote(asId, QStringLiteral("q3"), 400);
    QCOMPARE(attribute(teacher.nextMessage(QStringLiteral("answer")), QStringLiteral("voteId")),
             QStringLiteral("q3"));
    teacher.startVote(asId, QStringLiteral("q4"), 3000);
    QCOMPARE(attribute(teacher.nextMessage(QStringLiteral("answer")), QStringLiteral("voteId")),
             QStringLiteral("q4"));
}

// A vote asks for an answer: clicks and strokes on the board behind it leave it in front.
void TstStudentProgram::voteStaysInFront(ProgramDriver &student)
{
    QRect dialog;
    QTRY_VERIFY_WITH_TIMEOUT(!(dialog = student.windowGeometry(QStringLiteral("Cast your vote"))).isNull(),
                             20000);
    // The vote's green header shows where the window is, unless something lies over it.
    const QRect header(dialog.left(), dialog.top(), dialog.width(), 40);
    const auto headerShows = [&](const QImage &shot) {
        int green = 0;
        for (int y = header.top(); y <= header.bottom() && y < shot.height(); ++y) {
            for (int x = header.left(); x <= header.right() && x < shot.width(); ++x)
                green += near(shot.pixel(x, y), 5, 222, 154, 16) ? 1 : 0;
        }
        return green > header.width() * header.height() / 2;
    };
    QVERIFY(student.waitForShot(headerShows, 20000, QStringLiteral("vote-front")));
    const QImage before = student.screenShot(QStringLiteral("vote-front"));
    // A spot of the board at the side away from the vote, clear of the student panel in the middle.
    const int x = dialog.center().x() < before.width() / 2 ? before.width() - 90 : 90;
    const QPoint board(x, before.height() / 3);
    QVERIFY2(!dialog.contains(board), "no board to click beside the vote");
    QVERIFY(student.click(board));
    QVERIFY(student.drag(board, board + QPoint(40, 30)));
    QVERIFY(student.click(board + QPoint(-30, 20)));
    // The clicks are handled once the program answers again; then the vote must still be on top.
    QVERIFY(student.waitForRest());
    keepShot(student, QStringLiteral("student-vote-after-clicks"));
    QVERIFY2(headerShows(student.screenShot(QStringLiteral("vote-after"))),
             "the vote went behind the board");
}

void TstStudentProgram::studentJoinsAndAnswersVotes()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    Cable cable;
    if (!isolated || !cable.create())
        QSKIP("network namespaces could not be made here (needs root and ip netns); the program must not "
              "talk over the machine's own network");
    FakeTeacher teacher;
    QVERIFY(teacher.listen());

    // The student's laptop: a screen of its own, with a window manager that stacks and focuses
    // windows as a desktop's does.
    SecondScreen laptop;
    QVERIFY(laptop.start(QSize(1366, 768)));
    WindowManager manager;
    if (!manager.start(laptop.display))
        QSKIP("no window manager here (jwm)");
    ProgramDriver student;
    student.setDisplay(laptop.display);
    QVERIFY(
        student.start(QStringLiteral("ip"), {"netns", "exec", cable.student, QStringLiteral(LUMORA_PROGRAM),
                                             "--action", "widgetTool", "studentPanel"}));
    QVERIFY(student.waitForWindow(QStringLiteral("Student panel")));
    QRect panel;
    QTRY_VERIFY_WITH_TIMEOUT(!(panel = student.windowGeometry(QStringLiteral("Student panel"))).isNull(),
                             60000);

    // By address: the connect-by-IP button is the rightmost of the panel's blue buttons.
    QPoint byIp;
    QVERIFY(student.waitForShot(
        [&](const QImage &shot) {
            byIp = buttonOfColour(shot, QRect(panel.left(), panel.bottom() - 70, panel.width(), 70), 2, 180,
                                  254);
            return !byIp.isNull();
        },
        20000, QStringLiteral("panel")));
    QVERIFY(student.click(byIp));
    const QString manual = student.windowOf(QStringLiteral("Manual IP Connection"));
    QVERIFY(!manual.isEmpty());
    QVERIFY(student.typeTo(manual, TeacherAddress, 30));
    QVERIFY(student.keyTo(manual, {QStringLiteral("Tab")}));
    QVERIFY(student.typeTo(manual, ManualId, 30));
    QVERIFY(student.keyTo(manual, {QStringLiteral("Return")}));
    keepShot(student, QStringLiteral("student-panel-manual"));

    // A wrong password: refused, and the panel tells the teacher's reason.
    const QString studentPanel = student.windowOf(QStringLiteral("Student panel"));
    QVERIFY(!studentPanel.isEmpty());
    QVERIFY(student.typeTo(studentPanel, WrongPassword, 50));
    QVERIFY(student.keyTo(studentPanel, {QStringLiteral("Return")}));
    QVERIFY2(teacher.nextStudent(), "the student never connected to the address typed in");
    const QByteArray refusedJoin = teacher.nextMessage(QStringLiteral("join"));
    QCOMPARE(attribute(refusedJoin, QStringLiteral("teacherId")), ManualId);
    QCOMPARE(attribute(refusedJoin, QStringLiteral("classPassword")), WrongPassword);
    teacher.answerJoin(ManualId, QStringLiteral("rejected"), Refusal);
    QVERIFY(waitForLog(student,
                       QStringLiteral("Teacher refused to allow you into the class. Could not join class. "
                                      "Teacher gave this as the reason:")));
    QVERIFY(student.logText().contains(Refusal.trimmed()));
    keepShot(student, QStringLiteral("student-refused"));
    teacher.dropStudent();
    // Read, the message is closed: the window manager put it over the panel's fields.
    QVERIFY(closeMessages(student));

    // The right password, typed over the wrong one: admitted.
    QPoint field;
    QVERIFY(student.waitForShot(
        [&](const QImage &shot) {
            field = passwordField(shot, panel);
            return !field.isNull();
        },
        20000, QStringLiteral("password")));
    QVERIFY(student.click(field));
    QVERIFY(student.keyTo(studentPanel, {QStringLiteral("ctrl+a")}));
    QVERIFY(student.typeTo(studentPanel, ClassPassword, 50));
    QVERIFY(student.keyTo(studentPanel, {QStringLiteral("Return")}));
    QVERIFY2(teacher.nextStudent(),
             qPrintable("the student did not come back with the right password:\n" + logTail(student)));
    QCOMPARE(attribute(teacher.nextMessage(QStringLiteral("join")), QStringLiteral("classPassword")),
             ClassPassword);
    teacher.answerJoin(ManualId, QStringLiteral("acknowledged"));
    QVERIFY(waitForLog(student, QStringLiteral("joined the class")));
    answerVotes(student, teacher, ManualId);
    if (QTest::currentTestFailed())
        return;

    // The teacher goes away; a class heard by heartbeats is the list's second row.
    teacher.dropStudent();
    // The refusal ended the first connection; losing the teacher ends the second.
    QVERIFY(waitForLog(student, QStringLiteral("Ordered to leave class"), 2));
    teacher.startHeartbeats(cable.link);
    QVERIFY2(waitForLog(student, QStringLiteral("New teacher:")), "the student never heard the class");
    QVERIFY(closeMessages(student));
    // The list shows the class at its next refresh: the first row is no longer blank.
    const QRect firstRow(panel.left() + 12, panel.top() + panel.height() * 47 / 100, panel.width() / 2,
                         panel.height() * 8 / 100);
    QVERIFY(student.waitForShot(
        [&](const QImage &shot) {
            int marked = 0;
            for (int y = firstRow.top(); y <= firstRow.bottom(); ++y) {
                for (int x = firstRow.left(); x <= firstRow.right(); ++x)
                    marked += near(shot.pixel(x, y), 255, 255, 255, 8) ? 0 : 1;
            }
            return marked > 50;
        },
        30000, QStringLiteral("listed")));
    keepShot(student, QStringLiteral("student-panel-heard"));
    // A line through the row's upper part: a row is only as tall as its text.
    const int rowLine = firstRow.top() + 8;
    QVERIFY(student.click(QPoint(firstRow.center().x(), rowLine)));
    // The join button acts on the selected row: wait until the list shows the click took.
    QVERIFY(student.waitForShot(
        [&](const QImage &shot) {
            // Most of the row's middle line in the selection colour (the texts on it are not).
            int selected = 0;
            for (int x = firstRow.left(); x <= firstRow.right(); ++x)
                selected += near(shot.pixel(x, rowLine), 48, 140, 198, 16) ? 1 : 0;
            return selected > firstRow.width() / 2;
        },
        20000, QStringLiteral("selected")));
    QPoint join;
    QVERIFY(student.waitForShot(
        [&](const QImage &shot) {
            join = buttonOfColour(shot, QRect(panel.left(), panel.bottom() - 70, panel.width() / 4, 70), 47,
                                  184, 107);
            return !join.isNull();
        },
        20000, QStringLiteral("join")));
    QVERIFY(student.click(join));
    QVERIFY2(teacher.nextStudent(), "the student did not join the class it heard");
    const QByteArray heardJoin = teacher.nextMessage(QStringLiteral("join"));
    QCOMPARE(attribute(heardJoin, QStringLiteral("teacherId")), HeardId);
    QCOMPARE(attribute(heardJoin, QStringLiteral("classPassword")), ClassPassword);
    teacher.answerJoin(HeardId, QStringLiteral("acknowledged"));
    QVERIFY(waitForLog(student, QStringLiteral("joined the class"), 2));
    // Joined, the student closes the panel and looks at the board.
    QRect joinedPanel;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(joinedPanel = student.windowGeometry(QStringLiteral("Student panel"))).isNull(), 20000);
    QVERIFY(student.click(QPoint(joinedPanel.right() - 28, joinedPanel.top() + 24)));
    QTRY_VERIFY_WITH_TIMEOUT(student.windowGeometry(QStringLiteral("Student panel")).isNull(), 20000);
    teacher.startVote(HeardId, QStringLiteral("q5"), 60000);
    QVERIFY(student.waitForWindow(QStringLiteral("Cast your vote")));
    keepShot(student, QStringLiteral("student-vote"));
    voteStaysInFront(student);

    student.stop();
    for (const QString &password : {WrongPassword, ClassPassword}) {
        QVERIFY2(!student.logText().contains(password), qPrintable(password));
        const QStringList holding = filesHolding(student.folder(QString()), password.toUtf8());
        QVERIFY2(holding.isEmpty(), qPrintable(holding.join(QLatin1Char(' '))));
    }
}

LUMORA_TEST_ENTRY(studentprogramTestMain)
{
    QApplication app(argc, argv);
    // The fake teacher lives in a namespace of the test's own: only the cable leaves it.
    isolated = ::unshare(CLONE_NEWNET) == 0 && runIp({"link", "set", "lo", "up"});
    TstStudentProgram test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_studentprogram.moc"
