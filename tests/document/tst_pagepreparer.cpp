// The page after the one shown is readied while the program is idle: its objects' known values
// made and its items indexed, as showing it would. A turn, an edit, a removed page or a closed
// document stops that at any point, and no more than one page is readied beyond the kept ones.
#include "documentfixture.h"

#include "document/bdocument.h"
#include "document/loadbaseline.h"
#include "document/pagepreparer.h"
#include "document/shownpages.h"

#include <QGraphicsView>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUndoCommand>
#include <QWindow>

#include <memory>

namespace {

constexpr int Pages = 8;
constexpr int WaitMs = 20000;

// Pages of a few shapes each, as a reader leaves them: the history's first step not yet made.
void fill(BDocument &document)
{
    document.setUndoEnabled(false);
    for (int p = 1; p < Pages; ++p)
        document.addPage(QString(), QStringLiteral("Default"));
    for (int p = 0; p < Pages; ++p) {
        for (int i = 0; i < 5; ++i)
            document.page(p)->addRectangle(QRectF(20 + 30 * i, 20 + 10 * p, 25, 25),
                                           QStringLiteral("r%1-%2").arg(p).arg(i));
    }
    document.setUndoEnabled(true);
    document.undoStack()->clear();
    document.keepLoadBaseline(
        std::make_unique<LoadBaseline>(nullptr, document.pages(), [](const BObject *) { return true; }));
}

bool isIndexed(const BPage *page)
{
    return page->itemIndexMethod() == QGraphicsScene::BspTreeIndex;
}

bool isReadied(BDocument &document, int index)
{
    BPage *page = document.page(index);
    return page && document.pagePreparer()->readied() == page && document.isLoadBaselineDone(page) &&
           isIndexed(page);
}

// A change a save would write: pushed, it tells the document its content changed.
class Edit : public QUndoCommand
{
public:
    void redo() override {}
    void undo() override {}
};

} // namespace

class TstPagePreparer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initProgramSettings();
        registerPropertyTypes();
    }

    void theNextPageIsReadiedOnceIdle_data();
    void theNextPageIsReadiedOnceIdle();
    void whatComesBetweenStopsItSafely_data();
    void whatComesBetweenStopsItSafely();
    void closingTheDocumentMidWayIsSafe();
    void nothingIsReadiedWhileThePenIsDown();
    void turnsLeaveNoMoreThanOnePageBeyondTheKept();
};

void TstPagePreparer::theNextPageIsReadiedOnceIdle_data()
{
    QTest::addColumn<int>("turnTo");
    QTest::addColumn<int>("readied"); // -1: none
    QTest::newRow("from the first page") << 1 << 2;
    QTest::newRow("back to the first page") << 0 << 1;
    QTest::newRow("to the middle") << 4 << 5;
    QTest::newRow("to the last page") << Pages - 1 << -1;
}

void TstPagePreparer::theNextPageIsReadiedOnceIdle()
{
    QFETCH(int, turnTo);
    QFETCH(int, readied);
    BDocument document(BDocument::Board);
    fill(document);
    if (turnTo == 0)
        document.setCurrentPage(3);
    QSignalSpy spy(document.pagePreparer(), &PagePreparer::pageReadied);
    document.setCurrentPage(turnTo);
    if (readied < 0) {
        // nothing is due: the last page has no page after it
        QCOMPARE(document.pagePreparer()->readied(), static_cast<BPage *>(nullptr));
        return;
    }
    // a page not shown yet and not due is left as the reader left it
    const int untouched = Pages - 2;
    QVERIFY(!document.isLoadBaselineDone(document.page(readied)));
    QTRY_VERIFY_WITH_TIMEOUT(isReadied(document, readied), WaitMs);
    QVERIFY(!document.isLoadBaselineDone(document.page(untouched)));
    QVERIFY(!isIndexed(document.page(untouched)));
    QVERIFY(spy.count() >= 1);
    // readying it is no step of the history and changes nothing a save writes
    QCOMPARE(document.undoStack()->count(), turnTo == 0 ? 2 : 1);
}

void TstPagePreparer::whatComesBetweenStopsItSafely_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<int>("readied"); // the page readied in the end
    QTest::newRow("a turn") << "turn" << 4;
    QTest::newRow("an edit") << "edit" << 2;
    QTest::newRow("the page due removed") << "remove due" << 2;
    QTest::newRow("the page shown removed") << "remove shown" << 1;
}

void TstPagePreparer::whatComesBetweenStopsItSafely()
{
    QFETCH(QString, between);
    QFETCH(int, readied);
    BDocument document(BDocument::Board);
    fill(document);
    document.setCurrentPage(1);
    QPointer<BPage> due = document.page(2);
    // under way: the preparation is due, and what comes between it and the idle program wins
    if (between == QLatin1String("turn")) {
        document.setCurrentPage(3);
    } else if (between == QLatin1String("edit")) {
        QVERIFY(document.pushUndo(new Edit));
    } else if (between == QLatin1String("remove due")) {
        document.removePage(due->pageId());
        QVERIFY(due.isNull());
    } else {
        document.removePage(document.page(1)->pageId());
    }
    QTRY_VERIFY_WITH_TIMEOUT(isReadied(document, readied), WaitMs);
    if (between == QLatin1String("turn"))
        QVERIFY(!isIndexed(document.page(2)));
}

void TstPagePreparer::closingTheDocumentMidWayIsSafe()
{
    auto *document = new BDocument(BDocument::Board);
    fill(*document);
    QPointer<PagePreparer> preparer = document->pagePreparer();
    document->setCurrentPage(2);
    // one step taken: the known values made, the index still due
    QTRY_VERIFY_WITH_TIMEOUT(document->isLoadBaselineDone(document->page(3)), WaitMs);
    delete document;
    QVERIFY(preparer.isNull());
    // what was due to run next went with it
    QCoreApplication::processEvents();
}

void TstPagePreparer::nothingIsReadiedWhileThePenIsDown()
{
    BDocument document(BDocument::Board);
    fill(document);
    QWindow board;
    board.resize(300, 200);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QTest::mousePress(&board, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::LeftButton);
    QSignalSpy waits(document.pagePreparer(), &PagePreparer::deferred);
    document.setCurrentPage(1);
    QVERIFY(waits.wait(WaitMs));
    QVERIFY(waits.wait(WaitMs));
    QVERIFY(!document.isLoadBaselineDone(document.page(2)));
    QVERIFY(!isIndexed(document.page(2)));
    QTest::mouseRelease(&board, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTRY_VERIFY_WITH_TIMEOUT(isReadied(document, 2), WaitMs);
}

void TstPagePreparer::turnsLeaveNoMoreThanOnePageBeyondTheKept()
{
    BDocument document(BDocument::Board);
    fill(document);
    QGraphicsView view;
    for (int turn = 0; turn < 20; ++turn) {
        const int to = (turn * 3 + 1) % Pages;
        if (to == document.currentPageIndex())
            continue;
        document.setCurrentPage(to);
        document.currentPage()->showInView(&view);
        if (to + 1 < Pages)
            QTRY_VERIFY_WITH_TIMEOUT(isReadied(document, to + 1), WaitMs);
        int indexed = 0;
        for (BPage *page : document.pages())
            indexed += isIndexed(page) ? 1 : 0;
        QVERIFY2(indexed <= ShownPages::Kept + 1, qPrintable(QString::number(indexed)));
    }
    view.setScene(nullptr);
}

QTEST_MAIN(TstPagePreparer)
#include "tst_pagepreparer.moc"
