// The application log: its level from the arguments, the header, the lines, rotation,
// several threads at once and the shortening of protocol messages.
#include "app/settings/logger.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QRegularExpression>
#include <QThread>
#include <QtTest>

// All tests drive the one Logger instance. A typical test opens a log, writes to it, then opens
// another so that the first is closed and becomes the previous log, which is what gets read. The
// level stays as the last open() set it, so a test that depends on the level opens its own log
// first.
class TstLogger : public QObject
{
    Q_OBJECT

private slots:
    void exitWithCodeEndsWithTheCode();
    // Qt Test calls this before any test function, wherever it is declared, so it also runs in the
    // child process started by exitWithCodeEndsWithTheCode().
    void initTestCase();
    void earlyMessagesFollowTheHeader();
    void levelFromArguments_data();
    void levelFromArguments();
    void headerIdentifiesTheRunAndHidesPasswords();
    void linesAreTimeStampedAndFilteredByLevel_data();
    void linesAreTimeStampedAndFilteredByLevel();
    void previousRunIsKeptAndTheOneBeforeDropped();
    void linesFromSeveralThreadsAreWrittenWhole();
    void shortenForLog_data();
    void shortenForLog();
    void verboseLevelKeepsProtocolMessages();
    void scopeTimerLogsItsLabelAndTime();
    void nothingIsWrittenAfterClose();

private:
    // The file name is appended directly, so settingsFolder() has to end with a separator.
    QString current() const { return m_folders.settingsFolder() + QStringLiteral("iwb-current.log"); }
    QString previous() const { return m_folders.settingsFolder() + QStringLiteral("iwb-previous.log"); }
    // Closes the log file (flushing it) without removing the handler, and reads it.
    QString reopenAndRead(const QStringList &nextArguments);

    IsolatedFolders m_folders;
};

void TstLogger::initTestCase()
{
    m_folders.apply();
    Logger::instance(); // installed before the log is opened, as at start-up
    // No log file is open yet, so the message has to be kept until one is.
    // earlyMessagesFollowTheHeader() looks for it in the first log opened, so no test placed
    // before that one may open a log.
    qDebug() << "an early message";
}

QString TstLogger::reopenAndRead(const QStringList &nextArguments)
{
    // The arguments belong to the new, current log and do not affect the text returned.
    Logger::instance()->open(nextArguments); // rotates: the text we want is now the previous log
    return QString::fromUtf8(readFile(previous()));
}

void TstLogger::earlyMessagesFollowTheHeader()
{
    Logger::instance()->open({QStringLiteral("/usr/bin/lumorateacher")});
    const QString text = reopenAndRead({QStringLiteral("prog")});
    const int header = text.indexOf(QStringLiteral("Using paths:"));
    QVERIFY(header > 0);
    // The text searched for starts with the colon that follows the time stamp, so the early
    // message must be written as an ordinary log line.
    QVERIFY(text.indexOf(QStringLiteral(": an early message\n")) > header);
    // The settings store's own report on its files, logged while the log was being opened.
    QVERIFY(text.indexOf(QStringLiteral("Info: custom path file don't exists at:")) > header);
}

void TstLogger::levelFromArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("level");
    QTest::newRow("no arguments") << QStringList{"prog"} << 1;
    // --no-log gives 0 even when a --log value stands before it.
    QTest::newRow("no-log wins over log=2") << QStringList{"prog", "--log=2", "--no-log"} << 0;
    QTest::newRow("log=2 is verbose") << QStringList{"prog", "--log=2"} << 2;
    // In base 16, "10" is 1 * 16 + 0 = 16. The value is passed on as it is, not limited to the
    // named levels.
    QTest::newRow("log=10 is read in base 16") << QStringList{"prog", "--log=10"} << 16;
    QTest::newRow("log=a is ten") << QStringList{"prog", "--log=a"} << 10;
    // "zz" has no hexadecimal digit, so parsing fails and the default of 1 is used; an empty value
    // ends the same way.
    QTest::newRow("not a number is the default") << QStringList{"prog", "--log=zz"} << 1;
    QTest::newRow("an empty value is the default") << QStringList{"prog", "--log="} << 1;
    QTest::newRow("the first log argument counts") << QStringList{"prog", "--log=0", "--log=2"} << 0;
    QTest::newRow("no-log is case sensitive") << QStringList{"prog", "--No-Log"} << 1;
}

void TstLogger::levelFromArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, level);
    QCOMPARE(Logger::levelFromArguments(arguments), level);
}

void TstLogger::headerIdentifiesTheRunAndHidesPasswords()
{
    // A password can follow its option as a separate argument, after an equals sign, or joined to
    // -p. Each form is given here, along with a user name that must stay readable.
    Logger::instance()->open({"prog", "-p", "class-secret", "--pwd=pwd-secret", "--proxy-password",
                              "proxy-secret", "-pjoined-secret", "-n", "Alice"});
    const QString text = reopenAndRead({QStringLiteral("prog")});
    // Every password above contains the word "secret", so this one search covers them all.
    QVERIFY(!text.contains(QStringLiteral("secret")));
    // The pattern follows the header line by line from the start of the text. Option names stay
    // and only the values turn to asterisks: "--pwd=pwd-secret" keeps "--pwd=". With no log
    // argument given, the level shown is the default 1.
    const QRegularExpression header(QStringLiteral(
        "^##########\\nLumoraTeacher log \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\nArguments:\\n"
        "\\tprog\\n\\t-p\\n\\t\\*+\\n\\t--pwd=\\*+\\n\\t--proxy-password\\n\\t\\*+\\n\\t-p\\*+\\n\\t-"
        "n\\n\\tAlice\\n"
        "Log level: 1 \\(Default\\)\\nApplication version: (\\S+) internal: 2\\.1\\.0\\.1901 "
        "build date: \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}\\nUsing paths:\\n\\tSettings path: (.+)\\n"
        "\\tResource path: .+\\n\\t    Save path: .+\\n"));
    const QRegularExpressionMatch match = header.match(text);
    // On failure the first 600 characters of the log are printed, enough to see where the header
    // departs from the pattern.
    QVERIFY2(match.hasMatch(), qPrintable(text.left(600)));
    // Group 2 is the settings path; group 1, the version, is matched but not compared.
    QCOMPARE(match.captured(2), m_folders.settingsFolder());
}

void TstLogger::linesAreTimeStampedAndFilteredByLevel_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("debugWritten");
    QTest::addColumn<bool>("infoWritten");
    QTest::newRow("default writes warnings but not info") << "--log=1" << true << false;
    QTest::newRow("verbose writes info too") << "--log=2" << true << true;
    // "10" is read as 16, a level without a name of its own, and it lets info through as level 2
    // does.
    QTest::newRow("an unknown level writes info too") << "--log=10" << true << true;
    QTest::newRow("no log writes only the header") << "--no-log" << false << false;
}

void TstLogger::linesAreTimeStampedAndFilteredByLevel()
{
    QFETCH(QString, argument);
    QFETCH(bool, debugWritten);
    QFETCH(bool, infoWritten);
    Logger::instance()->open({QStringLiteral("prog"), argument});
    qWarning() << "a warning line";
    qInfo() << "an info line";
    const QString text = reopenAndRead({QStringLiteral("prog")});
    // The leading line break ties the stamp to the start of a line, and the trailing one shows
    // that nothing follows the message.
    const QRegularExpression stamped(
        QStringLiteral("\\n\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}: a warning line\\n"));
    // The debugWritten column is checked with the warning line: it is written at every level here
    // except with --no-log.
    QCOMPARE(stamped.match(text).hasMatch(), debugWritten);
    QCOMPARE(text.contains(QStringLiteral("an info line")), infoWritten);
    QVERIFY(!text.contains(QStringLiteral("Warning"))); // the type is never written
    // The save path is the last line of the header, so a text ending there proves that neither
    // message was written.
    if (argument == QLatin1String("--no-log"))
        QVERIFY(text.endsWith(QStringLiteral("Save path: ") + Settings::instance()->savePath() +
                              QLatin1Char('\n')));
}

void TstLogger::previousRunIsKeptAndTheOneBeforeDropped()
{
    Logger::instance()->open({QStringLiteral("first")});
    qDebug() << "run one";
    Logger::instance()->open({QStringLiteral("second")});
    qDebug() << "run two";
    // Opening the third log moves the second to the previous file and drops the first. Only two
    // files are kept, so "run one" must be gone.
    Logger::instance()->open({QStringLiteral("third")});
    const QString before = QString::fromUtf8(readFile(previous()));
    // The header lists each argument on its own line after a tab, which identifies the run that
    // the file belongs to.
    QVERIFY(before.contains(QStringLiteral("\tsecond\n")));
    QVERIFY(before.contains(QStringLiteral("run two")));
    QVERIFY(!before.contains(QStringLiteral("run one")));
}

namespace {
class Chatty : public QThread
{
public:
    explicit Chatty(int number) : m_number(number) {}
    void run() override
    {
        // Without noquote() the string would be written in quotes and miss the pattern. The tail
        // of forty x marks the end of each line, so a line cut short or mixed with another
        // thread's cannot match.
        for (int i = 0; i < 500; ++i)
            qDebug().noquote() << QStringLiteral("thread %1 line %2 ").arg(m_number).arg(i) +
                                      QString(40, 'x');
    }

private:
    int m_number;
};
} // namespace

void TstLogger::linesFromSeveralThreadsAreWrittenWhole()
{
    Logger::instance()->open({QStringLiteral("prog")});
    QList<Chatty *> threads;
    for (int i = 0; i < 6; ++i)
        threads.append(new Chatty(i));
    // Starting the threads in a loop of their own, after all are created, lets their writing
    // overlap.
    for (Chatty *thread : threads)
        thread->start();
    for (Chatty *thread : threads) {
        // A QThread must have finished before it is deleted. Waiting for all six also ensures that
        // every line has been logged before the file is read.
        thread->wait();
        delete thread;
    }
    const QStringList lines = reopenAndRead({QStringLiteral("prog")}).split(QLatin1Char('\n'));
    // The pattern allows one digit for the thread number, enough for threads 0 to 5; more than ten
    // threads would need a wider one.
    const QRegularExpression whole(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}: thread \\d line \\d+ x{40}$"));
    int count = 0;
    for (const QString &line : lines) {
        // Header lines, and the empty piece after the last line break, are passed over.
        if (!line.contains(QStringLiteral("thread ")))
            continue;
        QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
        ++count;
    }
    // Whole lines are not enough: 6 * 500 = 3000 must arrive, so a lost line fails the test too.
    QCOMPARE(count, 6 * 500);
}

void TstLogger::shortenForLog_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shortened");
    // The shortened form always ends with an added space, even when nothing was replaced, so every
    // expected value below carries it.
    QTest::newRow("a message without attributes gains one space") << "plain"
                                                                  << "plain ";
    QTest::newRow("a path value is replaced") << "<BObject path=\"AAAABBBB\" x=\"1\"/>"
                                              << "<BObject path=<path data> x=\"1\"/> ";
    QTest::newRow("every occurrence is replaced") << "pen=\"a\" pen=\"b\""
                                                  << "pen=<pen data> pen=<pen data> ";
    // The longer name has to keep its own label; a search for pixmap that ignored case would also
    // hit its second half.
    QTest::newRow("background pixmap is not taken for pixmap")
        << "backgroundPixmap=\"q\" pixmap=\"r\""
        << "backgroundPixmap=<backgroundPixmap data> pixmap=<pixmap data> ";
    // Names are matched by their ending, with no check for where the word starts.
    QTest::newRow("a name ending in pen is shortened too") << "toppen=\"z\""
                                                           << "toppen=<pen data> ";
    // Without a closing quote there is no value to cut out, so the text is kept.
    QTest::newRow("an unclosed value stays") << "image=\"abc"
                                             << "image=\"abc ";
}

void TstLogger::shortenForLog()
{
    QFETCH(QString, message);
    QFETCH(QString, shortened);
    // Shortening depends on the level, so the default is set here in case an earlier test left
    // another.
    Logger::instance()->open({QStringLiteral("prog")});
    QCOMPARE(Logger::instance()->shortenForLog(message), shortened);
}

void TstLogger::verboseLevelKeepsProtocolMessages()
{
    Logger::instance()->open({QStringLiteral("prog"), QStringLiteral("--log=2")});
    const QString message = QStringLiteral("<BObject path=\"AAAA\"/>");
    QCOMPARE(Logger::instance()->shortenForLog(message), message);
    // Only level 2 keeps messages whole, and then without the added space. Level 3 shortens them
    // again, so the rule is "equal to 2", not "2 or more".
    Logger::instance()->open({QStringLiteral("prog"), QStringLiteral("--log=3")});
    QCOMPARE(Logger::instance()->shortenForLog(message), QStringLiteral("<BObject path=<path data>/> "));
}

void TstLogger::scopeTimerLogsItsLabelAndTime()
{
    Logger::instance()->open({QStringLiteral("prog")});
    {
        // The timer logs when it is destroyed. The inner block ends its life before the log is
        // rotated, so that its line lands in the file read below.
        ScopeTimer timer(QStringLiteral("Drawing done in "));
    }
    const QString text = reopenAndRead({QStringLiteral("prog")});
    // Two spaces come before the number: the one that ends the label and one separating it from
    // the time.
    QVERIFY(QRegularExpression(QStringLiteral(": Drawing done in  \\d+\\n")).match(text).hasMatch());
}

void TstLogger::nothingIsWrittenAfterClose()
{
    Logger::instance()->open({QStringLiteral("prog")});
    qDebug() << "before close";
    Logger::instance()->close();
    qDebug() << "after close";
    // close() does not rotate, so the text is still in the current log, not the previous one.
    const QString text = QString::fromUtf8(readFile(current()));
    QVERIFY(text.contains(QStringLiteral("before close")));
    QVERIFY(!text.contains(QStringLiteral("after close")));
}

void TstLogger::exitWithCodeEndsWithTheCode()
{
    // This program again, told to leave at once with the code.
    if (qEnvironmentVariableIsSet("LUMORA_EXIT_WITH")) {
        // The child finds the variable set and leaves here. Without this branch it would go on to
        // start a child of its own, and so on without end.
        qDebug() << "leaving";
        exitWithCode(qEnvironmentVariableIntValue("LUMORA_EXIT_WITH"));
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMORA_EXIT_WITH"), QStringLiteral("3"));
    child.setProcessEnvironment(environment);
    // The test's name as argument makes the child run this one function and not the whole set.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("exitWithCodeEndsWithTheCode")});
    QVERIFY(child.waitForFinished(20000));
    // The exit code is meaningful only after a normal exit, so that is checked first. A passing Qt
    // Test run ends with 0, so 3 shows that the code given was used.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 3);
}

QTEST_MAIN(TstLogger)
#include "tst_logger.moc"
