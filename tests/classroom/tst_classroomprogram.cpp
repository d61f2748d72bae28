// Two copies of the real program, each in a network namespace of its own that the test joins with
// a virtual cable: the teacher opens a class from its command line, the student joins it from its
// panel, a stroke drawn near the right edge of the teacher's large board appears whole on the
// student's smaller screen with the same id and goes again with the teacher's undo; a student that
// vanishes is dropped and the class goes on.
#include "classroomnetwork.h"
#include "programdriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

namespace {

using ClassroomNetwork::runIp;

// Two namespaces joined by a veth pair; every route of each goes over the pair, so heartbeats,
// multicast included, reach only the other namespace.
class Namespaces
{
public:
    Namespaces()
    {
        const QString tag = QString::number(::getpid());
        teacher = QStringLiteral("lumora-t") + tag;
        student = QStringLiteral("lumora-s") + tag;
        m_teacherLink = QStringLiteral("lt") + tag;
        m_studentLink = QStringLiteral("ls") + tag;
    }
    ~Namespaces()
    {
        runIp({"netns", "del", teacher});
        runIp({"netns", "del", student});
    }

    bool create()
    {
        return runIp({"netns", "add", teacher}) && runIp({"netns", "add", student}) &&
               runIp({"link", "add", m_teacherLink, "type", "veth", "peer", "name", m_studentLink}) &&
               runIp({"link", "set", m_teacherLink, "netns", teacher}) &&
               runIp({"link", "set", m_studentLink, "netns", student}) &&
               side(teacher, m_teacherLink, "10.219.0.1") && side(student, m_studentLink, "10.219.0.2");
    }

    // The student's end of the cable goes down: nothing it sent last reaches the teacher.
    bool cutStudent() { return runIp({"-n", student, "link", "set", m_studentLink, "down"}); }

    QString teacher;
    QString student;

private:
    static bool side(const QString &name, const QString &link, const QString &address)
    {
        return runIp({"-n", name, "link", "set", "lo", "up"}) &&
               runIp({"-n", name, "addr", "add", address + QStringLiteral("/24"), "dev", link}) &&
               runIp({"-n", name, "link", "set", link, "up"}) &&
               runIp({"-n", name, "route", "add", "default", "dev", link}) &&
               runIp({"-n", name, "route", "add", "224.0.0.0/4", "dev", link});
    }

    QString m_teacherLink;
    QString m_studentLink;
};

// An X server of its own for each copy, at the size of the screen it stands for.
class SecondScreen
{
public:
    ~SecondScreen()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    // Xvfb picks a free display itself and names it once it takes clients: choosing a number
    // here could race another test's server for it and end up on that test's screen.
    bool start(const QSize &size)
    {
        const QString screen = QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height());
        m_server.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
        if (!m_server.waitForStarted(10000))
            return false;
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && m_server.state() == QProcess::Running) {
            said += m_server.readAllStandardOutput();
            if (said.endsWith('\n')) {
                bool ok = false;
                const int number = said.trimmed().toInt(&ok);
                if (!ok)
                    return false;
                display = QStringLiteral(":%1").arg(number);
                return true;
            }
            m_server.waitForReadyRead(100);
        }
        return false;
    }
    QString display;

private:
    QProcess m_server;
};

// The teacher's board is a 1920 x 1080 whiteboard, the student's a 1366 x 768 laptop.
const QSize TeacherScreen(1920, 1080);
const QSize StudentScreen(1366, 768);

// The drag runs near the right edge of the teacher's board, right of the teacher panel and above
// the menu at the bottom: past the right edge of the student's screen as drawn.
const QPoint DragFrom(1500, 150);
const QPoint DragTo(1850, 270);

// Of 28 points along the drag, scaled by the given factor toward the corner both boards share,
// the number that have ink within 3 pixels.
int inkAlongTheDrag(const QImage &shot, double scale)
{
    int dark = 0;
    for (int i = 2; i < 30; ++i) {
        const QPointF on = QPointF(DragFrom + (DragTo - DragFrom) * i / 30) * scale;
        bool found = false;
        for (int dy = -3; dy <= 3 && !found; ++dy) {
            const QPoint at(qRound(on.x()), qRound(on.y()) + dy);
            found = shot.rect().contains(at) && qGray(shot.pixel(at)) < 100;
        }
        dark += found ? 1 : 0;
    }
    return dark;
}

// The scale at which the student's screen shows the teacher's stroke best: the student sees the
// whole board, at whatever scale its screen needs. Scales that would put the stroke's end off
// the screen do not count.
double bestScale(const QImage &shot, int *ink)
{
    double best = 0;
    *ink = -1;
    for (double scale = 0.3; scale <= 1.0; scale += 0.0025) {
        if (!shot.rect().contains((QPointF(DragTo) * scale).toPoint()))
            continue;
        const int found = inkAlongTheDrag(shot, scale);
        if (found > *ink) {
            *ink = found;
            best = scale;
        }
    }
    return best;
}

bool waitForLog(const ProgramDriver &driver, const QRegularExpression &pattern, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (pattern.match(driver.logText()).hasMatch())
            return true;
        QTest::qWait(200);
    }
    // What the program did last says why it never got there.
    const QStringList lines = driver.logText().split(QLatin1Char('\n'));
    qWarning().noquote() << "Waited in vain for" << pattern.pattern() << "; the log ends:\n"
                         << lines.mid(qMax(0, lines.size() - 60)).join(QLatin1Char('\n'));
    return false;
}

bool waitForLog(const ProgramDriver &driver, const QString &text, int timeoutMs = 30000)
{
    return waitForLog(driver, QRegularExpression(QRegularExpression::escape(text)), timeoutMs);
}

} // namespace

class TstClassroomProgram : public QObject
{
    Q_OBJECT
private slots:
    void studentFollowsTheTeachersStrokeAndUndo();
};

void TstClassroomProgram::studentFollowsTheTeachersStrokeAndUndo()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    Namespaces net;
    if (!net.create())
        QSKIP("network namespaces could not be made here (needs root and ip netns); the two copies of the "
              "program must not talk over the machine's own network");
    SecondScreen teacherScreen;
    QVERIFY2(teacherScreen.start(TeacherScreen), "the teacher's X server did not start");
    SecondScreen screen;
    QVERIFY2(screen.start(StudentScreen), "the student's X server did not start");

    ProgramDriver teacher;
    teacher.setDisplay(teacherScreen.display);
    QVERIFY(teacher.start(QStringLiteral("ip"), {"netns", "exec", net.teacher, QStringLiteral(LUMORA_PROGRAM),
                                                 "--name", "Tess", "--class", "5A", "--pwd", "1234"}));
    // The board window, not the splash that shares the start of its title.
    const QString board = teacher.windowOf(QStringLiteral("^Lumora Teacher \\("));
    QVERIFY(!board.isEmpty());
    QVERIFY2(waitForLog(teacher, QStringLiteral("Opening class: \"5A\"")), "the class did not open");

    ProgramDriver student;
    student.setDisplay(screen.display);
    QVERIFY(student.start(QStringLiteral("ip"), {"netns", "exec", net.student, QStringLiteral(LUMORA_PROGRAM),
                                                 "--action", "widgetTool", "studentPanel"}));
    const QString panel = student.windowOf(QStringLiteral("Student panel"));
    QVERIFY(!panel.isEmpty());
    QVERIFY2(waitForLog(student, QStringLiteral("New teacher:")), "the student never heard the class");
    QVERIFY(student.typeTo(panel, QStringLiteral("1234"), 50));
    QVERIFY(student.keyTo(panel, {QStringLiteral("Return")}));
    if (!waitForLog(teacher, QStringLiteral("Sending class join acknowledgement to:"))) {
        qWarning().noquote() << "The student's log ends:" << student.logText().right(8000);
        QFAIL("the teacher never acknowledged the student's join");
    }
    QVERIFY2(waitForLog(student, QStringLiteral("joined the class")), "the student did not join");
    QCOMPARE(teacher.logText().count(QStringLiteral("Sending class join acknowledgement to:")), 1);

    // Select, Scroll, Zoom, Pens.
    const QList<QRect> buttons = teacher.waitForBottomMenu(12);
    QVERIFY(buttons.size() >= 12);
    const int select = ProgramDriver::checkedButton(teacher.screenShot(), buttons);
    QVERIFY(select >= 0);
    QVERIFY(teacher.pickButton(buttons, select + 3));
    QVERIFY(teacher.drag(DragFrom, DragTo));
    const QRegularExpression recorded(QStringLiteral("Undo point created for objects:\\s+\"?([0-9a-f]{6})"));
    QVERIFY2(waitForLog(teacher, recorded), "the teacher's stroke was not recorded");
    const QString id = recorded.match(teacher.logText()).captured(1);

    // The student records the received stroke as an undo step of its own, under the same id.
    QVERIFY2(waitForLog(student, QRegularExpression(QStringLiteral("Undo point created for objects:\\s+\"?") +
                                                    id + QStringLiteral("\"? \"Lumora Object change\""))),
             "the stroke never reached the student's board");
    double scale = 0;
    QVERIFY2(student.waitForShot(
                 [&scale](const QImage &now) {
                     int ink = 0;
                     scale = bestScale(now, &ink);
                     return ink >= 24;
                 },
                 30000, "student-drawn"),
             "the student's screen does not show the stroke drawn past its right edge");
    QVERIFY2(scale < 0.9, qPrintable(QString::number(scale)));

    QVERIFY(teacher.keyTo(board, {QStringLiteral("ctrl+z")}));
    QVERIFY2(waitForLog(teacher, QStringLiteral("Undo: ")), "the teacher's board did not take the undo");
    QVERIFY2(waitForLog(student, QStringLiteral("Incoming undoAction")),
             "the undo never reached the student");
    QVERIFY2(student.waitForShot([scale](const QImage &now) { return inkAlongTheDrag(now, scale) == 0; },
                                 30000, "student-undone"),
             "the stroke stays on the student's board after the teacher's undo");

    // The student vanishes without a word: its cable is cut and the program killed. The teacher
    // finds out through keep-alive, drops the student and keeps the class open.
    QVERIFY(net.cutStudent());
    student.kill();
    QVERIFY2(waitForLog(teacher, QStringLiteral("is lost; the peer is removed"), 90000),
             "the vanished student was never dropped");
    QVERIFY(teacher.isRunning());
    const int heartbeats = teacher.logText().count(QStringLiteral("Opening class:"));
    QCOMPARE(heartbeats, 1);
    QVERIFY(!teacher.logText().contains(QStringLiteral("Closing class.")));
    teacher.stop();
}

QTEST_MAIN(TstClassroomProgram)
#include "tst_classroomprogram.moc"
