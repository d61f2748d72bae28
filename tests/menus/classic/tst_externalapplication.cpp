// External applications: how a stored record reads, how the program starts with its arguments and
// folder, and how the list kept by the list dialog survives a restart in settings.data.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "menus/classic/customtoollistdialog.h"
#include "menus/externalapplication.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Follows an external application from its stored text to a running program. Records are split
// into fields and joined again, then started as real processes whose effect is seen through a file
// that a small shell script writes. The script reports its folder and arguments, and
// waitForLines() polls for that report, since start() gives the test nothing but a success flag.
// The dialog tests press the real buttons and fill the real fields, and the restart test reads the
// saved list through a new Settings object and starts the program from it.
class TstExternalApplication : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void recordReads_data();
    void recordReads();
    void recordWritesBack_data();
    void recordWritesBack();
    void startsWithItsArguments_data();
    void startsWithItsArguments();
    void missingProgramIsNotStarted_data();
    void missingProgramIsNotStarted();
    void listSurvivesRestart();
    void cancelledEntryAddsNothing();
    void emptyFileChoiceChangesNothing();

private:
    // A script that writes its folder and each argument on its own line to out.txt, then stops.
    QString writeArgvScript(const QTemporaryDir &dir) const;
    static QStringList waitForLines(const QString &path);
};

void TstExternalApplication::initTestCase()
{
    initProgramSettings();
}

QString TstExternalApplication::writeArgvScript(const QTemporaryDir &dir) const
{
    // The space in the file name is deliberate: a start that split the program path at spaces
    // would not find the script.
    const QString path = dir.filePath(QStringLiteral("print args.sh"));
    // The lines are collected in out.part and renamed to out.txt at the end, so a reader that sees
    // out.txt has the complete output. The script finds its output folder from its own path and
    // not from the current folder, because the current folder is one of the things under test.
    writeFile(path, QByteArrayLiteral("#!/bin/sh\n"
                                      "out=\"$(dirname \"$0\")/out.part\"\n"
                                      "pwd > \"$out\"\n"
                                      "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                                      "mv \"$out\" \"$(dirname \"$0\")/out.txt\"\n"));
    // The script is started directly as a program, so its owner needs the execute right; read
    // access is needed too, as the shell opens the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Waits up to ten seconds with the event loop running. On a timeout it returns a marker line, so
// the comparison that follows fails with readable text. Empty parts are skipped to drop the one
// after the last newline; an empty argument would vanish with it, which is why no start row passes
// one.
QStringList TstExternalApplication::waitForLines(const QString &path)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 10000))
        return {QStringLiteral("<not started>")};
    return QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TstExternalApplication::recordReads_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("remark");

    // The two characters ~; part the fields and a comma parts the arguments, so -n,--new becomes
    // two entries.
    QTest::newRow("all four fields") << "/usr/bin/gimp~;-n,--new~;/home/t~;paint"
                                     << "/usr/bin/gimp" << QStringList{"-n", "--new"} << "/home/t"
                                     << "paint";
    // An empty field must give an empty list. Splitting an empty string the plain way gives a list
    // with one empty string, which the program would receive as an argument.
    QTest::newRow("empty parameters give no argument")
        << "/usr/bin/xterm~;~;~;"
        << "/usr/bin/xterm" << QStringList() << QString() << QString();
    QTest::newRow("empty parameter between commas is kept")
        << "/bin/p~;a,,b~;~;"
        << "/bin/p" << QStringList{"a", "", "b"} << QString() << QString();
    // Arguments are not trimmed: the space after the comma stays in " lead".
    QTest::newRow("spaces stay inside one argument")
        << "/bin/p~;two words, lead~;~;"
        << "/bin/p" << QStringList{"two words", " lead"} << QString() << QString();
    // A lone ; or ~ does not end a field, only the pair does. Here ~ is followed by a comma, so
    // the first argument keeps it.
    QTest::newRow("shell characters are plain text")
        << "/bin/p~;$(id);rm -rf ~,`x`|y~;~;"
        << "/bin/p" << QStringList{"$(id);rm -rf ~", "`x`|y"} << QString() << QString();
    QTest::newRow("program path with spaces kept as stored")
        << "/opt/My Apps/run me~;~;~;"
        << "/opt/My Apps/run me" << QStringList() << QString() << QString();
    QTest::newRow("short record reads missing fields as empty")
        << "/bin/p"
        << "/bin/p" << QStringList() << QString() << QString();
}

void TstExternalApplication::recordReads()
{
    QFETCH(QString, record);
    const ExternalApplication application = ExternalApplication::fromRecord(record);
    QTEST(application.program, "program");
    QTEST(application.arguments, "arguments");
    QTEST(application.folder, "folder");
    QTEST(application.remark, "remark");
}

void TstExternalApplication::recordWritesBack_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("four fields") << "/usr/bin/gimp~;-n,--new~;/home/t~;paint";
    QTest::newRow("empty fields") << "/usr/bin/xterm~;~;~;";
    QTest::newRow("empty argument kept") << "/bin/p~;a,,b~;/tmp~;";
}

// The text must come back character for character, so empty fields still write their separators:
// the xterm record keeps all three.
void TstExternalApplication::recordWritesBack()
{
    QFETCH(QString, record);
    QCOMPARE(ExternalApplication::fromRecord(record).toRecord(), record);
}

void TstExternalApplication::startsWithItsArguments_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no parameters") << QString() << true << QStringList();
    QTest::newRow("two parameters") << "-a,--bee" << true << QStringList{"-a", "--bee"};
    QTest::newRow("spaces inside a parameter") << "one two,three" << true << QStringList{"one two", "three"};
    QTest::newRow("shell text reaches the program unread")
        << "$(touch pwned);x,`touch pwned`,a|b" << true
        << QStringList{"$(touch pwned);x", "`touch pwned`", "a|b"};
    // With no folder in the record the program is expected to run in the folder of the test
    // process.
    QTest::newRow("without a folder") << "z" << false << QStringList{"z"};
}

void TstExternalApplication::startsWithItsArguments()
{
    QFETCH(QString, parameters);
    QFETCH(bool, withFolder);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder other than the script's own, so the first output line shows that the record's
    // folder was used.
    const QString work = dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    // Asks the class for the separator, so the record is put together in the form fromRecord()
    // reads: program, parameters, folder, remark.
    const QString sep = ExternalApplication::separator();
    const QString record = writeArgvScript(dir) + sep + parameters + sep + (withFolder ? work : QString()) +
                           sep + QStringLiteral("r");

    QVERIFY(ExternalApplication::fromRecord(record).start());
    const QStringList lines = waitForLines(dir.filePath(QStringLiteral("out.txt")));
    QVERIFY(!lines.isEmpty());
    // The temporary folder may be reached through a symbolic link, so the path is resolved before
    // it is compared with what pwd printed.
    if (withFolder)
        QCOMPARE(lines.first(), QFileInfo(work).canonicalFilePath());
    else
        QCOMPARE(lines.first(), QDir::currentPath());
    // Line one is the folder, and the rest are the arguments in order.
    QCOMPARE(lines.mid(1), expected);
    // Had a shell run the touch command, the file would lie in the program's folder or in the
    // folder of the test, so both are checked.
    QVERIFY(!QFile::exists(work + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
}

void TstExternalApplication::missingProgramIsNotStarted_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("empty record") << QString();
    QTest::newRow("program that does not exist") << "/nonexistent/program~;a~;~;";
    // The whole text counts as the path of one file. No such file exists, so start() must return
    // false and not hand the text to a shell.
    QTest::newRow("shell command as program") << "echo hi > /tmp/x~;~;~;";
}

void TstExternalApplication::missingProgramIsNotStarted()
{
    QFETCH(QString, record);
    MessageCapture capture;
    QVERIFY(!ExternalApplication::fromRecord(record).start());
}

void TstExternalApplication::listSurvivesRestart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = writeArgvScript(dir);
    // Name, picture and description of an entry are kept in three lists side by side, so all three
    // are emptied together.
    Settings::instance()->setCustomToolsName({});
    Settings::instance()->setCustomToolsPixmap({});
    Settings::instance()->setCustomToolsDescription({});
    {
        CustomToolListDialog dialog;
        QCOMPARE(dialog.listWidget()->count(), 0);
        dialog.newItem();
        // Takes the place of the file chooser. It fills in the path and proposes the file name as
        // the entry's name, which the test then overwrites.
        dialog.takeProgramFile(script);
        QCOMPARE(dialog.findChild<QLineEdit *>("linePath")->text(), script);
        QCOMPARE(dialog.findChild<QLineEdit *>("lineName")->text(), QStringLiteral("print args.sh"));
        QVERIFY(dialog.findChild<QPushButton *>("buttonOK")->isEnabled());
        dialog.findChild<QLineEdit *>("lineName")->setText(QStringLiteral("Printer"));
        dialog.findChild<QLineEdit *>("lineParameter")->setText(QStringLiteral("first,second arg"));
        dialog.findChild<QLineEdit *>("lineRemark")->setText(QStringLiteral("prints"));
        QTest::mouseClick(dialog.findChild<QPushButton *>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dialog.listWidget()->count(), 1);
        // Created after the OK click, so the count of one belongs to closing the dialog alone.
        QSignalSpy changed(&dialog, &CustomToolListDialog::itemsChanged);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>("buttonClose"), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
    }
    // A new settings store reads what the dialog wrote to settings.data.
    Settings::destroyInstance();
    Settings *settings = Settings::instance();
    QCOMPARE(settings->customToolsName(), QStringList{QStringLiteral("Printer")});
    QCOMPARE(settings->customToolsPixmap().size(), 1);
    QCOMPARE(settings->customToolsDescription().size(), 1);
    const ExternalApplication application =
        ExternalApplication::fromRecord(settings->customToolsDescription().first());
    QCOMPARE(application.program, script);
    // The extra parentheses keep the preprocessor from reading the comma inside the braces as a
    // further macro argument.
    QCOMPARE(application.arguments, (QStringList{"first", "second arg"}));
    QCOMPARE(application.remark, QStringLiteral("prints"));
    CustomToolListDialog again;
    QCOMPARE(again.listWidget()->count(), 1);
    QCOMPARE(again.listWidget()->item(0)->text(), QStringLiteral("Printer"));

    QVERIFY(application.start());
    const QStringList lines = waitForLines(dir.filePath(QStringLiteral("out.txt")));
    QCOMPARE(lines.mid(1), (QStringList{"first", "second arg"}));
}

void TstExternalApplication::cancelledEntryAddsNothing()
{
    CustomToolListDialog dialog;
    // Compared with the count at the start and not with zero, because the entry saved by
    // listSurvivesRestart() may still be in the settings.
    const int before = dialog.listWidget()->count();
    dialog.newItem();
    QVERIFY(!dialog.findChild<QPushButton *>("buttonOK")->isEnabled());
    // Gives the entry a path first, so that Cancel has something to throw away.
    dialog.takeProgramFile(QStringLiteral("/bin/sh"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("buttonCancel"), Qt::LeftButton);
    QCOMPARE(dialog.listWidget()->count(), before);
}

void TstExternalApplication::emptyFileChoiceChangesNothing()
{
    CustomToolListDialog dialog;
    dialog.newItem();
    // An empty path is what Qt's file dialog returns when the user cancels it. The new entry must
    // then stay without a path and OK disabled.
    dialog.takeProgramFile(QString());
    QVERIFY(dialog.findChild<QLineEdit *>("linePath")->text().isEmpty());
    QVERIFY(!dialog.findChild<QPushButton *>("buttonOK")->isEnabled());
}

QTEST_MAIN(TstExternalApplication)
#include "tst_externalapplication.moc"
