// The selection menu on the main board: it stands beside a selection and each of its buttons and
// list rows is carried out on the board as one undo step and one classroom update.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/selectionmenuinterface.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "panels/selectionmenu/editmenuentry.h"
#include "panels/selectionmenu/selectionmenu.h"
#include "panels/tooldialogs/moderndialogcolor.h"
#include "panels/tooldialogs/moderndialogfillcolor.h"
#include "panels/tooldialogs/modernpenwidthwidget.h"
#include "widgets/customsliderwidget.h"

#include <QGraphicsItem>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

void click(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

} // namespace

class TstSelectionMenuActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void selectingATapShowsTheMenuBesideTheFrame();
    void aMenuNearTheRightEdgeStandsLeftOfTheFrame();
    void lockedObjectsGetNoMenu();
    void actionIsOneStepAndOneUpdate_data();
    void actionIsOneStepAndOneUpdate();
    void stackingOrderReachesTheClass();
    void ungroupingKeepsALockedMemberInItsOwnLockFrame();
    void mirrorModeHidesTheMenuUntilItEnds();
    void actionsOfKindsNotOnTheBoardOnlyLog_data();
    void actionsOfKindsNotOnTheBoardOnlyLog();
    void copyToDocumentArrivesOnTheNextPageShown();

private:
    BPath *addStroke(const QPointF &from, const QPointF &to);
    BPath *addRectangle(const QRectF &rect);
    BText *addText(const QPointF &at);
    void settle(BObject *object);
    void select(const BObjectList &objects);
    SelectionMenu *menu() const;
    Selection *frame() const { return board->controller->selection(); }
    void pressListRow(const QString &caption);

    Board *board = nullptr;
};

void TstSelectionMenuActions::initTestCase()
{
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
    Settings::instance()->setClassicMode(false);
}

void TstSelectionMenuActions::init()
{
    board = new Board(QSize(900, 700));
}

void TstSelectionMenuActions::cleanup()
{
    delete board;
    board = nullptr;
}

// As if its creation had been recorded: later changes are reported against this state.
void TstSelectionMenuActions::settle(BObject *object)
{
    object->setPageId(board->page()->pageId());
    object->properties(0);
    object->takeChangedProperties();
}

BPath *TstSelectionMenuActions::addStroke(const QPointF &from, const QPointF &to)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    QPainterPath path(from);
    path.lineTo((from + to) / 2 + QPointF(0, 10));
    path.lineTo(to);
    stroke->setPath(path, false);
    stroke->finishDrawing();
    board->page()->addObject(stroke);
    settle(stroke);
    return stroke;
}

BPath *TstSelectionMenuActions::addRectangle(const QRectF &rect)
{
    auto *shape = new BPath(ToolSelection::T_SHAPE_RECTANGLE);
    shape->setShapeFromRect(rect);
    shape->finishDrawing();
    board->page()->addObject(shape);
    settle(shape);
    return shape;
}

BText *TstSelectionMenuActions::addText(const QPointF &at)
{
    auto *text = new BText(at.x(), at.y(), 120, 30, QStringLiteral("words"));
    board->page()->addObject(text);
    settle(text);
    return text;
}

void TstSelectionMenuActions::select(const BObjectList &objects)
{
    frame()->removeSelectedItems();
    for (BObject *object : objects)
        frame()->addObject(object);
    QCOMPARE(frame()->selectedObjects(), objects);
}

SelectionMenu *TstSelectionMenuActions::menu() const
{
    SelectionMenuInterface *menu = board->controller->selectionMenu();
    return menu ? qobject_cast<SelectionMenu *>(menu->menuWidget()) : nullptr;
}

void TstSelectionMenuActions::pressListRow(const QString &caption)
{
    QVERIFY(menu());
    click(menu()->button("buttonMore"));
    QVERIFY(menu()->editMenu()->isVisible());
    EditMenuEntry *row = menu()->editMenu()->entry(caption);
    QVERIFY(row);
    QVERIFY2(row->isVisibleTo(menu()->editMenu()), qPrintable(caption + " is not offered"));
    click(row);
}

void TstSelectionMenuActions::selectingATapShowsTheMenuBesideTheFrame()
{
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
    BPath *shape = addRectangle(QRectF(200, 200, 120, 80));
    QVERIFY(menu());
    QVERIFY(!menu()->isVisible());
    board->tap(board->toView(QPointF(260, 240)));
    QCOMPARE(frame()->selectedObjects(), (BObjectList{shape}));
    QTRY_VERIFY(menu()->isVisible());
    QCOMPARE(menu()->parentWidget(), board->view);
    const QPoint frameRight = board->toView(frame()->sceneBoundingRect().topRight());
    QVERIFY2(menu()->x() >= frameRight.x() - 1, qPrintable(QString::number(menu()->x())));
    QVERIFY(!menu()->popupsOnLeft());

    frame()->removeSelectedItems();
    QVERIFY(!menu()->isVisible());
}

void TstSelectionMenuActions::aMenuNearTheRightEdgeStandsLeftOfTheFrame()
{
    const double right = board->view->mapToScene(board->view->viewport()->rect().topRight()).x();
    BPath *shape = addRectangle(QRectF(right - 90, 200, 60, 60));
    select({shape});
    QVERIFY(menu()->isVisible());
    QVERIFY(menu()->popupsOnLeft());
    const QPoint frameLeft = board->toView(frame()->sceneBoundingRect().topLeft());
    QVERIFY(menu()->x() + menu()->width() <= frameLeft.x() + 1);
}

void TstSelectionMenuActions::lockedObjectsGetNoMenu()
{
    BPath *shape = addRectangle(QRectF(200, 200, 120, 80));
    select({shape});
    pressListRow("Lock");
    QVERIFY(shape->isLocked());
    QVERIFY(frame()->selectedObjects().isEmpty());
    QVERIFY(!menu()->isVisible());
    frame()->addObject(shape);
    QVERIFY(!menu()->isVisible());
}

void TstSelectionMenuActions::actionIsOneStepAndOneUpdate_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("action");
    QTest::newRow("deleting a stroke with the delete button") << "stroke"
                                                              << "delete";
    QTest::newRow("duplicating a text from the list") << "text"
                                                      << "Clone";
    QTest::newRow("cutting a shape from the list") << "shape"
                                                   << "Cut";
    QTest::newRow("locking a shape from the list") << "shape"
                                                   << "Lock";
    QTest::newRow("mirroring a stroke upwards from the list") << "stroke"
                                                              << "Mirrored";
    QTest::newRow("flipping a shape from the list") << "shape"
                                                    << "Flip";
    QTest::newRow("colouring a stroke's line from the line-colour pop-up") << "stroke"
                                                                           << "line colour";
    QTest::newRow("widening a shape's line with the width slider") << "shape"
                                                                   << "width";
    QTest::newRow("filling a shape from the fill pop-up") << "shape"
                                                          << "fill";
    QTest::newRow("grouping strokes and a text from the list") << "mixed"
                                                               << "Group";
    QTest::newRow("ungrouping a group from the list") << "group"
                                                      << "Ungroup";
    QTest::newRow("bringing a lower shape to the top from the order rows") << "lower shape"
                                                                           << "Bring Item To Top";
}

void TstSelectionMenuActions::actionIsOneStepAndOneUpdate()
{
    QFETCH(QString, selection);
    QFETCH(QString, action);
    BPath *stroke = addStroke(QPointF(100, 100), QPointF(220, 140));
    BPath *shape = addRectangle(QRectF(300, 250, 120, 80));
    BText *text = addText(QPointF(100, 400));
    BPath *lower = addRectangle(QRectF(320, 270, 60, 40));
    lower->setZValue(-1);
    settle(lower);
    BObjectList chosen;
    if (selection == "stroke")
        chosen = {stroke};
    else if (selection == "text")
        chosen = {text};
    else if (selection == "shape")
        chosen = {shape};
    else if (selection == "lower shape")
        chosen = {lower};
    else if (selection == "mixed")
        chosen = {stroke, text};
    if (selection == "group") {
        select({stroke, text});
        board->controller->itemGroup();
        chosen = frame()->selectedObjects();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first()->objectType(), int(ToolSelection::T_GROUP));
    }
    select(chosen);
    QVERIFY(menu()->isVisible());
    const int stepsBefore = board->commandCount();
    const int objectsBefore = board->page()->objects().size();
    const QColor penBefore = chosen.first()->pen().color();
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    if (action == "delete") {
        click(menu()->button("buttonRemove"));
        QCOMPARE(board->page()->objects().size(), objectsBefore - 1);
    } else if (action == "line colour") {
        click(menu()->button("buttonFillBorder"));
        ModernDialogColor *colours = menu()->colorPopup();
        QVERIFY(colours && colours->isVisible());
        emit colours->colorChanged(QColor(220, 30, 40));
        QCOMPARE(stroke->pen().color(), QColor(220, 30, 40));
        QVERIFY(penBefore != stroke->pen().color());
    } else if (action == "width") {
        click(menu()->button("buttonLineSize"));
        ModernPenWidthWidget *slider = menu()->widthPopup();
        QVERIFY(slider && slider->isVisible());
        // A drag sets several widths live and records once, at the release.
        for (int width : {8, 12, 16})
            emit slider->widthChanged(width);
        QCOMPARE(board->commandCount(), stepsBefore);
        emit slider->objectBorderChanged();
        QCOMPARE(shape->pen().width(), 16);
    } else if (action == "fill") {
        click(menu()->button("buttonFill"));
        ModernDialogFillColor *fill = menu()->fillPopup();
        QVERIFY(fill && fill->isVisible());
        emit fill->colorGrid()->colorChanged(QColor(40, 160, 60));
        QCOMPARE(shape->brush().color().rgb(), QColor(40, 160, 60).rgb());
        QCOMPARE(shape->brush().style(), Qt::SolidPattern);
    } else {
        if (action.startsWith("Bring") || action.startsWith("Send")) {
            pressListRow("Order");
            click(menu()->editMenu()->entry(action));
        } else {
            pressListRow(action);
        }
        if (action == "Clone") {
            QCOMPARE(board->page()->objects().size(), objectsBefore + 1);
        } else if (action == "Cut") {
            QCOMPARE(board->page()->objects().size(), objectsBefore - 1);
        } else if (action == "Lock") {
            QVERIFY(shape->isLocked());
            QCOMPARE(frame()->lockFrames().size(), 1);
        } else if (action == "Mirrored") {
            QVERIFY(frame()->isMirrorMode());
            QVERIFY(!menu()->isVisible());
            // The mode itself changes nothing; the handle makes the copy.
            QCOMPARE(board->commandCount(), stepsBefore);
            board->tap(board->toView(frame()->handleRect(Selection::MirrorUp).center()));
            QCOMPARE(board->page()->objects().size(), objectsBefore + 1);
        } else if (action == "Flip") {
            QVERIFY(frame()->isReversalMode());
            const QTransform before = shape->graphicsItem()->transform();
            board->tap(board->toView(frame()->handleRect(Selection::ReversalHorizontal).center()));
            QVERIFY(shape->graphicsItem()->transform() != before);
        } else if (action == "Group") {
            QCOMPARE(board->page()->objects().size(), objectsBefore - 1);
        } else if (action == "Ungroup") {
            QCOMPARE(board->page()->objects().size(), objectsBefore + 1);
        } else if (action == "Bring Item To Top") {
            QCOMPARE(board->page()->objects(true).last(), lower);
            // The order rows leave the list open for the next step.
            QVERIFY(menu()->editMenu()->isVisible());
        }
    }
    QCOMPARE(board->commandCount(), stepsBefore + 1);
    QCOMPARE(updates.size(), 1);
}

void TstSelectionMenuActions::stackingOrderReachesTheClass()
{
    BPath *low = addRectangle(QRectF(100, 100, 50, 50));
    BPath *high = addRectangle(QRectF(120, 120, 50, 50));
    low->setZValue(0);
    high->setZValue(1);
    settle(low);
    settle(high);
    select({low});
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    board->controller->itemToTop();
    QCOMPARE(updates.size(), 1);
    const BPropertiesList sent = updates.first().first().value<BPropertiesList>();
    QCOMPARE(sent.size(), 2);
    board->document->undoStack()->undo();
    QCOMPARE(board->page()->objects(true), (BObjectList{low, high}));
    // Nothing moved: nothing to record.
    board->controller->itemToBottom();
    QCOMPARE(updates.size(), 1);
}

void TstSelectionMenuActions::ungroupingKeepsALockedMemberInItsOwnLockFrame()
{
    BPath *stroke = addStroke(QPointF(100, 100), QPointF(220, 140));
    BPath *shape = addRectangle(QRectF(300, 250, 120, 80));
    select({stroke, shape});
    board->controller->itemGroup();
    auto *group = dynamic_cast<BGroup *>(frame()->selectedObjects().value(0));
    QVERIFY(group);
    shape->setLocked(true);
    select({group});
    pressListRow("Ungroup");
    QVERIFY(shape->isLocked());
    QCOMPARE(frame()->lockFrames().size(), 1);
    QCOMPARE(frame()->lockFrames().first()->selectedObjects(), (BObjectList{shape}));
    QVERIFY(frame()->selectedObjects().isEmpty());
    QVERIFY(!stroke->graphicsItem()->isSelected());
    QVERIFY(stroke->graphicsItem()->flags() & QGraphicsItem::ItemIsSelectable);
}

void TstSelectionMenuActions::mirrorModeHidesTheMenuUntilItEnds()
{
    BPath *shape = addRectangle(QRectF(300, 250, 120, 80));
    select({shape});
    pressListRow("Mirrored");
    QVERIFY(!menu()->isVisible());
    // A press away from the four handles ends the mode and brings the menu back.
    board->tap(board->toView(QPointF(360, 290)));
    QVERIFY(!frame()->isMirrorMode());
    QVERIFY(menu()->isVisible());
}

void TstSelectionMenuActions::actionsOfKindsNotOnTheBoardOnlyLog_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("log");
    QTest::newRow("vote settings of an object that is no vote")
        << QByteArray("showVoteSettings") << QStringLiteral("Could not get BVote object");
    // Notes are for the shapes of a hand-drawn flow chart: with none drawn there is nothing to note.
    QTest::newRow("a note on a shape while no flow chart was drawn") << QByteArray("addNote") << QString();
    // Without a mind-map node in the frame the mind-map actions have nothing to work on.
    QTest::newRow("editing a mind map without a node") << QByteArray("editMindMap") << QString();
    QTest::newRow("selecting a mind map without a node") << QByteArray("selectMindMap") << QString();
}

void TstSelectionMenuActions::actionsOfKindsNotOnTheBoardOnlyLog()
{
    QFETCH(QByteArray, signal);
    QFETCH(QString, log);
    BPath *shape = addRectangle(QRectF(300, 250, 120, 80));
    select({shape});
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    const int steps = board->commandCount();
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(log));
    QVERIFY(QMetaObject::invokeMethod(menu(), signal.constData()));
    QCOMPARE(board->commandCount(), steps);
    QCOMPARE(updates.size(), 0);
    QCOMPARE(frame()->selectedObjects(), (BObjectList{shape}));
}

void TstSelectionMenuActions::copyToDocumentArrivesOnTheNextPageShown()
{
    BPath *shape = addRectangle(QRectF(300, 250, 120, 80));
    select({shape});
    board->controller->itemCopyToDocument();
    BPage *first = board->page();
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    BPage *second = board->document->addPage(QStringLiteral("page.c0de"), QString());
    QVERIFY(second && second != first);
    board->controller->setPage(second);
    QCOMPARE(second->objects().size(), 1);
    BObject *copy = second->objects().first();
    QCOMPARE(copy->graphicsItem()->sceneBoundingRect(), shape->graphicsItem()->sceneBoundingRect());
    const QUndoStack *stack = board->document->undoStack();
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Object state has changed"));
    int sent = 0;
    for (const QList<QVariant> &update : qAsConst(updates)) {
        for (const BProperties &map : update.first().value<BPropertiesList>())
            sent += map.value(QStringLiteral("objectId")) == copy->objectId() ? 1 : 0;
    }
    QCOMPARE(sent, 1);
    // The store empties with the paste: the page after it gets nothing.
    BPage *third = board->document->addPage(QStringLiteral("page.c0df"), QString());
    board->controller->setPage(third);
    QVERIFY(third->objects().isEmpty());
}

QTEST_MAIN(TstSelectionMenuActions)
#include "tst_selectionmenuactions.moc"
