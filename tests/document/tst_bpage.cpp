/*
 * Exercises the rules of a page that is also a graphics scene: ids, stacking, copying, selection,
 * grouping, parent lookup and the shade rectangle. The tests put texts from newText on a page
 * local to the test, change z values or groups, then compare the resulting lists by pointer, so
 * both content and order count. Only the program settings, prepared once by initTestCase, are
 * shared between tests. Collect and PageWalk are small visitors that record what a walk over a
 * page reaches.
 */
#include "documentfixture.h"

#include "document/bobjectaction.h"
#include "document/bpage.h"
#include "document/btext.h"

#include <QRegularExpression>
#include <QTest>
#include <cfloat>
#include <limits>

class TstBPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void newAndCopiedPageIds();
    void zValuesStackFromZero();
    void topLayerDoesNotCount();
    void copyRenumbersClones();
    void sortedObjectsFollowZ();
    void removeWithoutDeletionKeepsItem();
    void removingForeignObjectFails();
    void tapSelectsTheHighestHit();
    void areaListsTopLevelObjectsInSceneOrder();
    void ungroupReturnsMembersInOrder();
    void attachToParentMakesChildItem();
    void visitorSeesGroupOnce();
    void shadeStateSurvivesHiding();
};

namespace {

class Collect : public BObjectAction
{
public:
    void visit(BObject *object) override { seen.append(object); }
    BObjectList seen;
};

// Passes its own Collect to forEachObject. Nothing clears objects.seen, so the results of several
// visits pile up in one list.
class PageWalk : public BPageAction
{
public:
    void visit(BPage *page) override { forEachObject(page, objects); }
    Collect objects;
};

} // namespace

void TstBPage::newAndCopiedPageIds()
{
    // Both patterns are anchored, so the digit count tells the two kinds apart: four hex digits
    // for a new page, six for a copied one. An id passed to the constructor is kept as given.
    const QRegularExpression fresh("^page\\.[0-9a-f]{4}$");
    const QRegularExpression copied("^page\\.[0-9a-f]{6}$");
    BPage page;
    QVERIFY(fresh.match(page.pageId()).hasMatch());
    page.setPageTitle("title");
    BPage copy(page);
    QVERIFY(copied.match(copy.pageId()).hasMatch());
    QVERIFY(copy.pageTitle().isEmpty());
    QCOMPARE(BPage("given").pageId(), QStringLiteral("given"));
}

void TstBPage::zValuesStackFromZero()
{
    BPage page;
    BText *first = newText("a");
    BText *second = newText("b");
    page.addObject(first);
    page.addObject(second);
    QCOMPARE(first->zValue(), 0.0);
    QCOMPARE(second->zValue(), 1.0);
    QCOMPARE(first->pageId(), page.pageId());
    QCOMPARE(first->scene(), static_cast<QGraphicsScene *>(&page));
}

void TstBPage::topLayerDoesNotCount()
{
    BPage page;
    BText *tool = newText("tool");
    page.addObject(tool);
    // At this magnitude doubles lie much further apart than 10, so the subtraction rounds back to
    // the maximum itself. The next object still gets 0 instead of a value above the tool: such a
    // high item is left out when the next z value is chosen.
    BPage::setObjectZValue(tool, std::numeric_limits<double>::max() - 10);
    BText *next = newText("next");
    page.addObject(next);
    QCOMPARE(next->zValue(), 0.0);
}

void TstBPage::copyRenumbersClones()
{
    BPage page;
    const double zs[] = {5, 2, 9};
    for (double z : zs) {
        BText *t = newText(QString::number(z));
        page.addObject(t);
        // The z value is set after addObject, because adding assigns one by itself.
        t->setZValue(z);
    }
    // The clones keep the list order and are numbered by it, not by the old z values: 5, 2, 9
    // become 0, 1, 2, so the text "5" ends up with z 0 and "9" with 2.
    BPage copy(page);
    QCOMPARE(copy.objects().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(copy.objects().at(i)->graphicsItem()->zValue(), double(i));
        QCOMPARE(static_cast<BText *>(copy.objects().at(i))->toPlainText(), QString::number(zs[i]));
        QCOMPARE(copy.objects().at(i)->pageId(), copy.pageId());
    }
}

void TstBPage::sortedObjectsFollowZ()
{
    BPage page;
    BText *a = newText("a");
    BText *b = newText("b");
    BText *c = newText("c");
    for (BText *t : {a, b, c})
        page.addObject(t);
    a->setZValue(2);
    b->setZValue(0);
    c->setZValue(1);
    // With true the list is sorted by ascending z (b 0, c 1, a 2); with false it keeps the order
    // of adding.
    QCOMPARE(page.objects(true), (BObjectList{b, c, a}));
    QCOMPARE(page.objects(false), (BObjectList{a, b, c}));
    QCOMPARE(BPage::topmostObject({a, b, c}), static_cast<BObject *>(a));
    QCOMPARE(BPage::topmostObject({}), static_cast<BObject *>(nullptr));
}

void TstBPage::removeWithoutDeletionKeepsItem()
{
    BPage page;
    BText *t = newText("stay");
    page.addObject(t);
    // With false the object only leaves the page's list. It stays in the scene, so the caller
    // still has to take it out and delete it.
    QVERIFY(page.removeObject(t, false));
    QVERIFY(page.objects().isEmpty());
    QCOMPARE(t->scene(), static_cast<QGraphicsScene *>(&page));
    page.removeSceneItem(t);
    delete t;
}

void TstBPage::removingForeignObjectFails()
{
    BPage page;
    // This text lives on the stack and was never added. removeObject must refuse it before acting
    // on the delete flag, since deleting a stack object is undefined behaviour.
    BText outsider(QStringLiteral("outside"));
    // The expected message has to be announced before the call that prints it. If it doesn't come,
    // the test fails, so the warning itself is checked too.
    QTest::ignoreMessage(QtWarningMsg, "Error: removing object not on page.");
    QVERIFY(!page.removeObject(&outsider, true));
    QTest::ignoreMessage(QtWarningMsg, "Object not found!");
    page.takeObject(&outsider);
    QVERIFY(!page.removeObjectById("nothing", true));
}

void TstBPage::tapSelectsTheHighestHit()
{
    BPage page;
    BText *first = newText("first overlapping text");
    BText *second = newText("second overlapping text");
    page.addObject(first);
    page.addObject(second);
    // Both values have the integer part 3, so the fractions must count: 3.7 beats 3.2 although the
    // second text was added later.
    first->setZValue(3.7);
    second->setZValue(3.2);
    // A path with just a start point has no extent; it stands for a tap rather than a dragged
    // area.
    QPainterPath tap(QPointF(10, 10));
    page.selectArea(tap, Qt::IntersectsItemShape);
    QVERIFY(first->isSelected());
    QVERIFY(!second->isSelected());
}

void TstBPage::areaListsTopLevelObjectsInSceneOrder()
{
    BPage page;
    BText *left = newText("left", 0);
    BText *middle = newText("middle", 150);
    BText *right = newText("right", 300);
    BText *member = newText("member", 150);
    for (BText *t : {left, middle, right, member})
        page.addObject(t);
    BGroup *group = page.groupObjects({member});
    QPainterPath area;
    // The rectangle covers x from -10 to 260, which reaches the texts placed at 0 and 150 but not
    // the one at 300.
    area.addRect(QRectF(-10, -10, 270, 60));
    // the group's member is hit too, but only the group stands for it
    QCOMPARE(page.objectsInArea(area, Qt::IntersectsItemShape, Qt::DescendingOrder),
             (BObjectList{group, middle, left}));
    QCOMPARE(page.objectsInArea(area, Qt::IntersectsItemShape, Qt::AscendingOrder),
             (BObjectList{left, middle, group}));
    QPainterPath nowhere;
    nowhere.addRect(QRectF(2000, 2000, 10, 10));
    QVERIFY(page.objectsInArea(nowhere, Qt::IntersectsItemShape, Qt::DescendingOrder).isEmpty());
}

void TstBPage::ungroupReturnsMembersInOrder()
{
    BPage page;
    BText *a = newText("a");
    BText *b = newText("b");
    BText *c = newText("c");
    BText *other = newText("other");
    for (BText *t : {a, b, c, other})
        page.addObject(t);
    // Grouping takes the members off the top-level list and appends the group, which leaves other
    // before it. The five objects counted below are other, the group and its three members;
    // findObject sees a member only when its second argument is true.
    BGroup *group = page.groupObjects({a, b, c});
    QCOMPARE(page.objects(), (BObjectList{other, group}));
    QCOMPARE(page.allObjects(false, true).size(), 5);
    QCOMPARE(page.findObject(b->objectId(), false), static_cast<BObject *>(nullptr));
    QCOMPARE(page.findObject(b->objectId(), true), static_cast<BObject *>(b));

    // The members come back in the order they were grouped in, are appended behind other, and have
    // no parent item any more.
    const BObjectList former = page.ungroupObjects(group);
    QCOMPARE(former, (BObjectList{a, b, c}));
    QCOMPARE(page.objects(), (BObjectList{other, a, b, c}));
    QVERIFY(!a->parentItem());
}

void TstBPage::attachToParentMakesChildItem()
{
    BPage page;
    BText *parent = newText("parent");
    BText *child = newText("child");
    page.addObject(parent);
    // The parent is found by this id, so it has to be set before attaching, and the parent must
    // already be on the page. The child itself is not passed to addObject.
    child->setParentItemId(parent->objectId());
    page.attachToParentObject(child);
    QCOMPARE(child->parentItem(), static_cast<QGraphicsItem *>(parent));
    QCOMPARE(child->parentObject(), static_cast<BObject *>(parent));

    // Without a parent on the page the object becomes a top-level object.
    BText *orphan = newText("orphan");
    orphan->setParentItemId("missing");
    page.attachToParentObject(orphan);
    QVERIFY(page.objects().contains(orphan));
    QVERIFY(!orphan->parentObject());
}

void TstBPage::visitorSeesGroupOnce()
{
    PageWalk walk;
    BPage empty;
    walk.visit(&empty);
    QVERIFY(walk.objects.seen.isEmpty());

    BPage page;
    BText *a = newText("a");
    BText *b = newText("b");
    BText *c = newText("c");
    for (BText *t : {a, b, c})
        page.addObject(t);
    // a and b are now reached only through their group, so the walk reports two objects. c comes
    // first because the group was appended after it.
    BGroup *group = page.groupObjects({a, b});
    walk.visit(&page);
    QCOMPARE(walk.objects.seen, (BObjectList{c, group}));
}

void TstBPage::shadeStateSurvivesHiding()
{
    BPage page;
    QVERIFY(!page.hasShade());
    page.showShadeAt(QRect(10, 20, 300, 200));
    QVERIFY(page.hasShade());
    QCOMPARE(page.shadeRect(), QRect(10, 20, 300, 200));
    // Hiding keeps the shade: hasShade tells whether one exists, not whether it is visible. Only
    // removeShade resets it here.
    page.hideShade();
    QVERIFY(page.hasShade());
    page.removeShade();
    QVERIFY(!page.hasShade());
}

// The test class is defined in a source file, so its generated moc code must be included after the
// definition; without it the meta object is missing at link time.
QTEST_MAIN(TstBPage)
#include "tst_bpage.moc"
