// A new object goes one above the highest object of its page, after whatever changed the page's
// stacking since: objects removed, raised, lowered, grouped and ungrouped, through the page or
// through their maps (undo and the class).
#include "documentfixture.h"

#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/propertykeys.h"

#include <QTest>

#include <limits>

namespace {

// One value for each way the stack is disturbed. The data rows pair each with the z the next
// object should get, and the switch in nextObjectGoesOnTop carries it out on the objects at 0, 1
// and 2, so a new value needs both a row and a case.
enum class Change {
    Nothing,
    TopDeleted,
    TopTaken,
    LowerDeleted,
    LowerRaised,
    TopLowered,
    TopBelowThePage,
    TopToToolsLayer,
    LowerRaisedByMap,
    TopLoweredByMap,
    Grouped,
    MemberRaisedThenUngrouped,
    TopDeletedThenLowerRaised,
};

// Seventeen significant digits are enough for a finite double to come back from its text
// unchanged, so a z set through a map can be compared exactly.
QString zText(double z)
{
    return QString::number(z, 'g', 17);
}

} // namespace

// QTest keeps column values as meta types, so addColumn and QFETCH need this for Change. It has to
// stand at global scope and before their first use.
Q_DECLARE_METATYPE(Change)

class TstPageStacking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void nextObjectGoesOnTop_data();
    void nextObjectGoesOnTop();
    void manyObjectsStackInOrder();
};

void TstPageStacking::nextObjectGoesOnTop_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("expected");
    // The page holds three objects at 0, 1 and 2 before the change.
    QTest::newRow("nothing changed: above the third") << Change::Nothing << 3.0;
    QTest::newRow("the top deleted: above the second") << Change::TopDeleted << 2.0;
    QTest::newRow("the top taken off the page: above the second") << Change::TopTaken << 2.0;
    QTest::newRow("a lower one deleted: above the top still") << Change::LowerDeleted << 3.0;
    QTest::newRow("a lower one raised to 10 through the page") << Change::LowerRaised << 11.0;
    // With the objects at 0, 1 and 0.5 the second is the highest, so the next goes to 1 + 1 = 2.
    QTest::newRow("the top lowered to 0.5: above the second") << Change::TopLowered << 2.0;
    QTest::newRow("the top sent below the page: above the second") << Change::TopBelowThePage << 2.0;
    // If this z counted, the next object would land near the largest double; left out, the top is
    // the second object at 1.
    QTest::newRow("the top moved to the tools' layer, which does not count")
        << Change::TopToToolsLayer << 2.0;
    QTest::newRow("a lower one raised to 7 by its map") << Change::LowerRaisedByMap << 8.0;
    QTest::newRow("the top lowered to 0.25 by its map: above the second") << Change::TopLoweredByMap << 2.0;
    // The group of the objects at 0 and 1 goes above the third at 2, so it stands at 3 and the
    // next object at 4.
    QTest::newRow("two grouped: the group is the top at 3") << Change::Grouped << 4.0;
    QTest::newRow("a member raised to 20 in its group, then ungrouped")
        << Change::MemberRaisedThenUngrouped << 21.0;
    // The objects left stand at 1.5 and 1, and the next is exactly one above the higher, without
    // rounding to a whole number.
    QTest::newRow("the top deleted, then a lower one raised to 1.5")
        << Change::TopDeletedThenLowerRaised << 2.5;
}

void TstPageStacking::nextObjectGoesOnTop()
{
    QFETCH(Change, change);
    QFETCH(double, expected);
    BPage page;
    BText *first = addText(&page, QStringLiteral("first"));
    BText *second = addText(&page, QStringLiteral("second"), 150);
    BText *third = addText(&page, QStringLiteral("third"), 300);
    QCOMPARE(third->zValue(), 2.0);
    // The page has worked out its top once before the change.
    QCOMPARE(page.maxZValue(), 2.0);

    switch (change) {
    case Change::Nothing:
        break;
    case Change::TopDeleted:
        QVERIFY(page.removeObject(third, true));
        break;
    case Change::TopTaken:
        page.takeObject(third);
        // The page no longer owns an object taken from it, so the test deletes it.
        delete third;
        break;
    case Change::LowerDeleted:
        QVERIFY(page.removeObject(first, true));
        break;
    case Change::LowerRaised:
        // Only the object is passed, not the page, yet the page's top must follow.
        BPage::setObjectZValue(first, 10);
        break;
    case Change::TopLowered:
        BPage::setObjectZValue(third, 0.5);
        break;
    case Change::TopBelowThePage:
        BPage::setObjectZValue(third, -5);
        break;
    case Change::TopToToolsLayer:
        BPage::setObjectZValue(third, std::numeric_limits<double>::max() - 10);
        break;
    case Change::LowerRaisedByMap:
        first->setProperties({{Keys::ZValue, zText(7)}});
        break;
    case Change::TopLoweredByMap:
        third->setProperties({{Keys::ZValue, zText(0.25)}});
        break;
    case Change::Grouped:
        page.groupObjects({first, second});
        break;
    case Change::MemberRaisedThenUngrouped: {
        BGroup *group = page.groupObjects({first, second});
        QCOMPARE(group->zValue(), 3.0);
        BPage::setObjectZValue(first, 20);
        QCOMPARE(page.maxZValue(), 3.0); // a member's z is its group's business
        // Back on the page by itself, the first object keeps its 20 and becomes the top, above the
        // third at 2.
        page.ungroupObjects(group);
        break;
    }
    case Change::TopDeletedThenLowerRaised:
        QVERIFY(page.removeObject(third, true));
        BPage::setObjectZValue(first, 1.5);
        break;
    }

    BText *next = addText(&page, QStringLiteral("next"), 450);
    QCOMPARE(next->zValue(), expected);
    QCOMPARE(page.maxZValue(), expected);
}

void TstPageStacking::manyObjectsStackInOrder()
{
    // Removing every other object from the top down leaves the next one right above the rest.
    BPage page;
    BObjectList added;
    for (int i = 0; i < 50; ++i)
        added.append(addText(&page, QString::number(i)));
    // Each object's z is its index here. This removes 49, 47 and so on down to 25: the first
    // removal takes the top, the later ones take objects below 48, which stays the highest, so the
    // next object gets 49.
    for (int i = 49; i >= 25; i -= 2)
        QVERIFY(page.removeObject(added.at(i), true));
    BText *next = addText(&page, QStringLiteral("next"));
    QCOMPARE(next->zValue(), 49.0);
    BText *after = addText(&page, QStringLiteral("after"));
    QCOMPARE(after->zValue(), 50.0);
}

QTEST_MAIN(TstPageStacking)
#include "tst_pagestacking.moc"
