// The selection menu's action list: which rows each selection shows, the order rows, and what a
// row click reports.
#include "app/settings/settings.h"
#include "board/speechhook.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "panels/selectionmenu/editmenu.h"
#include "panels/selectionmenu/editmenuentry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using T = ToolSelection;

// Lists the captions in the order of entries(). It asks isHidden() because these menus are never
// shown: isVisible() would be false for every row, while isHidden() still tells which rows the
// menu itself has hidden.
QStringList shownRows(const EditMenu &menu)
{
    QStringList shown;
    for (EditMenuEntry *row : menu.entries()) {
        if (!row->isHidden())
            shown.append(row->caption());
    }
    return shown;
}

} // namespace

class TstEditMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rowsForASelection_data();
    void rowsForASelection();
    void readAloudOnlyForOneTextWithAVoice_data();
    void readAloudOnlyForOneTextWithAVoice();
    void copyToDocumentOnlyInDesktopModeWhilePaintingIsFree_data();
    void copyToDocumentOnlyInDesktopModeWhilePaintingIsFree();
    void orderRowSwitchesToTheStackingRows();
    void aRowClickGoesBackFirstExceptTheStackingRows();
    void headerButtonsReportBackAndDelete();
    void anEmptyListKeepsTheLastSelection();
    void everyRowHasItsIcon();
    void aLowScreenGetsLowerRows();
};

void TstEditMenu::initTestCase()
{
    initProgramSettings();
}

// Runs before every test and every data row. The settings and the speech hook are shared by the
// whole program, so a value set by one test would otherwise decide which rows the next one sees.
void TstEditMenu::init()
{
    Settings::instance()->setDesktopMode(false);
    Settings::instance()->setPaintingBlocked(false);
    // The rows below are those of a computer with no voice installed.
    SpeechHook::setAvailability([] { return false; });
}

// A row of data names the captions that must show and those that must not; a caption in neither
// list is not checked. Captions are matched letter for letter, so "Read Alound" has to be spelled
// here as the menu spells it.
void TstEditMenu::rowsForASelection_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    // Shown for ordinary selections, whether of one object or several. The web view and the
    // scratch card are the exceptions and name their rows themselves.
    const QStringList always = {"Order", "Lock",     "Replay",    "Cut",  "Clone",
                                "Flip",  "Mirrored", "Animation", "Copy", "Infinite Clone"};
    // Rows that need exactly one object; the mixed selection and the pair of images expect them
    // hidden.
    const QStringList single = {"Edit Hyperlink", "Export", "Show Property Editor"};
    const QStringList marks = {"Centre", "Radius", "Inscribed Circle"};
    // These four appear only after a click on Order, so a fresh selection must not show them.
    const QStringList stacking = {"Send Item To Back", "Send Item To Bottom", "Bring Item To Front",
                                  "Bring Item To Top"};
    QTest::newRow("one stroke offers handwriting and no shape marks")
        << QList<int>{T::T_PEN_PEN} << always + single + QStringList{"Recognize handwriting"}
        << marks + stacking +
               QStringList{"Group", "Ungroup", "Image OCR", "Image Slice", "Set As Background"};
    QTest::newRow("one text has no shape marks and nothing to read aloud with")
        << QList<int>{T::T_TEXT} << always + single
        << marks + QStringList{"Read Alound", "Recognize handwriting", "Group", "Ungroup"};
    QTest::newRow("one group can be ungrouped and read as handwriting")
        << QList<int>{T::T_GROUP} << always + single + QStringList{"Ungroup", "Recognize handwriting"}
        << marks + QStringList{"Group"};
    // Handwriting is offered although a text is among the strokes, so one object of another kind
    // does not take the row away.
    QTest::newRow("strokes and a text mixed can be grouped, no single-object rows")
        << QList<int>{T::T_PEN_PEN, T::T_TEXT, T::T_PEN_PEN}
        << always + QStringList{"Group", "Recognize handwriting"}
        << single + marks + QStringList{"Ungroup", "Set As Background"};
    QTest::newRow("one image: background, text recognition and slicing")
        << QList<int>{T::T_IMAGE}
        << always + single + QStringList{"Set As Background", "Image OCR", "Image Slice"}
        << marks + QStringList{"Group", "Ungroup"};
    // Everything that works on one picture goes away with the second: text recognition, slicing
    // and the background row are all hidden.
    QTest::newRow("two images: grouping only")
        << QList<int>{T::T_IMAGE, T::T_IMAGE} << always + QStringList{"Group"}
        << single + QStringList{"Image OCR", "Image Slice", "Set As Background"};
    QTest::newRow("one circle has centre and radius, no inscribed circle")
        << QList<int>{T::T_SHAPE_CIRCLE} << QStringList{"Centre", "Radius"}
        << QStringList{"Inscribed Circle"};
    QTest::newRow("one triangle has the inscribed circle only")
        << QList<int>{T::T_SHAPE_TRIANGLE} << QStringList{"Inscribed Circle"}
        << QStringList{"Centre", "Radius"};
    // Copy and Clone stay while Cut and Mirrored go, so the copying rows are not switched as one
    // block.
    QTest::newRow("a web view keeps only the plain copy rows")
        << QList<int>{T::T_WEBVIEW} << QStringList{"Copy", "Clone", "Flip", "Order"}
        << QStringList{"Cut", "Mirrored", "Lock", "Edit Hyperlink", "Replay", "Animation", "Export"} + marks;
    QTest::newRow("a scratch card cannot be locked, linked or animated")
        << QList<int>{T::T_SCRATCHCARD} << QStringList{"Cut", "Mirrored", "Copy"}
        << QStringList{"Lock", "Edit Hyperlink", "Replay", "Animation", "Export"} + marks;
    QTest::newRow("an SVG picture keeps the shape marks") << QList<int>{T::T_SVG} << marks << QStringList{};
    QTest::newRow("a vote keeps the shape marks of an unknown kind")
        << QList<int>{T::T_VOTE} << marks << QStringList{"Recognize handwriting"};
}

// Both directions are checked, since a menu showing every row would pass the first loop. On a
// failure the message names the row and, for a missing one, lists what was shown instead.
void TstEditMenu::rowsForASelection()
{
    QFETCH(QList<int>, types);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    EditMenu menu;
    menu.updateEntries(types);
    const QStringList now = shownRows(menu);
    for (const QString &row : shown)
        QVERIFY2(now.contains(row), qPrintable(row + " is hidden; shown: " + now.join(", ")));
    for (const QString &row : hidden)
        QVERIFY2(!now.contains(row), qPrintable(row + " is shown"));
    // Two rules for every selection in the table: the resource bank row stays hidden, and the
    // "Edit Menu" row on top stays shown.
    QVERIFY(!now.contains("Add To Resource Bank"));
    QVERIFY(now.contains("Edit Menu"));
}

// The row needs three things together: a voice, a text, and nothing else selected. Each case that
// expects it hidden breaks just one of them.
void TstEditMenu::readAloudOnlyForOneTextWithAVoice_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<bool>("voice");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one text with a voice") << QList<int>{T::T_TEXT} << true << true;
    QTest::newRow("one text without a voice") << QList<int>{T::T_TEXT} << false << false;
    QTest::newRow("two texts") << QList<int>{T::T_TEXT, T::T_TEXT} << true << false;
    QTest::newRow("one stroke") << QList<int>{T::T_PEN_PEN} << true << false;
    QTest::newRow("one image") << QList<int>{T::T_IMAGE} << true << false;
}

void TstEditMenu::readAloudOnlyForOneTextWithAVoice()
{
    QFETCH(QList<int>, types);
    QFETCH(bool, voice);
    QFETCH(bool, shown);
    // Set before the rows are updated, as they depend on the answer. The voice flag is captured by
    // value because the hook stays installed after this function has returned, until init()
    // replaces it.
    SpeechHook::setAvailability([voice] { return voice; });
    EditMenu menu;
    menu.updateEntries(types);
    QCOMPARE(shownRows(menu).contains("Read Alound"), shown);
}

void TstEditMenu::copyToDocumentOnlyInDesktopModeWhilePaintingIsFree_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("shown");
    QTest::newRow("board mode: there is no other document to copy to") << false << false << false;
    QTest::newRow("desktop mode: shown") << true << false << true;
    QTest::newRow("desktop mode with painting blocked by the class: hidden") << true << true << false;
}

void TstEditMenu::copyToDocumentOnlyInDesktopModeWhilePaintingIsFree()
{
    QFETCH(bool, desktop);
    QFETCH(bool, blocked);
    QFETCH(bool, shown);
    // Both settings have to be in place before the menu is built and updated, since the choice of
    // rows reads them.
    Settings::instance()->setDesktopMode(desktop);
    Settings::instance()->setPaintingBlocked(blocked);
    EditMenu menu;
    menu.updateEntries({T::T_IMAGE});
    QCOMPARE(shownRows(menu).contains("Copy To Document"), shown);
    // An image cannot become the background of the desktop.
    QCOMPARE(shownRows(menu).contains("Set As Background"), !desktop);
}

// Order mode swaps the whole list, so the rows are compared exactly, with their order. Leaving it
// brings back the rows of the stroke without a new updateEntries() call.
void TstEditMenu::orderRowSwitchesToTheStackingRows()
{
    EditMenu menu;
    menu.updateEntries({T::T_PEN_PEN});
    QTest::mouseClick(menu.entry("Order"), Qt::LeftButton);
    QVERIFY(menu.isOrderMode());
    QCOMPARE(shownRows(menu), (QStringList{"Edit Menu", "Send Item To Back", "Send Item To Bottom",
                                           "Bring Item To Front", "Bring Item To Top"}));
    menu.setOrderMode(false);
    QVERIFY(shownRows(menu).contains("Cut"));
    QVERIFY(!shownRows(menu).contains("Bring Item To Top"));
}

void TstEditMenu::aRowClickGoesBackFirstExceptTheStackingRows()
{
    EditMenu menu;
    menu.updateEntries({T::T_TEXT});
    // Both signals write into one list, because their order matters: two separate spies would
    // count them but not tell which came first.
    QStringList heard;
    connect(&menu, &EditMenu::backToSelectionMenu, this, [&heard] { heard.append("back"); });
    connect(&menu, &EditMenu::clickedMenu, this,
            [&heard](EditMenu::MenuEntry id) { heard.append(QString::number(int(id))); });

    // The way back is reported before the row's id, so a listener has the selection menu again by
    // the time it handles the action.
    QTest::mouseClick(menu.entry("Cut"), Qt::LeftButton);
    QCOMPARE(heard, (QStringList{"back", QString::number(EditMenu::ME_CUT)}));

    heard.clear();
    // The list ends up with the stacking row's id alone. This shows two things: the click on Order
    // reports nothing, and a stacking row does not ask to go back.
    QTest::mouseClick(menu.entry("Order"), Qt::LeftButton);
    QTest::mouseClick(menu.entry("Bring Item To Top"), Qt::LeftButton);
    QCOMPARE(heard, (QStringList{QString::number(EditMenu::ME_ITEM_TO_TOP)}));

    heard.clear();
    // The "Edit Menu" row is a title, and clicking it must not report anything.
    QTest::mouseClick(menu.entry("Edit Menu"), Qt::LeftButton);
    QVERIFY(heard.isEmpty());
}

void TstEditMenu::headerButtonsReportBackAndDelete()
{
    EditMenu menu;
    QSignalSpy back(&menu, &EditMenu::backToSelectionMenu);
    QSignalSpy remove(&menu, &EditMenu::deleteItemRequest);
    QTest::mouseClick(menu.backButton(), Qt::LeftButton);
    QTest::mouseClick(menu.deleteButton(), Qt::LeftButton);
    QCOMPARE(back.size(), 1);
    QCOMPARE(remove.size(), 1);
}

// Switching to the stacking rows must leave the stored types untouched, because the way back needs
// them: after an image, "Image OCR" has to show again although no selection was passed in between.
void TstEditMenu::anEmptyListKeepsTheLastSelection()
{
    EditMenu menu;
    menu.updateEntries({T::T_IMAGE});
    menu.setOrderMode(true);
    QCOMPARE(menu.lastTypes(), QList<int>{T::T_IMAGE});
    menu.setOrderMode(false);
    QVERIFY(shownRows(menu).contains("Image OCR"));
}

// Goes through hidden rows too, so an icon missing from a row few selections show is still found.
// The title row is left out, as it has none to check.
void TstEditMenu::everyRowHasItsIcon()
{
    EditMenu menu;
    for (EditMenuEntry *row : menu.entries()) {
        if (row->caption() == "Edit Menu")
            continue;
        QVERIFY2(!row->iconWidget()->icon().isNull(), qPrintable(row->caption() + " has no icon"));
    }
    QVERIFY(!menu.backButton()->grab().toImage().isNull());
}

// An image's list (seventeen rows and the header) is taller than a 1366 x 768 screen leaves above
// an 80 px bar: its rows are made lower so that it ends above the bar; where there is room they
// keep their height.
void TstEditMenu::aLowScreenGetsLowerRows()
{
    EditMenu menu;
    menu.updateEntries({T::T_IMAGE});
    menu.fitInto(2000);
    const int full = menu.height();
    // Makes sure that the smaller space below really forces a change. Seventeen rows of 38 px take
    // 646 px on their own, and the header and the rest must bring the list above 688.
    QVERIFY(full > 688);
    for (EditMenuEntry *row : menu.entries())
        QCOMPARE(row->height(), 38);
    menu.fitInto(688);
    QVERIFY2(menu.height() <= 688, qPrintable(QString::number(menu.height())));
    // Rows may shrink to 26 px but no further, and each of them must be below the full 38.
    for (EditMenuEntry *row : menu.entries())
        QVERIFY(row->height() >= 26 && row->height() < 38);
    // The height is worked out afresh from the space given, so a list once lowered grows back to
    // its full size instead of keeping the smaller rows.
    menu.fitInto(2000);
    QCOMPARE(menu.height(), full);
}

QTEST_MAIN(TstEditMenu)
#include "tst_editmenu.moc"
