// The instruments a SMART Notebook page holds: opening the file shows them where they were on the
// page that is shown, turning to another page hides them, and opening another file closes them.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/zip/zipfile.h"
#include "isolatedfolders.h"
#include "tools/geometry/compass.h"
#include "tools/geometry/protractor.h"
#include "tools/geometry/ruler.h"
#include "windowfixture.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Both arguments go into the markup unescaped, so id has to be plain text and content well-formed
// XML. The id serves as xml:id and as the title; content lands in the foreground group.
QByteArray svgPage(const QByteArray &id, const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg xmlns:svg=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"800\" height=\"600\" xml:id=\"" +
           id + "\"><title>" + id + "</title><g class=\"foreground\">" + content + "</g></svg>";
}

// A notebook of the pages' contents, in order.
QByteArray notebook(const QList<QByteArray> &pages)
{
    QByteArray files;
    for (int i = 0; i < pages.size(); ++i)
        files += "<file href=\"page" + QByteArray::number(i) + ".svg\"/>";
    // The order of the file elements is the page order, and each href has to match the name of an
    // archive entry written below: page0.svg, page1.svg and so on.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest identifier=\"id1\" "
        "xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"><metadata/><organizations/>"
        "<resources><resource identifier=\"pages\">" +
        files + "</resource></resources></manifest>";
    QByteArray bytes;
    // The buffer writes straight into bytes, so the archive is complete there only once writing
    // has stopped.
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    ZipFile zip;
    zip.startWriting(&device);
    zip.addDataEntry(QStringLiteral("imsmanifest.xml"), manifest);
    for (int i = 0; i < pages.size(); ++i)
        zip.addDataEntry(QStringLiteral("page%1.svg").arg(i), svgPage("p" + QByteArray::number(i), pages[i]));
    zip.stopWriting();
    return bytes;
}

// The tests expect the corner 350 left of and 350 above this point: (500, 400) gives (150, 50).
const QByteArray rulerAt500x400 = "<ruler pointx=\"500\" pointy=\"400\" visible=\"1\"/>";
// There is no visible attribute here, yet the rows expect the compass to show. Its corner is
// expected 320 to the left and 240 up: (420, 340) gives (100, 100).
const QByteArray compassAt420x340 = "<compass pointx=\"420\" pointy=\"340\"/>";
const QByteArray stroke = "<rect x=\"10\" y=\"10\" width=\"50\" height=\"20\"/>";

// An instrument that was never created counts as not shown, the same as a hidden one. isVisible()
// is also false while the window itself is hidden, so the window has to be shown first.
bool shown(QWidget *widget)
{
    return widget && widget->isVisible();
}

} // namespace

class TstMainWindowInstruments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesShowTheirInstruments_data();
    void pagesShowTheirInstruments();
    void openingAnotherFileClosesThem();

private:
    IsolatedFolders m_folders;
};

void TstMainWindowInstruments::initTestCase()
{
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
}

void TstMainWindowInstruments::pagesShowTheirInstruments_data()
{
    // The column types have to match the QFETCH types exactly. compassOnSecond is read only when
    // there is a second page.
    QTest::addColumn<QList<QByteArray>>("pages");
    QTest::addColumn<bool>("rulerOnFirst");
    QTest::addColumn<bool>("compassOnSecond");
    // The page's point is where the file had the instrument's corner: a ruler at (500, 400) has
    // its corner at (150, 50), a compass at (420, 340) at (100, 100).
    QTest::newRow("a page of one with a ruler")
        << QList<QByteArray>{rulerAt500x400 + stroke} << true << false;
    QTest::newRow("the first of two pages with a ruler")
        << QList<QByteArray>{rulerAt500x400, stroke} << true << false;
    QTest::newRow("a ruler first, a compass on the next page")
        << QList<QByteArray>{rulerAt500x400, compassAt420x340} << true << true;
    QTest::newRow("nothing first, a compass on the next page")
        << QList<QByteArray>{stroke, compassAt420x340} << false << true;
}

void TstMainWindowInstruments::pagesShowTheirInstruments()
{
    QFETCH(QList<QByteArray>, pages);
    QFETCH(bool, rulerOnFirst);
    QFETCH(bool, compassOnSecond);
    // Only the file name gets hyphens, not the folder: "a page of one with a ruler" gives
    // tools-a-page-of-one-with-a-ruler.notebook.
    const QString file =
        m_folders.path(QStringLiteral("tools-%1.notebook").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(writeFile(file, notebook(pages)));
    MainWindow window;
    // Created before the file is opened, so the last check covers both the opening and the page
    // turns.
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openFile(file);
    BDocument *board = window.boardDocument();
    // Checked with no wait: openFile() has to finish loading before it returns.
    QCOMPARE(board->pageCount(), pages.size());
    QCOMPARE(board->currentPageIndex(), 0);
    auto *ruler = window.findChild<Ruler *>();
    // This comparison ends the test on a mismatch, so ruler is not null when its position is read.
    QCOMPARE(shown(ruler), rulerOnFirst);
    if (rulerOnFirst)
        QCOMPARE(ruler->pos(), QPoint(150, 50));
    QVERIFY(!shown(window.findChild<Compass *>()));
    if (pages.size() < 2)
        return;

    board->setCurrentPage(1);
    QVERIFY(!shown(ruler));
    auto *compass = window.findChild<Compass *>();
    QCOMPARE(shown(compass), compassOnSecond);
    if (compassOnSecond)
        QCOMPARE(compass->pos(), QPoint(100, 100));
    board->setCurrentPage(0);
    // Looked up again, so the check holds whether the first ruler is reused or a new one is made.
    QCOMPARE(shown(window.findChild<Ruler *>()), rulerOnFirst);
    QVERIFY(!shown(compass));
    QVERIFY(channel.messages.isEmpty());
}

void TstMainWindowInstruments::openingAnotherFileClosesThem()
{
    const QString withRuler = m_folders.path(QStringLiteral("ruler.notebook"));
    const QString without = m_folders.path(QStringLiteral("plain.notebook"));
    QVERIFY(writeFile(withRuler, notebook({rulerAt500x400})));
    QVERIFY(writeFile(without, notebook({stroke})));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openFile(withRuler);
    // The window starts without a file, so this ruler comes from the notebook just opened.
    auto *ruler = window.findChild<Ruler *>();
    QVERIFY(shown(ruler));
    window.openFile(without);
    QVERIFY(!shown(ruler));
    // The same file again shows it again.
    window.openFile(withRuler);
    QVERIFY(shown(window.findChild<Ruler *>()));
    QCOMPARE(window.findChild<Ruler *>()->pos(), QPoint(150, 50));
}

// The widgets need the QApplication this macro creates. The .moc include is required because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstMainWindowInstruments)
#include "tst_mainwindowinstruments.moc"
