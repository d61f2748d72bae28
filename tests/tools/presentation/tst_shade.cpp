/*
 * Checks the shade on two levels: as a widget on a plain board, with its limits, handles and ways
 * to close, and as something a page owns, shows, saves and loads. The widget tests build a Shade
 * directly and send it mouse and key events. The page tests register a small Board as the main
 * controller, let a BPage show its shade, and then look for the widget among the children of the
 * board's window. That registration is global and points to a local object, so it is set back to
 * null when a test has finished with it. Order of destruction matters throughout, since a shade
 * can go with its page or with the window.
 */
#include "document/bdocument.h"
#include "document/boardcontroller.h"
#include "document/bpage.h"
#include "files/smart/smartfile.h"
#include "files/sorvel/sorvelfile.h"
#include "isolatedfolders.h"
#include "tools/presentation/shade.h"
#include "widgets/customwidget.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// There is no init() or cleanup(); each test builds its own widgets, pages and controller.
class TstShade : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void topEdgeKeepsHundredPixels();
    void moveStopsAtTheOrigin();
    void closeTellsThePage();
    void pageOutlivesTheBoard();
    void shadeIsMadeWhenFirstShown();
    void shadeComesBackWhereItWas_data();
    void shadeComesBackWhereItWas();
    void everyHandleIsDrawnAndReachable_data();
    void everyHandleIsDrawnAndReachable();
    void closeButtonAndEscapeTakeItAway();
};

namespace {

// The least a page needs of a board: a window to put its shade in and, when a document is set, the
// page shown at present. Without a document page() gives null, so no page counts as the current
// one. Both pointers belong to the test.
class Board : public BoardController
{
public:
    QWidget *boardWidget() const override { return window; }
    // the board shows the current page of its document, as the board controller does
    BPage *page() const override { return document ? document->currentPage() : nullptr; }
    QWidget *window = nullptr;
    BDocument *document = nullptr;
};

// Drags in one single move, in the shade's own coordinates. The global point of the move is worked
// out before the shade gets the event, so it still refers to the place the shade had when it was
// pressed.
void drag(Shade &shade, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(&shade, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, shade.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&shade, &move);
    QTest::mouseRelease(&shade, Qt::LeftButton, {}, to);
}

} // namespace

void TstShade::initTestCase()
{
    initProgramSettings();
}

void TstShade::topEdgeKeepsHundredPixels()
{
    QWidget board;
    board.resize(800, 600);
    Shade shade(&board);
    shade.setDesktopMode(false);
    shade.setShadeGeometry(QRect(0, 0, 400, 300));
    QSignalSpy resized(&shade, &Shade::shadeResized);
    // The up arrow sits at the top centre; drag it far below the bottom edge.
    drag(shade, QPoint(195, 35), QPoint(195, 535));
    // The arrow is dragged down by 500, which would leave a height of 300 - 500 = -200. The height
    // stops at 100 while the top edge still follows to 500, so the shade now ends at 600.
    QCOMPARE(shade.geometry().height(), 100);
    QCOMPARE(shade.geometry().top(), 500);
    // The whole drag reports one resize.
    QCOMPARE(resized.size(), 1);
}

void TstShade::moveStopsAtTheOrigin()
{
    QWidget board;
    board.resize(800, 600);
    Shade shade(&board);
    shade.setDesktopMode(false);
    shade.setShadeGeometry(QRect(50, 50, 300, 200));
    // The press misses the handles, so it moves the shade. The drag is by (-150, -50): x would
    // become 50 - 150 = -100 and is held at 0, y arrives at 0 by itself, and the size stays.
    drag(shade, QPoint(250, 40), QPoint(100, -10));
    QCOMPARE(shade.geometry(), QRect(0, 0, 300, 200));
}

void TstShade::closeTellsThePage()
{
    QWidget window;
    window.resize(800, 600);
    Board board;
    board.window = &window;
    BoardController::setMainController(&board);
    {
        BPage page;
        page.showShadeAt(QRect(10, 10, 200, 150));
        QVERIFY(page.hasShade());
        auto *shade = window.findChild<Shade *>();
        QVERIFY(shade);
        QCOMPARE(shade->geometry(), QRect(10, 10, 200, 150));
        // The shade is hidden from its own side here, and the page has to learn of it.
        shade->hideShade();
        QVERIFY(!page.hasShade());
    }
    // The page went out of scope with the block above, and its shade widget must have gone with it
    // although the window is still there.
    QVERIFY(!window.findChild<Shade *>());
    BoardController::setMainController(nullptr);
}

void TstShade::pageOutlivesTheBoard()
{
    // Closing the window deletes the board widget, and with it the shade, before the documents.
    auto *window = new QWidget;
    Board board;
    board.window = window;
    BoardController::setMainController(&board);
    BPage page;
    page.showShadeAt(QRect(10, 10, 200, 150));
    BoardController::setMainController(nullptr);
    delete window;
    // The page's shade was deleted together with the window, so the page must not reach for the
    // old widget. Showing again then has no board to use, and the page still has to note that it
    // has a shade.
    page.hideShade();
    page.showShadeAt(QRect(0, 0, 50, 50));
    QVERIFY(page.hasShade());
}

void TstShade::everyHandleIsDrawnAndReachable_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("at"); // the handle's middle on a 400 x 300 shade
    // The arrows are 50 px squares starting 30 px before the middle, so this one is centred at 400
    // / 2 - 30 + 25 = 195 and 10 + 25 = 35. The close button is a 30 px square 40 px in from the
    // corner, centred at 400 - 40 + 15 = 375 and 300 - 40 + 15 = 275.
    QTest::newRow("up") << "upArrow" << QPoint(195, 35);
    QTest::newRow("down") << "downArrow" << QPoint(195, 265);
    QTest::newRow("left") << "leftArrow" << QPoint(35, 145);
    QTest::newRow("right") << "rightArrow" << QPoint(365, 145);
    QTest::newRow("close") << "Close" << QPoint(375, 275);
}

// Each handle has its picture, and a press where it is drawn reaches the shade through its cover:
// the cover once let no press through to the close button.
void TstShade::everyHandleIsDrawnAndReachable()
{
    QFETCH(QString, picture);
    QFETCH(QPoint, at);
    const QPixmap drawn(QStringLiteral(":/icons/icons/classicMenu/") + picture + QStringLiteral(".png"));
    // A picture missing from the resources gives a null pixmap and no error, so a misspelt name
    // would otherwise pass unnoticed.
    QVERIFY2(!drawn.isNull(), qPrintable(picture));
    QWidget board;
    board.resize(800, 600);
    Shade shade(&board);
    shade.setDesktopMode(false);
    shade.setShadeGeometry(QRect(0, 0, 400, 300));
    // childAt() leaves out hidden children and those transparent to the mouse, so it names the
    // widget that a press at this point would reach.
    QWidget *hit = shade.childAt(at);
    QVERIFY(hit);
    // For the arrows any child will do, but at the close button's place the button itself has to
    // be on top.
    if (picture == QLatin1String("Close"))
        QVERIFY(qobject_cast<CustomWidget *>(hit));
}

void TstShade::closeButtonAndEscapeTakeItAway()
{
    QWidget board;
    board.resize(800, 600);
    // A child of a hidden parent is never visible, so without this the checks that the shade has
    // gone would hold from the start.
    board.show();
    Shade shade(&board);
    shade.setDesktopMode(false);
    shade.setShadeGeometry(QRect(0, 0, 400, 300));
    shade.show();
    QSignalSpy closed(&shade, &Shade::shadeClosed);
    auto *close = qobject_cast<CustomWidget *>(shade.childAt(QPoint(375, 275)));
    QVERIFY(close);
    // The point is in the button's own coordinates, the middle of its 30 px.
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QVERIFY(!shade.isVisible());
    QCOMPARE(closed.count(), 1);
    shade.show();
    QTest::keyClick(&shade, Qt::Key_Escape);
    QVERIFY(!shade.isVisible());
    // The spy counts from the start of the test: one signal for the button and one more for
    // Escape.
    QCOMPARE(closed.count(), 2);
}

void TstShade::shadeIsMadeWhenFirstShown()
{
    QWidget window;
    window.resize(800, 600);
    Board board;
    board.window = &window;
    BoardController::setMainController(&board);
    {
        // what a page says of a shade it never showed is what a new shade widget says
        QWidget elsewhere;
        // It stands on a widget of its own, so the searches in the window do not find it.
        Shade made(&elsewhere);
        made.setDesktopMode(false);
        BPage page;
        QVERIFY(!window.findChild<Shade *>());
        // The page answers with the default place and size, although it has made no widget yet.
        QCOMPARE(page.shadeRect(), made.geometry());
        QCOMPARE(page.properties().value(QStringLiteral("shadeWidth")),
                 QString::number(made.geometry().width()));
        // a thousand pages hold no widget until one shows its shade
        std::vector<std::unique_ptr<BPage>> pages;
        for (int i = 0; i < 1000; ++i)
            pages.push_back(std::make_unique<BPage>());
        QVERIFY(!window.findChild<Shade *>());
        pages.back()->showShadeAt(QRect(10, 10, 200, 150));
        // Of a thousand pages only the last has shown its shade, so exactly one widget exists.
        QCOMPARE(window.findChildren<Shade *>().size(), 1);
        auto *shade = window.findChild<Shade *>();
        QVERIFY(!shade->isDesktopMode());
        QCOMPARE(pages.back()->shadeRect(), QRect(10, 10, 200, 150));
        shade->hideShade();
        QVERIFY(!pages.back()->hasShade());
    }
    BoardController::setMainController(nullptr);
}

void TstShade::shadeComesBackWhereItWas_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("shownWhileRead"); // the board shows the page the file is read into
    QTest::newRow("a notebook of the program's own") << "notebook" << false;
    QTest::newRow("a notebook read onto the page shown") << "notebook" << true;
    QTest::newRow("a native document") << "sorvel" << false;
    QTest::newRow("a native document read onto the page shown") << "sorvel" << true;
}

// A page's shade saved and opened again, then shown as the board shows a page that becomes
// current: in its place, at its size, shown.
void TstShade::shadeComesBackWhereItWas()
{
    QFETCH(QString, format);
    QFETCH(bool, shownWhileRead);
    QWidget window;
    window.resize(800, 600);
    Board board;
    board.window = &window;
    BoardController::setMainController(&board);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shaded.") + format);
    const QRect placed(120, 80, 300, 200);
    // Picks the reader and writer for the row's format. It keeps only a pointer to the document,
    // and the object returned lives until the end of the statement that saves or loads.
    const auto io = [&](BDocument &document) -> std::unique_ptr<IOPages> {
        std::unique_ptr<IOPages> file;
        if (format == QLatin1String("notebook"))
            file = std::make_unique<SmartFile>();
        else
            file = std::make_unique<SorvelFile>();
        file->setDocument(&document);
        return file;
    };
    {
        // The block ends the first document's life before the file is read, so that only the
        // second one can put a shade on the board.
        BDocument made(BDocument::Board);
        made.page(0)->addRectangle(QRectF(50, 60, 120, 80), QString());
        made.page(0)->showShadeAt(placed);
        // where it is put, it shows
        QCOMPARE(made.page(0)->shadeRect(), placed);
        QVERIFY(io(made)->save(path));
    }
    // Without this the old page and its visible shade would still be in the window and would be
    // counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // pages go later
    BDocument read(BDocument::Board);
    // Set before loading, so that the page is already the one shown while the file is read into
    // it.
    if (shownWhileRead)
        board.document = &read;
    io(read)->load(path);
    // A new document already starts with one page, so loading must fill or replace it and not add
    // a second.
    QCOMPARE(read.pageCount(), 1);
    BPage *page = read.page(0);
    QVERIFY(page->hasShade());
    // On a page that was not current the shade is hidden and shown again, as happens on changing
    // pages. On the page shown during loading it must be up without any further call.
    if (!shownWhileRead) {
        page->hideShade(); // another page was current meanwhile
        page->showShade();
    }
    QList<Shade *> shown;
    for (Shade *shade : window.findChildren<Shade *>()) {
        // The window itself is never shown, so isVisible() would be false for every shade.
        // isHidden() tells only whether the shade itself was hidden.
        if (!shade->isHidden())
            shown.append(shade);
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->geometry(), placed);
    QCOMPARE(page->shadeRect(), placed);
    BoardController::setMainController(nullptr);
}

QTEST_MAIN(TstShade)
#include "tst_shade.moc"
