/*
 * Runs one copy of the program as teacher and one per student, each in a network namespace and on
 * an X screen of its own, joined by a bridge in the teacher's namespace. LessonNetwork makes and
 * removes the namespaces; Lesson starts the programs and follows them by their windows and log
 * lines. The order is prepare, startTeacher with an open class, then joinStudent. A student's
 * index picks the matching entry in the names, screens, drivers, panels and namespaces, so these
 * lists have to stay equally long.
 */
#include "lessonroom.h"

#include "classroomnetwork.h"

#include <QDebug>
#include <QDir>
#include <QSettings>

#include <unistd.h>

using ClassroomNetwork::runIp;

// The process id in each name keeps test runs at the same time apart: under process 4321 the first
// student's namespace is lumora-ls0-4321.
LessonNetwork::LessonNetwork(int count) : m_tag(QString::number(::getpid()))
{
    teacher = QStringLiteral("lumora-lt") + m_tag;
    for (int i = 0; i < count; ++i)
        students.append(QStringLiteral("lumora-ls%1-").arg(i) + m_tag);
}

LessonNetwork::~LessonNetwork()
{
    // Also runs after a create() that stopped halfway: deleting a namespace that was never made
    // just makes runIp return false, which is ignored here. The virtual links go with their
    // namespaces.
    for (const QString &space : qAsConst(students))
        runIp({"netns", "del", space});
    runIp({"netns", "del", teacher});
}

bool LessonNetwork::create()
{
    // Each step needs the ones before it: the bridge lives in the namespace, and the routes need
    // br0 to be up. With multicast snooping off, the bridge floods multicast to every port instead
    // of only to those where it has learned of listeners.
    if (!runIp({"netns", "add", teacher}) ||
        !runIp({"-n", teacher, "link", "add", "br0", "type", "bridge", "mcast_snooping", "0"}) ||
        !runIp({"-n", teacher, "link", "set", "lo", "up"}) ||
        !runIp({"-n", teacher, "addr", "add", teacherAddress() + QStringLiteral("/24"), "dev", "br0"}) ||
        !runIp({"-n", teacher, "link", "set", "br0", "up"}) ||
        !runIp({"-n", teacher, "route", "add", "default", "dev", "br0"}) ||
        !runIp({"-n", teacher, "route", "add", "224.0.0.0/4", "dev", "br0"}))
        return false;
    for (int i = 0; i < students.size(); ++i) {
        if (!student(i))
            return false;
    }
    return true;
}

bool LessonNetwork::student(int index)
{
    const QString space = students.at(index);
    // Linux allows 15 characters for an interface name, hence the short prefixes: "lh0-" with a
    // seven-digit process id takes 11.
    const QString hub = QStringLiteral("lh%1-").arg(index) + m_tag;
    const QString link = QStringLiteral("lk%1-").arg(index) + m_tag;
    // Student 0 ends in .2, and index 252 would reach .254, the last host number of the /24.
    const QString address = QStringLiteral("10.219.1.%1/24").arg(index + 2);
    // The pair is made in the current namespace and then its ends are moved apart. Addresses,
    // routes and the up state come after the move, because an interface loses them when it changes
    // namespace.
    return runIp({"netns", "add", space}) &&
           runIp({"link", "add", hub, "type", "veth", "peer", "name", link}) &&
           runIp({"link", "set", hub, "netns", teacher}) && runIp({"link", "set", link, "netns", space}) &&
           runIp({"-n", teacher, "link", "set", hub, "master", "br0"}) &&
           runIp({"-n", teacher, "link", "set", hub, "up"}) &&
           runIp({"-n", space, "link", "set", "lo", "up"}) &&
           runIp({"-n", space, "addr", "add", address, "dev", link}) &&
           runIp({"-n", space, "link", "set", link, "up"}) &&
           runIp({"-n", space, "route", "add", "default", "dev", link}) &&
           runIp({"-n", space, "route", "add", "224.0.0.0/4", "dev", link});
}

bool LessonNetwork::cutStudent(int index)
{
    // Takes down only the student's end of the link; the program keeps running and is not told.
    return runIp(
        {"-n", students.at(index), "link", "set", QStringLiteral("lk%1-").arg(index) + m_tag, "down"});
}

bool LessonNetwork::mendStudent(int index)
{
    const QString space = students.at(index);
    const QString link = QStringLiteral("lk%1-").arg(index) + m_tag;
    // Taking the link down dropped its routes but not its IPv4 address, so only the routes are
    // restored. "replace" also succeeds when a route is already there, where "add" would fail.
    return runIp({"-n", space, "link", "set", link, "up"}) &&
           runIp({"-n", space, "route", "replace", "default", "dev", link}) &&
           runIp({"-n", space, "route", "replace", "224.0.0.0/4", "dev", link});
}

Lesson::Lesson(const QString &program, const QStringList &studentNames)
    : m_program(program), m_names(studentNames), m_net(studentNames.size())
{
    for (int i = 0; i < studentNames.size(); ++i) {
        m_studentScreens.append(std::make_shared<SecondScreen>());
        m_students.append(std::make_shared<ProgramDriver>());
        m_panels.append(QString());
    }
}

namespace {
bool writeSetting(ProgramDriver &driver, const QString &key, const QVariant &value)
{
    const QString folder = driver.folder(QStringLiteral("documents/LumoraTeacher"));
    QDir().mkpath(folder);
    // The format is named explicitly because the .data ending does not tell it.
    QSettings stored(QDir(folder).filePath(QStringLiteral("settings.data")), QSettings::IniFormat);
    stored.setValue(key, value);
    // Puts the value on disk before returning, so that a program started afterwards can find it
    // and status() reflects the write.
    stored.sync();
    return stored.status() == QSettings::NoError;
}
} // namespace

QString Lesson::prepare()
{
    // An empty result means ready; otherwise the text says what is lacking. The network is made
    // before any X server is started, so a machine that cannot isolate the copies stops early.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("needs an X server");
    if (!m_net.create())
        return QStringLiteral("network namespaces could not be made here (needs root and ip netns); the "
                              "copies of the program must not talk over the machine's own network");
    if (!m_teacherScreen.start(teacherScreenSize()))
        return QStringLiteral("the X server of the teacher's screen did not start");
    m_teacher.setDisplay(m_teacherScreen.display);
    for (int i = 0; i < m_students.size(); ++i) {
        if (!m_studentScreens.at(i)->start(studentScreenSize()))
            return QStringLiteral("the X server of a student's screen did not start");
        m_students.at(i)->setDisplay(m_studentScreens.at(i)->display);
        // Each under a name of its own, which the teacher's panel shows.
        writeSetting(*m_students.at(i), QStringLiteral("Lumora/defaultStudentName"), m_names.at(i));
    }
    return QString();
}

bool Lesson::setTeacherSetting(const QString &key, const QVariant &value)
{
    return writeSetting(m_teacher, key, value);
}

bool Lesson::startTeacher(bool openClass)
{
    // ip netns exec replaces itself with the program, so the process the driver started becomes
    // the program itself.
    QStringList arguments{"netns", "exec", m_net.teacher, m_program};
    if (openClass)
        arguments << "--name"
                  << "Tess"
                  << "--class"
                  << "5A"
                  << "--pwd"
                  << "1234";
    if (!m_teacher.start(QStringLiteral("ip"), arguments))
        return false;
    // The board window, not the splash that shares the start of its title. Started again after a
    // crash, the program first reads its autosave, on a machine busy with the whole suite.
    m_board = m_teacher.windowOf(QStringLiteral("^Lumora Teacher \\("), 90000);
    // Without openClass there is no class to wait for, and the board window alone counts as
    // success.
    return !m_board.isEmpty() &&
           (!openClass || m_teacher.waitForLog(QStringLiteral("Opening class: \"5A\"")));
}

bool Lesson::joinStudent(int index)
{
    ProgramDriver &driver = *m_students.at(index);
    if (!driver.start(QStringLiteral("ip"), {"netns", "exec", m_net.students.at(index), m_program, "--action",
                                             "widgetTool", "studentPanel"}))
        return false;
    // Kept for pressJoin, which sends its key to this window and so works only after this point.
    m_panels[index] = driver.windowOf(QStringLiteral("Student panel"));
    // The password is typed only once the log shows that the student has found a teacher; it has
    // to match the --pwd given in startTeacher.
    if (m_panels.at(index).isEmpty() || !driver.waitForLog(QStringLiteral("New teacher:")) ||
        !driver.typeTo(m_panels.at(index), QStringLiteral("1234"), 50))
        return false;
    // The teacher's log keeps the lines of earlier joins, so a plain search would succeed at once.
    // Counting before the key press makes the wait below look for a new line: with 2 there
    // already, it ends at 3.
    const int acknowledged =
        m_teacher.logText().count(QStringLiteral("Sending class join acknowledgement to:"));
    if (!pressJoin(index))
        return false;
    if (!QTest::qWaitFor(
            [&] {
                return m_teacher.logText().count(QStringLiteral("Sending class join acknowledgement to:")) >
                       acknowledged;
            },
            30000)) {
        qWarning().noquote() << "The student's log ends:" << driver.logText().right(8000);
        return false;
    }
    // The teacher's line shows only that the acknowledgement was sent; this one shows that the
    // student took it.
    return driver.waitForLog(QStringLiteral("joined the class"));
}

bool Lesson::pressJoin(int index)
{
    return m_students.at(index)->keyTo(m_panels.at(index), {QStringLiteral("Return")});
}
