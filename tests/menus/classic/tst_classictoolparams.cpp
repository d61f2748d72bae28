// The classic bar's own drawing parameters per tool: how a fresh bar seeds them from the settings'
// pencil, what the Property pop-up shows and stores for the current tool, and the parameters
// handed to the tool selection.
#include "classicfixture.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"

#include <QLabel>
#include <QSlider>
#include <QtTest>

namespace {

// The seed has to stay apart from the offsets the tests add to it: 7 + 2, + 3, + 4, + 5 and + 9
// give widths that cannot be mistaken for an untouched 7.
const int kPencilWidth = 7;
const QColor kPencilColour(20, 90, 160);
// Alpha 150 matters here. With an opaque default fill, the rows that expect the fill as it is and
// those that expect it opaque could not be told apart.
const QColor kDefaultFill(200, 120, 40, 150);

// Takes the colour by value, so the shared constant stays as it is. kDefaultFill (200, 120, 40,
// 150) comes back as (200, 120, 40, 255), which is what the fill tool is expected to use.
QColor opaque(QColor colour)
{
    colour.setAlpha(255);
    return colour;
}

} // namespace

// Drives a real classic bar through two process-wide objects, Settings and ToolSelection, and
// checks what the bar and its pop-up make of them. init() writes a known pencil and fill before a
// test builds its ClassicFixture, because the bar seeds itself from the settings when it is
// created. selectTool() then changes the tool and refreshes the pop-up, after which a test moves
// sliders or reads swatches and compares them with the bar's currentParams(). Both global objects
// outlive a test, so cleanup() puts back the pens and the fill after each data row.
class TstClassicToolParams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void freshBarSeedsFromThePencil_data();
    void freshBarSeedsFromThePencil();
    void magicPencilKeepsItsOwnStroke();
    void multiClickToolWithoutEntryChangesNothing();
    void switchingToALineShowsItsWidth();
    void defaultColourChangeKeepsTheOtherColours_data();
    void defaultColourChangeKeepsTheOtherColours();
    void refreshingStoresNothing();
    void cancelledColourDialogChangesNothing_data();
    void cancelledColourDialogChangesNothing();

private:
    // The tool made current and the Property pop-up refreshed for it, as the bar's items do.
    static void selectTool(ClassicFixture &fixture, int tool);
    static QSlider *slider(ClassicFixture &fixture, const char *name);
    static CustomWidget *swatch(ClassicFixture &fixture, const char *name);
    static QLabel *sizeLabel(ClassicFixture &fixture);

    // Snapshot of the settings taken once, before the first init() changes them. The default pens
    // go back one by one through their setter, the current pens as a whole map.
    ToolPenSettings m_pens;
    ToolPenSettings m_currentPens;
    QColor m_fill;
};

// Runs once, ahead of the first init(), so the members hold the settings' own values and not the
// test pencil.
void TstClassicToolParams::initTestCase()
{
    initProgramSettings();
    Settings *settings = Settings::instance();
    m_pens = settings->defaultToolPens();
    m_currentPens = settings->currentToolPens();
    m_fill = settings->fillColor();
}

// Runs before each data row, not just once per test function. It has to finish before the fixture
// is built, since a bar created earlier would have been seeded from other values.
void TstClassicToolParams::init()
{
    Settings *settings = Settings::instance();
    settings->setUiScale(1.0);
    // Starts from the stored pen and replaces width and colour alone, so the pen's style, cap and
    // join remain those of the settings.
    QPen pencil = settings->defaultToolPen(ToolSelection::T_PEN_PEN).pen;
    pencil.setWidth(kPencilWidth);
    pencil.setColor(kPencilColour);
    settings->setDefaultToolPen(ToolSelection::T_PEN_PEN, pencil);
    settings->setFillColor(kDefaultFill);
    // Clears the tool the previous test left in the shared selection, so a new bar does not start
    // with it.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

// Qt Test calls this after a failed row as well, so one failure does not pass its pens on to the
// next row.
void TstClassicToolParams::cleanup()
{
    Settings *settings = Settings::instance();
    for (auto it = m_pens.constBegin(); it != m_pens.constEnd(); ++it)
        settings->setDefaultToolPen(it.key(), it.value().pen);
    // Assigns through the reference that currentToolPens() returns. This also drops entries a test
    // added to the map, which a loop over the saved keys would leave in place.
    settings->currentToolPens() = m_currentPens;
    settings->setFillColor(m_fill);
}

// Sets the tool first, because the refresh reads whichever tool is current. A QVERIFY that fails
// in here marks the test as failed but returns from this helper alone; the calling test goes on.
void TstClassicToolParams::selectTool(ClassicFixture &fixture, int tool)
{
    ToolSelection::instance()->setCurrentTool(tool);
    // Called by name through the meta-object system, so updateSettingsDialog must stay a slot or
    // an invokable method; after a rename this still compiles and fails at run time. Bar and test
    // share a thread, so the refresh is done when the call returns.
    QVERIFY(QMetaObject::invokeMethod(fixture.bar, "updateSettingsDialog"));
}

// Finds a slider of the Property pop-up. The word "size" is not an object name but stands for the
// first slider that is not settingsTransparentWidget, so a further slider in the pop-up could
// change which one is returned. Other names are looked up directly, and null means there was no
// match.
QSlider *TstClassicToolParams::slider(ClassicFixture &fixture, const char *name)
{
    QWidget *popup = fixture.bar->popup(QStringLiteral("Property"));
    if (qstrcmp(name, "size") != 0)
        return popup->findChild<QSlider *>(QLatin1String(name));
    for (QSlider *candidate : popup->findChildren<QSlider *>()) {
        if (candidate->objectName() != QLatin1String("settingsTransparentWidget"))
            return candidate;
    }
    return nullptr;
}

// The name must equal the object name set in the pop-up, as findChild() returns null otherwise and
// the tests use the result at once.
CustomWidget *TstClassicToolParams::swatch(ClassicFixture &fixture, const char *name)
{
    return fixture.bar->popup(QStringLiteral("Property"))->findChild<CustomWidget *>(QLatin1String(name));
}

// The read-out right of the size slider.
QLabel *TstClassicToolParams::sizeLabel(ClassicFixture &fixture)
{
    // Relies on child order: the read-out is the last QLabel placed directly in the pop-up. Labels
    // nested in other widgets are left out of the search, and a label added after the read-out
    // would be returned in its place.
    QLabel *last = nullptr;
    for (QLabel *label : fixture.bar->popup(QStringLiteral("Property"))
                             ->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        last = label;
    return last;
}

void TstClassicToolParams::freshBarSeedsFromThePencil_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("fill");
    // Qt::transparent is a valid colour with alpha 0, whereas QColor() is invalid. The rows use
    // both: a line is expected to have a valid, fully transparent fill, the border fill an invalid
    // one.
    const QColor none(Qt::transparent);
    QTest::newRow("a line takes the pencil's pen and no fill")
        << int(ToolSelection::T_LINE_ARROW) << kPencilWidth << kPencilColour << none;
    QTest::newRow("a shape takes the pencil's pen and the default fill")
        << int(ToolSelection::T_SHAPE_RECTANGLE) << kPencilWidth << kPencilColour << kDefaultFill;
    QTest::newRow("a solid takes the pencil's pen and no fill")
        << int(ToolSelection::T_3DSHAPE_CUBE) << kPencilWidth << kPencilColour << none;
    QTest::newRow("point to point starts with the pencil")
        << int(ToolSelection::T_PEN_POINT2POINT) << kPencilWidth << kPencilColour << none;
    // The fill tool's colour sits in the fill column with alpha 255 in place of 150. Its width is
    // expected as -1 and its stroke colour as invalid.
    QTest::newRow("the fill tool has no width, no stroke and the opaque default fill")
        << int(ToolSelection::T_FILL) << -1 << QColor() << opaque(kDefaultFill);
    QTest::newRow("the border fill has no width, the pencil's colour and no fill")
        << int(ToolSelection::T_FILL_BORDER) << -1 << kPencilColour << QColor();
    // Data functions run before init(), so this reads the settings ahead of the test pencil. The
    // value still holds in the test, because init() replaces the T_PEN_PEN pen and not this one.
    const QPen highlighter = Settings::instance()->defaultToolPen(ToolSelection::T_PEN_HIGHTLIGHTER).pen;
    QTest::newRow("the highlighter keeps its own pen")
        << int(ToolSelection::T_PEN_HIGHTLIGHTER) << highlighter.width() << highlighter.color() << none;
}

void TstClassicToolParams::freshBarSeedsFromThePencil()
{
    QFETCH(int, tool);
    QFETCH(int, width);
    QFETCH(QColor, colour);
    QFETCH(QColor, fill);
    ClassicFixture fixture;
    selectTool(fixture, tool);
    const ToolSelection::ToolParams params = fixture.bar->currentParams();
    QCOMPARE(params.width, width);
    // Validity is compared on its own first, because an invalid QColor still yields some rgba()
    // value and the comparison of numbers would mean nothing.
    QCOMPARE(params.color.isValid(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(params.color.rgba(), colour.rgba());
    QCOMPARE(params.fillColor.isValid(), fill.isValid());
    if (fill.isValid())
        QCOMPARE(params.fillColor.rgba(), fill.rgba());
}

void TstClassicToolParams::magicPencilKeepsItsOwnStroke()
{
    ClassicFixture fixture;
    // The slider pointers are fetched once and used across several tool changes, which works as
    // long as a refresh updates the existing widgets and does not rebuild them.
    QSlider *size = slider(fixture, "size");
    QSlider *alpha = slider(fixture, "settingsTransparentWidget");
    QVERIFY(size && alpha);

    // The magic pencil starts with the settings' magic pen, not with the shapes' pencil pen.
    selectTool(fixture, ToolSelection::T_SHAPE_FREE);
    const int magicWidth = Settings::instance()->defaultToolPen(ToolSelection::T_PEN_MAGIC).pen.width();
    QCOMPARE(size->value(), magicWidth);
    QCOMPARE(fixture.bar->currentParams().fillColor.rgba(), kDefaultFill.rgba());

    // What the pop-up stores for it goes to the magic pen's width and to the shapes' fill.
    size->setValue(magicWidth + 5);
    // The slider's value is the alpha itself, with no scaling: 60 here is read back as
    // fillColor.alpha() 60 below.
    alpha->setValue(60);
    QCOMPARE(fixture.bar->currentParams().width, magicWidth + 5);
    // Moving the slider must reach the shared tool selection too, without the test handing the
    // parameters over.
    QCOMPARE(ToolSelection::instance()->currentParams().width, magicWidth + 5);

    selectTool(fixture, ToolSelection::T_SHAPE_RECTANGLE);
    // Width and fill part ways here. The rectangle still has the pencil's 7, so the magic pen's
    // width was stored apart, while alpha 60 shows that both tools use one fill.
    QCOMPARE(fixture.bar->currentParams().width, kPencilWidth);
    QCOMPARE(size->value(), kPencilWidth);
    QCOMPARE(fixture.bar->currentParams().fillColor.alpha(), 60);
    QCOMPARE(alpha->value(), 60);

    selectTool(fixture, ToolSelection::T_SHAPE_FREE);
    QCOMPARE(size->value(), magicWidth + 5);
    QCOMPARE(sizeLabel(fixture)->text(), QString::number(magicWidth + 5));
}

void TstClassicToolParams::multiClickToolWithoutEntryChangesNothing()
{
    ClassicFixture fixture;
    selectTool(fixture, ToolSelection::T_SHAPE_RECTANGLE);
    QSlider *size = slider(fixture, "size");
    // Makes the width 10, so a refresh that fell back to the seeded 7 would show up in the checks
    // below.
    size->setValue(kPencilWidth + 3);
    const ToolSelection::ToolParams before = fixture.bar->currentParams();
    const QColor stroke = swatch(fixture, "settingsColorWidget")->backgroundColor();
    const QColor fill = swatch(fixture, "settingsFillWidget")->backgroundColor();

    // The rubber band has no pen of its own: the pop-up and the parameters stay as they were.
    selectTool(fixture, ToolSelection::T_LINE_RUBBER_BAND);
    QCOMPARE(size->value(), kPencilWidth + 3);
    QCOMPARE(swatch(fixture, "settingsColorWidget")->backgroundColor(), stroke);
    QCOMPARE(swatch(fixture, "settingsFillWidget")->backgroundColor(), fill);
    const ToolSelection::ToolParams after = fixture.bar->currentParams();
    QCOMPARE(after.width, before.width);
    QCOMPARE(after.color, before.color);
    QCOMPARE(after.fillColor, before.fillColor);

    // Moving the slider for it stores nothing either.
    size->setValue(kPencilWidth + 9);
    // The slider now stands at 16 while the stored width is still 10.
    QCOMPARE(fixture.bar->currentParams().width, before.width);
}

void TstClassicToolParams::switchingToALineShowsItsWidth()
{
    ClassicFixture fixture;
    selectTool(fixture, ToolSelection::T_PEN_PEN);
    // Gives the pen 11 while lines keep the seeded 7, so the read-out must drop from 11 to 7 on
    // the change of tool.
    slider(fixture, "size")->setValue(kPencilWidth + 4);
    QCOMPARE(sizeLabel(fixture)->text(), QString::number(kPencilWidth + 4));
    selectTool(fixture, ToolSelection::T_LINE_LINE);
    QCOMPARE(sizeLabel(fixture)->text(), QString::number(kPencilWidth));
    QCOMPARE(swatch(fixture, "settingsColorWidget")->backgroundColor().rgba(), kPencilColour.rgba());
}

void TstClassicToolParams::defaultColourChangeKeepsTheOtherColours_data()
{
    QTest::addColumn<bool>("strokeChanged");
    QTest::addColumn<bool>("fillChanged");
    QTest::newRow("a new fill colour leaves every stroke colour") << false << true;
    QTest::newRow("a new stroke colour leaves every fill colour") << true << false;
    QTest::newRow("both colours change together") << true << true;
}

// Each row writes both new colours to the settings, and the two flags of the signal decide which
// of them the bar takes over. With false and true, the bar must keep the old stroke although the
// settings' pencil is already (250, 10, 10).
void TstClassicToolParams::defaultColourChangeKeepsTheOtherColours()
{
    QFETCH(bool, strokeChanged);
    QFETCH(bool, fillChanged);
    ClassicFixture fixture;
    Settings *settings = Settings::instance();
    const QColor newStroke(250, 10, 10);
    const QColor newFill(10, 250, 10, 90);
    QPen pencil = settings->defaultToolPen(ToolSelection::T_PEN_PEN).pen;
    pencil.setColor(newStroke);
    settings->setDefaultToolPen(ToolSelection::T_PEN_PEN, pencil);
    settings->setFillColor(newFill);
    emit settings->defaulColorsChanged(strokeChanged, fillChanged);

    const QColor stroke = strokeChanged ? newStroke : kPencilColour;
    const QColor fill = fillChanged ? newFill : kDefaultFill;
    // One tool from each group that has a stroke colour: pen, line, shape, solid and border fill.
    // T_FILL is checked apart, since it has no stroke.
    for (int tool :
         {int(ToolSelection::T_PEN_PEN), int(ToolSelection::T_LINE_LINE), int(ToolSelection::T_SHAPE_CIRCLE),
          int(ToolSelection::T_3DSHAPE_CONE), int(ToolSelection::T_FILL_BORDER)}) {
        selectTool(fixture, tool);
        QCOMPARE(fixture.bar->currentParams().color.rgba(), stroke.rgba());
    }
    selectTool(fixture, ToolSelection::T_SHAPE_CIRCLE);
    QCOMPARE(fixture.bar->currentParams().fillColor.rgba(), fill.rgba());
    selectTool(fixture, ToolSelection::T_FILL);
    // The fill tool drops the alpha of the new colour as well: (10, 250, 10, 90) is expected as
    // (10, 250, 10, 255).
    QCOMPARE(fixture.bar->currentParams().fillColor.rgba(), opaque(fill).rgba());
}

void TstClassicToolParams::refreshingStoresNothing()
{
    ClassicFixture fixture;
    QSlider *size = slider(fixture, "size");
    QSlider *alpha = slider(fixture, "settingsTransparentWidget");
    selectTool(fixture, ToolSelection::T_PEN_PEN);
    size->setValue(kPencilWidth + 2);
    alpha->setValue(100);

    // Each refresh moves both sliders to the next tool's values; none of it is stored back.
    const QPen highlighter = Settings::instance()->defaultToolPen(ToolSelection::T_PEN_HIGHTLIGHTER).pen;
    // Guards the test itself. If the highlighter had width 9 or alpha 100, the sliders would not
    // move on the change of tool and the checks would prove nothing.
    QVERIFY(highlighter.width() != kPencilWidth + 2 && highlighter.color().alpha() != 100);
    selectTool(fixture, ToolSelection::T_PEN_HIGHTLIGHTER);
    QCOMPARE(size->value(), highlighter.width());
    QCOMPARE(alpha->value(), highlighter.color().alpha());
    selectTool(fixture, ToolSelection::T_LINE_WAVE);
    QCOMPARE(size->value(), kPencilWidth);
    selectTool(fixture, ToolSelection::T_PEN_PEN);
    QCOMPARE(size->value(), kPencilWidth + 2);
    QCOMPARE(alpha->value(), 100);
    QCOMPARE(fixture.bar->currentParams().color.alpha(), 100);
    // The second visit is the real check. A value stored by mistake during the earlier refreshes
    // would appear now in the parameters of the highlighter or the line.
    selectTool(fixture, ToolSelection::T_PEN_HIGHTLIGHTER);
    QCOMPARE(fixture.bar->currentParams().width, highlighter.width());
    QCOMPARE(fixture.bar->currentParams().color.rgba(), highlighter.color().rgba());
    selectTool(fixture, ToolSelection::T_LINE_WAVE);
    QCOMPARE(fixture.bar->currentParams().width, kPencilWidth);
}

void TstClassicToolParams::cancelledColourDialogChangesNothing_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("swatchName");
    QTest::newRow("the pen's colour swatch") << int(ToolSelection::T_PEN_PEN) << "settingsColorWidget";
    QTest::newRow("the shape's fill swatch") << int(ToolSelection::T_SHAPE_RECTANGLE) << "settingsFillWidget";
}

void TstClassicToolParams::cancelledColourDialogChangesNothing()
{
    QFETCH(int, tool);
    QFETCH(QString, swatchName);
    ClassicFixture fixture;
    selectTool(fixture, tool);
    ToolSelection *tools = ToolSelection::instance();
    // Brings the shared selection in line with the bar, because the snapshot below is taken from
    // the selection and later compared with both.
    tools->setCurrentParams(fixture.bar->currentParams(), false);
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // while swatch() searches with it.
    CustomWidget *target = swatch(fixture, swatchName.toLatin1().constData());
    const QColor shown = target->backgroundColor();
    const ToolSelection::ToolParams before = tools->currentParams();
    const QPen pen = Settings::instance()->currentToolPens().value(ToolSelection::T_PEN_PEN).pen;

    // Set up before the click, as the checks follow clicked() without waiting: the dialog has to
    // open and be rejected while the signal is being delivered.
    rejectNextDialog("QColorDialog");
    emit target->clicked();

    QCOMPARE(target->backgroundColor(), shown);
    QCOMPARE(tools->currentParams().color, before.color);
    QCOMPARE(tools->currentParams().fillColor, before.fillColor);
    QCOMPARE(fixture.bar->currentParams().color, before.color);
    QCOMPARE(fixture.bar->currentParams().fillColor, before.fillColor);
    QCOMPARE(Settings::instance()->currentToolPens().value(ToolSelection::T_PEN_PEN).pen, pen);
}

QTEST_MAIN(TstClassicToolParams)
#include "tst_classictoolparams.moc"
