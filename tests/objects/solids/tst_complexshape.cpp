// The figures made of several strokes: the wire-frame solids with their hidden edges dotted, the
// drag that draws them, the coordinate systems, the measured angle, and the map a figure travels
// as (rebuilt without running the geometry again, and refused where a damaged map asks too much).
#include "objects/solids/bcomplexshape.h"

#include "board/instrumenthook.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/sorvel/sorvelfile.h"
#include "isolatedfolders.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

namespace {

using Segments = QList<QLineF>;

// Every stroke of a path from its start to its end point: a line, or a curve (by its ends).
Segments segmentsOf(const QPainterPath &path)
{
    // Works on the path's raw elements. A curve takes three of them: two control points and its
    // end. The end is therefore two elements on, and the index skips both. A half ellipse drawn as
    // one curve so becomes a single segment between its ends.
    Segments found;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            last = e;
        } else if (e.isLineTo()) {
            found.append(QLineF(last, e));
            last = e;
        } else if (e.isCurveTo()) {
            const QPointF end = path.elementAt(i + 2);
            found.append(QLineF(last, end));
            last = end;
            i += 2;
        }
    }
    return found;
}

// The expected points are written as rounded decimals while the paths are computed in floating
// point, so a hundredth of a unit is let through.
bool near(const QPointF &a, const QPointF &b)
{
    return QLineF(a, b).length() < 0.01;
}

// Direction and position in the path do not count: a stroke from A to B also matches B to A, which
// leaves the geometry free to draw its edges in any order.
bool hasSegment(const Segments &segments, const QLineF &wanted)
{
    for (const QLineF &s : segments) {
        if ((near(s.p1(), wanted.p1()) && near(s.p2(), wanted.p2())) ||
            (near(s.p1(), wanted.p2()) && near(s.p2(), wanted.p1())))
            return true;
    }
    return false;
}

// Text for failure messages, so that a wrong figure shows the strokes it really has.
QString describe(const Segments &segments)
{
    QStringList parts;
    for (const QLineF &s : segments)
        parts << QStringLiteral("(%1,%2)-(%3,%4)").arg(s.x1()).arg(s.y1()).arg(s.x2()).arg(s.y2());
    return parts.join(QLatin1Char(' '));
}

// The tests rely on the member order: visible strokes first, then the hidden edges or the label.
// The cast gives null for a member of another class, so this is for figures made of paths alone.
QList<BPath *> membersOf(BComplexShape *shape)
{
    QList<BPath *> paths;
    for (BObject *member : shape->memberList(true))
        paths.append(dynamic_cast<BPath *>(member));
    return paths;
}

// One static selection serves all calls. The pointer stays valid, but the next call changes the
// style behind it, so build the figure before calling again. Without a fill argument the colour is
// an invalid QColor.
ToolSelection *toolsWith(const QColor &colour, int width, const QColor &fill = QColor())
{
    static ToolSelection tools;
    ToolSelection::ToolParams params;
    params.color = colour;
    params.width = width;
    params.fillColor = fill;
    tools.setCurrentParams(params, false);
    return &tools;
}

} // namespace

class TstComplexShape : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void solids_data();
    void solids();
    void styledByTheTool();
    void dragRebuildsUntilTheRelease();
    void coordinateSystem2D_data();
    void coordinateSystem2D();
    void coordinateSystem3D();
    void unusableViewScale();
    void angle_data();
    void angle();
    void anAngleNeedsTwoLines();
    void recolouringKeepsHiddenEdgesDotted();
    void changesFindTheMembersAgain();
    void travelsAsItsMap_data();
    void travelsAsItsMap();
    void opensFromANativeFile();
    void damagedMaps_data();
    void damagedMaps();
};

// Points are relative to the figure's start corner, and a negative height means a drag upwards.
// The visible list may name just some of the strokes, with the count covering the rest; the hidden
// list is complete. The last column is 2 where the hidden edges have a member of their own, even
// an empty one, and 1 for the dihedral angle.
void TstComplexShape::solids_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<Segments>("visible");
    QTest::addColumn<int>("visibleCount");
    QTest::addColumn<Segments>("hidden");
    QTest::addColumn<int>("members");

    // cube 300 x 200: depth 45, front face 255 wide, back corner at (300, 0)
    QTest::newRow("a cube drawn downwards shows its front face and three dotted edges meeting at the back")
        << int(ToolSelection::T_3DSHAPE_CUBE) << QSizeF(300, 200)
        << Segments{{0, 45, 255, 45},   {255, 45, 255, 200}, {255, 200, 0, 200},
                    {0, 200, 0, 45},    {0, 45, 45, 0},      {45, 0, 300, 0},
                    {300, 0, 300, 155}, {255, 45, 300, 0},   {255, 200, 300, 155}}
        << 9 << Segments{{0, 200, 45, 155}, {300, 155, 45, 155}, {45, 155, 45, 0}} << 2;
    // The depth still goes up and to the right: 0.15 x 300 = 45. The front face runs from 45 to
    // -200, and the back of the far end lies at -200 - 45 = -245. The three hidden edges now meet
    // at (45, 0).
    QTest::newRow("a cube drawn upwards hides the edges of its top instead")
        << int(ToolSelection::T_3DSHAPE_CUBE) << QSizeF(300, -200)
        << Segments{{0, 45, 255, 45}, {255, -200, 0, -200}, {0, -200, 45, -245}, {300, -245, 45, -245}} << 9
        << Segments{{0, 45, 45, 0}, {45, 0, 300, 0}, {45, -245, 45, 0}} << 2;
    // A curve counts as one segment between its ends, so the back half of the bottom ellipse is
    // simply (0, 10) to (300, 10). The five visible strokes are two sides, both halves of the top
    // and the front half of the bottom.
    QTest::newRow("a flat cylinder keeps its ellipse depth: the bottom ellipse lies at 10")
        << int(ToolSelection::T_3DSHAPE_CYLINDER) << QSizeF(300, 100)
        << Segments{{0, 0, 0, 10}, {300, 0, 300, 10}, {0, 0, 300, 0}} << 5 << Segments{{0, 10, 300, 10}} << 2;
    QTest::newRow("a truncated cone hides the back of its base")
        << int(ToolSelection::T_3DSHAPE_ROUNDTABLE) << QSizeF(200, 100)
        << Segments{{50, -15, 0, 70}, {150, -15, 200, 70}} << 5 << Segments{{0, 70, 200, 70}} << 2;
    // The lower ellipse centre lies at -100 - 30 = -130, where the drag downwards gives 100 - 30 =
    // 70. The upper one stays at -15 in both, and it is now its back half that is hidden.
    QTest::newRow("a truncated cone seen from below hides the back of its top")
        << int(ToolSelection::T_3DSHAPE_ROUNDTABLE) << QSizeF(200, -100)
        << Segments{{50, -15, 0, -130}, {150, -15, 200, -130}} << 5 << Segments{{50, -15, 150, -15}} << 2;
    // Three strokes are seen, two sides and the front half of the base. From below, in the next
    // row, both halves are seen, which makes four.
    QTest::newRow("a cone hides the back of its base")
        << int(ToolSelection::T_3DSHAPE_CONE) << QSizeF(300, 200)
        << Segments{{150, 0, 0, 160}, {150, 0, 300, 160}} << 3 << Segments{{0, 160, 300, 160}} << 2;
    // The hidden member is there even with nothing to hide, so the figure has the same number of
    // members whichever way it is drawn.
    QTest::newRow("a cone seen from below shows its whole base and has an empty hidden member")
        << int(ToolSelection::T_3DSHAPE_CONE) << QSizeF(300, -200)
        << Segments{{150, 0, 0, -240}, {150, 0, 300, -240}} << 4 << Segments{} << 2;
    QTest::newRow("a three-sided pyramid from above shows every edge")
        << int(ToolSelection::T_3DSHAPE_THREEPYRAMID) << QSizeF(200, 100)
        << Segments{{0, 0, 200, 0}, {200, 0, 100, 200}, {100, 200, 0, 0}, {130, 30, 200, 0}} << 6
        << Segments{} << 2;
    // Four corners give six edges. From above all six are visible; here the triangle keeps three
    // and the three that meet at (130, -30) are dotted.
    QTest::newRow("a three-sided pyramid from below dots the edges to its apex")
        << int(ToolSelection::T_3DSHAPE_THREEPYRAMID) << QSizeF(200, -100)
        << Segments{{0, 0, 200, 0}, {200, 0, 100, -200}} << 3
        << Segments{{130, -30, 200, 0}, {130, -30, 100, -200}, {130, -30, 0, 0}} << 2;
    // A four-sided pyramid has eight edges. The three that meet at the back corner (170, 100) are
    // hidden, which leaves five; from below one is hidden and seven are left.
    QTest::newRow("a four-sided pyramid hides its back corner")
        << int(ToolSelection::T_3DSHAPE_FOURPYRAMID) << QSizeF(200, 100)
        << Segments{{0, 115, 30, 130}, {30, 130, 100, 0}} << 5
        << Segments{{200, 115, 170, 100}, {170, 100, 0, 115}, {170, 100, 100, 0}} << 2;
    QTest::newRow("a four-sided pyramid from below hides only the edge of its near corner")
        << int(ToolSelection::T_3DSHAPE_FOURPYRAMID) << QSizeF(200, -100)
        << Segments{{200, -115, 170, -100}, {170, -100, 100, 0}} << 7 << Segments{{30, -130, 100, 0}} << 2;
    // The height of 50 is ignored: the circle is 300 across and its equator lies at 150. The front
    // and back halves of the equator share their ends, so the same segment is expected as visible
    // and as hidden.
    QTest::newRow("a low sphere is still a circle as wide as it is drawn")
        << int(ToolSelection::T_3DSHAPE_SPHERE) << QSizeF(300, 50) << Segments{{0, 150, 300, 150}} << 5
        << Segments{{0, 150, 300, 150}} << 2;
    QTest::newRow("a hemisphere hides the back of its base")
        << int(ToolSelection::T_3DSHAPE_HEMISPHERE) << QSizeF(300, 100) << Segments{{0, 225, 300, 225}} << 2
        << Segments{{0, 225, 300, 225}} << 2;
    QTest::newRow("a hemisphere from below shows its whole base")
        << int(ToolSelection::T_3DSHAPE_HEMISPHERE) << QSizeF(300, -100) << Segments{{0, -225, 300, -225}}
        << 3 << Segments{} << 2;
    // Two faces of four edges share one, so there are 4 + 4 - 1 = 7 strokes.
    QTest::newRow("a dihedral angle is one member of two faces and their edge")
        << int(ToolSelection::T_3DSHAPE_DIHEDRAL) << QSizeF(200, 100)
        << Segments{{0, 0, 100, 35}, {100, 35, 200, 0}, {200, 0, 200, 65}, {100, 35, 100, 100}} << 7
        << Segments{} << 1;
}

void TstComplexShape::solids()
{
    QFETCH(int, type);
    QFETCH(QSizeF, size);
    QFETCH(Segments, visible);
    QFETCH(int, visibleCount);
    QFETCH(Segments, hidden);
    QFETCH(int, members);

    // The rectangle keeps its negative height, since its sign tells the direction of the drag. The
    // start corner goes into the transform, so the paths begin at (0, 0) wherever the figure
    // stands.
    BComplexShape shape(type, QRectF(QPointF(10, 20), size), toolsWith(Qt::black, 2));
    QCOMPARE(shape.objectType(), type);
    QCOMPARE(shape.transform(), QTransform::fromTranslate(10, 20));
    QVERIFY(shape.isInCreation());
    // A new figure is marked for deletion; the mark stays through the press and goes with the
    // drag, as dragRebuildsUntilTheRelease shows.
    QVERIFY(shape.data(ToolSelection::ID_TODELETE).toBool());
    const QList<BPath *> paths = membersOf(&shape);
    // Checked before the members are taken by index below.
    QCOMPARE(paths.size(), members);
    const Segments front = segmentsOf(paths.first()->path());
    // The exact count together with the wanted strokes rules out extra ones, such as an edge drawn
    // both solid and dotted.
    QVERIFY2(front.size() == visibleCount, qPrintable(describe(front)));
    for (const QLineF &wanted : visible)
        QVERIFY2(hasSegment(front, wanted), qPrintable(describe(front)));
    if (members == 2) {
        const Segments back = segmentsOf(paths.at(1)->path());
        QVERIFY2(back.size() == hidden.size(), qPrintable(describe(back)));
        for (const QLineF &wanted : hidden)
            QVERIFY2(hasSegment(back, wanted), qPrintable(describe(back)));
        // Style and empty brush are set on the member itself: the figure's own pen is solid and
        // its fill belongs to the front only.
        QCOMPARE(paths.at(1)->pen().style(), Qt::DotLine);
        QCOMPARE(paths.at(1)->brush().style(), Qt::NoBrush);
        QCOMPARE(int(paths.at(1)->lockedAttributes()), 67);
    }
    QCOMPARE(paths.first()->pen().style(), Qt::SolidLine);
    for (BPath *path : paths) {
        QCOMPARE(path->objectType(), int(ToolSelection::T_LINE));
        // Keeps Qt from multiplying the figure's opacity into the member's own.
        QVERIFY(path->flags() & QGraphicsItem::ItemIgnoresParentOpacity);
    }
    if (type == ToolSelection::T_3DSHAPE_SPHERE)
        QCOMPARE(paths.first()->path().boundingRect(), QRectF(0, 0, 300, 300));
}

void TstComplexShape::styledByTheTool()
{
    BComplexShape shape(ToolSelection::T_3DSHAPE_CONE, QRectF(0, 0, 100, 100),
                        toolsWith(QColor(0, 128, 0), 5, QColor(255, 255, 0)));
    QCOMPARE(shape.pen().color(), QColor(0, 128, 0));
    QCOMPARE(shape.pen().width(), 5);
    QCOMPARE(shape.pen().joinStyle(), Qt::RoundJoin);
    QCOMPARE(shape.pen().capStyle(), Qt::RoundCap);
    const QList<BPath *> paths = membersOf(&shape);
    // The fill colour becomes a solid brush on the visible member.
    QCOMPARE(paths.first()->brush(), QBrush(QColor(255, 255, 0), Qt::SolidPattern));
    QCOMPARE(paths.first()->pen().color(), QColor(0, 128, 0));
    // the hidden edges are never filled
    QCOMPARE(paths.at(1)->brush().style(), Qt::NoBrush);
    QCOMPARE(paths.at(1)->pen().color(), QColor(0, 128, 0));
}

void TstComplexShape::dragRebuildsUntilTheRelease()
{
    QGraphicsScene scene;
    auto *shape =
        new BComplexShape(ToolSelection::T_3DSHAPE_CUBE, QRectF(100, 100, 2, 2), toolsWith(Qt::black, 1));
    scene.addItem(shape);
    // Sends one mouse event straight to the figure. Item and scene positions are kept in step,
    // since either may be read. On release no button is held any more. Events start out accepted,
    // so the flag is cleared first: the result then tells whether the figure took the event.
    auto send = [&](QEvent::Type type, const QPointF &itemPoint) {
        QGraphicsSceneMouseEvent event(type);
        event.setButton(Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        event.setPos(itemPoint);
        event.setScenePos(shape->mapToScene(itemPoint));
        event.setAccepted(false);
        scene.sendEvent(shape, &event);
        return event.isAccepted();
    };
    // the press only shows the tiny cube made at once
    QVERIFY(send(QEvent::GraphicsSceneMousePress, QPointF(0, 0)));
    QVERIFY(shape->data(ToolSelection::ID_TODELETE).toBool());
    // The same proportions as a large cube: for a width of 2 the depth is 0.15 x 2 = 0.3 and the
    // front face 2 - 0.3 = 1.7 wide.
    QCOMPARE(segmentsOf(membersOf(shape).first()->path()).first(), QLineF(0, 0.3, 1.7, 0.3));

    // Two moves in a row, so the second has to replace what the first built. Were the members
    // added instead, the count below would be more than 2.
    send(QEvent::GraphicsSceneMouseMove, QPointF(150, 60));
    send(QEvent::GraphicsSceneMouseMove, QPointF(300, 200));
    QVERIFY(!shape->data(ToolSelection::ID_TODELETE).toBool());
    QCOMPARE(membersOf(shape).size(), 2);
    // The point is relative to the figure's start, so (300, 200) is at once its size, and the
    // front face is 300 - 45 = 255 wide.
    QVERIFY(hasSegment(segmentsOf(membersOf(shape).first()->path()), QLineF(0, 45, 255, 45)));
    QVERIFY(shape->isInCreation());

    send(QEvent::GraphicsSceneMouseRelease, QPointF(300, 200));
    QVERIFY(!shape->isInCreation());
    // a finished solid is an ordinary group: a later drag does not build it again
    const QPainterPath finished = membersOf(shape).first()->path();
    // Would rebuild the cube at 40 x 40 if the release had not ended the drawing.
    send(QEvent::GraphicsSceneMousePress, QPointF(10, 10));
    send(QEvent::GraphicsSceneMouseMove, QPointF(40, 40));
    QCOMPARE(membersOf(shape).first()->path(), finished);
}

void TstComplexShape::coordinateSystem2D_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("tick");
    QTest::addColumn<double>("penWidth");
    QTest::newRow("at view scale 1 the margin is 50 and ticks are 10 long") << 1.0 << 50.0 << 10.0 << 1.0;
    // Lengths are divided by the view scale so that they look alike on screen: 50 / 8 = 6.25
    // becomes 6 and the pen 1 / 8 = 0.125. The tick would be 10 / 8 = 1.25, which is below the
    // least length and so becomes 2.
    QTest::newRow("at view scale 8 the margin is 6 and ticks keep their least length of 2")
        << 8.0 << 6.0 << 2.0 << 0.125;
}

void TstComplexShape::coordinateSystem2D()
{
    QFETCH(double, scale);
    QFETCH(double, margin);
    QFETCH(double, tick);
    QFETCH(double, penWidth);
    // Made in one call and not by a drag, so it comes finished: not in creation and not marked for
    // deletion.
    std::unique_ptr<BComplexShape> system(
        BComplexShape::coordinateSystem(false, QRectF(0, 0, 1700, 900), 1, 2, 0, scale));
    QCOMPARE(system->objectType(), int(ToolSelection::T_SHAPE_2DCOORDSYSTEM));
    QVERIFY(!system->isInCreation());
    QVERIFY(!system->data(ToolSelection::ID_TODELETE).toBool());
    const QList<BPath *> paths = membersOf(system.get());
    QCOMPARE(paths.size(), 1);
    QCOMPARE(paths.first()->pen().widthF(), penWidth);
    QCOMPARE(paths.first()->brush(), QBrush(Qt::black, Qt::SolidPattern));
    // Holds the label outlines too, since they are in the same path. The last check uses this:
    // straight strokes take at most two elements each, so more than two per segment means that
    // there are curves.
    const Segments axes = segmentsOf(paths.first()->path());
    // At scale 1 the axes are 1600 and 800 long and cross at (850, 450). At scale 8 they are 1688
    // and 888 long and cross at the same point.
    const double w = 1700 - 2 * margin, h = 900 - 2 * margin;
    const double cx = margin + w / 2, cy = margin + h / 2;
    QVERIFY(hasSegment(axes, QLineF(margin, cy, margin + w, cy)));
    // The vertical axis is drawn from the bottom to its arrow at the top.
    QVERIFY(hasSegment(axes, QLineF(cx, margin + h, cx, margin)));
    // x ticks every W/17 from -8 to 7, upwards from the axis; y ticks every H/9 to the right
    for (int j = -8; j <= 7; ++j)
        QVERIFY2(hasSegment(axes, QLineF(cx + j * w / 17, cy - tick, cx + j * w / 17, cy)),
                 qPrintable(QString::number(j)));
    // At scale 1 the ticks are 800 / 9, about 88.9, apart. The tick for 0 lies on the horizontal
    // axis itself.
    for (int i = -4; i <= 4; ++i)
        QVERIFY(hasSegment(axes, QLineF(cx, cy - i * h / 9, cx + tick, cy - i * h / 9)));
    // arrowheads 18 degrees either side of each axis
    const double arrow = int(25 / scale);
    // The arrow length shrinks with the scale as well: 25 at scale 1, and 25 / 8 = 3.125 cut to 3
    // at scale 8.
    const double a = qDegreesToRadians(18.0);
    QVERIFY(hasSegment(axes, QLineF(cx, margin, cx - arrow * std::sin(a), margin + arrow * std::cos(a))));
    QVERIFY(
        hasSegment(axes, QLineF(margin + w, cy, margin + w - arrow * std::cos(a), cy - arrow * std::sin(a))));
    // the label outlines follow the axes in the same path
    QVERIFY(paths.first()->path().elementCount() > 2 * axes.size());
}

void TstComplexShape::coordinateSystem3D()
{
    std::unique_ptr<BComplexShape> system(
        BComplexShape::coordinateSystem(true, QRectF(0, 0, 1700, 900), 1, 1, 3, 1));
    QCOMPARE(system->objectType(), int(ToolSelection::T_SHAPE_3DCOORDSYSTEM));
    const QList<BPath *> paths = membersOf(system.get());
    QCOMPARE(paths.size(), 2);
    const Segments visible = segmentsOf(paths.first()->path());
    // The three positive half axes, all from the centre (850, 450). The third goes 400 left and
    // 200 down, half the length of the other two in each direction, which gives the slanting view.
    QVERIFY(hasSegment(visible, QLineF(850, 450, 1650, 450)));
    QVERIFY(hasSegment(visible, QLineF(850, 450, 850, 50)));
    QVERIFY(hasSegment(visible, QLineF(850, 450, 450, 650)));
    // z ticks every sixth of a half axis, on both halves
    for (int k = 1; k <= 5; ++k) {
        // For k = 1 the near tick starts at about (783.3, 483.3) and the far one at (916.7,
        // 416.7), mirrored in the centre. The ends themselves, k = 6, are not looked for.
        const QPointF near(850 - k * 400 / 6.0, 450 + k * 200 / 6.0),
            far(850 + k * 400 / 6.0, 450 - k * 200 / 6.0);
        QVERIFY(hasSegment(visible, QLineF(near, near + QPointF(10, 10))));
        QVERIFY(hasSegment(visible, QLineF(far, far + QPointF(10, 10))));
    }
    const Segments hidden = segmentsOf(paths.at(1)->path());
    // The hidden member holds the three negative half axes and nothing else: its ticks are in the
    // visible one.
    QCOMPARE(hidden.size(), 3);
    QVERIFY(hasSegment(hidden, QLineF(50, 450, 850, 450)));
    QVERIFY(hasSegment(hidden, QLineF(850, 850, 850, 450)));
    QVERIFY(hasSegment(hidden, QLineF(850, 450, 1250, 250)));
    QCOMPARE(paths.at(1)->pen().style(), Qt::DotLine);
}

void TstComplexShape::unusableViewScale()
{
    // Zero and NaN would ruin every length divided by the scale, and a negative one would turn
    // them round. In all three cases the figure is drawn as at scale 1: pen width 1 and margin 50.
    for (double scale : {0.0, -2.0, qQNaN()}) {
        // Announced once per round, as each of the three scales has to give its own warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("view scale .* is not usable")));
        std::unique_ptr<BComplexShape> system(
            BComplexShape::coordinateSystem(false, QRectF(0, 0, 1700, 900), 1, 1, 0, scale));
        QCOMPARE(membersOf(system.get()).first()->pen().widthF(), 1.0);
        QVERIFY(hasSegment(segmentsOf(membersOf(system.get()).first()->path()), QLineF(50, 450, 1650, 450)));
    }
}

void TstComplexShape::angle_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<bool>("asked");
    QTest::newRow("the plain protractor reports the smaller angle, swept clockwise")
        << true << -90.0 << false;
    QTest::newRow("the geo protractor reports the angle counter-clockwise") << false << 270.0 << false;
    QTest::newRow("the board asks for a folded angle as the plain protractor does") << true << -90.0 << true;
    QTest::newRow("the board asks for an unfolded angle as the geo protractor does")
        << false << 270.0 << true;
}

void TstComplexShape::angle()
{
    QFETCH(bool, plain);
    QFETCH(double, degrees);
    QFETCH(bool, asked);
    const QPointF vertex(400, 300);
    // The lines leave the vertex at 30 and 300 degrees, counted counter-clockwise as QLineF does.
    // From the first to the second that is 300 - 30 = 270 degrees, or 270 - 360 = -90 the short
    // way round.
    const QLineF first = QLineF::fromPolar(200, 30).translated(vertex);
    const QLineF second = QLineF::fromPolar(120, 300).translated(vertex);
    // The same angle is asked for directly or through the hook that the board uses; both have to
    // understand the flag in the same way.
    std::unique_ptr<BObject> made(asked ? InstrumentHook::buildAngle({first, second}, plain)
                                        : BComplexShape::angleBetween({first, second}, plain));
    auto *angle = dynamic_cast<BComplexShape *>(made.get());
    QVERIFY(angle);
    QCOMPARE(angle->objectType(), int(ToolSelection::T_LINE_ANGLE));
    QVERIFY(!angle->isInCreation());
    QVERIFY(qAbs(angle->angle() - degrees) < 1e-9);
    const QList<BPath *> paths = membersOf(angle);
    QCOMPARE(paths.size(), 2);
    const QPainterPath lines = paths.first()->path();
    QVERIFY(hasSegment(segmentsOf(lines), first));
    QVERIFY(hasSegment(segmentsOf(lines), second));
    // the arc: radius a quarter of the shorter line (29 where that quarter falls just below 30),
    // round the vertex
    for (int i = 4; i < lines.elementCount(); ++i) {
        // The loop begins at the fifth element, since the two lines take the first four, a move
        // and a line each.
        const QPainterPath::Element e = lines.elementAt(i);
        const double distance = QLineF(vertex, e).length();
        // Curve elements are left out because control points lie off the arc and would fail a test
        // of the distance.
        if (e.isMoveTo() || e.isLineTo())
            QVERIFY2(distance > 28.99 && distance < 30.01, qPrintable(QString::number(distance)));
    }
    // the label lies dotted, as its own member of the angle's type, from halfway along the bisector
    BPath *label = paths.at(1);
    QCOMPARE(label->objectType(), int(ToolSelection::T_LINE_ANGLE));
    QCOMPARE(label->pen().style(), Qt::DotLine);
    QVERIFY(!label->path().isEmpty());
    // Half of the shorter line is 60. The bisector lies at 30 - 45 = -15 degrees for the small
    // angle and at 30 + 135 = 165 for the large one, on the opposite side of the vertex. The sine
    // is negated because y grows downwards here, so the points are about (458, 315.5) and (342,
    // 284.5).
    const QPointF middle = vertex + QPointF(60 * std::cos(qDegreesToRadians(30 + degrees / 2)),
                                            -60 * std::sin(qDegreesToRadians(30 + degrees / 2)));
    // The label hangs by its lower left corner. Glyph outlines do not start exactly at the text
    // position, hence a tolerance instead of an exact point.
    QVERIFY2(QLineF(label->path().boundingRect().bottomLeft(), middle).length() < 12,
             qPrintable(QStringLiteral("%1,%2")
                            .arg(label->path().boundingRect().left())
                            .arg(label->path().boundingRect().bottom())));
}

void TstComplexShape::anAngleNeedsTwoLines()
{
    QTest::ignoreMessage(QtDebugMsg, "Not 2 lines");
    // With one line there is nothing to measure. The figure still gets both members, the line and
    // an empty label, so code that takes the members by index goes on working.
    std::unique_ptr<BComplexShape> angle(BComplexShape::angleBetween({QLineF(0, 0, 100, 0)}, false));
    const QList<BPath *> paths = membersOf(angle.get());
    QCOMPARE(paths.size(), 2);
    QCOMPARE(segmentsOf(paths.first()->path()), Segments{QLineF(0, 0, 100, 0)});
    QVERIFY(paths.at(1)->path().isEmpty());
}

void TstComplexShape::recolouringKeepsHiddenEdgesDotted()
{
    BComplexShape shape(ToolSelection::T_3DSHAPE_CUBE, QRectF(0, 0, 300, 200), toolsWith(Qt::black, 2));
    // Called on the figure, not on its members: colour and width must reach both, while the dotted
    // style and the missing fill of the hidden edges have to survive.
    shape.setPenColor(QColor(200, 0, 0));
    shape.setPenWidth(6);
    shape.setBrush(QBrush(Qt::blue));
    const QList<BPath *> paths = membersOf(&shape);
    for (BPath *path : paths) {
        QCOMPARE(path->pen().color(), QColor(200, 0, 0));
        QCOMPARE(path->pen().widthF(), 6.0);
    }
    QCOMPARE(paths.first()->pen().style(), Qt::SolidLine);
    QCOMPARE(paths.first()->brush().color(), QColor(Qt::blue));
    QCOMPARE(paths.at(1)->pen().style(), Qt::DotLine);
    QCOMPARE(paths.at(1)->brush().style(), Qt::NoBrush);
}

void TstComplexShape::changesFindTheMembersAgain()
{
    BComplexShape shape(ToolSelection::T_3DSHAPE_CONE, QRectF(0, 0, 100, 100), toolsWith(Qt::black, 2));
    // Commits, reports and takes the changes, so that what is found further down comes from the
    // pen colour alone.
    shape.commit();
    shape.properties();
    shape.takeChangedProperties();
    shape.setPenColor(QColor(1, 2, 3));
    shape.properties();
    // Only the pen has changed, yet the taken map must also name each member by id, type and page:
    // without them a receiver could not tell which member a "SubN_" entry is about.
    const BProperties before = shape.takeChangedProperties();
    QVERIFY(before.contains(Keys::Pen));
    const QList<BPath *> paths = membersOf(&shape);
    for (int n = 0; n < paths.size(); ++n) {
        const QString prefix = QStringLiteral("Sub%1_").arg(n);
        QCOMPARE(before.value(prefix + Keys::ObjectId), paths.at(n)->objectId());
        QCOMPARE(before.value(prefix + Keys::ObjectType), QStringLiteral("T_LINE"));
        QVERIFY(before.contains(prefix + Keys::PageId));
    }
}

void TstComplexShape::travelsAsItsMap_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("a solid") << 0;
    QTest::newRow("a 3D coordinate system") << 1;
    QTest::newRow("an angle") << 2;
}

void TstComplexShape::travelsAsItsMap()
{
    QFETCH(int, kind);
    BDocument document(BDocument::Board);
    BComplexShape *shape = nullptr;
    if (kind == 0) {
        shape = new BComplexShape(ToolSelection::T_3DSHAPE_HEMISPHERE, QRectF(30, 40, 300, 100),
                                  toolsWith(QColor(0, 0, 200), 3));
        // Ends the drawing, as the release of a drag does. The two other kinds come finished from
        // their factories.
        shape->commit();
    } else if (kind == 1) {
        shape = BComplexShape::coordinateSystem(true, QRectF(0, 0, 800, 600), 1, 2, 3, 1);
    } else {
        shape = BComplexShape::angleBetween({QLineF(100, 100, 300, 100), QLineF(100, 100, 100, 0)}, true);
    }
    document.page(0)->addObject(shape);
    const BProperties map = shape->properties();
    // Without the rectangle a receiver has nothing to compute the figure from, so the paths in the
    // members' entries have to be complete.
    QVERIFY(!map.contains(QStringLiteral("rect")));

    BDocument other(BDocument::Board);
    // Starts from an empty page, so the figure and its members are made from the map alone.
    auto *copy = dynamic_cast<BComplexShape *>(other.page(0)->applyObjectProperties(map));
    QVERIFY(copy);
    QCOMPARE(copy->objectType(), shape->objectType());
    QCOMPARE(copy->transform(), shape->transform());
    QVERIFY(!copy->isInCreation());
    const QList<BPath *> made = membersOf(shape);
    const QList<BPath *> read = membersOf(copy);
    QCOMPARE(read.size(), made.size());
    for (int n = 0; n < made.size(); ++n) {
        // The ids have to stay the same, since later changes name the members by them.
        QCOMPARE(read.at(n)->objectId(), made.at(n)->objectId());
        QCOMPARE(read.at(n)->objectType(), made.at(n)->objectType());
        QCOMPARE(read.at(n)->path(), made.at(n)->path());
        QCOMPARE(read.at(n)->pen(), made.at(n)->pen());
        QCOMPARE(read.at(n)->lockedAttributes(), made.at(n)->lockedAttributes());
    }
    // a fill of the copy leaves its hidden edges unfilled
    copy->setBrush(QBrush(Qt::green));
    // In all three kinds the last member is the dotted one, so it must stay unfilled. This shows
    // that the copy knows which member is dotted although it never ran the geometry.
    QCOMPARE(read.last()->brush().style(), made.size() > 1 ? Qt::NoBrush : Qt::SolidPattern);
    // the members are the figure's, not objects of the page
    QCOMPARE(other.page(0)->objects().size(), 1);
    // applied again, the map changes nothing
    other.page(0)->applyObjectProperties(map);
    // The second map meets a figure that has these members already and must match them by id, not
    // add them again.
    QCOMPARE(membersOf(copy).size(), made.size());
}

void TstComplexShape::opensFromANativeFile()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    auto *cube =
        new BComplexShape(ToolSelection::T_3DSHAPE_CUBE, QRectF(10, 10, 300, 200), toolsWith(Qt::red, 2));
    cube->commit();
    document.page(0)->addObject(cube);
    const QString path = folder.filePath(QStringLiteral("solid.sorvel"));
    SorvelFile writer;
    writer.setDocument(&document);
    QVERIFY(writer.save(path));

    BDocument reopened(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&reopened);
    // Has to exist before load, because the signal is expected by the time load returns.
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(path);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(reopened.page(0)->objects().size(), 1);
    auto *read = dynamic_cast<BComplexShape *>(reopened.page(0)->objects().first());
    QVERIFY(read);
    QCOMPARE(read->objectType(), int(ToolSelection::T_3DSHAPE_CUBE));
    const QList<BPath *> paths = membersOf(read);
    QCOMPARE(paths.size(), 2);
    // The corner values come from 300 x 0.15 = 45 and show that the path came through the file and
    // not just the type.
    QVERIFY(hasSegment(segmentsOf(paths.first()->path()), QLineF(0, 45, 255, 45)));
    QCOMPARE(paths.at(1)->pen().style(), Qt::DotLine);
}

void TstComplexShape::damagedMaps_data()
{
    QTest::addColumn<int>("memberMaps");
    QTest::addColumn<bool>("withIds");
    QTest::addColumn<bool>("ownId");
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("logged");
    QTest::newRow("members without an id are skipped")
        << 3 << false << false << 0 << QStringLiteral("Unable to read sub item id. Error");
    // Taking such a member in would put the figure inside itself.
    QTest::newRow("a member with the figure's own id is skipped")
        << 1 << true << true << 0 << QStringLiteral("member with the figure's own id skipped");
    // All 2000 entries are well formed and have different ids, so the limit on members is what
    // stops them, at 64.
    QTest::newRow("a map of thousands of members keeps only as many as a figure may have")
        << 2000 << true << false << 64 << QStringLiteral("members already");
}

void TstComplexShape::damagedMaps()
{
    QFETCH(int, memberMaps);
    QFETCH(bool, withIds);
    QFETCH(bool, ownId);
    QFETCH(int, members);
    QFETCH(QString, logged);
    // The least a figure needs, its id, type and page. Everything else in the map is member
    // entries, so the row under test decides the result.
    BProperties map{{Keys::ObjectId, QStringLiteral("fig1")},
                    {Keys::ObjectType, QStringLiteral("T_3DSHAPE_CUBE")},
                    {Keys::PageId, QStringLiteral("p")}};
    for (int n = 0; n < memberMaps; ++n) {
        const QString prefix = QStringLiteral("Sub%1_").arg(n);
        map.insert(prefix + Keys::ObjectType, QStringLiteral("T_LINE"));
        // Leaves the id out, repeats the figure's "fig1", or numbers the members "m0", "m1" and so
        // on, depending on the row.
        if (withIds)
            map.insert(prefix + Keys::ObjectId,
                       ownId ? QStringLiteral("fig1") : QStringLiteral("m%1").arg(n));
    }
    MessageCapture capture;
    BDocument document(BDocument::Board);
    auto *shape = dynamic_cast<BComplexShape *>(document.page(0)->applyObjectProperties(map));
    // Bad members are dropped one by one; the figure itself is still made, even with none left.
    QVERIFY(shape);
    QCOMPARE(shape->memberList().size(), members);
    QVERIFY(capture.contains(logged));
}

QTEST_MAIN(TstComplexShape)
#include "tst_complexshape.moc"
