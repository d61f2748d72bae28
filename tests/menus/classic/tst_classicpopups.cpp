// The classic bar's item pop-ups as a user meets them: the highlighter's transparency, the eraser
// sizes and area erasers, the zoom entries that stay open, the line styles, the page background
// entries and the geometry instruments of the math tools.
#include "boardfixture.h"
#include "classicfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "document/pagebackground.h"
#include "document/toolselection.h"

#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

// Clicks through the pop-ups of the classic bar and checks what comes out: the tool and parameters
// in ToolSelection, the signals sent, and whether the pop-up stays or closes. A typical test
// builds a ClassicFixture, opens a group with open(), clicks an entry and compares the result; a
// _data function supplies the rows for the test of the same name. ToolSelection and Settings are
// shared by the whole process, so init() resets the parts the tests depend on. A signal spy has to
// exist before the click it counts, and after anything whose signals should not count.
class TstClassicPopups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void highlighterIsHalfTransparent();
    void eraserEntries_data();
    void eraserEntries();
    void pageEraserKeepsTheLastEraser();
    void zoomEntriesKeepThePopupOpen_data();
    void zoomEntriesKeepThePopupOpen();
    void zoomAreaOpensTheMagnifierAndCloses();
    void lineRows_data();
    void lineRows();
    void backgroundEntries_data();
    void backgroundEntries();
    void othersOpenTheirWindows_data();
    void othersOpenTheirWindows();
    void mathEntriesOpenTheInstruments_data();
    void mathEntriesOpenTheInstruments();
    void popupsStandInsideTheWindow_data();
    void popupsStandInsideTheWindow();

private:
    // A click on the main item, which opens its pop-up.
    static CustomWidget *open(ClassicFixture &fixture, const QString &group);
};

// Qt Test runs this once, ahead of the first init(), which already uses Settings::instance().
void TstClassicPopups::initTestCase()
{
    initProgramSettings();
}

// Runs before each test function and again before each data row. A failed check returns from its
// test at once and skips the clean-up at the end, so a scale of 1.5 or a chosen eraser could
// otherwise leak into the next row.
void TstClassicPopups::init()
{
    Settings::instance()->setUiScale(1.0);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
    ToolSelection::instance()->setCurrentParams(ToolSelection::ToolParams(), false);
}

// Returns the pop-up once it is visible, or nullptr when the bar has no such group or nothing
// shows within five seconds. Callers wrap the result in QVERIFY, so a null ends the test there.
// The click also acts on the main item, which can choose a tool: opening Pens selects a pen.
CustomWidget *TstClassicPopups::open(ClassicFixture &fixture, const QString &group)
{
    CustomWidget *popup = fixture.bar->popup(group);
    if (!popup)
        return nullptr;
    ClassicFixture::click(fixture.item(group));
    // The wait ends as soon as the pop-up is visible, so one still open from before satisfies it
    // at once. To prove a real reopening, wait first until the pop-up has closed.
    return QTest::qWaitFor([popup] { return popup->isVisible(); }, 5000) ? popup : nullptr;
}

void TstClassicPopups::highlighterIsHalfTransparent()
{
    ClassicFixture fixture(1920, 800);
    ToolSelection *tools = ToolSelection::instance();
    CustomWidget *pens = open(fixture, QStringLiteral("Pens"));
    QVERIFY(pens);
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_PEN);

    ClassicFixture::click(fixture.entry(QStringLiteral("Pens"), QStringLiteral("Highlighter")));
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_HIGHTLIGHTER);
    // An alpha of 128 out of 255 is about half. The bar's parameters, the tool selection and the
    // slider in the Property pop-up must agree on it, or the next stroke would differ from what
    // the user sees set.
    QCOMPARE(fixture.bar->currentParams().color.alpha(), 128);
    QCOMPARE(tools->currentParams().color.alpha(), 128);
    auto *alpha = fixture.bar->popup(QStringLiteral("Property"))
                      ->findChild<QSlider *>(QStringLiteral("settingsTransparentWidget"));
    QCOMPARE(alpha->value(), 128);
    // Choosing the entry closes the pop-up, though not necessarily within the click, hence the
    // retrying check. It also makes the open() below wait for a fresh showing.
    QTRY_VERIFY(!pens->isVisible());

    // Reopening Pens chooses the highlighter again, half transparent still, and stays open.
    tools->setCurrentTool(ToolSelection::T_NONE);
    QVERIFY(open(fixture, QStringLiteral("Pens")));
    // The tool was T_NONE just before, so the highlighter can only come from the click on the main
    // item.
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_HIGHTLIGHTER);
    QCOMPARE(tools->currentParams().color.alpha(), 128);
    QVERIFY(pens->isVisible());
}

void TstClassicPopups::eraserEntries_data()
{
    QTest::addColumn<QString>("entry");
    // The tool travels as an int, which needs no metatype registration for the enum; the test
    // casts the current tool the same way before comparing.
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("eraserCursor");
    QTest::newRow("Small erases 10 wide under the eraser cursor")
        << "Small" << int(ToolSelection::T_ERASER_LINE) << 10 << true;
    QTest::newRow("Medium erases 20 wide under the eraser cursor")
        << "Medium" << int(ToolSelection::T_ERASER_LINE) << 20 << true;
    QTest::newRow("Big erases 40 wide under the eraser cursor")
        << "Big" << int(ToolSelection::T_ERASER_LINE) << 40 << true;
    // The area erasers carry width 0 instead of a stroke width. The false only leaves the cursor
    // unchecked; it does not claim that the cursor is something else.
    QTest::newRow("Ellipse Eraser deletes what it surrounds")
        << "Ellipse Eraser" << int(ToolSelection::T_ERASER_SELECTDELETE) << 0 << false;
    QTest::newRow("Object Eraser deletes what it surrounds")
        << "Object Eraser" << int(ToolSelection::T_ERASER_SELECTDELETE) << 0 << false;
}

void TstClassicPopups::eraserEntries()
{
    QFETCH(QString, entry);
    QFETCH(int, tool);
    QFETCH(int, width);
    QFETCH(bool, eraserCursor);
    // The board has to exist before the eraser is clicked, because its view's cursor is what the
    // test reads at the end.
    Board board;
    ClassicFixture fixture(1920, 800);
    ToolSelection *tools = ToolSelection::instance();
    QVERIFY(open(fixture, QStringLiteral("Eraser")));
    // Opening chose the first eraser again; a pen in between makes the entry's choice show.
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    // Values that no row expects: width 3 is none of 10, 20, 40 or 0, and the red fill must become
    // invalid. Anything left over from the pen therefore fails the comparisons below.
    ToolSelection::ToolParams pen;
    pen.width = 3;
    pen.fillColor = Qt::red;
    tools->setCurrentParams(pen, false);

    // The eraser's parameters reach the tool selection before the eraser is selected.
    int widthWhenSelected = -100;
    QMetaObject::Connection watch = connect(tools, &ToolSelection::currentToolChanged, this,
                                            [&] { widthWhenSelected = tools->currentParams().width; });
    ClassicFixture::click(fixture.entry(QStringLiteral("Eraser"), entry));
    // The lambda holds references to local variables while its context object, the test itself,
    // outlives this function. Cutting the connection here keeps later tool changes from writing to
    // variables that are gone.
    disconnect(watch);

    QCOMPARE(int(tools->currentTool()), tool);
    QCOMPARE(tools->currentParams().width, width);
    // The value caught inside currentToolChanged. Had the tool been switched before its
    // parameters, this would be the pen's 3 even though the final width above is right.
    QCOMPARE(widthWhenSelected, width);
    QVERIFY(!tools->currentParams().color.isValid());
    QVERIFY(!tools->currentParams().fillColor.isValid());
    if (eraserCursor) {
        // Selecting the line eraser last puts the board's eraser picture, centred, under the pen.
        const QCursor cursor = board.view->cursor();
        // QCursor gives a null pixmap for the standard shapes, so this tells the eraser picture
        // from an ordinary arrow or cross.
        QVERIFY(!cursor.pixmap().isNull());
        QCOMPARE(cursor.hotSpot(), QPoint(cursor.pixmap().width() / 2, cursor.pixmap().height() / 2));
    }
}

// Page Eraser is an action, not a tool to return to: it clears once, and the group goes on
// remembering the eraser chosen before it.
void TstClassicPopups::pageEraserKeepsTheLastEraser()
{
    ClassicFixture fixture(1920, 800);
    ToolSelection *tools = ToolSelection::instance();
    CustomWidget *eraser = open(fixture, QStringLiteral("Eraser"));
    QVERIFY(eraser);
    ClassicFixture::click(fixture.entry(QStringLiteral("Eraser"), QStringLiteral("Medium")));
    QTRY_VERIFY(!eraser->isVisible());

    QVERIFY(open(fixture, QStringLiteral("Eraser")));
    // Lives until the end of the test, so the second count covers the reopening as well. A pop-up
    // that repeated its last click would bring it to 2.
    QSignalSpy cleared(tools, &ToolSelection::clearPage);
    ClassicFixture::click(fixture.entry(QStringLiteral("Eraser"), QStringLiteral("Page Eraser")));
    QCOMPARE(cleared.count(), 1);
    QTRY_VERIFY(!eraser->isVisible());

    // Reopening the pop-up erases with Medium again; it does not clear the page a second time.
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QVERIFY(open(fixture, QStringLiteral("Eraser")));
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(tools->currentTool(), ToolSelection::T_ERASER_LINE);
    // 20 is Medium's width; Small would give 10 and Big 40, so the remembered entry is told apart
    // from the other line erasers.
    QCOMPARE(tools->currentParams().width, 20);
}

void TstClassicPopups::zoomEntriesKeepThePopupOpen_data()
{
    QTest::addColumn<QString>("entry");
    // SIGNAL() puts a code character before the signature, the form the string constructor of
    // QSignalSpy expects. The signal can thus be a column and one test body serves all three rows.
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("Zoom in three times zooms in three times")
        << "Zoom in" << QByteArray(SIGNAL(zoomInRequest()));
    QTest::newRow("Zoom out three times zooms out three times")
        << "Zoom out" << QByteArray(SIGNAL(zoomOutRequest()));
    QTest::newRow("Reset three times resets three times")
        << "Reset" << QByteArray(SIGNAL(resetPageTransform()));
}

void TstClassicPopups::zoomEntriesKeepThePopupOpen()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, signal);
    ClassicFixture fixture(1920, 800);
    CustomWidget *zoom = open(fixture, QStringLiteral("Zoom"));
    QVERIFY(zoom);
    QSignalSpy requests(fixture.bar, signal.constData());
    CustomWidget *tile = fixture.entry(QStringLiteral("Zoom"), entry);
    for (int i = 0; i < 3; ++i) {
        ClassicFixture::click(tile);
        // Checked after each click and not just at the end, so the failure comes at the click that
        // closed the pop-up.
        QVERIFY(zoom->isVisible());
    }
    QCOMPARE(requests.count(), 3);
}

void TstClassicPopups::zoomAreaOpensTheMagnifierAndCloses()
{
    ClassicFixture fixture(1920, 800);
    CustomWidget *zoom = open(fixture, QStringLiteral("Zoom"));
    QVERIFY(zoom);
    QSignalSpy magnifier(ToolSelection::instance(), &ToolSelection::showMagnifier);
    // Guards against the entry being taken for Zoom in: the magnifier must open without the bar
    // asking for a zoom step as well.
    QSignalSpy zoomIn(fixture.bar, &ClassicMenu::zoomInRequest);
    ClassicFixture::click(fixture.entry(QStringLiteral("Zoom"), QStringLiteral("Zoom area")));
    QCOMPARE(magnifier.count(), 1);
    QCOMPARE(zoomIn.count(), 0);
    QTRY_VERIFY(!zoom->isVisible());
}

void TstClassicPopups::lineRows_data()
{
    // The row is the entry's "type" property, not its place in this table, which is why the
    // numbers may skip. The style is the Qt::PenStyle value: 1 is solid, 2 dashed, 3 dotted, 4
    // dash dot and 5 dash dot dot.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("style");
    QTest::newRow("the first row draws a solid line") << 0 << int(ToolSelection::T_LINE_LINE) << 1;
    QTest::newRow("the second row draws a dashed line") << 1 << int(ToolSelection::T_LINE_DOT) << 2;
    QTest::newRow("the third row draws a dotted line") << 2 << int(ToolSelection::T_LINE_DOT) << 3;
    QTest::newRow("the fourth row draws dash and dot") << 3 << int(ToolSelection::T_LINE_DOT) << 4;
    QTest::newRow("the fifth row draws dash, dot, dot") << 4 << int(ToolSelection::T_LINE_DOT) << 5;
    QTest::newRow("the arrow is solid") << 5 << int(ToolSelection::T_LINE_ARROW) << 1;
    QTest::newRow("the wave line is solid") << 7 << int(ToolSelection::T_LINE_WAVE) << 1;
    QTest::newRow("the last row is the rubber band") << 10 << int(ToolSelection::T_LINE_RUBBER_BAND) << 1;
}

void TstClassicPopups::lineRows()
{
    QFETCH(int, row);
    QFETCH(int, tool);
    QFETCH(int, style);
    ClassicFixture fixture(1920, 800);
    ToolSelection *tools = ToolSelection::instance();
    CustomWidget *line = open(fixture, QStringLiteral("Line"));
    QVERIFY(line);
    // A dashed row first, so that a solid row shows it sets the style back.
    CustomWidget *target = nullptr;
    CustomWidget *dashed = nullptr;
    // Only direct children, so that widgets nested inside an entry are not taken for entries.
    for (CustomWidget *entry : line->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A missing property converts to 0, so without isValid() a child that has no type would
        // pass for row 0. The search for row 1 below needs no such test, as a missing property
        // never yields 1.
        if (entry->property("type").toInt() == row && entry->property("type").isValid())
            target = entry;
        if (entry->property("type").toInt() == 1)
            dashed = entry;
    }
    QVERIFY(target && dashed);
    ClassicFixture::click(dashed);
    QCOMPARE(tools->currentParams().penStyle, int(Qt::DashLine));
    QVERIFY(open(fixture, QStringLiteral("Line")));
    ClassicFixture::click(target);
    QCOMPARE(int(tools->currentTool()), tool);
    QCOMPARE(tools->currentParams().penStyle, style);
    // The style alone describes the dashes; a custom pattern left in the parameters would be a
    // second, competing description.
    QVERIFY(tools->currentParams().dashPattern.isEmpty());
    // The line draws with the line group's pen, the pencil's at first.
    QCOMPARE(tools->currentParams().width,
             Settings::instance()->defaultToolPen(ToolSelection::T_PEN_PEN).pen.width());
}

void TstClassicPopups::backgroundEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("rejectDialog");
    QTest::addColumn<bool>("changes");
    QTest::newRow("a cancelled colour dialog changes no background") << "Background Colour" << true << false;
    QTest::newRow("Clear Background puts a white background") << "Clear Background" << false << true;
}

void TstClassicPopups::backgroundEntries()
{
    QFETCH(QString, entry);
    QFETCH(bool, rejectDialog);
    QFETCH(bool, changes);
    ClassicFixture fixture(1920, 800);
    ToolSelection *tools = ToolSelection::instance();
    PageBackground before;
    // A colour other than white, so that clearing visibly changes it and a cancelled dialog
    // visibly leaves it alone.
    before.color = QColor(10, 20, 30);
    tools->setPageBackground(before);
    CustomWidget *insert = open(fixture, QStringLiteral("Insert"));
    QVERIFY(insert);
    // Created after the starting background is set, so that change is not counted and the expected
    // counts are exactly 1 and 0.
    QSignalSpy changed(tools, &ToolSelection::sceneBgChanged);
    // Has to be arranged before the click, since the click is what brings up the dialog.
    if (rejectDialog)
        rejectNextDialog("QColorDialog");
    ClassicFixture::click(fixture.entry(QStringLiteral("Insert"), entry));
    QCOMPARE(changed.count(), changes ? 1 : 0);
    QCOMPARE(tools->pageBackground().color, changes ? QColor(Qt::white) : before.color);
    // Either way the pop-up closes.
    QTRY_VERIFY(!insert->isVisible());
}

void TstClassicPopups::mathEntriesOpenTheInstruments_data()
{
    QTest::addColumn<QString>("entry");
    // Bare signatures here, without the prefix of SIGNAL(), because QMetaObject::indexOfSignal()
    // looks them up in that form. They must be written in Qt's normalised way, with no spaces or
    // parameter names.
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("ruler") << "Ruler" << QByteArray("showRuler(QPoint)");
    QTest::newRow("30 degree set square") << "Triangle 30" << QByteArray("showSetSquare()");
    QTest::newRow("45 degree set square") << "Triangle 45" << QByteArray("showTriangleSquare(QPoint)");
    QTest::newRow("protractor") << "Protractor" << QByteArray("showProtractor(QPoint)");
    QTest::newRow("geo protractor") << "GeoProtractor" << QByteArray("showGeoProtractor(QPoint)");
    QTest::newRow("compass") << "Compasses" << QByteArray("showCompass(QPoint)");
}

void TstClassicPopups::mathEntriesOpenTheInstruments()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, signal);
    ClassicFixture fixture;
    ToolSelection *tools = ToolSelection::instance();
    const int index = tools->metaObject()->indexOfSignal(signal.constData());
    // An unknown signature gives -1. Stopping here names the signature in the failure, and
    // method() is not called with a bad index.
    QVERIFY2(index >= 0, signal.constData());
    QSignalSpy opened(tools, tools->metaObject()->method(index));
    CustomWidget *popup = open(fixture, QStringLiteral("Math Tools"));
    QVERIFY(popup);
    CustomWidget *tile = fixture.entry(QStringLiteral("Math Tools"), entry);
    QVERIFY(tile);
    ClassicFixture::click(tile);
    // Must come before the look at the first emission: with no signal caught the list is empty and
    // first() would have nothing to return. showSetSquare() carries no point, so its row ends with
    // this count.
    QCOMPARE(opened.count(), 1);
    // From the bar an instrument comes up in the middle of the board.
    if (signal.endsWith("(QPoint)"))
        QCOMPARE(opened.first().first().toPoint(), QPoint());
    QTRY_VERIFY(!popup->isVisible());
}

void TstClassicPopups::popupsStandInsideTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("group");
    const QList<QPair<QString, QPair<QSize, double>>> screens{
        {"a window of 1300 x 638", {QSize(1300, 638), 1.0}},
        {"a laptop of 1366 x 768", {QSize(1366, 768), 1.0}},
        {"a board of 1920 x 1080 at a larger scale", {QSize(1920, 1080), 1.5}}};
    for (const auto &screen : screens) {
        // Six groups in three windows make 18 rows, named like "Pens on a laptop of 1366 x 768",
        // so a failure tells both the group and the window.
        for (const QString &group : {"Others", "Math Tools", "Insert", "Shape", "3D Shape", "Pens"})
            QTest::addRow("%s on %s", qPrintable(group), qPrintable(screen.first))
                << screen.second.first << screen.second.second << group;
    }
}

// A pop-up wider than the window goes on in a second row: every entry stands inside the
// window, whole, none over another.
void TstClassicPopups::popupsStandInsideTheWindow()
{
    QFETCH(QSize, window);
    QFETCH(double, scale);
    QFETCH(QString, group);
    // The scale goes into the settings before the fixture is built, and the bar is then told to
    // update its scale and menu before a pop-up is opened and measured.
    Settings::instance()->setUiScale(scale);
    ClassicFixture fixture(window.width(), window.height());
    fixture.bar->updateScale();
    fixture.bar->updateMenu();
    CustomWidget *popup = open(fixture, group);
    QVERIFY(popup);
    const QRect area(QPoint(), fixture.window.size());
    // The pop-up's corner is translated into the window's coordinates, the same ones area uses
    // from (0, 0). mapTo() requires the window to be an ancestor of the pop-up. Touching the
    // window's edge still counts as inside.
    const QRect placed(popup->mapTo(&fixture.window, QPoint()), popup->size());
    QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("%1 %2 x %3 at %4")
                                                   .arg(group)
                                                   .arg(placed.width())
                                                   .arg(placed.height())
                                                   .arg(placed.x())));
    QList<QRect> taken;
    // Hidden children are found too, so their geometry must fit as well.
    for (CustomWidget *tile : popup->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The geometry is relative to the pop-up, so it compares directly with the pop-up's own
        // rect() and with the other tiles.
        const QRect at = tile->geometry();
        QVERIFY2(popup->rect().contains(at), qPrintable(tile->property("name").toString()));
        // A tile is compared with those before it, which covers each pair once. Neighbours may
        // touch: a tile 50 wide at x 0 covers 0 to 49 and does not intersect one starting at 50.
        for (const QRect &other : qAsConst(taken))
            QVERIFY2(!other.intersects(at), qPrintable(tile->property("name").toString()));
        taken << at;
    }
    Settings::instance()->setUiScale(1.0);
}

// Supplies main() with a QApplication and runs the private slots. The definitions after it still
// take part, because the class above already declares them.
QTEST_MAIN(TstClassicPopups)
void TstClassicPopups::othersOpenTheirWindows_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("file exchange") << "FileExchange" << QByteArray(SIGNAL(showFileExchange()));
    QTest::newRow("picture text recognition") << "ImageOcr" << QByteArray(SIGNAL(showImageOcr()));
    QTest::newRow("the student panel") << "Student Panel" << QByteArray(SIGNAL(showStudentPanel()));
}

void TstClassicPopups::othersOpenTheirWindows()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, signal);
    ClassicFixture fixture;
    CustomWidget *popup = open(fixture, QStringLiteral("Others"));
    QVERIFY(popup);
    CustomWidget *tile = fixture.entry(QStringLiteral("Others"), entry);
    QVERIFY(tile);
    // Checked before the click, while the pop-up is open: the entry must show a picture and not
    // just a caption.
    auto *picture = tile->findChild<CustomWidget *>(QStringLiteral("iconWidget"));
    QVERIFY(picture && !picture->icon().isNull());
    // If ToolSelection has no signal of this signature, the spy stays unconnected and its count
    // stays 0, so a wrong name in the table fails the row.
    QSignalSpy spy(ToolSelection::instance(), signal.constData());
    ClassicFixture::click(tile);
    QCOMPARE(spy.count(), 1);
    QTRY_VERIFY(!popup->isVisible());
}

#include "tst_classicpopups.moc"
