/*
 * Checks the tool pop-ups on their own, without a menu or a board: a click on a button must make
 * its tool current in a ToolSelection together with that tool's parameters. Each test that clicks
 * makes its own ToolSelection and hands it to the pop-up with setToolSelection before the first
 * click, then reads the result from the selection or from signal spies. The other tests look only
 * at the pop-up itself, at its button count or its grid. The parent widgets are not shown, so
 * clicks are sent straight to the buttons and visibility is read with isHidden().
 */
#include "app/settings.h"
#include "board/toolselection.h"
#include "isolatedfolders.h"
#include "panels/tooldialogs/moderndialogeraser.h"
#include "panels/tooldialogs/moderndialogmultitool.h"
#include "panels/tooldialogs/moderndialogpen.h"
#include "panels/tooldialogs/moderndialogtext.h"

#include <QGridLayout>
#include <QtTest>

namespace {

// A null button fails the test here, but the macro returns only from this helper, not from the
// test that called it.
void click(CustomWidget *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

} // namespace

// The tool pop-ups of the modern menu in the form the menu needs now: each button makes its tool
// current with the parameters kept for it.
class TstToolDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void penToolsReportParams_data();
    void penToolsReportParams();
    void clearPageActsAtOnce();
    void multiToolRemembersFamilies();
    void textToolsByKind();
    void rowOrColumnByEdge_data();
    void rowOrColumnByEdge();
};

void TstToolDialogs::initTestCase()
{
    initProgramSettings();
}

void TstToolDialogs::penToolsReportParams_data()
{
    // Enum values travel as int, so the columns need no metatype of their own; the test casts them
    // back.
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("penStyle");

    QTest::newRow("hard pen draws solid") << int(ToolSelection::T_PEN_PEN) << int(Qt::SolidLine);
    QTest::newRow("dotted pen draws dots") << int(ToolSelection::T_PEN_DOTTED) << int(Qt::DotLine);
    QTest::newRow("highlighter draws solid") << int(ToolSelection::T_PEN_HIGHTLIGHTER) << int(Qt::SolidLine);
}

void TstToolDialogs::penToolsReportParams()
{
    QFETCH(int, tool);
    QFETCH(int, penStyle);
    QWidget parent;
    ToolSelection selection;
    // The pop-up is on the stack and also a child of parent. Declared after it, it is destroyed
    // first and leaves the parent's child list; the other way round, the parent would delete a
    // stack object.
    ModernDialogPen pen(&parent, true);
    pen.setToolSelection(&selection);
    // Both spies start after setToolSelection, so they count only what the click causes.
    QSignalSpy notices(&selection, &ToolSelection::currentParamsChanged);
    QSignalSpy clicked(&pen, &CustomToolDialog::toolClicked);
    click(pen.buttonOf(ToolSelection::Tools(tool)));
    QCOMPARE(int(selection.currentTool()), tool);
    QCOMPARE(selection.currentParams().penStyle, penStyle);
    // The tool and its parameters have changed, yet currentParamsChanged stays silent: a choice
    // made in the pop-up is reported by toolClicked alone.
    QCOMPARE(notices.count(), 0);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(pen.buttonOf(ToolSelection::Tools(tool))->isChecked());
    QCOMPARE(pen.buttons().size(), 8);
    for (CustomWidget *button : pen.buttons())
        QVERIFY2(!button->icon().isNull(), qPrintable(button->toolTip()));
}

void TstToolDialogs::clearPageActsAtOnce()
{
    QWidget parent;
    ToolSelection selection;
    ModernDialogEraser eraser(&parent, true);
    eraser.setToolSelection(&selection);
    // Makes the eraser's own tool current without a click, which gives the state that the clear
    // button must leave untouched.
    eraser.setTool();
    QCOMPARE(selection.currentTool(), ToolSelection::T_ERASER_LINE);
    QCOMPARE(selection.currentParams().width, 40);
    // The eraser carries a width but no colour.
    QVERIFY(!selection.currentParams().color.isValid());
    QSignalSpy clears(&selection, &ToolSelection::clearPage);
    // The last button is an action, not a tool: it emits clearPage once and the line eraser stays
    // current.
    click(eraser.buttons().last());
    QCOMPARE(clears.count(), 1);
    QCOMPARE(selection.currentTool(), ToolSelection::T_ERASER_LINE);
}

void TstToolDialogs::multiToolRemembersFamilies()
{
    QWidget parent;
    ToolSelection selection;
    ModernDialogMultiTool multi(&parent, true);
    multi.setToolSelection(&selection);
    QCOMPARE(multi.currentTool(), int(ToolSelection::T_SHAPE_RECTANGLE));
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for every
    // button here, since the parent is not shown.
    QVERIFY(multi.buttonOf(ToolSelection::T_LINE_ARROW)->isHidden());
    multi.changeType(ToolSelection::T_LINE);
    QCOMPARE(multi.currentTool(), int(ToolSelection::T_LINE_LINE));
    QVERIFY(!multi.buttonOf(ToolSelection::T_LINE_ARROW)->isHidden());
    QVERIFY(multi.buttonOf(ToolSelection::T_SHAPE_CIRCLE)->isHidden());
    click(multi.buttonOf(ToolSelection::T_LINE_ARROW));
    QCOMPARE(selection.currentTool(), ToolSelection::T_LINE_ARROW);
    QCOMPARE(selection.currentParams().width, 2);
    multi.changeType(ToolSelection::T_SHAPE);
    click(multi.buttonOf(ToolSelection::T_SHAPE_CIRCLE));
    multi.changeType(ToolSelection::T_LINE);
    // The arrow comes back, not the plain line the family started with: each family keeps its last
    // choice while another is in use, as the circle does below.
    QCOMPARE(multi.currentTool(), int(ToolSelection::T_LINE_ARROW));
    multi.changeType(ToolSelection::T_SHAPE);
    QCOMPARE(multi.currentTool(), int(ToolSelection::T_SHAPE_CIRCLE));
}

void TstToolDialogs::textToolsByKind()
{
    QWidget parent;
    ModernDialogText main(&parent, true, 0);
    // The last argument picks the set of buttons: 0 gives four, 1 gives a single one.
    ModernDialogText split(&parent, true, 1);
    QCOMPARE(main.buttons().size(), 4);
    QCOMPARE(split.buttons().size(), 1);
    QCOMPARE(main.currentTool(), int(ToolSelection::T_TEXT));
}

void TstToolDialogs::rowOrColumnByEdge_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("row");
    QTest::newRow("bottom: one row") << 0 << true;
    QTest::newRow("top: one row") << 1 << true;
    QTest::newRow("left: one column") << 2 << false;
    QTest::newRow("right: one column") << 3 << false;
}

void TstToolDialogs::rowOrColumnByEdge()
{
    QFETCH(int, position);
    QFETCH(bool, row);
    QWidget parent;
    ModernDialogPen pen(&parent, true);
    pen.setMenuPosition(position);
    pen.arrangeForMenuPosition();
    // The cast is unchecked, so the pop-up's layout must remain a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(pen.layout());
    int rowOf = -1, columnOf = -1, span = 0;
    // Both spans go into one variable because neither is used.
    grid->getItemPosition(grid->indexOf(pen.buttons().last()), &rowOf, &columnOf, &span, &span);
    // The last of the eight buttons has list index 7 but stands in cell 8, so list indices and
    // grid cells do not match.
    QCOMPARE(rowOf, row ? 0 : 8);
    QCOMPARE(columnOf, row ? 8 : 0);
}

QTEST_MAIN(TstToolDialogs)
#include "tst_tooldialogs.moc"
