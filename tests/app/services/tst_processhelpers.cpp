// Ending the running copies of a program by its file, flicking scroll areas and leaving the
// process with a code.
#include "app/services/processhelpers.h"
#include "isolatedfolders.h"

#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QScroller>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// A copy of sleep under a name of its own, so that only the test's processes match.
QString copyOfSleep(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    return path;
}

// The caller owns the process. QProcess kills a child that still runs when it is destroyed, so a
// check that fails early leaves no sleeper behind.
std::unique_ptr<QProcess> start(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->start(program, arguments);
    process->waitForStarted(5000);
    return process;
}
} // namespace

// The process tests start copies of sleep from a temporary folder, call killProcessByPath() and
// then look at both the processes and the log. Processes are told apart by the path of their
// executable, which is why each test makes its own copy. The last test checks the scroller that
// enableKineticScrolling() sets up on a list's viewport.
class TstProcessHelpers : public QObject
{
    Q_OBJECT

private slots:
    void everyCopyOfTheProgramEnds();
    void copyThatIgnoresTerminationIsKilled();
    void otherProgramsAndRelativePathsAreHandled();
    void kineticScrollingFlicksWithoutBounce();
};

void TstProcessHelpers::everyCopyOfTheProgramEnds()
{
    // Declared before the processes and so destroyed after them: the folder goes only once its
    // programs have ended.
    QTemporaryDir dir;
    const QString encoder = copyOfSleep(dir, QStringLiteral("encoder"));
    auto first = start(encoder, {QStringLiteral("60")});
    auto second = start(encoder, {QStringLiteral("60")});
    // The same program under another file stays.
    auto other = start(copyOfSleep(dir, QStringLiteral("other")), {QStringLiteral("60")});
    QCOMPARE(first->state(), QProcess::Running);
    // Kept now, because processId() returns 0 once the process has finished.
    const qint64 firstPid = first->processId();

    MessageCapture log;
    killProcessByPath(encoder);
    QVERIFY(first->waitForFinished(5000));
    QVERIFY(second->waitForFinished(5000));
    // The contents of the two files are the same, so only the path can have spared this one.
    QCOMPARE(other->state(), QProcess::Running);
    QVERIFY(log.contains(QStringLiteral("Cleaning up process ") + encoder));
    QVERIFY(log.contains(QStringLiteral("Executing query: ")));
    // Two processes ended, but the result is logged once for the whole call.
    QCOMPARE(log.count(QStringLiteral("WMIC Result:")), 1);
    QVERIFY(log.contains(QStringLiteral("%1: terminated").arg(firstPid)));
    other->kill();
    other->waitForFinished();
}

void TstProcessHelpers::copyThatIgnoresTerminationIsKilled()
{
    QTemporaryDir dir;
    const QString encoder = copyOfSleep(dir, QStringLiteral("stubborn"));
    // exec keeps the ignored SIGTERM; the process's executable is the copy.
    auto process = start(QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"), QStringLiteral("trap '' TERM; exec '%1' 60").arg(encoder)});
    // Until the exec has happened, /proc shows the shell as the executable, and
    // killProcessByPath() would find no process for the copy.
    QTRY_COMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process->processId())), encoder);
    const qint64 pid = process->processId();
    MessageCapture log;
    QElapsedTimer clock;
    clock.start();
    killProcessByPath(encoder);
    QVERIFY(process->waitForFinished(5000));
    // On Unix CrashExit means that a signal ended the process. With SIGTERM ignored, that is the
    // kill and not the normal end of sleep.
    QCOMPARE(process->exitStatus(), QProcess::CrashExit);
    // The wait for a polite end must be short: sleep would go on for 60 seconds by itself.
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(log.contains(QStringLiteral("%1: killed").arg(pid)));
}

void TstProcessHelpers::otherProgramsAndRelativePathsAreHandled()
{
    QTemporaryDir dir;
    const QString encoder = copyOfSleep(dir, QStringLiteral("relative"));
    auto process = start(encoder, {QStringLiteral("60")});
    const QString before = QDir::currentPath();
    // The bare name "relative" names the copy only while its folder is the current one. The old
    // folder is set again before the check, since a failing QVERIFY would leave the function and
    // the later tests in the wrong place.
    QDir::setCurrent(dir.path());
    killProcessByPath(QStringLiteral("relative"));
    QDir::setCurrent(before);
    QVERIFY(process->waitForFinished(5000));

    MessageCapture log;
    killProcessByPath(dir.path() + QStringLiteral("/none-such"));
    // A path that no process runs from is a normal case and is reported in the log.
    QVERIFY(log.contains(QStringLiteral("WMIC Result: no such process")));
    // The test program itself is never a target.
    killProcessByPath(QCoreApplication::applicationFilePath());
    QVERIFY(log.contains(QStringLiteral("WMIC Result: no such process")));
}

void TstProcessHelpers::kineticScrollingFlicksWithoutBounce()
{
    QListWidget list;
    // Asked with hasScroller(), because QScroller::scroller() would itself create a scroller and
    // hide whether the call below did.
    QVERIFY(!QScroller::hasScroller(list.viewport()));
    enableKineticScrolling(list.viewport());
    QVERIFY(QScroller::hasScroller(list.viewport()));
    const QScrollerProperties properties = QScroller::scroller(list.viewport())->scrollerProperties();
    // With both factors at zero and the policy off in both directions, the content stops at its
    // edge instead of being pulled past it.
    QCOMPARE(properties.scrollMetric(QScrollerProperties::OvershootDragDistanceFactor).toDouble(), 0.0);
    QCOMPARE(properties.scrollMetric(QScrollerProperties::OvershootScrollDistanceFactor).toDouble(), 0.0);
    for (auto metric :
         {QScrollerProperties::HorizontalOvershootPolicy, QScrollerProperties::VerticalOvershootPolicy})
        QCOMPARE(properties.scrollMetric(metric).value<QScrollerProperties::OvershootPolicy>(),
                 QScrollerProperties::OvershootAlwaysOff);
    // Zero would mean that no gesture starts the scroller, and the list would have one without
    // reacting to touch or mouse.
    QVERIFY(QScroller::grabbedGesture(list.viewport()) != Qt::GestureType(0));
    // A null target must be accepted; getting past this call is the whole check.
    enableKineticScrolling(nullptr);
}

QTEST_MAIN(TstProcessHelpers)
#include "tst_processhelpers.moc"
