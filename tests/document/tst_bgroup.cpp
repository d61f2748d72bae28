/*
 * Checks how a group handles its members: numbering them, describing them in one flat property
 * map, being rebuilt from that map, cloning, and letting a member go. A member's properties carry
 * the prefix Sub, its number and an underscore, and a nested group adds one prefix per level. Full
 * maps are compared only after clearKnownProperties(), since a group otherwise reports just what
 * changed since the last call. Members become child items of the group and are not selectable
 * while they belong to it.
 */
#include "documentfixture.h"

#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/btext.h"

#include <QTest>

class TstBGroup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void membersAreNumberedByZ();
    void unchangedGroupReportsOnlyMemberIdentity();
    void splitMemberProperties();
    void mapRebuildsTheSameGroup();
    void nestedGroupsCarryTwoPrefixes();
    void cloneClonesEveryMember();
    void takeMemberKeepsScenePosition();
    void penReachesEveryMember();
    void hyperlinkOfTheUpperMember();
    void placeholderCloneKeepsTransform();
};

namespace {

// The z value matters most here, as groups number and clone their members by it.
BText *textAt(double x, double z, const QString &content)
{
    BText *text = newText(content, x);
    text->setZValue(z);
    return text;
}

} // namespace

void TstBGroup::membersAreNumberedByZ()
{
    BGroup group;
    BText *five = textAt(0, 5, "five");
    BText *one = textAt(0, 1, "one");
    BText *three = textAt(0, 3, "three");
    // Added in the order 5, 1, 3, so numbering by order of insertion would give other ids than
    // numbering by z.
    group.addObject(five);
    group.addObject(one);
    group.addObject(three);
    const BProperties map = group.properties();
    QCOMPARE(map.value("Sub0_objectId"), one->objectId());
    QCOMPARE(map.value("Sub1_objectId"), three->objectId());
    QCOMPARE(map.value("Sub2_objectId"), five->objectId());
    QCOMPARE(map.value("objectType"), QStringLiteral("T_GROUP"));
    QVERIFY(!five->graphicsItem()->flags().testFlag(QGraphicsItem::ItemIsSelectable));
    QCOMPARE(five->graphicsItem()->parentItem(), static_cast<QGraphicsItem *>(&group));
}

void TstBGroup::unchangedGroupReportsOnlyMemberIdentity()
{
    BGroup group;
    group.addObject(textAt(0, 0, "a"));
    // Called for its side effect: the group remembers what it has reported, and the next call
    // leaves out what is unchanged.
    group.properties();
    QTest::qWait(2);
    const BProperties second = group.properties();
    // Id, type and page are repeated even without a change, so a receiver can tell which member an
    // entry belongs to.
    QVERIFY(second.contains("Sub0_objectId"));
    QVERIFY(second.contains("Sub0_objectType"));
    QVERIFY(second.contains("Sub0_pageId"));
    QVERIFY(!second.contains("Sub0_htmlText"));
    QVERIFY(!second.contains("Sub0_pen"));
}

void TstBGroup::splitMemberProperties()
{
    // Sub10_zValue goes to member 10 as zValue, and pen, having no prefix, belongs to no member.
    // Sub2_Sub0_pen loses its outer prefix only, so member 2 can split the rest itself. Subway has
    // no number and ends up in member 0 as way.
    const BProperties map{{"Sub0_pen", "p"}, {"Sub0_objectId", "m0"},     {"Sub10_zValue", "4"},
                          {"pen", "x"},      {"Sub2_Sub0_pen", "nested"}, {"Subway", "odd"}};
    const QMap<unsigned, BProperties> members = BGroup::splitMemberProperties(map);
    // The keys are numbers, so 2 comes before 10; sorted as text they would be the other way
    // round.
    QCOMPARE(members.keys(), (QList<unsigned>{0, 2, 10}));
    QCOMPARE(members.value(0).value("pen"), QStringLiteral("p"));
    QCOMPARE(members.value(0).value("objectId"), QStringLiteral("m0"));
    QCOMPARE(members.value(0).value("way"), QStringLiteral("odd"));
    QCOMPARE(members.value(10), (BProperties{{"zValue", "4"}}));
    QCOMPARE(members.value(2), (BProperties{{"Sub0_pen", "nested"}}));
}

void TstBGroup::mapRebuildsTheSameGroup()
{
    BPage source;
    BText *a = textAt(10, 0, "first member");
    BText *b = textAt(200, 0, "second member");
    source.addObject(a);
    source.addObject(b);
    BGroup *group = source.groupObjects({a, b});
    group->setTransform(QTransform::fromTranslate(30, 40));
    group->clearKnownProperties();
    // Timestamps are taken out because they may differ between the original and the copy.
    const BProperties map = withoutTimestamps(group->properties());

    // Given the id of the source page, so that the page ids in both maps can be equal.
    BPage target(source.pageId());
    BObject *rebuilt = target.applyObjectProperties(map);
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->objectType(), 778);
    // The members count as part of the group and not as objects of the page.
    QCOMPARE(target.objects().size(), 1);
    auto *copy = static_cast<BGroup *>(rebuilt);
    QCOMPARE(copy->memberList().size(), 2);
    copy->clearKnownProperties();
    QCOMPARE(withoutTimestamps(copy->properties()), map);
    QCOMPARE(copy->memberList().at(0)->graphicsItem()->sceneTransform(), a->graphicsItem()->sceneTransform());
}

void TstBGroup::nestedGroupsCarryTwoPrefixes()
{
    BPage page;
    BText *inner1 = textAt(0, 0, "inner one");
    BText *inner2 = textAt(0, 0, "inner two");
    BText *outer = textAt(0, 0, "outer");
    page.addObject(inner1);
    page.addObject(inner2);
    page.addObject(outer);
    BGroup *inner = page.groupObjects({inner1, inner2});
    BGroup *top = page.groupObjects({outer, inner});
    top->clearKnownProperties();
    const BProperties map = withoutTimestamps(top->properties());
    QVERIFY(map.contains("Sub1_Sub0_htmlText"));

    BPage target(page.pageId());
    auto *copy = static_cast<BGroup *>(target.applyObjectProperties(map));
    QVERIFY(copy);
    // members() goes down into nested groups: the outer text, the inner group and its two texts
    // make 4. memberList() in the test above gives the direct members.
    QCOMPARE(copy->members().size(), 4);
    QVERIFY(copy->findMember(inner2->objectId()));
    copy->clearKnownProperties();
    QCOMPARE(withoutTimestamps(copy->properties()), map);
}

void TstBGroup::cloneClonesEveryMember()
{
    BGroup group;
    group.addObject(textAt(0, 2, "b"));
    group.addObject(textAt(0, 1, "a"));
    QScopedPointer<BObject> clone(group.clone());
    auto *copy = static_cast<BGroup *>(clone.data());
    QCOMPARE(copy->memberList().size(), 2);
    for (BObject *member : copy->memberList()) {
        // The copied members must hang on the copy; left on the original, they would move with it
        // and be deleted with it.
        QCOMPARE(member->graphicsItem()->parentItem(), static_cast<QGraphicsItem *>(copy));
        QVERIFY(!member->graphicsItem()->flags().testFlag(QGraphicsItem::ItemIsSelectable));
    }
    // Cloned in ascending z order.
    QCOMPARE(static_cast<BText *>(copy->memberList().at(0))->toPlainText(), QStringLiteral("a"));
}

void TstBGroup::takeMemberKeepsScenePosition()
{
    BGroup group;
    BText *member = textAt(10, 0, "m");
    group.addObject(member);
    group.setTransform(QTransform().translate(50, 60).rotate(30));
    // Taken while the member is in a moved and rotated group. Once outside, its own transform has
    // to include the group's, or it would jump on the page.
    const QTransform before = member->sceneTransform();
    BObject *taken = group.takeMember(0);
    QCOMPARE(taken, static_cast<BObject *>(member));
    QCOMPARE(member->sceneTransform(), before);
    QVERIFY(!member->parentItem());
    QVERIFY(member->flags().testFlag(QGraphicsItem::ItemIsSelectable));
    // A taken member has no parent item any more, so the caller owns it.
    delete taken;
}

void TstBGroup::penReachesEveryMember()
{
    BGroup group;
    // Never deleted here: the group becomes their parent item, and a graphics item deletes its
    // children.
    auto *a = new CountingObject;
    auto *b = new CountingObject;
    group.addObject(a);
    group.addObject(b);
    group.setPenColor(Qt::red);
    QCOMPARE(a->pen().color(), QColor(Qt::red));
    QCOMPARE(b->pen().color(), QColor(Qt::red));
    group.setBrush(QBrush(Qt::blue));
    QCOMPARE(a->brush(), QBrush(Qt::blue));
}

void TstBGroup::hyperlinkOfTheUpperMember()
{
    BGroup group;
    BText *lower = textAt(0, 1, "lower");
    BText *upper = textAt(0, 2, "upper");
    BText *hidden = textAt(0, -1, "negative");
    lower->setHyperlink("pidx://1");
    upper->setHyperlink("pidx://2");
    hidden->setHyperlink("pidx://3");
    // The topmost text is added second, so neither the first nor the last member added gives the
    // right link by chance.
    group.addObject(hidden);
    group.addObject(upper);
    group.addObject(lower);
    QCOMPARE(group.hyperlinkAt(QPointF(5, 5)), QStringLiteral("pidx://2"));
    // No member lies under this point, so the answer is empty and not the link of some member.
    QCOMPARE(group.hyperlinkAt(QPointF(5000, 5)), QString());
    group.setHyperlink("own");
    // A link set on the group itself wins over those of its members.
    QCOMPARE(group.hyperlinkAt(QPointF(5, 5)), QStringLiteral("own"));
}

void TstBGroup::placeholderCloneKeepsTransform()
{
    BEmptyObject source;
    source.setTransform(QTransform::fromTranslate(3, 4));
    QScopedPointer<BObject> clone(source.clone());
    QCOMPARE(clone->graphicsItem()->transform(), QTransform::fromTranslate(3, 4));
}

QTEST_MAIN(TstBGroup)
#include "tst_bgroup.moc"
