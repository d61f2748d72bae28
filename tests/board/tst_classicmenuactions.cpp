// The classic object context menu on the main board: its width and colour submenus change the
// selected objects through the board controller, and each finished change is one undo step and
// one classroom update, a picked pen colour included.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "menus/classic/classicappmenu.h"
#include "widgets/colorpaletewidget.h"
#include "widgets/fillpaletewidget.h"
#include "widgets/penwidthwidget.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

// The tests emit the signals of the submenu widgets directly and then look at both ends: the undo
// stack and the objects on one side, the documentUpdate signal on the other.
class TstClassicMenuActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void changeIsOneStepAndOneUpdate_data();
    void changeIsOneStepAndOneUpdate();
    void undoBringsTheOldLookBack_data();
    void undoBringsTheOldLookBack();
    void switchingTheStyleTwiceAppliesAChangeOnce();

private:
    BPath *addShape(int type, const QRectF &rect);
    void select(const BObjectList &objects);
    // The submenu's widget changes as a user's drag or pick reports them.
    void apply(const QString &change, const QColor &colour, int width);
    // The signals must be emitted on the very menu that the controller is connected to, so the
    // tests reach it through instance() and do not build their own.
    ClassicAppMenu *menu() const { return ClassicAppMenu::instance(nullptr); }

    Board *board = nullptr;
};

void TstClassicMenuActions::initTestCase()
{
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
    // Set before the first board is built, so each board starts with the classic style already
    // chosen.
    Settings::instance()->setClassicMode(true);
}

void TstClassicMenuActions::init()
{
    board = new Board(QSize(900, 700));
    board->controller->setClassicMenu();
}

void TstClassicMenuActions::cleanup()
{
    // The selection is emptied while the board and its objects still exist; after the delete there
    // would be nothing left to ask.
    board->controller->selection()->removeSelectedItems();
    delete board;
    board = nullptr;
}

// Shapes take the rectangle as it is; other types get a bent line through it. For a rectangle at
// (200, 200) of 160 x 100 the line runs from (200, 200) over (280, 260) to (360, 300).
BPath *TstClassicMenuActions::addShape(int type, const QRectF &rect)
{
    auto *shape = new BPath(type);
    if (ToolSelection::toolGroup(type) == ToolSelection::T_SHAPE) {
        shape->setShapeFromRect(rect);
    } else {
        QPainterPath path(rect.topLeft());
        path.lineTo(rect.center() + QPointF(0, 10));
        path.lineTo(rect.bottomRight());
        shape->setPath(path, false);
    }
    shape->finishDrawing();
    board->page()->addObject(shape);
    // As if its creation had been recorded: later changes are reported against this state.
    shape->setPageId(board->page()->pageId());
    // Reading the properties makes the present state the known one, and taking the changes throws
    // away whatever was pending. The page id is set before that, so it does not show up as a
    // change later.
    shape->properties(0);
    shape->takeChangedProperties();
    return shape;
}

// Replaces the selection instead of adding to it. The final check compares order as well as
// content.
void TstClassicMenuActions::select(const BObjectList &objects)
{
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    for (BObject *object : objects)
        frame->addObject(object);
    QCOMPARE(frame->selectedObjects(), objects);
}

// Plays one finished user change, chosen by the same words that the data tables use. Width and
// opacity need a closing signal after the live steps; a picked colour is complete with its single
// signal. An unknown word does nothing.
void TstClassicMenuActions::apply(const QString &change, const QColor &colour, int width)
{
    if (change == QLatin1String("width")) {
        // A drag sets widths live; the release finishes the change.
        for (int w : {width - 4, width - 2, width})
            emit menu()->penWidthWidget()->widthChanged(w);
        emit menu()->penWidthWidget()->objectBorderChanged();
    } else if (change == QLatin1String("pen colour")) {
        emit menu()->penPalette()->colorChanged(colour);
    } else if (change == QLatin1String("fill cell")) {
        emit menu()->fillPalette()->colorChanged(colour);
    } else if (change == QLatin1String("fill opacity")) {
        // Two passing values come first and the colour's own alpha last, here 200, 150 and then
        // 120 for the test's colour, so the brush ends equal to the wanted colour.
        for (int alpha : {200, 150, colour.alpha()}) {
            QColor step = colour;
            step.setAlpha(alpha);
            emit menu()->fillPalette()->opacityChanged(step);
        }
        emit menu()->fillPalette()->objectFillChanged();
    }
}

void TstClassicMenuActions::changeIsOneStepAndOneUpdate_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("type");
    QTest::newRow("a width dragged in the pen-width submenu")
        << "width" << int(ToolSelection::T_SHAPE_RECTANGLE);
    QTest::newRow("a colour picked in the pen-colour submenu")
        << "pen colour" << int(ToolSelection::T_PEN_PEN);
    QTest::newRow("a cell picked in the fill-colour submenu")
        << "fill cell" << int(ToolSelection::T_SHAPE_CIRCLE);
    QTest::newRow("an opacity dragged in the fill-colour submenu")
        << "fill opacity" << int(ToolSelection::T_SHAPE_RECTANGLE);
}

void TstClassicMenuActions::changeIsOneStepAndOneUpdate()
{
    QFETCH(QString, change);
    QFETCH(int, type);
    BPath *object = addShape(type, QRectF(200, 200, 160, 100));
    // A second shape that stays unselected, to catch a change that is applied to the whole page.
    BPath *other = addShape(ToolSelection::T_SHAPE_ELLIPSE, QRectF(500, 300, 80, 80));
    select({object});
    const QColor otherPen = other->pen().color();
    // Taken after the shapes are set up, so the check below is about the steps that the change
    // itself adds.
    const int steps = board->commandCount();
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    // The alpha of 120 matters: the comparisons include it, so a change that drops transparency
    // fails.
    const QColor colour(30, 140, 220, 120);

    apply(change, colour, 14);

    // A width drag sends four signals and an opacity drag four as well, yet each may leave a
    // single step and a single update.
    QCOMPARE(board->commandCount(), steps + 1);
    QCOMPARE(updates.count(), 1);
    const BPropertiesList sent = updates.first().first().value<BPropertiesList>();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("objectId")), object->objectId());
    if (change == QLatin1String("width"))
        QCOMPARE(object->pen().width(), 14);
    else if (change == QLatin1String("pen colour"))
        QCOMPARE(object->pen().color(), colour);
    else
        QCOMPARE(object->brush().color(), colour);
    // Only the selection changes.
    QCOMPARE(other->pen().color(), otherPen);
}

void TstClassicMenuActions::undoBringsTheOldLookBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("undoing a width") << "width";
    QTest::newRow("undoing a pen colour") << "pen colour";
    QTest::newRow("undoing a fill") << "fill cell";
}

void TstClassicMenuActions::undoBringsTheOldLookBack()
{
    QFETCH(QString, change);
    BPath *shape = addShape(ToolSelection::T_SHAPE_RECTANGLE, QRectF(200, 200, 160, 100));
    // Pen and fill are copied before the change; they are what the undo has to restore.
    const QPen pen = shape->pen();
    const QColor fill = shape->brush().color();
    select({shape});
    apply(change, QColor(200, 40, 40), 20);
    // Guards against an empty success: if the change had no effect, the comparisons after the undo
    // would pass without proving anything.
    QVERIFY(shape->pen() != pen || shape->brush().color() != fill);
    // The frame lets go of the shape before the undo, so the undo is checked on the page and not
    // through the selection.
    board->controller->selection()->removeSelectedItems();
    board->document->undoStack()->undo();
    // Undo works on the page's objects by id: find the shape again.
    auto *restored = dynamic_cast<BPath *>(board->page()->findObject(shape->objectId(), false));
    QVERIFY(restored);
    QCOMPARE(restored->pen().width(), pen.width());
    QCOMPARE(restored->pen().color(), pen.color());
    QCOMPARE(restored->brush().color(), fill);
}

void TstClassicMenuActions::switchingTheStyleTwiceAppliesAChangeOnce()
{
    // Making the classic menu the object menu again must not wire its changes twice.
    board->controller->unsetClassicMenu();
    // If the first wiring stayed in place, one picked colour would arrive twice and show up as two
    // commands or two updates.
    board->controller->setClassicMenu();
    BPath *shape = addShape(ToolSelection::T_SHAPE_RECTANGLE, QRectF(200, 200, 160, 100));
    select({shape});
    const int steps = board->commandCount();
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    // The width of 0 is not used, since a pen colour change reads the colour alone.
    apply(QStringLiteral("pen colour"), QColor(10, 200, 10), 0);
    QCOMPARE(board->commandCount(), steps + 1);
    QCOMPARE(updates.count(), 1);
}

QTEST_MAIN(TstClassicMenuActions)
#include "tst_classicmenuactions.moc"
