// The shell services of the real program: the single-instance guard, the crash report, the
// command-line secrets and the temporary-space check at the first show.
#include "isolatedfolders.h"
#include "programcase.h"

#include <QLocalServer>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Three tests share this text. It is written before the program starts, as the guard setting must
// be in place by then.
const QByteArray guardOn("[General]\nsingleAppInstance=true\n");

// The name ends in the numeric user id, so user 1000 gets tmp/Kestrovi-1000 inside the run's own
// folder. It has to match the name the program listens under, or the tests that wait for this file
// would time out.
QString socketPath(const ProgramCase &run)
{
    return run.path(QStringLiteral("tmp/Kestrovi-%1").arg(::getuid()));
}

// A process of another user that listens under this user's socket name; -1 when this
// machine lets us make none.
pid_t listenAsAnotherUser(const QString &path)
{
    // The child reports through this pipe whether its socket is ready, so the parent need not
    // guess how long to wait.
    int ready[2];
    // Only root may change to another user id, so any other user gets -1 and the caller skips its
    // test.
    if (::getuid() != 0 || ::pipe(ready) != 0)
        return -1;
    // The conversion allocates memory, so it is done before the fork. The child then only reads
    // the finished bytes.
    const QByteArray name = path.toLocal8Bit();
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here: the child of a threaded program.
        char ok = 0;
        // The group is changed first, because after setuid() the child no longer has the right to
        // change it.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            // The structure starts zeroed and the copy leaves out the last byte of the path, so
            // the path always ends in a zero.
            struct sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            ::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
            // The steps run in order and stop at the first failure. chmod() undoes what the umask
            // took away, as connecting to a Unix socket on Linux needs write permission on its
            // file. ok becomes 1 only once the socket is listening.
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                ::chmod(name.constData(), 0777) == 0 && ::listen(fd, 8) == 0)
                ok = 1;
        }
        // The byte is sent on failure too, so the parent learns of it at once. _exit() leaves
        // without running the exit handlers inherited from the test program. After a success the
        // child sleeps until the caller kills it.
        if (::write(ready[1], &ok, 1) != 1 || !ok)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    // With the parent's write end closed, a child that dies early makes read() return 0 instead of
    // blocking for ever. Both that and a zero byte count as failure.
    const bool answered = ::read(ready[0], &ok, 1) == 1 && ok;
    ::close(ready[0]);
    // After a failed fork child is -1, and kill(-1) would signal every process within reach. The
    // test for a positive id prevents that, and the function then returns the -1 below.
    if (!answered && child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    // The caller now owns the process and must both kill it and wait for it.
    return child;
}
} // namespace

// Each test drives the real program as a separate process through a ProgramCase of its own. The
// pattern is to write the settings first, start the program, wait for its window, and then judge
// it by its log, error output, exit code and socket file.
class TstShellProgram : public QObject
{
    Q_OBJECT

private slots:
    void guardOffLetsCopiesRunSideBySide();
    void guardOnRefusesTheSecondCopyOnly();
    void copyThatCrashedLeavesNoBlockingSocket();
    void anotherUsersCopyNeverBlocks();
    void segmentationSignalLeavesABacktraceInTheLog();
    void passwordsOfTheCommandLineNeverReachTheLog_data();
    void passwordsOfTheCommandLineNeverReachTheLog();
    void themeWithoutIconsIsResetAfterTheFirstShow();
    void lowTemporarySpaceIsReportedAfterTheFirstShow_data();
    void lowTemporarySpaceIsReportedAfterTheFirstShow();
};

void TstShellProgram::guardOffLetsCopiesRunSideBySide()
{
    ProgramCase run;
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"), "[General]\nsingleAppInstance=false\n");
    QProcess *first = run.start({});
    run.waitForShownWindow(first);
    QProcess *second = run.start({});
    // The first copy has already shown its window, so the wait names copy 2, as does the log read
    // below.
    run.waitForShownWindow(second, 2);
    QVERIFY(run.logOfCopy(2).contains(QStringLiteral("Application shown in ms:")));
    QCOMPARE(second->state(), QProcess::Running);
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(!QFileInfo::exists(socketPath(run))); // nobody listens
    // Both copies are asked to end before either is waited for. Exit code 0 then shows that each
    // one closed in an orderly way.
    second->terminate();
    first->terminate();
    const Result secondResult = ProgramCase::finish(second);
    const Result firstResult = ProgramCase::finish(first);
    QCOMPARE(secondResult.exitCode, 0);
    QCOMPARE(firstResult.exitCode, 0);
    QVERIFY(!secondResult.errors.contains("Another instance"));
}

void TstShellProgram::guardOnRefusesTheSecondCopyOnly()
{
    ProgramCase run;
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"), guardOn);
    QProcess *first = run.start({});
    run.waitForShownWindow(first);
    // The socket may appear later than the window, so the second copy is started only once the
    // file is there. Started earlier, it could find nobody listening.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath(run)), 20000);
    // Only this user may connect.
    QCOMPARE(QFileInfo(socketPath(run)).permissions() & (QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // The refused copy has to end by itself, as nothing here asks it to close.
    const Result second = run.runToEnd({});
    QCOMPARE(second.exitCode, 1);
    QVERIFY(second.errors.contains("Another instance of Sorvel or Lumora or Lumora Teacher is already "
                                   "running.\nPlease close the app and try again."));
    QCOMPARE(first->state(), QProcess::Running);
    first->terminate();
    QCOMPARE(ProgramCase::finish(first).exitCode, 0);

    // Once the first has ended, a new copy starts as if alone.
    QCOMPARE(run.runAndClose().exitCode, 0);
}

void TstShellProgram::copyThatCrashedLeavesNoBlockingSocket()
{
    ProgramCase run;
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"), guardOn);
    QProcess *first = run.start({});
    run.waitForShownWindow(first);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath(run)), 20000);
    first->kill(); // no chance to remove its socket
    ProgramCase::finish(first);
    // The leftover file is the precondition of this test: without it the next start would meet no
    // stale socket at all.
    QVERIFY(QFileInfo::exists(socketPath(run)));

    QFile::remove(run.settingsFolder() +
                  QStringLiteral("iwb-current.log")); // so the next first show is its own
    QProcess *next = run.start({});
    run.waitForShownWindow(next);
    QCOMPARE(next->state(), QProcess::Running);
    // It listens in place of the dead one.
    QCOMPARE(run.runToEnd({}).exitCode, 1);
    next->terminate();
    QCOMPARE(ProgramCase::finish(next).exitCode, 0);
}

void TstShellProgram::anotherUsersCopyNeverBlocks()
{
    ProgramCase run;
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"), guardOn);
    // The other user must reach the temporary folder to make its socket there.
    for (QString folder = run.path(QStringLiteral("tmp"));
         folder.startsWith(IsolatedFolders::systemTemp() + '/'); folder = QFileInfo(folder).absolutePath())
        QFile::setPermissions(folder, QFile::Permissions(0x7777));
    // The foreign listener must hold the name before the program starts, so that the program finds
    // it taken.
    const pid_t other = listenAsAnotherUser(socketPath(run));
    if (other < 0)
        QSKIP("needs root to run a process as another user");
    const Result result = run.runAndClose();
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    // The checks come after the child has been killed and reaped, because a failing QCOMPARE
    // returns from the function at once and would leave it running.
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!result.errors.contains("Another instance"));
    QVERIFY(run.log().contains(QStringLiteral("the instance socket is held by another user")));
}

void TstShellProgram::segmentationSignalLeavesABacktraceInTheLog()
{
    ProgramCase run;
    QProcess *process = run.start({});
    run.waitForShownWindow(process);
    QVERIFY(run.log().contains(QStringLiteral("Application shown in ms:")));
    ::kill(pid_t(process->processId()), SIGSEGV);
    const Result result = ProgramCase::finish(process);
    // A signal that simply killed the process would be reported as CrashExit. A normal exit shows
    // that the program handled it and chose its own code, which is 128 + 11 = 139 on Linux.
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 128 + SIGSEGV);
    const QStringList lines = run.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The pattern allows only a time stamp before the text and nothing after it. indexOf() gives
    // -1 when no line matches.
    const int detected = lines.indexOf(QRegularExpression(QStringLiteral("^[-0-9: ]+: Crash detected$")));
    const int begin = lines.indexOf(QRegularExpression(QStringLiteral("^[-0-9: ]+: \\.Backtrace begin$")));
    const int end = lines.indexOf(QRegularExpression(QStringLiteral("^[-0-9: ]+: \\.Backtrace end$")));
    QVERIFY2(detected > 0 && begin == detected + 1 && end > begin + 2, qPrintable(run.log()));
    // The event loop was waiting: its frames carry Qt's symbol names.
    const QString backtrace = lines.mid(begin + 1, end - begin - 1).join(QLatin1Char('\n'));
    // _ZN starts the mangled name of a nested C++ symbol, so a bare address in the library would
    // not pass.
    QVERIFY2(backtrace.contains(QStringLiteral("libQt5Core.so.5(_ZN")), qPrintable(backtrace));
    QVERIFY(backtrace.contains(QStringLiteral("lumorateacher")));
}

void TstShellProgram::passwordsOfTheCommandLineNeverReachTheLog_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The rows cover three spellings of the same options: value as the next argument, value after
    // an equals sign, and value attached to a short option. Each has to be hidden from the log
    // separately, since the secret sits in a different place.
    QTest::newRow("values after their options") << QStringList{"-n",
                                                               "Alice",
                                                               "-c",
                                                               "5A",
                                                               "-p",
                                                               "class-secret-1",
                                                               "--proxy-address",
                                                               "127.0.0.1",
                                                               "--proxy-port",
                                                               "3128",
                                                               "--proxy-username",
                                                               "bob",
                                                               "--proxy-password",
                                                               "proxy-secret-1"};
    QTest::newRow("values joined to their options")
        << QStringList{"--name=Alice", "--class=5A", "--pwd=class-secret-1", "--proxy-address=127.0.0.1",
                       "--proxy-password=proxy-secret-1"};
    QTest::newRow("compacted short options") << QStringList{"-nAlice", "-c5A", "-pclass-secret-1"};
}

void TstShellProgram::passwordsOfTheCommandLineNeverReachTheLog()
{
    QFETCH(QStringList, arguments);
    ProgramCase run;
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nproxyAddress=stored.proxy\nproxyPort=8080\n");
    const Result result = run.runAndClose(arguments);
    QCOMPARE(result.exitCode, 0);
    const QString log = run.log();
    // The name proves that the arguments do reach the log. Without it, the missing passwords below
    // would prove nothing.
    QVERIFY(log.contains(QStringLiteral("Alice")));
    QVERIFY2(!log.contains(QStringLiteral("class-secret")), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("proxy-secret")), qPrintable(log));
    // The raw bytes are searched, so a password stored under any key in readable form would be
    // found.
    const QByteArray stored = readFile(run.settingsFolder() + QStringLiteral("settings.data"));
    QVERIFY(!stored.contains("secret"));
    // Command-line proxy values serve this run only.
    QSettings settings(run.settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("proxyAddress")).toString(), QStringLiteral("stored.proxy"));
    QCOMPARE(settings.value(QStringLiteral("proxyPort")).toString(), QStringLiteral("8080"));
}

void TstShellProgram::themeWithoutIconsIsResetAfterTheFirstShow()
{
    ProgramCase run;
    const QString theme = run.settingsFolder() + QStringLiteral("theme.xml");
    // QFile::copy() does not create missing folders, so the settings folder is made first.
    QDir().mkpath(run.settingsFolder());
    QVERIFY(QFile::copy(QStringLiteral(TESTS_SOURCE_DIR "/app/settings/data/theme-no-icons.xml"), theme));
    // The settings name the copy, so the reset rewrites that and leaves the test data in the
    // source tree as it was.
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nthemeXml=" + theme.toUtf8() + "\n");
    QProcess *process = run.start({});
    run.waitForShownWindow(process);
    QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(QStringLiteral("Theme was reset to default settings.")),
                             5000);
    process->terminate();
    QCOMPARE(ProgramCase::finish(process).exitCode, 0);
    // The theme is read only after the program has ended, when nothing can still be writing it.
    QVERIFY(readFile(theme).contains("Icons"));
}

void TstShellProgram::lowTemporarySpaceIsReportedAfterTheFirstShow_data()
{
    QTest::addColumn<int>("usedKiB");
    QTest::addColumn<QString>("reported"); // empty for no message
    // The pair sits on both sides of the limit. With nothing used, 50 MiB stay free and no message
    // comes; 1024 KiB used leaves 49 MiB, which must be reported as 49.
    QTest::newRow("50 MiB free gives no message") << 0 << QString();
    QTest::newRow("49 MiB free gives the message with 49") << 1024 << "49";
}

void TstShellProgram::lowTemporarySpaceIsReportedAfterTheFirstShow()
{
    QFETCH(int, usedKiB);
    QFETCH(QString, reported);
    // A trial run of unshare shows whether a mount namespace can be made here. A missing command
    // also gives a non-zero result, so the test is skipped then too.
    if (::getuid() != 0 ||
        QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
        QSKIP("needs a mount namespace of its own (root, and a system that allows it)");
    ProgramCase run;
    // A restore file that is not there: its check logs that, and the space check logs what it found.
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nautoSaveFilePath=" + run.path(QStringLiteral("none.sorvel")).toUtf8() + "\n");
    // The temporary folder is a 50 MiB drive of the program's own mount namespace.
    run.setLauncher(
        {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("mount --make-rprivate / && mount -t tmpfs -o size=50m lumora-test \"$TMPDIR\" "
                        "&& head -c %1 /dev/zero > \"$TMPDIR/used\" && exec \"$0\" \"$@\"")
             .arg(usedKiB * 1024)});
    // The launcher's shell makes the mounts private first, so the small drive stays out of the
    // rest of the system. It fills the drive with usedKiB * 1024 bytes, 1048576 for the second
    // row, and then becomes the program through exec. terminate() below therefore reaches the
    // program and not a shell around it.
    QProcess *process = run.start({});
    run.waitForShownWindow(process);
    QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(QStringLiteral("Info: auto save file don't exists")), 20000);
    // This line is expected in both rows, so waiting for it makes sure the check has run. Only
    // then does a missing message mean that there was enough space.
    QTRY_VERIFY_WITH_TIMEOUT(
        run.log().contains(QStringLiteral("MainWindow: free space of the temporary folder")), 20000);
    process->terminate();
    QCOMPARE(ProgramCase::finish(process).exitCode, 0);
    // The log is taken once, after the program has ended, so all checks below see the same
    // complete text.
    const QString log = run.log();
    QVERIFY(log.contains(QStringLiteral("Application shown in ms:")));
    const QString message =
        QStringLiteral("Current temp location is low on space.Some feature may not work.\n"
                       "Consider freeing additional space.\nCurrent available free space ");
    // An empty value stands for the row without a message. For the other row the number is part of
    // the search, so the text must go on with "49 MB".
    if (reported.isEmpty())
        QVERIFY2(!log.contains(message), qPrintable(log));
    else
        QVERIFY2(log.contains(message + reported + QStringLiteral(" MB")), qPrintable(log));
}

QTEST_MAIN(TstShellProgram)
#include "tst_shellprogram.moc"
