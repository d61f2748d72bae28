// A mind map on the board: the layout of a recognised tree around its centre, the lines from
// parents to children and where they end, folding, removing a branch, selecting the whole map,
// the registry by id, and the map's own map in undo steps and classroom updates.
#include "objects/mindmap/mindmap.h"

#include "board/selection.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "mindmapfixture.h"
#include "objects/mindmap/bmindmap.h"
#include "objects/mindmap/mindmapkeys.h"
#include "objects/mindmap/mindmapmanager.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QUndoStack>
#include <QtTest>

using MindMapFixture::Node;

namespace {

// Every node 130 x 70: the titles are short.
const QList<Node> threeLevels = {{"r0", "", 0, "Plants"},
                                 {"a1", "r0", 0, "Roots"},
                                 {"b1", "r0", 180, "Leaves"},
                                 {"a2", "a1", 90, "Water"}};

// Gives null when the page has no object of this id, and also when the object is of another class,
// because the cast then fails. The removal tests count on that null for nodes that are gone.
BMindMap *nodeOf(BPage *page, const QString &id)
{
    return dynamic_cast<BMindMap *>(page->findObject(id, false));
}

// Reads the top left corner from the translation of the transform and not from pos(), which stays
// at (0, 0) for a placed node: a root centred on (500, 300) has the translation (435, 265).
QPointF placeOf(const BMindMap *node)
{
    return QPointF(node->transform().dx(), node->transform().dy());
}

// Counts the lines among the page's own objects and does not ask the map for its arrows(), so a
// line left behind on the page, or one the map knows but never put there, shows as a difference
// between the two.
int linesOn(BPage *page)
{
    int count = 0;
    for (BObject *object : page->objects())
        count += object->objectType() == ToolSelection::T_MINDMAP_LINE ? 1 : 0;
    return count;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() before each test
// function and again before each data row. A slot ending in _data only fills the table for the
// slot of the same name without that ending.
class TstMindMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rootLiesOnTheCentre();
    void nodesLieOnTheirRays_data();
    void nodesLieOnTheirRays();
    void lineEndsOnTheSideFacingTheParent_data();
    void lineEndsOnTheSideFacingTheParent();
    void linesRunFromParentCentreAndFollowMoves();
    void recognisedMapIsOneStepUndoneAndRedone();
    void foldingHidesTheBranchAndUnfoldingShowsAll();
    void removingNodeRemovesItsBranch();
    void selectMindMapSelectsTheFirstNodesMap();
    void oneMapPerId();
    void childListIsSorted();
    void mapOfNodesOnPageRecordsNothing();
    void restoredMapHashes_data();
    void restoredMapHashes();
    void damagedTreesEndTheLayout_data();
    void damagedTreesEndTheLayout();
    void unknownLineKeyHidesTheLine();
    void mapComesBackAsItWasDrawn();
};

void TstMindMap::initTestCase()
{
    // Registered before the first signal spy, because a spy keeps the BPropertiesList argument of
    // documentUpdate as a QVariant and needs the type to be known for that.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

// The controller lives as long as the program: each board starts without the maps of the last.
void TstMindMap::init()
{
    // Runs before the test makes its board. Without it the "m1" of the previous test would still
    // be registered, and the next "m1" would be handled as a second map of the same id.
    ViewController::instanceWithParent(nullptr)->mindMapManager()->clear();
}

// A single node shows the placing without any ray. Half of 130 x 70 is (65, 35), so the corner
// lies at (500 - 65, 300 - 35) = (435, 265) on the page, while placedRects() keeps the same
// rectangle relative to the centre, at (-65, -35).
void TstMindMap::rootLiesOnTheCentre()
{
    SyncBoard board;
    MindMap *map = MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300), {{"r0", "", 0, "Sun"}});
    BMindMap *root = nodeOf(board.document->currentPage(), QStringLiteral("r0"));
    QVERIFY(root);
    QCOMPARE(root->size(), QSizeF(130, 70));
    QCOMPARE(root->transform(), QTransform::fromTranslate(435, 265));
    QCOMPARE(root->pos(), QPointF(0, 0));
    QCOMPARE(map->placedRects().value(QStringLiteral("r0")), QRectF(-65, -35, 130, 70));
    QCOMPARE(root->mindMapId(), QStringLiteral("m1"));
    QCOMPARE(board.controller->mindMapManager()->mindMap(QStringLiteral("m1")), map);
    QCOMPARE(map->pageId(), board.document->currentPage()->pageId());
}

// It is the top left corner of a node that lies on the ray, not its middle. In the first row the
// distance is 1.2 x (65 + 65) = 156, so the corner is at (156, 0) and the child's centre at (221,
// 35). Angles turn anticlockwise with 90 degrees up, although y grows downwards.
void TstMindMap::nodesLieOnTheirRays_data()
{
    QTest::addColumn<QList<Node>>("tree");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QRectF>("placed"); // relative to the centre (500, 300)
    // Every node 130 x 70; the first try lies 1.2 x (half the parent's and half the node's width)
    // from the parent's centre, each next one 0.1 x that further out.
    QTest::newRow("a child at 0 degrees hangs right of the root's centre, below its centre line")
        << threeLevels << "a1" << QRectF(156, 0, 130, 70);
    // The first try at -156 reaches right to -26 and covers part of the root, whose left edge is
    // at -65. Each step adds 0.1 x 130 = 13; after three the distance is 195 and the right edge is
    // exactly at -65. Touching counts as clear.
    QTest::newRow("a child at 180 degrees moves out until it clears the root")
        << threeLevels << "b1" << QRectF(-195, 0, 130, 70);
    // The ray starts at the centre of a1, (221, 35), and goes up by 156: x stays at 221 and y
    // becomes 35 - 156 = -121.
    QTest::newRow("a grandchild at 90 degrees goes up from its parent's centre")
        << threeLevels << "a2" << QRectF(221, -121, 130, 70);
    // Both children start at 156, but the first one already fills 156 to 286. Ten steps of 13
    // bring the second to 286, where they share an edge.
    QTest::newRow("a second child at the same angle moves out until the edges only touch")
        << QList<Node>{{"r0", "", 0, "Sun"}, {"a1", "r0", 0, "One"}, {"a2", "r0", 0, "Two"}} << "a2"
        << QRectF(286, 0, 130, 70);
    // With no parent width the distance is 1.2 x (0 + 65) = 78. The root ends at 65, so the first
    // try is already clear.
    QTest::newRow("a node whose parent has no place starts from the centre with half its width")
        << QList<Node>{{"r0", "", 0, "Sun"}, {"x1", "gone", 0, "Lost"}} << "x1" << QRectF(78, 0, 130, 70);
}

void TstMindMap::nodesLieOnTheirRays()
{
    QFETCH(QList<Node>, tree);
    QFETCH(QString, node);
    QFETCH(QRectF, placed);
    SyncBoard board;
    MindMap *map = new MindMap;
    // The id and the centre are set before the tree, because setTree() lays the nodes out at once:
    // they are looked up on the page right after it.
    map->setId(QStringLiteral("m1"));
    map->setCentre(QPointF(500, 300));
    MindMapTree records = MindMapFixture::treeOf(tree);
    // A record whose parent is not in the tree is reached only when named; name it from the root.
    const Node &last = tree.last();
    if (!last.parent.isEmpty() && !records.records.contains(last.parent))
        records.root->connections.append(last.id);
    map->setTree(records);
    BMindMap *placedNode = nodeOf(board.document->currentPage(), node);
    QVERIFY(placedNode);
    QCOMPARE(map->placedRects().value(node), placed);
    // placedRects() is relative to the centre and the transform is in page coordinates, so the
    // centre is added: (156, 0) becomes (656, 300).
    QCOMPARE(placeOf(placedNode), placed.topLeft() + QPointF(500, 300));
}

// The angle is the direction from the parent to the child, so a child to the right (0 degrees)
// takes the line at its left middle. Each limit, 30, 150, 210 and 330, belongs to the range below
// it, and the left middle covers the range across zero, from just past 330 round to 30.
void TstMindMap::lineEndsOnTheSideFacingTheParent_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("end"); // on a 100 x 40 child centred on (0, 0)
    QTest::newRow("30 degrees is still the left middle") << 30.0 << QPointF(-50, 0);
    QTest::newRow("just past 30 is the bottom middle") << 30.5 << QPointF(0, 20);
    QTest::newRow("150 degrees is still the bottom middle") << 150.0 << QPointF(0, 20);
    QTest::newRow("just past 150 is the right middle") << 150.5 << QPointF(50, 0);
    QTest::newRow("210 degrees is still the right middle") << 210.0 << QPointF(50, 0);
    QTest::newRow("just past 210 is the top middle") << 210.5 << QPointF(0, -20);
    QTest::newRow("330 degrees is still the top middle") << 330.0 << QPointF(0, -20);
    QTest::newRow("just past 330 is the left middle") << 330.5 << QPointF(-50, 0);
    QTest::newRow("0 degrees is the left middle") << 0.0 << QPointF(-50, 0);
}

void TstMindMap::lineEndsOnTheSideFacingTheParent()
{
    QFETCH(double, angle);
    QFETCH(QPointF, end);
    QCOMPARE(MindMapLines::lineEnd(angle, QPointF(0, 0), QSizeF(100, 40)), end);
}

void TstMindMap::linesRunFromParentCentreAndFollowMoves()
{
    SyncBoard board;
    MindMap *map = MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300), threeLevels);
    BPage *page = board.document->currentPage();
    QCOMPARE(linesOn(page), 3);
    BPath *line = map->arrows().value(QStringLiteral("r0:a1"));
    QVERIFY(line);
    QVERIFY(page->objects().contains(line));
    // From the root's centre (500, 300) to the left middle of the child (656..786, 300..370).
    QCOMPARE(MindMapFixture::lineStart(line), QPointF(500, 300));
    // From centre (500, 300) to centre (721, 335) the direction is about 351 degrees, past the
    // limit of 330, hence the left middle at (656, 335).
    QCOMPARE(MindMapFixture::lineEnd(line), QPointF(656, 335));
    // The nodes lie on the map's z value and the lines one below it, so a line that starts in the
    // middle of its parent is drawn underneath that node.
    QCOMPARE(line->zValue(), map->zValue() - 1.0);
    QCOMPARE(nodeOf(page, QStringLiteral("a1"))->zValue(), double(map->zValue()));

    // The frame moves the child straight up above the root: the line now ends at its bottom.
    BMindMap *child = nodeOf(page, QStringLiteral("a1"));
    board.controller->selection()->addObject(child);
    // The corner goes from (656, 300) to (435, 0), which puts the child's centre at (500, 35),
    // straight above the root's. At 90 degrees the line ends at the bottom middle, 70 below the
    // corner.
    board.controller->selection()->moveSelectedObjects(QPointF(-221, -300));
    QCOMPARE(placeOf(child), QPointF(435, 0));
    QCOMPARE(MindMapFixture::lineStart(line), QPointF(500, 300));
    QCOMPARE(MindMapFixture::lineEnd(line), QPointF(500, 70));
    // The line to the grandchild moved with its parent too: it starts at the child's new centre.
    BPath *below = map->arrows().value(QStringLiteral("a1:a2"));
    QCOMPARE(MindMapFixture::lineStart(below), QPointF(500, 35));
}

void TstMindMap::recognisedMapIsOneStepUndoneAndRedone()
{
    SyncBoard board;
    BPage *page = board.document->currentPage();
    // The spy has to exist before the map is built, since it only sees signals sent after it was
    // made.
    QSignalSpy sent(board.controller, &ViewController::documentUpdate);
    MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300), threeLevels);
    // Four nodes and three lines must arrive as a single step and a single update, otherwise one
    // undo would leave part of the map on the page.
    QCOMPARE(board.steps(), 1);
    QCOMPARE(board.document->undoStack()->text(0), ViewController::tr("Object state has changed"));
    QCOMPARE(sent.count(), 1);
    // The class gets the four nodes and the map with its nodes, never a line.
    QStringList types;
    for (const BProperties &map : sent.first().first().value<BPropertiesList>())
        types.append(map.value(QString(Keys::ObjectType)));
    QCOMPARE(types.count(QStringLiteral("T_MINDMAP_NODE")), 4);
    QCOMPARE(types.count(QStringLiteral("T_MINDMAP")), 1);
    QCOMPARE(types.count(QStringLiteral("T_MINDMAP_LINE")), 0);
    // The map is compared as text, so redo may bring back other objects as long as they describe
    // the same map.
    const QStringList built = MindMapFixture::describe(page, board.controller->mindMapManager());

    QVERIFY(board.document->undo());
    QVERIFY(page->objects().isEmpty());
    QVERIFY(board.document->redo());
    QCOMPARE(MindMapFixture::describe(page, board.controller->mindMapManager()), built);
    // A second undo checks that the objects put back by redo are taken away too, and not only
    // those the tree made first.
    QVERIFY(board.document->undo());
    QVERIFY(page->objects().isEmpty());
}

void TstMindMap::foldingHidesTheBranchAndUnfoldingShowsAll()
{
    SyncBoard board;
    MindMap *map = MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300), threeLevels);
    BPage *page = board.document->currentPage();
    BMindMap *root = nodeOf(page, QStringLiteral("r0"));
    BMindMap *child = nodeOf(page, QStringLiteral("a1"));
    BMindMap *grandchild = nodeOf(page, QStringLiteral("a2"));
    BPath *toChild = map->arrows().value(QStringLiteral("r0:a1"));
    BPath *toGrandchild = map->arrows().value(QStringLiteral("a1:a2"));
    const int steps = board.steps();

    // Each tap flips the node between folded and unfolded. The order matters: folding a1 before
    // the root gives a node whose own folded state has to outlast the unfolding of the root.
    child->notifyTapped(); // the child's own branch folds first
    QVERIFY(!child->isExpanded());
    QVERIFY(!grandchild->isVisible());
    QVERIFY(!toGrandchild->isVisible());
    QVERIFY(child->isVisible());

    root->notifyTapped();
    QVERIFY(!root->isExpanded());
    QVERIFY(root->isVisible());
    for (const QString &id : {"a1", "b1", "a2"})
        QVERIFY2(!nodeOf(page, id)->isVisible(), qPrintable(id));
    QVERIFY(!toChild->isVisible());

    root->notifyTapped();
    QVERIFY(root->isExpanded());
    // Every descendant shows again, also below the child that is still folded.
    for (const QString &id : {"a1", "b1", "a2"})
        QVERIFY2(nodeOf(page, id)->isVisible(), qPrintable(id));
    QVERIFY(toChild->isVisible());
    QVERIFY(toGrandchild->isVisible());
    // a1 still says it is folded while its branch shows, so isExpanded() alone does not tell
    // whether the nodes below are visible.
    QVERIFY(!child->isExpanded());
    // Folding is a view of the map, no change of the document.
    QCOMPARE(board.steps(), steps);
}

void TstMindMap::removingNodeRemovesItsBranch()
{
    SyncBoard board;
    MindMap *map = MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300), threeLevels);
    BPage *page = board.document->currentPage();
    const QStringList built = MindMapFixture::describe(page, board.controller->mindMapManager());
    BMindMap *child = nodeOf(page, QStringLiteral("a1"));
    // Only a1 is selected. Its child a2 has to go with it, although nothing in the frame names a2.
    board.controller->selection()->addObject(child);
    board.controller->itemDelete();
    QVERIFY(!nodeOf(page, QStringLiteral("a1")));
    QVERIFY(!nodeOf(page, QStringLiteral("a2")));
    QVERIFY(nodeOf(page, QStringLiteral("r0")));
    QVERIFY(nodeOf(page, QStringLiteral("b1")));
    // Of the three lines, r0:a1 and a1:a2 go with their nodes and r0:b1 is left. The map has to
    // drop the two keys as well, or arrows() would still offer lines that are no longer on the
    // page.
    QCOMPARE(linesOn(page), 1);
    QCOMPARE(map->arrows().keys(), QStringList{QStringLiteral("r0:b1")});
    QCOMPARE(map->nodes().size(), 2);
    // One step brings the whole branch back, with its lines.
    QCOMPARE(board.steps(), 2);
    QVERIFY(board.document->undo());
    QCOMPARE(MindMapFixture::describe(page, board.controller->mindMapManager()), built);
    QVERIFY(board.document->redo());
    QVERIFY(!nodeOf(page, QStringLiteral("a2")));
    QCOMPARE(linesOn(page), 1);
}

void TstMindMap::selectMindMapSelectsTheFirstNodesMap()
{
    SyncBoard board;
    MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(300, 300), threeLevels);
    MindMapFixture::buildMap(QStringLiteral("m2"), QPointF(300, 900),
                             {{"s0", "", 0, "Stars"}, {"s1", "s0", 0, "Sun"}});
    BPage *page = board.document->currentPage();
    Selection *frame = board.controller->selection();
    frame->addObject(nodeOf(page, QStringLiteral("a2")));
    frame->addObject(nodeOf(page, QStringLiteral("s1")));
    // The frame holds a2 of the first map and then s1 of the second. The node added first decides:
    // all four nodes of "m1" end up selected and s1 drops out.
    board.controller->selectMindMap();
    QStringList selected;
    for (BObject *object : frame->selectedObjects())
        selected.append(object->objectId());
    selected.sort();
    QCOMPARE(selected, (QStringList{"a1", "a2", "b1", "r0"}));
}

void TstMindMap::oneMapPerId()
{
    SyncBoard board;
    MindMap *first = MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300), threeLevels);
    MindMapManager *manager = board.controller->mindMapManager();
    BPage *page = board.document->currentPage();
    BMindMap *root = nodeOf(page, QStringLiteral("r0"));
    // A QPointer turns null when its object is destroyed, so the deletion can be watched without
    // touching the freed map.
    QPointer<MindMap> older(first);
    auto *second = new MindMap;
    second->setId(QStringLiteral("m1"));
    // The warning has to be announced before the call that prints it, and the test fails if it
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, "MindMapManager: a second map for \"m1\" replaces the first");
    manager->addMindMap(second);
    QCOMPARE(manager->mindMap(QStringLiteral("m1")), second);
    // The older map no longer drives the nodes: it is gone once the event loop comes round.
    QCOMPARE(manager->mindMapContaining(root), nullptr);
    // QTRY_VERIFY runs the event loop while it waits, which a deferred deletion needs; a plain
    // QVERIFY would look too early.
    QTRY_VERIFY(!older);
    QCOMPARE(manager->mindMaps(), QList<MindMap *>{second});
    // The nodes are still there and can be removed once.
    board.controller->selection()->addObject(root);
    board.controller->itemDelete();
    QVERIFY(!nodeOf(page, QStringLiteral("r0")));
}

void TstMindMap::childListIsSorted()
{
    SyncBoard board;
    MindMap *map =
        MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300),
                                 {{"zz", "", 0, "Root"}, {"mm", "zz", 0, "M"}, {"aa", "zz", 90, "A"}});
    const BPropertiesList list = map->properties();
    QCOMPARE(list.size(), 1);
    // The ids were given as zz, mm, aa, so this order can only come from sorting. The root is
    // listed among them.
    QCOMPARE(list.first().value(QString(MindMapKeys::Children)), QStringLiteral("aa;mm;zz"));
    QCOMPARE(list.first().value(QString(Keys::ObjectType)), QStringLiteral("T_MINDMAP"));
    QCOMPARE(list.first().value(QString(Keys::ObjectId)), QStringLiteral("m1"));
    QVERIFY(!map->propertyHash().contains(QString(MindMapKeys::Children)));
    MindMap empty;
    // A map without nodes still gives one record, with an empty child list; first() relies on that
    // entry.
    QCOMPARE(empty.properties().first().value(QString(MindMapKeys::Children)), QString());
}

void TstMindMap::mapOfNodesOnPageRecordsNothing()
{
    SyncBoard board;
    MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300),
                             {{"r0", "", 0, "Sun"}, {"a1", "r0", 0, "A"}, {"b1", "r0", 90, "B"}});
    BPage *page = board.document->currentPage();
    // Without the registry's map and the lines, as a file brings the nodes back.
    board.controller->mindMapManager()->clear();
    // The lines are gathered first and removed afterwards, so no removal happens inside the loop
    // over the page's objects.
    BObjectList lines;
    for (BObject *object : page->objects()) {
        if (object->objectType() == ToolSelection::T_MINDMAP_LINE)
            lines.append(object);
    }
    for (BObject *line : lines)
        page->removeObject(line, true);
    QCOMPARE(linesOn(page), 0);
    const int steps = board.steps();
    // createMindMap() takes up the nodes of this map id that are already on the page and makes
    // their missing lines: three nodes give two lines, one for each child. It must add no step, or
    // merely opening a file would leave something to undo.
    MindMap *map = board.controller->createMindMap(QStringLiteral("m1"), QString());
    QVERIFY(map);
    QCOMPARE(board.steps(), steps);
    QCOMPARE(linesOn(page), 2);
    QCOMPARE(map->nodes().size(), 3);
    for (BPath *line : map->arrows()) {
        QVERIFY(page->objects().contains(line));
        QCOMPARE(line->zValue(), map->zValue() - 1.0);
    }
    QCOMPARE(nodeOf(page, QStringLiteral("a1"))->zValue(), double(map->zValue()));
    QCOMPARE(board.controller->mindMapManager()->mindMap(QStringLiteral("m1")), map);
}

// Each row hands one record to a board that already has "m1" with two lines. The lines counted are
// those of the whole page, also for "m7", which has no nodes and so adds none: a 2 means that "m1"
// was left alone.
void TstMindMap::restoredMapHashes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("lines");       // on the page afterwards
    QTest::addColumn<bool>("registered"); // a map of the id afterwards
    QTest::newRow("a removal takes the lines and keeps the map") << "T_MINDMAP"
                                                                 << "m1" << true << 0 << true;
    QTest::newRow("a removal without the type is no mind map's") << ""
                                                                 << "m1" << true << 2 << true;
    QTest::newRow("a map of an unknown id is made on its page first") << "T_MINDMAP"
                                                                      << "m7" << false << 2 << true;
    QTest::newRow("another type is skipped") << "T_PEN_PEN"
                                             << "m7" << false << 2 << false;
}

void TstMindMap::restoredMapHashes()
{
    QFETCH(QString, type);
    QFETCH(QString, id);
    QFETCH(bool, deleted);
    QFETCH(int, lines);
    QFETCH(bool, registered);
    SyncBoard board;
    MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300),
                             {{"r0", "", 0, "Sun"}, {"a1", "r0", 0, "A"}, {"b1", "r0", 90, "B"}});
    BPage *page = board.document->currentPage();
    BProperties hash;
    if (!type.isEmpty())
        hash.insert(QString(Keys::ObjectType), type);
    hash.insert(QString(Keys::ObjectId), id);
    hash.insert(QString(Keys::PageId), page->pageId());
    if (deleted)
        hash.insert(QString(Keys::DeleteObject), QStringLiteral("1"));
    board.controller->restoreMindMaps({hash});
    QCOMPARE(linesOn(page), lines);
    QCOMPARE(board.controller->mindMapManager()->mindMap(id) != nullptr, registered);
    if (!deleted)
        return;
    // The map that dropped its lines makes them again from the next map of its id.
    hash.remove(QString(Keys::DeleteObject));
    hash.insert(QString(Keys::ObjectType), QStringLiteral("T_MINDMAP"));
    // In the first row this brings the lines from 0 back to 2. In the row without a type they were
    // never gone, and this record must not double them.
    board.controller->restoreMindMaps({hash});
    QCOMPARE(linesOn(page), 2);
}

// The root's child list is set by hand to name a child twice, one without a record, or the root
// itself. Two nodes must come out each time, r0 and a1. The last case would go round without end
// in a walk that forgot which nodes it had made.
void TstMindMap::damagedTreesEndTheLayout_data()
{
    QTest::addColumn<QStringList>("rootChildren");
    QTest::addColumn<int>("nodes");
    QTest::newRow("a child named twice is made once") << QStringList{"a1", "a1"} << 2;
    QTest::newRow("a child without a record is skipped") << QStringList{"a1", "nobody"} << 2;
    QTest::newRow("the root named as its own child is made once") << QStringList{"r0", "a1"} << 2;
}

void TstMindMap::damagedTreesEndTheLayout()
{
    QFETCH(QStringList, rootChildren);
    QFETCH(int, nodes);
    SyncBoard board;
    auto *map = new MindMap;
    map->setId(QStringLiteral("m1"));
    MindMapTree tree = MindMapFixture::treeOf({{"r0", "", 0, "Sun"}, {"a1", "r0", 0, "A"}});
    tree.root->connections = rootChildren;
    map->setTree(tree);
    QCOMPARE(map->nodes().size(), nodes);
    // The page is counted as well, because a node made twice under one id could pass as a single
    // entry of nodes() and still leave two objects on the page.
    QCOMPARE(board.document->currentPage()->objects().size() - linesOn(board.document->currentPage()), nodes);
}

void TstMindMap::unknownLineKeyHidesTheLine()
{
    SyncBoard board;
    MindMap *map = MindMapFixture::buildMap(QStringLiteral("m1"), QPointF(500, 300), {{"r0", "", 0, "Sun"}});
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Cannot find objects for arrow")));
    // The key names a child the map does not have. A line is still made for it and put on the
    // page, only hidden, so an entry in arrows() is no proof of a visible line.
    map->updateArrowGeometry(QStringLiteral("r0:ghost"));
    BPath *line = map->arrows().value(QStringLiteral("r0:ghost"));
    QVERIFY(line);
    QVERIFY(!line->isVisible());
    QVERIFY(board.document->currentPage()->objects().contains(line));
}

namespace {

// The picture and the drawn part of the page are both 1000 x 700, so nothing is scaled and two
// pictures can be compared pixel by pixel. The three-level map fits inside: it spans 305 to 851
// across and 179 to 370 down.
QImage pictureOf(BPage *page)
{
    QImage picture(1000, 700, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels; without the fill, two pictures of the same page could
    // differ where nothing is painted.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    page->render(&painter, QRectF(0, 0, 1000, 700), QRectF(0, 0, 1000, 700));
    return picture;
}

ToolSelection::ToolParams toolWith(const QColor &color, int width, const QColor &fill)
{
    ToolSelection::ToolParams params;
    params.color = color;
    params.width = width;
    params.fillColor = fill;
    return params;
}

} // namespace

// A map built with the default text font (a family, no size) and whatever tool was current, saved
// as its nodes' maps and built again from them under another tool: the same picture. The titles
// once followed the view's font size and the lines the tool of the moment.
void TstMindMap::mapComesBackAsItWasDrawn()
{
    const QFont programFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 16));
    SyncBoard board;
    BPage *page = board.document->currentPage();
    ToolSelection *tools = ToolSelection::instance();
    const ToolSelection::ToolParams saved = tools->currentParams();
    tools->setCurrentParams(toolWith(QColor(255, 0, 0, 90), 9, Qt::yellow), false);
    MindMapTree tree = MindMapFixture::treeOf(threeLevels);
    for (const MindMapNodeRecord &record : qAsConst(tree.records))
        record->font = QFont(QStringLiteral("Arial"));
    auto *built = new MindMap;
    built->setId(QStringLiteral("m1"));
    built->setCentre(QPointF(500, 300));
    built->setTree(tree);
    const QImage drawn = pictureOf(page);

    BPropertiesList stored;
    BObjectList everything = page->objects();
    for (BObject *object : everything) {
        if (dynamic_cast<BMindMap *>(object)) {
            object->clearKnownProperties();
            stored.append(object->properties());
        }
    }
    QCOMPARE(stored.size(), 4);
    for (const BProperties &map : stored)
        QCOMPARE(map.value(QString(MindMapKeys::PenSize)), QStringLiteral("2"));
    // The lines go too, and the registry is emptied after them, so nothing of the first map can
    // slip into the second picture.
    for (BObject *object : everything)
        page->removeObject(object, true);
    board.controller->mindMapManager()->clear();

    // Neither this tool, blue and 1 wide, nor the earlier translucent red, 9 wide, matches the
    // black pen of width 2 expected below, so a line that borrowed from either tool would be
    // noticed.
    tools->setCurrentParams(toolWith(QColor(0, 0, 255), 1, QColor()), false);
    // The nodes have to be on the page before createMindMap() is called, because it builds the map
    // from them; the lines were not stored and are made anew.
    for (const BProperties &map : stored)
        page->applyObjectProperties(map);
    MindMap *again = board.controller->createMindMap(QStringLiteral("m1"), QString());
    QVERIFY(again);
    QCOMPARE(again->arrows().size(), 3);
    for (BPath *line : again->arrows()) {
        QCOMPARE(line->pen().color(), QColor(Qt::black));
        QCOMPARE(line->pen().width(), 2);
    }
    const QImage back = pictureOf(page);
    // Tool and font belong to the whole program. They are put back before the comparison, since a
    // failed QVERIFY leaves the function at once.
    tools->setCurrentParams(saved, false);
    QApplication::setFont(programFont);
    QVERIFY(drawn == back);
}

QTEST_MAIN(TstMindMap)
#include "tst_mindmap.moc"
