/*
 * Tests the poppler helpers in two ways: as plain functions fed with data rows, and as a chain run
 * against the installed tools. The plain rows cover reading a page count out of text, building the
 * render argument list and listing page files from a folder of dummy files. The chain writes a
 * PDF, asks for its page count, renders it into a folder of its own and compares the pages seen in
 * the pictures. Both tools are looked up before the first test, and the class is skipped when
 * either is absent.
 */
#include "import/office/converterprocess.h"
#include "import/office/pdftools.h"

#include "isolatedfolders.h"
#include "pagefixture.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs a tool to its end; false when it did not end within the bound.
bool runTool(ConverterProcess &process, const QString &program, const QStringList &arguments)
{
    // The spy has to be connected before run(), or a tool that ends at once would go unnoticed.
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    process.run(program, arguments, QIODevice::ReadOnly);
    // wait() reacts only to a signal that arrives after it is called, so an end already counted is
    // tested first. A crash counts as an end too, so callers check the exit code themselves. A
    // program that cannot start emits no finished and uses up the 60 seconds.
    return finished.count() > 0 || finished.wait(60000);
}

QString installed(const QString &tool)
{
    return QStandardPaths::findExecutable(tool);
}

} // namespace

// The page-count and page-render steps over poppler: what pdfinfo prints, the arguments the
// import hands to pdftoppm, the page files it leaves, in page order, and real runs on PDFs of
// coloured pages.
class TstPdfTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parsePageCount_data();
    void parsePageCount();
    void renderArguments_data();
    void renderArguments();
    void pageFiles_data();
    void pageFiles();
    void pagesOfRealPdf_data();
    void pagesOfRealPdf();

private:
    // Shared by the rows of pagesOfRealPdf, so their file names must differ; it is deleted with
    // the test object.
    QTemporaryDir m_folder;
};

void TstPdfTools::initTestCase()
{
    qRegisterMetaType<QProcess::ExitStatus>();
    qRegisterMetaType<QProcess::ProcessError>();
    QVERIFY(m_folder.isValid());
    // A skip here drops the whole class, including the rows that only parse text or build
    // arguments.
    if (installed(PdfTools::pageCountTool()).isEmpty() || installed(PdfTools::renderTool()).isEmpty())
        QSKIP("poppler-utils (pdfinfo, pdftoppm) is not installed; scripts/install-deps.sh installs it");
}

void TstPdfTools::parsePageCount_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("problem");

    QTest::newRow("count after ten blanks")
        << QByteArray("Producer: x\nPages:          12\nEncrypted: no\n") << 12 << QString();
    QTest::newRow("windows line ends")
        << QByteArray("Title: t\r\nPages: 3\r\nPage size: a4\r\n") << 3 << QString();
    QTest::newRow("old mac line ends") << QByteArray("Title: t\rPages: 7\r") << 7 << QString();
    QTest::newRow("first pages line wins") << QByteArray("Pages: 2\nPages: 9\n") << 2 << QString();
    QTest::newRow("no pages line at all") << QByteArray("Title: t\nEncrypted: no\n") << -1
                                          << QStringLiteral("Unable to find pages init string in output!");
    // The key is present but not at the start of a line, so the problem reported differs from the
    // one for a missing key.
    QTest::newRow("pages only inside another line")
        << QByteArray("Title: Pages: 4\n") << -1 << QStringLiteral("Unable to parse page count");
    QTest::newRow("pages key case differs")
        << QByteArray("pages: 4\n") << -1 << QStringLiteral("Unable to find pages init string in output!");
    QTest::newRow("count not a number")
        << QByteArray("Pages: many\n") << -1 << QStringLiteral("Converting to int failed!");
    QTest::newRow("empty output") << QByteArray() << -1
                                  << QStringLiteral("Unable to find pages init string in output!");
}

void TstPdfTools::parsePageCount()
{
    QFETCH(QByteArray, output);
    QFETCH(int, count);
    QFETCH(QString, problem);
    // Stays empty on success; QString compares null and empty as equal, so it matches the rows
    // with a null problem.
    QString seen;
    QCOMPARE(PdfTools::parsePageCount(output, &seen), count);
    QCOMPARE(seen, problem);
}

void TstPdfTools::renderArguments_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("aliasing");
    QTest::addColumn<QStringList>("arguments");

    // The blank and the quotes are expected back unescaped, because arguments are passed as a list
    // and no shell splits them. The same string is repeated in renderArguments() and must stay
    // equal to this one.
    const QString pdf = QStringLiteral("/tmp/in/-a \"b\".pdf");
    QTest::newRow("pages 2 to 5 at 150 dpi with aliasing")
        << 2 << 5 << 150 << true
        << QStringList{"-png", "-f", "2", "-l", "5", "-r", "150", "-aa", "yes", pdf, "/tmp/out/"};
    // A start and end of -1 leave out -f and -l altogether, so pdftoppm renders the whole
    // document.
    QTest::newRow("all pages at 96 dpi without aliasing")
        << -1 << -1 << 96 << false << QStringList{"-png", "-r", "96", "-aa", "no", pdf, "/tmp/out/"};
    QTest::newRow("one page") << 4 << 4 << 600 << true
                              << QStringList{"-png", "-f",  "4",   "-l", "4",        "-r",
                                             "600",  "-aa", "yes", pdf,  "/tmp/out/"};
}

void TstPdfTools::renderArguments()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, dpi);
    QFETCH(bool, aliasing);
    QFETCH(QStringList, arguments);
    const QString pdf = QStringLiteral("/tmp/in/-a \"b\".pdf");
    // The folder is given without and then with its final slash, and both must end in exactly one.
    // pdftoppm appends "-1.png" and so on to that prefix, which is why the page files start with a
    // dash.
    QCOMPARE(PdfTools::renderArguments(start, end, dpi, aliasing, pdf, QStringLiteral("/tmp/out")),
             arguments);
    QCOMPARE(PdfTools::renderArguments(start, end, dpi, aliasing, pdf, QStringLiteral("/tmp/out/")),
             arguments);
}

void TstPdfTools::pageFiles_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("pages");

    QTest::newRow("unpadded numbers")
        << QStringList{"-2.png", "-1.png", "-3.png"} << QStringList{"-1.png", "-2.png", "-3.png"};
    QTest::newRow("padded to two places") << QStringList{"-10.png", "-09.png", "-01.png", "-02.png"}
                                          << QStringList{"-01.png", "-02.png", "-09.png", "-10.png"};
    // Sorted as text, "-10.png" would come before "-9.png"; the order has to follow the number.
    QTest::newRow("tenth after ninth unpadded")
        << QStringList{"-10.png", "-9.png", "-1.png"} << QStringList{"-1.png", "-9.png", "-10.png"};
    QTest::newRow("six places as pdftopng writes")
        << QStringList{"-000002.png", "-000001.png"} << QStringList{"-000001.png", "-000002.png"};
    // Only a dash, digits and ".png" make a page file: "-x.png" has no number, "cover.png" no dash
    // and "-2.jpg" another ending.
    QTest::newRow("other files left out")
        << QStringList{"-1.png", "notes.pdf", "-x.png", "cover.png", "-2.jpg", "-3.png"}
        << QStringList{"-1.png", "-3.png"};
}

void TstPdfTools::pageFiles()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, pages);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &name : qAsConst(names))
        QVERIFY(writeFile(folder.filePath(name), "x"));
    QStringList expected;
    for (const QString &name : qAsConst(pages))
        expected.append(QDir(folder.path()).absoluteFilePath(name));
    QCOMPARE(PdfTools::pageFiles(folder.path()), expected);
}

void TstPdfTools::pagesOfRealPdf_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("shown");

    QTest::newRow("three pages") << "three.pdf" << 3 << -1 << -1 << "1 2 3";
    QTest::newRow("ten pages, tenth after ninth") << "ten.pdf" << 10 << -1 << -1 << "1 2 3 4 5 6 7 8 9 10";
    QTest::newRow("range 9 to 10 of ten") << "range.pdf" << 10 << 9 << 10 << "9 10";
    QTest::newRow("name with spaces, quotes, umlauts and a leading dash")
        << "-Übung 5 \"Brüche\" & 'Reste'.pdf" << 3 << 2 << 3 << "2 3";
}

void TstPdfTools::pagesOfRealPdf()
{
    QFETCH(QString, fileName);
    QFETCH(int, pageCount);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, shown);

    const QString pdf = m_folder.filePath(fileName);
    QVERIFY(PageFixture::writePdf(pdf, pageCount));
    // Each row renders into its own folder, since pageFiles() would also pick up pages left there
    // by another row.
    const QString output = m_folder.filePath(QStringLiteral("out-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(output));

    ConverterProcess info;
    QVERIFY(runTool(info, installed(PdfTools::pageCountTool()), PdfTools::pageCountArguments(pdf)));
    QCOMPARE(info.exitCode(), 0);
    QCOMPARE(PdfTools::parsePageCount(info.readAllStandardOutput()), pageCount);

    ConverterProcess render;
    QVERIFY(runTool(render, installed(PdfTools::renderTool()),
                    PdfTools::renderArguments(start, end, 20, true, pdf, output)));
    QCOMPARE(render.exitStatus(), QProcess::NormalExit);
    QCOMPARE(render.exitCode(), 0);
    QList<QImage> images;
    // A file that cannot be read adds a null image instead of being dropped, so it still takes a
    // place in the comparison.
    for (const QString &file : PdfTools::pageFiles(output))
        images.append(QImage(file));
    QCOMPARE(PageFixture::pagesShown(images), shown);
}

QTEST_MAIN(TstPdfTools)
#include "tst_pdftools.moc"
