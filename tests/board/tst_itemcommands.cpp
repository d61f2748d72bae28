// The object commands of the main board on the selection: duplicate, select all, stacking order,
// mirrored copies and reversal, with what each records.
#include "boardfixture.h"

#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/propertykeys.h"

#include <QGraphicsItem>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

// Runs the view controller's commands on selected text objects and checks the page, the selection,
// the number of recorded commands and, in several tests, what undo brings back. A test places
// objects with addText, picks them with select, calls the command and then reads scene rectangles,
// z values or transforms. The table-driven tests hold command names as strings and call them
// through the meta-object. QtTest runs init and cleanup around each data row as well, so every row
// gets its own board and its command count owes nothing to earlier rows.
class TstItemCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void duplicateIsOneOffsetCopy();
    void selectAllTakesEveryObject();
    void stackingOrder_data();
    void stackingOrder();
    void mirroredCopyAcrossAFrameEdge_data();
    void mirroredCopyAcrossAFrameEdge();
    void reversalFlipsInPlace();

private:
    BText *addText(const QString &content, const QPointF &at, double z = 0);
    void select(const BObjectList &objects);
    QRectF sceneRect(BObject *object) const { return object->graphicsItem()->sceneBoundingRect(); }

    Board *board = nullptr;
};

void TstItemCommands::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so the type has to be known to the meta-type
    // system before reversalFlipsInPlace reads the list back with value().
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstItemCommands::init()
{
    board = new Board;
}

void TstItemCommands::cleanup()
{
    // QtTest calls cleanup after a failed test too, so the board of a failed row never reaches the
    // next one.
    delete board;
    board = nullptr;
}

BText *TstItemCommands::addText(const QString &content, const QPointF &at, double z)
{
    auto *text = new BText(at.x(), at.y(), 100, 30, content);
    board->page()->addObject(text);
    // Set after the object has joined the page, so the z asked for is the one that stands when the
    // helper returns.
    text->setZValue(z);
    // As if its creation had been recorded: later changes are reported against this state.
    text->properties(0);
    text->takeChangedProperties();
    return text;
}

// Replaces the whole selection with the given objects. Their order is kept and compared as well,
// because the stacking rows depend on which object was selected last. A failing QCOMPARE leaves
// only this helper, so the calling test runs on although it is already marked as failed.
void TstItemCommands::select(const BObjectList &objects)
{
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    for (BObject *object : objects)
        frame->addObject(object);
    QCOMPARE(frame->selectedObjects(), objects);
}

void TstItemCommands::duplicateIsOneOffsetCopy()
{
    BText *source = addText("source", QPointF(100, 200));
    const QRectF sourceRect = sceneRect(source);
    select({source});
    // Created after the selection is made, so only signals sent by the command are counted.
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    board->controller->itemClone();

    BPage *page = board->page();
    QCOMPARE(page->objects().size(), 2);
    // The source was added first, so index 1 also requires the copy to come after it in the page's
    // list.
    BObject *copy = page->objects().at(1);
    QVERIFY(copy->objectId() != source->objectId());
    QCOMPARE(copy->objectId().size(), 8);
    // The shift is measured between scene corners and only has to fall within 5 to 20 on both
    // axes, so the exact step may change without breaking the test.
    const QPointF offset = sceneRect(copy).topLeft() - sourceRect.topLeft();
    QVERIFY2(offset.x() >= 5 && offset.x() <= 20, qPrintable(QString::number(offset.x())));
    QVERIFY2(offset.y() >= 5 && offset.y() <= 20, qPrintable(QString::number(offset.y())));
    QCOMPARE(sceneRect(copy).size(), sourceRect.size());
    // The selection stays on the source and does not move to the copy.
    QCOMPARE(board->controller->selection()->selectedObjects(), (BObjectList{source}));
    QCOMPARE(board->commandCount(), 1);
    QCOMPARE(updates.size(), 1);

    board->document->undoStack()->undo();
    // The lists hold pointers, so this asks for the very same source object, not just an equal
    // one.
    QCOMPARE(page->objects(), (BObjectList{source}));
    QCOMPARE(sceneRect(source), sourceRect);
}

void TstItemCommands::selectAllTakesEveryObject()
{
    BText *a = addText("a", QPointF(0, 0));
    BText *b = addText("b", QPointF(200, 0));
    BText *c = addText("c", QPointF(400, 0));
    // Starting with only b selected shows that the command adds the rest and copes with an object
    // already chosen.
    select({b});

    board->controller->itemSelectAll();

    QCOMPARE(board->controller->selection()->selectedObjects().size(), 3);
    for (BObject *object : {a, b, c})
        QVERIFY(board->controller->selection()->selectedObjects().contains(object));
    // Selecting changes no object, so there is nothing to undo.
    QCOMPARE(board->commandCount(), 0);
}

void TstItemCommands::stackingOrder_data()
{
    // The page holds a, b, c, d at z 0, 5, 7, 9 (bottom to top).
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<double>>("zValues");
    // A command that acts is expected to close the gaps in z, turning 0, 5, 7, 9 into 0, 1, 2, 3
    // whatever the new order is.
    const QList<double> renumbered{0, 1, 2, 3};
    QTest::newRow("to top of the topmost keeps the order, renumbered") << "itemToTop"
                                                                       << "d"
                                                                       << "abcd" << renumbered;
    QTest::newRow("to top of the lowest") << "itemToTop"
                                          << "a"
                                          << "bcda" << renumbered;
    // The unselected b and d keep their order below, then c and a follow in the order of
    // selection, giving bdca.
    QTest::newRow("to top of two: the last selected topmost") << "itemToTop"
                                                              << "ca"
                                                              << "bdca" << renumbered;
    // One step up for b gives acbd, and one step up for c then gives abcd again, so the pair ends
    // where it began.
    QTest::newRow("to front of two adjacent, lower first, keeps them") << "itemToFront"
                                                                       << "bc"
                                                                       << "abcd" << renumbered;
    QTest::newRow("to front one step") << "itemToFront"
                                       << "a"
                                       << "bacd" << renumbered;
    QTest::newRow("to back one step") << "itemToBack"
                                      << "c"
                                      << "acbd" << renumbered;
    QTest::newRow("to back of the lowest does nothing but renumber") << "itemToBack"
                                                                     << "a"
                                                                     << "abcd" << renumbered;
    // Putting b at the bottom gives bacd, and putting d below it gives dbac.
    QTest::newRow("to bottom of two: the last selected lowest") << "itemToBottom"
                                                                << "bd"
                                                                << "dbac" << renumbered;
    // With no unselected object to move past, even the gaps in z must survive.
    QTest::newRow("every object selected changes nothing") << "itemToTop"
                                                           << "abcd"
                                                           << "abcd" << QList<double>{0, 5, 7, 9};
}

void TstItemCommands::stackingOrder()
{
    QFETCH(QString, command);
    QFETCH(QString, selected);
    QFETCH(QString, order);
    QFETCH(QList<double>, zValues);
    // Used both ways: letter to object when building the selection, object to letter when reading
    // the order back.
    QHash<QChar, BObject *> byName;
    const QList<double> start{0, 5, 7, 9};
    for (int i = 0; i < 4; ++i) {
        const QChar name(QLatin1Char('a' + i));
        byName.insert(name, addText(name, QPointF(i * 20, 0), start.at(i)));
    }
    BObjectList chosen;
    for (QChar name : selected)
        chosen.append(byName.value(name));
    select(chosen);

    // Returns false if the controller has no invokable method of that name, so a mistyped row
    // fails here. Controller and test share a thread, so the command has finished when the call
    // returns.
    QVERIFY(QMetaObject::invokeMethod(board->controller, command.toLatin1().constData()));

    QString now;
    QList<double> z;
    for (BObject *object : board->page()->objects(true)) {
        now.append(byName.key(object));
        z.append(object->graphicsItem()->zValue());
    }
    QCOMPARE(now, order);
    QCOMPARE(z, zValues);
    // A new stacking is one step for undo and the class; an unchanged one records nothing.
    QCOMPARE(board->commandCount(), z == start ? 0 : 1);
}

void TstItemCommands::mirroredCopyAcrossAFrameEdge_data()
{
    QTest::addColumn<QString>("command");
    // Tells which axis is flipped: true expects m22 to be -1, false expects m11 to be -1.
    QTest::addColumn<bool>("vertical");
    QTest::newRow("up: across the top edge") << "itemMirroredUp" << true;
    QTest::newRow("bottom: across the bottom edge") << "itemMirroredBottom" << true;
    QTest::newRow("left: across the left edge") << "itemMirroredLeft" << false;
    QTest::newRow("right: across the right edge") << "itemMirroredRight" << false;
}

void TstItemCommands::mirroredCopyAcrossAFrameEdge()
{
    QFETCH(QString, command);
    QFETCH(bool, vertical);
    BText *source = addText("mirror me", QPointF(300, 250));
    const QRectF sourceRect = sceneRect(source);
    const QTransform sourceTransform = source->graphicsItem()->transform();
    select({source});
    // Mirroring is measured from the selection's rectangle, which need not coincide with the
    // object's own, and it is read before the command can alter it.
    const QRectF frame = board->controller->selection()->sceneBoundingRect();

    QVERIFY(QMetaObject::invokeMethod(board->controller, command.toLatin1().constData()));

    QCOMPARE(board->page()->objects().size(), 2);
    BObject *copy = board->page()->objects().at(1);
    QVERIFY(copy->objectId() != source->objectId());
    const QTransform t = copy->graphicsItem()->sceneTransform();
    QCOMPARE(t.m11(), vertical ? 1.0 : -1.0);
    QCOMPARE(t.m22(), vertical ? -1.0 : 1.0);
    // The copy's corners are the source's reflected across the named edge of the frame.
    QRectF expected = sourceRect;
    // Reflection across an edge e takes y to 2e - y, so the source's top becomes the copy's
    // bottom. With a frame top of 240 and a source from 250 to 280, the bottom lands on 230 and,
    // the height being kept, the top on 200.
    if (command == "itemMirroredUp")
        expected.moveBottom(2 * frame.top() - sourceRect.top());
    else if (command == "itemMirroredBottom")
        expected.moveTop(2 * frame.bottom() - sourceRect.bottom());
    else if (command == "itemMirroredLeft")
        expected.moveRight(2 * frame.left() - sourceRect.left());
    else
        expected.moveLeft(2 * frame.right() - sourceRect.right());
    const QRectF got = sceneRect(copy);
    // The expected edges come from floating-point sums, so a hundredth of a unit is allowed.
    QVERIFY2(qAbs(got.left() - expected.left()) < 0.01 && qAbs(got.top() - expected.top()) < 0.01 &&
                 qAbs(got.width() - expected.width()) < 0.01 && qAbs(got.height() - expected.height()) < 0.01,
             qPrintable(QStringLiteral("got %1,%2 expected %3,%4")
                            .arg(got.left())
                            .arg(got.top())
                            .arg(expected.left())
                            .arg(expected.top())));
    QCOMPARE(source->graphicsItem()->transform(), sourceTransform);
    QCOMPARE(board->commandCount(), 1);

    board->document->undoStack()->undo();
    QCOMPARE(board->page()->objects(), (BObjectList{source}));
}

void TstItemCommands::reversalFlipsInPlace()
{
    BText *left = addText("left", QPointF(100, 100));
    BText *right = addText("right", QPointF(400, 160));
    const QRectF leftRect = sceneRect(left);
    const QRectF rightRect = sceneRect(right);
    // Mirroring the group about the centre of this rectangle must leave the rectangle itself
    // unchanged. For boxes at x 100 to 200 and 400 to 500, the first lands on 400 to 500 and the
    // second on 100 to 200.
    const QRectF united = leftRect | rightRect;
    select({left, right});
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    board->controller->itemReversalHorizontal();

    QCOMPARE(sceneRect(left) | sceneRect(right), united);
    // Left and right swap places; top and bottom stay.
    QCOMPARE(sceneRect(left).right(), united.right());
    QCOMPARE(sceneRect(left).top(), leftRect.top());
    QCOMPARE(sceneRect(right).left(), united.left());
    QCOMPARE(left->graphicsItem()->sceneTransform().m11(), -1.0);
    QCOMPARE(board->commandCount(), 1);
    QCOMPARE(updates.size(), 1);
    // Both objects travel in a single signal, one map for each.
    QCOMPARE(updates.first().at(0).value<BPropertiesList>().size(), 2);

    board->controller->itemReversalVertical();
    QCOMPARE(sceneRect(left) | sceneRect(right), united);
    // The left text was the upper one, so after the vertical flip its bottom edge meets the bottom
    // of the group.
    QCOMPARE(sceneRect(left).bottom(), united.bottom());

    // Two commands were recorded, so two undos are needed to get back to the starting rectangles.
    board->document->undoStack()->undo();
    board->document->undoStack()->undo();
    QCOMPARE(sceneRect(left), leftRect);
    QCOMPARE(sceneRect(right), rightRect);
}

// The class is declared in a .cpp, so the moc output has to be included after it for the
// meta-object code to be built.
QTEST_MAIN(TstItemCommands)
#include "tst_itemcommands.moc"
