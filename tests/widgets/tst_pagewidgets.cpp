/*
 * Checks the pen width slider, the picture label, the page tile and the page navigator as real
 * widgets, by their sizes, their signals and the colours of grabbed pixels. Expected sizes are
 * written as plain pixel numbers, so a changed layout factor fails a comparison. Each test builds
 * its own widgets, and parents are declared before their children. The one state shared between
 * tests is the static default page size of BPage, which scaling a tile changes.
 */
#include "kittestenv.h"

#include "document/bpage.h"
#include "widgets/customcheckbox.h"
#include "widgets/custompagewidget.h"
#include "widgets/imagewidget.h"
#include "widgets/pagenavigator.h"
#include "widgets/penwidthwidget.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

class TstPageWidgets : public QObject
{
    Q_OBJECT

private slots:
    void penWidthStyleSheetIsScaled();
    void penWidthSetWidthIsSilent_data();
    void penWidthSetWidthIsSilent();
    void penWidthSignals();
    void imageWidget();
    void pageTile();
    void pageTileScale();
    void navigatorZoom_data();
    void navigatorZoom();
    void navigatorPressCentresViews();
};

void TstPageWidgets::penWidthStyleSheetIsScaled()
{
    // Each number followed by px is multiplied, with its sign and fraction kept: -5px becomes
    // -7.5px. The bare 0 has no unit and stays as it is.
    const QString sheet = QStringLiteral("border: 1px solid; height: 10px; margin: -5px 0; radius: 8px");
    QCOMPARE(PenWidthWidget::scaleStyleSheetPixels(sheet, 1.5),
             QStringLiteral("border: 1.5px solid; height: 15px; margin: -7.5px 0; radius: 12px"));
    // A new widget's slider already carries scaled sizes, without the caller setting a scale.
    PenWidthWidget widget;
    const QString scaled = widget.slider()->styleSheet();
    QVERIFY(scaled.contains(QLatin1String("width: 22.5px")));
    QVERIFY(scaled.contains(QLatin1String("margin: 3px 0")));
    QCOMPARE(widget.width(), 200);
    QCOMPARE(widget.slider()->minimum(), 2);
    QCOMPARE(widget.slider()->maximum(), 50);
}

void TstPageWidgets::penWidthSetWidthIsSilent_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("shown");
    QTest::newRow("inside the range") << 12 << 12;
    // The slider's range of 2 to 50 clamps what is shown, so 0 gives 2 and 80 gives 50.
    QTest::newRow("below the range shows the minimum") << 0 << 2;
    QTest::newRow("above the range shows the maximum") << 80 << 50;
}

void TstPageWidgets::penWidthSetWidthIsSilent()
{
    QFETCH(int, width);
    QFETCH(int, shown);
    PenWidthWidget widget;
    // The spy exists before setWidth, so a signal from that call would be counted. Setting the
    // width from code must not come back as if the user had changed it.
    QSignalSpy changed(&widget, &PenWidthWidget::widthChanged);
    widget.setWidth(width);
    QCOMPARE(widget.slider()->value(), shown);
    QCOMPARE(changed.count(), 0);
}

void TstPageWidgets::penWidthSignals()
{
    PenWidthWidget widget;
    // Starts at 10 so that the drag through 11 to 20 makes ten real changes; a slider reports
    // nothing for a value it already has.
    widget.setWidth(10);
    QSignalSpy changed(&widget, &PenWidthWidget::widthChanged);
    QSignalSpy position(&widget, &PenWidthWidget::requestMenuPosUpdate);
    QSignalSpy done(&widget, &PenWidthWidget::objectBorderChanged);
    // Dragging: every value on the way, completion once on release.
    widget.slider()->setSliderDown(true);
    for (int v = 11; v <= 20; ++v)
        widget.slider()->setSliderPosition(v);
    QCOMPARE(changed.count(), 10);
    QCOMPARE(done.count(), 0);
    // Letting go makes QAbstractSlider emit sliderReleased. Only then may the completion signal
    // come, once for the whole drag.
    widget.slider()->setSliderDown(false);
    QCOMPARE(position.count(), 1);
    QCOMPARE(done.count(), 1);
    // A click on the groove completes at once.
    widget.slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // One page step is one change however far it jumps, so the count goes from 10 to 11. That also
    // shows that the release before it added no widthChanged. The value was 20, which leaves room
    // below the maximum of 50.
    QCOMPARE(changed.count(), 11);
    QCOMPARE(done.count(), 2);
}

void TstPageWidgets::imageWidget()
{
    ImageWidget empty;
    QCOMPARE(empty.sizeHint(), QSize(0, 0));
    empty.setPixmap(nullptr);
    QVERIFY(!empty.pixmap());

    // Handed over by pointer, so it is declared first and outlives the label that paints it.
    QPixmap pixmap(60, 20);
    pixmap.fill(Qt::red);
    // Parent and child are both on the stack. The child, declared later, is destroyed first and
    // leaves the parent, which would otherwise delete it.
    QWidget window;
    ImageWidget image(&window);
    image.setPixmap(&pixmap);
    image.setGeometry(0, 0, 60, 20);
    window.show();
    QCOMPARE(image.sizeHint(), QSize(60, 20));
    QCOMPARE(image.minimumSize(), QSize(60, 20));
    // The picture's size is also the minimum size, so a resize to 40 would be held at 60 until
    // this lifts the limit.
    image.setMinimumSize(0, 0);
    image.resize(40, 30);
    // Larger than the widget: centred and cut equally on both sides.
    QCOMPARE(image.offset(), QPoint(-10, 5));
    const QImage shot = KitTest::grab(&image);
    // The picture covers rows 5 to 24, so row 10 is red even at the left edge, while row 2 lies in
    // the transparent strip above it.
    QCOMPARE(shot.pixelColor(0, 10), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(20, 2).alpha(), 0);
}

void TstPageWidgets::pageTile()
{
    QWidget dialog;
    CustomPageWidget tile(&dialog);
    dialog.show();
    QCOMPARE(tile.size(), QSize(385, 175));
    QCOMPARE(tile.preview()->minimumSize(), QSize(285, 135));
    // isHidden reads the button's own flag. It stays set until showSelectButton(true), even though
    // the dialog is visible.
    QVERIFY(tile.removeButton()->isHidden());

    tile.setPageNumber(12);
    QCOMPARE(tile.numberLabel()->text(), QStringLiteral("12"));
    QCOMPARE(tile.pageNumber(), 12);

    // The current page's tile shows the theme's checked colour.
    QCOMPARE(KitTest::pixel(&tile, 3, 3), QColor(38, 41, 47));
    tile.setSelected(true);
    QVERIFY(tile.isSelected());
    QCOMPARE(KitTest::pixel(&tile, 3, 3), QColor(2, 180, 254));
    tile.showSelectButton(true);
    QVERIFY(!tile.removeButton()->isHidden());

    QVERIFY(!tile.isRemoveSelected());
    // Takes no argument and toggles the mark, so a second call clears it again.
    tile.setRemoveSelected();
    QVERIFY(tile.isRemoveSelected());
    tile.setRemoveSelected();
    QVERIFY(!tile.isRemoveSelected());

    QSignalSpy add(&tile, &CustomPageWidget::addRequest);
    QSignalSpy up(&tile, &CustomPageWidget::moveWidgetUpRequest);
    QTest::mouseClick(tile.addButton(), Qt::LeftButton);
    QTest::mouseClick(tile.upButton(), Qt::LeftButton);
    QCOMPARE(add.count(), 1);
    QCOMPARE(up.count(), 1);

    QPixmap preview(285, 135);
    preview.fill(Qt::white);
    // A null thumbnail is accepted, and a picture can still follow it.
    tile.setThumbnail(nullptr);
    tile.setThumbnail(&preview);
    // Compares addresses: the preview hands back the caller's pixmap, not a copy, so that pixmap
    // has to live as long as it may be painted.
    QCOMPARE(tile.preview()->pixmap(), &preview);
    QCOMPARE(KitTest::pixel(tile.preview(), 100, 60), QColor(Qt::white));
}

void TstPageWidgets::pageTileScale()
{
    QWidget dialog;
    CustomPageWidget tile(&dialog);
    dialog.show();
    tile.setScale(2.0);
    QCOMPARE(tile.size(), QSize(770, 350));
    QCOMPARE(tile.preview()->maximumSize(), QSize(570, 270));
    QCOMPARE(tile.addButton()->size(), QSize(56, 56));
    QCOMPARE(tile.upButton()->size(), QSize(50, 50));
    QCOMPARE(tile.removeButton()->size(), QSize(60, 60));
    QCOMPARE(tile.removeButton()->x(), (770 - 60) / 2);
    QCOMPARE(tile.numberLabel()->font().pixelSize(), 52);
    // Scaling one tile also sets the default page size for the whole process, here to the
    // preview's 285 x 135 doubled.
    QCOMPARE(BPage::defaultPageSize(), QSize(570, 270));
    // A tile built after another tile's scale keeps the preview size that call set.
    CustomPageWidget later(&dialog);
    QCOMPARE(BPage::defaultPageSize(), QSize(570, 270));
    // Puts the shared default page size back, so that code run later in this process does not
    // start from the doubled one.
    tile.setScale(1.0);
}

void TstPageWidgets::navigatorZoom_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("scale");
    QTest::newRow("the smallest value") << 1 << 0.01;
    QTest::newRow("the largest value") << 100 << 0.5;
    // The zoom grows by a constant factor per step: 0.01 * 50^(49 / 99) is about 0.0693. A linear
    // scale would give about 0.25 here.
    QTest::newRow("the initial value") << 50 << 0.0693;
}

void TstPageWidgets::navigatorZoom()
{
    QFETCH(int, value);
    QFETCH(double, scale);
    PageNavigator navigator;
    QVERIFY(navigator.isHidden());
    QCOMPARE(navigator.nativeSize(), QSize(420, 280));
    QCOMPARE(navigator.objectName(), QStringLiteral("PageNavigator"));
    navigator.scaleChanged(value);
    // The tolerance covers the rounding of 0.0693 in the table.
    QVERIFY(qAbs(navigator.view()->transform().m11() - scale) < 0.0005);
    QCOMPARE(navigator.view()->transform().m11(), navigator.view()->transform().m22());
}

void TstPageWidgets::navigatorPressCentresViews()
{
    BPage page(QStringLiteral("page.0001"));
    // Much larger than the 400 x 300 board, so the board has room to scroll; a scene that fits
    // could not be centred elsewhere.
    page.setSceneRect(0, 0, 4000, 3000);
    QGraphicsView board(&page);
    board.resize(400, 300);
    board.show();

    PageNavigator navigator;
    navigator.setPage(&page);
    navigator.scaleChanged(100);
    navigator.show();
    QCOMPARE(navigator.size(), QSize(420, 280));
    QCOMPARE(navigator.view()->scene(), &page);

    // Pressing the header does nothing.
    const QPointF before = board.mapToScene(board.viewport()->rect().center());
    QTest::mousePress(&navigator, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    QCOMPARE(board.mapToScene(board.viewport()->rect().center()), before);

    QGraphicsView *view = navigator.view();
    // Off the middle by 40 and 20 view pixels, which is 80 and 40 scene units at the scale of 0.5
    // set above.
    const QPoint inView(view->width() / 2 + 40, view->height() / 2 + 20);
    const QPoint inNavigator = view->mapTo(&navigator, inView);
    // Taken before the press, so a move of the navigator's own view could not shift the expected
    // point.
    const QPointF target = view->mapToScene(inView);
    QTest::mousePress(&navigator, Qt::LeftButton, Qt::NoModifier, inNavigator);
    const QPointF centre = board.mapToScene(board.viewport()->rect().center());
    // Views scroll in whole pixels and the centre of an even-sized rectangle is rounded, so the
    // centre may miss the target slightly.
    QVERIFY2(QLineF(centre, target).length() < 3, qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                                                 .arg(centre.x())
                                                                 .arg(centre.y())
                                                                 .arg(target.x())
                                                                 .arg(target.y())));
}

QTEST_MAIN(TstPageWidgets)
#include "tst_pagewidgets.moc"
