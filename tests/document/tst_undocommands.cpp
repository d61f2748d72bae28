/*
 * Drives the two undo commands, BObjectListUndo and BPageUndo, against real documents. A command
 * holds property maps for an undo side and a redo side, and applying a side creates, changes or
 * removes the objects or pages its maps name. Pushing runs the redo side at once, so the order of
 * calls matters: a command pushed before setDocument() changes nothing, while one that is bound
 * and filled first is applied by the push. Tests use the first order when the change has already
 * been made and the second when the command is to make it.
 */
#include "documentfixture.h"

#include "document/bdocument.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/bsmartanimation.h"
#include "document/btext.h"

#include <QRegularExpression>
#include <QTest>

class TstUndoCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void unboundPushIsSilentThenUndoRestores();
    void deleteRecordOnUndoSide();
    void emptyOldMapMeansCreated();
    void emptyNewMapMeansRemoved();
    void mapWithoutPageIdIsSkipped();
    void undoSuppressesTheBoardAndRestoresIt();
    void animationEntryGivesEffects();
    void destroyedDocumentMakesCommandInert();
    void pageCreationUndoAndRedo();
    void removingOnlyPageWithReplacement();
    void halfFilledPageCommandLogs();
    void deletingOnlyPageKeepsOnePage();
    void twoCurrentCandidatesKeepCurrentPage();
    void historyKeysAreDropped();
};

namespace {

// Pushed first, then bound, as the board does: the push itself applies nothing.
BObjectListUndo *pushedCommand(BDocument &document, const QString &text)
{
    auto *command = new BObjectListUndo(text);
    document.pushUndo(command);
    command->setDocument(&document);
    return command;
}

// The known properties are cleared first, so the map does not depend on what was reported earlier.
// The tests rebuild an object from this map alone, which needs it complete.
BProperties fullMap(BObject *object)
{
    object->clearKnownProperties();
    return object->properties();
}

} // namespace

void TstUndoCommands::unboundPushIsSilentThenUndoRestores()
{
    BDocument document(BDocument::Board);
    BPage *page = document.currentPage();
    BText *text = addText(page, "move me");
    // Both results are dropped on purpose: the calls set a baseline, so the later pair covers the
    // move and not the creation of the text.
    text->properties();
    text->takeChangedProperties();

    text->setTransform(QTransform::fromTranslate(100, 0));
    // properties() gives the state after the move. takeChangedProperties(), called after it, gives
    // the values the move replaced, and those become the undo side.
    const BProperties changed = text->properties();
    const BProperties old = text->takeChangedProperties();

    auto *command = new BObjectListUndo(QStringLiteral("Object state has changed"));
    QVERIFY(document.pushUndo(command));
    QCOMPARE(text->transform(), QTransform::fromTranslate(100, 0)); // the push applied nothing
    command->setDocument(&document);
    // The first list serves undo, the second redo. The command is already pushed at this point, so
    // filling it moves nothing by itself.
    command->setPropertyLists({old}, {changed});
    QVERIFY(document.undo());
    QCOMPARE(text->transform(), QTransform());
    QVERIFY(document.redo());
    QCOMPARE(text->transform(), QTransform::fromTranslate(100, 0));
}

// One full map serves both directions: undo removes the object it names, redo builds the object
// again from it.
void TstUndoCommands::deleteRecordOnUndoSide()
{
    BDocument document(BDocument::Board);
    BPage *page = document.currentPage();
    BText *text = addText(page, "created");
    const QString id = text->objectId();
    const BProperties full = fullMap(text);

    BObjectListUndo *command = pushedCommand(document, QStringLiteral("Object created"));
    command->addDeleteOnUndo({full});
    QVERIFY(document.undo());
    QVERIFY(!page->findObject(id));
    QVERIFY(document.redo());
    // Redo builds the text from its map, so it is looked up by id; the pointer from before the
    // undo is not used again.
    BObject *back = page->findObject(id);
    QVERIFY(back);
    QCOMPARE(static_cast<BText *>(back)->toPlainText(), QStringLiteral("created"));
}

// An empty map on the undo side says that the object did not exist before. The command replaces it
// with a deletion entry for the same object, whose deleteObject value is 1.
void TstUndoCommands::emptyOldMapMeansCreated()
{
    BDocument document(BDocument::Board);
    BPage *page = document.currentPage();
    BText *text = addText(page, "new one");
    const QString id = text->objectId();
    BObjectListUndo *command = pushedCommand(document, QStringLiteral("Object added"));
    command->setPropertyLists({BProperties()}, {fullMap(text)});
    QCOMPARE(command->undoProperties().first().value("deleteObject"), QStringLiteral("1"));
    document.undo();
    QVERIFY(!page->findObject(id));
    document.redo();
    QVERIFY(page->findObject(id));
}

// The mirror case: an empty map on the redo side becomes the deletion entry, and the full map
// brings the object back on undo.
void TstUndoCommands::emptyNewMapMeansRemoved()
{
    BDocument document(BDocument::Board);
    BPage *page = document.currentPage();
    BText *text = addText(page, "removed one");
    const QString id = text->objectId();
    // The map has to be taken before the removal, as it is all that undo has to rebuild the text
    // from.
    const BProperties full = fullMap(text);
    page->removeObject(text, true);
    BObjectListUndo *command = pushedCommand(document, QStringLiteral("Object removed"));
    command->setPropertyLists({full}, {BProperties()});
    QCOMPARE(command->redoProperties().first().value("deleteObject"), QStringLiteral("1"));
    document.undo();
    QVERIFY(page->findObject(id));
    document.redo();
    QVERIFY(!page->findObject(id));
}

void TstUndoCommands::mapWithoutPageIdIsSkipped()
{
    BDocument document(BDocument::Board);
    BPage *page = document.currentPage();
    BText *text = addText(page, "kept");
    auto *command = new BObjectListUndo(QStringLiteral("mixed"));
    command->setDocument(&document);
    // Of the three maps, the first has no page id, the second names a page the document lacks, and
    // the third is good. The bad ones must not keep the good one from being applied.
    command->addRedoProperties({{"objectId", "x"}, {"objectType", "T_TEXT"}});
    command->addRedoProperties({{"objectId", "y"}, {"objectType", "T_TEXT"}, {"pageId", "page.gone"}});
    // Id, page and one value are enough for an object that exists; its other values are not needed
    // in the map.
    BProperties hyperlink{{"objectId", text->objectId()}, {"pageId", page->pageId()}, {"hyperlink", "h"}};
    command->addRedoProperties(hyperlink);
    // ignoreMessage() also demands the message: the test fails if it does not come. It stands for
    // one message, the one about the map without a page id.
    QTest::ignoreMessage(QtDebugMsg, "BObject properties lack PageId tag");
    document.pushUndo(command); // bound and filled: the push applies it
    QCOMPARE(text->hyperlink(), QStringLiteral("h"));
    // The one object is the text from the start, so neither x nor y was created.
    QCOMPARE(page->objects().size(), 1);
}

void TstUndoCommands::undoSuppressesTheBoardAndRestoresIt()
{
    RecordingController board;
    BDocument document(BDocument::Board, &board);
    // The test pushes no command of its own; addPage() leaves the step that undo() takes back
    // below.
    document.addPage(QString(), "Default");
    // Adding the page may have switched the flag as well, so the record is emptied to hold the
    // undo's changes alone.
    board.suppressedStates.clear();
    QVERIFY(document.undo());
    // The flag goes up while the undo runs and then back to its earlier value, which was false
    // here.
    QCOMPARE(board.suppressedStates, (QList<bool>{true, false}));
    QVERIFY(board.pageListUpdates > 0);

    // The qualified name calls the base class version directly, without going through an override
    // in RecordingController.
    board.BoardController::setUndoSuppressed(true);
    board.suppressedStates.clear();
    QVERIFY(document.redo());
    QCOMPARE(board.suppressedStates, (QList<bool>{true, true})); // restored, not cleared
}

void TstUndoCommands::animationEntryGivesEffects()
{
    BDocument document(BDocument::Board);
    BPage *page = document.currentPage();
    BText *a = addText(page, "a");
    BText *b = addText(page, "b");
    auto *command = new BObjectListUndo(QStringLiteral("Effects"));
    command->setDocument(&document);
    // One entry can address several objects through ids joined by semicolons. The five numbers in
    // value give both texts the same five settings checked below, and the unknown id is passed
    // over.
    command->addRedoProperties({{"objectId", a->objectId() + ";" + b->objectId() + ";unknown"},
                                {"pageId", page->pageId()},
                                {"animationObjectCreate", "1"},
                                {"value", "4;1;0;2;9"}});
    document.pushUndo(command);
    for (BText *text : {a, b}) {
        QVERIFY(text->smartAnimation());
        QCOMPARE(text->smartAnimation()->type(), BSmartAnimation::FlyIn);
        QCOMPARE(text->smartAnimation()->speed(), BSmartAnimation::Normal);
        QCOMPARE(text->smartAnimation()->trigger(), BSmartAnimation::Click);
        QCOMPARE(text->smartAnimation()->repeat(), BSmartAnimation::Once);
        QCOMPARE(text->smartAnimation()->direction(), BSmartAnimation::Left);
    }
}

// A command can outlive its document. It then has to notice that the document is gone and log a
// message, not follow a dangling pointer.
void TstUndoCommands::destroyedDocumentMakesCommandInert()
{
    auto *document = new BDocument(BDocument::Board);
    auto *command = new BObjectListUndo(QStringLiteral("orphan"));
    command->setDocument(document);
    command->addRedoProperties({{"objectId", "z"}, {"pageId", "p"}});
    command->redo(); // binds the check
    delete document;
    // Each expected message has to be announced before the call that logs it, once per call.
    QTest::ignoreMessage(QtDebugMsg, "BDocument is not set in BObjectListUndo");
    command->undo();
    QTest::ignoreMessage(QtDebugMsg, "BDocument is not set in BObjectListUndo");
    command->redo();
    // This command was not pushed to a document, so the test still owns it and has to delete it.
    delete command;
}

void TstUndoCommands::pageCreationUndoAndRedo()
{
    BDocument document(BDocument::Board);
    BPage *page = document.addPage(QString(), "Default");
    const QString pageId = page->pageId();
    BText *first = addText(page, "one");
    BText *second = addText(page, "two");
    const QStringList ids{first->objectId(), second->objectId()};

    auto *command = new BPageUndo(QStringLiteral("Adding a new page"));
    document.pushUndo(command);
    command->setDocument(&document);
    // Taken after both texts were added, so the recorded page includes them and redo can bring
    // them back.
    command->setPageCreation(page);

    QVERIFY(document.undo());
    QVERIFY(!document.pageById(pageId));
    // The page left is the one the new document began with; the restored page has to return behind
    // it, at index 1.
    QCOMPARE(document.pageCount(), 1);
    QVERIFY(document.redo());
    BPage *back = document.pageById(pageId);
    QVERIFY(back);
    QCOMPARE(document.pageIndex(pageId), 1);
    QStringList backIds;
    for (BObject *object : back->objects())
        backIds.append(object->objectId());
    // Comparing the lists checks the order as well as the ids, so objects restored in a different
    // order would fail.
    QCOMPARE(backIds, ids);
}

void TstUndoCommands::removingOnlyPageWithReplacement()
{
    BDocument document(BDocument::Board);
    BPage *page = document.currentPage();
    const QString pageId = page->pageId();
    const QString textId = addText(page, "on the only page")->objectId();
    // This page is not part of the document. It serves as a source of properties with an id known
    // in advance.
    BPage replacementModel(QStringLiteral("page.repl"));
    replacementModel.setPageGroup("Default");
    BProperties replacement = replacementModel.properties();
    // The model page has no place in a document, so its index is given by hand.
    replacement.insert("pageIndex", "0");

    auto *command = new BPageUndo(QStringLiteral("Removing a page"));
    document.pushUndo(command);
    command->setDocument(&document);
    // The command was pushed empty and unbound, so the removal is still to be done; redo() and
    // undo() are then called on it directly.
    command->setPagesDeletion(document.pageProperties(page), replacement);
    // The removal itself, as the board does it.
    command->redo();
    QVERIFY(!document.pageById(pageId));
    QVERIFY(document.pageById("page.repl"));
    QCOMPARE(document.pageCount(), 1);

    command->undo();
    QVERIFY(document.pageById(pageId));
    QVERIFY(!document.pageById("page.repl"));
    QVERIFY(document.pageById(pageId)->findObject(textId));
    // Undo has to take the replacement away when the old page returns, otherwise two pages would
    // be left.
    QCOMPARE(document.pageCount(), 1);
}

void TstUndoCommands::halfFilledPageCommandLogs()
{
    BDocument document(BDocument::Board);
    const QList<BPage *> before = document.pages();
    auto *command = new BPageUndo(QStringLiteral("half"));
    document.pushUndo(command); // first redo: silent
    command->setDocument(&document);
    // Only the undo side gets pages. With the redo side empty, both directions log and leave the
    // document alone.
    command->setPageProperties(document.allPageProperties(), {});
    QTest::ignoreMessage(QtDebugMsg, "Page properties and page lists are not set in BPageUndo");
    document.undo();
    QTest::ignoreMessage(QtDebugMsg, "Page properties and page lists are not set in BPageUndo");
    document.redo();
    // The lists hold pointers, so this checks that the very same page objects are still there, not
    // equal ones built anew.
    QCOMPARE(document.pages(), before);

    BPageUndo unbound(QStringLiteral("unbound"));
    // Stands in for the redo a push would run, which is silent. The second call counts as a real
    // redo and logs that document and pages are both missing.
    unbound.redo();
    QTest::ignoreMessage(QtDebugMsg, "BDocument is not set in BObjectListUndo and Page properties and page "
                                     "lists are not set in BPageUndo");
    unbound.redo();
}

// The redo side deletes the only page and brings no replacement. The document still ends with one
// page, and the changed id shows that it is a new one.
void TstUndoCommands::deletingOnlyPageKeepsOnePage()
{
    BDocument document(BDocument::Board);
    auto *command = new BPageUndo(QStringLiteral("delete"));
    command->setDocument(&document);
    command->setPageProperties({document.allPageProperties()},
                               {BPage::deletePageProperties(document.page(0)->pageId())});
    // The id has to be read before the push, because the push already deletes the page.
    const QString old = document.page(0)->pageId();
    document.pushUndo(command);
    QCOMPARE(document.pageCount(), 1);
    QVERIFY(document.page(0)->pageId() != old);
}

void TstUndoCommands::twoCurrentCandidatesKeepCurrentPage()
{
    BDocument document(BDocument::Board);
    document.addPage(QString(), "Default");
    document.addPage(QString(), "Default");
    document.setCurrentPage(0);
    BPropertiesList maps = document.allPageProperties();
    // Pages 1 and 2 both claim to be current, so neither wins and page 0 stays current. Once page
    // 2 gives up its claim, page 1 is the single candidate and becomes current.
    maps[0].insert("currentPage", "0");
    maps[1].insert("currentPage", "1");
    maps[2].insert("currentPage", "1");
    auto *command = new BPageUndo(QStringLiteral("two"));
    command->setDocument(&document);
    // Both sides get the same maps, so nothing but the current page can differ after the push.
    command->setPageProperties(maps, maps);
    document.pushUndo(command);
    QCOMPARE(document.currentPageIndex(), 0);

    maps[2].insert("currentPage", "0");
    auto *one = new BPageUndo(QStringLiteral("one"));
    one->setDocument(&document);
    one->setPageProperties(maps, maps);
    document.pushUndo(one);
    QCOMPARE(document.currentPageIndex(), 1);
}

// undo, redo and undoIdx are removed as a map is added, while isCurrentUndo is kept. No document
// is needed, since the command is filled but not run.
void TstUndoCommands::historyKeysAreDropped()
{
    BObjectListUndo command(QStringLiteral("history"));
    command.addUndoProperties({{"objectId", "a"}, {"undo", "1"}, {"undoIdx", "3"}, {"isCurrentUndo", "1"}});
    command.addRedoProperties({{"objectId", "a"}, {"redo", "1"}, {"undoIdx", "3"}});
    QCOMPARE(command.undoProperties().first(), (BProperties{{"objectId", "a"}, {"isCurrentUndo", "1"}}));
    QCOMPARE(command.redoProperties().first(), (BProperties{{"objectId", "a"}}));
    QVERIFY(command.toDebugString().startsWith("Text: history\n###\n Old: \nObject: a\n"));
}

QTEST_MAIN(TstUndoCommands)
#include "tst_undocommands.moc"
