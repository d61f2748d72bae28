/*
 * Builds one window full of controls, shows it, saves its picture and checks only its size and two
 * pixels; the rest is for the eye. The layout is written in unscaled coordinates and multiplied by
 * the scale given to buildGallery. The same scale must already be set for the whole kit by then,
 * since the palettes, the pen width control and the page tile are only moved and bring their own
 * size.
 */
#include "kittestenv.h"

#include "widgets/colorpaletewidget.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/custompagewidget.h"
#include "widgets/customprogressbar.h"
#include "widgets/customsliderwidget.h"
#include "widgets/customspinbox.h"
#include "widgets/fillpaletewidget.h"
#include "widgets/penwidthwidget.h"
#include "widgets/textwidget.h"

#include <QtTest>

// Every control of the kit in one real window, at UI scale 1 and 2. The window is saved as
// gallery-scale<N>.png in the build folder; with LUMORA_GALLERY_HOLD_MS set it stays on
// screen that long, for a screenshot of the whole X display.
class TstGallery : public QObject
{
    Q_OBJECT

private slots:
    void gallery_data();
    void gallery();
};

namespace {
// Every control is a child of the window and goes with it; the caller owns the returned window and
// has to show it. The argument scales the positions and sizes only and does not set the UI scale.
QWidget *buildGallery(double s)
{
    auto *window = new CustomWidget;
    window->setBackgroundColor(QColor(236, 240, 241));
    auto at = [s](QWidget *w, int x, int y, int width, int height) {
        w->setGeometry(int(x * s), int(y * s), int(width * s), int(height * s));
    };

    auto *header = new CustomDialogHeader(window);
    // Qt holds setGeometry within the minimum and maximum size, so the header's height limits must
    // be scaled before it is placed.
    header->setMinMaxHeight(int(50 * s));
    at(header, 0, 0, 620, 50);
    header->setTitle(QStringLiteral("Widget kit"));

    const CustomSliderWidget::SliderStyle styles[] = {
        CustomSliderWidget::SS_NORMAL,           CustomSliderWidget::SS_MAGNIFIER,
        CustomSliderWidget::SS_EDIT_MENU,        CustomSliderWidget::SS_PAGE_NAVIGATOR,
        CustomSliderWidget::SS_NORMAL_WITH_TEXT, CustomSliderWidget::SS_TRANSPARENCY};
    int y = 60;
    for (CustomSliderWidget::SliderStyle style : styles) {
        auto *slider = new CustomSliderWidget(window, style);
        at(slider, 10, y, 200, 30);
        // The value depends on the style, so the handles stand at different places in the picture.
        slider->setValue(30 + 10 * int(style));
        // A row is 30 high with a gap of 6. The sixth slider starts at 60 + 5 * 36 = 240 and ends
        // at 270, just above the palettes at 280.
        y += 36;
    }
    auto *vertical = new CustomSliderWidget(window, CustomSliderWidget::SS_NORMAL_WITH_TEXT_VERTICAL);
    at(vertical, 220, 60, 36, 200);
    // The range goes first, so that 191 lies within it when it is set; as a share of 255 that is
    // about 75 percent.
    vertical->setRange(0, 255);
    vertical->setPercentageText(true);
    vertical->setValue(191);

    auto *combo = new CustomComboBox(window);
    at(combo, 270, 60, 160, 30);
    combo->addItems({QStringLiteral("Straight line"), QStringLiteral("Arrow")});
    auto *fonts = new CustomComboBox(window);
    at(fonts, 440, 60, 170, 30);
    fonts->loadFontFamilies();

    auto *edit = new CustomLineEdit(window);
    at(edit, 270, 100, 200, 30);
    edit->setText(QStringLiteral("search text"));
    edit->setClearButtonVisible(true);
    auto *spin = new CustomSpinBox(window);
    at(spin, 480, 100, 80, 30);
    spin->setValue(7);

    auto *check = new CustomCheckBox(window);
    at(check, 270, 140, 150, 30);
    check->setText(QStringLiteral("Show grid"));
    check->setChecked(true);
    auto *unchecked = new CustomCheckBox(window);
    at(unchecked, 440, 140, 150, 30);
    unchecked->setText(QStringLiteral("Snap"));

    auto *progress = new CustomProgressBar(window);
    at(progress, 270, 180, 160, 20);
    progress->setValue(60);
    auto *blocks = new CustomProgressBar(window);
    // Placed before the block style is chosen, because the chunk size is taken from the bar's
    // height.
    at(blocks, 440, 180, 160, 25);
    blocks->setProgressStyle(CustomProgressBar::PS_BLOCKS);
    blocks->setValue(40);

    auto *toolbarButton = new CustomWidget(window);
    at(toolbarButton, 270, 215, 48, 48);
    toolbarButton->setIconPaths(QStringLiteral("menu_pens"));
    toolbarButton->setThemeObject(QStringLiteral("ToolbarButtonIcon"));
    auto *checkedButton = new CustomWidget(window);
    at(checkedButton, 325, 215, 48, 48);
    checkedButton->setIconPaths(QStringLiteral("menu_screenshare"));
    checkedButton->setThemeObject(QStringLiteral("ToolbarButtonIcon"));
    checkedButton->setChecked(true);
    auto *round = new CustomWidget(window);
    at(round, 380, 215, 48, 48);
    round->setCircleShape(true);
    round->setBackgroundColor(QColor(2, 180, 254));
    round->enableBorder(true);
    auto *disabled = new CustomWidget(window);
    at(disabled, 435, 215, 48, 48);
    disabled->setIconPaths(QStringLiteral("menu_text"));
    disabled->setThemeObject(QStringLiteral("ToolbarButtonIcon"));
    disabled->setEnabled(false);
    auto *pill = new CustomWidget(window);
    at(pill, 490, 220, 120, 36);
    pill->setRoundedCorners(true);
    pill->setBackgroundColor(QColor(38, 41, 47));
    // This call takes real pixels, so the scale has to be applied by hand, as for the caption
    // below.
    pill->setTextPixelSize(int(16 * s));
    pill->setTextColor(Qt::white);
    pill->setText(QStringLiteral("Rounded"));

    auto *caption = new TextWidget(window);
    // Tall and narrow because the text is turned by -90 degrees and runs along the height.
    at(caption, 580, 270, 40, 160);
    caption->setTextPixelSize(int(14 * s));
    caption->setTextColor(QColor(38, 41, 47));
    caption->setText(QStringLiteral("Line Thickness"));
    caption->setRotationAngle(-90);

    auto *palette = new ColorPaleteWidget(window);
    palette->move(int(10 * s), int(280 * s));
    palette->setCurrentColor(QColor(51, 111, 229));
    auto *fill = new FillPaleteWidget(window);
    // Placed from the palette's actual width, so the gap stays 10 scaled pixels whatever size the
    // palette takes. The pen width control is set below in the same way, from the height of this
    // one.
    fill->move(int(10 * s) + palette->width() + int(10 * s), int(280 * s));
    fill->setTransparency(160);

    auto *penWidth = new PenWidthWidget(window);
    penWidth->move(int(10 * s), int(280 * s) + fill->height() + int(10 * s));
    penWidth->setWidth(20);

    auto *tile = new CustomPageWidget(window);
    tile->move(int(230 * s), int(560 * s));
    tile->setPageNumber(3);
    tile->setSelected(true);
    // setThumbnail is given an address, and the window paints only after this function has
    // returned, so the pixmap must outlive the call. Both rows share it; by the time the second
    // row replaces it, the first window has been deleted.
    static QPixmap preview;
    preview = QPixmap(int(285 * s), int(135 * s));
    preview.fill(Qt::white);
    tile->setThumbnail(&preview);

    window->resize(int(630 * s), int(745 * s));
    return window;
}
} // namespace

void TstGallery::gallery_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 2") << 2.0;
}

void TstGallery::gallery()
{
    QFETCH(double, scale);
    // Must come before buildGallery, which reads the palettes' sizes while it places their
    // neighbours.
    KitTest::setUiScale(scale);
    // Deletes the window and its controls on every way out, including the early return of a failed
    // check.
    QScopedPointer<QWidget> window(buildGallery(scale));
    window->move(0, 0);
    window->show();
    // Waits until the window system has really put the window on screen, and fails if that does
    // not happen in time.
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    const QImage shot = KitTest::grab(window.data());
    QCOMPARE(shot.size(), window->size());
    // The header in its theme colour, the page tile in its checked colour.
    QCOMPARE(shot.pixelColor(2, 2), QColor(30, 32, 37));
    // The tile sits at 230,560, so this point is 3 scaled pixels inside its corner: 233,563 at
    // scale 1 and 466,1126 at scale 2.
    QCOMPARE(shot.pixelColor(int(233 * scale), int(563 * scale)), QColor(2, 180, 254));
    // The directory macro is a string literal that the compiler joins to the file name. arg()
    // writes 1.0 as "1", so the files end in scale1 and scale2.
    QVERIFY(shot.save(QStringLiteral(TEST_BINARY_DIR "/gallery-scale%1.png").arg(scale)));
    // Gives 0 when the variable is unset or not a number, and then there is no wait.
    const int hold = qEnvironmentVariableIntValue("LUMORA_GALLERY_HOLD_MS");
    // qWait keeps events running, so the window goes on painting while it is held.
    if (hold > 0)
        QTest::qWait(hold);
    // The scale belongs to the process, not to the window, so it is put back.
    KitTest::setUiScale(1.0);
}

QTEST_MAIN(TstGallery)
#include "tst_gallery.moc"
