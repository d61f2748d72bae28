// The program installed into a staging folder as a package would install it: every file in its
// place, a desktop entry the desktop accepts, the program running from there, and the document
// kinds it opens known to the desktop's type database.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

// The defaults are also the result of a program that could not be started or ran out of time: exit
// code -1 and no output.
struct Run
{
    int exitCode = -1;
    QByteArray output;
};

// Output and errors are merged, so a failing tool's complaint ends up in the test's message. It
// also means that anything a program writes to its error channel shows up in comparisons of the
// output.
Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    // A process ended by a signal has no exit code of its own and is reported as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAll();
    return result;
}

// Holds the path of a file whose type is wanted. When it is set, this program answers that one
// question and runs no tests.
const char *const MimeQuery = "LUMORA_MIME_QUERY";

} // namespace

// The installation is made once in initTestCase, and the tests then look at the same staged tree.
// documentKindsAreKnown also writes into it: the generated type database and a sample file for
// each row.
class TstInstallation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsEveryFile_data();
    void installsEveryFile();
    void desktopEntryIsValid();
    void installedProgramRunsFromItsFolder();
    void documentKindsAreKnown_data();
    void documentKindsAreKnown();

private:
    // For example, "bin/lumorateacher" becomes usr/bin/lumorateacher below the temporary folder.
    QString staged(const QString &path) const { return m_stage.path() + QStringLiteral("/usr/") + path; }

    // The folder is deleted together with the test object, so the staged tree lasts through all
    // the tests.
    QTemporaryDir m_stage;
};

void TstInstallation::initTestCase()
{
    QVERIFY(m_stage.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of every absolute install path. The prefix stays /usr, as in a
    // package, while the files land under the temporary folder and the real /usr is left alone.
    environment.insert(QStringLiteral("DESTDIR"), m_stage.path());
    const Run installed = run(QStringLiteral(LUMORA_CMAKE),
                              {QStringLiteral("--install"), QStringLiteral(LUMORA_BUILD_DIR),
                               QStringLiteral("--prefix"), QStringLiteral("/usr")},
                              environment);
    // A failure here makes Qt Test skip the remaining tests, which would have no tree to look at.
    QVERIFY2(installed.exitCode == 0, installed.output.constData());
}

void TstInstallation::installsEveryFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("the program") << "bin/lumorateacher" << true;
    // The library's folder differs between systems, so it comes from the build configuration
    // instead of being spelled out.
    QTest::newRow("its library, in a folder of its own")
        << QStringLiteral(LUMORA_LIBRARY_DIR "/liblumora.so") << false;
    QTest::newRow("the desktop entry") << "share/applications/lumorateacher.desktop" << false;
    QTest::newRow("the icon drawn to any size")
        << "share/icons/hicolor/scalable/apps/lumorateacher.svg" << false;
    QTest::newRow("the icon in pixels") << "share/icons/hicolor/256x256/apps/lumorateacher.png" << false;
    QTest::newRow("the document kinds") << "share/mime/packages/lumorateacher.xml" << false;
}

void TstInstallation::installsEveryFile()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(staged(path));
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    QVERIFY(file.size() > 0);
    // Checked both ways: the program must be executable, and the data files and the library must
    // not be.
    QCOMPARE(file.isExecutable(), executable);
}

void TstInstallation::desktopEntryIsValid()
{
    const QString entry = staged(QStringLiteral("share/applications/lumorateacher.desktop"));
    const Run validated =
        run(QStringLiteral("desktop-file-validate"), {entry}, QProcessEnvironment::systemEnvironment());
    QVERIFY2(validated.exitCode == 0, validated.output.constData());
    // The validator can print hints and warnings and still exit with 0, so its silence is required
    // as well.
    QVERIFY2(validated.output.trimmed().isEmpty(), validated.output.constData());

    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    // The entry starts the installed program by name and shows the installed icon.
    QCOMPARE(desktop.value(QStringLiteral("Exec")).toString().section(QLatin1Char(' '), 0, 0),
             QStringLiteral("lumorateacher"));
    QCOMPARE(desktop.value(QStringLiteral("Icon")).toString(), QStringLiteral("lumorateacher"));
    // The list in a desktop entry usually ends with a semicolon, which would give an empty last
    // kind without SkipEmptyParts.
    const QStringList kinds =
        desktop.value(QStringLiteral("MimeType")).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVERIFY(kinds.contains(QStringLiteral("application/x-sorvel")));
    // The group has to be closed first, or the next key would be looked up inside "Desktop Entry".
    desktop.endGroup();
    // A student's computer starts the same program with the student panel open.
    QCOMPARE(desktop.value(QStringLiteral("Desktop Action student/Exec")).toString(),
             QStringLiteral("lumorateacher --action widgetTool studentPanel"));
}

void TstInstallation::installedProgramRunsFromItsFolder()
{
    // No display: the installed program still answers, and finds its library beside it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The xcb platform with an empty DISPLAY cannot open a connection, so --version has to be
    // answered before the program needs a screen.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString());
    // With this variable gone, a library path set for the test run cannot hide an installed
    // program that fails to find its own library.
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    const Run version =
        run(staged(QStringLiteral("bin/lumorateacher")), {QStringLiteral("--version")}, environment);
    QVERIFY2(version.exitCode == 0, version.output.constData());
    QVERIFY2(version.output.startsWith("Application version: "), version.output.constData());
}

void TstInstallation::documentKindsAreKnown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("kind");
    QTest::newRow("a lesson by its name")
        << "lesson.sorvel" << QByteArray("MSORVEL0001") << "application/x-sorvel";
    // The length is given because the text holds zero bytes: 11 characters and 3 zeros make 14.
    // Without it the array would end at the first zero. The .bin name does not point to a lesson,
    // so the content has to decide.
    QTest::newRow("a lesson by its first bytes, whatever its name")
        << "lesson.bin" << QByteArray("MSORVEL0001\0\0\0", 14) << "application/x-sorvel";
    // This row and the next have the same content, the opening bytes of a ZIP archive, so only the
    // name can tell the two kinds apart.
    QTest::newRow("an IWB lesson") << "lesson.iwb" << QByteArray("PK\3\4") << "application/x-iwb";
    QTest::newRow("a SMART Notebook lesson")
        << "lesson.notebook" << QByteArray("PK\3\4") << "application/x-smarttech-notebook";
    QTest::newRow("a flipchart") << "lesson.flipchart" << QByteArray("flipchart")
                                 << "application/x-promethean-flipchart";
}

void TstInstallation::documentKindsAreKnown()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);
    const QString mime = staged(QStringLiteral("share/mime"));
    // Builds the database from the installed packages folder. This is normally done on the user's
    // system after installing, so the install step alone does not provide it.
    const Run updated =
        run(QStringLiteral("update-mime-database"), {mime}, QProcessEnvironment::systemEnvironment());
    QVERIFY2(updated.exitCode == 0, updated.output.constData());

    const QString file = m_stage.filePath(name);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    // Closing flushes the bytes to disk before another process reads them.
    out.close();

    // The type database is read once per process: a process of its own sees the staged types.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(MimeQuery), file);
    // The staged folder comes first, and the system's own follows for the general types.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                       staged(QStringLiteral("share")) + QStringLiteral(":/usr/share"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Starts this same program again; the variable set above keeps the copy from running the tests
    // and starting further copies.
    const Run query = run(QCoreApplication::applicationFilePath(), {}, environment);
    QCOMPARE(query.exitCode, 0);
    QCOMPARE(QString::fromUtf8(query.output.trimmed()), kind);
}

// The environment is checked before any test object exists, so a copy started as a query prints
// one line with the type's name and leaves with 0. Otherwise the tests run as usual.
LUMORA_TEST_ENTRY(installationTestMain)
{
    if (qEnvironmentVariableIsSet(MimeQuery)) {
        QCoreApplication application(argc, argv);
        const QString file = qEnvironmentVariable(MimeQuery);
        std::fputs(qPrintable(QMimeDatabase().mimeTypeForFile(file).name() + QLatin1Char('\n')), stdout);
        return 0;
    }
    QCoreApplication application(argc, argv);
    TstInstallation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_installation.moc"
