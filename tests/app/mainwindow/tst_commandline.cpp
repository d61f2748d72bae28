// The command line: which arguments the parser accepts, what it keeps, how the proxy
// options reach the settings store and how the "--action" groups are cut out.
#include "app/mainwindow/commandline.h"
#include "app/mainwindow/commandlineactions.h"
#include "app/settings/networkproxyhandler.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QCommandLineParser>
#include <QtTest>

// Feeds argument lists to CommandLine and reads the outcome from its return value, its exit code,
// the credentials it keeps, the proxy in Settings and the queue of CommandLineActions. These
// objects are singletons that live through the whole run, so what one test leaves behind is still
// there in the next. Tests that depend on a starting state therefore set it first or note the
// queue's size beforehand. The help check and the repair of a swallowed name are static and need
// no instance.
class TstCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void answeredOnTheTerminalOnlyWhenAskedFor_data();
    void answeredOnTheTerminalOnlyWhenAskedFor();
    void keepsTheClassCredentials();
    void proxyPortAloneDoesNotRebuildTheProxy();
    void proxyAddressAppliesTheProxyAtOnce();
    void splitActions_data();
    void splitActions();
    void nameTakenByTheWindowSystemComesBack_data();
    void nameTakenByTheWindowSystemComesBack();

private:
    IsolatedFolders m_folders;
};

void TstCommandLine::initTestCase()
{
    // Applied before Settings::instance(), so the store is created with the test folders in place.
    m_folders.apply();
    Settings::instance();
}

void TstCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    // What start-up ends with when the line is not accepted.
    QTest::addColumn<int>("exitCode");
    QTest::newRow("name and class") << QStringList{"-n", "Alice", "-c", "5A"} << true << 0;
    QTest::newRow("compacted short option") << QStringList{"-nAlice"} << true << 0;
    // "-p" is the last word, so there is nothing left to be its value and the line is refused with
    // 3.
    QTest::newRow("password option without its value") << QStringList{"-c", "5A", "-p"} << false << 3;
    QTest::newRow("an undeclared option") << QStringList{"--foo"} << false << 3;
    // Logging reads these words itself; if the parser did not know them, they would end start-up
    // like "--foo" above.
    QTest::newRow("the log's own arguments pass unnoticed")
        << QStringList{"--no-log", "--log=2"} << true << 0;
    // For the parser "load" is the option's value and the file a positional argument. Only
    // splitActions() puts the two together.
    QTest::newRow("an action with a positional file")
        << QStringList{"--action", "load", "lesson.sorvel"} << true << 0;
    QTest::newRow("an action joined with equals") << QStringList{"--action=load"} << true << 0;
    // A word that starts with a dash is read as an option, so "-5" can't be an argument of an
    // action.
    QTest::newRow("a negative number after an action word")
        << QStringList{"--action", "add_circle", "-5"} << false << 3;
    // Not accepted, yet the exit code is 0: a caller has to ask exitCode() to tell an answered
    // question from a bad line.
    QTest::newRow("help is answered and start-up ends well") << QStringList{"-h"} << false << 0;
    QTest::newRow("version is answered and start-up ends well") << QStringList{"--version"} << false << 0;
    QTest::newRow("proxy options") << QStringList{"--proxy-username", "bob"} << true << 0;
}

void TstCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(int, exitCode);
    CommandLine *commandLine = CommandLine::instance();
    QCOMPARE(commandLine->parse(QStringList{"lumorateacher"} + arguments), accepted);
    // On accepted rows the exit code is only a filler and is not compared.
    if (!accepted)
        QCOMPARE(commandLine->exitCode(), exitCode);
}

// "looked" is the quick check that scans the words for a question; "answer" is the result of the
// full one, 0 when the question was answered and -1 when start-up should go on.
void TstCommandLine::answeredOnTheTerminalOnlyWhenAskedFor_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("looked");
    QTest::addColumn<int>("answer");
    QTest::newRow("help") << QStringList{"--help"} << true << 0;
    QTest::newRow("short version") << QStringList{"-v"} << true << 0;
    QTest::newRow("help after the log's arguments") << QStringList{"--log=2", "-h"} << true << 0;
    // The quick check already says no, so answerOnTerminal() is not called and the -1 is not
    // compared.
    QTest::newRow("a class to open is no question") << QStringList{"-n", "Alice", "-c", "5A"} << false << -1;
    // "-display" belongs to the window system and is taken out only once the application object
    // exists, so the early check can't settle this line and returns -1.
    QTest::newRow("help beside an option of the window system waits for the application")
        << QStringList{"-display", ":0", "--help"} << true << -1;
    // The quick check sees the word "--help" and says yes; the full one finds that it is the value
    // of "--name" and returns -1.
    QTest::newRow("a value that looks like help is the teacher's name")
        << QStringList{"--name", "--help"} << true << -1;
}

void TstCommandLine::answeredOnTheTerminalOnlyWhenAskedFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, looked);
    QFETCH(int, answer);
    const QStringList line = QStringList{"lumorateacher"} + arguments;
    QCOMPARE(CommandLine::mayAskForHelpOrVersion(line), looked);
    if (looked)
        QCOMPARE(CommandLine::answerOnTerminal(line), answer);
}

void TstCommandLine::keepsTheClassCredentials()
{
    CommandLine *commandLine = CommandLine::instance();
    QVERIFY(commandLine->parse({"prog", "-n", "Alice", "-c", ""}));
    QCOMPARE(commandLine->teacherName(), QStringLiteral("Alice"));
    QVERIFY(!commandLine->hasClassCredentials()); // an empty class name opens no class
    // The second line replaces what the first one left: the teacher changes from Alice to Bea and
    // nothing is merged.
    QVERIFY(commandLine->parse({"prog", "--name", "Bea", "--class", "5A", "--pwd", "secret"}));
    QCOMPARE(commandLine->teacherName(), QStringLiteral("Bea"));
    QCOMPARE(commandLine->className(), QStringLiteral("5A"));
    QCOMPARE(commandLine->classPassword(), QStringLiteral("secret"));
    QVERIFY(commandLine->hasClassCredentials());
}

void TstCommandLine::proxyPortAloneDoesNotRebuildTheProxy()
{
    Settings *settings = Settings::instance();
    // The flag may still be set from an earlier line, such as the proxy row of parse(), and would
    // then make the check below meaningless.
    settings->setProxyFromCommandLine(false);
    const QNetworkProxy before = settings->proxyHandler()->proxy();
    QVERIFY(CommandLine::instance()->parse({"prog", "--proxy-port", "8080"}));
    QCOMPARE(settings->proxyPort(), QStringLiteral("8080"));
    QVERIFY(settings->isProxyFromCommandLine());
    // The port is stored as text, but without an address the proxy in use stays the one copied
    // before parsing.
    QCOMPARE(settings->proxyHandler()->proxy(), before);
}

void TstCommandLine::proxyAddressAppliesTheProxyAtOnce()
{
    Settings *settings = Settings::instance();
    // Port and password come after the address, so they must be in the store before the proxy is
    // built from it; otherwise 3128 and "pw" would be missing below.
    QVERIFY(CommandLine::instance()->parse(
        {"prog", "--proxy-address", "proxy.test", "--proxy-port", "3128", "--proxy-password", "pw"}));
    const QNetworkProxy proxy = settings->proxyHandler()->proxy();
    QCOMPARE(proxy.hostName(), QStringLiteral("proxy.test"));
    QCOMPARE(int(proxy.port()), 3128);
    QCOMPARE(proxy.password(), QStringLiteral("pw"));
    QVERIFY(settings->isProxyFromCommandLine());
}

void TstCommandLine::splitActions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<QStringList>>("groups");
    QTest::newRow("one action with its file") << QStringList{"prog", "--action", "load", "lesson.sorvel"}
                                              << QList<QStringList>{{"load", "lesson.sorvel"}};
    // The second "--action" both ends the first group and starts its own.
    QTest::newRow("two actions in command-line order")
        << QStringList{"prog", "--action", "load", "a.sorvel", "--action", "setpage", "3"}
        << QList<QStringList>{{"load", "a.sorvel"}, {"setpage", "3"}};
    // "-n" closes the group, so neither it nor the words after it become arguments of "load".
    QTest::newRow("an option ends the group")
        << QStringList{"prog", "--action", "load", "a.sorvel", "-n", "Alice", "-c", "5A"}
        << QList<QStringList>{{"load", "a.sorvel"}};
    // parse() accepts this form, but a group starts only at a word that is exactly "--action".
    QTest::newRow("an action joined with equals starts no group")
        << QStringList{"prog", "--action=load"} << QList<QStringList>();
    QTest::newRow("words before any action are dropped")
        << QStringList{"prog", "file.sorvel"} << QList<QStringList>();
}

void TstCommandLine::splitActions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<QStringList>, groups);
    CommandLineActions *actions = CommandLineActions::instance();
    // The queue is shared and still holds the records of earlier rows, so only those past this
    // size belong to the current one.
    const int before = actions->queue().size();
    CommandLine::instance()->splitActions(arguments);
    // Each queued record read back as its action word and its one argument.
    QList<QStringList> queued;
    // A page is kept counting from 0: "setpage 3" is queued with index 2, and adding 1 gives back
    // "3". Records with a path are shown by that path instead.
    for (const CommandLineActions::Action &action : actions->queue().mid(before))
        queued.append({actions->actionName(action.type),
                       action.path.isEmpty() ? QString::number(action.index + 1) : action.path});
    QCOMPARE(queued, groups);
}

// On X11 the application object takes "--name" for itself and removes it from the arguments.
// "original" is the line as typed, "left" what remains afterwards.
void TstCommandLine::nameTakenByTheWindowSystemComesBack_data()
{
    QTest::addColumn<QStringList>("original");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("name");
    const QStringList rest{"prog", "--class", "5A", "--pwd", "1234"};
    QTest::newRow("--name and its value taken by X11")
        << QStringList{"prog", "--name", "Tess", "--class", "5A", "--pwd", "1234"} << rest << "Tess";
    // The value contains a space and must come back as one argument, not as "Tess" followed by a
    // stray "Two".
    QTest::newRow("--name=value taken by X11")
        << QStringList{"prog", "--name=Tess Two", "--class", "5A", "--pwd", "1234"} << rest << "Tess Two";
    // The short form is not taken, so nothing is missing from "left".
    QTest::newRow("the short form is left alone")
        << QStringList{"prog", "-n", "Tess", "--class", "5A"}
        << QStringList{"prog", "-n", "Tess", "--class", "5A"} << "Tess";
    QTest::newRow("no name at all") << rest << rest << QString();
}

void TstCommandLine::nameTakenByTheWindowSystemComesBack()
{
    QFETCH(QStringList, original);
    QFETCH(QStringList, left);
    QFETCH(QString, name);
    // The result is judged by parsing it, so the tests do not depend on where the name is put
    // back.
    const QStringList arguments = CommandLine::withSwallowedName(original, left);
    QCommandLineParser parser;
    const QCommandLineOption nameOption({QStringLiteral("n"), QStringLiteral("name")}, QString(),
                                        QStringLiteral("n"));
    parser.addOption(nameOption);
    // Class and password have to be declared too, because parse() returns false on an option it
    // does not know.
    parser.addOption(
        QCommandLineOption({QStringLiteral("c"), QStringLiteral("class")}, QString(), QStringLiteral("c")));
    parser.addOption(
        QCommandLineOption({QStringLiteral("p"), QStringLiteral("pwd")}, QString(), QStringLiteral("p")));
    QVERIFY(parser.parse(arguments));
    QCOMPARE(parser.value(nameOption), name);
}

QTEST_MAIN(TstCommandLine)
#include "tst_commandline.moc"
