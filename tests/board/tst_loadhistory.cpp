// The history rebuilt after a file was read, with the objects' maps made page by page: the objects
// of a page never shown keep no map until the history is read, also after new steps; the step of
// the file names every object as read, in page order, whenever it is asked for (the class, a page
// removed first, a stroke drawn before); the first change of an object after the load, on the page
// shown or on one turned to later, is undone to the state the file gave, also once the file's step
// is gone; a student joining after the load is given the whole board; history cleared before the
// maps are made leaves nothing behind.
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "files/sorvel/sorvelfile.h"
#include "isolatedfolders.h"

#include <QGraphicsItem>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

// What a reader leaves: a stroke on the page, never reported, so nothing of it is known yet.
BPath *readStroke(BPage *page, int x)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    QPainterPath path(QPointF(x, 100));
    path.lineTo(x + 40, 160);
    stroke->setPath(path, false);
    stroke->finishDrawing();
    page->addObject(stroke);
    return stroke;
}

// A document of the given pages and strokes, read as a file is: the history holds nothing.
QStringList readDocument(SyncBoard &board, int pages, int strokes)
{
    for (int i = 1; i < pages; ++i)
        board.document->addPage(QStringLiteral("page.%1").arg(i), QStringLiteral("Lesson"));
    QStringList ids;
    for (BPage *page : board.document->pages()) {
        for (int i = 0; i < strokes; ++i)
            ids.append(readStroke(page, 60 * i)->objectId());
    }
    board.document->undoStack()->clear();
    return ids;
}

// The end of a load as the main window makes it: the first page shown, the controller quiet while
// the history is rebuilt, the rebuilt steps marked as the file's own.
void endLoad(SyncBoard &board)
{
    board.document->setUndoEnabled(false);
    board.document->setCurrentPage(0);
    board.document->setUndoEnabled(true);
    board.controller->setPage(board.document->currentPage());
    board.controller->blockSignals(true);
    board.controller->requestFullDocumentPropertyChanged();
    board.document->markLoadHistory();
    board.controller->blockSignals(false);
}

BProperties withoutTime(BProperties map)
{
    map.remove(QString(Keys::Timestamp));
    return map;
}

// The maps of one kind ("undo" or "redo") of the step numbered `step` in a whole document.
BPropertiesList stepMaps(const BPropertiesList &whole, int step, const QString &kind)
{
    BPropertiesList maps;
    for (BProperties map : whole) {
        if (map.value(kind) != QLatin1String("1") || map.value(QString(Keys::UndoIdx)).toInt() != step)
            continue;
        for (const QString &mark :
             {QString(Keys::Undo), QString(Keys::Redo), QString(Keys::UndoIdx), QString(Keys::IsCurrentUndo)})
            map.remove(mark);
        maps.append(map);
    }
    return maps;
}

QTransform shiftOf(const BObject *object)
{
    return object->graphicsItem()->transform();
}

// How many objects of the pages keep known values (a map of their own).
int objectsWithMaps(const QList<BPage *> &pages)
{
    int count = 0;
    for (BPage *page : pages) {
        for (const BObject *object : page->objects())
            count += object->knownProperties().isEmpty() ? 0 : 1;
    }
    return count;
}

const BObjectListUndo *fileStep(SyncBoard &board)
{
    return dynamic_cast<const BObjectListUndo *>(board.document->undoStack()->command(1));
}

} // namespace

class TstLoadHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fileStepNamesEveryObjectAsRead_data();
    void fileStepNamesEveryObjectAsRead();
    void firstChangeAfterLoadIsUndoneToTheFile_data();
    void firstChangeAfterLoadIsUndoneToTheFile();
    void changeFromTheClassKeepsTheFileAsRead_data();
    void changeFromTheClassKeepsTheFileAsRead();
    void lateStudentIsGivenTheWholeBoard_data();
    void lateStudentIsGivenTheWholeBoard();
    void clearedHistoryLeavesNothingToMake_data();
    void clearedHistoryLeavesNothingToMake();
};

void TstLoadHistory::initTestCase()
{
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstLoadHistory::fileStepNamesEveryObjectAsRead_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("strokes");
    QTest::addColumn<int>("turnTo");      // a page shown before the maps are asked for, or -1
    QTest::addColumn<int>("removed");     // a page removed before they are asked for, or -1
    QTest::addColumn<bool>("drawn");      // a stroke drawn on the page shown (a new step) before
    QTest::addColumn<bool>("savedFirst"); // a save (every object's whole map) came in between
    QTest::newRow("one page, asked at once") << 1 << 3 << -1 << -1 << false << false;
    QTest::newRow("four pages, made when asked") << 4 << 2 << -1 << -1 << false << false;
    QTest::newRow("four pages, a stroke drawn first") << 4 << 2 << -1 << -1 << true << false;
    QTest::newRow("a later page shown first") << 4 << 2 << 2 << -1 << false << false;
    QTest::newRow("a page removed first") << 4 << 2 << -1 << 1 << false << false;
    QTest::newRow("a page removed after a stroke") << 4 << 2 << -1 << 2 << true << false;
    QTest::newRow("saved before asked") << 3 << 2 << -1 << -1 << false << true;
    QTest::newRow("saved with a later page shown") << 4 << 2 << 2 << -1 << true << true;
    QTest::newRow("many pages made when asked") << 60 << 40 << 30 << -1 << true << false;
}

void TstLoadHistory::fileStepNamesEveryObjectAsRead()
{
    QFETCH(int, pages);
    QFETCH(int, strokes);
    QFETCH(int, turnTo);
    QFETCH(int, removed);
    QFETCH(bool, drawn);
    QFETCH(bool, savedFirst);
    SyncBoard board;
    const QStringList ids = readDocument(board, pages, strokes);
    // the maps every object had as read: objects unchanged give them again
    QList<BProperties> expected;
    const auto wholeMap = [](BObject *object) {
        object->clearKnownProperties();
        return withoutTime(object->properties(0));
    };
    endLoad(board);
    QCOMPARE(board.steps(), 2);
    QVERIFY(!board.document->canUndo());
    BPage *turned = nullptr;
    if (turnTo >= 0) {
        board.document->setCurrentPage(turnTo);
        turned = board.document->currentPage();
        board.controller->setPage(turned);
    }
    QString drawnId;
    const int drawnStep = board.steps();
    if (drawn) {
        drawnId = board.draw(500)->objectId();
        QCOMPARE(board.steps(), drawnStep + 1);
    }
    QStringList removedIds;
    if (removed >= 0) {
        for (BObject *object : board.document->page(removed)->objects())
            removedIds.append(object->objectId());
        board.document->removePage(board.document->page(removed)->pageId());
    }
    if (savedFirst) {
        // a save writes every object's whole map
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        SorvelFile writer;
        writer.setDocument(board.document);
        QVERIFY(writer.save(folder.filePath(QStringLiteral("saved.sorvel"))));
    }
    // Only the pages shown keep maps until the history is read, a save between too: the file's
    // step has none yet.
    QVERIFY(fileStep(board));
    QList<BPage *> unseen = board.document->pages();
    unseen.removeAll(board.document->page(0));
    unseen.removeAll(turned);
    QCOMPARE(objectsWithMaps(unseen), 0);
    QCOMPARE(objectsWithMaps({board.document->page(0)}), board.document->page(0)->objects().size());
    QCOMPARE(fileStep(board)->redoProperties().size(), 0);
    const BPropertiesList whole = board.controller->getDocumentProperties();
    const BPropertiesList redo = stepMaps(whole, 1, Keys::Redo);
    const BPropertiesList undo = stepMaps(whole, 1, Keys::Undo);
    QCOMPARE(redo.size(), ids.size());
    QCOMPARE(undo.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        // in page order, each object whole; undone, the object goes
        QCOMPARE(redo.at(i).value(QString(Keys::ObjectId)), ids.at(i));
        QCOMPARE(undo.at(i).value(QString(Keys::ObjectId)), ids.at(i));
        QCOMPARE(undo.at(i).value(QString(Keys::DeleteObject)), QStringLiteral("1"));
        QVERIFY(redo.at(i).contains(QString(Keys::Path)));
        QVERIFY(redo.at(i).contains(QString(Keys::Pen)));
        QVERIFY(redo.at(i).contains(QString(Keys::Transform)));
        if (removedIds.contains(ids.at(i)))
            continue;
        BObject *object = board.document->findObject(ids.at(i));
        QVERIFY(object);
        QCOMPARE(withoutTime(redo.at(i)), wholeMap(object));
    }
    // the stroke drawn after the load is a step of its own
    if (drawn) {
        const BPropertiesList drawnRedo = stepMaps(whole, drawnStep, Keys::Redo);
        QCOMPARE(drawnRedo.size(), 1);
        QCOMPARE(drawnRedo.first().value(QString(Keys::ObjectId)), drawnId);
    }
}

void TstLoadHistory::firstChangeAfterLoadIsUndoneToTheFile_data()
{
    QTest::addColumn<int>("page");            // the page of the object changed
    QTest::addColumn<bool>("drawn");          // a stroke drawn on the first page before
    QTest::addColumn<bool>("historyCleared"); // the file's step gone before (cleared, past the limit)
    QTest::newRow("on the page shown at the load") << 0 << false << false;
    QTest::newRow("on a page turned to later") << 2 << false << false;
    QTest::newRow("on a page turned to after a stroke") << 2 << true << false;
    QTest::newRow("on a page turned to, the file's step gone") << 2 << true << true;
}

void TstLoadHistory::firstChangeAfterLoadIsUndoneToTheFile()
{
    QFETCH(int, page);
    QFETCH(bool, drawn);
    QFETCH(bool, historyCleared);
    SyncBoard board;
    readDocument(board, 3, 2);
    BObject *stroke = board.document->page(page)->objects().first();
    const QTransform read = shiftOf(stroke);
    const QString readPen = stroke->properties(0).value(QString(Keys::Pen));
    stroke->clearKnownProperties();
    endLoad(board);
    if (drawn)
        board.draw(500);
    if (historyCleared)
        board.document->undoStack()->clear();
    // the page changed keeps no map until it is shown
    if (page != 0)
        QCOMPARE(objectsWithMaps({board.document->page(page)}), 0);
    if (page != 0) {
        board.document->setCurrentPage(page);
        board.controller->setPage(board.document->currentPage());
    }
    const int before = board.steps();
    const QTransform moved = QTransform::fromTranslate(50, 30);
    stroke->graphicsItem()->setTransform(moved);
    stroke->setPenWidth(9);
    board.controller->recordObjectChanges({stroke});
    QCOMPARE(board.steps(), before + 1);

    QVERIFY(board.document->undo());
    QCOMPARE(shiftOf(stroke), read);
    QCOMPARE(stroke->properties(0).value(QString(Keys::Pen)), QString());
    stroke->clearKnownProperties();
    QCOMPARE(stroke->properties(0).value(QString(Keys::Pen)), readPen);
    QVERIFY(board.document->redo());
    QCOMPARE(shiftOf(stroke), moved);
    QCOMPARE(stroke->pen().widthF(), 9.0);
}

void TstLoadHistory::changeFromTheClassKeepsTheFileAsRead_data()
{
    QTest::addColumn<int>("page"); // the page of the object a peer moves
    QTest::newRow("on the page shown") << 0;
    QTest::newRow("on a page never shown") << 2;
}

// A peer's change is applied as its step is pushed, on any page: the file's step still names the
// object as the file gave it, and undo takes it back there.
void TstLoadHistory::changeFromTheClassKeepsTheFileAsRead()
{
    QFETCH(int, page);
    SyncBoard board;
    readDocument(board, 3, 2);
    BObject *stroke = board.document->page(page)->objects().first();
    const QTransform read = shiftOf(stroke);
    const BProperties asRead = withoutTime(stroke->properties(0));
    const QTransform shift = QTransform::fromTranslate(50, 30);
    stroke->graphicsItem()->setTransform(shift);
    stroke->clearKnownProperties();
    const BProperties moved = stroke->properties(0);
    stroke->graphicsItem()->setTransform(read);
    stroke->clearKnownProperties();
    endLoad(board);

    board.controller->onDocumentUpdate({moved}, false);
    QCOMPARE(shiftOf(stroke), shift);
    const BPropertiesList redo = stepMaps(board.controller->getDocumentProperties(), 1, Keys::Redo);
    BProperties named;
    for (const BProperties &map : redo) {
        if (map.value(QString(Keys::ObjectId)) == stroke->objectId())
            named = withoutTime(map);
    }
    QCOMPARE(named, asRead);
    QVERIFY(board.document->undo());
    QCOMPARE(shiftOf(stroke), read);
}

void TstLoadHistory::lateStudentIsGivenTheWholeBoard_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("changed"); // a stroke moved after the load, before the student joins
    QTest::newRow("as read") << 3 << false;
    QTest::newRow("one stroke moved") << 3 << true;
}

void TstLoadHistory::lateStudentIsGivenTheWholeBoard()
{
    QFETCH(int, pages);
    QFETCH(bool, changed);
    SyncBoard board;
    const QStringList ids = readDocument(board, pages, 2);
    endLoad(board);
    BObject *stroke = board.document->currentPage()->objects().first();
    if (changed) {
        stroke->graphicsItem()->setTransform(QTransform::fromTranslate(70, 0));
        board.controller->recordObjectChanges({stroke});
    }
    const QTransform shift = shiftOf(stroke);
    const QString strokeId = stroke->objectId();
    const int steps = board.steps();
    const BPropertiesList whole = board.controller->getDocumentProperties();

    // the student's board rebuilt from what it is sent
    QVERIFY(board.controller->setDocumentProperties(whole));
    QCOMPARE(board.document->pageCount(), pages);
    QStringList got = board.ids();
    QStringList want = ids;
    want.sort();
    QCOMPARE(got, want);
    QCOMPARE(board.steps(), steps);
    BObject *rebuilt = board.document->findObject(strokeId);
    QVERIFY(rebuilt);
    QCOMPARE(shiftOf(rebuilt), shift);
}

void TstLoadHistory::clearedHistoryLeavesNothingToMake_data()
{
    QTest::addColumn<bool>("newDocument"); // the pages removed too, as a new document does
    QTest::newRow("history cleared") << false;
    QTest::newRow("new document") << true;
}

void TstLoadHistory::clearedHistoryLeavesNothingToMake()
{
    QFETCH(bool, newDocument);
    SyncBoard board;
    readDocument(board, 5, 3);
    endLoad(board);
    if (newDocument)
        board.manager->removeAllPages();
    board.document->undoStack()->clear();
    // asked for again, the history is what it is now: nothing of the file's step comes back
    board.document->completeLoadBaseline();
    QCOMPARE(board.steps(), 0);
    const BPropertiesList whole = board.controller->getDocumentProperties();
    QCOMPARE(stepMaps(whole, 1, Keys::Redo).size(), 0);
    // a stroke drawn now is the first step
    board.draw(10);
    QCOMPARE(board.steps(), 1);
}

QTEST_MAIN(TstLoadHistory)
#include "tst_loadhistory.moc"
