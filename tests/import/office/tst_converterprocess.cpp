/*
 * Runs real child processes through ConverterProcess and checks the outcome by signals, exit
 * status and the list of running processes. Arguments are checked by letting printf echo them;
 * ending a run is checked with a script whose child carries a unique marker, so the test can tell
 * whether that child outlived the script. The rows cover a time limit and a stop, each judged by
 * the same checks at the end.
 */
#include "import/office/converterprocess.h"

#include "fakeconverters.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Finished = QSignalSpy;

namespace {
// QProcess::finished is overloaded in Qt 5, so the wanted signature has to be picked before a spy
// can take its address.
auto finishedSignal()
{
    return QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished);
}
} // namespace

// A converter run: its arguments reach the program exactly as given, a run past its time limit
// and a stopped run end together with what they started, and report as failed runs.
class TstConverterProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void argumentsReachProgramUnchanged_data();
    void argumentsReachProgramUnchanged();
    void endsWithWhatItStarted_data();
    void endsWithWhatItStarted();
    void missingProgramFailsToStart();

private:
    QTemporaryDir m_folder;
};

void TstConverterProcess::initTestCase()
{
    // A spy stores signal arguments as variants, which needs these two enum types registered
    // before the first spy is made.
    qRegisterMetaType<QProcess::ExitStatus>();
    qRegisterMetaType<QProcess::ProcessError>();
    QVERIFY(m_folder.isValid());
}

void TstConverterProcess::argumentsReachProgramUnchanged_data()
{
    QTest::addColumn<QString>("argument");
    QTest::newRow("spaces") << "/tmp/my lesson notes.odt";
    QTest::newRow("double quotes") << "/tmp/the \"best\" one.odt";
    QTest::newRow("single quote and ampersand") << "/tmp/it's a & b.odt";
    QTest::newRow("leading dash") << "-convert-to";
    QTest::newRow("non-ASCII letters") << "/tmp/Übung Größe ÅØ ŻÓŁW 数学.odt";
    QTest::newRow("shell characters") << "$(touch x); `id` | > <";
}

void TstConverterProcess::argumentsReachProgramUnchanged()
{
    QFETCH(QString, argument);
    ConverterProcess process;
    Finished finished(&process, finishedSignal());
    // The doubled backslash hands printf the two characters \n, which it turns into a line end
    // itself. The argument is separate from the format, so a percent sign or backslash in it would
    // be printed as it is.
    process.run(QStringLiteral("/usr/bin/printf"), {QStringLiteral("%s\\n"), argument}, QIODevice::ReadOnly);
    QVERIFY(finished.wait(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), argument + QLatin1Char('\n'));
    QVERIFY(!process.wasStopped());
    QVERIFY(!process.timedOut());
}

void TstConverterProcess::endsWithWhatItStarted_data()
{
    QTest::addColumn<bool>("byTimeLimit");
    QTest::addColumn<bool>("startNoticed"); // the event loop has seen the program start
    QTest::newRow("time limit passed") << true << true;
    QTest::newRow("stopped while running") << false << true;
    QTest::newRow("stopped before its start was noticed") << false << false;
}

void TstConverterProcess::endsWithWhatItStarted()
{
    QFETCH(bool, byTimeLimit);
    QFETCH(bool, startNoticed);
    const int marker = FakeConverters::uniqueMarker();
    const QString script = m_folder.filePath(QStringLiteral("hang-%1").arg(marker));
    QVERIFY(FakeConverters::writeHanging(script, marker));

    ConverterProcess process;
    Finished finished(&process, finishedSignal());
    QSignalSpy errors(&process, &QProcess::errorOccurred);
    QSignalSpy started(&process, &QProcess::started);
    // The limit must be set before the run. It also has to leave time for the child to be seen
    // below, as the wait for the end starts after that.
    if (byTimeLimit)
        process.setTimeLimit(300);
    process.run(script, {}, QIODevice::ReadOnly);
    if (startNoticed) {
        QVERIFY(started.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(FakeConverters::childRuns(marker), 30000);
    } else {
        // Without the event loop the process stays "starting" while its child comes up.
        QElapsedTimer clock;
        clock.start();
        while (!FakeConverters::childRuns(marker) && clock.elapsed() < 30000)
            QThread::msleep(10);
        QVERIFY(FakeConverters::childRuns(marker));
        // Confirms the case is the intended one: the child is up, yet QProcess has not handled the
        // start.
        QCOMPARE(process.state(), QProcess::Starting);
    }
    if (byTimeLimit)
        QVERIFY(finished.wait(30000));
    else
        process.stop();

    // After stop() nothing has run the event loop by this point, so stop() itself must have
    // delivered the end. Exactly one finished and one error may arrive, whichever way the run
    // ended.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<QProcess::ProcessError>(), QProcess::Crashed);
    QVERIFY(process.wasStopped());
    QCOMPARE(process.timedOut(), byTimeLimit);
    // Retried, because the child may stay in the process list for a moment after the script's end
    // is reported.
    QTRY_VERIFY_WITH_TIMEOUT(!FakeConverters::childRuns(marker), 10000);
}

void TstConverterProcess::missingProgramFailsToStart()
{
    ConverterProcess process;
    // With a limit set, the last check has a meaning: a program that never started must not be
    // reported as timed out.
    process.setTimeLimit(200);
    QSignalSpy errors(&process, &QProcess::errorOccurred);
    process.run(m_folder.filePath(QStringLiteral("no-such-tool")), {}, QIODevice::ReadOnly);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
    QCOMPARE(errors.at(0).at(0).value<QProcess::ProcessError>(), QProcess::FailedToStart);
    QVERIFY(!process.timedOut());
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included at the
// end.
QTEST_MAIN(TstConverterProcess)
#include "tst_converterprocess.moc"
