// What the board does to the media objects among a selection: it reaches them inside groups by
// the groups' own "has members" flag, which every route that makes a group sets.
#include "boardfixture.h"

#include "board/mediaobjecthook.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <functional>

namespace {

// A text that counts how often it is asked for its members; it holds none and says so.
class CountingText : public BText
{
public:
    CountingText() : BText(0, 0, 100, 30, QStringLiteral("counted")) {}
    BObjectList childObjects() const override
    {
        // Counts the call before handing over to BText, so the test sees that the question was put
        // whatever the answer was.
        ++asked;
        return BText::childObjects();
    }
    // Mutable because childObjects() is const and still has to count.
    mutable int asked = 0;
};

// Every group in the object and below it, the object first.
void collectGroups(BObject *object, QList<BGroup *> &groups)
{
    // The cast finds a group by its class and not by hasChildObjects(), so a group that lost its
    // flag is still collected and then fails the check in everyRouteMarksTheGroup().
    if (auto *group = dynamic_cast<BGroup *>(object)) {
        groups.append(group);
        for (BObject *member : group->memberList())
            collectGroups(member, groups);
    }
}

} // namespace

// Each test starts with a new Board on which grouped() makes groups through the controller, so the
// groups come from the same code as the user's. The last two tests need no page: they build groups
// by hand, install their own operations in MediaObjectHook and look at what arrives in stopped.
// Those operations are static state that outlives a test, so a test that sets them also sets them
// back.
class TstMediaObjectHook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyRouteMarksTheGroup_data();
    void everyRouteMarksTheGroup();
    void reachesMediaInGroupsInGroups();
    void asksNoObjectWithoutTheFlag();

private:
    BObject *addText(const QString &content, double x);
    // The objects selected and grouped as the user does.
    BGroup *grouped(const BObjectList &objects);
    // The page's group made of two texts, with a group of two more inside it.
    BGroup *groupOfGroup();

    // Owned here: made in init(), deleted in cleanup().
    Board *board = nullptr;
    // The objects passed to the stop operation, in the order of the calls. They are compared by
    // address only.
    BObjectList stopped;
    QTemporaryDir m_folder;
};

void TstMediaObjectHook::initTestCase()
{
    // Qt can carry a custom type through a queued connection only once it is registered, so this
    // comes before the first board exists.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstMediaObjectHook::init()
{
    // Qt Test calls init() before every data row too, so each route starts from an empty page and
    // the object counts below hold.
    board = new Board(QSize(800, 600), true);
    stopped.clear();
}

void TstMediaObjectHook::cleanup()
{
    delete board;
    board = nullptr;
}

BObject *TstMediaObjectHook::addText(const QString &content, double x)
{
    auto *text = new BText(x, 40, 100, 30, content);
    board->page()->addObject(text);
    return text;
}

BGroup *TstMediaObjectHook::grouped(const BObjectList &objects)
{
    Selection *frame = board->controller->selection();
    // itemGroup() takes what is selected, so anything left selected by an earlier call would end
    // up in the new group. groupOfGroup() calls this function twice in a row.
    frame->removeSelectedItems();
    for (BObject *object : objects)
        frame->addObject(object);
    board->controller->itemGroup();
    // The new group is expected at the end of the page's list. When the last object is no group,
    // the cast gives null, which the callers check.
    return dynamic_cast<BGroup *>(board->page()->objects().last());
}

BGroup *TstMediaObjectHook::groupOfGroup()
{
    // Texts are 100 wide and start at 0, 150 and 300, so they stand apart with gaps of 50.
    // Afterwards the page has one object, the outer group, holding the inner group and "c".
    BGroup *inner = grouped({addText("a", 0), addText("b", 150)});
    // When the first grouping fails, null is passed on instead of being grouped with "c".
    return inner ? grouped({inner, addText("c", 300)}) : nullptr;
}

void TstMediaObjectHook::everyRouteMarksTheGroup_data()
{
    // How the group on the page is made from the page's group of a group.
    QTest::addColumn<QString>("route");
    // "group" has no branch in the test: the group is checked just as groupOfGroup() returned it.
    QTest::newRow("grouped from the selection") << "group";
    QTest::newRow("copied and pasted") << "paste";
    QTest::newRow("cloned") << "clone";
    QTest::newRow("read back from its map") << "map";
    QTest::newRow("saved and opened again") << "file";
    QTest::newRow("ungrouping undone") << "undo";
    QTest::newRow("grouping undone and redone") << "redo";
}

void TstMediaObjectHook::everyRouteMarksTheGroup()
{
    QFETCH(QString, route);
    BGroup *made = groupOfGroup();
    QVERIFY(made);
    BPage *page = board->page();
    // Only the clone lives here. It is never put on the page, so the test has to delete it itself;
    // the other results are found on a page.
    std::unique_ptr<BObject> owned;
    BObject *result = made;
    Selection *frame = board->controller->selection();
    if (route == "paste") {
        frame->addObject(made);
        board->controller->itemCopy();
        board->controller->itemPaste();
        // The original stays, so the paste is the second object, and the check below makes sure
        // the original is not tested by mistake.
        QCOMPARE(page->objects().size(), 2);
        result = page->objects().last();
        QVERIFY(result != made);
    } else if (route == "clone") {
        owned.reset(made->clone());
        result = owned.get();
    } else if (route == "map") {
        made->clearKnownProperties();
        // The map and the id are both read before the removal, so nothing after it depends on made
        // still existing.
        const BProperties map = made->properties();
        const QString id = made->objectId();
        page->removeObject(made, true);
        // The object is rebuilt from the map alone. The same id shows that it came back as itself
        // and not as a new object.
        result = page->applyObjectProperties(map);
        QVERIFY(result);
        QCOMPARE(result->objectId(), id);
    } else if (route == "file") {
        const QString path = m_folder.filePath(QStringLiteral("groups.sorvel"));
        QVERIFY(board->manager->save(path, BDocumentManager::SorvelFormat, QString()));
        // The spy is connected before load(), so the signal is caught even if it comes before
        // load() returns.
        QSignalSpy loaded(board->manager, &BDocumentManager::fileLoaded);
        board->manager->load(path, BDocumentManager::SorvelFormat, true);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
        // The page is fetched again from the manager's document, because the pointer above was
        // taken before the load.
        page = board->manager->boardDocument()->page(0);
        QVERIFY(page);
        QCOMPARE(page->objects().size(), 1);
        result = page->objects().first();
    } else if (route == "undo") {
        frame->addObject(made);
        board->controller->itemUnGroup();
        // Ungrouping takes apart the outer level only: the inner group and "c" are left, two
        // objects.
        QCOMPARE(page->objects().size(), 2);
        board->document->undoStack()->undo();
        QCOMPARE(page->objects().size(), 1);
        result = page->objects().first();
    } else if (route == "redo") {
        // The last step is the outer grouping, so undoing it leaves the inner group and "c", and
        // redoing it gives one object again.
        board->document->undoStack()->undo();
        QCOMPARE(page->objects().size(), 2);
        board->document->undoStack()->redo();
        QCOMPARE(page->objects().size(), 1);
        result = page->objects().first();
    }
    QList<BGroup *> found;
    collectGroups(result, found);
    // The outer and the inner group. Counting them first keeps the loop below from passing on an
    // empty list.
    QCOMPARE(found.size(), 2);
    for (BGroup *group : qAsConst(found))
        QVERIFY2(group->hasChildObjects(), qPrintable(group->objectId()));
    // every member, all levels down, in the outer group's list: the inner group, its two, the third
    QCOMPARE(result->childObjects().size(), 4);
}

void TstMediaObjectHook::reachesMediaInGroupsInGroups()
{
    // Only the stop operation is given here; the second one stays empty.
    MediaObjectHook::setOperations({[this](BObject *object) { stopped.append(object); }, {}});
    auto *video = new BText(0, 0, 100, 30, QStringLiteral("video"));
    // A plain text with the type of a video is enough, since the hook goes by the object type; no
    // player is needed.
    video->setObjectType(ToolSelection::T_VIDEO_VLC);
    auto *inner = new BGroup;
    inner->addObject(video);
    inner->addObject(new BText(150, 0, 100, 30, QStringLiteral("beside")));
    BGroup outer;
    outer.addObject(inner);
    MediaObjectHook::stopVideos({&outer});
    // Reset before the comparison: a failing QCOMPARE leaves the function at once, and the lambda
    // holding this would stay installed.
    MediaObjectHook::setOperations({});
    // Exactly one call, two groups down, and none for the text beside the video.
    QCOMPARE(stopped, BObjectList{video});
}

void TstMediaObjectHook::asksNoObjectWithoutTheFlag()
{
    MediaObjectHook::setOperations(
        {[this](BObject *object) { stopped.append(object); }, [](BObject *, bool) {}});
    CountingText plain;
    CountingText *member = new CountingText;
    BGroup group;
    group.addObject(member);
    // The plain text lacks the flag and the group has it, so the walk goes into the group and
    // meets the member, which again lacks the flag.
    MediaObjectHook::stopVideos({&plain, &group});
    MediaObjectHook::keepFromPlaying(&plain);
    MediaObjectHook::setOperations({});
    // Both counters stay at zero: an object without the flag is passed over without building its
    // list, whether it stands alone or in a group.
    QCOMPARE(plain.asked, 0);
    QCOMPARE(member->asked, 0);
    QVERIFY(stopped.isEmpty());
}

QTEST_MAIN(TstMediaObjectHook)
#include "tst_mediaobjecthook.moc"
