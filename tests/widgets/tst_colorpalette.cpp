/*
 * Checks the colour map reader and the two palette widgets built on it. A map is read from a text
 * file or falls back to built-in rows; the palette lays these rows out as cells, finds the colour
 * under a click and reports it through colorChanged. The fill palette adds a band on top with a
 * no-fill cell and a transparency slider, whose value becomes the alpha of the picked colour. The
 * UI scale lives in the shared settings, so tests that change it set it back.
 */
#include "isolatedfolders.h"
#include "kittestenv.h"

#include "app/settings/settings.h"
#include "widgets/colormap.h"
#include "widgets/colorpaletewidget.h"
#include "widgets/fillpaletewidget.h"

#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

using Rows = QList<QList<QColor>>;

class TstColorPalette : public QObject
{
    Q_OBJECT

private slots:
    void readColorMap_data();
    void readColorMap();
    void fixedLists();
    void paletteGeometry_data();
    void paletteGeometry();
    void pickingACell();
    void pressOutsideAnyCell();
    void setCurrentColor_data();
    void setCurrentColor();
    void fillPaletteNoFillCell();
    void fillPaletteTransparency();
    void fillPaletteAfterScaleChange();
};

// TEST_DATA_DIR has to be defined by the build as a quoted string: it is joined to "/" as adjacent
// literals at compile time.
static QString data(const char *name)
{
    return QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name);
}

void TstColorPalette::readColorMap_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("log");
    const Rows defaults = ColorMap::defaultColorMap();
    QTest::newRow("an empty path gives the default map silently") << QString() << defaults << QStringList();
    QTest::newRow("a missing file gives the default map")
        << data("missing.txt") << defaults
        << QStringList{"Unable to open file. Error: No such file or directory\nUsing defaults."};
    QTest::newRow("an empty file gives the default map")
        << data("empty.txt") << defaults
        << QStringList{"Critical error, colour map is empty, using defaults."};
    QTest::newRow("two lines give two rows")
        << data("two-rows.txt") << Rows{{Qt::white, Qt::black}, {QColor(255, 10, 10)}} << QStringList();
    // Unlike the empty file above, this one has lines, so the result is a map without rows and not
    // the default one, and nothing is logged.
    QTest::newRow("only line breaks give no rows") << data("only-line-breaks.txt") << Rows() << QStringList();
    QTest::newRow("an entry of two components is skipped")
        << data("entry-with-two-components.txt") << Rows{{QColor(3, 4, 5)}}
        << QStringList{"Color dont contains 3 components!"};
    // The two kinds of bad entry differ in reach: one with too few components costs only itself,
    // while one that is not a number throws away everything read from the file.
    QTest::newRow("a component that is no number drops the whole file")
        << data("blue-component-not-a-number.txt") << defaults
        << QStringList{"Critical error, unable to convert blue component.",
                       "Critical error reading map, using defaults."};
    // Empty rows are kept in place, and the out-of-range colour stays as an invalid QColor, so the
    // colours after it do not move to another row or column.
    QTest::newRow("blanks, empty rows and an out-of-range component are read as far as valid")
        << data("blanks-empty-rows-and-out-of-range.txt")
        << Rows{{QColor(10, 20, 30), QColor(40, 50, 60)}, {}, {}, {QColor(), QColor(7, 8, 9)}}
        << QStringList{"Color dont contains 3 components!"};
}

void TstColorPalette::readColorMap()
{
    QFETCH(QString, path);
    QFETCH(Rows, rows);
    QFETCH(QStringList, log);
    // Messages are captured only while the map is built, and the capture ends before the
    // comparisons, so the log holds nothing but the reader's own lines.
    auto capture = std::make_unique<MessageCapture>();
    const ColorMap map(path);
    const QStringList messages = capture->messages();
    capture.reset();
    QCOMPARE(map.rows(), rows);
    QCOMPARE(messages, log);
}

void TstColorPalette::fixedLists()
{
    const ColorMap map(data("two-rows.txt"));
    QCOMPARE(map.basicColorList().size(), 16);
    QCOMPARE(map.basicColorList().at(4), QColor(192, 0, 192));
    QCOMPARE(map.themeColorList().size(), 36);
    QCOMPARE(map.themeColorList().at(35), QColor(102, 61, 0));
    QCOMPARE(ColorMap::defaultColorMap().size(), 6);
    QCOMPARE(ColorMap::defaultColorMap().at(2).at(0), QColor(170, 102, 104));
}

void TstColorPalette::paletteGeometry_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // Each cell takes 31 px and a gap of 3: 7 columns give 7 x 34 + 6 = 244, and 6 rows give 6 x
    // 34 + 10 = 214.
    QTest::newRow("the default map at scale 1") << 1.0 << QString() << QSize(244, 214);
    // Only the cell grows with the scale. It becomes 62 px while the gap stays 3 and the margins
    // stay 6 and 10, which gives 461 x 400.
    QTest::newRow("the default map at scale 2") << 2.0 << QString() << QSize(7 * 65 + 6, 6 * 65 + 10);
    // The width follows the longest row, here two cells, and the height counts all four rows: 74 x
    // 146.
    QTest::newRow("a file with an empty row still counts the row")
        << 1.0 << data("blanks-empty-rows-and-out-of-range.txt") << QSize(2 * 34 + 6, 4 * 34 + 10);
    QTest::newRow("a map without rows shows only the background")
        << 1.0 << data("only-line-breaks.txt") << QSize(6, 10);
}

void TstColorPalette::paletteGeometry()
{
    QFETCH(double, scale);
    QFETCH(QString, path);
    QFETCH(QSize, size);
    KitTest::setUiScale(scale);
    ColorPaleteWidget palette(nullptr, path);
    // The scale goes back before the first comparison, because a failing QCOMPARE leaves the
    // function at once and would hand scale 2 to the tests that follow. The palette keeps the size
    // it took when it was built.
    KitTest::setUiScale(1.0);
    QCOMPARE(palette.size(), size);
    QCOMPARE(palette.sizeHint(), size);
    const QImage image = KitTest::grab(&palette);
    QCOMPARE(image.size(), size);
    if (path.isEmpty()) {
        const int c = int(31 * scale);
        // The first cell of the second row, and the white background in the gap after it.
        const QRect cell = palette.cellRects().at(1).at(0);
        // Rows start 8 px from the top, so the second one begins at 8 + 31 + 3 = 42 at scale 1 and
        // at 8 + 62 + 3 = 73 at scale 2.
        QCOMPARE(cell, QRect(5, 8 + c + 3, c, c));
        QCOMPARE(image.pixelColor(cell.center()), QColor(204, 51, 153));
        // right() is the last pixel of the cell, so 2 more is the middle of the 3 px gap.
        QCOMPARE(image.pixelColor(cell.right() + 2, cell.center().y()), QColor(Qt::white));
    }
}

void TstColorPalette::pickingACell()
{
    ColorPaleteWidget palette;
    KitTest::grab(&palette);
    QSignalSpy changed(&palette, &ColorPaleteWidget::colorChanged);
    const QRect cell = palette.cellRects().at(0).at(6);
    QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QColor>(), QColor(255, 10, 10));
    QTRY_COMPARE(palette.selectionRect(), cell);
    const QImage image = KitTest::grab(&palette);
    QCOMPARE(image.pixelColor(cell.center().x(), cell.top()), QColor(Qt::red));
}

void TstColorPalette::pressOutsideAnyCell()
{
    ColorPaleteWidget palette(nullptr, data("blanks-empty-rows-and-out-of-range.txt"));
    KitTest::grab(&palette);
    QSignalSpy changed(&palette, &ColorPaleteWidget::colorChanged);
    // The expectation has to be set before the click, and each one covers a single message, so it
    // is repeated for the second click. The test also fails if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, "Info: Mouse press, Unable to find color");
    // (1, 1) is in the margin, since cells start at x = 5 and y = 8.
    QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    // The cell of the out-of-range colour counts as no cell.
    QTest::ignoreMessage(QtDebugMsg, "Info: Mouse press, Unable to find color");
    QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, palette.cellRects().at(3).at(0).center());
    QCOMPARE(changed.count(), 0);
}

void TstColorPalette::setCurrentColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("marked");
    QTest::newRow("a palette colour is marked") << QColor(51, 111, 229) << true;
    // The alpha takes part in the match, so a half-transparent version of a palette colour marks
    // no cell.
    QTest::newRow("the same colour at alpha 128 is not a cell") << QColor(51, 111, 229, 128) << false;
    QTest::newRow("a colour the palette lacks") << QColor(1, 2, 3) << false;
}

void TstColorPalette::setCurrentColor()
{
    QFETCH(QColor, color);
    QFETCH(bool, marked);
    ColorPaleteWidget palette;
    QSignalSpy changed(&palette, &ColorPaleteWidget::colorChanged);
    palette.setCurrentColor(color);
    // Setting the colour from code sends no colorChanged; only a pick by the user does.
    QCOMPARE(changed.count(), 0);
    if (marked) {
        QCOMPARE(palette.currentColor(), color);
        QTRY_COMPARE(palette.selectionRect(), palette.cellRects().at(2).at(6));
    } else {
        // A colour without a cell is not kept: the current colour becomes the no-fill colour, and
        // no cell is marked.
        QCOMPARE(palette.currentColor(), Settings::instance()->noFillColor());
        QVERIFY(palette.selectionRect().isNull());
    }
}

void TstColorPalette::fillPaletteNoFillCell()
{
    FillPaleteWidget palette(nullptr, data("two-rows.txt"));
    // The band adds 38 px to the usual height: 2 x 34 + 10 + 38 = 116, with a width of 74. The
    // slider gets what the band has left from x = 62 to 5 px before the edge, which is 7 px here.
    QCOMPARE(palette.size(), QSize(2 * 34 + 6, 2 * 34 + 10 + 38));
    QCOMPARE(palette.slider()->objectName(), QStringLiteral("menuSlider"));
    QCOMPARE(palette.slider()->geometry(), QRect(62, 0, 74 - 62 - 5, 31));
    KitTest::grab(&palette);
    const QImage image = KitTest::grab(&palette);
    // The no-fill cell: white with a red diagonal, in the slider band.
    QCOMPARE(palette.cellRects().size(), 3);
    // The no-fill cell is listed as a row of its own after the map's two rows, although it is
    // drawn above them.
    const QRect noFill = palette.cellRects().at(2).at(0);
    QCOMPARE(noFill, QRect(5, 5, 31, 31));
    QCOMPARE(image.pixelColor(noFill.left() + 8, noFill.top() + 20), QColor(Qt::white));
    QCOMPARE(image.pixelColor(noFill.center()), QColor(Qt::red));
    // Grid rows start below the band.
    QCOMPARE(palette.cellRects().at(0).at(0), QRect(5, 38 + 3, 31, 31));

    QSignalSpy changed(&palette, &ColorPaleteWidget::colorChanged);
    QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, noFill.center());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QColor>(), Settings::instance()->noFillColor());
    // The palette was never shown, so isVisible() would be false in any case. isHidden() tells
    // whether the slider itself was hidden.
    QVERIFY(palette.slider()->isHidden());
}

void TstColorPalette::fillPaletteTransparency()
{
    FillPaleteWidget palette;
    // The slider can only count as visible below if its parent has been shown.
    palette.show();
    KitTest::grab(&palette);
    QSignalSpy changed(&palette, &ColorPaleteWidget::colorChanged);
    QSignalSpy opacity(&palette, qOverload<QColor>(&FillPaleteWidget::opacityChanged));
    QSignalSpy finished(&palette, &FillPaleteWidget::objectFillChanged);

    // Setting the transparency from code moves the slider without reporting a change. The value is
    // then used for the next pick: black comes out with alpha 100.
    palette.setTransparency(100);
    QCOMPARE(opacity.count(), 0);
    QCOMPARE(palette.slider()->value(), 100);
    QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, palette.cellRects().at(0).at(5).center());
    QCOMPARE(changed.last().first().value<QColor>(), QColor(0, 0, 0, 100));
    QVERIFY(palette.slider()->isVisible());

    // A new slider value reports the picked colour with the new alpha at once, but does not count
    // as a finished change; the page step below, which acts like the user's own, does.
    palette.slider()->setValue(50);
    QCOMPARE(opacity.last().first().value<QColor>(), QColor(0, 0, 0, 50));
    QCOMPARE(finished.count(), 0);
    palette.slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(finished.count(), 1);
}

void TstColorPalette::fillPaletteAfterScaleChange()
{
    FillPaleteWidget palette;
    KitTest::grab(&palette);
    KitTest::setUiScale(2.0);
    emit Settings::instance()->scaleUpdateRequest();
    // The palette took the scale of 2 when the request was sent. Painting it after the scale is
    // back at 1 must not shrink the cells again, so they are still 62 px.
    KitTest::setUiScale(1.0);
    KitTest::grab(&palette);
    QSignalSpy changed(&palette, &ColorPaleteWidget::colorChanged);
    const QList<QList<QRect>> rects = palette.cellRects();
    // Six rows of the default map and the no-fill cell's row, which is the last one, at index 6.
    QCOMPARE(rects.size(), 7);
    QCOMPARE(rects.at(0).at(0).size(), QSize(62, 62));
    QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, rects.at(6).at(0).center());
    QCOMPARE(changed.last().first().value<QColor>(), Settings::instance()->noFillColor());
    // Clicking the last map cell as well shows that the clicks are matched against the enlarged
    // cells and not the old 31 px ones.
    QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, rects.at(5).at(6).center());
    QCOMPARE(changed.last().first().value<QColor>(), QColor(187, 187, 187));
}

QTEST_MAIN(TstColorPalette)
#include "tst_colorpalette.moc"
