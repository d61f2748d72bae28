/*
 * Drives CustomWidget and cachedPixmap through their public calls, then reads back properties,
 * whole grabbed images or single painted pixels. A slot with a _data partner runs once per row and
 * fetches its columns by name, so name and type must agree in both. The widgets live on the stack
 * of their slot, while the Theme instance and the pixmap cache are shared by the whole process.
 * Many expected colours are those of theme entries such as ComboBox and ToolbarButtonIcon, so a
 * change to these entries must be carried over here.
 */
#include "kittestenv.h"

#include "app/settings/theme.h"
#include "widgets/customwidget.h"

#include <QLabel>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using KitTest::pixel;

// QtTest keeps column values in QVariant, which needs this declaration for a type Qt does not
// know. It has to stand at global scope and ahead of the first addColumn or QFETCH with that type;
// the alias GivePictures further down is the same type and is covered by it.
Q_DECLARE_METATYPE(std::function<void(CustomWidget &)>)

class TstCustomWidget : public QObject
{
    Q_OBJECT

private slots:
    void themeColorText_data();
    void themeColorText();
    void themeEntryColours();
    void themeChangeReachesNamedWidgets_data();
    void themeChangeReachesNamedWidgets();
    void iconRecolouring();
    void keyedIconsGiveNormalAndCheckedImage();
    void picturesGivenWhileHiddenLookAsIfGivenShown_data();
    void picturesGivenWhileHiddenLookAsIfGivenShown();
    void stateColours_data();
    void stateColours();
    void disabledLook();
    void textWidensAndRestores();
    void setWidgetScale_data();
    void setWidgetScale();
    void cachedPixmapReadsOnce();
    void roundedRadiusFollowsState();
};

void TstCustomWidget::themeColorText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("color");
    // True for the rows in which the parser must also write a debug message.
    QTest::addColumn<bool>("logged");
    QTest::newRow("three numbers give an opaque colour") << "31,33,38" << QColor(31, 33, 38) << false;
    QTest::newRow("four numbers give alpha") << "31,33,38,128" << QColor(31, 33, 38, 128) << false;
    QTest::newRow("a hash form is a named colour") << "#1F2126" << QColor(31, 33, 38) << false;
    QTest::newRow("transparent is a named colour") << "transparent" << QColor(Qt::transparent) << false;
    QTest::newRow("two numbers are invalid") << "31,33" << QColor() << true;
    QTest::newRow("a word that is no colour is invalid") << "blueish" << QColor() << true;
    QTest::newRow("an out-of-range part is invalid") << "300,0,0" << QColor() << true;
    QTest::newRow("a value with a colon is silently invalid") << "1,2,3:4,5,6" << QColor() << false;
    QTest::newRow("an empty value is silently invalid") << "" << QColor() << false;
}

void TstCustomWidget::themeColorText()
{
    QFETCH(QString, value);
    QFETCH(QColor, color);
    QFETCH(bool, logged);
    // The expectation must be registered before the parser runs. QtTest then fails the row if the
    // message does not arrive, so this checks the log text as well as silencing it. The text is
    // matched literally, including the leading star.
    if (logged)
        QTest::ignoreMessage(
            QtDebugMsg,
            qPrintable(QStringLiteral("*Invalid color: \"%1\" in theme object \"Obj\"").arg(value)));
    QCOMPARE(CustomWidget::parseThemeColor(value, QStringLiteral("Obj")), color);
}

void TstCustomWidget::themeEntryColours()
{
    CustomWidget widget;
    widget.resize(40, 20);
    widget.show();
    // The widget owns the label. A child made after its parent was shown stays hidden, so the
    // label does not paint over the pixels read below, yet it still has to receive the text colour
    // as a style sheet.
    auto *label = new QLabel(QStringLiteral("x"), &widget);
    widget.setThemeObject(QStringLiteral("ComboBox"));
    QCOMPARE(widget.backgroundColor(), QColor(254, 254, 254));
    QVERIFY(widget.drawBorder());
    QCOMPARE(widget.borderSize(), 2);
    QCOMPARE(widget.borderColor(), QColor(38, 41, 47));
    QCOMPARE(widget.textColor(), QColor(0, 0, 0));
    QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { color: #000000; }"));
    // The border is 2 pixels wide, so at half height x = 1 lies in the left border and x = 20 well
    // inside the background.
    QCOMPARE(pixel(&widget, 1, 10), QColor(38, 41, 47));
    QCOMPARE(pixel(&widget, 20, 10), QColor(254, 254, 254));

    // A name the theme lacks changes no colour.
    widget.setThemeObject(QStringLiteral("NoSuchEntry"));
    QCOMPARE(widget.backgroundColor(), QColor(254, 254, 254));
}

void TstCustomWidget::themeChangeReachesNamedWidgets_data()
{
    QTest::addColumn<QStringList>("names"); // given one after the other
    QTest::addColumn<bool>("follows");
    QTest::newRow("named") << QStringList{"ComboBox"} << true;
    // Giving the same name again must leave the widget following the theme just as one call does.
    QTest::newRow("named twice") << QStringList{"ComboBox", "ComboBox"} << true;
    QTest::newRow("named, then another name") << QStringList{"NoSuchEntry", "ComboBox"} << true;
    QTest::newRow("named, then cleared") << QStringList{"ComboBox", ""} << false;
    QTest::newRow("cleared, then named again") << QStringList{"ComboBox", "", "ComboBox"} << true;
    QTest::newRow("never named") << QStringList{""} << false;
}

void TstCustomWidget::themeChangeReachesNamedWidgets()
{
    QFETCH(QStringList, names);
    QFETCH(bool, follows);
    CustomWidget widget;
    for (const QString &name : qAsConst(names))
        widget.setThemeObject(name);
    // A colour set by hand after naming makes the two outcomes differ: a widget that hears the
    // theme goes back to the entry's 254,254,254, one that does not keeps this red. Without it a
    // named widget would show the entry's colour either way.
    widget.setBackgroundColor(QColor(200, 0, 0));
    // The compare comes right after, with no event loop in between, so the widget has to react
    // within the emit itself.
    emit Theme::instance()->themeChanged();
    // the theme entry's background once the theme tells of a change
    QCOMPARE(widget.backgroundColor(), follows ? QColor(254, 254, 254) : QColor(200, 0, 0));
}

void TstCustomWidget::iconRecolouring()
{
    // One pixel for each case against the limit 31,33,38: all parts below it, all parts equal to
    // it with alpha 100, red alone above it (40 > 31), and fully transparent.
    QImage icon(4, 1, QImage::Format_ARGB32);
    icon.setPixelColor(0, 0, QColor(10, 10, 10));
    icon.setPixelColor(1, 0, QColor(31, 33, 38, 100));
    icon.setPixelColor(2, 0, QColor(40, 33, 38));
    icon.setPixelColor(3, 0, QColor(0, 0, 0, 0));
    const QImage result = CustomWidget::replaceDarkPixels(icon, QColor(31, 33, 38), QColor(30, 32, 37));
    // A pixel is replaced when no part exceeds the limit, equality included, and it keeps its own
    // alpha: 31,33,38,100 becomes 30,32,37,100. One part above the limit is enough to keep the
    // pixel, and so is an alpha of 0, although 0,0,0 is dark.
    QCOMPARE(result.pixelColor(0, 0), QColor(30, 32, 37));
    QCOMPARE(result.pixelColor(1, 0), QColor(30, 32, 37, 100));
    QCOMPARE(result.pixelColor(2, 0), QColor(40, 33, 38));
    QCOMPARE(result.pixelColor(3, 0), QColor(0, 0, 0, 0));

    // Through the theme entry of the toolbar icons, over its own background.
    CustomWidget widget;
    // The widget has the size of the icon, so each icon pixel lands on one widget pixel and no
    // smoothing mixes neighbours.
    widget.resize(4, 1);
    widget.show();
    // The icon is given before the theme entry, so naming the entry has to recolour a picture that
    // is already set. The hidden-widget rows further down use the opposite order.
    widget.setIcon(QPixmap::fromImage(icon));
    widget.setThemeObject(QStringLiteral("ToolbarButtonIcon"));
    QCOMPARE(pixel(&widget, 0, 0), QColor(30, 32, 37));
    QCOMPARE(pixel(&widget, 2, 0), QColor(40, 33, 38));
    // The transparent pixel lets the entry's background through. Pixel 1 is not read here, since
    // with alpha 100 it would be a blend of icon and background.
    QCOMPARE(pixel(&widget, 3, 0), QColor(13, 18, 19));
}

void TstCustomWidget::keyedIconsGiveNormalAndCheckedImage()
{
    CustomWidget widget;
    widget.resize(32, 32);
    widget.show();
    // The first argument is a key instead of a file path, and no checked picture is named; the
    // widget has to find both pictures from the key.
    widget.setIconPaths(QStringLiteral("menu_screenshare"), QString());
    // The expected picture goes through the same steps as the painted one: stretched to 32 by 32
    // with smooth scaling, then turned into ARGB32. QImage equality also compares the format, so
    // without the conversion equal pixels could still count as different.
    const QImage start = cachedPixmap(QStringLiteral(":/icons/icons/modernMenu/ScreenShareStart.png"))
                             .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const QImage stop = cachedPixmap(QStringLiteral(":/icons/icons/modernMenu/ScreenShareStop.png"))
                            .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    // Guards the compares below: if a picture failed to load or both were the same, they could
    // pass without proving that the checked state changes the icon.
    QVERIFY(!start.isNull() && start != stop);
    QCOMPARE(widget.icon().toImage().convertToFormat(QImage::Format_ARGB32), start);
    widget.setChecked(true);
    // Compares the whole painted widget, so the checked picture must fill it and nothing else may
    // be drawn.
    QCOMPARE(KitTest::grab(&widget), stop);
}

namespace {
using GivePictures = std::function<void(CustomWidget &)>;
// These live as long as the program, so the lambdas in the rows can use them without a capture.
const QString kStart = QStringLiteral(":/icons/icons/modernMenu/ScreenShareStart.png");
const QString kStop = QStringLiteral(":/icons/icons/modernMenu/ScreenShareStop.png");
} // namespace

void TstCustomWidget::picturesGivenWhileHiddenLookAsIfGivenShown_data()
{
    // Each row holds a recipe, not a result: the slot runs it on two widgets and compares them, so
    // no row needs expected pixels.
    QTest::addColumn<GivePictures>("give");
    QTest::addColumn<bool>("checked");
    QTest::newRow("icons from paths")
        << GivePictures([](CustomWidget &w) { w.setIconPaths(kStart, kStop); }) << false;
    QTest::newRow("the checked icon from a path")
        << GivePictures([](CustomWidget &w) { w.setIconPaths(kStart, kStop); }) << true;
    QTest::newRow("an icon from a picture")
        << GivePictures([](CustomWidget &w) { w.setIcon(cachedPixmap(kStart)); }) << false;
    // The proportions of 40 by 30 differ from those of the 16 by 16 start size, so a fit worked
    // out for the first size would show.
    QTest::newRow("an icon kept in proportion")
        << GivePictures([](CustomWidget &w) { w.setIconPaths(kStart, QString(), Qt::KeepAspectRatio); })
        << false;
    QTest::newRow("a recoloured icon") << GivePictures([](CustomWidget &w) {
        w.setThemeObject(QStringLiteral("ToolbarButtonIcon"));
        w.setIcon(cachedPixmap(kStart));
    }) << false;
    // Two setters on one widget: the picture given last has to win over the paths in the hidden
    // widget just as it does in the shown one.
    QTest::newRow("a picture given after paths") << GivePictures([](CustomWidget &w) {
        w.setIconPaths(kStart, kStop);
        w.setIcon(cachedPixmap(kStop));
    }) << true;
    QTest::newRow("backgrounds from paths")
        << GivePictures([](CustomWidget &w) { w.setBackgroundImagePaths(kStop, kStart); }) << true;
    QTest::newRow("a background from a picture")
        << GivePictures([](CustomWidget &w) { w.setBackgroundImages(cachedPixmap(kStop), QPixmap()); })
        << false;
}

// Panels built at start-up get their pictures while hidden and are resized before they show;
// what they show is what a widget given the same pictures while shown at that size shows.
void TstCustomWidget::picturesGivenWhileHiddenLookAsIfGivenShown()
{
    QFETCH(GivePictures, give);
    QFETCH(bool, checked);
    CustomWidget shown;
    shown.resize(40, 30);
    shown.show();
    give(shown);
    shown.setChecked(checked);

    CustomWidget hidden;
    // Deliberately not the final size: a picture scaled when it was given and never again would
    // come out wrong at 40 by 30.
    hidden.resize(16, 16);
    give(hidden);
    hidden.setChecked(checked);
    hidden.resize(40, 30);
    // Read before show(), so the icon must already suit the new size when it is asked for, not
    // only once the widget paints.
    QCOMPARE(hidden.icon().toImage(), shown.icon().toImage());
    hidden.show();
    QCOMPARE(KitTest::grab(&hidden), KitTest::grab(&shown));
}

void TstCustomWidget::stateColours_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("color");
    QTest::newRow("idle shows the normal colour") << false << false << false << QColor(Qt::white);
    QTest::newRow("hovered shows the hover colour") << true << false << false << QColor(0, 0, 255);
    QTest::newRow("hovered and pressed shows the checked colour")
        << true << true << false << QColor(255, 0, 0);
    QTest::newRow("checked shows the checked colour") << false << false << true << QColor(255, 0, 0);
}

void TstCustomWidget::stateColours()
{
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(bool, checked);
    QFETCH(QColor, color);
    CustomWidget widget;
    widget.resize(20, 20);
    widget.show();
    widget.setBackgroundColors(Qt::white, QColor(255, 0, 0));
    widget.setBackgroundColorHover(QColor(0, 0, 255));
    // With tracking on, the widget gets mouse moves while no button is held.
    QVERIFY(widget.hasMouseTracking());
    widget.setChecked(checked);
    if (hovered) {
        // A hand-made event stands in for a real cursor, so the result does not depend on where
        // the pointer is. sendEvent delivers at once and takes no ownership, which is why the
        // event may live on the stack.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&widget, &enter);
    }
    // Pressed after the enter event, as with a real mouse, and not released, so the pixel is read
    // while the button is down.
    if (pressed)
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(pixel(&widget, 10, 10), color);
}

void TstCustomWidget::disabledLook()
{
    CustomWidget plain;
    plain.resize(10, 10);
    plain.show();
    plain.setBackgroundColor(QColor(0, 128, 0));
    plain.setEnabled(false);
    QCOMPARE(pixel(&plain, 5, 5), QColor(170, 170, 170));
    // The widget is still disabled here; the switch alone must bring the colour back.
    plain.setGrayOnDisable(false);
    QCOMPARE(pixel(&plain, 5, 5), QColor(0, 128, 0));

    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    CustomWidget withIcon;
    withIcon.resize(10, 10);
    withIcon.show();
    withIcon.setIcon(QPixmap::fromImage(red));
    withIcon.setEnabled(false);
    // The grey that qGray gives for pure red, with weights 11, 16 and 5 out of 32: 11 * 255 =
    // 2805, and 2805 / 32 is 87 after truncation. The product must come first, as 11 / 32 alone
    // would be 0 in whole numbers.
    const int g = (11 * 255) / 32;
    QCOMPARE(pixel(&withIcon, 5, 5), QColor(g, g, g));
    // Enabling must bring back the red, so greying may not destroy the picture that was set.
    withIcon.setEnabled(true);
    QCOMPARE(pixel(&withIcon, 5, 5), QColor(255, 0, 0));
}

void TstCustomWidget::textWidensAndRestores()
{
    CustomWidget widget;
    widget.resize(40, 20);
    widget.show();
    widget.setTextPixelSize(12);
    const QString longText = QStringLiteral("A rather long caption");
    widget.setText(longText);
    // Measured with the widget's own font, so the expected width holds whatever fonts the machine
    // has.
    const int tw = QFontMetrics(widget.textFont()).horizontalAdvance(longText);
    QCOMPARE(widget.width(), 10 + tw);
    // The width from before the widening is kept under this key; the short text below returns to
    // it.
    QCOMPARE(widget.savedWidths().value(QStringLiteral("width")), 40);
    widget.setText(QStringLiteral("ok"));
    QCOMPARE(widget.width(), 40);

    // With margins and a bounded maximum the maximum follows the text.
    CustomWidget bounded;
    // The widget starts at its upper limit, so it can only grow if the maximum is raised too.
    bounded.setMaximumWidth(50);
    bounded.resize(50, 20);
    bounded.show();
    // The 4 and 6 make up the 10 pixels added to the text width below.
    bounded.setTextMarginValues(4, 6, 0, 0);
    bounded.setTextPixelSize(12);
    bounded.setText(longText);
    QCOMPARE(bounded.maximumWidth(), 10 + tw);
    bounded.setText(QString());
    QCOMPARE(bounded.maximumWidth(), 50);

    // A caption of two lines is as wide as its wider line: two short lines fit as they are.
    CustomWidget twoLines;
    twoLines.setFixedSize(120, 120);
    twoLines.show();
    twoLines.setTextPixelSize(14);
    twoLines.setText(QStringLiteral("Background\nThemes"), Qt::AlignHCenter | Qt::AlignBottom);
    QCOMPARE(twoLines.width(), 120);
    // Nothing was saved, so the caption did not set off the widening seen above.
    QVERIFY(twoLines.savedWidths().isEmpty());
}

void TstCustomWidget::setWidgetScale_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    // 100 * 1.5 = 150 and 40 * 1.5 = 60. The limits stay at Qt's defaults, which leaves the widget
    // free to be resized afterwards.
    QTest::newRow("a free widget only grows")
        << false << QSize(150, 60) << QSize(0, 0) << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QTest::newRow("a fixed widget stays fixed at the new size")
        << true << QSize(150, 60) << QSize(150, 60) << QSize(150, 60);
}

void TstCustomWidget::setWidgetScale()
{
    QFETCH(bool, fixed);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    CustomWidget widget;
    widget.resize(100, 40);
    widget.show();
    if (fixed)
        widget.setFixedWidgetSize(100, 40);
    widget.setWidgetScale(1.5);
    QCOMPARE(widget.size(), size);
    QCOMPARE(widget.minimumSize(), minimum);
    QCOMPARE(widget.maximumSize(), maximum);
}

void TstCustomWidget::cachedPixmapReadsOnce()
{
    // Gives the cache limit, in kilobytes and shared by the process, a known start, so the raise
    // below can be told from one made earlier.
    QPixmapCache::setCacheLimit(10240);
    QVERIFY(cachedPixmap(QString()).isNull());
    // A null path must return before the limit is touched; the first real read then raises it to
    // 102400.
    QCOMPARE(QPixmapCache::cacheLimit(), 10240);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dot.png"));
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(path));
    QCOMPARE(cachedPixmap(path).size(), QSize(3, 3));
    QCOMPARE(QPixmapCache::cacheLimit(), 102400);
    // With the file gone, the second read can only be answered from the cache.
    QVERIFY(QFile::remove(path));
    QCOMPARE(cachedPixmap(path).size(), QSize(3, 3));
    QVERIFY(cachedPixmap(dir.filePath(QStringLiteral("missing.png"))).isNull());
}

void TstCustomWidget::roundedRadiusFollowsState()
{
    // Taller than wide: the normal colour uses radius h / 2, the checked one w / 2.
    CustomWidget widget;
    // Radius 30 for the normal state bends the side down to y = 30, so row 15 is still in the
    // curve. Radius 10 for the checked state ends the curve at y = 10, so row 15 is on the
    // straight side.
    widget.resize(20, 60);
    widget.show();
    widget.setRoundedCorners(true);
    widget.setBackgroundColors(QColor(0, 0, 255), QColor(255, 0, 0));
    const QImage normal = KitTest::grab(&widget);
    widget.setChecked(true);
    const QImage checked = KitTest::grab(&widget);
    // At a quarter of the height the checked pill is already full width; the normal is not.
    QCOMPARE(checked.pixelColor(3, 15), QColor(255, 0, 0));
    QVERIFY(normal.pixelColor(3, 15) != QColor(0, 0, 255));
}

// Supplies main() with a QApplication and runs the private slots. The moc file is included after
// it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstCustomWidget)
#include "tst_customwidget.moc"
