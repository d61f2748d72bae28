// The board's side of the classroom sync: a received change is one undo step the receiver can
// undo, a whole document travels as its pages and undo history and comes back with the same
// steps and index, and a whole document without pages is refused before anything is cleared.
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"

#include <QDir>
#include <QGraphicsItem>
#include <QMovie>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

// The map of a stroke (40 x 60) the teacher drew starting at the point, as the class sends it;
// the stroke itself is taken off this board again.
BProperties teachersStroke(SyncBoard &board, const QPointF &at, QString *id)
{
    // The undrawn offset explains the subtraction: the stroke from draw(0) starts at (0, 100), so
    // a start at (100, 1000) needs a translation by (100, 900).
    BPath *stroke = board.draw(0);
    stroke->graphicsItem()->setTransform(QTransform::fromTranslate(at.x(), at.y() - 100));
    // Needed for a complete map. Without it properties(0) could leave out what the object has
    // already reported, and the receiver could not build the stroke.
    stroke->clearKnownProperties();
    const BProperties map = stroke->properties(0);
    *id = stroke->objectId();
    // The id is copied just before this, and the removal makes the stroke unknown here, so the map
    // arrives like one from another board.
    board.document->currentPage()->removeObject(stroke, true);
    return map;
}

} // namespace

class TstDocumentSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void movedObjectIsOneStepUndoneToWhereItWas();
    void unknownObjectIsCreatedAndUndoneAway();
    void pageMapMakesOnePageStepWithItsObjects();
    void wholeDocumentKeepsStepsAndIndex_data();
    void wholeDocumentKeepsStepsAndIndex();
    void wholeDocumentWithoutPagesIsRefusedUntouched();
    void fullUpdateRequestCarriesEffectMap();
    void peerPictureOpensNoLocalFile();
    void followingStudentSeesTheWholeBoard_data();
    void followingStudentSeesTheWholeBoard();
    void writingFurtherOutZoomsOutOnce_data();
    void writingFurtherOutZoomsOutOnce();
};

void TstDocumentSync::initTestCase()
{
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstDocumentSync::movedObjectIsOneStepUndoneToWhereItWas()
{
    SyncBoard board;
    BPath *stroke = board.draw(100);
    const QTransform before = stroke->graphicsItem()->transform();
    // The stroke is moved only long enough to take its map and is then put back, which gives the
    // message a teacher's board would send while this board still shows the old place.
    stroke->graphicsItem()->setTransform(QTransform::fromTranslate(50, 30));
    stroke->clearKnownProperties();
    const BProperties moved = stroke->properties(0);
    stroke->graphicsItem()->setTransform(before);
    // Clears the known state a second time, because reading the map above made the moved state the
    // known one although the stroke is back in its old place.
    stroke->clearKnownProperties();

    QSignalSpy done(board.controller, &ViewController::doneProcessingIncomingMessage);
    const int steps = board.steps();
    board.controller->onDocumentUpdate({moved}, false);
    QCOMPARE(done.count(), 1);
    QCOMPARE(board.steps(), steps + 1);
    // Commands count from 0, so the number of steps before the message is the index of the command
    // it added.
    QCOMPARE(board.document->undoStack()->text(steps), ViewController::tr("Lumora Object change"));
    QCOMPARE(stroke->graphicsItem()->transform(), QTransform::fromTranslate(50, 30));
    QVERIFY(board.document->undo());
    // The receiver's undo needs the state from before the message, which has to be taken from the
    // local object, as the message holds the new state alone.
    QCOMPARE(stroke->graphicsItem()->transform(), before);
}

void TstDocumentSync::unknownObjectIsCreatedAndUndoneAway()
{
    SyncBoard board;
    BPath *stroke = board.draw(100);
    stroke->clearKnownProperties();
    const BProperties map = stroke->properties(0);
    const QString id = stroke->objectId();
    // The object another board made: this one has never seen it.
    board.document->currentPage()->removeObject(stroke, true);
    // Drawing left a step of its own; with the stack cleared, the single step found below is the
    // one for the received object.
    board.document->undoStack()->clear();
    QVERIFY(board.ids().isEmpty());

    board.controller->onDocumentUpdate({map}, false);
    QCOMPARE(board.ids(), QStringList{id});
    QCOMPARE(board.steps(), 1);
    QVERIFY(board.document->undo());
    QVERIFY(board.ids().isEmpty());
}

void TstDocumentSync::pageMapMakesOnePageStepWithItsObjects()
{
    SyncBoard board;
    BPath *stroke = board.draw(100);
    stroke->clearKnownProperties();
    BProperties object = stroke->properties(0);
    // New ids turn this board's own maps into those of a page and an object it has not seen, while
    // the rest of their content stays valid.
    object.insert(QString(Keys::ObjectId), QStringLiteral("abc123"));
    object.insert(QString(Keys::PageId), QStringLiteral("page.9f9f"));
    BProperties page = board.document->pageProperties(board.document->currentPage()).first();
    page.insert(QString(Keys::PageId), QStringLiteral("page.9f9f"));
    // Index 1 puts the new page behind the existing first one, and the next line marks it as not
    // being the current page.
    page.insert(QString(Keys::PageIndex), QStringLiteral("1"));
    page.insert(QString(Keys::CurrentPage), QStringLiteral("0"));
    const int pages = board.document->pageCount();
    const int steps = board.steps();
    // The object names a page that does not exist until the first map is applied, so the two have
    // to be handled together. They form one step, and the undo below takes away both the page and
    // its object.
    board.controller->onDocumentUpdate({page, object}, false);
    QCOMPARE(board.steps(), steps + 1);
    QCOMPARE(board.document->undoStack()->text(steps), QStringLiteral("Lumora page change"));
    QCOMPARE(board.document->pageCount(), pages + 1);
    QVERIFY(board.document->findObject(QStringLiteral("abc123")));
    QVERIFY(board.document->undo());
    QCOMPARE(board.document->pageCount(), pages);
    QVERIFY(!board.document->findObject(QStringLiteral("abc123")));
}

// The rows cover the positions the undo index can take: inside the history, at its start and at
// its end.
void TstDocumentSync::wholeDocumentKeepsStepsAndIndex_data()
{
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("undone");
    QTest::newRow("three applied and one undone") << 4 << 1;
    QTest::newRow("everything undone") << 2 << 2;
    QTest::newRow("everything applied") << 3 << 0;
}

void TstDocumentSync::wholeDocumentKeepsStepsAndIndex()
{
    QFETCH(int, drawn);
    QFETCH(int, undone);
    SyncBoard board;
    QStringList all;
    // Strokes are drawn 60 apart, one step each, and their ids are kept for the check after the
    // redo.
    for (int i = 0; i < drawn; ++i)
        all.append(board.draw(60 * i)->objectId());
    for (int i = 0; i < undone; ++i)
        QVERIFY(board.document->undo());
    const QStringList shown = board.ids();
    const BPropertiesList whole = board.controller->getDocumentProperties();
    int current = 0;
    for (const BProperties &map : whole)
        current += map.value(QString(Keys::IsCurrentUndo)) == QLatin1String("1") ? 1 : 0;
    // A map marked as current undo appears in the list only if something was undone; with the
    // whole history applied there is none.
    QCOMPARE(current > 0, undone > 0);

    board.draw(900); // replaced by the rebuild
    // The stroke at 900 pushed a new command, which cut off the undone steps on this board. The
    // history found afterwards must therefore come from the list and not from what was left on the
    // stack.
    QVERIFY(board.controller->setDocumentProperties(whole));
    QCOMPARE(board.steps(), drawn);
    // With four drawn and one undone, the stack holds 4 steps and stands at 3.
    QCOMPARE(board.index(), drawn - undone);
    QCOMPARE(board.ids(), shown);
    // Replaying a history must not record itself, so recording is off during the rebuild; these
    // two checks make sure it is on again.
    QVERIFY(board.document->isUndoEnabled());
    QVERIFY(!board.controller->isUndoSuppressed());
    for (int i = 0; i < undone; ++i)
        QVERIFY(board.document->redo());
    // The ids were collected in drawing order, so they are sorted before being compared with
    // ids().
    all.sort();
    QCOMPARE(board.ids(), all);
}

void TstDocumentSync::wholeDocumentWithoutPagesIsRefusedUntouched()
{
    SyncBoard board;
    const QString id = board.draw(100)->objectId();
    const BPropertiesList whole = board.controller->getDocumentProperties();
    BPropertiesList historyOnly;
    for (const BProperties &map : whole) {
        // Drops the maps that describe the pages themselves and keeps the rest. Page maps marked
        // Undo or Redo belong to the history and stay, so the list still looks full but has no
        // page to build.
        if (map.value(QString(Keys::Page)) != QLatin1String("1") || map.contains(QString(Keys::Undo)) ||
            map.contains(QString(Keys::Redo)))
            historyOnly.append(map);
    }
    QSignalSpy done(board.controller, &ViewController::doneProcessingIncomingMessage);
    QVERIFY(!board.controller->setDocumentProperties(historyOnly));
    // The same list again as an incoming whole document. The refusal must still end with one done
    // signal, since the sender of the message waits for no other sign that it was handled.
    board.controller->onDocumentUpdate(historyOnly, true);
    QCOMPARE(done.count(), 1);
    // The refusal has to come before the clearing: stroke, step and recording are as they were.
    QCOMPARE(board.ids(), QStringList{id});
    QCOMPARE(board.steps(), 1);
    QVERIFY(board.document->isUndoEnabled());
}

void TstDocumentSync::fullUpdateRequestCarriesEffectMap()
{
    SyncBoard board;
    board.draw(100);
    QSignalSpy updates(board.controller, &ViewController::documentUpdate);
    board.controller->onFullDocumentUpdateRequest();
    QCOMPARE(updates.count(), 1);
    // The flag marks a whole document, so the receiver replaces its content instead of adding a
    // change to it.
    QVERIFY(updates.at(0).at(1).toBool());
    const BPropertiesList list = updates.at(0).at(0).value<BPropertiesList>();
    // The effect map comes last and names the current page, after the maps that create the pages;
    // the first map is a page.
    QCOMPARE(list.last().value(QString(Keys::StartSmartAnimation)), QStringLiteral("1"));
    QCOMPARE(list.last().value(QString(Keys::PageId)), board.document->currentPage()->pageId());
    QCOMPARE(list.first().value(QString(Keys::Page)), QStringLiteral("1"));
}

void TstDocumentSync::peerPictureOpensNoLocalFile()
{
    // An animated picture's map names the file it came from; on a peer's board that path is a
    // file of the peer's machine, so only the embedded first frame may be used.
    BImage source;
    const QString gif =
        QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../document/data/three-frames-6x4.gif"));
    QVERIFY(source.loadMovie(QPointF(), gif));
    // The source picture lies on no page, so its page id is empty here and is filled in once the
    // receiving board exists.
    BProperties map = source.properties();
    map.insert(Keys::PageId, QString());

    SyncBoard board;
    map[Keys::PageId] = board.document->currentPage()->pageId();
    // A fixed id that this board does not know makes it create the picture, and lets the test find
    // it afterwards.
    map[Keys::ObjectId] = QStringLiteral("peerpicture");
    board.controller->onDocumentUpdate({map}, false);
    auto *image = dynamic_cast<BImage *>(board.document->findObject(QStringLiteral("peerpicture")));
    QVERIFY(image);
    // The named file does exist on this machine, so a board that opened it would play it; either
    // no movie or one that is not running is accepted.
    QVERIFY(!image->movie() || image->movie()->state() != QMovie::Running);
    // The size of 6 x 4 is that of the animation's frames and shows that the embedded picture was
    // used.
    QCOMPARE(image->pixmap().size(), QSize(6, 4));
}

void TstDocumentSync::followingStudentSeesTheWholeBoard_data()
{
    QTest::addColumn<bool>("following");
    QTest::addColumn<QPointF>("at"); // where the teacher's stroke (40 x 60) starts
    QTest::addColumn<bool>("zoomedOut");
    // The student's board is 800 x 600; the teacher's screen may be far larger.
    QTest::newRow("inside the student's screen") << true << QPointF(100, 100) << false;
    // A stroke starting at 1850 ends at 1890, far beyond the 800 wide board, so the view has to
    // zoom out to show it.
    QTest::newRow("past the right edge") << true << QPointF(1850, 100) << true;
    QTest::newRow("past the bottom") << true << QPointF(100, 1000) << true;
    QTest::newRow("past both, and left of the corner") << true << QPointF(-300, 1000) << true;
    // The same position as in the second row, but without following: the view must stay as it is
    // even though the stroke is out of sight.
    QTest::newRow("a teacher's own board is not refitted") << false << QPointF(1850, 100) << false;
}

void TstDocumentSync::followingStudentSeesTheWholeBoard()
{
    QFETCH(bool, following);
    QFETCH(QPointF, at);
    QFETCH(bool, zoomedOut);
    SyncBoard board;
    QString id;
    const BProperties map = teachersStroke(board, at, &id);
    // Switched on before the message, because the view is refitted while the message is being
    // handled.
    board.controller->setFollowingTeacher(following);
    const QTransform before = board.view->transform();

    board.controller->onDocumentUpdate({map}, false);
    BObject *received = board.document->findObject(id);
    QVERIFY(received);
    // Scene coordinates are mapped through the current view, so the rectangle is what the student
    // sees on the screen after any zoom.
    const QRect seen = board.view->mapFromScene(received->graphicsItem()->sceneBoundingRect()).boundingRect();
    const QRect screen(0, 0, 800, 600);
    if (!zoomedOut) {
        QCOMPARE(board.view->transform(), before);
    } else {
        // The horizontal scale factor below 1 means zoomed out; moving the view sideways alone
        // would not satisfy this.
        QVERIFY(board.view->transform().m11() < 1);
        QVERIFY2(screen.contains(seen), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(seen.x())
                                                       .arg(seen.y())
                                                       .arg(seen.width())
                                                       .arg(seen.height())));
        // The corner the two boards share stays in sight too.
        QVERIFY(screen.contains(board.view->mapFromScene(QPointF(0, 0))));
        // Reset brings the student back to the same whole board, not to the corner at full size.
        const QTransform fitted = board.view->transform();
        // Reset alone would return to full size, so showing the whole peer board follows it and
        // must reach the same transform as before.
        board.view->resetView();
        board.controller->showWholePeerBoard();
        QCOMPARE(board.view->transform(), fitted);
    }
    board.controller->setFollowingTeacher(false);
}

void TstDocumentSync::writingFurtherOutZoomsOutOnce_data()
{
    QTest::addColumn<QPointF>("step"); // how far each next stroke of the teacher starts from the last
    // From inside the 800 x 600 student's board out to a 1920 x 1080 teacher's screen seen on a
    // 1366 x 768 one (1.4 times as wide and as high), a stroke at a time.
    QTest::newRow("along the top, to the right") << QPointF(30, 0);
    QTest::newRow("down the left side") << QPointF(0, 22);
    QTest::newRow("towards the far corner") << QPointF(30, 22);
}

void TstDocumentSync::writingFurtherOutZoomsOutOnce()
{
    QFETCH(QPointF, step);
    SyncBoard board;
    board.controller->setFollowingTeacher(true);
    QPointF at(760, 520);
    // The direction that does not move starts at 100, the other near the edge: a step of (30, 0)
    // begins at (760, 100) and a step of (0, 22) at (100, 520).
    at = QPointF(step.x() ? at.x() : 100, step.y() ? at.y() : 100);
    // Holds the starting view and then a new entry whenever the view differs from the last one, so
    // a size of 2 at the end means exactly one change during twelve strokes.
    QList<QTransform> shown{board.view->transform()};
    for (int i = 0; i < 12; ++i) {
        QString id;
        board.controller->onDocumentUpdate({teachersStroke(board, at, &id)}, false);
        BObject *received = board.document->findObject(id);
        QVERIFY(received);
        const QRect seen =
            board.view->mapFromScene(received->graphicsItem()->sceneBoundingRect()).boundingRect();
        // Checked after each stroke, so a view that catches up later does not pass; the message
        // names the stroke that was out of sight.
        QVERIFY2(QRect(0, 0, 800, 600).contains(seen), qPrintable(QStringLiteral("stroke %1").arg(i)));
        if (board.view->transform() != shown.last())
            shown.append(board.view->transform());
        at += step;
    }
    // Once out, the view stays where it went while the teacher goes on writing.
    QCOMPARE(shown.size(), 2);
    board.controller->setFollowingTeacher(false);
}

QTEST_MAIN(TstDocumentSync)
#include "tst_documentsync.moc"
