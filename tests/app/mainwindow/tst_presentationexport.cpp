/*
 * Exports a board through the main window and judges the written presentation from outside, then
 * checks what the user is told when the file cannot be written. Every page gets a background
 * colour that stands for its number, so a picture from the package or from the rendered PDF can be
 * traced back to its page. The long test is a chain in one temporary folder: presentation, PDF,
 * page images, where each stage reads what the one before it wrote. LibreOffice and the PDF tools
 * run through runToEnd(), which keeps the event loop going while it waits.
 */
#include "app/mainwindow/mainwindow.h"

#include "app/platform/officetools.h"
#include "app/services/usermessage.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "import/office/converterprocess.h"
#include "import/office/libreofficeprofile.h"
#include "import/office/pdftools.h"
#include "isolatedfolders.h"
#include "packagereader.h"
#include "pagefixture.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <algorithm>

namespace {
// True means the program ended by itself within four minutes. The exit code is left to the caller,
// who judges by the files or the output.
bool runToEnd(ConverterProcess &process, const QString &program, const QStringList &arguments)
{
    // The spy must exist before the process starts, or a quick finish could be missed.
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    process.run(program, arguments, QIODevice::ReadOnly);
    return finished.wait(240000) && process.exitStatus() == QProcess::NormalExit;
}

// The pages of the board, each with its own background colour and an object on it.
void colourPages(BDocument *document, int count)
{
    // Pages the document already has count towards the total.
    while (document->pageCount() < count)
        document->addPage(QString(), QStringLiteral("Default"));
    for (int n = 1; n <= count; ++n) {
        // Pages are numbered from 1 in colour and text but indexed from 0: n = 5 colours page(4)
        // and names its object "text5".
        BPage *page = document->page(n - 1);
        // The background is copied, changed and set back, so its other values stay as they were.
        PageBackground background = page->background();
        background.color = PageFixture::pageColor(n);
        page->setBackground(background);
        page->addTextObject(QStringLiteral("page %1").arg(n), QStringLiteral("text%1").arg(n));
    }
}
} // namespace

// A five-page board document exported as a presentation: an independent reader (Python's
// zipfile) finds the content types and relationships the standard asks for, LibreOffice
// converts it back to a PDF of five pages, and each slide shows its page.
class TstPresentationExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fivePageDocument();
    void failedExportTellsTheUser();

private:
    QTemporaryDir m_folder;
};

void TstPresentationExport::initTestCase()
{
    // The spy in runToEnd() records the exit status as a QVariant, which needs the type
    // registered.
    qRegisterMetaType<QProcess::ExitStatus>();
    initProgramSettings();
    QVERIFY(m_folder.isValid());
    // A skip in initTestCase() skips the whole class, the failed export included, though that one
    // uses neither tool.
    if (Platform::installedLibreOfficeFolder().isEmpty() ||
        QStandardPaths::findExecutable("python3").isEmpty())
        QSKIP("LibreOffice (soffice) or python3 is not installed; scripts/install-deps.sh installs them");
}

void TstPresentationExport::fivePageDocument()
{
    MainWindow window;
    colourPages(window.boardDocument(), 5);
    // The umlaut, spaces and both kinds of quotes have to survive the export, two command lines
    // and the name of the PDF.
    const QString file = m_folder.filePath(QStringLiteral("Präsentation \"Klasse 5\" it's.pptx"));
    window.savePptxPresentation(file);
    QVERIFY(QFileInfo::exists(file));

    // Each picture as large as the page, but no larger than the screen or 1920 x 1080.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const PackageReader package(file);
    for (int n = 1; n <= 5; ++n) {
        const QRectF scene = window.boardDocument()->page(n - 1)->sceneRect();
        // Width and height are capped separately: a page of 2000 x 1000 on a screen of 1366 x 768
        // gives 1366 x 768.
        const QSize expected(std::min({screen.width(), 1920, int(scene.width())}),
                             std::min({screen.height(), 1080, int(scene.height())}));
        const QImage picture =
            QImage::fromData(package.entry(QStringLiteral("ppt/media/image%1.jpeg").arg(n)), "JPEG");
        QCOMPARE(picture.size(), expected);
        QCOMPARE(PageFixture::pageShown(picture), n);
    }

    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(TESTS_SOURCE_DIR "/import/presentation/data/check_pptx.py"), file});
    QVERIFY(python.waitForFinished(60000));
    // Error output is joined in, so a Python traceback shows up in the failure message, and any
    // warning breaks the exact comparison below.
    const QString report = QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError());
    QVERIFY2(python.exitCode() == 0, qPrintable(report));
    QCOMPARE(report.trimmed(), QStringLiteral("slides 5"));

    // With a profile of its own the conversion neither touches the user's LibreOffice settings nor
    // meets an instance already running on them.
    QTemporaryDir profile;
    LibreOfficeProfile::prepare(profile.path(), Platform::installedLibreOfficeFolder());
    const QString pdfFolder = m_folder.filePath(QStringLiteral("pdf"));
    QVERIFY(QDir().mkpath(pdfFolder));
    ConverterProcess convert;
    QVERIFY(
        runToEnd(convert, Platform::installedLibreOfficeFolder() + QStringLiteral("/soffice"),
                 {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                  QStringLiteral("--outdir"), pdfFolder, file}));
    // LibreOffice names the result after the input file, with the suffix replaced.
    const QString pdf = pdfFolder + QStringLiteral("/Präsentation \"Klasse 5\" it's.pdf");
    QVERIFY2(QFileInfo::exists(pdf), convert.readAllStandardError().constData());

    ConverterProcess info;
    QVERIFY(runToEnd(info, QStandardPaths::findExecutable(PdfTools::pageCountTool()),
                     PdfTools::pageCountArguments(pdf)));
    QCOMPARE(PdfTools::parsePageCount(info.readAllStandardOutput()), 5);

    const QString pages = m_folder.filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(pages));
    ConverterProcess render;
    QVERIFY(runToEnd(render, QStandardPaths::findExecutable(PdfTools::renderTool()),
                     PdfTools::renderArguments(-1, -1, 20, true, pdf, pages)));
    QList<QImage> slides;
    for (const QString &page : PdfTools::pageFiles(pages))
        slides.append(QImage(page));
    // The comparison covers the number of slides and their order as well as their colours.
    QCOMPARE(PageFixture::pagesShown(slides), QStringLiteral("1 2 3 4 5"));
}

void TstPresentationExport::failedExportTellsTheUser()
{
    MainWindow window;
    QStringList messages;
    // Set after the window is built, so messages from its construction are not collected.
    UserMessage::setHandler([&messages](const QString &text, bool) { messages.append(text); });
    colourPages(window.boardDocument(), 2);
    const QString file = m_folder.filePath(QStringLiteral("no such folder/lesson.pptx"));
    window.savePptxPresentation(file);
    // The handler holds a reference to the local list. It is removed before the checks, because a
    // failing check returns from the function at once.
    UserMessage::setHandler({});
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(messages, QStringList{QStringLiteral("The presentation %1 could not be written.").arg(file)});
}

QTEST_MAIN(TstPresentationExport)
#include "tst_presentationexport.moc"
