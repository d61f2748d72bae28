// Grouping and ungrouping the selection on the main board: one undo step and one classroom
// update each, built from the objects' maps.
#include "boardfixture.h"

#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/propertykeys.h"

#include <QGraphicsItem>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

// Drives the controller through grouping and ungrouping and compares what the page, the undo stack
// and the documentUpdate signal each hold afterwards. init() gives every test a new Board, so
// commands and updates count from zero. A test makes its texts with addText() and puts the wanted
// objects into the selection with select(). Where updates are counted, it attaches the signal spy
// only after that, so that the spy sees the controller call alone. command() then reads a recorded
// step back, whose maps can be held against those sent.
class TstGrouping : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void groupingIsOneStepCarryingTheMembers();
    void emptySelectionMakesNoGroup();
    void ungroupingIsOneStepPerGroup();
    void membersKeepTheirPlaceOnThePage();

private:
    BText *addText(const QString &content, double x, double z);
    void select(const BObjectList &objects);
    const BObjectListUndo *command(int index) const;

    Board *board = nullptr;
};

void TstGrouping::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariants, which needs their type registered under the
    // name the signal uses. The tests read the lists back with value<BPropertiesList>().
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstGrouping::init()
{
    board = new Board;
}

void TstGrouping::cleanup()
{
    delete board;
    board = nullptr;
}

BText *TstGrouping::addText(const QString &content, double x, double z)
{
    auto *text = new BText(x, 40, 100, 30, content);
    board->page()->addObject(text);
    // Set after the text has joined the page, so the caller's number stands whatever addObject()
    // chose. It also comes before the two calls below, so the z value belongs to the recorded
    // state and is not reported later as a change.
    text->setZValue(z);
    // As if its creation had been recorded: later changes are reported against this state.
    text->properties(0);
    text->takeChangedProperties();
    return text;
}

// Replaces the selection instead of adding to it: the frame is emptied first, so objects from an
// earlier call do not stay in it.
void TstGrouping::select(const BObjectList &objects)
{
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    for (BObject *object : objects)
        frame->addObject(object);
    // Catches an object the frame did not take. A failing QCOMPARE returns from this helper only:
    // the test is marked as failed but its next lines still run.
    QCOMPARE(frame->selectedObjects().size(), objects.size());
}

// The cast is unchecked, and QUndoStack gives a null pointer for an index out of range. The tests
// therefore compare commandCount() before they use the result.
const BObjectListUndo *TstGrouping::command(int index) const
{
    return static_cast<const BObjectListUndo *>(board->document->undoStack()->command(index));
}

void TstGrouping::groupingIsOneStepCarryingTheMembers()
{
    // The z values 0, 1 and 2 lead to the group's expected z value: 2 + 1 = 3.
    BText *a = addText("a", 0, 0);
    BText *b = addText("b", 150, 1);
    BText *c = addText("c", 300, 2);
    // Later checks go by these ids and not by the three pointers, so they hold even if undo brings
    // back other objects with the same ids.
    const QStringList ids{a->objectId(), b->objectId(), c->objectId()};
    select({a, b, c});
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    board->controller->itemGroup();

    BPage *page = board->page();
    QCOMPARE(page->objects().size(), 1);
    auto *group = dynamic_cast<BGroup *>(page->objects().first());
    QVERIFY(group);
    // One above the highest object the page had before its members left it.
    QCOMPARE(group->zValue(), 3.0);
    QCOMPARE(group->memberList().size(), 3);
    QCOMPARE(board->controller->selection()->selectedObjects(), (BObjectList{group}));

    QCOMPARE(board->commandCount(), 1);
    QCOMPARE(command(0)->text(), QStringLiteral("Group created"));
    QCOMPARE(updates.size(), 1);
    const BPropertiesList sent = updates.first().at(0).value<BPropertiesList>();
    // One map creates the group and three delete the loose members: 1 + 3 = 4. The members'
    // content travels inside the first map under numbered prefixes. For n = 1, Sub1_objectId must
    // be the id of b, and map 2 must delete b from the page.
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent.at(0).value(Keys::ObjectType), QStringLiteral("T_GROUP"));
    QCOMPARE(sent.at(0).value(Keys::ObjectId), group->objectId());
    for (int n = 0; n < 3; ++n) {
        const QString prefix = QStringLiteral("Sub%1_").arg(n);
        QCOMPARE(sent.at(0).value(prefix + "objectId"), ids.at(n));
        QVERIFY(sent.at(0).contains(prefix + "htmlText"));
        QCOMPARE(sent.at(n + 1), BObject::deleteObjectProperties(ids.at(n), page->pageId()));
    }
    // What was sent and what a redo replays must be the same list, or the classroom and the board
    // would differ after a redo.
    QCOMPARE(command(0)->redoProperties(), sent);

    board->document->undoStack()->undo();
    QCOMPARE(page->objects().size(), 3);
    QStringList back;
    for (BObject *object : page->objects(true)) {
        QVERIFY(!dynamic_cast<BGroup *>(object));
        // Restored members must be selectable by themselves again, not only through a group.
        QVERIFY(object->graphicsItem()->flags().testFlag(QGraphicsItem::ItemIsSelectable));
        back.append(object->objectId());
    }
    // Compares the order as well as the ids, so a change in the order of the restored objects
    // fails here.
    QCOMPARE(back, ids);
    QVERIFY(static_cast<BText *>(page->findObject(ids.at(1)))->toPlainText().contains("b"));

    board->document->undoStack()->redo();
    QCOMPARE(page->objects().size(), 1);
    // The group is fetched from the page again, because the pointer from before the undo may no
    // longer be the group shown.
    QCOMPARE(static_cast<BGroup *>(page->objects().first())->memberList().size(), 3);
}

void TstGrouping::emptySelectionMakesNoGroup()
{
    // The page holds an object that is not selected, so the test also shows that grouping does not
    // fall back on everything on the page.
    addText("alone", 0, 0);
    board->controller->selection()->removeSelectedItems();
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    board->controller->itemGroup();

    QCOMPARE(board->page()->objects().size(), 1);
    QVERIFY(!dynamic_cast<BGroup *>(board->page()->objects().first()));
    QCOMPARE(board->commandCount(), 0);
    QCOMPARE(updates.size(), 0);
}

void TstGrouping::ungroupingIsOneStepPerGroup()
{
    BPage *page = board->page();
    // Grouping through the page and not the controller records no step, which is why only the two
    // ungroupings are counted below. The braces evaluate their texts from left to right, so "a" is
    // added before "b".
    BGroup *first = page->groupObjects({addText("a", 0, 0), addText("b", 150, 1)});
    BGroup *second = page->groupObjects({addText("c", 300, 2), addText("d", 450, 3)});
    BText *loose = addText("e", 600, 4);
    const QString firstId = first->objectId();
    const QString secondId = second->objectId();
    // The loose text stands between the groups: it must be passed over without a step of its own
    // and without stopping the second group from being handled.
    select({first, loose, second});
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    board->controller->itemUnGroup();

    // Two members from each group and the loose text: 2 + 2 + 1 = 5.
    QCOMPARE(page->objects().size(), 5);
    QVERIFY(!page->findObject(firstId, true));
    QVERIFY(!page->findObject(secondId, true));
    QVERIFY(board->controller->selection()->selectedObjects().isEmpty());
    QCOMPARE(board->commandCount(), 2);
    QCOMPARE(updates.size(), 2);
    for (int n = 0; n < 2; ++n) {
        QCOMPARE(command(n)->text(), QStringLiteral("Objects ungrouped"));
        const BPropertiesList sent = updates.at(n).at(0).value<BPropertiesList>();
        // The deletion of the group comes first, then one map for each of its two members. The
        // steps follow the order of the selection, so n = 0 belongs to the first group.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0), BObject::deleteObjectProperties(n == 0 ? firstId : secondId, page->pageId()));
        QCOMPARE(sent.at(1).value(Keys::ObjectType), QStringLiteral("T_TEXT"));
        const BPropertiesList undo = command(n)->undoProperties();
        // The undo list starts with the whole group, including the content of its second member,
        // so the group can be rebuilt from that map.
        QCOMPARE(undo.at(0).value(Keys::ObjectId), n == 0 ? firstId : secondId);
        QVERIFY(undo.at(0).contains("Sub1_htmlText"));
    }

    // Each undo brings back one group, the second before the first. With the loose text the page
    // then holds three objects.
    board->document->undoStack()->undo();
    board->document->undoStack()->undo();
    QCOMPARE(page->objects().size(), 3);
    QCOMPARE(static_cast<BGroup *>(page->findObject(firstId))->memberList().size(), 2);
    QCOMPARE(static_cast<BGroup *>(page->findObject(secondId))->memberList().size(), 2);
}

void TstGrouping::membersKeepTheirPlaceOnThePage()
{
    BText *turned = addText("turned", 100, 0);
    // A turned member shows whether its own transform survives; with upright texts alone, a lost
    // rotation would go unnoticed.
    turned->graphicsItem()->setTransform(QTransform().rotate(30));
    BText *plain = addText("plain", 300, 1);
    const QRectF turnedRect = turned->graphicsItem()->sceneBoundingRect();
    const QRectF plainRect = plain->graphicsItem()->sceneBoundingRect();
    select({turned, plain});

    board->controller->itemGroup();
    auto *group = static_cast<BGroup *>(board->page()->objects().first());
    // The group adds no transform of its own at first, so the members' places must come out right
    // without one.
    QCOMPARE(group->transform(), QTransform());
    QCOMPARE(turned->graphicsItem()->sceneBoundingRect(), turnedRect);
    QCOMPARE(plain->graphicsItem()->sceneBoundingRect(), plainRect);

    select({group});
    board->controller->itemUnGroup();
    QCOMPARE(turned->graphicsItem()->sceneBoundingRect(), turnedRect);
    QCOMPARE(plain->graphicsItem()->sceneBoundingRect(), plainRect);
}

QTEST_MAIN(TstGrouping)
#include "tst_grouping.moc"
