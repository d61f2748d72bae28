/*
 * Joins two processes in separate network namespaces by a virtual cable, using the ip tool. The
 * other process calls enterOtherSide(), which announces its new namespace and waits; connectTo()
 * then creates the pair with one end in that namespace, which lets the wait finish and the
 * addresses be set. Either side stops at the first required step that fails.
 */
#include "vethpair.h"

#include "classroomnetwork.h"

#include <QElapsedTimer>
#include <QThread>

#include <net/if.h>
#include <sched.h>

#include <cstdio>

namespace VethPair {

namespace {
const QString TeacherLink = QStringLiteral("lumbench-t");
const QString OtherLink = QStringLiteral("lumbench-s");
// Set as soon as connectTo() starts, even if a later step fails; 0 before that and after
// disconnect().
qint64 otherPid = 0;

bool ip(const QStringList &arguments)
{
    return ClassroomNetwork::runIp(arguments);
}
} // namespace

QHostAddress teacher()
{
    return QHostAddress(QStringLiteral("10.77.0.1"));
}

QHostAddress other()
{
    return QHostAddress(QStringLiteral("10.77.0.2"));
}

QHostAddress student(int n)
{
    // The last byte is n + 1, so student 0 gets 1. The /16 prefix puts these addresses and the
    // teacher's in one subnet, so no gateway is needed.
    return QHostAddress(QStringLiteral("10.77.1.%1").arg(n + 1));
}

QString otherNamespacePid()
{
    return QString::number(otherPid);
}

bool enterOtherSide(int students)
{
    // A new namespace starts with its loopback down.
    if (::unshare(CLONE_NEWNET) != 0 || !ip({"link", "set", "lo", "up"}))
        return false;
    // Said only after unshare, since the teacher's side finds the namespace through this process.
    fputs("netns\n", stdout);
    fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    // Asked of the namespace itself: /sys shows the one it was mounted in.
    while (if_nametoindex(OtherLink.toLatin1().constData()) == 0) {
        if (clock.elapsed() > 20000)
            return false;
        QThread::msleep(10);
    }
    if (!ip({"addr", "add", other().toString() + QStringLiteral("/16"), "dev", OtherLink}))
        return false;
    for (int i = 0; i < students; ++i) {
        if (!ip({"addr", "add", student(i).toString() + QStringLiteral("/16"), "dev", OtherLink}))
            return false;
    }
    // The link comes up first, because the kernel refuses a route over a device that is down.
    return ip({"link", "set", OtherLink, "up"}) && ip({"route", "add", "224.0.0.0/4", "dev", OtherLink});
}

bool connectTo(qint64 pid)
{
    otherPid = pid;
    // Clears a link left from an earlier run; the result is ignored, as there is normally none.
    ip({"link", "del", TeacherLink});
    return ip({"link", "add", TeacherLink, "type", "veth", "peer", "name", OtherLink, "netns",
               QString::number(pid)}) &&
           ip({"addr", "add", teacher().toString() + QStringLiteral("/16"), "dev", TeacherLink}) &&
           ip({"link", "set", TeacherLink, "up"}) &&
           ip({"route", "replace", "224.0.0.0/4", "dev", TeacherLink, "src", teacher().toString()}) &&
           ip({"route", "replace", "broadcast", "255.255.255.255", "dev", TeacherLink, "table", "local",
               "src", teacher().toString()});
}

void disconnect()
{
    // Deleting one end of a veth pair removes the other too, along with the routes over it.
    ip({"link", "del", TeacherLink});
    ip({"route", "replace", "224.0.0.0/4", "dev", "lo", "src", "127.0.0.1"});
    ip({"route", "replace", "broadcast", "255.255.255.255", "dev", "lo", "table", "local", "src",
        "127.0.0.1"});
    otherPid = 0;
}

} // namespace VethPair
