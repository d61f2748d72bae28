// The building blocks of the tool pop-ups: the inline slider, the pixmap chooser, the family
// bar, the preset lists and the colour pickers.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "panels/tooldialogs/customtexturedialog.h"
#include "panels/tooldialogs/customtoolcheckerbutton.h"
#include "panels/tooldialogs/customtoolsizewidget.h"
#include "panels/tooldialogs/moderndialogcolor.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogcolorline.h"
#include "panels/tooldialogs/moderndialogfillcolor.h"
#include "panels/tooldialogs/moderndialogsize.h"
#include "panels/tooldialogs/moderndialogtransparency.h"
#include "panels/tooldialogs/modernpenwidthwidget.h"
#include "widgets/colormap.h"
#include "widgets/customsliderwidget.h"
#include "widgets/textwidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QtTest>

// Builds the tool pop-up widgets on their own and checks their geometry, checked states and
// signals. A method ending in _data fills the table that the test of the same name reads with
// QFETCH, one run per row. User actions are imitated by emitting a child's signal directly, while
// a QSignalSpy counts what the pop-up passes on; several tests also check that a setter emits
// nothing. The Settings instance is shared between tests, so a changed scale has to be put back.
// QMargins is declared as a meta type because the data tables use it as a column.
Q_DECLARE_METATYPE(QMargins)

namespace {

void toolwidgetsClick(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// The widget must already have a layout, because the pointer is used without a check.
QMargins marginsOf(QWidget *widget)
{
    return widget->layout()->contentsMargins();
}

} // namespace

// Qt Test runs the private slots as tests in the order of their declaration, with initTestCase
// ahead of them. Each test builds its own widgets, so none depends on a pop-up left by another.
class TstToolWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeWidgetGeometry_data();
    void sizeWidgetGeometry();
    void sizeWidgetRangesAndSignals();
    void chooserChecksFirstTileAndIgnoresRepeat();
    void familyBarGeometry_data();
    void familyBarGeometry();
    void familyBarClicksAndChecks();
    void presetListSizes_data();
    void presetListSizes();
    void presetRowsCheckAndEmit();
    void presetBubbleFlipsOnTopEdge();
    void colorGridFindsOpaqueSwatch();
    void colorRowListsEachColourOnce();
    void colorRowNoColourAndFillType();
    void colorBoxKeepsPickerOnEdgeLayout();
    void colorMapFallsBackToBuiltInColours_data();
    void colorMapFallsBackToBuiltInColours();
    void widthSliderReportsDragsAndRelease();
    void fillColourKeepsHueAndOpacity();
};

// The program settings are set up before the first widget is built, as the widgets and
// presetListSizes work with the Settings instance.
void TstToolWidgets::initTestCase()
{
    initProgramSettings();
    // QSignalSpy keeps signal arguments as QVariant, so the type has to be registered before a spy
    // records it.
    qRegisterMetaType<ToolSelection::Tools>();
}

void TstToolWidgets::sizeWidgetGeometry_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("button");
    QTest::addColumn<int>("sliderWidth");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<int>("caption");
    // The button gets the width that the side margins leave: 150 - 14 - 14 = 122. The slider is
    // just as wide, so the two lie one above the other.
    QTest::newRow("a row of 150 by 50")
        << true << QSize(150, 50) << QSize(122, 18) << 122 << QMargins(14, 2, 14, 2) << 11;
    // Here the parts stand side by side: 73 - 4 - 4 = 65 holds the button of 20 and the slider of
    // 32, with 13 left over.
    QTest::newRow("a column of 73 by 150")
        << false << QSize(73, 150) << QSize(20, 142) << 32 << QMargins(4, 3, 4, 3) << 9;
}

void TstToolWidgets::sizeWidgetGeometry()
{
    QFETCH(bool, horizontal);
    QFETCH(QSize, size);
    QFETCH(QSize, button);
    QFETCH(int, sliderWidth);
    QFETCH(QMargins, margins);
    QFETCH(int, caption);
    CustomToolSizeWidget widget(nullptr, 1);
    horizontal ? widget.arrangeHorizontally() : widget.arrangeVertically();
    widget.setFixedSize(size);
    widget.show();
    // The layout gives the children their final geometry when the window is shown, so sizes are
    // read only after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.iconButton()->size(), button);
    QCOMPARE(widget.slider()->width(), sliderWidth);
    QCOMPARE(marginsOf(&widget), margins);
    QCOMPARE(widget.label()->textFont().pixelSize(), caption);
    // The geometry is relative to the label's parent while rect() starts at 0,0, so equality means
    // the caption covers the button completely and has no offset.
    QCOMPARE(widget.label()->geometry(), widget.iconButton()->rect());
    // The widest value fits its label on the narrow slider instead of being cut off.
    QLabel *value = widget.slider()->valueLabel();
    QTRY_VERIFY(QFontMetrics(value->font()).horizontalAdvance(QStringLiteral("100%")) <= value->width());
    // In the column the button is only 20 wide but 142 high, so the caption has to run along its
    // height.
    QCOMPARE(widget.label()->rotationAngle(), horizontal ? 0 : 90);
    QCOMPARE(widget.slider()->style(), horizontal ? CustomSliderWidget::SS_NORMAL_WITH_TEXT
                                                  : CustomSliderWidget::SS_NORMAL_WITH_TEXT_VERTICAL);
}

void TstToolWidgets::sizeWidgetRangesAndSignals()
{
    CustomToolSizeWidget thickness(nullptr, 0);
    CustomToolSizeWidget transparency(nullptr, 1);
    // The second constructor argument selects the kind: 0 has a range of 2 to 50 and starts at its
    // minimum, 1 has a range of 0 to 255, starts at its maximum and shows percentages.
    QCOMPARE(thickness.slider()->minimum(), 2);
    QCOMPARE(thickness.slider()->maximum(), 50);
    QCOMPARE(thickness.slider()->value(), 2);
    QCOMPARE(transparency.slider()->minimum(), 0);
    QCOMPARE(transparency.slider()->maximum(), 255);
    QCOMPARE(transparency.slider()->value(), 255);
    QVERIFY(transparency.slider()->textPercentage());
    QCOMPARE(thickness.label()->text(), QStringLiteral("Line Thickness"));

    QSignalSpy values(&thickness, &CustomToolSizeWidget::sizeValueChanged);
    QSignalSpy requests(&thickness, &CustomToolSizeWidget::showSizeDialogRequest);
    // Setting the value from code moves the slider but must not be reported, or a caller would be
    // told of its own change as if the user had made it.
    thickness.setSliderValue(20);
    QCOMPARE(thickness.slider()->value(), 20);
    QCOMPARE(values.count(), 0);
    // Emitting the signal does not itself move the slider from 20, so the 21 received below has to
    // come from the signal's argument.
    emit thickness.slider()->valueChanged(21);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().first().toInt(), 21);
    emit thickness.iconButton()->clicked();
    QCOMPARE(requests.count(), 1);
}

// The tiles behave like radio buttons: one is checked right after loading, a click on it changes
// nothing, and a click on another moves the check and reports the new pixmap name once.
void TstToolWidgets::chooserChecksFirstTileAndIgnoresRepeat()
{
    // Declared before the choosers so that it is destroyed after them. The other way round, the
    // parent would delete children that live on the stack.
    QWidget parent;
    CustomTextureDialog chooser(0, &parent);
    chooser.loadTexturePixmaps();
    QCOMPARE(chooser.tiles().size(), 8);
    QVERIFY(chooser.checkedPixmapName().startsWith(
        QStringLiteral(":/icons/icons/modernMenu/Tools/PenTextures/")));
    QSignalSpy checked(&chooser, &CustomTextureDialog::pixmapChecked);
    CustomWidget *first = nullptr;
    CustomWidget *other = nullptr;
    for (QWidget *tile : chooser.tiles()) {
        auto *widget = static_cast<CustomWidget *>(tile);
        // Sorts the tiles by state: first ends up as the checked tile and other as the last
        // unchecked one. Either stays null if no such tile exists, which the next check catches.
        widget->isChecked() ? first = widget : other = widget;
    }
    QVERIFY(first && other);
    QVERIFY(!first->icon().isNull());
    emit first->clicked();
    QCOMPARE(checked.count(), 0);
    emit other->clicked();
    QCOMPARE(checked.count(), 1);
    // The name sent with the signal must equal the one the chooser returns afterwards, so
    // listeners and later queries agree.
    QCOMPARE(checked.first().first().toString(), chooser.checkedPixmapName());
    QVERIFY(other->isChecked());
    QVERIFY(!first->isChecked());

    CustomTextureDialog magic(0, &parent);
    magic.loadMagicPixmaps();
    QCOMPARE(magic.tiles().size(), 13);
}

void TstToolWidgets::familyBarGeometry_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("button");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QMargins>("margins");
    // The width is 3 * 38 + 2 * 4 = 122 plus 19.2 for both margins, cut to 141. The height is 38 +
    // 2 * 4 = 46 plus 2.
    QTest::newRow("a row at scale 1")
        << true << 1.0 << QSize(141, 48) << QSize(38, 38) << 4 << QMargins(9, 4, 9, 4);
    // The buttons are smaller than in the row: 3 * 32 + 2 * 4 + 2 * 8 = 120 high and 32 + 2 * 4 =
    // 40 wide.
    QTest::newRow("a column at scale 1")
        << false << 1.0 << QSize(40, 120) << QSize(32, 32) << 4 << QMargins(4, 8, 4, 8);
    // T = 72, B = 57, S = 7: 3 * 57 + 2 * 7 + 28.8.
    QTest::newRow("a row at scale 1.5")
        << true << 1.5 << QSize(213, 72) << QSize(57, 57) << 7 << QMargins(14, 7, 14, 7);
}

// Three buttons are added before the bar is arranged, because the expected length counts all three
// and the two gaps between them.
void TstToolWidgets::familyBarGeometry()
{
    QFETCH(bool, horizontal);
    QFETCH(double, scale);
    QFETCH(QSize, size);
    QFETCH(QSize, button);
    QFETCH(int, spacing);
    QFETCH(QMargins, margins);
    CustomToolCheckerButton bar(nullptr);
    CustomWidget *shapes = bar.addButton(ToolSelection::T_SHAPE, QStringLiteral("draw_shape"));
    bar.addButton(ToolSelection::T_COMPLEX_SHAPE, QStringLiteral("draw_3d"));
    CustomWidget *lines = bar.addButton(ToolSelection::T_LINE, QStringLiteral("draw_line"));
    horizontal ? bar.arrangeHorizontally(scale) : bar.arrangeVertically(scale);
    QCOMPARE(bar.size(), size);
    QCOMPARE(shapes->size(), button);
    QCOMPARE(bar.grid()->spacing(), spacing);
    QCOMPARE(bar.grid()->contentsMargins(), margins);
    // The third button added sits in the third cell, at column 2 of a row or at row 2 of a column,
    // so the order of adding is the order on screen.
    QCOMPARE(bar.grid()->itemAtPosition(horizontal ? 0 : 2, horizontal ? 2 : 0)->widget(), lines);
    QVERIFY(!shapes->icon().isNull());
}

// Unlike the pixmap chooser, the bar reports every click, even on the button that is already
// checked. Setting the type from code checks the button without a request.
void TstToolWidgets::familyBarClicksAndChecks()
{
    CustomToolCheckerButton bar(nullptr);
    CustomWidget *shapes = bar.addButton(ToolSelection::T_SHAPE, QStringLiteral("draw_shape"));
    CustomWidget *lines = bar.addButton(ToolSelection::T_LINE, QStringLiteral("draw_line"));
    QSignalSpy requests(&bar, &CustomToolCheckerButton::changeTypeRequest);
    bar.setCheckedType(ToolSelection::T_LINE);
    QCOMPARE(requests.count(), 0);
    QCOMPARE(bar.checkedType(), ToolSelection::T_LINE);
    emit lines->clicked();
    // The second click hits a checked button and still has to count, which makes two requests.
    emit lines->clicked();
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.last().first().toInt(), int(ToolSelection::T_LINE));
    emit shapes->clicked();
    QVERIFY(shapes->isChecked());
    QVERIFY(!lines->isChecked());
    // No button was added for this type, so nothing stays checked and the bar answers T_NONE
    // instead of keeping the previous type.
    bar.setCheckedType(ToolSelection::T_COMPLEX_SHAPE);
    QCOMPARE(bar.checkedType(), ToolSelection::T_NONE);
}

void TstToolWidgets::presetListSizes_data()
{
    QTest::addColumn<bool>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QSize>("row");
    // Seven rows of 30 make 210, and the margins above and below add 30. Across it is 100 + 20.
    QTest::newRow("sizes at scale 1") << true << 1.0 << QSize(120, 240) << QSize(100, 30);
    // Six rows of 30 make 180, plus 30 for the margins. These rows are 80 wide, which gives 80 +
    // 20 = 100.
    QTest::newRow("transparencies at scale 1") << false << 1.0 << QSize(100, 210) << QSize(80, 30);
    // 210 * 1.5 + 30 + 15.
    QTest::newRow("sizes at scale 1.5") << true << 1.5 << QSize(180, 360) << QSize(150, 45);
}

void TstToolWidgets::presetListSizes()
{
    QFETCH(bool, size);
    QFETCH(double, scale);
    QFETCH(QSize, dialog);
    QFETCH(QSize, row);
    // Owns the list created below, which is therefore never deleted by hand.
    QWidget parent;
    PresetListDialog *list = nullptr;
    if (size)
        list = new ModernDialogSize(0, &parent);
    else
        list = new ModernDialogTransparency(0, &parent);
    Settings::instance()->setUiScale(scale);
    // The list takes over the new scale on this signal, so the scale has to be set before it is
    // emitted.
    emit Settings::instance()->scaleUpdateRequest();
    // Puts the shared scale back for the next row and the next tests. No signal follows, so this
    // list keeps the scaled size that is checked below.
    Settings::instance()->setUiScale(1.0);
    QCOMPARE(list->size(), dialog);
    QCOMPARE(list->rowOf(list->values().first())->size(), row);
    if (size) {
        // The bars keep their thickness in unscaled pixels.
        auto *bar = static_cast<CustomWidget *>(list->partsOf(20).first());
        // The bar takes half of the row's width, 50 at scale 1 and 75 at scale 1.5.
        QCOMPARE(bar->width(), int(row.width() * 0.5));
        QCOMPARE(bar->height(), row.height());
    }
}

void TstToolWidgets::presetRowsCheckAndEmit()
{
    QWidget parent;
    ModernDialogSize sizes(0, &parent);
    QCOMPARE(sizes.values(), (QList<int>{2, 3, 5, 7, 10, 15, 20}));
    QCOMPARE(sizes.currentValue(), 10);
    // 4 is not one of the presets, so no row may stay checked, not even the 10 that was current
    // before.
    sizes.setCurrentSize(4);
    for (int value : sizes.values())
        QVERIFY(!sizes.rowOf(value)->isChecked());
    sizes.setCurrentSize(5);
    QVERIFY(sizes.rowOf(5)->isChecked());

    ModernDialogTransparency transparencies(0, &parent);
    QCOMPARE(transparencies.values(), (QList<int>{0, 51, 102, 153, 204, 255}));
    QSignalSpy chosen(&transparencies, &ModernDialogTransparency::transparencyChanged);
    // The click reports the raw alpha value of the row, not the percentage on its label.
    emit transparencies.rowOf(153)->clicked();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toInt(), 153);
    QVERIFY(transparencies.rowOf(153)->isChecked());
    auto *label = qobject_cast<QLabel *>(transparencies.partsOf(153).at(1));
    QVERIFY(label);
    // The label shows the share of 255: 153 / 255 = 0.6.
    QCOMPARE(label->text(), QStringLiteral("60%"));
}

// The bubble's point needs 20 on its side and 10 on the others. At position 1 the background is
// flipped and the wide margin moves from the bottom to the top.
void TstToolWidgets::presetBubbleFlipsOnTopEdge()
{
    QWidget parent;
    ModernDialogSize top(1, &parent);
    top.onModernMenuPositionChanged();
    QVERIFY(top.backgroundFlipY());
    QCOMPARE(marginsOf(&top), QMargins(10, 20, 10, 10));
    ModernDialogTransparency bottom(0, &parent);
    bottom.onModernMenuPositionChanged();
    QVERIFY(!bottom.backgroundFlipY());
    QCOMPARE(marginsOf(&bottom), QMargins(10, 10, 10, 20));
}

// The grid works with opaque colours only, so the alpha of a colour passed in is dropped before
// its swatch is looked up.
void TstToolWidgets::colorGridFindsOpaqueSwatch()
{
    QWidget parent;
    ModernDialogColor grid(&parent);
    parent.show();
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(grid.size(), QSize(400, 340));
    // The alpha of 128 matches no opaque swatch, yet the colour must be found by its red, green
    // and blue parts.
    grid.setCurrentColor(QColor(255, 10, 10, 128));
    QCOMPARE(grid.currentColor(), QColor(255, 10, 10));
    CustomWidget *red = nullptr;
    for (CustomWidget *swatch : grid.swatches()) {
        if (swatch->backgroundColor() == QColor(255, 10, 10))
            red = swatch;
    }
    QVERIFY(red);
    QCOMPARE(grid.selector()->geometry(), red->geometry());
    // This colour has no swatch, so the selector stays where it was instead of jumping or
    // disappearing.
    grid.setCurrentColor(QColor(1, 2, 3));
    QCOMPARE(grid.selector()->geometry(), red->geometry());

    QSignalSpy picked(&grid, &ModernDialogColor::colorChanged);
    emit grid.swatches().first()->clicked();
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().value<QColor>(), grid.swatches().first()->backgroundColor());
}

// The row shows the same built-in colours as the map, but a colour that occurs in several of its
// lists gets a single swatch.
void TstToolWidgets::colorRowListsEachColourOnce()
{
    QWidget parent;
    ModernDialogColorLine row(0, &parent);
    QList<QColor> seen;
    for (const QList<QColor> &colors : ColorMap::defaultColorMap()) {
        for (const QColor &color : colors) {
            // Builds the expected set by keeping the first occurrence of each colour; its size is
            // the number of swatches the row must have.
            if (!seen.contains(color))
                seen.append(color);
        }
    }
    QCOMPARE(row.swatches().size(), seen.size());
    QVERIFY(!row.isFillEnabled());
    for (CustomWidget *button : {row.lineButton(), row.noColorButton()})
        QVERIFY(!button->icon().isNull());

    // Along a 1280 pixel menu every swatch stays on the row, and along a 1024 pixel column too.
    parent.resize(1300, 1100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Edge 0 is tried as a row 35 high and edge 2 as a column 35 wide, with the same object, so
    // switching direction is covered as well.
    for (int edge : {0, 2}) {
        row.setMenuPosition(edge);
        edge == 0 ? row.arrangeHorizontally() : row.arrangeVertically();
        row.setGeometry(edge == 0 ? QRect(0, 0, 1280, 35) : QRect(0, 0, 35, 1024));
        row.show();
        QTRY_VERIFY(row.isVisible());
        // Lets pending layout requests run, otherwise the swatches could still have the geometry
        // of the previous direction.
        QApplication::processEvents();
        for (QWidget *swatch : row.swatches())
            QVERIFY2(row.rect().contains(swatch->geometry()), qPrintable(QString::number(edge)));
    }
}

// Line and fill share one row of swatches, and the checked type button decides which of the two
// signals a choice goes to.
void TstToolWidgets::colorRowNoColourAndFillType()
{
    QWidget parent;
    ModernDialogColorLine row(0, &parent);
    row.setFillEnabled(true);
    QVERIFY(row.isFillEnabled());
    QSignalSpy lines(&row, &ModernDialogColorLine::colorChanged);
    QSignalSpy fills(&row, &ModernDialogColorLine::fillColorChanged);
    emit row.fillButton()->clicked();
    QVERIFY(row.fillButton()->isChecked());
    QVERIFY(!row.lineButton()->isChecked());
    // No colour is sent as an invalid QColor, and only to the fill, because the fill button is the
    // checked one.
    emit row.noColorButton()->clicked();
    QCOMPARE(lines.count(), 0);
    QCOMPARE(fills.count(), 1);
    QVERIFY(!fills.first().first().value<QColor>().isValid());

    // Switching the fill off while it is selected has to fall back to the line, or the next click
    // would go to a target that is no longer offered.
    row.setFillEnabled(false);
    QVERIFY(row.lineButton()->isChecked());
    QVERIFY(!row.fillButton()->isChecked());
    emit static_cast<CustomWidget *>(row.swatchOf(QColor(255, 10, 10)))->clicked();
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.first().first().value<QColor>(), QColor(255, 10, 10));
    QCOMPARE(row.color(), QColor(255, 10, 10));
}

// The box adds its margins around the picker, so moving it to another edge changes the box but
// leaves the scaled picker alone.
void TstToolWidgets::colorBoxKeepsPickerOnEdgeLayout()
{
    QWidget parent;
    ModernDialogColorBox box(2, &parent);
    // The full grid of 400 by 340 becomes 400 * 0.6 = 240 by 340 * 0.6 = 204.
    box.setScale(0.6);
    QCOMPARE(box.picker()->size(), QSize(240, 204));
    QCOMPARE(box.picker()->swatches().first()->size(), QSize(30, 30));
    box.onModernMenuPositionChanged();
    QCOMPARE(box.picker()->size(), QSize(240, 204));
    // Left edge: 30 on the point's side, 10 on the others, one more 10 across.
    QCOMPARE(box.size(), QSize(240 + 30 + 30, 204 + 20));
    QCOMPARE(box.layout()->contentsMargins(), QMargins(30, 10, 10, 10));
    // With position 1 the room for the point moves from the width to the height: the box goes from
    // 300 by 224 to 260 by 244.
    box.setMenuPosition(1);
    box.onModernMenuPositionChanged();
    QVERIFY(box.backgroundFlipY());
    QCOMPARE(box.size(), QSize(240 + 20, 204 + 40));
}

void TstToolWidgets::colorMapFallsBackToBuiltInColours_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("writeFile");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("a missing file") << QByteArray() << false << QStringLiteral("Unable to open file.");
    // The first colour of the line is valid, but a single bad component discards the whole map in
    // favour of the defaults.
    QTest::newRow("a component that is no number")
        << QByteArray("1,2,3;4,5,x\n") << true
        << QStringLiteral("Critical error reading map, using defaults.");
    // Nothing here is unreadable as a number, but no entry has the three components of a colour,
    // so the map would end up empty.
    QTest::newRow("lines without a single colour")
        << QByteArray("1,2\n\n;;\n") << true << QStringLiteral("has no colours, using the built-in colours.");
}

// Whatever is wrong with the file, both pickers must still offer the built-in colours, and the
// reason has to appear in the log.
void TstToolWidgets::colorMapFallsBackToBuiltInColours()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, writeFile);
    QFETCH(QString, logLine);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("colours.txt"));
    // The global function needs its :: below because the fetched flag of the same name hides it.
    // Without the flag the path stays a missing file in a fresh folder.
    if (writeFile)
        QVERIFY(::writeFile(path, content));
    QWidget parent;
    // The capture has to exist before the pickers, since they receive the path in their
    // constructors and the messages can come from there.
    MessageCapture capture;
    ModernDialogColor grid(&parent, path);
    ModernDialogColorLine row(0, &parent, path);
    QCOMPARE(grid.colorRows(), ColorMap::defaultColorMap());
    QVERIFY(row.swatchOf(QColor(255, 10, 10)));
    bool logged = false;
    // The expected text may be just a part of a message, and one matching message from either
    // picker is enough.
    for (const QString &message : capture.messages())
        logged = logged || message.contains(logLine);
    QVERIFY2(logged, qPrintable(capture.messages().join(QLatin1Char('|'))));
}

// A drag reports each step as a width, while the menu position and the object's border are updated
// only once, on release.
void TstToolWidgets::widthSliderReportsDragsAndRelease()
{
    ModernPenWidthWidget widget(nullptr);
    QCOMPARE(widget.size(), QSize(255, 60));
    // The numbers match a side margin of 0.05: 255 * 0.05 = 12.75 is cut to 12, and 255 * 0.9 =
    // 229.5 to 229.
    QCOMPARE(widget.slider()->geometry(), QRect(12, 15, 229, 30));
    QCOMPARE(widget.slider()->minimum(), 2);
    QCOMPARE(widget.slider()->maximum(), 50);
    QSignalSpy widths(&widget, &ModernPenWidthWidget::widthChanged);
    QSignalSpy positions(&widget, &ModernPenWidthWidget::requestMenuPosUpdate);
    QSignalSpy borders(&widget, &ModernPenWidthWidget::objectBorderChanged);
    // Neither setter may emit widthChanged; the count of 0 below covers both calls.
    widget.setCurrentValue(7);
    widget.setValueSilently(9);
    QCOMPARE(widget.slider()->value(), 9);
    QCOMPARE(widths.count(), 0);
    for (int value : {10, 11, 12})
        emit widget.slider()->valueChanged(value);
    QCOMPARE(widths.count(), 3);
    emit widget.slider()->sliderReleased();
    QCOMPARE(positions.count(), 1);
    QCOMPARE(borders.count(), 1);
    // A tenth on each side: 25.5 is cut to 25 and 255 * 0.8 = 204 is left for the slider.
    widget.setSideMargin(0.1);
    QCOMPARE(widget.slider()->geometry(), QRect(25, 15, 204, 30));
}

// The dialog splits a colour between the grid, which holds the opaque part, and the slider, which
// holds the alpha. Each report joins them again, so changing one part must not lose the other.
void TstToolWidgets::fillColourKeepsHueAndOpacity()
{
    ModernDialogFillColor dialog(nullptr);
    QSignalSpy colors(&dialog, &ModernDialogFillColor::colorChanged);
    // qOverload names the signature that carries a QColor, since the signal's name alone would be
    // ambiguous among overloads.
    QSignalSpy opacities(&dialog, qOverload<QColor>(&ModernDialogFillColor::opacityChanged));
    QSignalSpy fills(&dialog, &ModernDialogFillColor::objectFillChanged);
    dialog.setCurrentColor(QColor(255, 0, 0, 128));
    QCOMPARE(dialog.opacitySlider()->slider()->value(), 128);
    QCOMPARE(dialog.colorGrid()->currentColor(), QColor(255, 0, 0));
    // The counts cannot be negative, so a sum of 0 means that none of the three signals was sent.
    QCOMPARE(colors.count() + opacities.count() + fills.count(), 0);
    QCOMPARE(dialog.opacitySlider()->width(), dialog.colorGrid()->width());

    CustomWidget *blue = nullptr;
    for (CustomWidget *swatch : dialog.colorGrid()->swatches()) {
        if (swatch->backgroundColor() == QColor(0, 0, 102))
            blue = swatch;
    }
    QVERIFY(blue);
    emit blue->clicked();
    QCOMPARE(colors.count(), 1);
    // The new hue comes with the alpha of 128 set earlier.
    QCOMPARE(colors.first().first().value<QColor>(), QColor(0, 0, 102, 128));
    emit dialog.opacitySlider()->slider()->valueChanged(0);
    QCOMPARE(opacities.count(), 1);
    // Full transparency still keeps the blue, so raising the opacity again can bring the same
    // colour back.
    QCOMPARE(opacities.first().first().value<QColor>(), QColor(0, 0, 102, 0));
    // objectFillChanged waits for the release, so a drag does not send it at each step.
    emit dialog.opacitySlider()->slider()->sliderReleased();
    QCOMPARE(fills.count(), 1);
}

QTEST_MAIN(TstToolWidgets)
#include "tst_toolwidgets.moc"
