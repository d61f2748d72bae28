/*
 * Draws strokes point by point, renders them into an 800 x 600 image and judges the result by its
 * pixels. Small helpers supply point lists and tell paper from ink; stroke() turns points into a
 * finished BPath, and render() paints a page on white at one pixel per scene unit, so a scene
 * point is also a pixel position. The tests share one ToolSelection, and its current parameters
 * are set before the strokes that depend on them are built. Several tests also look behind the
 * picture, at cache pixmaps, buffer slots and buffer sizes.
 */
#include "documentfixture.h"

#include "app/settings/settings.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/drawingbufferpool.h"
#include "document/toolselection.h"

#include <QPainter>
#include <QtTest>

using T = ToolSelection;

// A page with a stroke of every pen kind rendered offscreen: ink where it must be and nowhere
// else, translucent ink that does not darken where a stroke crosses itself, the brush taper, and
// the drawing buffers and cache limits behind it.
class TstBPathPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pageOfEveryPenKind();
    void strokeBeingDrawnShowsItsBuffer();
    void chineseBrushTapers_data();
    void chineseBrushTapers();
    void nibOfSizeZeroChangesNothing();
    void strokeBeyondTheCacheLimitIsStillPainted();
    void drawnStrokeBeyondTheCacheLimitFreesItsSlot();
    void drawingBuffersSurviveAResize();

private:
    BPath *stroke(int type, const QList<QPointF> &points, const QColor &color, int width,
                  const QPixmap &pixmap = QPixmap());
    QImage render(BPage &page) const;
    ToolSelection *tools = nullptr;
};

namespace {

// Steps of 10 give 35 points over the default range, with point 10 at x = 140. The sine starts at
// zero, so the first point lies exactly on y, and the others stay within 12 of it.
QList<QPointF> wave(double y, double x0 = 40, double x1 = 380)
{
    QList<QPointF> points;
    for (double x = x0; x <= x1; x += 10)
        points << QPointF(x, y + 12 * qSin((x - x0) / 25));
    return points;
}

// A loop that crosses itself at (cx, cy).
QList<QPointF> loop(double cx, double cy)
{
    // The walk starts at the crossing and returns there at i = 30 and i = 60. At i = 15 it is at
    // its far right, (cx + 90, cy), where the line passes only once.
    QList<QPointF> points;
    for (int i = 0; i <= 60; ++i) {
        const double t = -M_PI / 2 + i * 2 * M_PI / 60;
        points << QPointF(cx + 90 * qCos(t), cy + 45 * qSin(2 * t));
    }
    return points;
}

// Each channel has to exceed 245, so a faint antialiased fringe still counts as paper. Alpha is
// ignored, since the rendered images start out opaque white.
bool isPaper(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

int inkAcross(const QImage &image, int x, int y0, int y1)
{
    int count = 0;
    for (int y = y0; y <= y1; ++y) {
        if (!isPaper(image.pixel(x, y)))
            ++count;
    }
    return count;
}

// Some pixel of ink within the box around the point (dotted and stamped ink has gaps).
bool inkNear(const QImage &image, const QPointF &point, int dx, int dy, QRgb *found = nullptr)
{
    // Scans row by row from the top left, so found receives the first ink pixel in that order, not
    // the nearest; without ink it keeps its value. The box has to lie inside the image.
    for (int y = -dy; y <= dy; ++y) {
        for (int x = -dx; x <= dx; ++x) {
            const QRgb pixel = image.pixel(point.toPoint() + QPoint(x, y));
            if (!isPaper(pixel)) {
                if (found)
                    *found = pixel;
                return true;
            }
        }
    }
    return false;
}

int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

} // namespace

void TstBPathPaint::initTestCase()
{
    initProgramSettings();
    tools = new ToolSelection(this);
}

void TstBPathPaint::init()
{
    // Settings and buffer pool are shared by the tests. Clearing the geometry source here also
    // covers a test that installed one and stopped at a failed QVERIFY, which returns before the
    // test's own clean-up.
    Settings::instance()->setUsePenCache(true);
    DrawingBufferPool::instance().setGeometrySource({});
}

BPath *TstBPathPaint::stroke(int type, const QList<QPointF> &points, const QColor &color, int width,
                             const QPixmap &pixmap)
{
    // The parameters go into the shared ToolSelection before the constructor receives it. The
    // calls then keep the order of a stroke: press, one addPoint per pair of neighbours, release,
    // finish. The list must not be empty, because first() is read without a check.
    ToolSelection::ToolParams params;
    params.width = width;
    params.color = color;
    params.pixmap = pixmap;
    params.penStyle = type == T::T_PEN_DOTTED ? int(Qt::DotLine) : 0;
    tools->setCurrentParams(params, false);
    auto *path = new BPath(type, QString(), nullptr, tools);
    path->startStroke(points.first());
    for (int i = 1; i < points.size(); ++i)
        path->addPoint(points.at(i - 1), points.at(i));
    path->endStroke();
    path->finishDrawing();
    return path;
}

QImage TstBPathPaint::render(BPage &page) const
{
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and isPaper() expects white. Equal source and target
    // rectangles below keep the picture free of scaling and shifting.
    image.fill(Qt::white);
    QPainter painter(&image);
    page.render(&painter, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    return image;
}

void TstBPathPaint::pageOfEveryPenKind()
{
    BPage page;
    page.setSceneRect(0, 0, 800, 600);
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    {
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 160, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 10, 10));
    }
    QPixmap checker(8, 8);
    checker.fill(QColor(180, 60, 0));
    {
        QPainter p(&checker);
        p.fillRect(0, 0, 4, 4, QColor(40, 40, 160));
        p.fillRect(4, 4, 4, 4, QColor(40, 40, 160));
    }

    struct Band
    {
        const char *name;
        int type;
        double y;
    };
    const QList<Band> bands{{"pen", T::T_PEN_PEN, 40},
                            {"dotted pen", T::T_PEN_DOTTED, 100},
                            {"chinese brush", T::T_PEN_CHINESE_BRUSH, 160},
                            {"paint brush", T::T_PEN_PAINT_BRUSH, 220},
                            {"laser", T::T_PEN_LASER, 280},
                            {"magic pen", T::T_PEN_MAGIC, 340},
                            {"texture pen", T::T_PEN_TEXTURE, 400}};
    const QColor colors[] = {Qt::darkBlue, Qt::black, Qt::black, QColor(150, 0, 150),
                             Qt::red,      Qt::black, Qt::black};
    QList<BPath *> strokes;
    for (int i = 0; i < bands.size(); ++i) {
        const QPixmap pixmap = bands[i].type == T::T_PEN_MAGIC     ? dot
                               : bands[i].type == T::T_PEN_TEXTURE ? checker
                                                                   : QPixmap();
        // For the magic pen the width scales the stamp instead of setting a line thickness:
        // magicPressStampsOnce gets a 5 x 5 stamp from a 10 x 10 pattern at width 50.
        const int width = bands[i].type == T::T_PEN_MAGIC ? 100 : 8;
        BPath *path = stroke(bands[i].type, wave(bands[i].y), colors[i], width, pixmap);
        page.addObject(path);
        strokes << path;
    }

    // fancy ink comes from maps and readers: a wide pen ink under a thin one
    ToolSelection::ToolParams params;
    // Default parameters, so that the last band's checker pixmap and width do not carry over to
    // the fancy stroke.
    tools->setCurrentParams(params, false);
    auto *fancy = new BPath(T::T_PEN_FANCY, QString(), nullptr, tools);
    fancy->finishDrawing();
    QPainterPath fancyPath(QPointF(40, 470));
    fancyPath.lineTo(380, 470);
    fancy->setPath(fancyPath, true);
    // The ink added last is painted on top. The wide one covers about y 463 to 477, the thin one
    // about 468.5 to 471.5, so row 470 is green while row 465 shows only the wide ink.
    fancy->addPenInk(InkStyle(QPen(QColor(255, 200, 0), 14, Qt::SolidLine, Qt::RoundCap)));
    fancy->addPenInk(InkStyle(QPen(Qt::darkGreen, 3)));
    page.addObject(fancy);

    // translucent ink: one highlighter loop, one translucent cached pen loop, and a second
    // highlighter crossing the first (separate strokes do stack)
    BPath *highlighter = stroke(T::T_PEN_HIGHTLIGHTER, loop(560, 120), QColor(255, 220, 0), 16);
    page.addObject(highlighter);
    BPath *translucentPen = stroke(T::T_PEN_PEN, loop(560, 300), QColor(220, 0, 0, 100), 10);
    QVERIFY(translucentPen->usesCache());
    page.addObject(translucentPen);
    BPath *secondHighlighter =
        stroke(T::T_PEN_HIGHTLIGHTER, {{620, 40}, {620, 200}}, QColor(255, 220, 0), 16);
    page.addObject(secondHighlighter);

    // a circle that shows its centre and radius
    ToolSelection::ToolParams circleParams;
    circleParams.width = 4;
    circleParams.color = Qt::darkCyan;
    tools->setCurrentParams(circleParams, false);
    auto *circle = new BPath(T::T_SHAPE_CIRCLE, QString(), nullptr, tools);
    circle->setCircle(QRectF(510, 430, 100, 100));
    circle->finishDrawing();
    circle->setCircleShowCenter(true);
    circle->setCircleShowRadius(true);
    page.addObject(circle);

    const QImage image = render(page);
    const QString shot = QStringLiteral(TEST_BINARY_DIR "/ink-page.png");
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    QVERIFY(image.save(shot));
    qInfo() << "page saved to" << shot;

    for (int i = 0; i < bands.size(); ++i) {
        const QByteArray name(bands[i].name);
        // Point 10 is at x = 140, about 9 above the band's centre. The paper check 27 above the
        // centre is beyond the roughly 16 a wave of width 8 reaches (12 + 4) and short of the band
        // before it, whose ink ends about 44 above.
        const QPointF on = wave(bands[i].y).at(10);
        QVERIFY2(inkNear(image, on, 8, 3), name + " has ink on its line");
        QVERIFY2(isPaper(image.pixel(QPoint(on.x(), bands[i].y - 27))), name + " stays within its band");
        QVERIFY2(isPaper(image.pixel(QPoint(395, bands[i].y))), name + " ends where it ends");
    }
    QVERIFY(!isPaper(image.pixel(200, 470)));
    QCOMPARE(QColor(image.pixel(60, 470)), QColor(Qt::darkGreen)); // the thin ink lies on top
    QVERIFY(!isPaper(image.pixel(60, 465)));                       // the wide ink around it

    // the laser is red, the paint brush purple, the magic pen its stamp's green
    QVERIFY(qRed(image.pixel(wave(280).at(0).toPoint())) > 200);
    QRgb magic = 0;
    QVERIFY(inkNear(image, wave(340).at(12), 6, 2, &magic));
    QVERIFY2(qGreen(magic) > qRed(magic), qPrintable(QColor(magic).name()));

    // one stroke crossing itself: the crossing is no darker than a single pass
    const QRgb hlSingle = image.pixel(560 + 90, 120);
    const QRgb hlCross = image.pixel(560, 120);
    QVERIFY(!isPaper(hlSingle));
    QVERIFY2(distance(hlSingle, hlCross) <= 6, qPrintable(QColor(hlSingle).name() + QColor(hlCross).name()));
    const QRgb penSingle = image.pixel(560 + 90, 300);
    const QRgb penCross = image.pixel(560, 300);
    QVERIFY(!isPaper(penSingle));
    QVERIFY2(distance(penSingle, penCross) <= 6,
             qPrintable(QColor(penSingle).name() + QColor(penCross).name()));
    // two separate highlighter strokes do stack where they overlap
    const double t = qAcos(60.0 / 90);
    const QRgb stacked = image.pixel(620, qRound(120 - 45 * qSin(2 * t)));
    const QRgb alone = image.pixel(620, 120);
    QVERIFY(!isPaper(alone));
    QVERIFY2(qBlue(stacked) + 20 < qBlue(alone), qPrintable(QColor(stacked).name() + QColor(alone).name()));

    // the circle's centre dot and its radius towards the right
    QCOMPARE(QColor(image.pixel(560, 480)).rgb(), QColor(Qt::darkCyan).rgb());
    // These points lie 40 right, 30 left and 30 below the centre, inside the rim at 50, so ink is
    // expected only on the radius.
    QVERIFY(!isPaper(image.pixel(560 + 40, 480)));
    QVERIFY(isPaper(image.pixel(560 - 30, 480)));
    QVERIFY(isPaper(image.pixel(560, 480 + 30)));
}

void TstBPathPaint::strokeBeingDrawnShowsItsBuffer()
{
    BPage page;
    page.setSceneRect(0, 0, 800, 600);
    ToolSelection::ToolParams params;
    params.width = 6;
    params.color = Qt::darkBlue;
    tools->setCurrentParams(params, false);
    auto *pen = new BPath(T::T_PEN_PEN, QString(), nullptr, tools);
    page.addObject(pen);
    const QList<QPointF> points = wave(300);
    pen->startStroke(points.first());
    for (int i = 1; i < points.size(); ++i)
        pen->addPoint(points.at(i - 1), points.at(i));
    QVERIFY(pen->isCreating());
    QVERIFY(!pen->isCacheValid());
    const QImage drawing = render(page);
    QVERIFY(!isPaper(drawing.pixel(points.at(5).toPoint())));
    QVERIFY(!isPaper(drawing.pixel(points.at(30).toPoint()))); // the tail not yet flushed
    QVERIFY(isPaper(drawing.pixel(QPoint(200, 200))));

    pen->endStroke();
    pen->finishDrawing();
    // The ink now comes from the captured pixmap, placed at its offset. The comparison with the
    // picture taken during drawing has no tolerance, so a shift or a resampling of the pixmap can
    // break it.
    const QImage finished = render(page);
    QVERIFY(!pen->cachePixmap().isNull());
    // the captured pixmap shows the same ink at the same place
    for (int i = 0; i < points.size(); i += 3)
        QCOMPARE(finished.pixel(points.at(i).toPoint()), drawing.pixel(points.at(i).toPoint()));
}

void TstBPathPaint::chineseBrushTapers_data()
{
    // The widths belong to the pen width of 10 used in the test: nine tenths is 9.0 and a tenth is
    // 1.0.
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("endWidth");
    QTest::newRow("a stroke of 100 ends at nine tenths of the width") << 100.0 << 9.0;
    QTest::newRow("a stroke of 300 ends at a tenth") << 300.0 << 1.0;
}

void TstBPathPaint::chineseBrushTapers()
{
    QFETCH(double, length);
    QFETCH(double, endWidth);
    QList<QPointF> points;
    for (double x = 0; x <= length; x += 10)
        points << QPointF(100 + x, 300);
    BPath *brush = stroke(T::T_PEN_CHINESE_BRUSH, points, Qt::black, 10);
    QVERIFY(qAbs(brush->endStrokeWidth() - endWidth) < 0.2);
    // The nib ends at 1.4 times the final width with the fraction cut off: 12.6 gives 12 and 1.4
    // gives 1. Widths within the 0.2 tolerance lead to the same two sizes.
    QCOMPARE(brush->pattern().width(), int(1.4 * brush->endStrokeWidth()));

    BPage page;
    page.addObject(brush);
    const QImage image = render(page);
    const int start = inkAcross(image, 100 + 5, 280, 320);
    const int end = inkAcross(image, int(100 + length - 3), 280, 320);
    // the nib's angle follows the stroke's first per cent, so its height at the start varies
    QVERIFY2(start >= 6, qPrintable(QString::number(start)));
    QVERIFY2(end < start, qPrintable(QString("%1 %2").arg(start).arg(end)));
}

void TstBPathPaint::nibOfSizeZeroChangesNothing()
{
    BPath brush(T::T_PEN_PAINT_BRUSH, QString(), nullptr, tools);
    const QPixmap before = brush.pattern();
    // ignoreMessage also demands the message: the test fails if makeBrushNib stays silent.
    QTest::ignoreMessage(QtDebugMsg, "Error creating paint brush with size of 0.");
    brush.makeBrushNib(0, 0.3, -45);
    QCOMPARE(brush.pattern().cacheKey(), before.cacheKey());
    brush.finishDrawing();
}

void TstBPathPaint::strokeBeyondTheCacheLimitIsStillPainted()
{
    ToolSelection::ToolParams params;
    params.width = 6;
    params.color = Qt::darkRed;
    tools->setCurrentParams(params, false);
    auto *pen = new BPath(T::T_PEN_PEN, QString(), nullptr, tools);
    pen->finishDrawing();
    QPainterPath line(QPointF(-14000, 300));
    line.lineTo(14000, 300);
    QTest::ignoreMessage(QtDebugMsg, "Warning: cache sanity check failed.");
    pen->setPath(line, true);
    // Valid and null at once: the flag does not promise a pixmap, so painting has to check for one
    // and fall back to the path.
    QVERIFY(pen->isCacheValid());
    QVERIFY(pen->cachePixmap().isNull());

    BPage page;
    page.addObject(pen);
    const QImage image = render(page);
    QVERIFY(!isPaper(image.pixel(400, 300)));
    QVERIFY(isPaper(image.pixel(400, 320)));
}

void TstBPathPaint::drawnStrokeBeyondTheCacheLimitFreesItsSlot()
{
    ToolSelection::ToolParams params;
    params.width = 4;
    params.color = Qt::black;
    tools->setCurrentParams(params, false);
    auto *pen = new BPath(T::T_PEN_PEN, QString(), nullptr, tools);
    const int slot = pen->cacheSlot();
    QVERIFY(DrawingBufferPool::instance().inUse(slot));
    pen->startStroke(QPointF(100, 100));
    pen->addPoint(QPointF(100, 100), QPointF(300, 100));
    // Stretches the stroke to x = 26800, so the capture at the release is refused. The slot has to
    // be given back all the same, or it would stay taken by a stroke that no longer draws.
    pen->addPoint(QPointF(300, 100), QPointF(26800, 100));
    QTest::ignoreMessage(QtDebugMsg, "Warning: cache sanity check failed.");
    pen->endStroke();
    QVERIFY(pen->cachePixmap().isNull());
    QVERIFY(!DrawingBufferPool::instance().inUse(slot));
    QCOMPARE(pen->cacheSlot(), -1);
    pen->finishDrawing();

    BPage page;
    page.addObject(pen);
    const QImage image = render(page);
    QVERIFY(!isPaper(image.pixel(200, 100)));
}

void TstBPathPaint::drawingBuffersSurviveAResize()
{
    DrawingBufferPool &pool = DrawingBufferPool::instance();
    pool.setGeometrySource([] {
        DrawingBufferPool::ViewGeometry g;
        g.screen = QRect(0, 0, 640, 480);
        g.sceneOriginOnScreen = QPoint(0, 0);
        return g;
    });
    ToolSelection::ToolParams params;
    params.width = 6;
    params.color = Qt::black;
    tools->setCurrentParams(params, false);

    auto *first = new BPath(T::T_PEN_PEN, QString(), nullptr, tools);
    first->startStroke(QPointF(50, 50));
    first->addPoint(QPointF(50, 50), QPointF(150, 80));
    const int firstSlot = first->cacheSlot();
    // Kept to show later that the pool did not replace this buffer while the stroke was using it.
    QPixmap *front = pool.front(firstSlot);
    QCOMPARE(front->size(), QSize(640, 480));

    // the board zooms while the first stroke is still being drawn
    pool.setGeometrySource([] {
        // Buffers are sized in scene units, so screen values are divided by the zoom: 640 x 480 at
        // 0.5 becomes 1280 x 960, and the origin (100, 40) becomes (200, 80).
        DrawingBufferPool::ViewGeometry g;
        g.screen = QRect(0, 0, 640, 480);
        g.zoom = 0.5;
        g.sceneOriginOnScreen = QPoint(100, 40);
        return g;
    });
    auto *second = new BPath(T::T_PEN_PEN, QString(), nullptr, tools);
    QVERIFY(second->cacheSlot() != firstSlot);
    QCOMPARE(pool.front(second->cacheSlot())->size(), QSize(1280, 960));
    QCOMPARE(pool.origin(), QPoint(200, 80));
    // the first stroke keeps its buffers, its origin and what it drew
    QCOMPARE(pool.front(firstSlot), front);
    QCOMPARE(front->size(), QSize(640, 480));
    first->addPoint(QPointF(150, 80), QPointF(250, 60));
    first->endStroke();
    first->finishDrawing();
    const QImage image = first->cachePixmap().toImage();
    // Three tenths along is about 62 of some 206 units, inside the first segment, which was drawn
    // before the zoom. A capture made with the pool's new origin would put this ink elsewhere.
    const QPointF onStroke = first->path().pointAtPercent(0.3);
    QVERIFY(qAlpha(image.pixel((onStroke - first->cacheOffset()).toPoint())) > 200);

    // the freed slot catches up with the new size when it is taken again
    auto *third = new BPath(T::T_PEN_PEN, QString(), nullptr, tools);
    // The first stroke gave its slot back when it ended, while the second still holds its own.
    QCOMPARE(third->cacheSlot(), firstSlot);
    QCOMPARE(pool.front(firstSlot)->size(), QSize(1280, 960));
    second->finishDrawing();
    third->finishDrawing();
    delete first;
    delete second;
    delete third;
    pool.setGeometrySource({});
}

// Provides the GUI application that QPixmap needs. The moc output is included below because the
// Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TstBPathPaint)
#include "tst_bpathpaint.moc"
