// Where the settings store keeps its files: the documents root, the temporary folder,
// the path resolver, the version text, the run-mode markers and the permission check.
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Runs the settings store against throwaway folders and checks which paths, files and permissions
// come out. Each case that needs a store gets it from freshStore(), which drops the old instance,
// sets up new isolated folders, lets the case plant files or variables, and then creates the
// store. That order matters because the store takes its folders, marker files and settings file as
// it finds them when it is created. The store is a process-wide singleton, so cleanup() destroys
// it after each case and no state passes to the next one.
class TstSettingsFolders : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyFolderIsTheDocumentsRootByDefault();
    void missingDocumentLocationFallsBackToDocuments();
    void globalSettingsFolderIsTheSystemWideOne();
    void resolvePath_data();
    void resolvePath();
    void tempFolderIsPrivateToTheUser();
    void tempFolderFallbackIsNeverRemoved_data();
    void tempFolderFallbackIsNeverRemoved();
    void versionIsNeverEmpty();
    void buildDateAndTimeForms();
    void classicMarkerWinsOverModernOnAFirstRun();
    void readOnlySettingsFileIsMadeWritable();

private:
    // The prepare function runs after the isolation is in place and before the store exists, so
    // what it sets is what the store meets at its start. The returned pointer belongs to the
    // singleton and ends with the next destroyInstance().
    Settings *freshStore(const std::function<void(const IsolatedFolders &)> &prepare = nullptr);
    std::unique_ptr<IsolatedFolders> m_folders;
};

Settings *TstSettingsFolders::freshStore(const std::function<void(const IsolatedFolders &)> &prepare)
{
    // The old instance has to go first: otherwise instance() below would hand back the store that
    // was made for the previous folders.
    Settings::destroyInstance();
    m_folders = std::make_unique<IsolatedFolders>();
    m_folders->apply();
    if (prepare)
        prepare(*m_folders);
    return Settings::instance();
}

void TstSettingsFolders::cleanup()
{
    Settings::destroyInstance();
}

void TstSettingsFolders::everyFolderIsTheDocumentsRootByDefault()
{
    Settings *settings = freshStore();
    const QString root = m_folders->settingsFolder();
    QCOMPARE(settings->documentsRootPath(), root);
    QCOMPARE(settings->settingsPath(), root);
    QCOMPARE(settings->savePath(), root);
    QCOMPARE(settings->resourcePath(), root);
    QCOMPARE(settings->settingsFilePath(), root + QStringLiteral("settings.data"));
    QVERIFY(QFileInfo(root + QStringLiteral("ResourceBank/UserBank")).isDir());
}

void TstSettingsFolders::missingDocumentLocationFallsBackToDocuments()
{
    // The variable is overwritten inside the callback because apply() has run by then and the
    // store has not yet been created.
    Settings *settings = freshStore([](const IsolatedFolders &folders) {
        qputenv("oxalDocumentLocation", folders.path(QStringLiteral("no-such-folder")).toLocal8Bit());
    });
    QCOMPARE(settings->documentsRootPath(), m_folders->path(QStringLiteral("home/Documents/LumoraTeacher/")));
    // The fallback must not create the missing folder on its way to Documents.
    QVERIFY(!QFileInfo::exists(m_folders->path(QStringLiteral("no-such-folder"))));
}

void TstSettingsFolders::globalSettingsFolderIsTheSystemWideOne()
{
    Settings *settings = freshStore();
    QCOMPARE(settings->globalSettingsPath(), QStringLiteral("/etc/xdg/LumoraTeacher/"));
}

void TstSettingsFolders::resolvePath_data()
{
    // Qt Test calls this data function before the rows run, so the variables are in place for
    // them. The loop variable's value is its own reference, so each expansion gives back the same
    // text and would go on without end.
    qputenv("LUMORA_TEST_BASE", "/srv/base");
    qputenv("LUMORA_TEST_LOOP", "%LUMORA_TEST_LOOP%");
    qunsetenv("LUMORA_TEST_UNSET");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("resolved");
    QTest::addColumn<QString>("result");
    QTest::newRow("a path without percent signs stays") << "/a/b" << true << "/a/b";
    QTest::newRow("a variable at the start is expanded")
        << "%LUMORA_TEST_BASE%/res" << true << "/srv/base/res";
    // Each reference is replaced by /srv/base and the slash between them stays, which gives the
    // double slash: the resolver does not tidy the path.
    QTest::newRow("two variables") << "%LUMORA_TEST_BASE%/%LUMORA_TEST_BASE%" << true
                                   << "/srv/base//srv/base";
    QTest::newRow("an unset variable fails") << "%LUMORA_TEST_UNSET%/x" << false << QString();
    QTest::newRow("a missing closing sign fails") << "%LUMORA_TEST_BASE/x" << false << QString();
    QTest::newRow("a variable naming itself trips the guard") << "%LUMORA_TEST_LOOP%" << false << QString();
    QTest::newRow("an empty path fails") << QString() << false << QString();
}

void TstSettingsFolders::resolvePath()
{
    QFETCH(QString, path);
    QFETCH(bool, resolved);
    QFETCH(QString, result);
    MessageCapture capture;
    // The path is changed in place, so the same variable is the input here and the result below.
    // After a failure its content is left unchecked.
    QCOMPARE(Settings::resolvePath(path), resolved);
    if (resolved)
        QCOMPARE(path, result);
    if (QTest::currentDataTag() == QLatin1String("a variable naming itself trips the guard"))
        QVERIFY(capture.contains(QStringLiteral("Guard triggered on resolving path...")));
}

void TstSettingsFolders::tempFolderIsPrivateToTheUser()
{
    Settings *settings = freshStore();
    const QString temp = settings->tempPath();
    QVERIFY(temp.startsWith(m_folders->path(QStringLiteral("tmp/"))));
    // Unlike the documents root, this path has no closing slash, so callers add one before a file
    // name, as is done with part.png below.
    QVERIFY(!temp.endsWith(QLatin1Char('/')));
    struct stat info;
    QCOMPARE(stat(QFile::encodeName(temp).constData(), &info), 0);
    // The mask drops the file type bits: a private folder's mode of 040700 becomes 0700, with
    // nothing for group or others.
    QCOMPARE(int(info.st_mode & 0777), 0700);
    QCOMPARE(info.st_uid, geteuid());

    // Removed with its contents; asked again, it comes back, still private.
    writeFile(temp + QStringLiteral("/part.png"), "x");
    settings->removeTempFolder();
    QVERIFY(!QFileInfo::exists(temp));
    QCOMPARE(settings->tempPath(), temp);
    QCOMPARE(stat(QFile::encodeName(temp).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0700);
}

void TstSettingsFolders::tempFolderFallbackIsNeverRemoved_data()
{
    QTest::addColumn<QString>("blocker"); // what stands where the private folder would be
    QTest::newRow("a file of that name") << "file";
    QTest::newRow("a link to a folder of someone else's") << "link";
}

void TstSettingsFolders::tempFolderFallbackIsNeverRemoved()
{
    QFETCH(QString, blocker);
    Settings *settings = freshStore();
    const QString base = m_folders->path(QStringLiteral("tmp"));
    // This has to be the same name the store builds for its private folder, or the blocker would
    // stand in the wrong place and the fallback would not be reached.
    const QString name = base + QStringLiteral("/") + QGuiApplication::applicationDisplayName() +
                         QStringLiteral("TMP-") + QString::number(geteuid());
    const QString elsewhere = m_folders->path(QStringLiteral("elsewhere"));
    writeFile(elsewhere + QStringLiteral("/keep.txt"), "keep");
    writeFile(base + QStringLiteral("/user-file.txt"), "keep");
    // The file cannot serve as a folder at all. The link does lead to a real folder, so a plain
    // check that a folder exists would accept it.
    if (blocker == QLatin1String("file"))
        writeFile(name, "not a folder");
    else
        QVERIFY(QFile::link(elsewhere, name));

    MessageCapture capture;
    // The fallback is the shared temporary folder itself. Removing it as if it were private would
    // delete the files of other programs, which the three checks after removeTempFolder() rule
    // out.
    QCOMPARE(settings->tempPath(), base);
    QVERIFY(capture.contains(QStringLiteral("Unable to create application temp directory.")));
    settings->removeTempFolder();
    QVERIFY(QFileInfo::exists(base + QStringLiteral("/user-file.txt")));
    QVERIFY(QFileInfo::exists(elsewhere + QStringLiteral("/keep.txt")));
    QVERIFY(QFileInfo::exists(name));
}

void TstSettingsFolders::versionIsNeverEmpty()
{
    // No version file beside the test program and no application version: the built-in text.
    Settings *settings = freshStore();
    QCoreApplication::setApplicationVersion(QString());
    QCOMPARE(settings->appVersion(), QStringLiteral("2.1.0.1901"));
    QCOMPARE(Settings::versionString(), QStringLiteral("2.1.0.1901"));
}

void TstSettingsFolders::buildDateAndTimeForms()
{
    // The anchored patterns check the form alone, such as 2001-02-03 and 04:05, because the values
    // change with each build.
    QVERIFY(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(Settings::buildDate()).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{2}:\\d{2}$")).match(Settings::buildTime()).hasMatch());
}

void TstSettingsFolders::classicMarkerWinsOverModernOnAFirstRun()
{
    Settings *settings = freshStore([](const IsolatedFolders &folders) {
        writeFile(folders.settingsFolder() + QStringLiteral("runModernMode"), "");
        writeFile(folders.settingsFolder() + QStringLiteral("runClassicMode"), "");
    });
    QVERIFY(settings->classicMode());
    // Both markers are gone afterwards, the losing one too, so a leftover modern marker cannot
    // switch the mode at a later start.
    QVERIFY(!QFileInfo::exists(m_folders->settingsFolder() + QStringLiteral("runModernMode")));
    QVERIFY(!QFileInfo::exists(m_folders->settingsFolder() + QStringLiteral("runClassicMode")));
}

void TstSettingsFolders::readOnlySettingsFileIsMadeWritable()
{
    // The capture has to exist before freshStore(), since the message is written while the store
    // is being created.
    MessageCapture capture;
    Settings *settings = freshStore([](const IsolatedFolders &folders) {
        const QString file = folders.settingsFolder() + QStringLiteral("settings.data");
        writeFile(file, "[General]\nautoSaveInterval=9\n");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser);
    });
    QVERIFY(capture.contains(QStringLiteral("Info: changing settings permission to RW.")));
    QVERIFY(QFile::permissions(settings->settingsFilePath()) & QFile::WriteUser);
    // The value 9 differs from the default of 15, so it shows that the planted file was read and
    // not replaced.
    QCOMPARE(settings->autoSaveInterval(), 9);
}

QTEST_MAIN(TstSettingsFolders)
#include "tst_settingsfolders.moc"
