/*
 * Puts one tools panel on a bare strip and checks how its buttons, the current tool and the
 * pop-ups stay in step. A typical test makes its own ToolSelection, hands it to a ToolsFixture,
 * clicks a button and compares the selection's tool, the checked button and the open pop-up; the
 * geometry tests resize the panel or ask it for a rectangle. The selection is declared before the
 * fixture so that it outlives the panel using it. A fixture without one works on the program's
 * shared selection, whose state lasts from one test to the next.
 */
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/modern/modernmenubutton.h"
#include "menus/modern/modernmenutools.h"
#include "panels/tooldialogs/customtooldialog.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogmagnifier.h"
#include "panels/tooldialogs/moderndialogmultitool.h"
#include "panels/tooldialogs/moderndialogpen.h"

#include <QScrollArea>
#include <QToolButton>
#include <QUndoCommand>
#include <QtTest>

namespace {

// A window with a menu strip along its bottom edge holding the tools panel, as the modern menu
// lays it out.
struct ToolsFixture
{
    // The strip lies at y = 1024 - 77 = 947 and the panel is placed in the strip's coordinates,
    // 100 from its left end. With a null selection the panel works on ToolSelection::instance().
    explicit ToolsFixture(int kind = 0, ToolSelection *selection = nullptr)
    {
        window.resize(1280, 1024);
        menu = new CustomWidget(&window);
        menu->setGeometry(0, 1024 - 77, 1280, 77);
        tools = new ModernMenuTools(MMP_BOTTOM, kind, menu, selection);
        tools->setGeometry(100, 0, 900, 77);
        window.show();
    }

    // Searches all levels below the panel by object name and returns null when no button has it,
    // as for Vote in a split menu.
    ModernMenuButton *button(const char *name) const
    {
        return tools->findChild<ModernMenuButton *>(QLatin1String(name));
    }

    QWidget window;
    CustomWidget *menu;
    ModernMenuTools *tools;
};

// A press and release on the button's icon, once the pop-ups have ended their animations
// (a click while a pop-up is still opening is ignored on purpose).
void click(ModernMenuButton *button)
{
    // A null button fails the test here, before it is used.
    QVERIFY(button);
    // The buttons sit in containers inside the panel, so the parents are climbed until the panel
    // is found. A button outside a tools panel ends with null and is clicked without waiting.
    QWidget *ancestor = button->parentWidget();
    while (ancestor && !qobject_cast<ModernMenuTools *>(ancestor))
        ancestor = ancestor->parentWidget();
    auto *tools = qobject_cast<ModernMenuTools *>(ancestor);
    if (tools) {
        QList<CustomWidget *> popups;
        for (CustomToolDialog *dialog : tools->toolDialogs())
            popups << dialog;
        // The colour box is not taken from toolDialogs() but added by hand, so that its animation
        // is awaited too.
        popups << tools->colorBox();
        for (CustomWidget *popup : popups)
            QTRY_VERIFY(!popup->isAnimationRunning());
    }
    // A real mouse event, unlike an emitted signal, takes the path a user's click takes through
    // the icon widget.
    QTest::mouseClick(button->iconWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

// Changes nothing: the base class's undo and redo have no effect without child commands. Pushing
// it is enough to make a stack undoable.
class TextCommand : public QUndoCommand
{
public:
    TextCommand() : QUndoCommand(QStringLiteral("change")) {}
};

} // namespace

// The tools panel: its buttons, the tools they make current and the pop-ups they open.
class TstModernMenuTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void buttonOrder_data();
    void buttonOrder();
    void startsWithSelect();
    void clickPicksTool_data();
    void clickPicksTool();
    void popupToolReportsWithoutNotice();
    void pensTogglesItsPopup();
    void drawReplacesPenPopup();
    void zoomLeavesPenPopupOpen();
    void resetStaysAfterScroll();
    void fillColourChangesParamsOnly();
    void undoFollowsCurrentDocument();
    void lockKeepsScrollZoomAndVote();
    void unlockTwiceConnectsOnce();
    void contentLengthScrolls();
    void hiddenButtonsShowAScrollCue_data();
    void hiddenButtonsShowAScrollCue();
    void dockedPopupGeometry_data();
    void dockedPopupGeometry();
    void colourBoxStaysInWindow();
    void showKeepsCheckedToolCurrent();
    void ownSelectionLeavesTheMainOneAlone_data();
    void ownSelectionLeavesTheMainOneAlone();
};

void TstModernMenuTools::initTestCase()
{
    initProgramSettings();
}

void TstModernMenuTools::init()
{
    // Several tests turn captions off, which changes the button sizes, so the setting is put back
    // before each test and data row.
    Settings::instance()->setModernButtonsDescription(true);
    Settings::instance()->setAutoHideModernToolDialogs(true);
}

void TstModernMenuTools::buttonOrder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("names");

    // The order is that of the strip and includes Reset, which counts as a button even while it is
    // hidden.
    QTest::newRow("main menu has 13 buttons")
        << 0 << QStringList{"_buttonSelect", "_buttonScroll", "_buttonReset", "_buttonZoom", "_buttonPen",
                            "_buttonDraw",   "_buttonText",   "_buttonVote",  "_buttonFill", "_buttonScratch",
                            "_buttonEraser", "_buttonUndo",   "_buttonRedo"};
    QTest::newRow("split menu has no Vote and no Scratch")
        << 1 << QStringList{"_buttonSelect", "_buttonScroll", "_buttonReset", "_buttonZoom",
                            "_buttonPen",    "_buttonDraw",   "_buttonText",  "_buttonFill",
                            "_buttonEraser", "_buttonUndo",   "_buttonRedo"};
}

void TstModernMenuTools::buttonOrder()
{
    QFETCH(int, kind);
    QFETCH(QStringList, names);
    ToolSelection selection;
    ToolsFixture fixture(kind, &selection);
    QCOMPARE(fixture.tools->buttonCount(), names.size());
    QStringList order;
    for (ModernMenuButton *button : fixture.tools->buttons()) {
        order << button->objectName();
        QVERIFY2(!button->iconWidget()->icon().isNull(), qPrintable(button->objectName()));
    }
    QCOMPARE(order, names);
    // The scratch pop-up exists for both kinds, also in the split menu that has no Scratch button
    // to open it.
    QVERIFY(fixture.tools->scratchDialog());
}

void TstModernMenuTools::startsWithSelect()
{
    ToolSelection *selection = ToolSelection::instance();
    // Set to the pen beforehand, so that the selection tool found afterwards can only come from
    // building and showing the panel.
    selection->setCurrentTool(ToolSelection::T_PEN_PEN);
    ToolsFixture fixture;
    QCOMPARE(selection->currentTool(), ToolSelection::T_SELECTION);
    QCOMPARE(fixture.tools->currentButton(), fixture.tools->selectButton());
    QVERIFY(fixture.tools->selectButton()->isChecked());
    QVERIFY(fixture.tools->resetButton()->isHidden());
    QVERIFY(!fixture.tools->undoButton()->isEnabled());
}

void TstModernMenuTools::clickPicksTool_data()
{
    // An empty pop-up name means that the button opens none, and the search for a window is then
    // skipped.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("popup");

    QTest::newRow("Select picks the selection tool")
        << "_buttonSelect" << int(ToolSelection::T_SELECTION) << "";
    QTest::newRow("Scroll picks the scroll tool") << "_buttonScroll" << int(ToolSelection::T_CRUISE) << "";
    QTest::newRow("Pens opens the pen pop-up with the hard pen")
        << "_buttonPen" << int(ToolSelection::T_PEN_PEN) << "ModernDialogPen";
    QTest::newRow("Draw opens the multi-tool pop-up with the rectangle")
        << "_buttonDraw" << int(ToolSelection::T_SHAPE_RECTANGLE) << "ModernDialogMultiTool";
    QTest::newRow("Eraser opens its pop-up with the line eraser")
        << "_buttonEraser" << int(ToolSelection::T_ERASER_LINE) << "ModernDialogEraser";
    QTest::newRow("Text opens its pop-up with the text tool")
        << "_buttonText" << int(ToolSelection::T_TEXT) << "ModernDialogText";
    QTest::newRow("Scratch opens its pop-up with the scratch area")
        << "_buttonScratch" << int(ToolSelection::T_SCRATCHCARD) << "ModernDialogScratch";
    QTest::newRow("Fill picks the fill tool and opens the colour box")
        << "_buttonFill" << int(ToolSelection::T_FILL) << "ModernDialogColorBox";
    QTest::newRow("Vote picks the vote tool") << "_buttonVote" << int(ToolSelection::T_VOTE) << "";
}

void TstModernMenuTools::clickPicksTool()
{
    QFETCH(QString, button);
    QFETCH(int, tool);
    QFETCH(QString, popup);
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    ModernMenuButton *widget = fixture.button(qPrintable(button));
    click(widget);
    QCOMPARE(int(selection.currentTool()), tool);
    QCOMPARE(fixture.tools->currentButton(), widget);
    QVERIFY(widget->isChecked());
    // The previously checked Select must have let go, except in the row that clicks Select itself.
    QVERIFY(!fixture.tools->selectButton()->isChecked() || button == "_buttonSelect");
    if (!popup.isEmpty()) {
        QWidget *dialog = nullptr;
        // Looks the pop-up up by its class name, which lets the table name it as text. It has to
        // be a child of the window, not of the strip, because it lies outside the strip's
        // rectangle.
        for (QWidget *child : fixture.window.findChildren<QWidget *>()) {
            if (QLatin1String(child->metaObject()->className()) == popup)
                dialog = child;
        }
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), &fixture.window);
    }
    // Reset accompanies the Scroll tool alone; each other row must leave it hidden.
    QCOMPARE(fixture.tools->resetButton()->isHidden(), button != "_buttonScroll");
}

void TstModernMenuTools::popupToolReportsWithoutNotice()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    click(fixture.tools->pensButton());
    // Created after the click on Pens, so only the change made inside the pop-up is counted. That
    // change reaches the selection without a currentParamsChanged signal, and Pens stays the
    // checked button.
    QSignalSpy notices(&selection, &ToolSelection::currentParamsChanged);
    CustomWidget *highlighter = fixture.tools->penDialog()->buttonOf(ToolSelection::T_PEN_HIGHTLIGHTER);
    QVERIFY(highlighter);
    QVERIFY(!highlighter->icon().isNull());
    QTest::mouseClick(highlighter, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(selection.currentTool(), ToolSelection::T_PEN_HIGHTLIGHTER);
    QCOMPARE(notices.count(), 0);
    QVERIFY(fixture.tools->pensButton()->isChecked());
}

void TstModernMenuTools::pensTogglesItsPopup()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    click(fixture.tools->pensButton());
    QVERIFY(fixture.tools->penDialog()->isVisible());
    QCOMPARE(fixture.tools->openDialog(), fixture.tools->penDialog());
    // The second click closes the pop-up only: the button stays checked and the pen stays current,
    // so one can go on drawing with the pop-up out of the way.
    click(fixture.tools->pensButton());
    QTRY_VERIFY(!fixture.tools->penDialog()->isVisible());
    QVERIFY(!fixture.tools->openDialog());
    QVERIFY(fixture.tools->pensButton()->isChecked());
    QCOMPARE(selection.currentTool(), ToolSelection::T_PEN_PEN);
}

void TstModernMenuTools::drawReplacesPenPopup()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    click(fixture.tools->pensButton());
    click(fixture.tools->drawButton());
    // Drawing tools share one place for their pop-ups, so opening the second closes the first. The
    // closing may be animated and is therefore polled.
    QTRY_VERIFY(!fixture.tools->penDialog()->isVisible());
    QVERIFY(fixture.tools->multiToolDialog()->isVisible());
    QVERIFY(fixture.tools->drawButton()->isChecked());
    QVERIFY(!fixture.tools->pensButton()->isChecked());
}

void TstModernMenuTools::zoomLeavesPenPopupOpen()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    click(fixture.tools->pensButton());
    // Zoom is not a tool of its own: its pop-up opens beside the pen's, both buttons are checked
    // at once, and the pen remains current even after zooming in.
    click(fixture.tools->zoomButton());
    QVERIFY(fixture.tools->penDialog()->isVisible());
    QVERIFY(fixture.tools->pensButton()->isChecked());
    QVERIFY(fixture.tools->magnifierDialog()->isVisible());
    QVERIFY(fixture.tools->zoomButton()->isChecked());
    QSignalSpy zoomIn(fixture.tools, &ModernMenuTools::zoomInRequest);
    // The last button of the magnifier pop-up is the one that zooms in.
    auto *in = fixture.tools->magnifierDialog()->buttons().last();
    QTest::mouseClick(in, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(zoomIn.count(), 1);
    QCOMPARE(selection.currentTool(), ToolSelection::T_PEN_PEN);
}

void TstModernMenuTools::resetStaysAfterScroll()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    QSignalSpy resets(fixture.tools, &ModernMenuTools::resetPageTransform);
    click(fixture.tools->scrollButton());
    QVERIFY(!fixture.tools->resetButton()->isHidden());
    // Reset acts once and gives no tool up: Scroll stays checked and current, so Reset stays in
    // view until another tool is picked.
    click(fixture.tools->resetButton());
    QCOMPARE(resets.count(), 1);
    QVERIFY(!fixture.tools->resetButton()->isHidden());
    QVERIFY(fixture.tools->scrollButton()->isChecked());
    QCOMPARE(selection.currentTool(), ToolSelection::T_CRUISE);
    click(fixture.tools->selectButton());
    QVERIFY(fixture.tools->resetButton()->isHidden());
}

void TstModernMenuTools::fillColourChangesParamsOnly()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    click(fixture.tools->pensButton());
    QSignalSpy notices(&selection, &ToolSelection::currentParamsChanged);
    // Emitted in place of picking a colour by hand. Only the fill colour may change; the width of
    // 0 and the black pen colour are the values the selection had before.
    emit fixture.tools->colorBox()->colorChanged(QColor(Qt::red));
    QCOMPARE(selection.currentParams().fillColor, QColor(Qt::red));
    QCOMPARE(selection.currentParams().width, 0);
    QCOMPARE(selection.currentParams().color, QColor(Qt::black));
    QCOMPARE(selection.currentTool(), ToolSelection::T_PEN_PEN);
    QCOMPARE(notices.count(), 0);
    QCOMPARE(fixture.tools->fillColor(), QColor(Qt::red));
}

void TstModernMenuTools::undoFollowsCurrentDocument()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    BDocument board(BDocument::Board);
    BDocument desktop(BDocument::DesktopMode);
    fixture.tools->setDocument(&board);
    // Pushing a command runs its redo and leaves the stack with one step to undo, which has to
    // enable the button at once.
    board.undoStack()->push(new TextCommand);
    QVERIFY(fixture.tools->undoButton()->isEnabled());
    click(fixture.tools->undoButton());
    QVERIFY(!board.undoStack()->canUndo());
    QVERIFY(fixture.tools->redoButton()->isEnabled());
    QVERIFY(!fixture.tools->undoButton()->isEnabled());

    // After a switch the old document's stack no longer drives the buttons.
    fixture.tools->setDocument(&desktop);
    // The other document's stack is empty, so neither button has anything to offer, although the
    // first document could still redo.
    QVERIFY(!fixture.tools->redoButton()->isEnabled());
    // This makes the first document undoable again. A leftover connection to its stack would light
    // Undo here.
    board.undoStack()->redo();
    QVERIFY(!fixture.tools->undoButton()->isEnabled());
    desktop.undoStack()->push(new TextCommand);
    QVERIFY(fixture.tools->undoButton()->isEnabled());
    // Undo acts without becoming the current button, so Select has kept that place throughout.
    QCOMPARE(fixture.tools->currentButton(), fixture.tools->selectButton());
}

void TstModernMenuTools::lockKeepsScrollZoomAndVote()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    // Locking also changes the tool to T_CRUISE, which is what the loop then relies on: a locked
    // button must leave it in place.
    fixture.tools->lockButtons();
    QCOMPARE(selection.currentTool(), ToolSelection::T_CRUISE);
    for (ModernMenuButton *button :
         {fixture.tools->selectButton(), fixture.tools->pensButton(), fixture.tools->eraserButton(),
          fixture.tools->drawButton(), fixture.tools->textButton(), fixture.tools->fillButton(),
          fixture.tools->scratchButton()}) {
        click(button);
        QVERIFY2(selection.currentTool() == ToolSelection::T_CRUISE, qPrintable(button->objectName()));
    }
    // Zoom, which does not change the board's contents, and Vote still answer while the panel is
    // locked.
    click(fixture.tools->zoomButton());
    QVERIFY(fixture.tools->magnifierDialog()->isVisible());
    click(fixture.tools->voteButton());
    QCOMPARE(selection.currentTool(), ToolSelection::T_VOTE);
    // Picking the pen afterwards shows that unlocking gives the buttons their clicks back.
    fixture.tools->unlockButtons();
    click(fixture.tools->pensButton());
    QCOMPARE(selection.currentTool(), ToolSelection::T_PEN_PEN);
}

void TstModernMenuTools::unlockTwiceConnectsOnce()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    // The calls come in pairs to check that a repeated lock or unlock adds nothing to the first.
    fixture.tools->lockButtons();
    fixture.tools->lockButtons();
    fixture.tools->unlockButtons();
    fixture.tools->unlockButtons();
    // Connected twice, one click would open the pen pop-up and close it again.
    click(fixture.tools->pensButton());
    QVERIFY(fixture.tools->penDialog()->isVisible());
}

// The buttons that scroll are all but Undo and Redo, which stand at the strip's end; a strip too
// short for them shows whole buttons between two arrows of their own.
void TstModernMenuTools::contentLengthScrolls()
{
    Settings::instance()->setModernButtonsDescription(false);
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    fixture.tools->resize(400, 50);
    QCOMPARE(fixture.tools->pensButton()->size(), QSize(50, 50));
    // Of the 13 buttons, Undo and Redo stand apart and Reset is hidden, which leaves 10 of 50 with
    // 9 gaps of 5: 545.
    QCOMPARE(fixture.tools->contentWidget()->width(), 10 * 50 + 5 * 9);
    QCOMPARE(fixture.tools->pinnedWidget()->geometry(), QRect(400 - (2 * 50 + 5), 0, 2 * 50 + 5, 50));
    // 400 less Undo, Redo and a gap leave 290: two arrows of at least 22 and four buttons.
    QCOMPARE(fixture.tools->scrollArea()->width(), 4 * 50 + 3 * 5);
    QVERIFY(fixture.tools->scrollArea()->geometry().right() < fixture.tools->pinnedWidget()->x());
    click(fixture.tools->scrollButton());
    // Scroll brings Reset into view, so an eleventh button and a tenth gap make 600.
    QCOMPARE(fixture.tools->contentWidget()->width(), 11 * 50 + 5 * 10);
    fixture.tools->resize(900, 50);
    // In 900 everything fits: 600 for the scrolling part, a gap of 5 and 105 for Undo and Redo
    // make 710. The arrows give up their room, and Undo and Redo follow directly at x = 605
    // instead of standing at the far end.
    QCOMPARE(fixture.tools->scrollArea()->geometry(), QRect(0, 0, 11 * 50 + 5 * 10, 50));
    QCOMPARE(fixture.tools->pinnedWidget()->x(), 11 * 50 + 5 * 11);
    QCOMPARE(fixture.tools->naturalLength(), 13 * 50 + 5 * 12);
}

void TstModernMenuTools::hiddenButtonsShowAScrollCue_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("cued");
    QTest::newRow("a short strip on the left edge shows its cue") << int(MMP_LEFT) << 420 << true;
    QTest::newRow("a short strip on the right edge shows its cue") << int(MMP_RIGHT) << 420 << true;
    QTest::newRow("a short strip along the bottom shows its cue") << int(MMP_BOTTOM) << 400 << true;
    // Without captions the buttons are squares of the strip's 77, so the 12 that show need 12 * 77
    // + 11 * 5 = 979, which 1200 holds.
    QTest::newRow("a strip that holds every button shows none") << int(MMP_BOTTOM) << 1200 << false;
}

// Buttons beyond the strip's end are announced by an arrow there; pressing it brings them into
// view, and the arrow at the other end then shows the way back. Undo and Redo stay in view all
// the while, and no arrow lies on a button.
void TstModernMenuTools::hiddenButtonsShowAScrollCue()
{
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(bool, cued);
    Settings::instance()->setModernButtonsDescription(false);
    const auto pos = ModernMenuPos(position);
    const bool vertical = !isHorizontalMenuPos(pos);
    ToolSelection selection;
    QWidget window;
    window.resize(1280, 1024);
    // Set up by hand rather than with ToolsFixture, which builds a bottom strip of fixed length,
    // while this test needs other edges and lengths.
    auto *menu = new CustomWidget(&window);
    menu->setGeometry(vertical ? QRect(0, 0, 77, 1024) : QRect(0, 1024 - 77, 1280, 77));
    auto *tools = new ModernMenuTools(pos, 0, menu, &selection);
    // The panel gets its length first and is then arranged in the direction of its edge.
    tools->setGeometry(vertical ? QRect(0, 0, 77, length) : QRect(0, 0, length, 77));
    if (vertical)
        tools->arrangeVertically();
    else
        tools->arrangeHorizontally();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QWidget *view = tools->scrollArea()->viewport();
    // True only when the whole button lies in the visible part; one cut off at the border counts
    // as out of sight.
    const auto inSight = [&](QWidget *button) {
        const QRect r(button->mapTo(view, QPoint()), button->size());
        return view->rect().contains(r);
    };
    // Brings widgets with different parents into the panel's coordinates, so that their rectangles
    // can be compared.
    const auto inPanel = [&](QWidget *widget) {
        return QRect(widget->mapTo(tools, QPoint()), widget->size());
    };
    QToolButton *back = tools->scrollCueBack();
    QToolButton *on = tools->scrollCueOn();
    QVERIFY(back && on);
    // Both buttons must lie wholly inside the panel and off any visible arrow. It is asked again
    // after each press, since scrolling must not disturb them.
    const auto undoAndRedoShow = [&] {
        for (QWidget *button : {tools->undoButton(), tools->redoButton()}) {
            const QRect r = inPanel(button);
            if (!tools->rect().contains(r) || (on->isVisible() && inPanel(on).intersects(r)) ||
                (back->isVisible() && inPanel(back).intersects(r)))
                return false;
        }
        return true;
    };
    // Eraser is the last button that scrolls, so it is the first to be lost when the strip is
    // short. An arrow has to show exactly when it is out of sight.
    QTRY_COMPARE(!inSight(tools->eraserButton()), cued);
    QCOMPARE(on->isVisible(), cued);
    QVERIFY(!back->isVisible());
    QVERIFY(undoAndRedoShow());
    // The arrows have room of their own, beside the buttons that scroll.
    const QRect area = tools->scrollArea()->geometry();
    for (QToolButton *cue : {back, on})
        QVERIFY(!inPanel(cue).intersects(area));
    if (!cued)
        return;
    // The cue lies at the strip's far end, inside the strip, and reads as an arrow that way.
    QVERIFY(tools->rect().contains(inPanel(on)));
    QCOMPARE(on->arrowType(), vertical ? Qt::DownArrow : Qt::RightArrow);
    // Ten presses at most, so an arrow that never goes away ends in a failed check below instead
    // of an endless loop.
    for (int press = 0; press < 10 && on->isVisible(); ++press) {
        QTest::mouseClick(on, Qt::LeftButton);
        QVERIFY(undoAndRedoShow());
    }
    QTRY_VERIFY(!on->isVisible());
    QVERIFY2(inSight(tools->eraserButton()), "Eraser");
    QVERIFY(back->isVisible());
    // At the far end Select has left the view, so the way back really has something to bring in.
    QVERIFY(!inSight(tools->selectButton()));
    for (int press = 0; press < 10 && back->isVisible(); ++press)
        QTest::mouseClick(back, Qt::LeftButton);
    QTRY_VERIFY(inSight(tools->selectButton()));
    QVERIFY(on->isVisible());
    QVERIFY(undoAndRedoShow());
}

void TstModernMenuTools::dockedPopupGeometry_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("menu");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("popup");

    // The pop-up is 60 high over the menu's full width, with its top at 947 - 60 = 887.
    QTest::newRow("bottom: a strip just above the menu")
        << int(MMP_BOTTOM) << QRect(0, 947, 1280, 77) << 1.0 << QRect(0, 887, 1280, 60);
    // QRect::bottom() of a strip of 77 is 76, so the pop-up shares one row with the menu. On the
    // left it is likewise one column, right() = 49 for a width of 50.
    QTest::newRow("top: a strip from the menu's last row")
        << int(MMP_TOP) << QRect(0, 0, 1280, 77) << 1.0 << QRect(0, 76, 1280, 60);
    QTest::newRow("left: a column from the menu's last column")
        << int(MMP_LEFT) << QRect(0, 0, 50, 1024) << 1.0 << QRect(49, 0, 83, 1024);
    // 1230 - 83 = 1147, so the column ends right where the menu begins, without a shared column.
    QTest::newRow("right: a column just left of the menu")
        << int(MMP_RIGHT) << QRect(1230, 0, 50, 1024) << 1.0 << QRect(1147, 0, 83, 1024);
    // The height grows to 60 * 1.5 = 90 and the top becomes 908 - 90 = 818.
    QTest::newRow("bottom at scale 1.5")
        << int(MMP_BOTTOM) << QRect(0, 908, 1280, 116) << 1.5 << QRect(0, 818, 1280, 90);
}

void TstModernMenuTools::dockedPopupGeometry()
{
    QFETCH(int, position);
    QFETCH(QRect, menu);
    QFETCH(double, scale);
    QFETCH(QRect, popup);
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    Settings::instance()->setUiScale(scale);
    fixture.menu->setGeometry(menu);
    fixture.tools->setMenuPosition(ModernMenuPos(position));
    // Only the rectangle is asked for; the pop-up itself is not opened.
    const QRect rect = fixture.tools->dialogGeometry(fixture.tools->pensButton(), fixture.tools->penDialog());
    // Put back before the comparison, because a failing QCOMPARE returns at once and init does not
    // reset the scale.
    Settings::instance()->setUiScale(1.0);
    QCOMPARE(rect, popup);
}

void TstModernMenuTools::colourBoxStaysInWindow()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    // A panel near the window's right end with its content pushed 600 to the left, as after
    // scrolling: the box must follow where the button now is and still stay inside the window.
    fixture.tools->setGeometry(1000, 0, 280, 77);
    fixture.tools->scrollArea()->widget()->move(-600, 0);
    ModernDialogColorBox *box = fixture.tools->colorBox();
    const QRect rect = fixture.tools->dialogGeometry(fixture.tools->fillButton(), box);
    // Unlike the docked pop-ups, the colour box keeps its own size and floats 10 rows above its
    // button.
    QCOMPARE(rect.size(), box->size());
    QVERIFY(rect.right() <= fixture.window.width() - 1);
    QVERIFY(rect.x() >= 0);
    QCOMPARE(rect.bottom(), fixture.tools->fillButton()->mapTo(&fixture.window, QPoint(0, 0)).y() - 10 - 1);
}

void TstModernMenuTools::showKeepsCheckedToolCurrent()
{
    ToolSelection selection;
    ToolsFixture fixture(0, &selection);
    // The tool changes while the strip is hidden, so the panel has to match its buttons to the
    // selection when it is shown again. The highlighter belongs to Pens and must not be replaced
    // by the tool a click on Pens would pick.
    fixture.menu->hide();
    selection.setCurrentTool(ToolSelection::T_PEN_HIGHTLIGHTER);
    fixture.menu->show();
    QVERIFY(fixture.tools->pensButton()->isChecked());
    QCOMPARE(fixture.tools->currentButton(), fixture.tools->pensButton());
    QCOMPARE(selection.currentTool(), ToolSelection::T_PEN_HIGHTLIGHTER);

    fixture.menu->hide();
    // After takeCurrentTool the strip does choose on being shown: the checked Pens button brings
    // back its T_PEN_PEN.
    selection.takeCurrentTool();
    fixture.menu->show();
    QCOMPARE(selection.currentTool(), ToolSelection::T_PEN_PEN);
}

void TstModernMenuTools::ownSelectionLeavesTheMainOneAlone_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("main menu") << 0;
    QTest::newRow("split menu") << 1;
}

// A panel built for a tool selection of its own, as a split-screen half has, neither picks a tool nor
// changes the parameters of the main tool selection, while building, showing or being clicked.
void TstModernMenuTools::ownSelectionLeavesTheMainOneAlone()
{
    QFETCH(int, kind);
    ToolSelection *main = ToolSelection::instance();
    main->setCurrentTool(ToolSelection::T_PEN_HIGHTLIGHTER);
    ToolSelection::ToolParams mainParams = main->currentParams();
    // Unusual values, so that any write to the main selection would show up in the comparisons at
    // the end.
    mainParams.width = 17;
    mainParams.color = QColor(10, 200, 30);
    main->setCurrentParams(mainParams, false);
    // Starts after the main selection is prepared, so the expected count of 0 covers building,
    // showing and clicking.
    QSignalSpy mainChanges(main, &ToolSelection::currentToolChanged);

    ToolSelection own;
    ToolsFixture fixture(kind, &own);
    QTRY_VERIFY(fixture.tools->isVisible());
    QCOMPARE(int(own.currentTool()), int(ToolSelection::T_SELECTION));
    // Draw is one of the buttons both kinds of menu have.
    click(fixture.button("_buttonDraw"));
    QTRY_COMPARE(int(own.currentTool()), int(ToolSelection::T_SHAPE_RECTANGLE));

    QCOMPARE(mainChanges.count(), 0);
    QCOMPARE(int(main->currentTool()), int(ToolSelection::T_PEN_HIGHTLIGHTER));
    QCOMPARE(main->currentParams().width, 17);
    QCOMPARE(main->currentParams().color, QColor(10, 200, 30));
}

QTEST_MAIN(TstModernMenuTools)
#include "tst_modernmenutools.moc"
