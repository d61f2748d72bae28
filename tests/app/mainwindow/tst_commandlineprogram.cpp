// The real program driven from its command line under a real X server: a document loaded, drawn
// on and saved by queued actions, a launch file that is not there, and the restore question of a
// pending autosave file at the first show.
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "programcase.h"
#include "windowfixture.h"

#include <QtTest>

namespace {
// The documents the program writes, read back in this process.
BDocumentManager *readDocument(const QString &path)
{
    // The caller owns the returned manager. A null result means that fileLoaded did not come
    // within ten seconds.
    auto *manager = new BDocumentManager(nullptr);
    QSignalSpy loaded(manager, &BDocumentManager::fileLoaded);
    manager->load(path, BDocumentManager::formatForFileName(path), true);
    // The signal may already have come during load, and wait would then sit out its time for a
    // second one, so the spy is looked at first.
    if (loaded.isEmpty() && !loaded.wait(10000)) {
        delete manager;
        return nullptr;
    }
    return manager;
}

} // namespace

// Each test starts the program as a process of its own through ProgramCase and judges it from
// outside: by its exit status, its log and the files it leaves. Environment, settings and input
// files have to be in place before start, since the process takes them up as it launches.
class TstCommandLineProgram : public QObject
{
    Q_OBJECT

private slots:
    void loadDrawSaveAndQuitSilently();
    void quitRunsTheCloseHandlingQuitSilentDoesNot_data();
    void quitRunsTheCloseHandlingQuitSilentDoesNot();
    void launchFileThatIsNotThereIsReported_data();
    void launchFileThatIsNotThereIsReported();
    void pendingAutosaveFileIsOfferedBack();
};

void TstCommandLineProgram::loadDrawSaveAndQuitSilently()
{
    ProgramCase run;
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString source = run.path(QStringLiteral("source.sorvel"));
    const QString target = run.path(QStringLiteral("target.sorvel"));
    {
        // The source gets a text on its first page and an empty second page, which gives "setpage
        // 2" somewhere to go. The writer is gone before the program opens the file.
        BDocumentManager writer(nullptr);
        writer.boardDocument()->currentPage()->addTextObject(QStringLiteral("from the file"),
                                                             QStringLiteral("t1"));
        writer.boardDocument()->addPage(QString(), QStringLiteral("Default"));
        QVERIFY(writer.save(source, BDocumentManager::SorvelFormat, QString()));
    }
    // Every action has its own --action, and the words up to the next one are its arguments. The
    // closing quitsilent ends the program, so finish has an end to wait for.
    const Result result = ProgramCase::finish(run.start(
        {QStringLiteral("--action"), QStringLiteral("load"), source, QStringLiteral("--action"),
         QStringLiteral("setpage"), QStringLiteral("2"), QStringLiteral("--action"),
         QStringLiteral("add_circle"), QStringLiteral("10x20_30x40"), QStringLiteral("--action"),
         QStringLiteral("add_ellipse"), QStringLiteral("50x50_80x20"), QStringLiteral("--action"),
         QStringLiteral("save"), target, QStringLiteral("--action"), QStringLiteral("quitsilent")}));
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    const QString log = run.log();
    // Either line shows that the queue was worked through to its last action; the program may be
    // gone before it can report an empty queue.
    QVERIFY2(log.contains(QStringLiteral("No action left to execute")) ||
                 log.contains(QStringLiteral("Executing action: quitsilent")),
             qPrintable(log));
    // Reading the target back through a fresh manager checks what was really written, not what the
    // program held in memory.
    std::unique_ptr<BDocumentManager> saved(readDocument(target));
    QVERIFY(saved);
    BDocument *document = saved->boardDocument();
    QCOMPARE(document->pageCount(), 2);
    // Still just the text from the source: the load took place, and no shape was drawn on the
    // first page.
    QVERIFY(document->page(0)->objects().size() == 1);
    QCOMPARE(countOfType(document, 1025), 1);
    QCOMPARE(countOfType(document, 1026), 1);
    // The shapes went onto the page that setpage made current.
    QCOMPARE(document->page(1)->objects().size(), 2);
}

void TstCommandLineProgram::quitRunsTheCloseHandlingQuitSilentDoesNot_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("closeHandled");
    // Both actions must end the program with exit code 0; they differ in whether the window's
    // close event is logged.
    QTest::newRow("quit") << QStringLiteral("quit") << true;
    QTest::newRow("quitsilent") << QStringLiteral("quitsilent") << false;
}

void TstCommandLineProgram::quitRunsTheCloseHandlingQuitSilentDoesNot()
{
    QFETCH(QString, action);
    QFETCH(bool, closeHandled);
    ProgramCase run;
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const Result result = ProgramCase::finish(run.start({QStringLiteral("--action"), action}));
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    const QString log = run.log();
    QVERIFY2(log.contains(QStringLiteral("Executing action: ") + action), qPrintable(log));
    // Compared in both directions: quit must pass through closeEvent, and quitsilent must not.
    QCOMPARE(log.contains(QStringLiteral("MainWindow::closeEvent")), closeHandled);
}

void TstCommandLineProgram::launchFileThatIsNotThereIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Empty content means that the file is not created at all.
    QTest::newRow("missing file") << QStringLiteral("missing.sorvel") << QByteArray()
                                  << QStringLiteral("does not exist");
    QTest::newRow("not a document") << QStringLiteral("picture.txt") << QByteArray("text")
                                    << QStringLiteral("is not a document");
    // The name is that of a document but the 3000 bytes are not, so the failure is reported
    // through the message hub and not by the check that turns away picture.txt.
    QTest::newRow("damaged document") << QStringLiteral("damaged.sorvel") << QByteArray(3000, 'x')
                                      << QStringLiteral("MessageHub: message:");
}

void TstCommandLineProgram::launchFileThatIsNotThereIsReported()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    ProgramCase run;
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString file = run.path(name);
    if (!content.isEmpty())
        QVERIFY(writeFile(file, content));
    QProcess *process = run.start({file});
    // The program stays open after reporting the problem, so its log is polled while it runs.
    QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(message), 30000);
    QVERIFY(run.log().contains(name));
    // On Unix this sends SIGTERM. A process killed by the signal would count as CrashExit, so the
    // NormalExit below also shows that the program ends in an orderly way when told to.
    process->terminate();
    const Result result = ProgramCase::finish(process);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    // A file that could not be opened must keep its bytes. The row without a file has nothing to
    // compare.
    QVERIFY(content.isEmpty() || readFile(file) == content);
}

void TstCommandLineProgram::pendingAutosaveFileIsOfferedBack()
{
    ProgramCase run;
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString autosaved = run.settingsFolder() + QStringLiteral("autoSave/~autosave-lesson.sorvel");
    QVERIFY(writeFile(autosaved, "left by a crash"));
    // The restore question depends on this setting as well as on the file, so both are written
    // before the start.
    QVERIFY(writeFile(run.settingsFolder() + QStringLiteral("settings.data"),
                      "[General]\nautoSaveFilePath=" + autosaved.toUtf8() + "\n"));
    QProcess *process = run.start({});
    // The question comes although the content is plain text: it is asked before the file has
    // proved to be loadable.
    QTRY_VERIFY_WITH_TIMEOUT(
        run.log().contains(QStringLiteral(
            "MessageHub: question: A document to restore was found.\nDo you want to restore it?")),
        30000);
    // Ends the program with the question still open, which must count neither as a yes nor as a
    // no.
    process->terminate();
    ProgramCase::finish(process);
    // Unanswered, the file is kept for the next start.
    QCOMPARE(readFile(autosaved), QByteArray("left by a crash"));
}

QTEST_MAIN(TstCommandLineProgram)
#include "tst_commandlineprogram.moc"
