/*
 * Runs PDF imports from getDocument() to the last page picture, with pdfinfo for the count and
 * pdftoppm for the pages. Each test gets its own ImportDriver; where a failure or an exact moment
 * is needed, a script in the driver's tool folder takes the place of one of the two programs.
 * startGatedImport() is the helper for timing: its renderer stops before the last page until a
 * gate file appears, so a test can look at an import that is half done. Many tests end by checking
 * that the session folder is gone and the user's PDF is still there.
 */
#include "import/office/iofficedocuments.h"

#include "app/settings/settings.h"
#include "fakeconverters.h"
#include "importdriver.h"
#include "isolatedfolders.h"
#include "pagefixture.h"
#include "questionrecorder.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString checking = QStringLiteral("Checking Office Document pages... please wait");
const QString idle = QStringLiteral("Idle");
// The bare prefix, with its trailing space, is the whole status when there is no reason to add, as
// with exit code 99 or a pdfinfo stopped for hanging. The text for a damaged PDF is this prefix
// with a reason behind it.
const QString pdfInfoError = QStringLiteral("Pdf info error. ");
const QString damaged = QStringLiteral("Pdf info error. The PDF is damaged.");
const QString renderError = QStringLiteral(
    "Error during document import. Unable to import Office documen...  close this window and try again");

// Writes numbered page pictures into the folder and, in the driver's tool folder, a renderer
// that copies them into the import folder one after another, holding the last back until the
// gate file (in the same folder) appears, and ends with exitCode; then starts the import of the
// PDF and presses Import once its page count is known. Returns the gate's path, empty on failure.
QString startGatedImport(ImportDriver &run, const QString &pdf, int pages, const QTemporaryDir &pictures,
                         int exitCode)
{
    QStringList files;
    for (int page = 1; page <= pages; ++page) {
        // Pages count from 1, and the order of this list is the order in which the fake renderer
        // delivers them.
        files.append(pictures.filePath(QStringLiteral("page%1.png").arg(page)));
        if (!PageFixture::writePagePicture(files.last(), page, QSize(120, 170)))
            return QString();
    }
    const QString gate = pictures.filePath(QStringLiteral("go"));
    // pdfinfo stays the real one and counts the pages of a real PDF; pdftoppm alone is replaced by
    // the script.
    run.useOnlyInstalled({QStringLiteral("pdfinfo")});
    if (!FakeConverters::writeGatedRenderer(QDir(run.toolFolder()).filePath(QStringLiteral("pdftoppm")),
                                            files, gate, exitCode))
        return QString();
    run.importer.getDocument(pdf);
    if (!run.waitForPageCount(pages))
        return QString();
    run.pressImport();
    return gate;
}

// Looks at PDFs directly in the temp base, not in folders below it. Callers compare the lists from
// before and after an import, so files that already lay there do not matter.
QStringList retryCopies(const QString &tempBase)
{
    return QDir(tempBase).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}
} // namespace

// PDFs become page pictures through the real pdfinfo and pdftoppm: every page in order, handed
// over one at a time while the rest are rendered, the window's range, resolution and progress,
// file names that need care; and what happens on bad input: missing or hanging tools, damaged,
// empty and locked PDFs, failing exit codes, cancelling and failing halfway.
class TstPdfImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void importsPagesInOrder_data();
    void importsPagesInOrder();
    void resolutionSetsPictureSize();
    void missingPrograms_data();
    void missingPrograms();
    void corruptPdfMakesOneRetryCopy();
    void pdfsThatDoNotOpen_data();
    void pdfsThatDoNotOpen();
    void pagesComeWhileTheRestAreRendered();
    void unfinishedImportWithdrawsItsPages_data();
    void unfinishedImportWithdrawsItsPages();
    void importPressedAgainWhilePagesComeChangesNothing_data();
    void importPressedAgainWhilePagesComeChangesNothing();
    void pdfInfoExitCodes_data();
    void pdfInfoExitCodes();
    void countWithoutPagesLineStillImportsAll();
    void hangingConverterIsStopped_data();
    void hangingConverterIsStopped();
    void cancelWhileRendering();

private:
    // Returns the full path of the new PDF, or an empty string if it could not be written.
    QString writePdf(const QString &name, int pages);
    // Lives as long as the test object, so files of earlier tests are still there. A name used
    // twice is written anew: three.pdf serves both importsPagesInOrder() and missingPrograms().
    QTemporaryDir m_files;
    QTemporaryDir m_libreOffice;
};

void TstPdfImport::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_files.isValid());
    // A PDF import still needs LibreOffice found, but never runs it.
    QVERIFY(FakeConverters::writeScript(m_libreOffice.filePath(QStringLiteral("soffice")), "exit 1"));
}

void TstPdfImport::init()
{
    // Runs before each row too, which undoes the empty path that one row of missingPrograms()
    // sets.
    Settings::instance()->setLibreOfficePath(m_libreOffice.path());
}

QString TstPdfImport::writePdf(const QString &name, int pages)
{
    const QString path = m_files.filePath(name);
    return PageFixture::writePdf(path, pages) ? path : QString();
}

void TstPdfImport::importsPagesInOrder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("shown");

    QTest::newRow("three pages") << "three.pdf" << 3 << 1 << 3 << "1 2 3";
    // Sorted as text, 10 would come before 2, so this row fails if the pages follow plain name
    // order.
    QTest::newRow("ten pages, tenth after ninth") << "ten.pdf" << 10 << 1 << 10 << "1 2 3 4 5 6 7 8 9 10";
    // The range starts after page 1 and goes from one digit to two.
    QTest::newRow("pages 8 to 10 of ten") << "part.pdf" << 10 << 8 << 10 << "8 9 10";
    QTest::newRow("one page of three") << "single.pdf" << 3 << 2 << 2 << "2";
    // The suffix has to be recognised whatever its case.
    QTest::newRow("upper-case suffix") << "LOUD.PDF" << 3 << 1 << 3 << "1 2 3";
    QTest::newRow("mixed-case suffix") << "Mixed.Pdf" << 3 << 1 << 3 << "1 2 3";
    QTest::newRow("spaces, quotes, umlauts, leading dash")
        << "-Übung 7 \"Brüche\" it's Łódź.pdf" << 3 << 1 << 3 << "1 2 3";
}

void TstPdfImport::importsPagesInOrder()
{
    QFETCH(QString, fileName);
    QFETCH(int, pageCount);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, shown);

    const QString pdf = writePdf(fileName, pageCount);
    QVERIFY(!pdf.isEmpty());
    QuestionRecorder hub;
    ImportDriver run;
    run.importer.getDocument(pdf);
    QVERIFY(run.windowVisible());
    QVERIFY(run.waitForPageCount(pageCount));
    QCOMPARE(run.status(), idle);
    // Both ends belong to the range: 8 to 10 gives 10 - 8 + 1 = 3 pages, and 2 to 2 gives one.
    run.chooseRange(from, to);
    run.pressImport();
    QVERIFY(run.waitForPages());

    // One page at a time, none twice, none withdrawn.
    QCOMPARE(run.pagesSpy.count(), to - from + 1);
    QCOMPARE(PageFixture::pagesShown(run.pages()), shown);
    QCOMPARE(run.withdrawnSpy.count(), 0);
    QVERIFY(!run.windowVisible());
    QVERIFY(run.messages().isEmpty());
    QVERIFY(hub.questions.isEmpty());
    QVERIFY(QFileInfo::exists(pdf));
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
}

void TstPdfImport::resolutionSetsPictureSize()
{
    const QString pdf = writePdf(QStringLiteral("size.pdf"), 3);
    QuestionRecorder hub;
    ImportDriver run;
    run.importer.getDocument(pdf);
    QVERIFY(run.waitForPageCount(3));
    // A4 is 8.27 x 11.69 inches.
    run.chooseResolution(QStringLiteral("50"));
    run.pressImport();
    QVERIFY(run.waitForPages());
    QCOMPARE(run.pages().size(), 3);
    for (const QImage &page : run.pages()) {
        // At 50 dots per inch the width is 8.27 * 50 = 413.5 and the height 11.69 * 50 = 584.5.
        // One pixel of tolerance covers rounding either way.
        QVERIFY(qAbs(page.width() - 413) <= 1);
        QVERIFY(qAbs(page.height() - 585) <= 1);
    }

    // The same importer takes a second document after the first is finished, with another
    // resolution and range, so nothing of the first choice may stick.
    run.importer.getDocument(pdf);
    QVERIFY(run.waitForPageCount(3));
    run.chooseResolution(QStringLiteral("100"));
    run.chooseRange(3, 3);
    run.pressImport();
    QVERIFY(run.waitForPages());
    // The driver goes on collecting: three pages of the first import and one of the second make
    // four, and the last is the new one.
    QCOMPARE(run.pages().size(), 4);
    // 8.27 * 100 = 827, double the width of the first import.
    QVERIFY(qAbs(run.pages().last().width() - 827) <= 1);
    QCOMPARE(PageFixture::pageShown(run.pages().last()), 3);
}

void TstPdfImport::missingPrograms_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<bool>("libreOffice");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    const QStringList both{"pdfinfo", "pdftoppm"};
    QTest::newRow("empty path") << both << true << QString()
                                << "path to the document is empty internall error.";
    QTest::newRow("no LibreOffice anywhere")
        << both << false << "three.pdf"
        << "Unable to find LibreOffice Location. Please specify location in settings and try again.";
    // This message and the next begin with a space, and they are compared as whole texts.
    QTest::newRow("no pdfinfo") << QStringList{"pdftoppm"} << true << "three.pdf"
                                << " Unable to find pdfinfo tool. Check installation.";
    QTest::newRow("no pdftoppm") << QStringList{"pdfinfo"} << true << "three.pdf"
                                 << " Unable to find pdftoppm tool. Check installation.";
}

void TstPdfImport::missingPrograms()
{
    QFETCH(QStringList, installed);
    QFETCH(bool, libreOffice);
    QFETCH(QString, path);
    QFETCH(QString, message);

    // The setting is emptied before the import starts, as getDocument() is where the missing
    // program is reported.
    if (!libreOffice)
        Settings::instance()->setLibreOfficePath(QString());
    // The empty path has to reach getDocument() as it is, so no PDF is written for that row.
    const QString pdf = path.isEmpty() ? QString() : writePdf(path, 3);
    ImportDriver run;
    run.useOnlyInstalled(installed);
    run.importer.getDocument(pdf);
    // Comparing the whole list also rules out a second message for the same cause.
    QCOMPARE(run.messages(), QStringList{message});
    // The pointer itself is null: the import is refused without a window being made, unlike the
    // failures further down, which keep theirs open to show the status.
    QVERIFY(!run.importer.window());
    QCOMPARE(run.pagesSpy.count(), 0);
}

void TstPdfImport::corruptPdfMakesOneRetryCopy()
{
    const QString pdf = m_files.filePath(QStringLiteral("corrupt.pdf"));
    // The first line is a proper PDF header, but no objects, cross-reference table or trailer
    // follow it.
    QVERIFY(writeFile(pdf, "%PDF-1.4\nthis is no PDF at all\n"));
    ImportDriver run;
    // Taken before the import, so the comparison below counts just what this import adds.
    const QStringList before = retryCopies(run.tempBase());
    run.importer.getDocument(pdf);
    QVERIFY(run.waitForStatus(damaged));
    // Exactly one more: the retry on a copy fails as well and must not lead to another copy. The
    // copy lies in the temp base and outlasts the session folder.
    QCOMPARE(retryCopies(run.tempBase()).size(), before.size() + 1);
    QCOMPARE(run.pagesSpy.count(), 0);
    QVERIFY(QFileInfo::exists(pdf));
    QVERIFY(run.windowVisible());
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
}

void TstPdfImport::pdfsThatDoNotOpen_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("status");
    QTest::newRow("damaged: no trailer, no cross-reference table") << QByteArray("damaged") << damaged;
    QTest::newRow("cut off after its first bytes") << QByteArray("cut") << damaged;
    QTest::newRow("empty") << QByteArray("empty") << QStringLiteral("Pdf info error. The PDF is empty.");
    QTest::newRow("locked by a password")
        << QByteArray("locked") << QStringLiteral("Pdf info error. The PDF is protected by a password.");
    QTest::newRow("gone before it was read")
        << QByteArray("gone") << QStringLiteral("Pdf info error. The PDF could not be opened.");
}

void TstPdfImport::pdfsThatDoNotOpen()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, status);
    // Each kind gets a file name of its own. For "gone" the file is removed instead of written, so
    // the importer is handed a path with nothing behind it. The "cut" file keeps its first 200
    // bytes and so loses the cross-reference table and trailer, which stand at the end of a PDF.
    const QString pdf = m_files.filePath(QString::fromLatin1(kind) + QStringLiteral(" lesson.pdf"));
    if (kind == "damaged")
        QVERIFY(writeFile(pdf, "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"));
    else if (kind == "cut")
        QVERIFY(PageFixture::writePdf(pdf, 3) && QFile::resize(pdf, 200));
    else if (kind == "empty")
        QVERIFY(writeFile(pdf, QByteArray()));
    else if (kind == "locked")
        QVERIFY(PageFixture::writeLockedPdf(pdf));
    else
        QFile::remove(pdf);
    ImportDriver run;
    run.importer.getDocument(pdf);
    QVERIFY(run.waitForStatus(status));
    QCOMPARE(run.pagesSpy.count(), 0);
    QVERIFY(run.windowVisible());
    // The whole reason shows: the label has the height its text needs, inside the window.
    auto *label = run.importer.window()->findChild<QLabel *>(QStringLiteral("label_Status"));
    QVERIFY(label);
    // heightForWidth() tells how tall the wrapped text is at the label's present width. The layout
    // adapts to a new text through the event loop, so the height is polled for, not read once.
    QTRY_VERIFY_WITH_TIMEOUT(label->height() >= label->heightForWidth(label->width()), 10000);
    // The label's position is relative to its parent widget, so its corner is mapped to window
    // coordinates before it is compared with the window's rectangle.
    const QRect shown(label->mapTo(run.importer.window(), QPoint(0, 0)), label->size());
    QVERIFY(run.importer.window()->rect().contains(shown));
    run.pressCancel();
}

void TstPdfImport::pagesComeWhileTheRestAreRendered()
{
    QTemporaryDir pictures;
    ImportDriver run;
    // With three pages the renderer writes 1 and 2 and then waits at the gate. Its exit code will
    // be 0, so the import can finish normally once the gate opens.
    const QString gate = startGatedImport(run, writePdf(QStringLiteral("streamed.pdf"), 3), 3, pictures, 0);
    QVERIFY(!gate.isEmpty());

    // The first page comes while the renderer still works on the rest; its file is gone at once,
    // and the second, which the renderer may still be writing, waits.
    QTRY_COMPARE_WITH_TIMEOUT(run.pagesSpy.count(), 1, 30000);
    QCOMPARE(PageFixture::pagesShown(run.pages()), QStringLiteral("1"));
    QVERIFY(run.windowVisible());
    // The exact list says two things: page 1 is no longer on disk, and page 3 has not been
    // written. Page 2 is kept back until a later page or the end of the renderer shows that it is
    // complete.
    QCOMPARE(QDir(run.importer.sessionDir()).entryList({QStringLiteral("-*.png")}, QDir::Files),
             QStringList{"-2.png"});
    auto *progress = run.importer.window()->findChild<QProgressBar *>(QStringLiteral("prBar_Import"));
    // The bar counts pages handed over, not pages written: its value is 1 although two pictures
    // have been rendered.
    QCOMPARE(progress->maximum(), 3);
    QCOMPARE(progress->value(), 1);
    QCOMPARE(run.pagesSpy.count(), 1);

    // Opens the gate: page 3 is written and the renderer ends, which releases pages 2 and 3.
    QVERIFY(writeFile(gate, "go"));
    QVERIFY(run.waitForPages());
    QCOMPARE(PageFixture::pagesShown(run.pages()), QStringLiteral("1 2 3"));
    QCOMPARE(run.withdrawnSpy.count(), 0);
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
}

void TstPdfImport::unfinishedImportWithdrawsItsPages_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("status");
    // A cancelled import closes its window, so this row has no status to wait for and leaves it
    // empty.
    QTest::newRow("cancelled after the first page") << true << QString();
    QTest::newRow("the renderer fails after the first page") << false << renderError;
}

void TstPdfImport::unfinishedImportWithdrawsItsPages()
{
    QFETCH(bool, cancel);
    QFETCH(QString, status);
    const QString pdf = writePdf(QStringLiteral("unfinished.pdf"), 3);
    QTemporaryDir pictures;
    ImportDriver run;
    // The exit code 1 matters to the failing row. In the cancelled row the gate stays shut, so the
    // renderer does not get as far as ending by itself.
    const QString gate = startGatedImport(run, pdf, 3, pictures, 1);
    QVERIFY(!gate.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(run.pagesSpy.count(), 1, 30000);
    // Remembered while the import runs, so the check after its end looks at this very folder,
    // whatever the importer names by then.
    const QString folder = run.importer.sessionDir();
    // Shows that the withdrawal counted below comes from the cancel or the failure and not from
    // handing over the page.
    QCOMPARE(run.withdrawnSpy.count(), 0);
    if (cancel) {
        run.pressCancel();
        QVERIFY(!run.windowVisible());
    } else {
        // The renderer now writes its last page and ends with code 1. Even with all three pictures
        // written, the failed exit code has to make the import withdraw.
        QVERIFY(writeFile(gate, "go"));
        QVERIFY(run.waitForStatus(status));
    }
    QCOMPARE(run.withdrawnSpy.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 10000);
    // Delivers what is still queued, so a page on its way at the moment of the end would show in
    // the count below.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(run.pagesSpy.count(), 1);
    QVERIFY(QFileInfo::exists(pdf));
}

void TstPdfImport::importPressedAgainWhilePagesComeChangesNothing_data()
{
    // Import is pressed again as this page is handed over; the last page can only come once the
    // renderer has ended, while the others are still being handed over.
    QTest::addColumn<int>("pressedAt");
    QTest::newRow("as the first page comes") << 1;
    // With four pages, the fourth is the last. Nothing follows it, so the end of the renderer is
    // what shows that it is complete.
    QTest::newRow("as the last page comes, the renderer having ended") << 4;
}

void TstPdfImport::importPressedAgainWhilePagesComeChangesNothing()
{
    QFETCH(int, pressedAt);
    QTemporaryDir pictures;
    // The gate stands open: the renderer runs straight through.
    QVERIFY(writeFile(pictures.filePath(QStringLiteral("go")), "go"));
    ImportDriver run;
    int handed = 0;
    // Connected before the import starts, so the first page is counted. The press happens inside
    // the signal, which means the importer is entered again while it is handing over a page. The
    // counter equals pressedAt just once, so the press is not repeated for later pages.
    connect(&run.importer, &IOfficeDocuments::pageFile, this, [&run, &handed, pressedAt] {
        if (++handed == pressedAt)
            run.pressImport();
    });
    // The gate is already open, so the returned path serves here just as a sign that the import
    // has started.
    QVERIFY(!startGatedImport(run, writePdf(QStringLiteral("pressed.pdf"), 4), 4, pictures, 0).isEmpty());

    QVERIFY(run.waitForPages());
    // A second press that started the rendering anew would show as repeated pages here or as a
    // withdrawal below.
    QCOMPARE(PageFixture::pagesShown(run.pages()), QStringLiteral("1 2 3 4"));
    QCOMPARE(run.withdrawnSpy.count(), 0);
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
}

void TstPdfImport::pdfInfoExitCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("status");
    QTest::newRow("output file") << 2 << "Pdf info error. Error opening an output file.";
    QTest::newRow("permissions") << 3 << "Pdf info error. Error related to PDF permissions.";
    // Codes 2 and 3 have texts of their own; this one has none.
    QTest::newRow("another code") << 99 << pdfInfoError;
}

void TstPdfImport::pdfInfoExitCodes()
{
    QFETCH(int, code);
    QFETCH(QString, status);
    const QString pdf = writePdf(QStringLiteral("codes.pdf"), 3);
    ImportDriver run;
    run.useOnlyInstalled({QStringLiteral("pdftoppm")});
    // The script prints nothing and ends at once, so the exit code is what decides the status.
    QVERIFY(FakeConverters::writeScript(QDir(run.toolFolder()).filePath(QStringLiteral("pdfinfo")),
                                        "exit " + QByteArray::number(code)));
    const QStringList before = retryCopies(run.tempBase());
    run.importer.getDocument(pdf);
    QVERIFY(run.waitForStatus(status));
    // Unlike a damaged PDF, these errors lead to no retry, so the temp base holds the same PDFs as
    // before.
    QCOMPARE(retryCopies(run.tempBase()), before);
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
    QCOMPARE(run.pagesSpy.count(), 0);
}

void TstPdfImport::countWithoutPagesLineStillImportsAll()
{
    const QString pdf = writePdf(QStringLiteral("nocount.pdf"), 3);
    ImportDriver run;
    run.useOnlyInstalled({QStringLiteral("pdftoppm")});
    // echo succeeds, so pdfinfo seems to have worked; what is missing is the line with the page
    // count.
    QVERIFY(FakeConverters::writeScript(QDir(run.toolFolder()).filePath(QStringLiteral("pdfinfo")),
                                        "echo 'Title: no count here'"));
    // Has to exist before the import starts, or the message could be missed.
    MessageCapture log;
    run.importer.getDocument(pdf);
    // The status does not change in this case, so the logged message is the one sign that the
    // answer of pdfinfo has been read.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Unable to find pages init string in output!")),
                             30000);
    QCOMPARE(run.status(), checking);
    // Import works without a known count and without a chosen range, and still brings all three
    // pages.
    run.pressImport();
    QVERIFY(run.waitForPages());
    QCOMPARE(PageFixture::pagesShown(run.pages()), QStringLiteral("1 2 3"));
}

void TstPdfImport::hangingConverterIsStopped_data()
{
    QTest::addColumn<QString>("hanging");
    QTest::addColumn<QString>("status");
    QTest::newRow("pdfinfo") << "pdfinfo" << pdfInfoError;
    QTest::newRow("pdftoppm") << "pdftoppm" << renderError;
}

void TstPdfImport::hangingConverterIsStopped()
{
    QFETCH(QString, hanging);
    QFETCH(QString, status);
    const QString pdf = writePdf(QStringLiteral("hang.pdf"), 3);
    ImportDriver run;
    // The other program stays real, so the one named in the row is the one that can hang.
    const QString other =
        hanging == QLatin1String("pdfinfo") ? QStringLiteral("pdftoppm") : QStringLiteral("pdfinfo");
    run.useOnlyInstalled({other});
    const int marker = FakeConverters::uniqueMarker();
    QVERIFY(FakeConverters::writeHanging(QDir(run.toolFolder()).filePath(hanging), marker));
    run.importer.setTimeLimit(1500);
    run.importer.getDocument(pdf);
    // pdftoppm starts when Import is pressed, which needs the count first. In the pdfinfo row the
    // count itself hangs, so waiting for it would fail.
    if (hanging == QLatin1String("pdftoppm")) {
        QVERIFY(run.waitForPageCount(3));
        run.pressImport();
    }
    // The time limit may stop the converter before a poll has seen its child, so the final status
    // is accepted as well.
    QTRY_VERIFY_WITH_TIMEOUT(FakeConverters::childRuns(marker) || run.status() == status, 30000);
    QVERIFY(run.waitForStatus(status));
    // The child is started by the script, so stopping the script alone would not be enough; both
    // have to go.
    QTRY_VERIFY_WITH_TIMEOUT(!FakeConverters::childRuns(marker), 10000);
    QCOMPARE(run.pagesSpy.count(), 0);
    QVERIFY(!QFileInfo::exists(run.importer.sessionDir()));
    QVERIFY(QFileInfo::exists(pdf));
}

void TstPdfImport::cancelWhileRendering()
{
    const QString pdf = writePdf(QStringLiteral("cancel.pdf"), 3);
    ImportDriver run;
    run.useOnlyInstalled({QStringLiteral("pdfinfo")});
    const int marker = FakeConverters::uniqueMarker();
    QVERIFY(
        FakeConverters::writeHanging(QDir(run.toolFolder()).filePath(QStringLiteral("pdftoppm")), marker));
    run.importer.getDocument(pdf);
    QVERIFY(run.waitForPageCount(3));
    run.pressImport();
    // Cancel is meant to interrupt a renderer at work, so the test first waits until its child is
    // there.
    QTRY_VERIFY_WITH_TIMEOUT(FakeConverters::childRuns(marker), 30000);
    // Read before Cancel, because the file below has to go into the folder of the running import.
    const QString folder = run.importer.sessionDir();
    // Stands in for a page the renderer was still writing. Cancel must not hand it over, and it
    // must not keep the session folder from being removed.
    QVERIFY(writeFile(folder + QStringLiteral("/-1.png"), "half a page"));
    run.pressCancel();
    QVERIFY(!run.windowVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!FakeConverters::childRuns(marker), 30000);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(pdf));
    // A page queued before Cancel would be delivered here and would spoil the count of zero.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(run.pagesSpy.count(), 0);
}

QTEST_MAIN(TstPdfImport)
#include "tst_pdfimport.moc"
