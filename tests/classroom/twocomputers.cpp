#include "twocomputers.h"

#include "classroomnetwork.h"

#include <QElapsedTimer>

#include <unistd.h>

using ClassroomNetwork::runIp;

Namespaces::Namespaces()
{
    const QString tag = QString::number(::getpid());
    teacher = QStringLiteral("lumora-t") + tag;
    student = QStringLiteral("lumora-s") + tag;
    m_teacherLink = QStringLiteral("lt") + tag;
    m_studentLink = QStringLiteral("ls") + tag;
}

Namespaces::~Namespaces()
{
    runIp({"netns", "del", teacher});
    runIp({"netns", "del", student});
}

bool Namespaces::create()
{
    return runIp({"netns", "add", teacher}) && runIp({"netns", "add", student}) &&
           runIp({"link", "add", m_teacherLink, "type", "veth", "peer", "name", m_studentLink}) &&
           runIp({"link", "set", m_teacherLink, "netns", teacher}) &&
           runIp({"link", "set", m_studentLink, "netns", student}) &&
           side(teacher, m_teacherLink, teacherAddress()) && side(student, m_studentLink, studentAddress());
}

bool Namespaces::cutStudent()
{
    return runIp({"-n", student, "link", "set", m_studentLink, "down"});
}

bool Namespaces::side(const QString &name, const QString &link, const QString &address)
{
    return runIp({"-n", name, "link", "set", "lo", "up"}) &&
           runIp({"-n", name, "addr", "add", address + QStringLiteral("/24"), "dev", link}) &&
           runIp({"-n", name, "link", "set", link, "up"}) &&
           runIp({"-n", name, "route", "add", "default", "dev", link}) &&
           runIp({"-n", name, "route", "add", "224.0.0.0/4", "dev", link});
}

SecondScreen::~SecondScreen()
{
    m_server.terminate();
    m_server.waitForFinished(5000);
}

bool SecondScreen::start(const QSize &size)
{
    const QString screen = QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height());
    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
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
