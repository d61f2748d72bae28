// The real program, started from a copy of its file in a folder of the test's own (that
// folder is its application folder, where the locations and version files are read), with
// a fresh home, documents and temporary folder, and closed by a termination signal.
#include "isolatedfolders.h"
#include "programcase.h"
#include "signingkey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <unistd.h>

namespace {
// Matches a line that begins with a stamp such as "2024-01-31 08:15:00: ".
const QRegularExpression stampedLine(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}: "),
                                     QRegularExpression::MultilineOption);

// The save path is the last line of the log's header, so everything after the end of that line is
// what the running program logged. Empty lines are dropped. If the marker is missing, the search
// for the line end starts at the last character, and a log that ends in a line break gives an
// empty list.
QStringList linesAfterHeader(const QString &log)
{
    const int header = log.indexOf(QStringLiteral("    Save path: "));
    const int start = log.indexOf(QLatin1Char('\n'), header);
    return log.mid(start + 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

// Each test makes its own ProgramCase and the class keeps no data, so the tests share no folders
// or settings and may run in any order or singly. runAndClose() is for a program that has to be
// told to end, runToEnd() for one that ends by itself.
class TstProgram : public QObject
{
    Q_OBJECT

private slots:
    void firstStartMakesItsFolderLogAndSettings();
    void nextStartKeepsThePreviousLog();
    void terminationDuringStartUpClosesInOrder();
    void logLevelArguments_data();
    void logLevelArguments();
    void rejectedArgumentsEndWithCodeThree_data();
    void rejectedArgumentsEndWithCodeThree();
    void helpAndVersionAreAnsweredOnStandardOutput_data();
    void helpAndVersionAreAnsweredOnStandardOutput();
    void versionFileIsShownSimplified();
    void locationDirectivesTakeEffect();
    void locationProblemsKeepTheDefaults_data();
    void locationProblemsKeepTheDefaults();
    void administratorOverridesApplyAndAreReported();
    void unreadableOverrideFileChangesNothing();
    void damagedSettingsFileStartsWithDefaults();
    void secondInstanceIsRefused();
    void waitingUpdateEndsWithCodeFour();
    void unverifiedUpdateNeverRunsAndTheProgramStarts_data();
    void unverifiedUpdateNeverRunsAndTheProgramStarts();
};

// Starts with nothing prepared, so the settings folder, the log and the settings file found
// afterwards were all made by this one run.
void TstProgram::firstStartMakesItsFolderLogAndSettings()
{
    ProgramCase run;
    const Result result = run.runAndClose();
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(QFileInfo(run.settingsFolder()).isDir());
    const QString log = run.log();
    QVERIFY2(log.startsWith(QStringLiteral("##########\nLumoraTeacher log ")), qPrintable(log.left(200)));
    // Only the arguments given are listed: the test's own run gives none but the settings folder's.
    QVERIFY2(!log.contains(QStringLiteral("--teacher")), qPrintable(log.left(400)));
    QVERIFY(log.contains(QStringLiteral("\nLog level: 1 (Default)\n")));
    QVERIFY(
        log.contains(QStringLiteral("Application version: 2.1.0.1901 internal: 2.1.0.1901 build date: ")));
    QVERIFY(log.contains(QStringLiteral("\tSettings path: ") + run.settingsFolder() + QLatin1Char('\n')));
    // Past the header, every line of the log has to carry a time stamp.
    const QStringList lines = linesAfterHeader(log);
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines)
        QVERIFY2(stampedLine.match(line).hasMatch(), qPrintable(line));
    QVERIFY(log.contains(QStringLiteral("Application shown in ms:")));

    // The file is read back by a separate QSettings object, which shows what reached the disk. A
    // key without a slash belongs to the [General] section, "Lumora/udpPort" to [Lumora].
    QSettings stored(run.settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    QCOMPARE(stored.status(), QSettings::NoError);
    QCOMPARE(stored.value(QStringLiteral("Lumora/udpPort")).toInt(), 63000);
    QCOMPARE(stored.value(QStringLiteral("singleAppInstance")).toBool(), false);
    // The raw bytes are looked at as well, to see the section heading standing on a line of its
    // own.
    QVERIFY(readFile(run.settingsFolder() + QStringLiteral("settings.data")).contains("\n[Lumora]\n"));
}

void TstProgram::nextStartKeepsThePreviousLog()
{
    ProgramCase run;
    QCOMPARE(run.runAndClose({QStringLiteral("--log=1")}).exitCode, 0);
    // Has to be read before the second start, which moves this log to iwb-previous.log and begins
    // a new one.
    const QString first = run.log();
    QCOMPARE(run.runAndClose({QStringLiteral("--log=2")}).exitCode, 0);
    QCOMPARE(QString::fromUtf8(readFile(run.settingsFolder() + QStringLiteral("iwb-previous.log"))), first);
    // The two runs get different log levels, so the new log can be told from the kept one by its
    // argument line.
    QVERIFY(run.log().contains(QStringLiteral("\t--log=2\n")));
}

// A termination signal that was not handled would end the process at once and be reported as a
// crash. A normal exit with code 0, the closing line in the log and a written settings file show
// that the early end still takes the orderly way out.
void TstProgram::terminationDuringStartUpClosesInOrder()
{
    ProgramCase run;
    QProcess *process = run.start({});
    run.waitForStart(process); // the log is open, the window most likely not built yet
    process->terminate();
    const Result result = ProgramCase::finish(process);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(run.log().contains(QStringLiteral("Startup: termination signal, closing.")));
    QVERIFY(QFileInfo::exists(run.settingsFolder() + QStringLiteral("settings.data")));
}

// The columns hold the arguments, the level line expected in the header, whether any line follows
// the header, and whether info lines are among them.
void TstProgram::logLevelArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("levelLine");
    QTest::addColumn<bool>("linesWritten");
    QTest::addColumn<bool>("infoWritten");
    // The switch wins over a level given along with it, even though the level comes later on the
    // command line.
    QTest::newRow("no-log writes the header only")
        << QStringList{"--no-log", "--log=2"} << "Log level: 0 (NoLog)" << false << false;
    QTest::newRow("log=2 writes info lines")
        << QStringList{"--log=2"} << "Log level: 2 (Verbose)" << true << true;
    // The 10 is reported as 16, which is what 10 means in hexadecimal. The level has no name, yet
    // info lines are written as at level 2.
    QTest::newRow("log=10 is an unknown level")
        << QStringList{"--log=10"} << "Log level: 16 (Unknown log level)" << true << true;
    QTest::newRow("default leaves info lines out")
        << QStringList() << "Log level: 1 (Default)" << true << false;
}

void TstProgram::logLevelArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, levelLine);
    QFETCH(bool, linesWritten);
    QFETCH(bool, infoWritten);
    ProgramCase run;
    QCOMPARE(run.runAndClose(arguments).exitCode, 0);
    const QString log = run.log();
    QVERIFY(log.contains(levelLine + QLatin1Char('\n')));
    QCOMPARE(!linesAfterHeader(log).isEmpty(), linesWritten);
    // The "Parse..." line serves as the sample of an info line: expected at levels 2 and 16,
    // absent at 0 and 1.
    QCOMPARE(log.contains(QStringLiteral(": Parse...")), infoWritten);
}

void TstProgram::rejectedArgumentsEndWithCodeThree_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an unknown option") << QStringList{"--foo"} << "Unknown option 'foo'";
    // Here -c takes 5A as its value, while -p is the last argument and has nothing left to take.
    QTest::newRow("an option without its value")
        << QStringList{"-c", "5A", "-p"} << "Missing value after '-p'";
}

// The program ends by itself here, so nothing is sent to close it. The complaint goes to standard
// error, and the missing settings file shows that the refusal comes before any settings are
// stored.
void TstProgram::rejectedArgumentsEndWithCodeThree()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    ProgramCase run;
    const Result result = run.runToEnd(arguments);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 3);
    QVERIFY2(result.errors.contains(shown.toUtf8()), result.errors.constData());
    QVERIFY(!QFileInfo::exists(run.settingsFolder() + QStringLiteral("settings.data")));
    QVERIFY(run.log().contains(QStringLiteral("Using paths:"))); // the log was closed in order
}

// Four spellings, each with and without a display, make eight rows; the row for the window
// system's option is the ninth.
void TstProgram::helpAndVersionAreAnsweredOnStandardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<QStringList>("said");
    // Samples from different parts of the help text. Each must occur somewhere in the output;
    // their order and what stands between them are not checked.
    const QStringList help{"Usage:",           "Teacher Name", "Class password - empty no password",
                           "--proxy-password", "--no-log",     "--log=<level>",
                           "--action <word>",  "add_circle",   "widgetTool: fileExchange",
                           "studentPanel"};
    const QStringList version{"Application version: 2.1.0.1901"};
    for (const bool display : {false, true}) {
        const char *where = display ? "on a screen" : "without a display";
        QTest::newRow(qPrintable(QStringLiteral("--help %1").arg(where)))
            << QStringList{"--help"} << display << help;
        QTest::newRow(qPrintable(QStringLiteral("-h %1").arg(where))) << QStringList{"-h"} << display << help;
        QTest::newRow(qPrintable(QStringLiteral("--version %1").arg(where)))
            << QStringList{"--version"} << display << version;
        QTest::newRow(qPrintable(QStringLiteral("-v %1").arg(where)))
            << QStringList{"-v"} << display << version;
    }
    // Qt's own option and its value come first. They must neither be refused as unknown nor hide
    // the request for help behind them.
    QTest::newRow("help behind an option of the window system")
        << QStringList{"-platform", "offscreen", "--help"} << true << help;
}

void TstProgram::helpAndVersionAreAnsweredOnStandardOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(QStringList, said);
    ProgramCase run;
    // With the xcb platform asked for and no display named, creating the graphical application
    // would abort the process. A normal exit therefore shows that the answer was given before that
    // point.
    if (!display) {
        // The window system the program would need is not there at all.
        run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setEnvironment(QStringLiteral("DISPLAY"), QString());
        run.setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), QString());
    }
    const Result result = run.runToEnd(arguments);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    for (const QString &text : said)
        QVERIFY2(result.output.contains(text.toUtf8()),
                 qPrintable(text + QStringLiteral(" in:\n") + result.output));
    // The help is for the teacher's program and must not name the student's.
    QVERIFY2(!result.output.contains("Lumora Student"), result.output.constData());
    // An answer on the terminal touches none of the teacher's files.
    QVERIFY(!QFileInfo::exists(run.settingsFolder() + QStringLiteral("settings.data")));
}

void TstProgram::versionFileIsShownSimplified()
{
    ProgramCase run;
    writeFile(run.appDir() + QStringLiteral("/version"), "  3.0   beta  \nsecond line\n");
    const Result version = run.runToEnd({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QVERIFY2(version.output.contains("Application version: 3.0 beta\n"), version.output.constData());
    QCOMPARE(run.runAndClose().exitCode, 0);
    // The file changes the version shown, while the internal number stays the built-in one.
    QVERIFY(run.log().contains(QStringLiteral("Application version: 3.0 beta internal: 2.1.0.1901")));
}

// Covers the three folders a locations file can move and the forms its lines may take: a key in
// capitals, an environment variable between percent signs, an empty line, blanks around a line and
// an unknown key, which is passed over.
void TstProgram::locationDirectivesTakeEffect()
{
    ProgramCase run;
    const QString resources = run.path(QStringLiteral("resources"));
    const QString settings = run.path(QStringLiteral("profile"));
    const QString documents = run.path(QStringLiteral("lessons/new"));
    // The resource and settings folders have to exist beforehand, or the program keeps its
    // defaults. The documents folder is left out on purpose: that one the program creates.
    QDir().mkpath(resources);
    QDir().mkpath(settings);
    run.setEnvironment(QStringLiteral("LUMORA_TEST_RES"), resources);
    writeFile(run.appDir() + QStringLiteral("/locations_settings.data"),
              "RES=%LUMORA_TEST_RES%\n\n   set=" + settings.toUtf8() + "   \ndoc=" + documents.toUtf8() +
                  "\nunknown=/ignored\n");
    // The log moves along with the settings folder, so the run and the reading of the log are both
    // told the new place.
    QCOMPARE(run.runAndClose({}, settings + QLatin1Char('/')).exitCode, 0);
    const QString log = run.log(settings + QLatin1Char('/'));
    QVERIFY(log.contains(QStringLiteral("\tResource path: ") + resources + QStringLiteral("/\n")));
    QVERIFY(log.contains(QStringLiteral("\tSettings path: ") + settings + QStringLiteral("/\n")));
    QVERIFY(log.contains(QStringLiteral("\t    Save path: ") + documents + QStringLiteral("/\n")));
    QVERIFY(log.contains(QStringLiteral("Info, save document path don't exists, creating:")));
    QVERIFY(QFileInfo(documents).isDir());
    QVERIFY(QFileInfo(resources + QStringLiteral("/ResourceBank/UserBank")).isDir());
    QVERIFY(QFileInfo::exists(settings + QStringLiteral("/settings.data")));
    // The default place must stay without a settings file once the folder has been moved.
    QVERIFY(!QFileInfo::exists(run.settingsFolder() + QStringLiteral("settings.data")));
}

// The texts hold "$RES" where the row needs a real folder, since its path is known only once the
// test has made its ProgramCase.
void TstProgram::locationProblemsKeepTheDefaults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<QString>("resourcePath"); // "$DEFAULT" or "$RES"
    QTest::addColumn<int>("padTo");            // the file is filled with a comment line to this size
    QTest::newRow("folders that do not exist")
        << QByteArray("res=/no/such/folder\nset=/no/such/profile\n")
        << QStringList{"Error, resource path don't exists, using default.",
                       "Error, settings path don't exists, using default."}
        << "$DEFAULT" << 0;
    // /proc/sys exists on Linux but normally refuses new files, which separates this case from the
    // missing folders above.
    QTest::newRow("folders that are not writable")
        << QByteArray("res=/proc/sys\nset=/proc/sys\ndoc=/proc/sys\n")
        << QStringList{"Error, resource path not writable, using default.",
                       "Error, settings path not writable, using default.",
                       "Error, save document path not writable, using default."}
        << "$DEFAULT" << 0;
    // The second line is valid by itself. That the default is still used shows that reading stops
    // at the line that could not be resolved.
    QTest::newRow("an unset variable stops the later lines")
        << QByteArray("res=%LUMORA_TEST_UNSET%/x\nres=$RES\n")
        << QStringList{"Env variable \"LUMORA_TEST_UNSET\" not set, fall back...",
                       "Resource path empty or path resolver error for: \"%LUMORA_TEST_UNSET%/x\""}
        << "$DEFAULT" << 0;
    // The limit itself still counts as allowed: 2048 bytes are read, and the 2049 of the next row
    // are not.
    QTest::newRow("a file of exactly 2048 bytes is read")
        << QByteArray("res=$RES\n") << QStringList() << "$RES" << 2048;
    QTest::newRow("a file over 2048 bytes is skipped")
        << QByteArray("res=$RES\n") << QStringList{"Info: custom path file is to large (2KB), skipping."}
        << "$DEFAULT" << 2049;
    QTest::newRow("an empty file") << QByteArray("") << QStringList{"Info: custom path file is empty at:"}
                                   << "$DEFAULT" << 0;
}

void TstProgram::locationProblemsKeepTheDefaults()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, logged);
    QFETCH(QString, resourcePath);
    QFETCH(int, padTo);
    // A user with more rights may be able to write there; the row would then have nothing to show
    // and is skipped.
    if (QTest::currentDataTag() == QLatin1String("folders that are not writable") &&
        QFileInfo(QStringLiteral("/proc/sys")).isWritable())
        QSKIP("no folder here that this user cannot write");
    ProgramCase run;
    const QString resources = run.path(QStringLiteral("resources"));
    QDir().mkpath(resources);
    // The path goes in before the padding, because its length decides how much padding is needed.
    file.replace("$RES", resources.toUtf8());
    // The filler is one comment line. A file of 40 bytes padded to 2048 gets 2048 - 40 - 1 = 2007
    // number signs and a line break.
    if (padTo > 0)
        file += QByteArray(padTo - file.size() - 1, '#') + '\n';
    // Makes sure the rows at the size limit really have the size they are about, whatever the
    // length of the temporary path.
    QVERIFY(padTo == 0 || file.size() == padTo);
    writeFile(run.appDir() + QStringLiteral("/locations_settings.data"), file);
    QCOMPARE(run.runAndClose().exitCode, 0);
    const QString log = run.log();
    for (const QString &line : logged)
        QVERIFY2(log.contains(line), qPrintable(line));
    // By default the resources lie in the settings folder, so that is the path expected whenever
    // the file gave none that could be used.
    const QString expected =
        resourcePath == QLatin1String("$RES") ? resources + QLatin1Char('/') : run.settingsFolder();
    QVERIFY2(log.contains(QStringLiteral("\tResource path: ") + expected + QLatin1Char(0x0a)),
             qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("\tSettings path: ") + run.settingsFolder() + QLatin1Char('\n')));
    QVERIFY(QFileInfo::exists(run.settingsFolder() + QStringLiteral("settings.data")));
}

// The user's file says false and the administrator's says true. The test follows that one option,
// and the 14 the administrator left out, through the log, the messages to the user and the stored
// settings.
void TstProgram::administratorOverridesApplyAndAreReported()
{
    ProgramCase run;
    const QString global = run.path(QStringLiteral("global"));
    writeFile(global + QStringLiteral("/globalsettings.data"), "[General]\nclassicMode=true\n");
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"), "[General]\nclassicMode=false\n");
    writeFile(run.appDir() + QStringLiteral("/locations_settings.data"),
              "globalSettings=" + global.toUtf8() + "\n");
    QCOMPARE(run.runAndClose().exitCode, 0);
    const QString log = run.log();
    QVERIFY(log.contains(QStringLiteral("Reading global settings from:")));
    // Each report is found twice in the log: once as the plain line and once as the message passed
    // on to the user, which carries the MessageHub mark.
    QCOMPARE(log.count(QStringLiteral("Changing settings option: classicMode from: false to: true")), 2);
    QCOMPARE(log.count(QStringLiteral("Global settings don't contains option: ")), 2 * 14);
    // The start-up messages, in the key order, reach the user at the window's first show.
    QStringList expected;
    // The fifteen keys have a fixed order: two missing ones, then classicMode as the third, then
    // the other twelve missing ones.
    for (const char *key : {"autoUpdate", "autoSaveFile"})
        expected << QStringLiteral("Global settings don't contains option: %1").arg(QLatin1String(key));
    expected << QStringLiteral("Changing settings option: classicMode from: false to: true");
    for (const char *key :
         {"startWindowed", "modernButtonsDescription", "useGestures", "autoHideModernToolDialogs",
          "disableTamselWarnings", "disableFileWatcher", "isVisibleCollectionRemoteRBEntry",
          "systemSaveDialog", "surpassSaveNotification", "usePenCache", "optimizeDrawingCache", "debugUndo"})
        expected << QStringLiteral("Global settings don't contains option: %1").arg(QLatin1String(key));
    QStringList shown;
    const QString mark = QStringLiteral("MessageHub: message: ");
    for (const QString &line : linesAfterHeader(log)) {
        // Cuts off the time stamp and the mark, which leaves the bare text the user gets.
        if (line.contains(mark))
            shown << line.mid(line.indexOf(mark) + mark.size());
    }
    // Comparing whole lists also catches a message too many, one sent twice or one out of order.
    QCOMPARE(shown, expected);
    QSettings stored(run.settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    // The administrator's value is written into the user's own file, in place of the false that
    // stood there.
    QCOMPARE(stored.value(QStringLiteral("classicMode")).toBool(), true);
    QVERIFY(QFileInfo::exists(global + QStringLiteral("/globalsettings.data"))); // never written
    QCOMPARE(readFile(global + QStringLiteral("/globalsettings.data")),
             QByteArray("[General]\nclassicMode=true\n"));
}

void TstProgram::unreadableOverrideFileChangesNothing()
{
    ProgramCase run;
    const QString global = run.path(QStringLiteral("global"));
    // A folder cannot be opened as a file whatever rights the user has, so this holds for an
    // administrator's account too.
    QDir().mkpath(global + QStringLiteral("/globalsettings.data")); // a folder where the file should be
    writeFile(run.appDir() + QStringLiteral("/locations_settings.data"),
              "globalSettings=" + global.toUtf8() + "\n");
    QCOMPARE(run.runAndClose().exitCode, 0);
    const QString log = run.log();
    // No option can be read, so classicMode joins the 14 missing ones of the test above and makes
    // 15. Only the messages to the user are counted here, hence not twice that number.
    QCOMPARE(log.count(QStringLiteral("MessageHub: message: Global settings don't contains option: ")), 15);
    QSettings stored(run.settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("autoSaveFile")).toBool(), true);
}

// Puts values of the wrong type and a tail of bytes that are no settings at all into one file. The
// program has to start regardless, name the value it cannot use and store a usable one in its
// place.
void TstProgram::damagedSettingsFileStartsWithDefaults()
{
    ProgramCase run;
    // The length of 20 is given because the tail begins with a zero byte, at which a plain C
    // string would end.
    const QByteArray damaged =
        readFile(QStringLiteral(TESTS_SOURCE_DIR "/app/settings/data/wrong-types-settings.data")) +
        QByteArray("\x00\xff\xfe garbage ] [ = =\n", 20);
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"), damaged);
    const Result result = run.runAndClose();
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(
        run.log().contains(QStringLiteral("Settings: stored value of \"autoSaveInterval\" is not usable")));
    QSettings stored(run.settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("autoSaveInterval")).toInt(), 15);
    QCOMPARE(stored.value(QStringLiteral("SpeechRate")).toInt(), 5);
}

// Both copies run from the same ProgramCase and so share the settings and the temporary folder
// through which the second finds the first.
void TstProgram::secondInstanceIsRefused()
{
    ProgramCase run;
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"), "[General]\nsingleAppInstance=true\n");
    QProcess *first = run.start({});
    // This wait ends when the log is open, which may be before the socket exists. The second copy
    // has to wait for the socket file, or it could start as if it were alone.
    run.waitForStart(first);
    // The running copy listens on a local socket of this user in its temporary folder.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(run.path(QStringLiteral("tmp/Kestrovi-%1").arg(::getuid()))),
                             20000);
    const Result second = run.runToEnd({});
    // The first copy is ended before anything is compared, since a failing check would leave the
    // function with it still running.
    first->terminate();
    const Result firstResult = ProgramCase::finish(first);
    QCOMPARE(second.exitCode, 1);
    QVERIFY(
        second.errors.contains("Another instance of Sorvel or Lumora or Lumora Teacher is already running."));
    QCOMPARE(firstResult.exitCode, 0);
}

// Sets up everything an update needs: the flag in the user's settings, the installer in the update
// folder, its signature beside it and the key named in the administrator's file. The program must
// then hand over to the installer and end without showing its window.
void TstProgram::waitingUpdateEndsWithCodeFour()
{
    ProgramCase run;
    SigningKey key(run.path(QStringLiteral("publisher.pem")));
    QVERIFY(key.isValid());
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"), "[General]\nreadyToUpdate=true\n");
    // The publisher's key is the administrator's to name.
    const QString global = run.path(QStringLiteral("global"));
    writeFile(global + QStringLiteral("/globalsettings.data"),
              "[General]\nupdatePublicKey=" + key.publicKeyPath().toUtf8() + "\n");
    writeFile(run.appDir() + QStringLiteral("/locations_settings.data"),
              "globalSettings=" + global.toUtf8() + "\n");
    const QString installer = run.settingsFolder() + QStringLiteral("update/update_LumoraTeacher_9.0.exe");
    // Despite its name the installer is a shell script. It writes each argument it receives on a
    // line of its own into the file "ran", which proves the run and records the arguments.
    const QByteArray script =
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + run.path(QStringLiteral("ran")).toUtf8() + "'\n";
    writeFile(installer, script);
    // The signature is made over exactly the bytes written above, so the script must not be
    // changed between the two steps.
    writeFile(installer + QStringLiteral(".sig"), key.sign(script));
    const Result result = run.runToEnd({});
    QCOMPARE(result.exitCode, 4);
    // The installer runs by itself, told where the program lives.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(run.path(QStringLiteral("ran"))).size() > 0, 30000);
    // The comparison is exact, so the folder of the program has to be the one argument given.
    QCOMPARE(QString::fromUtf8(readFile(run.path(QStringLiteral("ran")))),
             QStringLiteral("/D=") + run.appDir() + QLatin1Char('\n'));
    QSettings stored(run.settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    // The flag is cleared along with the hand-over, so the next start does not run the installer
    // again.
    QCOMPARE(stored.value(QStringLiteral("readyToUpdate")).toBool(), false);
    QVERIFY(!run.log().contains(QStringLiteral("Application shown in ms:")));
}

void TstProgram::unverifiedUpdateNeverRunsAndTheProgramStarts_data()
{
    QTest::addColumn<bool>("ownKey");
    QTest::newRow("a signature that is none") << false;
    // Anything running as the teacher can write settings.data: a key named there counts for nothing.
    QTest::newRow("signed with a key the user's own settings name") << true;
}

// The counterpart of the test above, with no key in an administrator's file. One row has text in
// place of a signature; the other has a proper signature whose key is named in the user's own
// settings. Both must end the same way: the script is not run, and the program opens its window.
void TstProgram::unverifiedUpdateNeverRunsAndTheProgramStarts()
{
    QFETCH(bool, ownKey);
    ProgramCase run;
    SigningKey key(run.path(QStringLiteral("stranger.pem")));
    QVERIFY(key.isValid());
    QByteArray settings("[General]\nreadyToUpdate=true\n");
    if (ownKey)
        settings += "updatePublicKey=" + key.publicKeyPath().toUtf8() + "\n";
    writeFile(run.settingsFolder() + QStringLiteral("settings.data"), settings);
    const QString installer = run.settingsFolder() + QStringLiteral("update/update_LumoraTeacher_9.0.exe");
    // If this script ever ran it would leave the file "ran" behind, whose absence is checked at
    // the end.
    const QByteArray script = "#!/bin/sh\ntouch " + run.path(QStringLiteral("ran")).toUtf8() + "\n";
    writeFile(installer, script);
    writeFile(installer + QStringLiteral(".sig"), ownKey ? key.sign(script) : QByteArray("not a signature"));
    // The installer is made executable, so that a missing "ran" comes from the refusal and not
    // from a lack of permission to run it.
    QFile::setPermissions(installer, QFile::ReadOwner | QFile::ExeOwner);
    QProcess *process = run.start({});
    // Nothing was installed, so the start goes on to the window.
    run.waitForShownWindow(process);
    process->terminate();
    const Result result = ProgramCase::finish(process);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!QFileInfo::exists(run.path(QStringLiteral("ran"))));
    // The refused installer is deleted and the flag below is cleared, so the next start does not
    // come upon the same update again.
    QVERIFY(!QFileInfo::exists(installer));
    QSettings stored(run.settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("readyToUpdate")).toBool(), false);
}

QTEST_MAIN(TstProgram)
#include "tst_program.moc"
