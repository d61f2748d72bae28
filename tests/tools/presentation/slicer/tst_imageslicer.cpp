// The image slicer: the polygon its clicks make and how it is closed, adjusted and emitted, and the
// board's cut of the selected image into pieces along it, one undo step.
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "tools/presentation/slicer/imageslicer.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

// Lets the paths travel inside a QVariant, which is how QSignalSpy keeps signal arguments and how
// the tests take them out again with value().
Q_DECLARE_METATYPE(QVector<QPainterPath>)

class TstImageSlicer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clicksMakeThePolygon();
    void rightClickClosesOrStartsOver_data();
    void rightClickClosesOrStartsOver();
    void rightClickRemovesACornerOfMoreThanThree_data();
    void rightClickRemovesACornerOfMoreThanThree();
    void pressInAnEdgeBoxInsertsACorner_data();
    void pressInAnEdgeBoxInsertsACorner();
    void pressInsideDragsThePolygon();
    void buttonsClearAndToggle();
    void buttonsStayInSight();
    void cutMakesPiecesInOneStep_data();
    void cutMakesPiecesInOneStep();

private:
    // Sends one scene mouse event straight to the scene, so most tests need no view or window.
    void mouse(QEvent::Type type, const QPointF &at, Qt::MouseButton button = Qt::LeftButton);
    void click(const QPointF &at, Qt::MouseButton button = Qt::LeftButton);

    // Owns the slicer once it has been added, so m_slicer is a plain pointer that is good from
    // init() to cleanup().
    std::unique_ptr<QGraphicsScene> m_scene;
    ImageSlicer *m_slicer = nullptr;
};

namespace {

// Button row above the area (6 px over its top, with no view to keep it in sight): accept,
// cancel, move, clear, each 32 wide, 15 apart.
const QPointF acceptAt(31, -22);
// Centre of the third button: its left edge is 15 + 2 * (32 + 15) = 109, and half its width makes
// 125. The row's top at -38 plus 16 gives -22.
const QPointF moveAt(125, -22);
// The fourth button starts at 15 + 3 * 47 = 156, so its centre is at 172.
const QPointF clearAt(172, -22);

// The corners in their order in the polygon, as the points they mark and not the rectangles of
// their icons.
QList<QPointF> anchors(const ImageSlicer &slicer)
{
    QList<QPointF> points;
    for (const SlicerIcon &vertex : slicer.vertices())
        points.append(vertex.anchor());
    return points;
}

} // namespace

void TstImageSlicer::initTestCase()
{
    // The run-time half of the declaration above; it has to happen before a spy records the signal
    // by its type name.
    qRegisterMetaType<QVector<QPainterPath>>();
}

void TstImageSlicer::init()
{
    // A new scene and slicer for every test function and data row, so no corners or button states
    // carry over from one to the next.
    m_scene = std::make_unique<QGraphicsScene>(0, 0, 400, 400);
    m_slicer = new ImageSlicer;
    m_scene->addItem(m_slicer);
    // The area fills the whole scene. Setting it also places the button row, here above the top
    // edge because the scene has no view.
    m_slicer->setArea(QRectF(0, 0, 400, 400));
    m_slicer->start();
}

void TstImageSlicer::cleanup()
{
    // Deletes the slicer along with the scene.
    m_scene.reset();
}

void TstImageSlicer::mouse(QEvent::Type type, const QPointF &at, Qt::MouseButton button)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setScreenPos(at.toPoint());
    event.setButtonDownScenePos(button, at);
    // As in real mouse events, a move names no button as its cause but still reports the held one
    // in buttons(), and a release reports none held any more.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    // The event is handled before this returns, so a test can check the slicer on its next line.
    QApplication::sendEvent(m_scene.get(), &event);
}

void TstImageSlicer::click(const QPointF &at, Qt::MouseButton button)
{
    mouse(QEvent::GraphicsSceneMousePress, at, button);
    mouse(QEvent::GraphicsSceneMouseRelease, at, button);
}

void TstImageSlicer::clicksMakeThePolygon()
{
    QCOMPARE(m_slicer->acceptButton().rect(), QRectF(15, -38, 32, 32));
    QCOMPARE(m_slicer->clearButton().rect(), QRectF(156, -38, 32, 32));
    // The row lies outside the image: a corner clicked where the image begins is a corner.
    const QList<QPointF> points{{20, 20}, {300, 120}, {200, 300}};
    for (const QPointF &p : points)
        click(p);
    // Each corner's centre lies under the click.
    QCOMPARE(anchors(*m_slicer), points);
    QVERIFY(m_slicer->isAdding());
    // A press on a corner drags it and adds none.
    mouse(QEvent::GraphicsSceneMousePress, QPointF(305, 118));
    // The press was 5 to the right of the corner and 2 above it. The corner ends exactly at the
    // pointer, (320, 130); keeping the grab offset would have given (315, 132).
    mouse(QEvent::GraphicsSceneMouseMove, QPointF(320, 130));
    mouse(QEvent::GraphicsSceneMouseRelease, QPointF(320, 130));
    QCOMPARE(m_slicer->vertices().size(), 3);
    QCOMPARE(m_slicer->vertices().at(1).anchor(), QPointF(320, 130));

    // Accepted while still open, the path is closed all the same and runs through the clicks.
    QSignalSpy slices(m_slicer, &ImageSlicer::imageSlices);
    click(acceptAt);
    QCOMPARE(slices.size(), 1);
    // The signal's first argument is the list of paths, its second the move flag checked below.
    const auto paths = slices.first().first().value<QVector<QPainterPath>>();
    QCOMPARE(paths.size(), 1);
    const QPolygonF polygon = paths.first().toFillPolygon();
    QCOMPARE(polygon.first(), QPointF(20, 20));
    QVERIFY(polygon.contains(QPointF(320, 130)));
    QVERIFY(polygon.contains(QPointF(200, 300)));
    QCOMPARE(polygon.last(), QPointF(20, 20));
    // The move button has not been pressed in this test.
    QCOMPARE(slices.first().at(1).toBool(), false);
    // Accepting emits the path but leaves the corners in place.
    QCOMPARE(m_slicer->vertices().size(), 3);
}

void TstImageSlicer::rightClickClosesOrStartsOver_data()
{
    QTest::addColumn<int>("corners");
    QTest::addColumn<bool>("closed");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << false;
    QTest::newRow("two") << 2 << false;
    QTest::newRow("three") << 3 << true;
    QTest::newRow("four") << 4 << true;
}

void TstImageSlicer::rightClickClosesOrStartsOver()
{
    QFETCH(int, corners);
    QFETCH(bool, closed);
    // Each row clicks the first few of these, so three give a triangle and four a quadrilateral.
    const QList<QPointF> points{{100, 100}, {300, 110}, {310, 300}, {90, 310}};
    for (int i = 0; i < corners; ++i)
        click(points.at(i));
    // Lies below all the corners and away from them, so the click means closing or starting over
    // and not the removal of a corner.
    click(QPointF(200, 380), Qt::RightButton);
    QCOMPARE(m_slicer->isAdding(), !closed);
    // With three or more the corners stay and adding ends. With fewer they are dropped and adding
    // goes on, ready for a new first corner.
    QCOMPARE(m_slicer->vertices().size(), closed ? corners : 0);
    // With fewer than three, accept emits nothing to cut.
    QSignalSpy slices(m_slicer, &ImageSlicer::imageSlices);
    // The signal comes in either case; a listener has to look at whether the list is empty.
    click(acceptAt);
    QCOMPARE(slices.first().first().value<QVector<QPainterPath>>().size(), closed ? 1 : 0);
}

void TstImageSlicer::rightClickRemovesACornerOfMoreThanThree_data()
{
    QTest::addColumn<int>("corners");
    QTest::addColumn<int>("left");
    QTest::newRow("a triangle keeps its corners") << 3 << 3;
    QTest::newRow("a square loses the corner") << 4 << 3;
}

void TstImageSlicer::rightClickRemovesACornerOfMoreThanThree()
{
    QFETCH(int, corners);
    QFETCH(int, left);
    const QList<QPointF> points{{100, 100}, {300, 110}, {310, 300}, {90, 310}};
    for (int i = 0; i < corners; ++i)
        click(points.at(i));
    // The first right click closes the polygon. The second one, on a corner, can then act as a
    // removal.
    click(QPointF(200, 380), Qt::RightButton);
    QVERIFY(!m_slicer->isAdding());
    click(points.at(1), Qt::RightButton);
    QCOMPARE(m_slicer->vertices().size(), left);
    // When left equals corners nothing was removed and the point must still be there. For the
    // square, 3 differs from 4, so it must be gone.
    QCOMPARE(anchors(*m_slicer).contains(points.at(1)), left == corners);
}

void TstImageSlicer::pressInAnEdgeBoxInsertsACorner_data()
{
    QTest::addColumn<QList<QPointF>>("corners");
    QTest::addColumn<QPointF>("press");
    // Where the new corner is expected in the list, or -1 for none. Index 1 lies between the first
    // two corners, the ends of the slanted edge.
    QTest::addColumn<int>("index");
    // A slanted edge from (100,100) to (300,200): its box takes a press far from the line.
    QTest::newRow("inside a slanted edge's box")
        << QList<QPointF>{{100, 100}, {300, 200}, {120, 320}} << QPointF(280, 110) << 1;
    // Level and upright edges span boxes of no area.
    QTest::newRow("on a horizontal edge")
        << QList<QPointF>{{100, 100}, {300, 100}, {300, 300}, {100, 300}} << QPointF(200, 100) << -1;
}

void TstImageSlicer::pressInAnEdgeBoxInsertsACorner()
{
    QFETCH(QList<QPointF>, corners);
    QFETCH(QPointF, press);
    QFETCH(int, index);
    for (const QPointF &p : corners)
        click(p);
    // Ends the adding, so the later press is taken as a press on a closed polygon and not as one
    // more corner.
    click(QPointF(200, 380), Qt::RightButton);
    // The edges are as last painted.
    QImage canvas(400, 400, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    // Done for its effect on the slicer, which looks up presses among the edges of its last
    // painting. The canvas itself is never read.
    m_scene->render(&painter);
    painter.end();
    // At x = 280 the slanted edge is at y = 190, so this press at y = 110 is 80 away from the line
    // but inside the box from (100, 100) to (300, 200).
    click(press);
    QCOMPARE(m_slicer->vertices().size(), corners.size() + (index < 0 ? 0 : 1));
    if (index >= 0)
        QCOMPARE(m_slicer->vertices().at(index).anchor(), press);
}

void TstImageSlicer::pressInsideDragsThePolygon()
{
    const QList<QPointF> points{{100, 100}, {300, 110}, {310, 300}, {90, 310}};
    for (const QPointF &p : points)
        click(p);
    click(QPointF(200, 380), Qt::RightButton);
    QImage canvas(400, 400, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    m_scene->render(&painter);
    painter.end();
    // Well inside the polygon and away from its corners, so the press takes hold of the whole
    // shape.
    mouse(QEvent::GraphicsSceneMousePress, QPointF(200, 200));
    QVERIFY(m_slicer->isMoving());
    mouse(QEvent::GraphicsSceneMouseMove, QPointF(230, 190));
    mouse(QEvent::GraphicsSceneMouseRelease, QPointF(230, 190));
    QList<QPointF> moved;
    // The pointer went from (200, 200) to (230, 190), so every corner shifts by (30, -10).
    for (const QPointF &p : points)
        moved.append(p + QPointF(30, -10));
    QCOMPARE(anchors(*m_slicer), moved);
    // A press outside the polygon does nothing.
    click(QPointF(20, 380));
    QVERIFY(!m_slicer->isMoving());
    QCOMPARE(anchors(*m_slicer), moved);
}

void TstImageSlicer::buttonsClearAndToggle()
{
    for (const QPointF &p : {QPointF(100, 100), QPointF(300, 110), QPointF(310, 300)})
        click(p);
    click(QPointF(200, 380), Qt::RightButton);
    QVERIFY(!m_slicer->isAdding());
    // The pointers are compared, not the pictures: the button switches between two pixmaps, and
    // the second click on it has to bring this one back.
    const QPixmap *plain = m_slicer->moveButton().pixmap;
    click(moveAt);
    QVERIFY(m_slicer->moveButton().checked);
    QVERIFY(m_slicer->moveButton().pixmap != plain);
    QSignalSpy slices(m_slicer, &ImageSlicer::imageSlices);
    click(acceptAt);
    // The move button's state travels with the paths as the second argument.
    QCOMPARE(slices.first().at(1).toBool(), true);
    click(clearAt);
    // Clearing goes back to adding, although the polygon had been closed.
    QVERIFY(m_slicer->isAdding());
    QVERIFY(m_slicer->vertices().isEmpty());
    // The move state carries over to the next use.
    m_slicer->start();
    QVERIFY(m_slicer->moveButton().checked);
    click(moveAt);
    QCOMPARE(m_slicer->moveButton().pixmap, plain);
    QSignalSpy cancelled(m_slicer, &ImageSlicer::cancelImageSlicer);
    // Centre of the second button, cancel: 15 + 47 + 16 = 78.
    click(QPointF(78, -22));
    QCOMPARE(cancelled.size(), 1);
}

// Where the view ends just above the area, the row goes below it instead, in sight; presses
// beside the buttons but outside the area reach nothing of the slicer.
void TstImageSlicer::buttonsStayInSight()
{
    QGraphicsView view(m_scene.get());
    view.setSceneRect(0, 0, 400, 500);
    view.resize(420, 520);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Scrolls to the top of the scene without a margin, so a row at y = -38 would be out of the
    // view.
    view.ensureVisible(QRectF(0, 0, 1, 1), 0, 0);
    // Set again so that the row is placed anew: in init() the scene had no view to keep it in.
    m_slicer->setArea(QRectF(0, 0, 400, 400));
    // The area ends at y = 400, and the same gap of 6 puts the row at 406.
    QCOMPARE(m_slicer->acceptButton().rect(), QRectF(15, 406, 32, 32));
    QVERIFY(m_slicer->boundingRect().contains(m_slicer->clearButton().rect()));
    QVERIFY(m_slicer->contains(QPointF(31, 422)));
    // Level with the buttons but to their right, as the last one ends at x = 188. The slicer must
    // not claim the point, although its bounding rectangle spans the row.
    QVERIFY(!m_slicer->contains(QPointF(300, 422)));
    QVERIFY(m_slicer->contains(QPointF(300, 300)));
}

void TstImageSlicer::cutMakesPiecesInOneStep_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("pieces stay") << false;
    QTest::newRow("pieces move apart") << true;
}

void TstImageSlicer::cutMakesPiecesInOneStep()
{
    QFETCH(bool, move);
    Board board;
    // Red on the left half, blue on the right, so a pixel's colour tells which part of the picture
    // it came from.
    QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(20, 120, 220));
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 100, 100), QColor(240, 60, 30));
    }
    auto *source = new BImage;
    source->setPixmap(QPointF(0, 0), QPixmap::fromImage(picture));
    // Puts the picture's origin at (50, 40) in the scene, so the coordinates of scene and picture
    // differ and a mix-up of the two would show.
    source->setTransform(QTransform::fromTranslate(50, 40));
    board.controller->addObjectToPage(source, true);
    // The picture is looked up by this id after the cut and again after the undo, without relying
    // on the pointer.
    const QString sourceId = source->objectId();
    Selection *frame = board.controller->selection();
    frame->addObject(source);
    // Counted after the set-up, so the difference later is the cut's alone.
    const int steps = board.commandCount();

    // The selection menu's slicing entry reaches the slicer over the frame.
    emit ToolSelection::instance()->startImageSlice();
    QVERIFY(frame->isImageSliceActive());
    // The slicer is expected as the frame's last child; an empty list or a child of another type
    // gives null and fails the check below.
    auto *slicer =
        dynamic_cast<ImageSlicer *>(frame->childItems().isEmpty() ? nullptr : frame->childItems().last());
    QVERIFY(slicer);
    // A square in the frame's (scene) coordinates: 20 to 60 of the picture's left, red half.
    QPainterPath square;
    // Scene 70 to 110 across and 60 to 100 down. Less the offset (50, 40) this is 20 to 60 in the
    // picture, both ways.
    square.addRect(QRectF(70, 60, 40, 40));
    // Emits the signal in the slicer's place, so the cut is tested without clicking a polygon.
    emit slicer->imageSlices({square}, move);
    QVERIFY(!frame->isImageSliceActive());

    BPage *page = board.page();
    QVERIFY(!page->findObject(sourceId));
    QList<BImage *> images;
    for (BObject *object : page->objects())
        if (auto *image = dynamic_cast<BImage *>(object))
            images.append(image);
    // The source is replaced by two images, the piece first and the rest second; the checks below
    // depend on that order.
    QCOMPARE(images.size(), 2);
    QCOMPARE(board.commandCount(), steps + 1);
    BImage *piece = images.at(0);
    BImage *rest = images.at(1);
    QCOMPARE(piece->toImage().size(), QSize(40, 40));
    // Pixel (20, 20) of the piece is (40, 40) of the picture, in the red half.
    QCOMPARE(QColor(piece->toImage().pixel(20, 20)), QColor(240, 60, 30));
    const QPointF corner = piece->sceneTransform().map(QPointF(0, 0));
    if (move) {
        // Apart means shifted right and down by 5 to 60 on each axis, so a range is checked and
        // not one fixed place.
        QVERIFY(corner.x() >= 70 + 5 && corner.x() <= 70 + 60);
        QVERIFY(corner.y() >= 60 + 5 && corner.y() <= 60 + 60);
    } else {
        QCOMPARE(corner, QPointF(70, 60));
    }
    // The rest has the hole and the source's place.
    const QImage remaining = rest->toImage();
    QCOMPARE(remaining.size(), QSize(200, 100));
    // The middle of the cut square, now transparent. The two points after it lie outside the
    // square, one in each colour.
    QCOMPARE(qAlpha(remaining.pixel(40, 40)), 0);
    QCOMPARE(QColor(remaining.pixel(10, 10)), QColor(240, 60, 30));
    QCOMPARE(QColor(remaining.pixel(150, 50)), QColor(20, 120, 220));
    QCOMPARE(rest->sceneTransform().map(QPointF(0, 0)), QPointF(50, 40));
    // The hole is in the shape as well as in the pixels, so hit tests at this point miss the rest.
    QVERIFY(!rest->shape().contains(QPointF(40, 40)));
    QVERIFY(rest->shape().contains(QPointF(10, 10)));

    // One undo brings the picture back whole and takes the pieces away.
    QVERIFY(board.document->undo());
    QTRY_VERIFY(page->findObject(sourceId));
    // One image left means that the piece and the rest are both gone and only the source is back.
    int left = 0;
    for (BObject *object : page->objects())
        left += dynamic_cast<BImage *>(object) ? 1 : 0;
    QCOMPARE(left, 1);
}

QTEST_MAIN(TstImageSlicer)
#include "tst_imageslicer.moc"
