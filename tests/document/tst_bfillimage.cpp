// The bucket fill: what the view shows is flood-filled from the pressed pixel and only the filled
// pixels stay, cropped, transparent around, placed exactly over the area. Run once at device pixel
// ratio 1 and once at 2 (QT_SCALE_FACTOR).
#include "documentfixture.h"

#include "document/bfillimage.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

namespace {

// Fully opaque, so filled pixels can be compared exactly, and different from the white and black
// of the test scene.
const QRgb fillColour = qRgba(200, 20, 30, 255);

// A white 200 x 150 view of a scene that starts at its top-left corner, with black blocks.
class FillView
{
public:
    explicit FillView(const QList<QRect> &blocks, const QColor &background = Qt::white)
    {
        scene.setSceneRect(0, 0, 200, 150);
        scene.setBackgroundBrush(background);
        for (const QRect &block : blocks)
            scene.addRect(block, Qt::NoPen, QBrush(Qt::black));
        view.setScene(&scene);
        // Without frame and scroll bars the viewport is exactly 200 x 150. Together with the
        // top-left alignment this makes view and scene coordinates equal at zoom 1, which the
        // expected rectangles rely on.
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(200, 150);
        view.show();
        // The fill works on what the view shows, so the window has to be up before a test presses
        // on it.
        QTest::qWaitForWindowExposed(&view);
    }

    // Declared before the view, so it is destroyed after the view that refers to it.
    QGraphicsScene scene;
    QGraphicsView view;
};

// Walls 4 wide around (40, 30)-(160, 110); the inside is (44, 34) to (155, 105).
QList<QRect> closedBox()
{
    return {QRect(40, 30, 120, 4), QRect(40, 106, 120, 4), QRect(40, 30, 4, 80), QRect(156, 30, 4, 80)};
}

// The tool selection is one shared instance that the fills below are built with. The colour set in
// initTestCase therefore holds for the whole run, and a test that changes it would have to set it
// back.
void useFillColour(QRgb colour)
{
    ToolSelection::ToolParams params;
    params.fillColor = QColor::fromRgba(colour);
    ToolSelection::instance()->setCurrentParams(params);
}

bool marked(const BFillImage &fill)
{
    // A key that was never set gives an invalid QVariant, which reads as false, so an untouched
    // fill counts as not marked.
    return fill.data(ToolSelection::ID_TODELETE).toBool();
}

double expectedRatio()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    // Assumes that the screen itself has ratio 1, because Qt multiplies the factor with the
    // screen's own scaling.
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

} // namespace

class TstBFillImage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fillCoversTheConnectedRegion_data();
    void fillCoversTheConnectedRegion();
    void pictureIsTransparentOutsideTheFill();
    void fillingNothingLeavesTheFillMarked_data();
    void fillingNothingLeavesTheFillMarked();
    void emptyPageFillsTheWholeView();
    void zoomedViewPlacesTheFillOverTheArea();
    void storedFillKeepsItsKind_data();
    void storedFillKeepsItsKind();
};

void TstBFillImage::initTestCase()
{
    initProgramSettings(96);
    useFillColour(fillColour);
}

void TstBFillImage::fillCoversTheConnectedRegion_data()
{
    QTest::addColumn<QList<QRect>>("blocks");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QRect>("area");
    QTest::newRow("a closed outline bounds the fill")
        << closedBox() << QPoint(100, 70) << QRect(44, 34, 112, 72);
    QList<QRect> open = closedBox();
    // Shortens the right wall from 80 to 40, so it ends at row 69 while the bottom wall starts at
    // 106. The fill leaves through rows 70 to 105 and runs round the box to the view's edges.
    open.replace(3, QRect(156, 30, 4, 40));
    QTest::newRow("an open outline lets it escape to the whole view")
        << open << QPoint(100, 70) << QRect(0, 0, 200, 150);
    // Two white squares that meet only at a corner: the fill never spreads diagonally.
    const QList<QRect> corners = {QRect(0, 0, 200, 20),   QRect(0, 20, 20, 130),   QRect(30, 20, 170, 10),
                                  QRect(20, 30, 10, 120), QRect(40, 30, 160, 120), QRect(30, 40, 10, 110)};
    QTest::newRow("corners do not connect") << corners << QPoint(25, 25) << QRect(20, 20, 10, 10);
    // A region reached along the right edge only: its rows above and below are filled too.
    QTest::newRow("a region along the right edge")
        << QList<QRect>{QRect(0, 0, 180, 60), QRect(0, 90, 180, 60)} << QPoint(100, 70)
        << QRect(0, 0, 200, 150);
}

void TstBFillImage::fillCoversTheConnectedRegion()
{
    QFETCH(QList<QRect>, blocks);
    QFETCH(QPoint, press);
    QFETCH(QRect, area);
    FillView shown(blocks);
    // Checked first, so that a screen with its own scaling fails here and not in the sizes below.
    QCOMPARE(shown.view.devicePixelRatioF(), expectedRatio());
    BFillImage fill(QString(), ToolSelection::instance());
    fill.fillAt(press, &shown.view, false);

    QVERIFY(!marked(fill));
    QCOMPARE(fill.contentRect(), QRectF(area));
    // The content rectangle counts logical pixels and the pixmap device pixels: 112 x 72 gives a
    // pixmap of 224 x 144 at ratio 2.
    QCOMPARE(fill.pixmap().size(), area.size() * expectedRatio());
    QCOMPARE(fill.sceneTransform().mapRect(fill.imageBounds()), QRectF(area));
    QCOMPARE(fill.objectType(), int(ToolSelection::T_IMAGE));
}

void TstBFillImage::pictureIsTransparentOutsideTheFill()
{
    QList<QRect> blocks = closedBox();
    blocks.append(QRect(80, 60, 10, 10)); // an island inside the box
    FillView shown(blocks);
    BFillImage fill(QString(), ToolSelection::instance());
    fill.fillAt(QPointF(50, 40), &shown.view, false);
    QCOMPARE(fill.contentRect(), QRectF(44, 34, 112, 72));

    const QImage picture = fill.pixmap().toImage();
    const double d = expectedRatio();
    // Takes view coordinates: subtracts the corner of the cropped picture, then scales to device
    // pixels. At ratio 2, (85, 65) becomes (41, 31) and then pixel (82, 62).
    auto at = [&](int x, int y) { return picture.pixel(int((x - 44) * d), int((y - 34) * d)); };
    QCOMPARE(at(44, 34), fillColour);
    QCOMPARE(at(155, 105), fillColour);
    // Column 79 is the last one before the island, which covers 80 to 89; the point at 85 lies
    // within it and must stay transparent.
    QCOMPARE(at(79, 65), fillColour);
    QCOMPARE(qAlpha(at(85, 65)), 0);
}

void TstBFillImage::fillingNothingLeavesTheFillMarked_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QPointF>("press");
    // The pressed pixel already has the fill colour, so filling would change nothing.
    QTest::newRow("a press on the fill colour") << QColor::fromRgba(fillColour) << QPointF(100, 70);
    QTest::newRow("a press outside the view") << QColor(Qt::white) << QPointF(500, 70);
}

void TstBFillImage::fillingNothingLeavesTheFillMarked()
{
    QFETCH(QColor, background);
    QFETCH(QPointF, press);
    FillView shown({}, background);
    BFillImage fill(QString(), ToolSelection::instance());
    fill.fillAt(press, &shown.view, false);
    // A fill without a result does not delete itself. It carries the mark and a null pixmap, and
    // whoever created it has to look at the mark.
    QVERIFY(marked(fill));
    QVERIFY(fill.pixmap().isNull());
}

void TstBFillImage::emptyPageFillsTheWholeView()
{
    FillView shown(closedBox());
    shown.view.scale(2, 2);
    BFillImage fill(QString(), ToolSelection::instance());
    // With the last argument true the page is taken as empty: the box is in the scene, yet its
    // walls do not stop the fill.
    fill.fillAt(QPointF(100, 70), &shown.view, true);
    QVERIFY(!marked(fill));
    QCOMPARE(fill.contentRect(), QRectF(0, 0, 200, 150));
    QCOMPARE(fill.pixmap().toImage().pixel(10, 10), fillColour);
    // Over the visible part of the scene, whatever the zoom.
    const QRectF visible = shown.view.mapToScene(shown.view.viewport()->rect()).boundingRect();
    const QRectF covered = fill.sceneTransform().mapRect(fill.imageBounds());
    QCOMPARE(covered.topLeft(), visible.topLeft());
    // At zoom 2 the 200 x 150 view shows 100 x 75 of the scene.
    QCOMPARE(covered.size(), QSizeF(100, 75));
}

void TstBFillImage::zoomedViewPlacesTheFillOverTheArea()
{
    FillView shown(closedBox());
    shown.view.scale(2, 2);
    // Scaling keeps the centre of the view in place; this scrolls back until the scene's corner is
    // at the view's corner.
    shown.view.centerOn(0, 0);
    BFillImage fill(QString(), ToolSelection::instance());
    // The press is given in scene coordinates. (60, 50) is inside the box, whereas the same
    // numbers read as view pixels would mean scene point (30, 25), outside it.
    fill.fillAt(QPointF(60, 50), &shown.view, false);
    QVERIFY(!marked(fill));
    // The view shows (0, 0)-(100, 75): the inside of the box is cut at the view's edges.
    QCOMPARE(fill.contentRect(), QRectF(88, 68, 112, 82));
    // The inside starts at (44, 34), which the view shows at (88, 68). From there 112 x 82 pixels
    // are left up to the view's edges, and halved by the zoom they cover 56 x 41 of the scene.
    QCOMPARE(fill.sceneTransform().mapRect(fill.imageBounds()), QRectF(44, 34, 56, 41));
}

void TstBFillImage::storedFillKeepsItsKind_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("a fill made by the tool is an image") << int(ToolSelection::T_IMAGE);
    QTest::newRow("a fill stored as a fill stays one") << int(ToolSelection::T_FILL);
}

void TstBFillImage::storedFillKeepsItsKind()
{
    QFETCH(int, type);
    FillView shown(closedBox());
    BFillImage fill(QString(), ToolSelection::instance());
    fill.fillAt(QPointF(100, 70), &shown.view, false);
    fill.setObjectType(type);
    // Makes the next call report the whole state; otherwise properties reported before could be
    // left out and the object could not be rebuilt from the map.
    fill.clearKnownProperties();
    BProperties map = fill.properties(0);

    BPage page;
    BObject *rebuilt = page.applyObjectProperties(map);
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->objectType(), type);
    auto *image = dynamic_cast<BImage *>(rebuilt);
    QVERIFY(image);
    // The stored type decides which class is built: a T_FILL must come back as BFillImage, while
    // for T_IMAGE being a BImage is enough.
    if (type == ToolSelection::T_FILL)
        QVERIFY(dynamic_cast<BFillImage *>(rebuilt));
    QCOMPARE(image->contentRect(), QRectF(44, 34, 112, 72));
    // A fill without holes is opaque and travels as JPEG: its colour comes back nearly exact.
    const QColor stored = image->pixmap().toImage().pixelColor(0, 0);
    const QColor wanted = QColor::fromRgba(fillColour);
    // Adds up the differences of the three channels: (203, 18, 31) against (200, 20, 30) gives 6
    // and passes, 12 does not.
    QVERIFY2(qAbs(stored.red() - wanted.red()) + qAbs(stored.green() - wanted.green()) +
                     qAbs(stored.blue() - wanted.blue()) <
                 12,
             qPrintable(stored.name()));
}

QTEST_MAIN(TstBFillImage)
#include "tst_bfillimage.moc"
