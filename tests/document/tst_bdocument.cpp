/*
 * Drives a document through its public calls and checks its pages, page groups, current page, undo
 * stack and signals. Tests build their own BDocument, so no pages or undo steps pass from one to
 * the next. Signal spies are attached after the set-up calls, because adding pages already emits
 * signals and records undo steps. Page indices count from zero across the groups, which lie one
 * behind another in the page list. The last tests cover lookup by page id and the removal of
 * temporary folders from disk.
 */
#include "documentfixture.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

class TstBDocument : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this once before the first test, so the documents below are created with the
    // settings in place.
    void initTestCase() { initProgramSettings(); }

    void newDocumentHasOneDefaultPage();
    void newGroupGoesBehindAllPages();
    void defaultGroupGrowsBeforeLaterGroups();
    void duplicateLandsAtGroupEnd();
    void removingOnlyPageLeavesFreshPage();
    void removingPageBehindCurrentKeepsIndex();
    void currentPageChangeIsOneUndoStep();
    void sameIndexDoesNothing();
    void undoOffRefusesEverything();
    void undoAndRedoSendActions();
    void moveOutOfRangeChangesNothing();
    void moveKeepsCurrentPage();
    void renameFirstGroup();
    void clearEmptiesTheDocument();
    void pagePropertiesCarryIndexAndCurrent();
    void findObjectsAcrossPages();
    void pagesAreFoundByTheirIdAsItChanges_data();
    void pagesAreFoundByTheirIdAsItChanges();
    void temporaryFoldersGoWithTheDocument_data();
    void temporaryFoldersGoWithTheDocument();
};

void TstBDocument::newDocumentHasOneDefaultPage()
{
    BDocument board(BDocument::Board);
    QCOMPARE(board.pageCount(), 1);
    QCOMPARE(board.currentPageIndex(), 0);
    QCOMPARE(board.page(0)->pageGroup(), QStringLiteral("Default"));
    QCOMPARE(board.pageGroupNames(), QStringList{"Default"});
    QCOMPARE(board.page(0)->background().color, QColor(Qt::white));
    // The page a document starts with is not an undo step; otherwise undo could take a new
    // document below one page.
    QCOMPARE(board.undoStack()->count(), 0);
    QVERIFY(board.isBoardDocument());

    BDocument desktop(BDocument::DesktopMode);
    QCOMPARE(desktop.page(0)->pageId(), QStringLiteral("desktopMode"));
    // An invalid colour means that no background is set, which differs from the white of a board
    // page.
    QVERIFY(!desktop.page(0)->background().color.isValid());
    QVERIFY(!desktop.isBoardDocument());
}

void TstBDocument::newGroupGoesBehindAllPages()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    document.addPage(QString(), "Default");
    // The two pages added above have already changed the current page and left commands, so the
    // test counts from here.
    const int commands = document.undoStack()->count();
    QSignalSpy added(&document, qOverload<int>(&BDocument::pageAdded));
    QSignalSpy changed(&document, &BDocument::pageChanged);
    BPage *page = document.addPage(QString(), "B");
    QCOMPARE(document.pageIndex(page->pageId()), 3);
    // A group end is the index just behind the group's last page. Three Default pages take 0 to 2
    // and end at 3; the page of B takes 3 and ends at 4.
    QCOMPARE(document.groupEnds(), (QList<int>{3, 4}));
    QCOMPARE(document.currentPageIndex(), 3);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first().first().toInt(), 3);
    QCOMPARE(changed.size(), 1);
    // Adding a page makes it current, and that change is the one step recorded. The old count is
    // also the zero-based index of the new command, which is why it is used to fetch the text.
    QCOMPARE(document.undoStack()->count(), commands + 1);
    QCOMPARE(document.undoStack()->command(commands)->text(), QStringLiteral("Changing current page"));
}

void TstBDocument::defaultGroupGrowsBeforeLaterGroups()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    document.addPage(QString(), "Default");
    BPage *inB = document.addPage(QString(), "B");
    BPage *page = document.addPage(QString(), "Default");
    // The new page goes in at the end of its own group, index 3, not at the end of the document.
    // The page of B moves from 3 to 4 and both group ends grow by one, from {3, 4} to {4, 5}.
    QCOMPARE(document.pageIndex(page->pageId()), 3);
    QCOMPARE(document.pageIndex(inB->pageId()), 4);
    QCOMPARE(document.groupEnds(), (QList<int>{4, 5}));
}

void TstBDocument::duplicateLandsAtGroupEnd()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    document.addPage(QString(), "Default");
    BPage *first = document.page(0);
    addText(first, "on the first page");
    PageBackground background;
    background.color = Qt::yellow;
    first->setBackground(background);
    // The source is page 0 of three, so a copy placed right behind it would be at 1. It is
    // expected at 3, the end of the group, with the objects and background taken over and the copy
    // made current.
    document.duplicatePage(first->pageId());
    QCOMPARE(document.pageCount(), 4);
    BPage *copy = document.page(3);
    QCOMPARE(copy->pageGroup(), QStringLiteral("Default"));
    QCOMPARE(copy->objects().size(), 1);
    QCOMPARE(copy->background().color, QColor(Qt::yellow));
    QCOMPARE(document.currentPageIndex(), 3);
}

void TstBDocument::removingOnlyPageLeavesFreshPage()
{
    BDocument document(BDocument::Board);
    const QString id = document.page(0)->pageId();
    QSignalSpy removed(&document, qOverload<QString>(&BDocument::pageRemoved));
    QSignalSpy added(&document, qOverload<int>(&BDocument::pageAdded));
    QSignalSpy changed(&document, &BDocument::pageChanged);
    QSignalSpy updates(&document, &BDocument::documentUpdate);
    // A document does not stay without pages after a removal: when the last one goes, a new page
    // with a new id takes its place and is returned. Listeners hear of one removal and one
    // addition at index 0.
    BPage *replacement = document.removePage(id);
    QVERIFY(replacement);
    QCOMPARE(document.pageCount(), 1);
    QVERIFY(replacement->pageId() != id);
    QCOMPARE(replacement->pageGroup(), QStringLiteral("Default"));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().first().toString(), id);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first().first().toInt(), 0);
    // The current index is 0 before and after, so no page change is announced although the page
    // itself is another one. A listener that holds the page pointer has to follow the removed and
    // added signals instead.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(updates.size(), 0);
}

void TstBDocument::removingPageBehindCurrentKeepsIndex()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    document.addPage(QString(), "Default");
    // Adding pages has made the last one current, so the current page is set back to put page 2
    // behind it.
    document.setCurrentPage(1);
    QSignalSpy changed(&document, &BDocument::pageChanged);
    // A null result means that no replacement page was needed. Two pages remain, so the group now
    // ends at 2.
    QVERIFY(!document.removePage(document.page(2)->pageId()));
    QCOMPARE(document.currentPageIndex(), 1);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(document.groupEnds(), QList<int>{2});
}

void TstBDocument::currentPageChangeIsOneUndoStep()
{
    // Declared before the document because locals are destroyed in reverse order: the controller
    // outlives the document that was given its address.
    RecordingController board;
    BDocument document(BDocument::Board, &board);
    document.addPage(QString(), "Default");
    // Drops the step left by adding the page, so the counts below concern the change from page 1
    // to page 0 alone.
    document.undoStack()->clear();
    QSignalSpy updates(&document, &BDocument::documentUpdate);
    document.setCurrentPage(0);
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.first().at(1).toBool(), false);

    QVERIFY(document.undo());
    QCOMPARE(document.currentPageIndex(), 1);
    // Undo sets the page through the document as well; if that pushed a command, the stack would
    // grow and the redo would be lost.
    QCOMPARE(document.undoStack()->count(), 1); // the undo records nothing of its own
    QVERIFY(document.redo());
    QCOMPARE(document.currentPageIndex(), 0);
    QVERIFY(document.isUndoEnabled());
}

void TstBDocument::sameIndexDoesNothing()
{
    BDocument document(BDocument::Board);
    QSignalSpy updates(&document, &BDocument::documentUpdate);
    document.setCurrentPage(0);
    // Indices below zero or past the end and unknown ids are ignored without a signal or an undo
    // step, so callers need not check the range first.
    document.setCurrentPage(-1);
    document.setCurrentPage(5);
    document.setCurrentPageById("no such page");
    QCOMPARE(document.undoStack()->count(), 0);
    QCOMPARE(updates.size(), 0);
}

void TstBDocument::undoOffRefusesEverything()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    // Switched off after a page was added, so the stack holds a step that undo could otherwise
    // take back.
    document.setUndoEnabled(false);
    QSignalSpy actions(&document, &BDocument::sendAction);
    QVERIFY(!document.undo());
    QVERIFY(!document.redo());
    auto *command = new QUndoCommand("kept by the caller");
    // False means the command was not taken over, and the caller still owns it and must delete it.
    // An accepted command belongs to the undo stack, and deleting it would free it twice.
    QVERIFY(!document.pushUndo(command));
    delete command;
    const int count = document.undoStack()->count();
    // A real change, from page 1 to page 0, so the unchanged count shows that recording is off and
    // not that nothing happened.
    document.setCurrentPage(0);
    QCOMPARE(document.undoStack()->count(), count);
    QCOMPARE(actions.size(), 0);
}

void TstBDocument::undoAndRedoSendActions()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    QSignalSpy actions(&document, &BDocument::sendAction);
    QSignalSpy undone(&document, &BDocument::undoRequsted);
    QVERIFY(document.undo());
    QVERIFY(document.redo());
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0).first().toString(), QStringLiteral("undoAction"));
    QCOMPARE(actions.at(1).first().toString(), QStringLiteral("redoAction"));
    // Only the undo emits this signal; the redo is announced through sendAction alone.
    QCOMPARE(undone.size(), 1);
}

void TstBDocument::moveOutOfRangeChangesNothing()
{
    BDocument document(BDocument::Board);
    for (int i = 0; i < 4; ++i)
        document.addPage(QString(), "Default");
    const QList<BPage *> before = document.pages();
    QSignalSpy moved(&document, &BDocument::pageMoved);
    // Besides silencing the message, this makes the test fail if the message never comes, so the
    // refusal has to be logged.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("This should not have happened"));
    // Five pages have the indices 0 to 4, so 5 is the first target out of range.
    document.movePage(0, 5);
    QCOMPARE(document.pages(), before);
    QCOMPARE(moved.size(), 0);
}

void TstBDocument::moveKeepsCurrentPage()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    document.addPage(QString(), "Default");
    document.setCurrentPage(0);
    BPage *current = document.currentPage();
    // The current page is tied to the page and not to its position: page 0 moves to 2 and the
    // current index goes with it.
    document.movePage(0, 2);
    QCOMPARE(document.currentPage(), current);
    QCOMPARE(document.currentPageIndex(), 2);
}

void TstBDocument::renameFirstGroup()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    document.addPage(QString(), "Second");
    // Renaming a group reaches each of its pages, here 0 and 1, and leaves the page of the group
    // behind it alone.
    document.renamePageGroup("Default", "Intro");
    QCOMPARE(document.page(0)->pageGroup(), QStringLiteral("Intro"));
    QCOMPARE(document.page(1)->pageGroup(), QStringLiteral("Intro"));
    QCOMPARE(document.page(2)->pageGroup(), QStringLiteral("Second"));
    QVERIFY(document.pageGroupNames().contains("Intro"));
    QVERIFY(!document.pageGroupNames().contains("Default"));
}

void TstBDocument::clearEmptiesTheDocument()
{
    BDocument document(BDocument::Board);
    // Unlike removing the last page, clearing puts no fresh page in. The index becomes -1 and the
    // current page null, so callers must be ready for both until a page is added.
    document.clear();
    QCOMPARE(document.pageCount(), 0);
    QCOMPARE(document.currentPageIndex(), -1);
    QVERIFY(!document.currentPage());
    BPage *page = document.addPage(QString(), "Default");
    QCOMPARE(document.pageIndex(page->pageId()), 0);
}

void TstBDocument::pagePropertiesCarryIndexAndCurrent()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    const BPropertiesList all = document.allPageProperties();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).value("pageIndex"), QStringLiteral("0"));
    QCOMPARE(all.at(0).value("currentPage"), QStringLiteral("0"));
    // The flag is text, "1" for the current page and "0" otherwise. The added page became current,
    // so it is the second entry that carries "1".
    QCOMPARE(all.at(1).value("currentPage"), QStringLiteral("1"));
    BPage outsider;
    // A page that is not in the document is still described, with -1 as its index, so the index
    // has to be checked before it is used.
    QCOMPARE(document.pageProperties(&outsider).first().value("pageIndex"), QStringLiteral("-1"));
}

void TstBDocument::findObjectsAcrossPages()
{
    BDocument document(BDocument::Board);
    BPage *second = document.addPage(QString(), "Default");
    BText *text = addText(second, "find me");
    QCOMPARE(document.findObject(text->objectId()), static_cast<BObject *>(text));
    QCOMPARE(document.pageOfObject(text->objectId()), second);
    QVERIFY(!document.findObject("nothing"));
}

void TstBDocument::pagesAreFoundByTheirIdAsItChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a page found by its id") << "none";
    QTest::newRow("a page renamed is found by its new id, not its old") << "rename";
    QTest::newRow("a page removed is found no more") << "remove";
    QTest::newRow("a page of a cleared document is found no more") << "clear";
    QTest::newRow("of two pages of one id the first is found, the second once the first goes") << "twice";
}

void TstBDocument::pagesAreFoundByTheirIdAsItChanges()
{
    QFETCH(QString, change);
    BDocument document(BDocument::Board);
    document.setUndoEnabled(false);
    BPage *page = document.addPage(QStringLiteral("p.one"), "Default");
    QCOMPARE(document.pageById(QStringLiteral("p.one")), page);
    if (change == QLatin1String("rename")) {
        // The id is changed on the page itself, not through the document, yet the document's
        // lookup must follow at once.
        page->setPageId(QStringLiteral("p.two"));
        QVERIFY(!document.pageById(QStringLiteral("p.one")));
        QCOMPARE(document.pageById(QStringLiteral("p.two")), page);
        QCOMPARE(document.pageIndex(QStringLiteral("p.two")), 1);
    } else if (change == QLatin1String("remove")) {
        document.removePage(QStringLiteral("p.one"));
        QVERIFY(!document.pageById(QStringLiteral("p.one")));
    } else if (change == QLatin1String("clear")) {
        document.clear();
        QVERIFY(!document.pageById(QStringLiteral("p.one")));
    } else if (change == QLatin1String("twice")) {
        BPage *other = document.addPage(QStringLiteral("p.other"), "Default");
        // Two pages may carry the same id for a while. The lookup then keeps giving the page that
        // had it first, and the second must not be forgotten: it is found as soon as the first is
        // renamed.
        other->setPageId(QStringLiteral("p.one"));
        QCOMPARE(document.pageById(QStringLiteral("p.one")), page);
        page->setPageId(QStringLiteral("p.gone"));
        QCOMPARE(document.pageById(QStringLiteral("p.one")), other);
    }
}

void TstBDocument::temporaryFoldersGoWithTheDocument_data()
{
    QTest::addColumn<bool>("cleared"); // or destroyed
    QTest::newRow("a cleared document takes its folders with it") << true;
    QTest::newRow("a document that goes takes its folders with it") << false;
}

void TstBDocument::temporaryFoldersGoWithTheDocument()
{
    QFETCH(bool, cleared);
    QTemporaryDir root;
    const QString kept = root.filePath(QStringLiteral("kept"));
    const QString other = root.filePath(QStringLiteral("other"));
    // The folder gets a subfolder with a file in it, so removing it has to work recursively; a
    // plain rmdir fails on a folder that is not empty.
    QVERIFY(QDir().mkpath(kept + QStringLiteral("/inner")));
    QVERIFY(QDir().mkpath(other));
    QFile file(kept + QStringLiteral("/inner/media.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("media");
    // Closed before the document removes the folder, since Windows does not delete a file that is
    // still open.
    file.close();
    {
        BDocument document(BDocument::Board);
        document.keepTemporaryFolder(kept);
        // The same folder with a trailing slash must count as one entry.
        document.keepTemporaryFolder(kept + QStringLiteral("/"));
        QCOMPARE(document.temporaryFolders().size(), 1);
        QVERIFY(QFileInfo::exists(kept));
        if (cleared) {
            document.clear();
            QVERIFY(!QFileInfo::exists(kept));
            QVERIFY(document.temporaryFolders().isEmpty());
        }
    }
    // In the second row the document has just gone out of scope, and its destructor has to do what
    // clear() does in the first. The neighbouring folder was never handed over and must stay.
    QVERIFY(!QFileInfo::exists(kept));
    QVERIFY(QFileInfo::exists(other));
}

// Creates a full application object, not just the core one, as pages with text and colours need
// the GUI side of Qt.
QTEST_MAIN(TstBDocument)
#include "tst_bdocument.moc"
