// Files dropped on the board: an Office document or PDF goes to the importer, whose pages come
// back as new board pages holding one picture each; other files make nothing yet.
#include "boardfixture.h"

#include "app/platform/officetools.h"
#include "app/services/codecs.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "import/office/importofficewindow.h"
#include "pagefixture.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QGraphicsSceneDragDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// One flat colour for each page number, so PageFixture::pageShown can tell from the stored pixels
// which page a picture was.
QImage pagePicture(int n, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(PageFixture::pageColor(n));
    return image;
}

// The first import window among the top-level widgets decides: if it is hidden the answer is null,
// as if there were none. That lets one helper wait both for the window to open and for it to
// close.
ImportOfficeWindow *shownImportWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ImportOfficeWindow *>(widget))
            return window->isVisible() ? window : nullptr;
    }
    return nullptr;
}

// The whole map, as a save writes it; properties() alone gives what changed since the last record.
BProperties fullMap(BObject *object)
{
    object->clearKnownProperties();
    return object->properties(0);
}

// Sends the drop straight to the scene, and sendEvent returns after it was handled. The event does
// not own the mime data and both live on the stack here, so nothing may keep them for later. The
// data holds text and no URL list, so the receiver has to work from the text.
void drop(BPage *page, const QString &text)
{
    QMimeData data;
    data.setText(text);
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setMimeData(&data);
    event.setScenePos(QPointF(40, 40));
    QCoreApplication::sendEvent(page->scene(), &event);
}
} // namespace

class TstViewControllerDrop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void importedPagesHoldTheirPictures();
    void pageFilesKeepTheirBytes_data();
    void pageFilesKeepTheirBytes();
    void withdrawnPagesGoAsOneStep();
    void otherFilesMakeNothingYet_data();
    void otherFilesMakeNothingYet();
    void droppedPdfBecomesPages();

private:
    // Shared by the tests of this class and deleted with the object; the PNG and PDF files are
    // written here.
    QTemporaryDir m_files;
};

void TstViewControllerDrop::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_files.isValid());
}

void TstViewControllerDrop::importedPagesHoldTheirPictures()
{
    Board board;
    const int before = board.document->pageCount();
    // Read before the import, since the new pictures are expected at the corner that was visible
    // then.
    const QPointF topLeft = board.controller->visibleTopLeft();
    const QSize size(120, 170);
    board.controller->importedOfficePages({pagePicture(1, size), pagePicture(2, size), pagePicture(3, size)});

    QCOMPARE(board.document->pageCount(), before + 3);
    // With three new pages the last has the index before + 2, and it is the one shown afterwards.
    QCOMPARE(board.document->currentPage(), board.document->page(before + 2));
    for (int n = 1; n <= 3; ++n) {
        // Page n stands at before + n - 1: with one page before, picture 1 is on index 1 and
        // picture 3 on index 3. Together with the colour check below this proves the order.
        BPage *page = board.document->page(before + n - 1);
        QCOMPARE(page->pageGroup(), QStringLiteral("Default"));
        QCOMPARE(page->objects().size(), 1);
        const BProperties map = fullMap(page->objects().first());
        QCOMPARE(map.value(Keys::ObjectType), ToolSelection::toolName(ToolSelection::T_IMAGE));
        // One pixel becomes one scene unit: the 120 x 170 picture gets a rectangle of that size,
        // not fitted to the view.
        QCOMPARE(rectFromString(map.value(Keys::ContentRect)), QRectF(topLeft, QSizeF(size)));
        const QImage stored = QImage::fromData(QByteArray::fromBase64(map.value(Keys::Pixmap).toLatin1()));
        QCOMPARE(stored.size(), size);
        QCOMPARE(PageFixture::pageShown(stored), n);
    }
}

// An invalid size marks the rows in which no page may appear, and empty content means that the
// file is not written at all.
void TstViewControllerDrop::pageFilesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pagePicture(2, QSize(90, 130)).save(&buffer, "PNG");
    }
    QTest::newRow("a rendered page") << png << QSize(90, 130);
    QTest::newRow("a file that is no picture makes no page") << QByteArray("not a picture at all") << QSize();
    // The first 12 bytes hold the 8-byte PNG signature and the length of the first chunk. The file
    // looks like a PNG but does not get as far as the picture's size.
    QTest::newRow("a picture cut in its header makes no page") << png.left(12) << QSize();
    QTest::newRow("a file that is gone makes no page") << QByteArray() << QSize();
}

void TstViewControllerDrop::pageFilesKeepTheirBytes()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    const QString path = m_files.filePath(QStringLiteral("-1.png"));
    // The rows share one path in one folder. Without this the row for the missing file would find
    // the file the row before it wrote.
    QFile::remove(path);
    if (!content.isEmpty())
        QVERIFY(writeFile(path, content));
    Board board;
    const int before = board.document->pageCount();
    const QPointF topLeft = board.controller->visibleTopLeft();
    board.controller->importedOfficePageFile(path);
    // Nothing was made, so the page count must be unchanged, and there is no page to look at
    // below.
    if (!size.isValid()) {
        QCOMPARE(board.document->pageCount(), before);
        return;
    }
    QCOMPARE(board.document->pageCount(), before + 1);
    BPage *page = board.document->page(before);
    QCOMPARE(board.document->currentPage(), page);
    QCOMPARE(page->objects().size(), 1);
    const BProperties map = fullMap(page->objects().first());
    const QImage stored = QImage::fromData(QByteArray::fromBase64(map.value(Keys::Pixmap).toLatin1()));
    QCOMPARE(stored.size(), size);
    QCOMPARE(PageFixture::pageShown(stored), 2);
    QCOMPARE(rectFromString(map.value(Keys::ContentRect)), QRectF(topLeft, QSizeF(size)));
}

// Withdrawing takes back the pages of the last import together and returns to the page shown
// before it, in the document and in the scene alike.
void TstViewControllerDrop::withdrawnPagesGoAsOneStep()
{
    Board board;
    const int before = board.document->pageCount();
    BPage *shown = board.document->currentPage();
    const int steps = board.commandCount();
    board.controller->importedOfficePages({pagePicture(1, QSize(60, 80)), pagePicture(2, QSize(60, 80))});
    QCOMPARE(board.document->pageCount(), before + 2);
    // The spy starts after the import, so the one update it counts comes from the withdrawal.
    QSignalSpy updates(board.controller, &ViewController::documentUpdate);

    board.controller->withdrawImportedPages();
    QCOMPARE(board.document->pageCount(), before);
    QCOMPARE(board.document->currentPage(), shown);
    QCOMPARE(board.page(), shown);
    // The class hears that the pages went.
    QCOMPARE(updates.count(), 1);
    // Undo brings them back, as after any removal of pages.
    QVERIFY(board.commandCount() > steps);
    QVERIFY(board.document->undo());
    QCOMPARE(board.document->pageCount(), before + 2);
    // Once withdrawn, nothing is withdrawn twice.
    board.controller->withdrawImportedPages();
    // Undo has just put the pages back, yet the second call must leave them alone: the controller
    // forgets the imported pages once they are withdrawn, so a late call cannot remove pages the
    // user restored.
    QCOMPARE(board.document->pageCount(), before + 2);
}

// The cases that reach no importer: no text, a suffix that is not known and a name without one.
void TstViewControllerDrop::otherFilesMakeNothingYet_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text") << QString();
    QTest::newRow("unknown suffix") << QStringLiteral("file:///tmp/notes.xyz");
    QTest::newRow("no suffix") << QStringLiteral("file:///tmp/notes");
}

void TstViewControllerDrop::otherFilesMakeNothingYet()
{
    QFETCH(QString, text);
    Board board;
    const int pages = board.document->pageCount();
    const int objects = board.page()->objects().size();
    // Null tells the caller that no object was made. The page count, the objects and the import
    // window are checked too, because null alone would not show a side effect.
    QCOMPARE(board.controller->addDropItem(QPointF(10, 10), text), nullptr);
    QCOMPARE(board.document->pageCount(), pages);
    QCOMPARE(board.page()->objects().size(), objects);
    QVERIFY(!shownImportWindow());
}

// The whole way with real tools: a dropped PDF opens the import window, its pages are rendered and
// come back as board pages in order. Each stage runs on its own time, so the QTRY checks keep the
// event loop going until it is done.
void TstViewControllerDrop::droppedPdfBecomesPages()
{
    const QString libreOffice = Platform::installedLibreOfficeFolder();
    // These programs are not part of the build, so the test is skipped where one is missing and
    // does not fail.
    if (libreOffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("LibreOffice or poppler-utils is not installed; scripts/install-deps.sh installs them");
    Settings::instance()->setLibreOfficePath(libreOffice);
    // The name has spaces, both kinds of quotes and an umlaut. It has to survive the way into a
    // URL, back to a path and on to the tools, where a wrongly quoted name would break.
    const QString pdf = m_files.filePath(QStringLiteral("Stunde 3 \"Brüche\" it's.pdf"));
    QVERIFY(PageFixture::writePdf(pdf, 3));

    Board board;
    const int before = board.document->pageCount();
    drop(board.page(), QUrl::fromLocalFile(pdf).toString());
    QTRY_VERIFY_WITH_TIMEOUT(shownImportWindow(), 30000);
    ImportOfficeWindow *window = shownImportWindow();
    auto *status = window->findChild<QLabel *>(QStringLiteral("label_Status"));
    auto *import = window->findChild<QPushButton *>(QStringLiteral("pB_Import"));
    QVERIFY(status && import);
    // The import button counts as ready once the window reports itself idle, so a click before
    // that would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Idle"), 60000);
    QVERIFY(import->isEnabled());
    // The combo box takes the text if it matches one of its entries, so "50" has to be among them.
    window->findChild<QComboBox *>(QStringLiteral("cB_Resolution"))->setCurrentText(QStringLiteral("50"));
    QTest::mouseClick(import, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(board.document->pageCount(), before + 3, 120000);
    // Waited for separately, as the pages may arrive before the window closes.
    QTRY_VERIFY_WITH_TIMEOUT(!shownImportWindow(), 10000);

    QList<QImage> shown;
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(board.document->page(before + n)->objects().size(), 1);
        const BProperties map = fullMap(board.document->page(before + n)->objects().first());
        shown.append(QImage::fromData(QByteArray::fromBase64(map.value(Keys::Pixmap).toLatin1())));
    }
    // The colours are turned back into page numbers, so a lost, doubled or swapped page shows up
    // in the text.
    QCOMPARE(PageFixture::pagesShown(shown), QStringLiteral("1 2 3"));
}

QTEST_MAIN(TstViewControllerDrop)
#include "tst_viewcontrollerdrop.moc"
