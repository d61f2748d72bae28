/*
 * Takes an .odt and a .docx through the whole import: conversion to PDF in the session folder,
 * page count, rendering and clean-up. initTestCase() makes both sources once, the .odt by running
 * soffice directly with a temporary profile, and the two rows of the test then share them. The
 * source therefore has to survive an import, while the converted PDF, the session folder and the
 * profile have to be gone after it.
 */
#include "import/office/iofficedocuments.h"

#include "app/platform/officetools.h"
#include "app/settings/settings.h"
#include "fakeconverters.h"
#include "import/office/converterprocess.h"
#include "import/office/libreofficeprofile.h"
#include "importdriver.h"
#include "isolatedfolders.h"
#include "pagefixture.h"
#include "questionrecorder.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {
// Names the conversion profiles still lying in the temp base; an empty list means they were
// cleaned up.
QStringList profilesLeft(const QString &tempBase)
{
    return QDir(tempBase).entryList({QStringLiteral("libreoffice-profile-*")},
                                    QDir::Dirs | QDir::NoDotAndDotDot);
}
} // namespace

// Office documents through the real LibreOffice: a three-page text that LibreOffice itself wrote
// as .odt, and a .docx, both under names that need care, become exactly their three pages in
// order; nothing of the conversion stays behind.
class TstOfficeImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void importsThreePages_data();
    void importsThreePages();

private:
    QTemporaryDir m_files;
    // Both paths are set in initTestCase(), after the folder is known to be valid, and are just
    // read by the rows.
    QString m_odt;
    QString m_docx;
};

void TstOfficeImport::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so the type of the second argument of
    // finished has to be known to the meta-type system before the spy is made.
    qRegisterMetaType<QProcess::ExitStatus>();
    initProgramSettings();
    QVERIFY(m_files.isValid());
    const QString libreOffice = Platform::installedLibreOfficeFolder();
    if (libreOffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/install-deps.sh installs it");
    Settings::instance()->setLibreOfficePath(libreOffice);

    // The .odt is LibreOffice's own, converted from a generated text.
    const QString html = m_files.filePath(QStringLiteral("-Klasse 5 \"Brüche\" it's.html"));
    QVERIFY(writeFile(html, PageFixture::html(3)));
    // With a profile of its own this run neither touches the user's settings nor gets handed to a
    // LibreOffice that is already open.
    QTemporaryDir profile;
    LibreOfficeProfile::prepare(profile.path(), Platform::installedLibreOfficeFolder());
    ConverterProcess convert;
    QSignalSpy finished(&convert, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    // The input filter opens the HTML as a Writer text, which the writer8 export needs. The output
    // keeps the base name of the source, and m_odt below relies on that.
    convert.run(libreOffice + QStringLiteral("/soffice"),
                {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--infilter=HTML (StarWriter)"),
                 QStringLiteral("--convert-to"), QStringLiteral("odt:writer8"), QStringLiteral("--outdir"),
                 m_files.path(), html},
                QIODevice::ReadOnly);
    // Waits for the end of the process but does not look at its exit code. Success is judged by
    // the .odt being there, and the error output becomes the failure message.
    QVERIFY(finished.wait(240000));
    m_odt = m_files.filePath(QStringLiteral("-Klasse 5 \"Brüche\" it's.odt"));
    QVERIFY2(QFileInfo::exists(m_odt), convert.readAllStandardError().constData());
    QFile::remove(html);

    // Ł and ź lie outside Latin-1, so passing the name on in that encoding would lose them.
    m_docx = m_files.filePath(QStringLiteral("Übung Ölmühle & Łódź.docx"));
    QVERIFY(PageFixture::writeDocx(m_docx, 3));
}

void TstOfficeImport::importsThreePages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("odt written by LibreOffice") << "odt";
    QTest::newRow("docx") << "docx";
}

void TstOfficeImport::importsThreePages()
{
    QFETCH(QString, kind);
    const QString source = kind == QLatin1String("odt") ? m_odt : m_docx;
    QuestionRecorder hub;
    ImportDriver run(ImportDriver::InstalledTools);
    run.importer.getDocument(source);
    QVERIFY(run.windowVisible());
    const QString converted = run.importer.pdfPath();
    QCOMPARE(converted, run.importer.sessionDir() + QLatin1Char('/') + QFileInfo(source).completeBaseName() +
                            QStringLiteral(".pdf"));
    QVERIFY2(run.waitForPageCount(3), qPrintable(run.status()));
    // The pages are rendered from this PDF, so it has to last until Import is pressed; further
    // down it has to be gone.
    QVERIFY(QFileInfo::exists(converted));
    run.chooseResolution(QStringLiteral("50"));
    run.pressImport();
    QVERIFY(run.waitForPages());

    QCOMPARE(run.pages().size(), 3);
    // The count alone would accept a repeated or swapped page. This reads the number shown on each
    // picture, in the order of arrival.
    QCOMPARE(PageFixture::pagesShown(run.pages()), QStringLiteral("1 2 3"));
    QVERIFY(run.messages().isEmpty());
    QVERIFY(QFileInfo::exists(source));
    QVERIFY(!QFileInfo::exists(converted));
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
    QCOMPARE(profilesLeft(run.tempBase()), QStringList());
    QVERIFY(!FakeConverters::ownLibreOfficeRuns());
}

QTEST_MAIN(TstOfficeImport)
#include "tst_officeimport.moc"
