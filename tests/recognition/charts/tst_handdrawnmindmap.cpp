// Mind maps drawn by hand on the board: nodes, connections from parent to child that become
// arrows, titles written over the nodes and read by the program's own handwriting engine, and the
// mind map made of each tree.
#include "chartboard.h"
#include "hersheytext.h"
#include "sketch.h"

#include "board/viewcontroller.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "objects/mindmap/bmindmap.h"
#include "objects/mindmap/mindmap.h"
#include "objects/mindmap/mindmapmanager.h"
#include "recognition/charts/annoscript.h"
#include "recognition/charts/annoscriptmindmap.h"

#include <QFile>
#include <QLineF>
#include <QTest>

namespace {

using T = ToolSelection;

// The title doubles as the key by which a child names its parent, so titles within one list must
// differ. The data rows fill the members by position, as in {"Sky", {650, 160}, "Sun"}.
struct Node
{
    QString title;
    QPointF centre;
    QString parent; // the parent's title; empty for a root
};

// A title stroke must overlap its node with some width and height: the upright and level strokes
// of the letters are written a little unsteadily.
constexpr double TitleShake = 0.3;

QPainterPath nodeStroke(const QPointF &centre)
{
    return Sketch::ellipse(centre, 60, 45);
}

// The strokes of a drawing: every node with its title written over it, then a connection from
// each parent's centre towards its child's, ending inside the child.
QList<QPainterPath> drawing(const QList<Node> &nodes)
{
    QList<QPainterPath> strokes;
    // Nodes and titles go down in a pass of their own, since a connection is refused while its
    // nodes are missing. A child may therefore stand before its parent in the list.
    for (const Node &node : nodes)
        strokes << nodeStroke(node.centre) << Sketch::written(node.title, node.centre, 1.3, TitleShake);
    for (const Node &node : nodes) {
        if (node.parent.isEmpty())
            continue;
        // A parent title that matches no node adds no stroke, and the child would then be built as
        // a root.
        for (const Node &parent : nodes) {
            if (parent.title != node.parent)
                continue;
            // The offsets are lengths turned into fractions of the line. From Tea (200, 200) to
            // Milk (200, 450) the length is 250, so the stroke runs from 0.12 to 0.9, which is y
            // 230 to 425. Centres must lie more than 55 apart, or the stroke would run backwards.
            const QLineF towards(parent.centre, node.centre);
            strokes << Sketch::line(towards.pointAt(30 / towards.length()),
                                    towards.pointAt(1 - 25 / towards.length()));
        }
    }
    return strokes;
}

// The match is exact and the first one wins, so a misread title gives null. An empty title finds a
// node without one.
BMindMap *nodeTitled(BPage *page, const QString &title)
{
    for (BObject *object : page->objects()) {
        auto *node = dynamic_cast<BMindMap *>(object);
        if (node && node->nodeData()->title == title)
            return node;
    }
    return nullptr;
}

// The titles of the nodes on the page, for a failure's message.
QString titlesOn(BPage *page)
{
    QStringList titles;
    for (BObject *object : page->objects()) {
        if (auto *node = dynamic_cast<BMindMap *>(object))
            titles << node->nodeData()->title;
    }
    return titles.join(QStringLiteral(", "));
}

// Null when another kind of recogniser is current. The tests use the result unchecked, so a mind
// map board must have been set up before.
AnnoscriptMindMap *mindMapRecogniser()
{
    return qobject_cast<AnnoscriptMindMap *>(Annoscript::instance()->currentRecognizer());
}

// A missing manager counts as no maps, which lets a test take its count before the first map
// exists.
QList<MindMap *> mapsOn(ViewController *controller)
{
    MindMapManager *manager = controller->mindMapManager();
    return manager ? manager->mindMaps() : QList<MindMap *>();
}

} // namespace

// Needed for a test data column of this type. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Node>)

class TstHandDrawnMindMap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // Qt Test pairs a slot with its _data slot by name and runs it once for each row, so the two
    // must be renamed together.
    void aDrawnTreeBecomesAMindMap_data();
    void aDrawnTreeBecomesAMindMap();
    void aConnectionBecomesAnArrow();
    void connectionsFollowTheirRules_data();
    void connectionsFollowTheirRules();
    void aCycleHasNoRoot();
    void aTitleStrokeAwayFromEveryNodeIsRefused();
    void buildingNothingMakesNothing();
};

void TstHandDrawnMindMap::initTestCase()
{
    initProgramSettings();
    // The titles are written with this font. A failure in initTestCase keeps Qt Test from running
    // the other tests, so the cause shows once, not as many misread titles.
    QVERIFY2(QFile::exists(HersheyText::fontFile()), "hershey-fonts-data is not installed");
}

void TstHandDrawnMindMap::aDrawnTreeBecomesAMindMap_data()
{
    QTest::addColumn<QList<Node>>("nodes");
    QTest::addColumn<int>("maps");
    QTest::newRow("a root with two children and a grandchild") << QList<Node>{{"Sun", {400, 300}, ""},
                                                                              {"Sky", {650, 160}, "Sun"},
                                                                              {"Sea", {150, 170}, "Sun"},
                                                                              {"Moon", {680, 460}, "Sky"}}
                                                               << 1;
    QTest::newRow("two trees make two mind maps") << QList<Node>{{"Tea", {200, 200}, ""},
                                                                 {"Milk", {200, 450}, "Tea"},
                                                                 {"Cats", {600, 200}, ""},
                                                                 {"Dogs", {600, 450}, "Cats"}}
                                                  << 2;
    // Two roots without children, so a single node is enough for a map. The empty title is also
    // what finds the first node again on the page.
    QTest::newRow("a node without title") << QList<Node>{{"", {300, 300}, ""}, {"Sun", {600, 300}, ""}} << 2;
}

void TstHandDrawnMindMap::aDrawnTreeBecomesAMindMap()
{
    QFETCH(QList<Node>, nodes);
    QFETCH(int, maps);
    ChartBoard board(T::T_ANNOSCRIPT_MIND_MAP);
    const QList<QPainterPath> strokes = drawing(nodes);
    // Checks the input itself before the recogniser sees it; the 1e-9 allows for rounding.
    for (const QPainterPath &stroke : strokes)
        QVERIFY(Sketch::longestStep(stroke) <= Sketch::MaxStep + 1e-9);
    const int kept = board.draw(strokes);
    // Compared before the count, so that a refused stroke fails with its hint and not just with a
    // number.
    QCOMPARE(board.hints(), QStringList());
    QCOMPARE(kept, strokes.size());
    // Titles and connections must not be taken for nodes: the first row draws many strokes but has
    // four nodes.
    QCOMPARE(mindMapRecogniser()->nodeStrokes().size(), nodes.size());
    const int before = mapsOn(board.board.controller).size();
    board.build();
    QCOMPARE(board.hints(), QStringList());
    BPage *page = board.board.page();
    QCOMPARE(board.strokesShown(), 0);
    // Takes the maps added by this build, which relies on new ones standing at the end of the
    // manager's list.
    const QList<MindMap *> made = mapsOn(board.board.controller).mid(before);
    QCOMPARE(made.size(), maps);
    for (const Node &node : nodes) {
        BMindMap *object = nodeTitled(page, node.title);
        QVERIFY2(object, qPrintable(node.title + QStringLiteral(" among ") + titlesOn(page)));
        const MindMapNodeData *data = object->nodeData();
        QCOMPARE(data->fillColor, QColor(153, 204, 51, 255));
        QCOMPARE(data->penColor, QColor(Qt::black));
        QCOMPARE(data->penSize, 2);
        if (node.parent.isEmpty()) {
            QVERIFY(data->parentId.isEmpty());
            // Each map is laid out about where its root was drawn.
            bool centred = false;
            // Which map belongs to which root is not assumed: one map must have both the drawn
            // centre and this node, so the check comes after the loop.
            for (MindMap *map : made)
                centred = centred || (map->centre() == node.centre && map->containsNode(object));
            QVERIFY(centred);
            continue;
        }
        BMindMap *parent = nodeTitled(page, node.parent);
        QVERIFY(parent);
        QCOMPARE(data->parentId, parent->nodeData()->id);
        // The link is kept at both ends, as the child's parentId and in the parent's connections,
        // and the two must agree.
        QVERIFY(parent->nodeData()->connections.contains(data->id));
        const Node *drawnParent = nullptr;
        for (const Node &other : nodes) {
            if (other.title == node.parent)
                drawnParent = &other;
        }
        // QLineF measures angles counter-clockwise from the right with y pointing down, so Milk,
        // straight below Tea, is at 270. Every parent named in the rows is in the list, so
        // drawnParent is set here.
        QCOMPARE(data->angle, QLineF(drawnParent->centre, node.centre).angle());
    }
    // Children in the order they were connected.
    if (BMindMap *sun = nodes.size() == 4 && maps == 1 ? nodeTitled(page, "Sun") : nullptr)
        QCOMPARE(sun->nodeData()->connections, (QStringList{nodeTitled(page, "Sky")->nodeData()->id,
                                                            nodeTitled(page, "Sea")->nodeData()->id}));
}

void TstHandDrawnMindMap::aConnectionBecomesAnArrow()
{
    ChartBoard board(T::T_ANNOSCRIPT_MIND_MAP);
    QCOMPARE(board.draw({nodeStroke({200, 300}), nodeStroke({500, 300})}), 2);
    const QPainterPath connection = Sketch::line(QPointF(230, 300), QPointF(475, 300));
    QVERIFY(board.draw(connection));
    const BPath *arrow = board.lastStroke();
    QVERIFY(arrow);
    // Two more lines from the end, 30 degrees off the stroke on either side, width + 15 long.
    const QPainterPath path = arrow->path();
    // Each added line takes two path elements, a start and a far end. The far ends are therefore
    // the last element and the third from last.
    QCOMPARE(path.elementCount(), connection.elementCount() + 4);
    const QPointF tip = path.elementAt(path.elementCount() - 1);
    const QPointF other = path.elementAt(path.elementCount() - 3);
    const QPointF end = connection.pointAtPercent(1);
    const double reach = ToolSelection::instance()->currentParams().width + 15;
    QCOMPARE(QLineF(end, tip).length(), reach);
    QCOMPARE(QLineF(end, other).length(), reach);
    // The stroke runs to the right, so both lines of the head must point back to the left of its
    // end.
    QVERIFY(tip.x() < end.x() && other.x() < end.x());
    // angleTo measures one way round, giving 60 or 300 depending on which line comes first, so
    // both orders are tried.
    QVERIFY(qAbs(QLineF(end, tip).angleTo(QLineF(end, other)) - 60) < 2 ||
            qAbs(QLineF(end, other).angleTo(QLineF(end, tip)) - 60) < 2);
}

void TstHandDrawnMindMap::connectionsFollowTheirRules_data()
{
    QTest::addColumn<QList<QLineF>>("connections"); // between the nodes at x 200, 450 and 700
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("hint");
    // From the first node to the second, with the same offsets of 30 and 25 from the centres as in
    // drawing().
    const QLineF ab(230, 300, 425, 300);
    QTest::newRow("a line into empty space")
        << QList<QLineF>{QLineF(230, 300, 320, 120)} << 0 << "Cannot find object to connect";
    QTest::newRow("back from the child to its parent")
        << QList<QLineF>{ab, QLineF(425, 305, 230, 305)} << 1 << "Connection already exists";
    // The middle node is already the child of the first, so the line from the third is turned away
    // and one stroke is kept.
    QTest::newRow("a second parent for one child")
        << QList<QLineF>{ab, QLineF(675, 300, 475, 300)} << 1 << "Node can have only one parent";
    // Both ends lie in the first node, so the stroke is kept without a hint although it connects
    // nothing.
    QTest::newRow("a stroke from a node back into it is its title")
        << QList<QLineF>{QLineF(190, 290, 220, 320)} << 1 << QString();
}

void TstHandDrawnMindMap::connectionsFollowTheirRules()
{
    QFETCH(QList<QLineF>, connections);
    QFETCH(int, kept);
    QFETCH(QString, hint);
    ChartBoard board(T::T_ANNOSCRIPT_MIND_MAP);
    QCOMPARE(board.draw({nodeStroke({200, 300}), nodeStroke({450, 300}), nodeStroke({700, 300})}), 3);
    int taken = 0;
    // Drawn one at a time, because a refusal is an expected result here and the accepted ones are
    // counted.
    for (const QLineF &line : connections)
        taken += board.draw(Sketch::line(line.p1(), line.p2())) ? 1 : 0;
    QCOMPARE(taken, kept);
    // An empty hint in the row means that no hint may appear at all; otherwise there must be
    // exactly that one.
    QCOMPARE(board.hints(), hint.isEmpty() ? QStringList() : QStringList{hint});
}

void TstHandDrawnMindMap::aCycleHasNoRoot()
{
    ChartBoard board(T::T_ANNOSCRIPT_MIND_MAP);
    QCOMPARE(board.draw({nodeStroke({200, 300}), nodeStroke({450, 300})}), 2);
    QVERIFY(board.draw(Sketch::line(QPointF(230, 300), QPointF(425, 300))));
    // Two nodes cannot form a cycle, as the way back is refused. The cycle below needs three.
    QVERIFY(!board.draw(Sketch::line(QPointF(425, 300), QPointF(230, 300))));
    // A connection before any node, on a fresh drawing.
    ChartBoard fresh(T::T_ANNOSCRIPT_MIND_MAP);
    QVERIFY(!fresh.draw(Sketch::line(QPointF(100, 100), QPointF(300, 100))));
    QCOMPARE(fresh.hints(), QStringList{"Draw base first"});
    QCOMPARE(fresh.draw({nodeStroke({200, 300}), nodeStroke({450, 300}), nodeStroke({325, 500})}), 3);
    QVERIFY(fresh.draw(Sketch::line(QPointF(230, 300), QPointF(425, 300))));
    QVERIFY(fresh.draw(Sketch::line(QPointF(440, 320), QPointF(335, 480))));
    // Closes the ring. Each line is accepted because its child had no parent yet, but now all
    // three nodes have one and none is left as root.
    QVERIFY(fresh.draw(Sketch::line(QPointF(315, 480), QPointF(210, 320))));
    const int before = mapsOn(fresh.board.controller).size();
    fresh.build();
    // Looks at the last hint, since "Draw base first" is already in the list.
    QCOMPARE(fresh.hints().last(), QStringLiteral("Cannot create MindMap without root object"));
    QCOMPARE(mapsOn(fresh.board.controller).size(), before);
    // The drawing stays for more input.
    QCOMPARE(mindMapRecogniser()->nodeStrokes().size(), 3);
}

void TstHandDrawnMindMap::aTitleStrokeAwayFromEveryNodeIsRefused()
{
    ChartBoard board(T::T_ANNOSCRIPT_MIND_MAP);
    QVERIFY(board.draw(nodeStroke({200, 300})));
    board.write({Sketch::line(QPointF(500, 500), QPointF(540, 520))});
    QCOMPARE(board.hints(), QStringList{"Cannot find object for description"});
    // ToolSelection is a single shared instance, so text entry left on would carry over into the
    // next test.
    ToolSelection::instance()->setAnnoscriptTextEditActive(false);
}

void TstHandDrawnMindMap::buildingNothingMakesNothing()
{
    ChartBoard board(T::T_ANNOSCRIPT_MIND_MAP);
    const int before = mapsOn(board.board.controller).size();
    const int steps = board.board.commandCount();
    board.build();
    QCOMPARE(mapsOn(board.board.controller).size(), before);
    // An unchanged count shows that not even an empty undo step was added.
    QCOMPARE(board.board.commandCount(), steps);
    QVERIFY(board.hints().isEmpty());
}

QTEST_MAIN(TstHandDrawnMindMap)
#include "tst_handdrawnmindmap.moc"
