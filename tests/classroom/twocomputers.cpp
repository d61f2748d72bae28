/*
 * Sets up a small classroom on one Linux machine and drives two copies of the program through
 * opening and joining a class. ClassOfTwo::prepare comes first: it makes the two network
 * namespaces, starts an Xvfb server for each copy and hands over the display numbers. startTeacher
 * then runs one copy inside the teacher's namespace and waits for its log to say the class is
 * open, and joinStudent runs the other, types the password and waits for both logs. Steps report
 * failure by returning false, or a reason from prepare, and the destructors stop the servers and
 * delete the namespaces.
 */
#include "twocomputers.h"

#include "classroomnetwork.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

using ClassroomNetwork::runIp;

Namespaces::Namespaces()
{
    // The pid keeps the names of tests running at the same time apart. Link names get a two-letter
    // prefix because Linux allows an interface name 15 characters at most: "lt" and a seven-digit
    // pid make nine.
    const QString tag = QString::number(::getpid());
    teacher = QStringLiteral("lumora-t") + tag;
    student = QStringLiteral("lumora-s") + tag;
    m_teacherLink = QStringLiteral("lt") + tag;
    m_studentLink = QStringLiteral("ls") + tag;
}

Namespaces::~Namespaces()
{
    // Deleting a namespace destroys the veth end inside it, and the peer goes with it. The results
    // are ignored because create() may have stopped before a namespace existed.
    runIp({"netns", "del", teacher});
    runIp({"netns", "del", student});
}

bool Namespaces::create()
{
    // The first command to fail ends the chain. The ends are moved before side() configures them,
    // because an interface loses its addresses and goes down when it changes namespace.
    return runIp({"netns", "add", teacher}) && runIp({"netns", "add", student}) &&
           runIp({"link", "add", m_teacherLink, "type", "veth", "peer", "name", m_studentLink}) &&
           runIp({"link", "set", m_teacherLink, "netns", teacher}) &&
           runIp({"link", "set", m_studentLink, "netns", student}) &&
           side(teacher, m_teacherLink, teacherAddress()) && side(student, m_studentLink, studentAddress());
}

bool Namespaces::cutStudent()
{
    // With -n, ip works inside the student's namespace; after create() the link can no longer be
    // seen from outside it.
    return runIp({"-n", student, "link", "set", m_studentLink, "down"});
}

bool Namespaces::addTeacherSideAddress(const QString &address)
{
    return runIp({"-n", teacher, "addr", "add", address + QStringLiteral("/24"), "dev", m_teacherLink});
}

bool Namespaces::side(const QString &name, const QString &link, const QString &address)
{
    return runIp({"-n", name, "link", "set", "lo", "up"}) &&
           runIp({"-n", name, "addr", "add", address + QStringLiteral("/24"), "dev", link}) &&
           runIp({"-n", name, "link", "set", link, "up"}) &&
           runIp({"-n", name, "route", "add", "default", "dev", link}) &&
           runIp({"-n", name, "route", "add", "224.0.0.0/4", "dev", link});
}

WindowManager::~WindowManager()
{
    // Asks the manager to end and gives it up to five seconds. If it was never started, both calls
    // return at once.
    m_manager.terminate();
    m_manager.waitForFinished(5000);
}

bool WindowManager::start(const QString &display)
{
    if (QStandardPaths::findExecutable(QStringLiteral("jwm")).isEmpty())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    m_manager.setProcessEnvironment(environment);
    m_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Its own configuration, without the task bar of the default one over the bottom of the screen.
    const QString config = m_folder.filePath(QStringLiteral("jwmrc"));
    QFile file(config);
    if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write("<?xml version=\"1.0\"?>\n<JWM>\n</JWM>\n") < 0)
        return false;
    // Closing writes out the buffered text, so jwm finds the whole configuration when it starts.
    file.close();
    m_manager.start(QStringLiteral("jwm"), {QStringLiteral("-f"), config});
    if (!m_manager.waitForStarted(10000))
        return false;
    // A manager that has taken the screen names itself on the root window.
    bool managing = false;
    // The condition also turns true when jwm has exited, which saves waiting out the full minute.
    // The answer is therefore taken from managing, which is still false in that case, and not from
    // the result of the wait.
    QTest::qWaitFor(
        [&] {
            if (m_manager.state() != QProcess::Running)
                return true;
            QProcess ask;
            ask.setProcessEnvironment(environment);
            ask.start(QStringLiteral("xprop"),
                      {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            // xprop prints "window id" only if the property is set on the root window.
            managing = ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("window id");
            return managing;
        },
        60000);
    return managing;
}

SecondScreen::~SecondScreen()
{
    m_server.terminate();
    m_server.waitForFinished(5000);
}

bool SecondScreen::start(const QSize &size)
{
    const QString screen = QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height());
    // With -displayfd 1 the server writes its display number to standard output, where the loop
    // below reads it. Without TCP, clients connect over the Unix socket in the file system, which
    // a network namespace does not cut off.
    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    if (!m_server.waitForStarted(10000))
        return false;
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && m_server.state() == QProcess::Running) {
        said += m_server.readAllStandardOutput();
        // The number can arrive in pieces, and only the newline shows that it is complete: "1"
        // from a later "12" would otherwise be taken for display 1.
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

QString ClassOfTwo::prepare()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("needs an X server");
    if (!net.create())
        return QStringLiteral("network namespaces could not be made here (needs root and ip netns); the two "
                              "copies of the program must not talk over the machine's own network");
    if (!teacherScreen.start(teacherScreenSize()) || !studentScreen.start(studentScreenSize()))
        return QStringLiteral("the X servers of the two screens did not start");
    // The numbers are known only once the servers run, and the programs must have them before
    // startTeacher and joinStudent start them.
    teacher.setDisplay(teacherScreen.display);
    student.setDisplay(studentScreen.display);
    return QString();
}

bool ClassOfTwo::startTeacher()
{
    if (!teacher.start(QStringLiteral("ip"), {"netns", "exec", net.teacher, m_program, "--name", "Tess",
                                              "--class", "5A", "--pwd", "1234"}))
        return false;
    // The board window, not the splash that shares the start of its title.
    board = teacher.windowOf(QStringLiteral("^Lumora Teacher \\("));
    return !board.isEmpty() && teacher.waitForLog(QStringLiteral("Opening class: \"5A\""));
}

bool ClassOfTwo::joinStudent()
{
    if (!student.start(QStringLiteral("ip"),
                       {"netns", "exec", net.student, m_program, "--action", "widgetTool", "studentPanel"}))
        return false;
    panel = student.windowOf(QStringLiteral("Student panel"));
    // The student has to have found the teacher over the network before the password is typed. It
    // is the one startTeacher passed with --pwd.
    if (panel.isEmpty() || !student.waitForLog(QStringLiteral("New teacher:")) ||
        !student.typeTo(panel, QStringLiteral("1234"), 50) ||
        !student.keyTo(panel, {QStringLiteral("Return")}))
        return false;
    // The teacher's acknowledgement is awaited before the student's own line. If it does not come,
    // the end of the student's log is printed, as the cause may lie on that side.
    if (!teacher.waitForLog(QStringLiteral("Sending class join acknowledgement to:"))) {
        qWarning().noquote() << "The student's log ends:" << student.logText().right(8000);
        return false;
    }
    return student.waitForLog(QStringLiteral("joined the class"));
}
