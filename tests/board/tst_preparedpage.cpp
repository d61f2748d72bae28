// A page readied while the program was idle paints as a page turned to without it: the same
// pixels on the board, at zoom 1 and magnified, turned to forwards and back again.
#include "app/services/codecs.h"
#include "board/graphicsview.h"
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

// Pages of strokes of several pens, the same in every document built; as a reader leaves them.
void build(BDocument &document)
{
    document.setUndoEnabled(false);
    QRandomGenerator random(7);
    const int kinds[] = {ToolSelection::T_PEN_PEN, ToolSelection::T_PEN_HIGHTLIGHTER,
                         ToolSelection::T_PEN_DOTTED};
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
};

void TstPreparedPage::aReadiedPagePaintsAsBefore_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QList<int>>("turns");
    QTest::newRow("zoom 1, forwards") << 1.0 << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("zoom 1, forwards and back") << 1.0 << QList<int>{1, 2, 3, 4, 5, 4, 3, 2, 1, 0};
    QTest::newRow("magnified, forwards") << 1.75 << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("made smaller, forwards and back") << 0.6 << QList<int>{1, 2, 3, 2, 1};
}

void TstPreparedPage::aReadiedPagePaintsAsBefore()
{
    QFETCH(double, zoom);
    QFETCH(QList<int>, turns);
    BDocument plain(BDocument::Board);
    build(plain);
    // the old way: nothing readied ahead
    plain.pagePreparer()->stop();
    BDocument readied(BDocument::Board);
    build(readied);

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
        const QImage expected = painted(plainView, plain, index);
        const QImage now = painted(readiedView, readied, index);
        QVERIFY2(now == expected, qPrintable(QStringLiteral("page %1").arg(index + 1)));
    }
    for (GraphicsView *view : {&plainView, &readiedView}) {
        view->setPage(nullptr);
        view->setScene(nullptr);
    }
}

QTEST_MAIN(TstPreparedPage)
#include "tst_preparedpage.moc"
