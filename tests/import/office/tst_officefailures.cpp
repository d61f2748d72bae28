/*
 * Drives the importer through conversions that fail or are cancelled, and through one that
 * succeeds while a foreign process runs. The broken document goes to the real LibreOffice; the
 * hanging and cancelled cases point the setting at a fake soffice whose child process is found
 * again by a unique marker. The failing cases then check the same outcome: no pages, no process
 * left and no session folder after Cancel. The setting is shared by the tests, so init() puts the
 * real path back before each one.
 */
#include "import/office/iofficedocuments.h"

#include "app/platform/officetools.h"
#include "app/settings/settings.h"
#include "fakeconverters.h"
#include "import/office/converterprocess.h"
#include "importdriver.h"
#include "isolatedfolders.h"
#include "pagefixture.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString conversionFailed = QStringLiteral(
    "Error during document import. Unable to import Office documen... close this window and try again");
const QString libreOfficeError = QStringLiteral("Libre Office error!");
} // namespace

// Office documents that do not convert: one LibreOffice cannot open, a LibreOffice that hangs or
// is cancelled; no pages, nothing left running. A LibreOffice that already runs is no hindrance.
class TstOfficeFailures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void unreadableDocument();
    void hangingLibreOfficeIsStopped();
    void cancelWhileConverting();
    void anotherLibreOfficeDoesNotStopTheImport();

private:
    // Returns the folder that holds the fake soffice, in the form the setting expects, or an empty
    // string if the script could not be written.
    QString fakeLibreOffice(int marker);
    QTemporaryDir m_files;
    // Has one subfolder per marker, so the fake of one test does not overwrite that of another.
    QTemporaryDir m_fake;
};

void TstOfficeFailures::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_files.isValid());
    // A skip in initTestCase() skips the whole class, including the tests that use a fake
    // LibreOffice.
    if (Platform::installedLibreOfficeFolder().isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/install-deps.sh installs it");
}

void TstOfficeFailures::init()
{
    Settings::instance()->setLibreOfficePath(Platform::installedLibreOfficeFolder());
}

QString TstOfficeFailures::fakeLibreOffice(int marker)
{
    const QString folder = m_fake.filePath(QString::number(marker));
    QDir().mkpath(folder);
    return FakeConverters::writeHanging(folder + QStringLiteral("/soffice"), marker) ? folder : QString();
}

void TstOfficeFailures::unreadableDocument()
{
    const QString source = m_files.filePath(QStringLiteral("broken lesson.odt"));
    // These four bytes open a ZIP archive, which is what an .odt is. The start looks right, but no
    // archive follows.
    QVERIFY(writeFile(source, QByteArray("PK\003\004") + "this is no document"));
    ImportDriver run(ImportDriver::InstalledTools);
    run.importer.getDocument(source);
    QVERIFY(run.windowVisible());
    QVERIFY(run.waitForStatus(conversionFailed));
    QCOMPARE(run.pagesSpy.count(), 0);
    QVERIFY(QFileInfo::exists(source));
    QVERIFY(!QFileInfo::exists(run.importer.pdfPath()));
    // The status may show before the process has gone, so its end is polled for. The profile
    // folder is checked after that, when no LibreOffice can still be writing to it.
    QTRY_VERIFY_WITH_TIMEOUT(!FakeConverters::ownLibreOfficeRuns(), 30000);
    QCOMPARE(QDir(run.tempBase()).entryList({QStringLiteral("libreoffice-profile-*")}, QDir::Dirs),
             QStringList());
    run.pressCancel();
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
}

void TstOfficeFailures::hangingLibreOfficeIsStopped()
{
    const int marker = FakeConverters::uniqueMarker();
    const QString folder = fakeLibreOffice(marker);
    QVERIFY(!folder.isEmpty());
    Settings::instance()->setLibreOfficePath(folder);
    // The name has two dots, and just the last suffix may be replaced: notes.final.odt becomes
    // notes.final.pdf, not notes.pdf.
    const QString source = m_files.filePath(QStringLiteral("notes.final.odt"));
    QVERIFY(writeFile(source, "never read"));
    ImportDriver run;
    run.importer.setTimeLimit(1500);
    run.importer.getDocument(source);
    QCOMPARE(run.importer.pdfPath(), run.importer.sessionDir() + QStringLiteral("/notes.final.pdf"));
    // Either sign will do. On a slow machine the time limit can pass before a poll sees the child,
    // and then the error status is the one thing left to see.
    QTRY_VERIFY_WITH_TIMEOUT(FakeConverters::childRuns(marker) || run.status() == libreOfficeError, 30000);
    QVERIFY(run.waitForStatus(libreOfficeError));
    QTRY_VERIFY_WITH_TIMEOUT(!FakeConverters::childRuns(marker), 10000);
    QCOMPARE(run.pagesSpy.count(), 0);
    QVERIFY(run.windowVisible());
    run.pressCancel();
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
    QVERIFY(QFileInfo::exists(source));
}

void TstOfficeFailures::cancelWhileConverting()
{
    const int marker = FakeConverters::uniqueMarker();
    const QString folder = fakeLibreOffice(marker);
    Settings::instance()->setLibreOfficePath(folder);
    const QString source = m_files.filePath(QStringLiteral("cancelled.docx"));
    QVERIFY(writeFile(source, "never read"));
    ImportDriver run;
    run.importer.getDocument(source);
    QVERIFY(run.waitForStatus(QStringLiteral("Preparing Office Document ... please wait")));
    // Cancel has to meet a running converter. Pressed earlier, it could end an import that had
    // started no process, and the check that the child stops would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(FakeConverters::childRuns(marker), 30000);
    run.pressCancel();
    QVERIFY(!run.windowVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!FakeConverters::childRuns(marker), 10000);
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
    QCOMPARE(QDir(run.tempBase()).entryList({QStringLiteral("libreoffice-profile-*")}, QDir::Dirs),
             QStringList());
    QCOMPARE(run.pagesSpy.count(), 0);
}

void TstOfficeFailures::anotherLibreOfficeDoesNotStopTheImport()
{
    // Something under LibreOffice's name runs already, the user's own or another user's: the
    // conversion has a settings folder of its own and goes on.
    const int marker = FakeConverters::uniqueMarker();
    // The fake is started directly and not through the setting, which still names the real
    // LibreOffice from init(), so the conversion below is a real one.
    const QString folder = fakeLibreOffice(marker);
    ConverterProcess running;
    running.run(folder + QStringLiteral("/soffice"), {}, QIODevice::ReadOnly);
    QTRY_VERIFY_WITH_TIMEOUT(FakeConverters::childRuns(marker), 30000);

    const QString source = m_files.filePath(QStringLiteral("while running.docx"));
    QVERIFY(PageFixture::writeDocx(source, 3));
    ImportDriver run(ImportDriver::InstalledTools);
    run.importer.getDocument(source);
    QVERIFY(run.messages().isEmpty());
    QVERIFY(run.windowVisible());
    QVERIFY2(run.waitForPageCount(3), qPrintable(run.status()));
    // The import has to leave a process alone that it did not start, even one named soffice.
    QVERIFY(FakeConverters::childRuns(marker));
    run.pressCancel();
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
    // The test started this process, so it also stops it and waits for the child to go.
    running.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!FakeConverters::childRuns(marker), 10000);
}

QTEST_MAIN(TstOfficeFailures)
#include "tst_officefailures.moc"
