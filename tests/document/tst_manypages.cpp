/*
 * Exercises a BDocument of six pages in three groups: removing many pages at once, turning between
 * pages, and undoing and redoing both. Each test builds its document with makePages, which leaves
 * an empty undo stack, and keeps the page ids in their first order as the reference for later
 * checks. Undo is switched off around set-up steps that must not be recorded. Signal spies, the
 * recording controller and the property maps in undo steps then show what the document told
 * others.
 */
#include "documentfixture.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/propertykeys.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

// Six pages: three in "Default", two in "B", one in "C".
const QStringList sixGroups{"Default", "Default", "Default", "B", "B", "C"};

// Returns the page ids in document order. The loop starts at 1 because a new document already has
// its first page; groups.at(0) is never read, so it has to name the group that page is in,
// "Default". Pages are added with undo off and the stack is cleared, so that a test counts its own
// steps only.
QStringList makePages(BDocument &document, const QStringList &groups)
{
    document.setUndoEnabled(false);
    for (int i = 1; i < groups.size(); ++i)
        document.addPage(QString(), groups.at(i));
    document.setUndoEnabled(true);
    document.undoStack()->clear();
    QStringList ids;
    for (BPage *page : document.pages())
        ids.append(page->pageId());
    return ids;
}

QStringList pageIds(const BDocument &document)
{
    QStringList ids;
    for (BPage *page : document.pages())
        ids.append(page->pageId());
    return ids;
}

} // namespace

class TstManyPages : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so settings and property types are in place before a
    // document is built.
    void initTestCase()
    {
        initProgramSettings();
        registerPropertyTypes();
    }

    void pagesRemovedTogether_data();
    void pagesRemovedTogether();
    void removingEveryPageLeavesAFreshOne();
    void removedPagesLeaveTheBoard();
    void turnsAreUndoneAndRedoneInOrder();
    void aTurnNamesOnlyTheTwoPages();
    void theClassHearsEveryPageAtATurn();
};

void TstManyPages::pagesRemovedTogether_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("remove");
    QTest::addColumn<QList<int>>("kept");
    QTest::addColumn<int>("currentAfter");
    // For each group, the number of pages up to and including it. Without page 1 the groups hold
    // 2, 2 and 1 pages, which gives 2, 4, 5. A group that loses all its pages keeps its entry.
    QTest::addColumn<QList<int>>("groupEnds");
    // Whether pageChanged is expected. It is also sent when the current page stays but its index
    // moves: with page 4 current, removing page 1 makes its index 3.
    QTest::addColumn<bool>("turned");

    // pages are named by their place before the removal; -1 is an id no page has
    QTest::newRow("a page before the current one")
        << 4 << QList<int>{1} << QList<int>{0, 2, 3, 4, 5} << 4 << QList<int>{2, 4, 5} << true;
    QTest::newRow("the current page gives way to the one before")
        << 4 << QList<int>{4} << QList<int>{0, 1, 2, 3, 5} << 3 << QList<int>{3, 4, 5} << true;
    // No page is left before the current one, so the next remaining page, 3, takes over. "Default"
    // is now empty and ends at 0.
    QTest::newRow("the current page and all before it give way to the next")
        << 2 << QList<int>{0, 1, 2} << QList<int>{3, 4, 5} << 3 << QList<int>{0, 2, 3} << true;
    // "C" loses its only page and so ends where "B" does, at 4.
    QTest::newRow("pages after the current one")
        << 1 << QList<int>{3, 5} << QList<int>{0, 1, 2, 4} << 1 << QList<int>{3, 4, 4} << false;
    // The nearest remaining page before 4 is 3. One page stays in "Default" and one in "B", hence
    // 1, 2, 2.
    QTest::newRow("in any order, across groups")
        << 4 << QList<int>{5, 0, 4, 2} << QList<int>{1, 3} << 3 << QList<int>{1, 2, 2} << true;
    QTest::newRow("an unknown id is passed over")
        << 0 << QList<int>{-1, 5} << QList<int>{0, 1, 2, 3, 4} << 0 << QList<int>{3, 5, 5} << false;
    QTest::newRow("a page named twice goes once")
        << 5 << QList<int>{3, 3} << QList<int>{0, 1, 2, 4, 5} << 5 << QList<int>{3, 4, 5} << true;
    QTest::newRow("nothing") << 2 << QList<int>{} << QList<int>{0, 1, 2, 3, 4, 5} << 2 << QList<int>{3, 5, 6}
                             << false;
}

void TstManyPages::pagesRemovedTogether()
{
    QFETCH(int, current);
    QFETCH(QList<int>, remove);
    QFETCH(QList<int>, kept);
    QFETCH(int, currentAfter);
    QFETCH(QList<int>, groupEnds);
    QFETCH(bool, turned);

    RecordingController board;
    BDocument document(BDocument::Board, &board);
    const QStringList ids = makePages(document, sixGroups);
    // Undo stays off from here, so neither the turn nor the removal is recorded.
    document.setUndoEnabled(false);
    document.setCurrentPage(current);
    board.setPage(document.currentPage());
    QStringList removed;
    for (const int at : remove)
        removed.append(at < 0 ? QStringLiteral("no such page") : ids.at(at));
    QSignalSpy gone(&document, qOverload<QString>(&BDocument::pageRemoved));
    QSignalSpy changed(&document, &BDocument::pageChanged);

    // removePages returns a page only when it had to make a fresh one, which no row here calls
    // for.
    QVERIFY(!document.removePages(removed));

    QStringList expected;
    for (const int at : kept)
        expected.append(ids.at(at));
    QCOMPARE(pageIds(document), expected);
    QCOMPARE(document.currentPage()->pageId(), ids.at(currentAfter));
    QCOMPARE(document.groupEnds(), groupEnds);
    // One signal for each page really removed: {3, 3} gives one, and so does {-1, 5}.
    QCOMPARE(gone.size(), ids.size() - kept.size());
    QCOMPARE(changed.size(), turned ? 1 : 0);
    if (turned)
        QCOMPARE(changed.first().first().toString(), ids.at(currentAfter));
    QCOMPARE(board.shown, document.currentPage());
    for (const QString &id : removed)
        QVERIFY(!document.pageById(id));
}

void TstManyPages::removingEveryPageLeavesAFreshOne()
{
    RecordingController board;
    BDocument document(BDocument::Board, &board);
    const QStringList ids = makePages(document, sixGroups);
    document.setCurrentPage(3);
    QSignalSpy gone(&document, qOverload<QString>(&BDocument::pageRemoved));
    QSignalSpy added(&document, qOverload<int>(&BDocument::pageAdded));

    // With all ids given, the document does not stay empty: it makes one page with a new id in
    // "Default", makes it current and returns it.
    BPage *fresh = document.removePages(ids);

    QVERIFY(fresh);
    QCOMPARE(document.pageCount(), 1);
    QCOMPARE(document.currentPage(), fresh);
    QVERIFY(!ids.contains(fresh->pageId()));
    QCOMPARE(fresh->pageGroup(), QStringLiteral("Default"));
    QCOMPARE(gone.size(), ids.size());
    // The removals are reported in page order, one signal for each id.
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(gone.at(i).first().toString(), ids.at(i));
    QCOMPARE(added.size(), 1);
}

// What an undone removal of many pages puts back and takes away again keeps the pages' order.
void TstManyPages::removedPagesLeaveTheBoard()
{
    RecordingController board;
    BDocument document(BDocument::Board, &board);
    const QStringList ids = makePages(document, sixGroups);
    BPropertiesList maps;
    // The maps are taken while the pages still exist, as undo rebuilds them from these. Pages 3
    // and 4 are the whole of "B", so undo also has to put back a group that was emptied.
    for (const int at : {1, 3, 4})
        maps += document.pageProperties(document.page(at));
    auto *command = new BPageUndo(QStringLiteral("Removing pages"));
    // The command is pushed first and filled afterwards. The pages are then removed by the direct
    // call below; the command's maps serve the later undo and redo.
    document.pushUndo(command);
    command->setDocument(&document);
    command->setPagesDeletion(maps, BProperties());
    document.removePages({ids.at(1), ids.at(3), ids.at(4)});
    QCOMPARE(pageIds(document), (QStringList{ids.at(0), ids.at(2), ids.at(5)}));

    QVERIFY(document.undo());
    QCOMPARE(pageIds(document), ids);
    QVERIFY(document.redo());
    QCOMPARE(pageIds(document), (QStringList{ids.at(0), ids.at(2), ids.at(5)}));
}

void TstManyPages::turnsAreUndoneAndRedoneInOrder()
{
    RecordingController board;
    BDocument document(BDocument::Board, &board);
    makePages(document, sixGroups);
    document.setUndoEnabled(false);
    // The starting page is set with undo off, so the stack holds the five turns alone.
    document.setCurrentPage(1);
    document.setUndoEnabled(true);
    const QList<int> turns{3, 5, 0, 2, 4};
    for (const int to : turns)
        document.setCurrentPage(to);
    // Each turn is a step of its own; turns in a row are not merged.
    QCOMPARE(document.undoStack()->count(), turns.size());

    // Undoing turn i leads back to where turn i - 1 went, and the first turn to page 1. The first
    // undo here goes from page 4 to page 2.
    for (int i = turns.size() - 1; i >= 0; --i) {
        QVERIFY(document.undo());
        QCOMPARE(document.currentPageIndex(), i == 0 ? 1 : turns.at(i - 1));
    }
    for (const int to : turns) {
        QVERIFY(document.redo());
        QCOMPARE(document.currentPageIndex(), to);
    }
    // Going through the turns both ways must leave the pages and their groups as they were.
    QCOMPARE(document.pageCount(), sixGroups.size());
    QCOMPARE(document.groupEnds(), (QList<int>{3, 5, 6}));
}

void TstManyPages::aTurnNamesOnlyTheTwoPages()
{
    BDocument document(BDocument::Board);
    const QStringList ids = makePages(document, sixGroups);
    document.setUndoEnabled(false);
    document.setCurrentPage(4);
    document.setUndoEnabled(true);
    document.setCurrentPage(1);
    // The stack was empty and undo was off for the turn to page 4, so command 0 is the turn from 4
    // to 1.
    const auto *step = dynamic_cast<const BPageUndo *>(document.undoStack()->command(0));
    QVERIFY(step);
    QVERIFY(!step->changesContent());
    // Both lists name the same two pages in page order, not in the order of the turn: page 1 comes
    // first although the turn left page 4.
    for (const BPropertiesList &maps : {step->undoProperties(), step->redoProperties()}) {
        QCOMPARE(maps.size(), 2);
        QCOMPARE(maps.at(0).value(Keys::PageId), ids.at(1));
        QCOMPARE(maps.at(0).value(Keys::PageIndex), QStringLiteral("1"));
        QCOMPARE(maps.at(1).value(Keys::PageId), ids.at(4));
        QCOMPARE(maps.at(1).value(Keys::PageIndex), QStringLiteral("4"));
    }
    // Only the current mark differs between the lists: undo sets it on page 4, redo on page 1.
    QCOMPARE(step->undoProperties().at(0).value(Keys::CurrentPage), QStringLiteral("0"));
    QCOMPARE(step->undoProperties().at(1).value(Keys::CurrentPage), QStringLiteral("1"));
    QCOMPARE(step->redoProperties().at(0).value(Keys::CurrentPage), QStringLiteral("1"));
    QCOMPARE(step->redoProperties().at(1).value(Keys::CurrentPage), QStringLiteral("0"));
}

void TstManyPages::theClassHearsEveryPageAtATurn()
{
    BDocument document(BDocument::Board);
    const QStringList ids = makePages(document, sixGroups);
    // The spy is made after the pages are added, so it counts the update of the turn alone.
    QSignalSpy updates(&document, &BDocument::documentUpdate);
    document.setCurrentPage(2);
    QCOMPARE(updates.size(), 1);
    const auto maps = updates.first().first().value<BPropertiesList>();
    // Unlike the undo step, the update carries a map for each of the six pages, in page order,
    // with the current mark on page 2 alone.
    QCOMPARE(maps.size(), ids.size());
    for (int i = 0; i < maps.size(); ++i) {
        QCOMPARE(maps.at(i).value(Keys::PageId), ids.at(i));
        QCOMPARE(maps.at(i).value(Keys::CurrentPage), QLatin1String(i == 2 ? "1" : "0"));
    }
}

QTEST_MAIN(TstManyPages)
#include "tst_manypages.moc"
