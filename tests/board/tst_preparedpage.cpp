// A page readied while the program was idle paints as a page turned to without it: the same
// pixels on the board, at zoom 1 and magnified, turned to forwards and back again, also when its
// board picture was rendered ahead.
#include "boardfixture.h"

#include "app/services/codecs.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/loadbaseline.h"
#include "document/pagepreparer.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "propertymaps.h"
#include "shownpage.h"

#include <QImage>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

constexpr int Pages = 6;

// Pages of strokes of several pens (or of the plain pen only, whose strokes the bands draw on
// their own threads), the same in every document built; as a reader leaves them.
void build(BDocument &document, bool penOnly)
{
    document.setUndoEnabled(false);
    QRandomGenerator random(7);
    const int pen = ToolSelection::T_PEN_PEN;
    const int kinds[] = {pen, penOnly ? pen : int(ToolSelection::T_PEN_HIGHTLIGHTER),
                         penOnly ? pen : int(ToolSelection::T_PEN_DOTTED)};
    for (int p = 0; p < Pages; ++p) {
        BPage *page = p == 0 ? document.page(0) : document.addPage(QString(), QStringLiteral("Default"));
        for (int s = 0; s < 40; ++s) {
            QPointF at(40 + random.bounded(700.0), 40 + random.bounded(450.0));
            QPainterPath path(at);
            for (int i = 0; i < 10; ++i) {
                at += QPointF(random.bounded(20.0) - 10, random.bounded(20.0) - 10);
                path.lineTo(at);
            }
            const QPen pen(QColor::fromHsv(int(random.bounded(360)), 200, 180), 2 + s % 4, Qt::SolidLine,
                           Qt::RoundCap, Qt::RoundJoin);
            page->applyObjectProperties({{Keys::ObjectId, QStringLiteral("s%1-%2").arg(p).arg(s)},
                                         {Keys::ObjectType, ToolSelection::toolName(kinds[s % 3])},
                                         {Keys::Path, painterPathToString(path)},
                                         {Keys::Pen, encodeStream([&](QDataStream &out) { out << pen; })}});
        }
    }
    document.setUndoEnabled(true);
    document.undoStack()->clear();
    document.keepLoadBaseline(
        std::make_unique<LoadBaseline>(nullptr, document.pages(), [](const BObject *) { return true; }));
}

QImage painted(GraphicsView &view, BDocument &document, int index)
{
    document.setCurrentPage(index);
    return shownPagePicture(view, document.currentPage());
}

} // namespace

class TstPreparedPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void aReadiedPagePaintsAsBefore_data();
    void aReadiedPagePaintsAsBefore();
    void theBoardPaintsTheNextPageAhead_data();
    void theBoardPaintsTheNextPageAhead();
};

void TstPreparedPage::aReadiedPagePaintsAsBefore_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<bool>("ahead");
    QTest::addColumn<bool>("penOnly");
    QTest::newRow("zoom 1, forwards") << 1.0 << QList<int>{1, 2, 3, 4, 5} << false << false;
    QTest::newRow("zoom 1, forwards and back")
        << 1.0 << QList<int>{1, 2, 3, 4, 5, 4, 3, 2, 1, 0} << false << false;
    QTest::newRow("magnified, forwards") << 1.75 << QList<int>{1, 2, 3, 4, 5} << false << false;
    QTest::newRow("made smaller, forwards and back") << 0.6 << QList<int>{1, 2, 3, 2, 1} << false << false;
    QTest::newRow("pictures ahead, zoom 1, forwards and back")
        << 1.0 << QList<int>{1, 2, 3, 2, 1} << true << false;
    QTest::newRow("pictures ahead, magnified") << 1.75 << QList<int>{1, 2, 3} << true << false;
    QTest::newRow("pictures ahead, made smaller, a page skipped")
        << 0.6 << QList<int>{2, 4, 5} << true << false;
    QTest::newRow("pictures of pens ahead, zoom 1") << 1.0 << QList<int>{1, 2, 3, 2} << true << true;
    QTest::newRow("pictures of pens ahead, magnified") << 1.75 << QList<int>{1, 3, 4} << true << true;
    QTest::newRow("pictures of pens ahead, made smaller") << 0.6 << QList<int>{1, 2} << true << true;
}

void TstPreparedPage::aReadiedPagePaintsAsBefore()
{
    QFETCH(double, zoom);
    QFETCH(QList<int>, turns);
    QFETCH(bool, ahead);
    QFETCH(bool, penOnly);
    BDocument plain(BDocument::Board);
    build(plain, penOnly);
    // the old way: nothing readied ahead
    plain.pagePreparer()->stop();
    BDocument readied(BDocument::Board);
    build(readied, penOnly);

    GraphicsView plainView(nullptr, ToolSelection::instance());
    GraphicsView readiedView(nullptr, ToolSelection::instance());
    for (GraphicsView *view : {&plainView, &readiedView}) {
        view->resize(900, 650);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    painted(plainView, plain, 0);
    painted(readiedView, readied, 0);
    for (GraphicsView *view : {&plainView, &readiedView})
        view->setZoom(zoom, false);
    for (int index : turns) {
        // idle before the turn: the page after the one shown is readied
        if (readied.currentPageIndex() + 1 < Pages)
            QTRY_VERIFY_WITH_TIMEOUT(readied.pagePreparer()->readied() != nullptr, 20000);
        QVERIFY(plain.pagePreparer()->readied() == nullptr);
        if (ahead) {
            // the page turned to is painted ahead, or kept from when it was shown
            readiedView.readyPicture(readied.page(index));
            QTRY_VERIFY_WITH_TIMEOUT(
                readiedView.inkLayer().keepsPicture(readied.page(index), readiedView.viewportTransform()),
                20000);
        }
        const QImage expected = painted(plainView, plain, index);
        const QImage now = painted(readiedView, readied, index);
        QVERIFY2(now == expected, qPrintable(QStringLiteral("page %1").arg(index + 1)));
        // the turn's frame found every stroke as the picture shows it
        if (ahead)
            QCOMPARE(readiedView.inkLayer().renderedPixels(), qint64(0));
    }
    for (GraphicsView *view : {&plainView, &readiedView}) {
        view->setPage(nullptr);
        view->setScene(nullptr);
    }
}

void TstPreparedPage::theBoardPaintsTheNextPageAhead_data()
{
    QTest::addColumn<bool>("penOnly");
    QTest::addColumn<bool>("ownView");
    QTest::addColumn<bool>("changed");
    QTest::newRow("a page of pens, on other threads") << true << false << false;
    QTest::newRow("a page of several pens, in an idle moment") << false << false << false;
    QTest::newRow("a stroke changed after its page was painted ahead") << true << false << true;
    QTest::newRow("not a page that opens at a view of its own") << true << true << false;
}

// Idle on a page of the main board, the next page is painted ahead at the board's view; turned
// to, its strokes are found as the picture shows them.
void TstPreparedPage::theBoardPaintsTheNextPageAhead()
{
    QFETCH(bool, penOnly);
    QFETCH(bool, ownView);
    QFETCH(bool, changed);
    Board board(QSize(900, 650));
    build(*board.document, penOnly);
    board.document->setCurrentPage(0);
    BPage *next = board.document->page(1);
    if (ownView)
        next->setViewTransform(QTransform::fromScale(1.5, 1.5));
    QTRY_VERIFY_WITH_TIMEOUT(board.document->pagePreparer()->readied() == next, 20000);
    const InkLayer &layer = board.view->inkLayer();
    if (ownView) {
        QVERIFY(!layer.keepsPicture(next, board.view->viewportTransform()));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(layer.keepsPicture(next, board.view->viewportTransform()), 20000);
    if (changed)
        next->objects().first()->setPenColor(Qt::red);
    board.document->setCurrentPage(1);
    QCOMPARE(board.view->scene(), next);
    const QImage turned = shownPagePicture(*board.view, next);
    QCOMPARE(layer.layeredCount(), 40);
    QCOMPARE(layer.renderedPixels() > 0, changed);
    // what a layer rendered anew shows
    board.view->setInkLayerEnabled(false);
    board.view->setInkLayerEnabled(true);
    QCOMPARE(turned, shownPagePicture(*board.view, next));
}

QTEST_MAIN(TstPreparedPage)
#include "tst_preparedpage.moc"
