// The crash handler: a fatal signal leaves "Crash detected", a backtrace between its marks
// and the end of the process in the log. Each case crashes a copy of this program.
#include "app/mainwindow/crashhandler.h"
#include "app/settings/logger.h"
#include "isolatedfolders.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {
// Set only for the copy that is to crash: its presence turns the run into a crash, and its value
// names the kind.
const char *const modeVariable = "LUMORA_CRASH_MODE";
// The date and time that open a log line, to the second, with the colon and space after them.
const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}: "));

// Volatile keeps the compiler from working out 7 / 0 itself, so the division happens at run time
// and raises SIGFPE.
volatile int s_zero = 0;
volatile int s_seven = 7;

// Declared ahead because the pointer below takes its address before the definition.
int recurse(int depth, int *target);
// Called through a volatile pointer, so that the compiler keeps one frame per level.
int (*volatile s_recurse)(int, int *) = recurse;

// Adding depth after the call returns keeps it from being a tail call, so each level holds its own
// frame. A start at 100 gives 101 levels, from 100 down to 0.
int recurse(int depth, int *target)
{
    if (depth == 0) {
        *target = 1; // the crash, deep in the stack
        return 0;
    }
    return s_recurse(depth - 1, target) + depth;
}

// Runs in the copy: opens the log as the program does, installs the handler, crashes.
[[noreturn]] void crashAsAsked(const QString &mode)
{
    // The suffix is independent of the kind of crash: "segv-nolog" adds --no-log here and still
    // matches "segv" below.
    QStringList arguments{QCoreApplication::applicationFilePath()};
    if (mode.endsWith(QLatin1String("-nolog")))
        arguments << QStringLiteral("--no-log");
    Logger::instance()->open(arguments);
    qDebug() << "before the crash";
    CrashHandler *handler = CrashHandler::instance();
    // The note is a file because the parent process can see nothing else of a signal emitted in
    // the copy.
    QObject::connect(handler, &CrashHandler::crashDetected,
                     []() { writeFile(qEnvironmentVariable("LUMORA_CRASH_NOTICE"), "told"); });
    if (mode.startsWith(QLatin1String("segv"))) {
        // The volatile target keeps the compiler from dropping a write whose result is never used.
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    } else if (mode == QLatin1String("deep")) {
        // The null target is carried down through all the levels and written to only at depth 0.
        recurse(100, nullptr);
    } else if (mode == QLatin1String("fpe")) {
        qDebug() << s_seven / s_zero;
    } else if (mode == QLatin1String("abort")) {
        // qFatal logs its message and then aborts, which raises SIGABRT.
        qFatal("a broken promise");
    } else if (mode == QLatin1String("kill")) {
        ::kill(::getpid(), SIGSEGV);
    }
    ::_exit(99);
}

// What the parent learns about one crashed copy. An exitCode of -1 stands for a copy that was
// ended by a signal or had to be killed, so it can never pass for 128 plus a signal number.
struct Crash
{
    int exitCode = -1;
    QString log;
    bool told = false;
    QStringList backtrace; // the lines between the marks
};
} // namespace

// The program plays two parts. The parent starts a copy of itself through crash() with the mode in
// the environment; the copy enters crashLeavesItsReportInTheLog, finds the mode and crashes there.
// All the checks are made in the parent, on the exit code, the log and the note file.
class TstCrashHandler : public QObject
{
    Q_OBJECT

private slots:
    void crashLeavesItsReportInTheLog_data();
    void crashLeavesItsReportInTheLog();
    void backtraceStopsAtSixtyTwoFrames();
    void logLevelZeroLeavesNoTrace();

private:
    Crash crash(const QString &mode);
};

// Each call uses fresh folders, so the log and the note read at the end can only come from this
// copy.
Crash TstCrashHandler::crash(const QString &mode)
{
    IsolatedFolders folders;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(modeVariable), mode);
    environment.insert(QStringLiteral("HOME"), folders.path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.path(QStringLiteral("config")));
    environment.insert(QStringLiteral("TMPDIR"), folders.path(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("oxalDocumentLocation"), folders.documents());
    environment.insert(QStringLiteral("LUMORA_CRASH_NOTICE"), folders.path(QStringLiteral("told")));
    child.setProcessEnvironment(environment);
    // The argument makes Qt Test run just this one slot in the copy. It is the entry for every
    // mode, also for those the other tests ask for.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("crashLeavesItsReportInTheLog")});
    Crash result;
    // A copy that hangs is killed after 30 seconds; its exit status is then not normal and the
    // code below becomes -1.
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
    }
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.log = QString::fromUtf8(readFile(folders.settingsFolder() + QStringLiteral("iwb-current.log")));
    result.told = QFileInfo::exists(folders.path(QStringLiteral("told")));
    const QStringList lines = result.log.split(QLatin1Char('\n'));
    bool inside = false;
    // The end mark is tested before a line is taken and the begin mark after it, so neither mark
    // gets into the backtrace.
    for (const QString &line : lines) {
        if (line.endsWith(QLatin1String(": .Backtrace end")))
            inside = false;
        if (inside)
            result.backtrace << line;
        if (line.endsWith(QLatin1String(": .Backtrace begin")))
            inside = true;
    }
    return result;
}

void TstCrashHandler::crashLeavesItsReportInTheLog_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal");
    // The second value is the signal expected to end the copy. SIGSEGV, for example, is 11 on
    // Linux, which makes the exit code 139.
    QTest::newRow("an access violation") << "segv" << int(SIGSEGV);
    QTest::newRow("a division by zero") << "fpe" << int(SIGFPE);
    QTest::newRow("an abort after a fatal message") << "abort" << int(SIGABRT);
    QTest::newRow("a segmentation signal sent from outside") << "kill" << int(SIGSEGV);
}

void TstCrashHandler::crashLeavesItsReportInTheLog()
{
    // In the copy this call does not return, so the checks below run only in the parent.
    const QString asked = qEnvironmentVariable(modeVariable);
    if (!asked.isEmpty())
        crashAsAsked(asked);
    QFETCH(QString, mode);
    QFETCH(int, signal);
    const Crash result = crash(mode);
    // A normal exit with 128 + signal: the process leaves by itself with the code a shell would
    // show for that signal. A crash that failed to happen would give 99.
    QCOMPARE(result.exitCode, 128 + signal);
    QVERIFY(result.told);
    const QStringList lines = result.log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int before = lines.indexOf(QRegularExpression(QStringLiteral(".*: before the crash$")));
    const int detected = lines.indexOf(QRegularExpression(QStringLiteral(".*: Crash detected$")));
    const int begin = lines.indexOf(QRegularExpression(QStringLiteral(".*: \\.Backtrace begin$")));
    const int end = lines.indexOf(QRegularExpression(QStringLiteral(".*: \\.Backtrace end$")));
    // The begin mark follows "Crash detected" directly, and end > begin + 1 asks for at least one
    // frame between the marks.
    QVERIFY2(before >= 0 && detected > before && begin == detected + 1 && end > begin + 1,
             qPrintable(result.log));
    // Nothing may be logged after the end mark. The empty piece behind the last line break was
    // dropped by the split.
    QCOMPARE(end, lines.size() - 1);
    for (int i = detected; i <= end; ++i)
        QVERIFY2(stamp.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
    // Frames with their module and, where the module exports it, the symbol.
    QVERIFY(!result.backtrace.isEmpty());
    for (const QString &frame : result.backtrace)
        QVERIFY2(frame.contains(QLatin1String(": \t")) && frame.contains(QLatin1String("[0x")),
                 qPrintable(frame));
    // At least one libc frame must name a function: "(abort+0x" would match, while "(+0x", an
    // offset without a name, would not.
    QVERIFY2(result.log.contains(QRegularExpression(QStringLiteral("libc\\.so[^\\n]*\\([_a-z]+\\+0x"))),
             qPrintable(result.log));
}

void TstCrashHandler::backtraceStopsAtSixtyTwoFrames()
{
    const Crash result = crash(QStringLiteral("deep"));
    QCOMPARE(result.exitCode, 128 + SIGSEGV);
    // The recursion alone puts 101 frames on the stack, so exactly 62 shows the limit at work and
    // not a short stack.
    QCOMPARE(result.backtrace.size(), 62);
    // The first frame is where the program crashed, not the handler.
    QVERIFY2(!result.backtrace.first().contains(QLatin1String("crashsignals")),
             qPrintable(result.backtrace.first()));
    QVERIFY2(!result.backtrace.first().contains(QLatin1String("liblumora")),
             qPrintable(result.backtrace.first()));
}

void TstCrashHandler::logLevelZeroLeavesNoTrace()
{
    const Crash result = crash(QStringLiteral("segv-nolog"));
    QCOMPARE(result.exitCode, 128 + SIGSEGV);
    // The log file itself is still opened and states its level; it is the report that must be
    // missing. The exit code is the same as with logging.
    QVERIFY(result.log.contains(QLatin1String("Log level: 0")));
    QVERIFY(!result.log.contains(QLatin1String("Crash detected")));
    QVERIFY(!result.log.contains(QLatin1String("Backtrace")));
}

QTEST_MAIN(TstCrashHandler)
#include "tst_crashhandler.moc"
