// The object context menu of the classic style: which entries each selection is offered, in
// which order, and what the hosted width and colour widgets report.
#include "app/settings/settings.h"
#include "document/bobject.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/classic/classicappmenu.h"
#include "widgets/colormap.h"
#include "widgets/colorpaletewidget.h"
#include "widgets/fillpaletewidget.h"
#include "widgets/penwidthwidget.h"

#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// A page object of a given kind: the menu reads only the type code.
class TypedObject : public BObject
{
public:
    explicit TypedObject(int type = 0) { setObjectType(type); }
    // The copy carries the type code and nothing else, and belongs to the caller.
    BObject *clone() const override { return new TypedObject(objectType()); }
    void initialize() override {}
};

// Every entry by the name the menu knows it by; submenu entries are "Group/Ungroup" and so on.
const QStringList kNames = {"Cut",
                            "Copy",
                            "Paste",
                            "Delete",
                            "Vote settings",
                            "Clone",
                            "Copy To Document",
                            "Pen width",
                            "Pen colour",
                            "Fill colour",
                            "Group",
                            "Order",
                            "Align",
                            "Select All",
                            "Show Property Editor",
                            "Replay",
                            "Lock",
                            "Edit hyperlink",
                            "Edit",
                            "Center",
                            "Radius",
                            "Inscribed Circle",
                            "Export",
                            "Set As Background",
                            "Flip",
                            "Mirrored",
                            "Read Aloud",
                            "Animation",
                            "Recognize handwriting",
                            "Image Ocr",
                            "Image Slice"};

// Lists the menu's entries in the order they appear, without separators. An action doesn't tell
// its name, so each is compared by pointer with what entry() returns for the names in kNames. One
// that matches none is listed as "<unknown>", which makes an unexpected entry fail the comparison
// instead of going unnoticed. A new menu entry therefore needs its name in kNames.
QStringList shownEntries(const ClassicAppMenu *menu)
{
    QStringList shown;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        QString name = QStringLiteral("<unknown>");
        for (const QString &known : kNames)
            if (menu->entry(known) == action)
                name = known;
        shown << name;
    }
    return shown;
}

// The counterpart of shownEntries, which leaves the separators out.
int separatorCount(const ClassicAppMenu *menu)
{
    int count = 0;
    for (QAction *action : menu->actions())
        count += action->isSeparator() ? 1 : 0;
    return count;
}

// The start of the list for a single selected object that is not a vote. Selections of several
// objects have no "Show Property Editor" and spell their lists out in full.
const QStringList kHead = {"Cut", "Copy", "Paste", "Delete", "Clone", "Show Property Editor"};
// Kept apart from kHead because on the desktop "Copy To Document" comes between the two.
const QStringList kPens = {"Pen width", "Pen colour"};

} // namespace

class TstClassicAppMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void entriesForTheSelection_data();
    void entriesForTheSelection();
    void voteThenTextBringsTheSeparatorsBack();
    void pasteIsEnabledOnlyWhenAvailable_data();
    void pasteIsEnabledOnlyWhenAvailable();
    void entriesCarryTheirShortcutsAndIcons_data();
    void entriesCarryTheirShortcutsAndIcons();
    void entriesEmitTheirSignals_data();
    void entriesEmitTheirSignals();
    void fillCellReportsColourThenFill();
    void fillOpacityReportsColourOnly();
    void penColourPickIsReported();
    void widthPickIsReported();
    void settersLoadTheWidgets_data();
    void settersLoadTheWidgets();

private:
    // One menu serves every test in this class, so whatever a test sets stays set for the next one
    // unless init() resets it. Colours and pen width are not reset there.
    ClassicAppMenu *menu = nullptr;
};

void TstClassicAppMenu::initTestCase()
{
    initProgramSettings();
    // The menu is a singleton: a second call must return the same object, not build another.
    menu = ClassicAppMenu::instance(nullptr);
    QCOMPARE(ClassicAppMenu::instance(nullptr), menu);
}

// Qt Test runs this before each test function and again before each data row, so a row that turns
// on desktop mode, paste or speech doesn't affect the rows after it.
void TstClassicAppMenu::init()
{
    Settings::instance()->setDesktopMode(false);
    // An empty function means that no voice is available; the rows without speech rely on it.
    ClassicAppMenu::setSpeechAvailability({});
    menu->pasteNotAvailable();
}

// Each row gives the types of the selected objects, three switches and the entries expected in
// exactly this order, since comparing string lists also compares their order. Rows that differ in
// one switch or one type show what that alone changes.
void TstClassicAppMenu::entriesForTheSelection_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<bool>("speech");
    QTest::addColumn<QStringList>("expected");

    // Returns its argument unchanged. It is there because a bare braced list can't stand to the
    // right of a + operator, while as a function argument it becomes a QStringList.
    const auto tail = [](const QStringList &names) { return names; };
    // With nothing selected and nothing to paste, Paste is missing altogether. With an object
    // selected it stays in the list and is merely disabled, as pasteIsEnabledOnlyWhenAvailable
    // checks.
    QTest::newRow("nothing selected, empty clipboard")
        << QList<int>() << false << false << false << QStringList{"Select All"};
    QTest::newRow("nothing selected, something to paste")
        << QList<int>() << false << true << false << QStringList{"Paste", "Select All"};
    // The common entries plus "Recognize handwriting" at the end, which a text or a line doesn't
    // get.
    QTest::newRow("a pen stroke") << QList<int>{ToolSelection::T_PEN_PEN} << false << false << false
                                  << kHead + kPens + QStringList{"Order",          "Select All",
                                                                 "Edit hyperlink", "Replay",
                                                                 "Lock",           "Export",
                                                                 "Flip",           "Mirrored",
                                                                 "Animation",      "Recognize handwriting"};
    // "Edit" comes in between "Lock" and "Export", the place where entries that depend on the kind
    // of object go.
    QTest::newRow("a text") << QList<int>{ToolSelection::T_TEXT} << false << false << false
                            << kHead + kPens +
                                   tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Edit",
                                         "Export", "Flip", "Mirrored", "Animation"});
    // Same text as above with speech on: "Read Aloud" appears between "Edit hyperlink" and
    // "Replay", and nothing else moves.
    QTest::newRow("a text while a voice speaks")
        << QList<int>{ToolSelection::T_TEXT} << false << false << true
        << kHead + kPens +
               tail({"Order", "Select All", "Edit hyperlink", "Read Aloud", "Replay", "Lock", "Edit",
                     "Export", "Flip", "Mirrored", "Animation"});
    // A voice alone is not enough: a stroke has nothing to read, so its list is the same as
    // without speech.
    QTest::newRow("a stroke while a voice speaks")
        << QList<int>{ToolSelection::T_PEN_PEN} << false << false << true
        << kHead + kPens +
               tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Export", "Flip", "Mirrored",
                     "Animation", "Recognize handwriting"});
    // An image gains three entries over a plain line: "Set As Background" after "Export", and
    // "Image Ocr" and "Image Slice" at the end.
    QTest::newRow("an image") << QList<int>{ToolSelection::T_IMAGE} << false << false << false
                              << kHead + kPens +
                                     tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock",
                                           "Export", "Set As Background", "Flip", "Mirrored", "Animation",
                                           "Image Ocr", "Image Slice"});
    // Of the image's three extra entries an animated picture keeps just "Image Slice".
    QTest::newRow("an animated picture")
        << QList<int>{ToolSelection::T_VIDEO_GIF} << false << false << false
        << kHead + kPens +
               tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Export", "Flip", "Mirrored",
                     "Animation", "Image Slice"});
    // "Group" is offered for this one object too, as the submenu also holds "Ungroup". For several
    // objects it appears as well, but together with "Align".
    QTest::newRow("a group") << QList<int>{ToolSelection::T_GROUP} << false << false << false
                             << kHead + kPens +
                                    tail({"Group", "Order", "Select All", "Edit hyperlink", "Replay", "Lock",
                                          "Export", "Flip", "Mirrored", "Animation",
                                          "Recognize handwriting"});
    QTest::newRow("a line") << QList<int>{ToolSelection::T_LINE_ARROW} << false << false << false
                            << kHead + kPens +
                                   tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Export",
                                         "Flip", "Mirrored", "Animation"});
    // "Fill colour" follows directly on the pen entries, ahead of "Order".
    QTest::newRow("a rectangle") << QList<int>{ToolSelection::T_SHAPE_RECTANGLE} << false << false << false
                                 << kHead + kPens +
                                        tail({"Fill colour", "Order", "Select All", "Edit hyperlink",
                                              "Replay", "Lock", "Export", "Flip", "Mirrored", "Animation"});
    // A circle is a filled shape with "Center" and "Radius" added between "Lock" and "Export".
    QTest::newRow("a circle") << QList<int>{ToolSelection::T_SHAPE_CIRCLE} << false << false << false
                              << kHead + kPens +
                                     tail({"Fill colour", "Order", "Select All", "Edit hyperlink", "Replay",
                                           "Lock", "Center", "Radius", "Export", "Flip", "Mirrored",
                                           "Animation"});
    // "Inscribed Circle" takes the place that "Center" and "Radius" have for a circle.
    QTest::newRow("a right triangle")
        << QList<int>{ToolSelection::T_SHAPE_RIGHT_TRIANGLE} << false << false << false
        << kHead + kPens +
               tail({"Fill colour", "Order", "Select All", "Edit hyperlink", "Replay", "Lock",
                     "Inscribed Circle", "Export", "Flip", "Mirrored", "Animation"});
    QTest::newRow("a 3D solid has no fill")
        << QList<int>{ToolSelection::T_3DSHAPE_CUBE} << false << false << false
        << kHead + kPens +
               tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Export", "Flip", "Mirrored",
                     "Animation"});
    // A chart gets the same list as a text, "Edit" included, while the table in the next row has
    // no "Edit".
    QTest::newRow("a chart") << QList<int>{ToolSelection::T_CHART} << false << false << false
                             << kHead + kPens +
                                    tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Edit",
                                          "Export", "Flip", "Mirrored", "Animation"});
    QTest::newRow("a table") << QList<int>{ToolSelection::T_TABLE} << false << false << false
                             << kHead + kPens +
                                    tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Export",
                                          "Flip", "Mirrored", "Animation"});
    // Entries that other kinds get one at a time come together here: "Edit", "Center", "Radius",
    // "Inscribed Circle", "Set As Background" and "Recognize handwriting". "Fill colour" is not
    // among them, though the row with two such pictures has it.
    QTest::newRow("a picture drawing loses nothing")
        << QList<int>{ToolSelection::T_SVG} << false << false << false
        << kHead + kPens +
               tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Edit", "Center", "Radius",
                     "Inscribed Circle", "Export", "Set As Background", "Flip", "Mirrored", "Animation",
                     "Recognize handwriting"});
    // Entries that suit only one of the two drop out: "Fill colour" of the rectangle and
    // "Recognize handwriting" of the stroke. "Show Property Editor", "Edit hyperlink" and "Export"
    // are absent as well, while "Group" and "Align" come in.
    QTest::newRow("a rectangle and a stroke")
        << QList<int>{ToolSelection::T_SHAPE_RECTANGLE, ToolSelection::T_PEN_PEN} << false << false << false
        << QStringList{"Cut",        "Copy",  "Paste",    "Delete",   "Clone",      "Pen width",
                       "Pen colour", "Group", "Order",    "Align",    "Select All", "Replay",
                       "Lock",       "Flip",  "Mirrored", "Animation"};
    // With two objects of the same kind the entries for that kind stay, unlike in the mixed
    // selection above. What goes is again "Show Property Editor", "Edit hyperlink" and "Export".
    QTest::newRow("two pictures") << QList<int>{ToolSelection::T_SVG, ToolSelection::T_SVG} << false << false
                                  << false
                                  << QStringList{"Cut",
                                                 "Copy",
                                                 "Paste",
                                                 "Delete",
                                                 "Clone",
                                                 "Pen width",
                                                 "Pen colour",
                                                 "Fill colour",
                                                 "Group",
                                                 "Order",
                                                 "Align",
                                                 "Select All",
                                                 "Replay",
                                                 "Lock",
                                                 "Edit",
                                                 "Center",
                                                 "Radius",
                                                 "Inscribed Circle",
                                                 "Set As Background",
                                                 "Flip",
                                                 "Mirrored",
                                                 "Animation",
                                                 "Recognize handwriting"};
    // A vote replaces the usual list; not even "Select All" remains.
    QTest::newRow("a vote") << QList<int>{ToolSelection::T_VOTE} << false << false << false
                            << QStringList{"Delete", "Vote settings"};
    // The vote is second in the selection here, so it must be found wherever it stands and then
    // decides for the whole selection.
    QTest::newRow("a vote among others") << QList<int>{ToolSelection::T_TEXT, ToolSelection::T_VOTE} << false
                                         << false << false << QStringList{"Delete", "Vote settings"};
    // The one difference from the same text off the desktop is "Copy To Document" between the head
    // and the pen entries.
    QTest::newRow("a text on the desktop")
        << QList<int>{ToolSelection::T_TEXT} << true << false << false
        << kHead + QStringList{"Copy To Document"} + kPens +
               tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Edit", "Export", "Flip",
                     "Mirrored", "Animation"});
    // Compared with the image row above, "Set As Background" is gone and "Copy To Document" has
    // come in.
    QTest::newRow("an image on the desktop is no background")
        << QList<int>{ToolSelection::T_IMAGE} << true << false << false
        << kHead + QStringList{"Copy To Document"} + kPens +
               tail({"Order", "Select All", "Edit hyperlink", "Replay", "Lock", "Export", "Flip", "Mirrored",
                     "Animation", "Image Ocr", "Image Slice"});
    // "Copy To Document" needs a selection, so the desktop alone adds nothing.
    QTest::newRow("nothing selected on the desktop")
        << QList<int>() << true << false << false << QStringList{"Select All"};
}

void TstClassicAppMenu::entriesForTheSelection()
{
    QFETCH(QList<int>, types);
    QFETCH(bool, desktop);
    QFETCH(bool, paste);
    QFETCH(bool, speech);
    Settings::instance()->setDesktopMode(desktop);
    // Just the "on" case needs a call, because init() has already switched paste and speech off
    // for this row.
    if (paste)
        menu->pasteAvailable();
    if (speech)
        ClassicAppMenu::setSpeechAvailability([] { return true; });
    // The selection holds plain pointers, so this vector owns the objects and must outlive the
    // call to prepareForSelection. Being held by unique_ptr, they stay at their addresses when the
    // vector grows.
    std::vector<std::unique_ptr<TypedObject>> objects;
    BObjectList selection;
    for (int type : types) {
        objects.push_back(std::make_unique<TypedObject>(type));
        selection << objects.back().get();
    }
    menu->prepareForSelection(selection);
    QTEST(shownEntries(menu), "expected");
}

// The menu is reused from one selection to the next, so the bare list for a vote must not leave
// its mark: preparing for a text afterwards has to bring back the entries and all five separators.
void TstClassicAppMenu::voteThenTextBringsTheSeparatorsBack()
{
    TypedObject vote(ToolSelection::T_VOTE);
    menu->prepareForSelection({&vote});
    QCOMPARE(separatorCount(menu), 0);
    TypedObject text(ToolSelection::T_TEXT);
    menu->prepareForSelection({&text});
    QVERIFY(shownEntries(menu).contains(QStringLiteral("Select All")));
    QCOMPARE(separatorCount(menu), 5);
}

// There is no row for nothing selected with nothing to paste: Paste is not in the menu then, and
// the test's check that it is present would fail.
void TstClassicAppMenu::pasteIsEnabledOnlyWhenAvailable_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("one object, nothing to paste") << 1 << false << false;
    QTest::newRow("one object, something to paste") << 1 << true << true;
    QTest::newRow("nothing selected, something to paste") << 0 << true << true;
}

void TstClassicAppMenu::pasteIsEnabledOnlyWhenAvailable()
{
    QFETCH(int, selected);
    QFETCH(bool, available);
    if (available)
        menu->pasteAvailable();
    TypedObject stroke(ToolSelection::T_PEN_PEN);
    menu->prepareForSelection(selected ? BObjectList{&stroke} : BObjectList());
    // Presence is checked apart from the enabled state, since entry() can return an action that
    // the menu is not showing at the moment.
    QVERIFY(menu->actions().contains(menu->entry(QStringLiteral("Paste"))));
    QTEST(menu->entry(QStringLiteral("Paste"))->isEnabled(), "enabled");
}

void TstClassicAppMenu::entriesCarryTheirShortcutsAndIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("Cut") << "Cut"
                         << "Ctrl+X" << true;
    QTest::newRow("Copy") << "Copy"
                          << "Ctrl+C" << true;
    QTest::newRow("Paste") << "Paste"
                           << "Ctrl+V" << true;
    // "Del" is how QKeySequence writes the Delete key in its portable text, the form that
    // toString() returns by default.
    QTest::newRow("Delete is the key alone") << "Delete"
                                             << "Del" << true;
    QTest::newRow("Select All has an empty icon") << "Select All"
                                                  << "Ctrl+A" << false;
    QTest::newRow("Vote settings has none") << "Vote settings"
                                            << "" << false;
    QTest::newRow("Edit has none") << "Edit"
                                   << "" << false;
    QTest::newRow("Lock") << "Lock"
                          << "" << true;
    QTest::newRow("Show Property Editor") << "Show Property Editor"
                                          << "" << true;
    QTest::newRow("Image Ocr") << "Image Ocr"
                               << "" << true;
    QTest::newRow("Image Slice") << "Image Slice"
                                 << "" << true;
    QTest::newRow("Recognize handwriting") << "Recognize handwriting"
                                           << "" << true;
    // The part before the slash names the submenu and the part after it the entry inside.
    QTest::newRow("Ungroup in its submenu") << "Group/Ungroup"
                                            << "" << true;
    QTest::newRow("Send Item To Back in its submenu") << "Order/Send Item To Back"
                                                      << "" << true;
}

void TstClassicAppMenu::entriesCarryTheirShortcutsAndIcons()
{
    QFETCH(QString, name);
    QFETCH(bool, hasIcon);
    QAction *action = menu->entry(name);
    // Stops the row here if the name is not known, before the pointer is used.
    QVERIFY(action);
    QTEST(action->shortcut().toString(), "shortcut");
    // Asks for a drawn pixmap instead of QIcon::isNull(), because an icon made from a file that
    // can't be loaded is not null and still draws nothing. "Select All" is the row for such an
    // empty icon.
    QCOMPARE(!action->icon().pixmap(24, 24).isNull(), hasIcon);
}

// Signals are stored as the text that SIGNAL() makes, so they can be a data column and QSignalSpy
// can look them up by name. That text is matched at run time: a renamed signal still compiles here
// and then fails in its row.
void TstClassicAppMenu::entriesEmitTheirSignals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("Cut") << "Cut" << QByteArray(SIGNAL(cut()));
    QTest::newRow("Delete") << "Delete" << QByteArray(SIGNAL(itemDelete()));
    QTest::newRow("Clone") << "Clone" << QByteArray(SIGNAL(cloneItem()));
    QTest::newRow("Lock") << "Lock" << QByteArray(SIGNAL(lock()));
    QTest::newRow("Replay") << "Replay" << QByteArray(SIGNAL(replay()));
    // The entry and its signal have different names here: "Flip" sends reversal().
    QTest::newRow("Flip") << "Flip" << QByteArray(SIGNAL(reversal()));
    QTest::newRow("Mirrored") << "Mirrored" << QByteArray(SIGNAL(mirrored()));
    QTest::newRow("Set As Background") << "Set As Background" << QByteArray(SIGNAL(setAsBackground()));
    QTest::newRow("Group in its submenu") << "Group/Group" << QByteArray(SIGNAL(group()));
    QTest::newRow("Bring Item To Top") << "Order/Bring Item To Top" << QByteArray(SIGNAL(itemToTop()));
    QTest::newRow("Send Item To Back") << "Order/Send Item To Back" << QByteArray(SIGNAL(itemToBack()));
    QTest::newRow("Vote settings") << "Vote settings" << QByteArray(SIGNAL(showVoteSettings()));
}

void TstClassicAppMenu::entriesEmitTheirSignals()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, signal);
    TypedObject text(ToolSelection::T_TEXT);
    // Preparing twice must not double the wiring.
    menu->prepareForSelection({&text});
    // The spy below starts after both calls, so it counts the trigger alone. If each call
    // connected the actions anew, one trigger would arrive twice and the count would be 2.
    menu->prepareForSelection({&text});
    QSignalSpy spy(menu, signal.constData());
    // The action is reached by name and not through the visible menu, so rows such as "Set As
    // Background" and "Vote settings" work although a text is not offered them.
    menu->entry(name)->trigger();
    QCOMPARE(spy.count(), 1);
}

void TstClassicAppMenu::fillCellReportsColourThenFill()
{
    QStringList order;
    QColor reported;
    // Both handlers write to one list, which shows the order of the two signals; two separate
    // spies would give only their counts.
    auto colour = connect(menu, &ClassicAppMenu::fillColorChanged, [&](QColor c) {
        order << QStringLiteral("colour");
        reported = c;
    });
    auto fill = connect(menu, &ClassicAppMenu::objectFillChanged, [&] { order << QStringLiteral("fill"); });
    FillPaleteWidget *palette = menu->fillPalette();
    palette->resize(palette->sizeHint().expandedTo(QSize(200, 150)));
    // Emitting the palette's own signal stands in for a click on a cell, so the test doesn't
    // depend on where the cells are drawn.
    emit palette->colorChanged(QColor(10, 200, 30));
    // The menu lives on after this test and the handlers refer to its local variables, so they
    // must be disconnected before it returns. This comes ahead of the comparisons because a
    // failing QCOMPARE leaves the function at once.
    disconnect(colour);
    disconnect(fill);
    QCOMPARE(order, (QStringList{"colour", "fill"}));
    QCOMPARE(reported, QColor(10, 200, 30));
    // The menu must also remember the picked colour, not just pass it on.
    QCOMPARE(menu->currentFillColor(), QColor(10, 200, 30));
}

void TstClassicAppMenu::fillOpacityReportsColourOnly()
{
    QSignalSpy colour(menu, &ClassicAppMenu::fillColorChanged);
    QSignalSpy fill(menu, &ClassicAppMenu::objectFillChanged);
    // Gives the slider a known start with an opaque colour. Setters send no signals, as
    // settersLoadTheWidgets checks, so what the spies count comes from the slider. QSlider reports
    // a value only when it changes.
    menu->setFillColor(QColor(0, 0, 255));
    menu->fillPalette()->slider()->setValue(100);
    // A lower bound is enough, as the number of reports for one move of the slider is left open.
    // What matters is that the fill signal stays out, unlike with a picked cell.
    QVERIFY(colour.count() >= 1);
    QCOMPARE(fill.count(), 0);
}

void TstClassicAppMenu::penColourPickIsReported()
{
    QSignalSpy spy(menu, &ClassicAppMenu::penColorChanged);
    // As with the fill cell, the palette's signal is emitted directly; the menu must pass it on
    // once and keep the colour as its current one.
    emit menu->penPalette()->colorChanged(QColor(200, 0, 0));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<QColor>(), QColor(200, 0, 0));
    QCOMPARE(menu->currentPenColor(), QColor(200, 0, 0));
}

void TstClassicAppMenu::widthPickIsReported()
{
    QSignalSpy width(menu, &ClassicAppMenu::widthChanged);
    QSignalSpy border(menu, &ClassicAppMenu::objectBorderChanged);
    // Two separate signals of the hosted widget, each passed on by its own signal of the menu. The
    // width carries its value, the border signal is only counted.
    emit menu->penWidthWidget()->widthChanged(12);
    emit menu->penWidthWidget()->objectBorderChanged();
    QCOMPARE(width.count(), 1);
    QCOMPARE(width.first().first().toInt(), 12);
    QCOMPARE(border.count(), 1);
    QCOMPARE(menu->currentPenWidth(), 12);
}

void TstClassicAppMenu::settersLoadTheWidgets_data()
{
    QTest::addColumn<QColor>("pen");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("paletteFill");
    QTest::addColumn<int>("transparency");
    // Colours of the palettes' cells, with their alpha lowered.
    const ColorMap::Row &cells = ColorMap::defaultColorMap().first();
    // A copy of the cell's colour, so lowering its alpha leaves the shared colour map alone.
    QColor pen = cells.at(1);
    pen.setAlpha(100);
    QColor fill = cells.at(2);
    fill.setAlpha(200);
    // The fill goes in with alpha 200. The palette is expected to mark the opaque cell it came
    // from, and the slider to take over the 200.
    QTest::newRow("half transparent pen shows opaque") << pen << fill << cells.at(2) << 200;
    // Alpha 0 means no fill. The invalid QColor tells the test to skip the check of the palette's
    // cell, and the slider is expected at 255, not at the colour's own 0.
    QTest::newRow("no fill selects no cell") << cells.at(1) << QColor(0, 0, 0, 0) << QColor() << 255;
}

void TstClassicAppMenu::settersLoadTheWidgets()
{
    QFETCH(QColor, pen);
    QFETCH(QColor, fill);
    QFETCH(QColor, paletteFill);
    QFETCH(int, transparency);
    // The spies are set up before the setters run, so that a signal sent by a setter would be
    // counted.
    QSignalSpy width(menu, &ClassicAppMenu::widthChanged);
    QSignalSpy penSpy(menu, &ClassicAppMenu::penColorChanged);
    QSignalSpy fillSpy(menu, &ClassicAppMenu::fillColorChanged);
    menu->setPenWidth(7);
    menu->setPenColor(pen);
    menu->setFillColor(fill);
    QCOMPARE(menu->currentPenWidth(), 7);
    // The pen loses its transparency: a pen set with alpha 100 is expected back with alpha 255,
    // from the menu and from the palette alike.
    QColor opaque = pen;
    opaque.setAlpha(255);
    QCOMPARE(menu->currentPenColor(), opaque);
    QCOMPARE(menu->penPalette()->currentColor(), opaque);
    // Without a fill no cell is asked for; the palette keeps its own fallback.
    if (paletteFill.isValid())
        QCOMPARE(menu->fillPalette()->currentColor(), paletteFill);
    // The fill keeps its alpha, unlike the pen: 200 stays 200, and no fill stays at 0 although the
    // slider then shows 255.
    QCOMPARE(menu->currentFillColor(), fill);
    QCOMPARE(menu->fillPalette()->slider()->value(), transparency);
    // Loading values must stay silent, since a signal sent here would look to its receivers just
    // like a pick by the user. Counts can't be negative, so a sum of 0 means that none of the
    // three was sent.
    QCOMPARE(width.count() + penSpy.count() + fillSpy.count(), 0);
}

QTEST_MAIN(TstClassicAppMenu)
#include "tst_classicappmenu.moc"
