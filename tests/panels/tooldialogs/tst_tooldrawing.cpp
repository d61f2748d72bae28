// The pop-ups and the board together: what is chosen in a pop-up of the modern menu is what the
// next drag on the board draws, read back from the drawn object's property map.
#include "app/settings/settings.h"
#include "boardfixture.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"
#include "menus/modern/modernmenu.h"
#include "menus/modern/modernmenubutton.h"
#include "menus/modern/modernmenutools.h"
#include "panels/tooldialogs/customtoolcheckerbutton.h"
#include "panels/tooldialogs/customtoolsizewidget.h"
#include "panels/tooldialogs/moderndialogcolorline.h"
#include "panels/tooldialogs/moderndialogmultitool.h"
#include "panels/tooldialogs/moderndialogpen.h"
#include "panels/tooldialogs/moderndialogsize.h"

#include <QPen>
#include <QtTest>

namespace {

// The main window's modern menu at the bottom, reporting to the board's tool selection.
struct MenuOverBoard
{
    // The menu reports to the shared ToolSelection::instance(), so the current tool outlives one
    // test, while the window, the menu and its pop-ups are new each time.
    MenuOverBoard() : board(QSize(1000, 700))
    {
        window.resize(1280, 1024);
        menu = new ModernMenu(&window, 0, MMP_BOTTOM, ToolSelection::instance());
        window.show();
        menu->updateMenu();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // A real press and release on the button, as the teacher's finger makes it.
    void press(ModernMenuButton *button)
    {
        // Waits before the click so that the button is not hit while still sliding, and after it
        // so that the pop-up it opens has come to rest.
        settle();
        QWidget *icon = button->iconWidget();
        QTest::mouseClick(icon, Qt::LeftButton, Qt::NoModifier, icon->rect().center());
        settle();
    }

    void settle()
    {
        // Looks only at direct children of the window, as they stand when the loop begins.
        for (CustomWidget *widget :
             window.findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QTRY_VERIFY(!widget->isAnimationRunning());
    }

    ModernMenuTools *tools() const { return menu->toolsPanel(); }

    BObject *drawnObject() const
    {
        // The newest object is taken to be the last in the page's list; an empty page gives null,
        // which the tests check before they read from it.
        const auto objects = board.page()->objects();
        return objects.isEmpty() ? nullptr : objects.last();
    }

    Board board;
    QWidget window;
    ModernMenu *menu;
};

// The whole property map of an object, not only what changed since it was last reported.
BProperties mapOf(BObject *object)
{
    // Gives an empty map for null, so penOf() ends in a warning instead of a crash.
    if (!object)
        return BProperties();
    // Needed on every call: the highlighter test reads the same stroke twice, once for the pen and
    // once for the opacity, and the second map must be whole too.
    object->clearKnownProperties();
    return object->properties(0);
}

QPen penOf(BObject *object)
{
    QPen pen;
    // Without a readable pen the comparison in the test fails as well: a default QPen is 1 wide,
    // and the tests expect 15 or 2.
    if (!readStreamValue(mapOf(object).value(Keys::Pen), pen))
        qWarning() << "no pen in the map of" << object;
    return pen;
}

// Unlike press(), this does not wait for animations, so callers settle first when the target may
// still be moving.
void clickWidget(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(widget->width() / 2, widget->height() / 2));
}

} // namespace

class TstToolDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void highlighterColourAndWidthDrawTheStroke();
    void multiToolFamiliesDrawTheirShapes_data();
    void multiToolFamiliesDrawTheirShapes();
    void familySwitchRemembersLastTool();
};

void TstToolDrawing::initTestCase()
{
    initProgramSettings();
    // The highlighter test picks its colour from the swatches of the colour row, which it expects
    // to appear with the pop-up.
    Settings::instance()->setLinedToolColors(true);
}

void TstToolDrawing::highlighterColourAndWidthDrawTheStroke()
{
    MenuOverBoard f;
    f.press(f.tools()->pensButton());
    ModernDialogPen *pen = f.tools()->penDialog();
    QVERIFY(pen->isVisible());
    // The pop-up opens along the menu, above it, over the pen button.
    const QRect menuRect(f.menu->mapToGlobal(QPoint(0, 0)), f.menu->size());
    // Both rectangles are mapped to global coordinates so that they can be compared whatever
    // parents the two widgets have.
    const QRect popupRect(pen->mapToGlobal(QPoint(0, 0)), pen->size());
    // A pop-up that just touches the menu has its bottom at the menu's top - 1, so this check
    // leaves room for two pixels of overlap.
    QVERIFY2(popupRect.bottom() <= menuRect.top() + 1,
             qPrintable(QStringLiteral("%1 over %2").arg(popupRect.bottom()).arg(menuRect.top())));
    clickWidget(pen->buttonOf(ToolSelection::T_PEN_HIGHTLIGHTER));
    QTRY_VERIFY(pen->colorLine()->isVisible());
    f.settle();
    clickWidget(pen->colorLine()->swatchOf(QColor(51, 204, 51)));
    // The icon on the width slider opens the size dialog, whose row for 15 sets the width checked
    // on the drawn stroke.
    clickWidget(pen->sizeWidget()->iconButton());
    QTRY_VERIFY(pen->sizeDialog()->isVisible());
    f.settle();
    clickWidget(pen->sizeDialog()->rowOf(15));

    f.board.drag(QPoint(200, 200), QPoint(420, 330), 12);
    BObject *stroke = f.drawnObject();
    QVERIFY(stroke);
    QCOMPARE(stroke->objectType(), int(ToolSelection::T_PEN_HIGHTLIGHTER));
    const QPen drawn = penOf(stroke);
    // rgb() gives the colour as opaque, so only red, green and blue are compared here; the
    // transparency is checked separately below.
    QCOMPARE(drawn.color().rgb(), QColor(51, 204, 51).rgb());
    QCOMPARE(drawn.widthF(), 15.0);
    // A stroke drawn through the cache keeps its pen opaque and its transparency as opacity.
    const double opacity = mapOf(stroke).value(Keys::Opacity, QStringLiteral("1")).toDouble();
    const int alpha = pen->getToolParams(ToolSelection::T_PEN_HIGHTLIGHTER).color.alpha();
    // The product is the transparency seen on the board, however it is split between pen and
    // opacity. An opaque pen at opacity 0.5 gives 127.5, within 1.5 of an alpha of 127 or 128,
    // which allows for rounding.
    QVERIFY(qAbs(drawn.color().alphaF() * opacity * 255 - alpha) < 1.5);
    // The whole drag, with all its moves, counts as one command.
    QCOMPARE(f.board.commandCount(), 1);
}

void TstToolDrawing::multiToolFamiliesDrawTheirShapes_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("tool");
    QTest::newRow("the rectangle draws a rectangle")
        << int(ToolSelection::T_SHAPE) << int(ToolSelection::T_SHAPE_RECTANGLE);
    QTest::newRow("the circle draws a circle")
        << int(ToolSelection::T_SHAPE) << int(ToolSelection::T_SHAPE_CIRCLE);
    QTest::newRow("the arrow draws an arrow line")
        << int(ToolSelection::T_LINE) << int(ToolSelection::T_LINE_ARROW);
}

void TstToolDrawing::multiToolFamiliesDrawTheirShapes()
{
    QFETCH(int, family);
    QFETCH(int, tool);
    MenuOverBoard f;
    f.press(f.tools()->drawButton());
    ModernDialogMultiTool *multi = f.tools()->multiToolDialog();
    QVERIFY(multi->isVisible());
    // The family comes first, because the buttons of the other families are hidden and the tool's
    // own button may be among them.
    clickWidget(multi->checkerButton()->buttonOf(ToolSelection::Tools(family)));
    clickWidget(multi->buttonOf(ToolSelection::Tools(tool)));
    QCOMPARE(int(ToolSelection::instance()->currentTool()), tool);
    f.board.drag(QPoint(200, 200), QPoint(420, 330), 12);
    BObject *shape = f.drawnObject();
    QVERIFY(shape);
    // An object's type is the number of the tool that drew it, so the two compare directly.
    QCOMPARE(shape->objectType(), tool);
    QCOMPARE(penOf(shape).widthF(), 2.0);
}

void TstToolDrawing::familySwitchRemembersLastTool()
{
    MenuOverBoard f;
    f.press(f.tools()->drawButton());
    ModernDialogMultiTool *multi = f.tools()->multiToolDialog();
    CustomToolCheckerButton *bar = multi->checkerButton();
    QVERIFY(bar->isVisible());
    clickWidget(bar->buttonOf(ToolSelection::T_LINE));
    // Choosing a family makes a tool current at once; a family not used before starts with its
    // first choice, here the plain line.
    QCOMPARE(ToolSelection::instance()->currentTool(), ToolSelection::T_LINE_LINE);
    for (QWidget *button : multi->shapeButtons())
        QVERIFY(!button->isVisible());
    QVERIFY(multi->buttonOf(ToolSelection::T_LINE_WAVE)->isVisible());
    clickWidget(multi->buttonOf(ToolSelection::T_LINE_WAVE));
    clickWidget(bar->buttonOf(ToolSelection::T_COMPLEX_SHAPE));
    QCOMPARE(ToolSelection::instance()->currentTool(), ToolSelection::T_3DSHAPE_CUBE);
    // Solids take no fill, so the colour row switches it off; going back to the flat shapes must
    // switch it on again, as the last line checks.
    QVERIFY(!multi->colorLine()->isFillEnabled());
    clickWidget(bar->buttonOf(ToolSelection::T_LINE));
    // The wave chosen before the visit to the solids is current again, and its button must show
    // it.
    QCOMPARE(ToolSelection::instance()->currentTool(), ToolSelection::T_LINE_WAVE);
    QVERIFY(multi->buttonOf(ToolSelection::T_LINE_WAVE)->isChecked());
    clickWidget(bar->buttonOf(ToolSelection::T_SHAPE));
    // No shape was clicked in this test, so the family still offers its starting tool, the
    // rectangle.
    QCOMPARE(ToolSelection::instance()->currentTool(), ToolSelection::T_SHAPE_RECTANGLE);
    QVERIFY(multi->colorLine()->isFillEnabled());
}

QTEST_MAIN(TstToolDrawing)
#include "tst_tooldrawing.moc"
