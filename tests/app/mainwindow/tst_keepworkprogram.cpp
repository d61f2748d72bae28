// The real program keeps the teacher's work where only the running program shows it: a crash in
// desktop mode, a start in desktop mode with work left behind, a termination signal in desktop
// mode, Exit while a message is shown, two copies side by side, a refused copy, a settings file
// that names documents elsewhere, Open over a modified board, and a damaged file.
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "programcase.h"
#include "windowfixture.h"

#include <QtTest>

#include <sys/stat.h>

namespace {
// The tests search the program's log for this text, so the prefix, the line break and the wording
// have to match what the program writes. One test waits for it and another requires that it is
// absent, and the absence check would prove nothing once the wording no longer matched.
const QString restoreQuestion =
    QStringLiteral("MessageHub: question: A document to restore was found.\nDo you want to restore it?");
const QString closeQuestion =
    QStringLiteral("MessageHub: question: The document has been modified. Do you want to save your changes?");
// An autosave comes at most one minute after a change; the bound leaves room for a loaded machine
// (a plain wait for the condition: a failing QTRY would wait twice as long again).
constexpr int autosaveWait = 150000;

// The trailing slash is part of the result: callers append a file name straight to it, and
// twoCopiesAutosaveApart builds the start of a log line from it.
QString autoSaveFolder(const ProgramCase &run)
{
    return run.settingsFolder() + QStringLiteral("autoSave/");
}

QStringList autosaveFiles(const ProgramCase &run)
{
    QStringList files;
    const QDir folder(autoSaveFolder(run));
    for (const QString &name : folder.entryList({QStringLiteral("~autosave-*.sorvel")}, QDir::Files))
        files << folder.filePath(name);
    return files;
}

// The folders the running copies made for their temporary files.
QStringList copyTempFolders(const ProgramCase &run)
{
    QStringList folders;
    const QDir base(run.path(QStringLiteral("tmp")));
    for (const QString &user :
         base.entryList({QStringLiteral("*TMP-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir own(base.filePath(user));
        for (const QString &copy :
             own.entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
            folders << own.filePath(copy);
    }
    return folders;
}

bool hasPage(BDocument *document, const QString &id)
{
    for (BPage *page : document->pages()) {
        if (page->pageId() == id)
            return true;
    }
    return false;
}

// The X server shows a window with exactly this title.
bool windowShown(const QString &title)
{
    // The title is put between ^ and $ because xdotool takes the name as a regular expression and
    // would otherwise accept a window that merely contains it. A title with special characters
    // would be read as a pattern. False also covers a search that could not start or took longer
    // than 10 seconds.
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                  QLatin1Char('^') + title + QLatin1Char('$')});
    return search.waitForFinished(10000) && search.exitCode() == 0 &&
           !search.readAllStandardOutput().isEmpty();
}

// The inode tells whether a path still leads to the same file: a log moved aside and created anew
// under the old name has another number, even when its text starts alike. The result is 0 when
// stat fails, as for a missing file.
quint64 inodeOf(const QString &file)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}
} // namespace

// Each test runs the real program as a separate process through a ProgramCase and judges it from
// outside, by its log, its process state and the files on disk. What the program is to find, such
// as settings.data or a lesson, is written before run.start. A test waits for a log line or a
// window before it sends a signal, so that the signal meets the intended state. terminate() asks
// for an orderly end, while kill() leaves no chance to save or clean up.
class TstKeepWorkProgram : public QObject
{
    Q_OBJECT

private slots:
    void crashInDesktopModeLeavesTheLesson();
    void startInDesktopModeOffersWhatWasLeft();
    void terminationInDesktopModeAsks();
    void exitWithAMessageShownEnds_data();
    void exitWithAMessageShownEnds();
    void twoCopiesAutosaveApart();
    void twoCopiesKeepTheirFoldersAndLogs();
    void refusedCopyLeavesTheFirstAlone();
    void settingsNamingFilesElsewhereTouchNothing_data();
    void settingsNamingFilesElsewhereTouchNothing();
    void openOverAModifiedBoardAsks();
    void damagedFileIsToldAndNotSavedOver();
};

// The circle makes the board differ from the lesson file, which gives the autosave something to
// write, and desktopMode comes last so that the crash happens in that mode. Afterwards the
// autosave file must hold both texts and the circle, while the lesson itself is unchanged.
void TstKeepWorkProgram::crashInDesktopModeLeavesTheLesson()
{
    ProgramCase run;
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QVERIFY(
        writeFile(run.settingsFolder() + QStringLiteral("settings.data"), "[General]\nautoSaveInterval=1\n"));
    const QString lesson = run.path(QStringLiteral("lesson.sorvel"));
    QVERIFY(writeLesson(lesson, {QStringLiteral("text0"), QStringLiteral("text1")}));
    const QByteArray lessonBytes = readFile(lesson);
    QProcess *process =
        run.start({QStringLiteral("--action"), QStringLiteral("load"), lesson, QStringLiteral("--action"),
                   QStringLiteral("add_circle"), QStringLiteral("10x20_30x40"), QStringLiteral("--action"),
                   QStringLiteral("desktopMode")});
    const QString autosaved = autoSaveFolder(run) + QStringLiteral("~autosave-lesson.sorvel");
    // Both lines are required in one wait: an autosave line alone would not show that desktop mode
    // had been reached when the process is killed.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return run.log().contains(QStringLiteral("Executing action: desktopMode")) &&
                            run.log().contains(QStringLiteral("File %1 has been saved").arg(autosaved));
                 },
                 autosaveWait),
             "no autosave");
    // The crash: nothing runs after it.
    process->kill();
    ProgramCase::finish(process);

    std::unique_ptr<BDocumentManager> saved = readDocumentBack(autosaved);
    BDocument *document = saved->boardDocument();
    QCOMPARE(document->pageCount(), 2);
    QVERIFY(document->findObject(QStringLiteral("text0")));
    QVERIFY(document->findObject(QStringLiteral("text1")));
    QCOMPARE(countOfType(document, ToolSelection::T_SHAPE_CIRCLE), 1);
    QVERIFY(!hasPage(document, QStringLiteral("desktopMode")));
    QCOMPARE(readFile(lesson), lessonBytes);
}

// No crash is staged here: a lesson written under the autosave prefix stands for what one leaves.
// The settings do not name the file, so the program has to find it in the autosave folder by
// itself.
void TstKeepWorkProgram::startInDesktopModeOffersWhatWasLeft()
{
    ProgramCase run;
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QVERIFY(writeFile(run.settingsFolder() + QStringLiteral("settings.data"),
                      "[General]\nstartInDesktopMode=true\n"));
    const QString left = autoSaveFolder(run) + QStringLiteral("~autosave-lesson.sorvel");
    QVERIFY(writeLesson(left, {QStringLiteral("work of the crash")}));
    const QByteArray leftBytes = readFile(left);
    QProcess *process = run.start({});
    QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(restoreQuestion), 30000);
    // The signal arrives while the question is still open, and that must count neither as an
    // answer nor as a failure: the program exits with 0 and leaves the file as it was.
    process->terminate();
    const Result result = ProgramCase::finish(process);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    // Unanswered, it waits for the next start.
    QCOMPARE(readFile(left), leftBytes);
}

void TstKeepWorkProgram::terminationInDesktopModeAsks()
{
    ProgramCase run;
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess *process =
        run.start({QStringLiteral("--action"), QStringLiteral("add_circle"), QStringLiteral("10x20_30x40"),
                   QStringLiteral("--action"), QStringLiteral("desktopMode")});
    // Once the actions are used up, the circle is on the board and desktop mode has been entered.
    // A signal sent earlier could meet an unmodified board, about which there is nothing to ask.
    QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(QStringLiteral("No action left to execute")), 30000);
    QVERIFY(!run.log().contains(closeQuestion));
    process->terminate();
    QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(closeQuestion), 30000);
    // It waits for the answer.
    QCOMPARE(process->state(), QProcess::Running);
    process->kill();
    ProgramCase::finish(process);
}

void TstKeepWorkProgram::exitWithAMessageShownEnds_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("exit");
    QTest::newRow("Exit on the board") << QStringList() << true;
    QTest::newRow("Exit after desktop mode")
        << QStringList{QStringLiteral("--action"), QStringLiteral("desktopMode")} << true;
    QTest::newRow("a termination signal") << QStringList() << false;
}

// The second row gives desktopMode, load broken.sorvel, quit. The message about the unreadable
// file then appears in desktop mode, and quit follows while nobody has dismissed it.
void TstKeepWorkProgram::exitWithAMessageShownEnds()
{
    QFETCH(QStringList, before);
    QFETCH(bool, exit);
    ProgramCase run;
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString broken = run.path(QStringLiteral("broken.sorvel"));
    QVERIFY(writeFile(broken, QByteArray(3000, 'x')));
    QStringList arguments = before + QStringList{QStringLiteral("--action"), QStringLiteral("load"), broken};
    if (exit)
        arguments << QStringLiteral("--action") << QStringLiteral("quit");
    QProcess *process = run.start(arguments);
    if (!exit) {
        // Without this wait the signal could come before the load has run, and there would be no
        // message to close over.
        QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(QStringLiteral("No action left to execute")), 30000);
        process->terminate();
    }
    // The program ends, even with the message about the file still shown.
    const bool ended = process->waitForFinished(30000);
    // The log is checked before "ended", so a run in which the message never appeared fails with
    // its log as the reason and not as a program that hung.
    const QString log = run.log();
    QVERIFY2(log.contains(QStringLiteral("MessageHub: message:")), qPrintable(log));
    QVERIFY2(ended, "the program kept running after it was closed");
    const Result result = ProgramCase::finish(process);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(autosaveFiles(run).isEmpty());
}

// Both copies share one settings folder and so one autosave folder. Each draws a different shape,
// which lets the test tell afterwards whose work a file holds.
void TstKeepWorkProgram::twoCopiesAutosaveApart()
{
    ProgramCase run;
    QVERIFY(writeFile(run.settingsFolder() + QStringLiteral("settings.data"),
                      "[General]\nsingleAppInstance=false\nautoSaveInterval=1\n"));
    QProcess *circle =
        run.start({QStringLiteral("--action"), QStringLiteral("add_circle"), QStringLiteral("10x20_30x40")});
    // The second copy starts only when the first shows its window, so that number 2 in
    // waitForShownWindow and logOfCopy means the square's process.
    run.waitForShownWindow(circle);
    QProcess *square =
        run.start({QStringLiteral("--action"), QStringLiteral("add_square"), QStringLiteral("10x20_30x40")});
    run.waitForShownWindow(square, 2);
    const QString saved = QStringLiteral("File %1~autosave-").arg(autoSaveFolder(run));
    QVERIFY2(QTest::qWaitFor([&] { return run.log().contains(saved) && run.logOfCopy(2).contains(saved); },
                             autosaveWait),
             "not both copies autosaved");
    // Both are killed: each left its own work behind.
    circle->kill();
    square->kill();
    ProgramCase::finish(circle);
    ProgramCase::finish(square);

    const QStringList files = autosaveFiles(run);
    QCOMPARE(files.size(), 2);
    int circles = 0;
    int squares = 0;
    for (const QString &file : files) {
        std::unique_ptr<BDocumentManager> left = readDocumentBack(file);
        const int fileCircles = countOfType(left->boardDocument(), ToolSelection::T_SHAPE_CIRCLE);
        const int fileSquares = countOfType(left->boardDocument(), ToolSelection::T_SHAPE_RECTANGLE);
        // One shape in each file rules out an empty file and one that mixes both copies' work. The
        // totals below rule out the rest: two files with a circle each would pass here but give
        // circles 2 and squares 0.
        QCOMPARE(fileCircles + fileSquares, 1);
        circles += fileCircles;
        squares += fileSquares;
    }
    QCOMPARE(circles, 1);
    QCOMPARE(squares, 1);
}

void TstKeepWorkProgram::twoCopiesKeepTheirFoldersAndLogs()
{
    ProgramCase run;
    QVERIFY(writeFile(run.settingsFolder() + QStringLiteral("settings.data"),
                      "[General]\nsingleAppInstance=false\n"));
    const QString firstLog = run.settingsFolder() + QStringLiteral("iwb-current.log");
    QProcess *first = run.start({});
    run.waitForShownWindow(first);
    QTRY_COMPARE_WITH_TIMEOUT(copyTempFolders(run).size(), 1, 30000);
    const QString firstFolder = copyTempFolders(run).first();
    const quint64 firstInode = inodeOf(firstLog);
    const QString firstHeader = run.log().section(QStringLiteral("Using paths:"), 0, 0);

    // The setpage action serves as a marker: it must turn up in the second copy's log, and finding
    // it in the first one's would show that both had written to one file.
    QProcess *second =
        run.start({QStringLiteral("--action"), QStringLiteral("setpage"), QStringLiteral("1")});
    run.waitForShownWindow(second, 2);
    QTRY_COMPARE_WITH_TIMEOUT(copyTempFolders(run).size(), 2, 30000);
    QVERIFY(run.logOfCopy(2).contains(QStringLiteral("setpage")));
    second->terminate();
    const Result secondResult = ProgramCase::finish(second);
    QCOMPARE(secondResult.exitCode, 0);

    // The second took only its own folder with it, and never touched the first one's log.
    QCOMPARE(copyTempFolders(run), QStringList{firstFolder});
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(inodeOf(firstLog), firstInode);
    QVERIFY(run.log().startsWith(firstHeader));
    QVERIFY(!run.log().contains(QStringLiteral("setpage")));
    // An iwb-previous.log would be a sign that the second start had moved the first copy's log
    // aside.
    QVERIFY(!QFileInfo::exists(run.settingsFolder() + QStringLiteral("iwb-previous.log")));

    first->terminate();
    QCOMPARE(ProgramCase::finish(first).exitCode, 0);
    QVERIFY(copyTempFolders(run).isEmpty());
}

void TstKeepWorkProgram::refusedCopyLeavesTheFirstAlone()
{
    ProgramCase run;
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QVERIFY(writeFile(run.settingsFolder() + QStringLiteral("settings.data"),
                      "[General]\nsingleAppInstance=true\n"));
    const QString firstLog = run.settingsFolder() + QStringLiteral("iwb-current.log");
    QProcess *first = run.start({});
    run.waitForShownWindow(first);
    const quint64 firstInode = inodeOf(firstLog);
    const QString firstHeader = run.log().section(QStringLiteral("Using paths:"), 0, 0);
    // Every text starts with an empty string, so an empty header would make the startsWith check
    // below pass for any log.
    QVERIFY(!firstHeader.isEmpty());

    QProcess *refused = run.start({});
    // On a loaded machine the refused copy may take long to show its box; what it said tells why
    // when it never does.
    QTRY_VERIFY2_WITH_TIMEOUT(
        windowShown(QStringLiteral("Application running")),
        qPrintable(QStringLiteral("no box; the refused copy is %1 and said: %2")
                       .arg(refused->state() == QProcess::Running ? QStringLiteral("running")
                                                                  : QStringLiteral("gone"),
                            QString::fromLocal8Bit(refused->readAllStandardError().right(4000)))),
        60000);
    // The box closes on a termination signal as the program would.
    refused->terminate();
    const bool ended = refused->waitForFinished(30000);
    QVERIFY2(ended, "the refused copy ignored the termination signal");
    const Result result = ProgramCase::finish(refused);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    // Exit code 1 sets the refusal apart from the 0 of a program that ran and was closed.
    QCOMPARE(result.exitCode, 1);

    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(inodeOf(firstLog), firstInode);
    QVERIFY(run.log().startsWith(firstHeader));
    QVERIFY(!QFileInfo::exists(run.settingsFolder() + QStringLiteral("iwb-previous.log")));
    first->terminate();
    QCOMPARE(ProgramCase::finish(first).exitCode, 0);
}

void TstKeepWorkProgram::settingsNamingFilesElsewhereTouchNothing_data()
{
    // The rows come closer and closer to a real autosave file: the first has neither folder nor
    // prefix, the second has the folder, and the third has both and differs only in being a link.
    QTest::addColumn<QString>("kind");
    QTest::newRow("a document in another folder") << "elsewhere";
    QTest::newRow("a file of the autosave folder without the prefix") << "unprefixed";
    QTest::newRow("a link in the autosave folder to a document elsewhere") << "link";
}

void TstKeepWorkProgram::settingsNamingFilesElsewhereTouchNothing()
{
    QFETCH(QString, kind);
    ProgramCase run;
    const QString document = run.path(QStringLiteral("precious.sorvel"));
    QVERIFY(writeLesson(document, {QStringLiteral("precious")}));
    const QByteArray bytes = readFile(document);
    // For "elsewhere" neither branch below applies, and named stays the document itself.
    QString named = document;
    QDir().mkpath(autoSaveFolder(run));
    if (kind == QLatin1String("unprefixed")) {
        named = autoSaveFolder(run) + QStringLiteral("lesson.sorvel");
        QVERIFY(QFile::copy(document, named));
    } else if (kind == QLatin1String("link")) {
        named = autoSaveFolder(run) + QStringLiteral("~autosave-link.sorvel");
        QVERIFY(QFile::link(document, named));
    }
    QVERIFY(writeFile(run.settingsFolder() + QStringLiteral("settings.data"),
                      "[General]\nautoSaveFilePath=" + named.toUtf8() + "\n"));
    QProcess *process = run.start({});
    // This line shows that the start has dealt with the named path. Only then does the missing
    // restore question mean anything.
    QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(QStringLiteral("Info: auto save file don't exists")), 30000);
    QVERIFY(!run.log().contains(restoreQuestion));
    process->terminate();
    QCOMPARE(ProgramCase::finish(process).exitCode, 0);
    QCOMPARE(readFile(document), bytes);
    QVERIFY(QFileInfo::exists(named));
    QCOMPARE(readFile(named), bytes);
}

void TstKeepWorkProgram::openOverAModifiedBoardAsks()
{
    ProgramCase run;
    const QString lesson = run.path(QStringLiteral("other-lesson.sorvel"));
    QVERIFY(writeLesson(lesson, {QStringLiteral("from the file")}));
    QProcess *process =
        run.start({QStringLiteral("--action"), QStringLiteral("add_circle"), QStringLiteral("10x20_30x40"),
                   QStringLiteral("--action"), QStringLiteral("load"), lesson});
    QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(closeQuestion), 30000);
    QVERIFY(run.log().indexOf(closeQuestion) > run.log().indexOf(QStringLiteral("Executing action: load")));
    // Unanswered, the board stays as it is.
    QVERIFY(!run.log().contains(QStringLiteral("File %1 has been loaded").arg(lesson)));
    QCOMPARE(process->state(), QProcess::Running);
    process->kill();
    ProgramCase::finish(process);
}

void TstKeepWorkProgram::damagedFileIsToldAndNotSavedOver()
{
    ProgramCase run;
    const QString damaged = run.path(QStringLiteral("damaged.sorvel"));
    QVERIFY(writeDamagedLesson(damaged));
    const QByteArray bytes = readFile(damaged);
    // Loading and saving use the same path: the save would replace the whole damaged file by the
    // part that could be read.
    QProcess *process = run.start({QStringLiteral("--action"), QStringLiteral("load"), damaged,
                                   QStringLiteral("--action"), QStringLiteral("save"), damaged});
    const QString told =
        QStringLiteral("MessageHub: message: The file %1 is damaged and could be read only in part")
            .arg(damaged);
    const QString asked =
        QStringLiteral("MessageHub: question: The file %1 could be read only in part. Saving over it")
            .arg(damaged);
    QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(told) && run.log().contains(asked), 30000);
    // Compared twice: here while the question is open, and again after the program has ended
    // without an answer.
    QCOMPARE(readFile(damaged), bytes);
    process->terminate();
    ProgramCase::finish(process);
    QCOMPARE(readFile(damaged), bytes);
}

QTEST_MAIN(TstKeepWorkProgram)
#include "tst_keepworkprogram.moc"
