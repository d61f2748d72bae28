// The default drawing properties of the settings dialog: each pen kind's button, colour and width,
// the fill colour and transparency, what "OK" stores and signals, "Cancel" throwing pen edits away,
// and the board's pens following the stored ones.
#include "settingsdialogfixture.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/floatingmenu.h"
#include "settingsui/applicationsettingswidget.h"
#include "widgets/customsliderwidget.h"
#include "widgets/selectdefaultcolorswidget.h"

#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace SettingsDialogFixture;

namespace {

// Gives each test a dialog of its own, so edits left unsaved in one test can't reach the next. The
// settings are loaded before the dialog is shown, so a test must put the values it needs into
// Settings before calling this.
std::unique_ptr<ApplicationSettingsWidget> defaultpensOpenDialog()
{
    std::unique_ptr<ApplicationSettingsWidget> dialog(new ApplicationSettingsWidget);
    dialog->loadSettings();
    dialog->show();
    return dialog;
}

// The colour picker answered with a colour, as the user picks it and presses Apply.
void pick(ApplicationSettingsWidget *dialog, CustomWidget *swatch, const QColor &colour)
{
    // The click has to come first: it opens the picker for this swatch, and the colour given below
    // goes to the swatch that opened it.
    click(swatch);
    SelectDefaultColorsWidget *picker = dialog->colorPicker();
    // A failed check returns from this helper before the pointer is used. It doesn't end the
    // calling test, which runs on and is reported as failed.
    QVERIFY(picker && picker->isVisible());
    picker->colorChanged(colour);
    // The alpha is handed over apart from the colour, as the picker has its own input for it. For
    // QColor(200, 30, 40, 160) this passes 160.
    picker->transparencyChanged(colour.alpha());
    picker->apply();
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase() once at the start and
// init() before each test and each data row. The tests share one Settings object and one settings
// file, so a width or colour stored by one is still there for the next. For this reason they read
// the stored value first and compare against it, or set a known one.
class TstDefaultPens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void eachPenKind_data();
    void eachPenKind();
    void fillTransparencyAndColour();
    void textColour();
    void cancelThrowsPenEditsAway();
    void boardPensFollowAfterOk();
};

// Runs once, ahead of the first Settings::instance() call in the tests.
void TstDefaultPens::initTestCase()
{
    initProgramSettings();
}

// Copies each default pen over the current pen of the same tool, so both agree when a test starts.
// The defaults themselves aren't put back to fixed values.
void TstDefaultPens::init()
{
    Settings *settings = Settings::instance();
    // Walks the tool numbers as plain integers with both ends included, so a pen kind numbered
    // outside these two is not reset here.
    for (int tool = ToolSelection::T_PEN_PEN; tool <= ToolSelection::T_PEN_TEXTURE; ++tool) {
        const QPen pen = settings->defaultToolPen(tool).pen;
        settings->setToolPen(tool, pen);
    }
}

// The values in each row must follow the order and types of the columns, and eachPenKind() fetches
// them by the same names.
void TstDefaultPens::eachPenKind_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("colour");
    // Tells whether "OK" emits defaultPenSizeChanged for this pen. It is true for the hard pen and
    // the highlighter alone.
    QTest::addColumn<bool>("widthSignal");
    QTest::newRow("hard pen") << "buttonPen" << 257 << "Pen" << 2 << true << true;
    QTest::newRow("dotted pen") << "buttonDottedPen" << 258 << "Dotted Pen" << 2 << true << false;
    QTest::newRow("highlighter") << "buttonHighlighter" << 259 << "Highlighter" << 2 << true << true;
    QTest::newRow("paintbrush, never thinner than 12")
        << "buttonPaintbrush" << 261 << "Paint Brush" << 12 << true << false;
    QTest::newRow("chinese brush, never thinner than 12")
        << "buttonChineseBrush" << 260 << "Chinese Brush" << 12 << true << false;
    QTest::newRow("laser pen") << "buttonLaserPen" << 262 << "Laser Pen" << 2 << true << false;
    QTest::newRow("magic pen, no line colour")
        << "buttonMagicPen" << 263 << "Magic Pen" << 2 << false << false;
    QTest::newRow("texture pen, no line colour")
        << "buttonTexturePen" << 264 << "Texture Pen" << 2 << false << false;
}

// Runs once per row: chooses the pen, checks what the dialog shows, edits width and colour,
// presses "OK", then compares the default pen, the current pen and the settings file.
void TstDefaultPens::eachPenKind()
{
    QFETCH(QString, button);
    QFETCH(int, tool);
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(bool, colour);
    QFETCH(bool, widthSignal);
    Settings *settings = Settings::instance();
    auto dialog = defaultpensOpenDialog();
    auto *penButton = dialog->findChild<CustomWidget *>(button);
    // One slider and one line colour swatch serve all pen kinds. What they show depends on the pen
    // button pressed last, so their values are checked only after the click below.
    auto *thickness = dialog->findChild<CustomSliderWidget *>(QStringLiteral("sliderDefaultLineThickness"));
    auto *lineColour = dialog->findChild<CustomWidget *>(QStringLiteral("wLineDefaultColor"));
    QCOMPARE(penButton->size(), QSize(75, 43));
    click(penButton);
    QVERIFY(penButton->isChecked());
    QCOMPARE(dialog->currentPenTool(), tool);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("labelDrawingProperties"))->text(),
             QStringLiteral("Default drawing properties for: <b>") + name + QStringLiteral("</b>"));
    QCOMPARE(thickness->minimum(), minimum);
    QCOMPARE(thickness->maximum(), 50);
    QCOMPARE(thickness->value(), settings->defaultToolPen(tool).pen.width());
    QCOMPARE(lineColour->isHidden(), !colour);
    QCOMPARE(dialog->findChild<CustomWidget *>(QStringLiteral("widgetPipette2"))->isHidden(), !colour);

    // Kept for the magic and texture pens, whose colour must come through "OK" unchanged.
    const QColor before = settings->defaultToolPen(tool).pen.color();
    // The alpha of 160 makes the comparisons cover transparency too; an opaque colour would match
    // even if alpha were dropped.
    const QColor picked(200, 30, 40, 160);
    if (colour) {
        pick(dialog.get(), lineColour, picked);
        QCOMPARE(lineColour->backgroundColor(), picked);
    }
    // Chooses a width that differs from the stored one, or the check after "OK" would pass with
    // nothing saved. A stored 33 gives 34, anything else gives 33, and both lie within the
    // narrowest slider range, 12 to 50.
    const int width = settings->defaultToolPen(tool).pen.width() == 33 ? 34 : 33;
    userMoves(thickness, width);
    // The spies start after the edits and before "OK", so they count what "OK" sends. QOverload
    // selects the signal form with one int, which carries the tool number.
    QSignalSpy widths(settings, QOverload<int>::of(&Settings::defaultPenSizeChanged));
    QSignalSpy colours(settings, &Settings::defaulColorsChanged);
    click(dialog->okButton());

    // Read again after "OK", as it must hold the new values. Within this test the name hides the
    // stored() helper that later tests call.
    const ToolPenSetting stored = settings->defaultToolPen(tool);
    QCOMPARE(stored.pen.width(), width);
    QCOMPARE(settings->toolPen(tool).pen.width(), width);
    QCOMPARE(stored.pen.color(), colour ? picked : before);
    QCOMPARE(settings->toolPen(tool).pen.color(), colour ? picked : before);
    // The keys are the pen record's own.
    const QSettings file(settings->settingsFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(stored.sizeKey).toInt(), width);
    QCOMPARE(file.value(stored.colorKey).value<QColor>(), stored.pen.color());
    QCOMPARE(widths.count(), widthSignal ? 1 : 0);
    if (widthSignal)
        QCOMPARE(widths.first().first().toInt(), tool);
    // The two flags say which colour changed: true, false for a line colour here, and false, true
    // for the fill colour in fillTransparencyAndColour().
    QCOMPARE(colours.count(), colour ? 1 : 0);
    if (colour)
        QCOMPARE(colours.first(), (QVariantList{true, false}));
}

void TstDefaultPens::fillTransparencyAndColour()
{
    Settings *settings = Settings::instance();
    // Set before the dialog opens, because the dialog takes its values while loading. The opaque
    // start explains the slider value of 255 expected below.
    settings->setFillColor(QColor(10, 20, 30, 255));
    auto dialog = defaultpensOpenDialog();
    auto *fill = dialog->findChild<CustomWidget *>(QStringLiteral("wFillDefaultColor"));
    auto *transparency = dialog->findChild<CustomSliderWidget *>(QStringLiteral("sliderFillTransparency"));
    QCOMPARE(transparency->minimum(), 0);
    QCOMPARE(transparency->maximum(), 255);
    QCOMPARE(transparency->value(), 255);
    // The slider holds the alpha itself, so moving it to 128 turns (10, 20, 30, 255) into (10, 20,
    // 30, 128) and leaves red, green and blue alone.
    userMoves(transparency, 128);
    QCOMPARE(fill->backgroundColor(), QColor(10, 20, 30, 128));
    // The link works the other way as well: a picked colour with alpha 64 moves the slider to 64.
    pick(dialog.get(), fill, QColor(0, 200, 0, 64));
    QCOMPARE(fill->backgroundColor(), QColor(0, 200, 0, 64));
    QCOMPARE(transparency->value(), 64);
    // Picking the fill colour changes no pen.
    QCOMPARE(dialog->workingPen(257).pen.color(), settings->defaultToolPen(257).pen.color());
    QSignalSpy colours(settings, &Settings::defaulColorsChanged);
    click(dialog->okButton());
    QCOMPARE(settings->fillColor(), QColor(0, 200, 0, 64));
    QCOMPARE(stored(keyPath(QStringLiteral("fillColor"))).value<QColor>(), QColor(0, 200, 0, 64));
    QCOMPARE(colours.count(), 1);
    QCOMPARE(colours.first(), (QVariantList{false, true}));
}

// The text colour is stored like the others, but "OK" sends no defaulColorsChanged for it, so the
// expected count is 0.
void TstDefaultPens::textColour()
{
    Settings *settings = Settings::instance();
    auto dialog = defaultpensOpenDialog();
    auto *text = dialog->findChild<CustomWidget *>(QStringLiteral("wTextColor"));
    pick(dialog.get(), text, QColor(0, 0, 255));
    QCOMPARE(text->backgroundColor(), QColor(0, 0, 255));
    QSignalSpy colours(settings, &Settings::defaulColorsChanged);
    click(dialog->okButton());
    QCOMPARE(settings->textColor(), QColor(0, 0, 255));
    QCOMPARE(stored(keyPath(QStringLiteral("textColor"))).value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(colours.count(), 0);
}

void TstDefaultPens::cancelThrowsPenEditsAway()
{
    Settings *settings = Settings::instance();
    // A copy taken before the edits, used for the width, the dialog's working pen and the stored
    // pen alike.
    const QPen before = settings->defaultToolPen(262).pen;
    auto dialog = defaultpensOpenDialog();
    click(dialog->findChild<CustomWidget *>(QStringLiteral("buttonLaserPen")));
    auto *thickness = dialog->findChild<CustomSliderWidget *>(QStringLiteral("sliderDefaultLineThickness"));
    // As in eachPenKind(), the new width must differ from the stored one: 40 becomes 41, anything
    // else becomes 40.
    userMoves(thickness, before.width() == 40 ? 41 : 40);
    pick(dialog.get(), dialog->findChild<CustomWidget *>(QStringLiteral("wLineDefaultColor")), Qt::magenta);
    click(dialog->cancelButton());
    // The same dialog is shown again without a call to loadSettings() here, so the old values must
    // come back through cancelling or showing alone.
    dialog->show();
    QCOMPARE(thickness->value(), before.width());
    QCOMPARE(dialog->workingPen(262).pen, before);
    // The next "OK" stores nothing of the thrown-away edits.
    QSignalSpy colours(settings, &Settings::defaulColorsChanged);
    click(dialog->okButton());
    QCOMPARE(settings->defaultToolPen(262).pen, before);
    QCOMPARE(colours.count(), 0);
}

// Edits two pens in one visit to the dialog, then checks that a single "OK" brings both widths to
// the palette and the hard pen's width to the drawing parameters.
void TstDefaultPens::boardPensFollowAfterOk()
{
    Settings *settings = Settings::instance();
    FloatingMenu *palette = FloatingMenu::instance();
    ToolSelection *tools = ToolSelection::instance();
    // Makes the hard pen the tool in use, since currentParams() is later expected to give that
    // pen's width.
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    auto dialog = defaultpensOpenDialog();
    click(dialog->findChild<CustomWidget *>(QStringLiteral("buttonPen")));
    auto *thickness = dialog->findChild<CustomSliderWidget *>(QStringLiteral("sliderDefaultLineThickness"));
    userMoves(thickness, 21);
    // Switching pens must keep the 21 set for the hard pen, though the same slider now takes 31
    // for the highlighter. Two different numbers would show a mix-up between the pens.
    click(dialog->findChild<CustomWidget *>(QStringLiteral("buttonHighlighter")));
    userMoves(thickness, 31);
    click(dialog->okButton());
    QCOMPARE(palette->width(ToolSelection::T_PEN_PEN), 21);
    QCOMPARE(palette->width(ToolSelection::T_PEN_HIGHTLIGHTER), 31);
    // The pen drawing now draws with the new width.
    QCOMPARE(tools->currentParams().width, 21);
    QCOMPARE(settings->toolPen(ToolSelection::T_PEN_PEN).pen.width(), 21);
}

// Supplies main() with an application object, which the widgets need. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstDefaultPens)
#include "tst_defaultpens.moc"
