// The selection frame around a created line or shape: margins and handle sizes at the board's
// zoom, and the handles drawn where the frame says they are.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/toolselection.h"

#include <QGraphicsItem>
#include <QTest>

namespace {

// Looks for one strongly blue pixel with little red in the area, edges included, and stops at the
// first. The area must lie inside the image, as pixel() has no valid answer for points outside it.
bool hasHandleColour(const QImage &image, const QRect &area)
{
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            // White fails on its red of 255 and black on its blue of 0, so neither a plain
            // background nor a black outline counts as a handle. Green is not looked at.
            if (qBlue(pixel) > 150 && qRed(pixel) < 90)
                return true;
        }
    }
    return false;
}

} // namespace

// The tests put objects on the board through the controller and then ask the selection frame for
// its geometry, its drawing or its effect on the objects. Each test and each data row gets a board
// of its own.
class TstSelection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void frameHoldsTheCreatedObject_data();
    void frameHoldsTheCreatedObject();
    void handlesAreDrawnAtTheirPlaces_data();
    void handlesAreDrawnAtTheirPlaces();
    void lockedObjectIsRefused();
    void unfinishedObjectIsRemovedWhenTheFrameIsBuilt();
    void styleCommandsReachTheirKindsOnly_data();
    void styleCommandsReachTheirKindsOnly();

private:
    Board *board = nullptr;
    // Shared by all tests and not tied to a board, which is why cleanup sets the tool back to
    // none.
    ToolSelection *tools = ToolSelection::instance();
};

void TstSelection::initTestCase()
{
    initProgramSettings();
}

void TstSelection::init()
{
    board = new Board;
    BoardFixture::setPen(2, Qt::black);
}

void TstSelection::cleanup()
{
    delete board;
    board = nullptr;
    tools->setCurrentTool(ToolSelection::T_NONE);
}

// Margin and handle are in scene units, while the frame keeps its size on screen. At zoom 2 they
// are therefore halved: 27 becomes 13.5 and 17 becomes 8.5.
void TstSelection::frameHoldsTheCreatedObject_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("handle");
    // Side handle 17 and snap icon 20 at UI scale 1: the margin is 17 + 20 / 2 at zoom 1; a
    // selection narrower than four snap icons gets min(2.1 m, m + (4 * 20 - width) / 2).
    QTest::newRow("a line at zoom 1")
        << int(ToolSelection::T_LINE_LINE) << QRectF(100, 100, 200, 120) << 1.0 << 27.0 << 17.0;
    QTest::newRow("a rectangle at zoom 1")
        << int(ToolSelection::T_SHAPE_RECTANGLE) << QRectF(100, 100, 200, 100) << 1.0 << 27.0 << 17.0;
    QTest::newRow("a rectangle at zoom 2")
        << int(ToolSelection::T_SHAPE_RECTANGLE) << QRectF(100, 100, 200, 100) << 2.0 << 13.5 << 8.5;
    QTest::newRow("an ellipse at zoom 2")
        << int(ToolSelection::T_SHAPE_ELLIPSE) << QRectF(50, 40, 120, 90) << 2.0 << 13.5 << 8.5;
    // The margin of -1 is a mark, not a size: the test then works the margin out from the object's
    // real bounds, whose width need not be exactly 18.
    QTest::newRow("a narrow rectangle at zoom 1 gets the wider margin")
        << int(ToolSelection::T_SHAPE_RECTANGLE) << QRectF(100, 100, 18, 100) << 1.0 << -1.0 << 17.0;
}

// Checks the frame against the object's own bounds: the margin all round, the size and place of
// the handles, and the snap button beside the rotate handle. Creating the object must count as one
// command.
void TstSelection::frameHoldsTheCreatedObject()
{
    QFETCH(int, tool);
    QFETCH(QRectF, rect);
    QFETCH(double, zoom);
    QFETCH(double, margin);
    QFETCH(double, handle);
    board->view->setZoom(zoom, false);
    BObject *object = board->controller->addSceneItem(ToolSelection::Tools(tool), rect);
    QVERIFY(object);
    QCOMPARE(board->commandCount(), 1);
    Selection *frame = board->controller->selection();
    // The frame collects what is selected on the page. The test does not select the new object
    // itself, so it also relies on addSceneItem leaving it selected.
    frame->selectFromPage(board->page());
    QCOMPARE(frame->selectedObjects(), BObjectList{object});
    QVERIFY(frame->isVisible());

    // Taken from the item and not from rect, since an item's bounds can reach beyond the rectangle
    // it was made with, for instance by its outline.
    const QRectF bounds = object->graphicsItem()->sceneBoundingRect();
    // For bounds 20 wide, 27 + (80 - 20) / 2 is 57 and 2.1 * 27 is 56.7, so the cap decides. From
    // a width of 20.6 upwards the sum is the smaller. The numbers hold for zoom 1 only, the zoom
    // of the one row that comes here.
    if (margin < 0)
        margin = qMin(2.1 * 27, 27 + (80 - bounds.width()) / 2);
    const QRectF expected = bounds.adjusted(-margin, -margin, margin, margin);
    const QRectF content = frame->contentRect();
    QVERIFY2(qAbs(content.left() - expected.left()) < 1e-6 && qAbs(content.top() - expected.top()) < 1e-6 &&
                 qAbs(content.width() - expected.width()) < 1e-6 &&
                 qAbs(content.height() - expected.height()) < 1e-6,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(content.x())
                            .arg(content.y())
                            .arg(content.width())
                            .arg(content.height())));
    QCOMPARE(frame->boundingRect(), content);
    // Counts through the handle ids, so TopLeft to BottomRight have to stay consecutive values in
    // the enum. Each of these handles is square and lies wholly inside the content rectangle.
    for (int id = Selection::TopLeft; id <= Selection::BottomRight; ++id) {
        const QRectF box = frame->handleRect(id);
        QVERIFY(qAbs(box.width() - handle) < 1e-9 && qAbs(box.height() - handle) < 1e-9);
        QVERIFY(content.contains(box));
    }
    // The corner handles sit flush in the corners of the content rectangle, inside the margin and
    // not across its edge.
    QCOMPARE(frame->handleRect(Selection::TopLeft).topLeft(), content.topLeft());
    QCOMPARE(frame->handleRect(Selection::BottomRight).bottomRight(), content.bottomRight());
    const QRectF rotate = frame->handleRect(Selection::Rotate);
    // The snap button starts one and a half icons left of the rotate handle and is one icon wide,
    // which leaves half an icon between them. At zoom 1 that is 30 to the left, 20 wide and a gap
    // of 10; at zoom 2 all are halved.
    const double snap = 20 / zoom;
    QCOMPARE(frame->snapToggleRect(), QRectF(rotate.x() - 1.5 * snap, rotate.y(), snap, snap));
}

void TstSelection::handlesAreDrawnAtTheirPlaces_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("at zoom 1") << 1.0;
    QTest::newRow("at zoom 2") << 2.0;
}

void TstSelection::handlesAreDrawnAtTheirPlaces()
{
    QFETCH(double, zoom);
    board->view->setZoom(zoom, false);
    // The rectangle is placed around the middle of what the view shows, so that its handles fall
    // inside the grabbed picture at both zooms. At zoom 2 its 120 by 80 take 240 by 160 pixels,
    // plus 27 for the margin on each side.
    const QPointF centre = board->view->mapToScene(board->view->viewport()->rect().center());
    BObject *object = board->controller->addSceneItem(ToolSelection::T_SHAPE_RECTANGLE,
                                                      QRectF(centre - QPointF(60, 40), QSizeF(120, 80)));
    Selection *frame = board->controller->selection();
    frame->selectFromPage(board->page());
    QVERIFY(object);
    const QImage shot = board->view->viewport()->grab().toImage();
    for (int id = Selection::TopLeft; id <= Selection::BottomRight; ++id) {
        const QRect onScreen = board->view->mapFromScene(frame->handleRect(id)).boundingRect();
        // On screen a handle is 17 pixels at either zoom; one pixel either way is allowed because
        // mapFromScene rounds to whole pixels.
        QVERIFY(qAbs(onScreen.width() - 17) <= 1);
        QVERIFY2(hasHandleColour(shot, onScreen), qPrintable(QString::number(id)));
    }
    // The counter-check: a small patch in the middle of the frame must not show the handle colour,
    // or finding it at the handles would prove nothing.
    const QPoint middle = board->view->mapFromScene(frame->contentRect().center());
    QVERIFY(!hasHandleColour(shot, QRect(middle, QSize(4, 4))));
}

void TstSelection::lockedObjectIsRefused()
{
    BObject *object = board->controller->addSceneItem(ToolSelection::T_SHAPE_CIRCLE, QRectF(50, 50, 80, 80));
    object->setLocked(true);
    // Deselects the object and empties the frame first, so that anything found selected afterwards
    // could only come from addObject.
    object->graphicsItem()->setSelected(false);
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    // The true returned here does not mean that the object was taken: a locked object leaves the
    // frame empty and hidden, and its item unselected.
    QVERIFY(frame->addObject(object));
    QVERIFY(frame->selectedObjects().isEmpty());
    QVERIFY(!frame->isVisible());
    QVERIFY(!object->graphicsItem()->isSelected());
}

void TstSelection::unfinishedObjectIsRemovedWhenTheFrameIsBuilt()
{
    BObject *kept = board->controller->addSceneItem(ToolSelection::T_SHAPE_RECTANGLE, QRectF(50, 50, 80, 80));
    tools->setCurrentTool(ToolSelection::T_LINE_LINE);
    // Starts a line at a point without finishing it. Such an item is on the page already, hence
    // the two objects, but carries the ID_TODELETE mark.
    BObject *unfinished = board->controller->addSceneItemAt(QPointF(300, 300));
    QVERIFY(unfinished->graphicsItem()->data(ToolSelection::ID_TODELETE).toBool());
    QCOMPARE(board->page()->objects().size(), 2);
    kept->graphicsItem()->setSelected(true);
    Selection *frame = board->controller->selection();
    // Building the frame also clears marked items off the page. The pointer to the unfinished line
    // is not used after this call.
    frame->selectFromPage(board->page());
    QCOMPARE(board->page()->objects(), BObjectList{kept});
    QCOMPARE(frame->selectedObjects(), BObjectList{kept});
}

void TstSelection::styleCommandsReachTheirKindsOnly_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("takesPen");
    QTest::addColumn<bool>("takesFill");
    QTest::newRow("a line takes pen colour and width but no fill")
        << int(ToolSelection::T_LINE_LINE) << true << false;
    QTest::newRow("a rectangle takes pen colour, width and fill")
        << int(ToolSelection::T_SHAPE_RECTANGLE) << true << true;
    QTest::newRow("a text takes none of them") << int(ToolSelection::T_TEXT) << false << false;
}

// Sends the same three style commands to each kind of object through the frame. Those a kind does
// not take must leave its pen or brush as it was, without an error.
void TstSelection::styleCommandsReachTheirKindsOnly()
{
    QFETCH(int, tool);
    QFETCH(bool, takesPen);
    QFETCH(bool, takesFill);
    BObject *object = nullptr;
    if (tool == ToolSelection::T_TEXT) {
        object = new BText(60, 60, 200, 40, QString());
        board->controller->addObject(object);
    } else {
        object = board->controller->addSceneItem(ToolSelection::Tools(tool), QRectF(60, 60, 120, 80));
    }
    QVERIFY(object);
    // Copies taken before the commands run; they are the expected values wherever the object does
    // not take a style.
    const QPen pen = object->pen();
    const QBrush brush = object->brush();
    Selection *frame = board->controller->selection();
    // Starts from an empty frame, so the object under test is the only one the commands reach.
    frame->removeSelectedItems();
    QVERIFY(frame->addObject(object));

    frame->setPenColor(QColor(10, 20, 230));
    frame->setPenWidth(9);
    frame->setFillColor(QColor(240, 10, 10));
    QCOMPARE(object->pen().color(), takesPen ? QColor(10, 20, 230) : pen.color());
    QCOMPARE(object->pen().width(), takesPen ? 9 : pen.width());
    QCOMPARE(object->brush().color(), takesFill ? QColor(240, 10, 10) : brush.color());
    QCOMPARE(object->brush().style(), takesFill ? Qt::SolidPattern : brush.style());

    // The transparent colour takes the fill away.
    frame->setFillColor(Settings::instance()->transparentColor());
    // The rectangle was filled solid just before, so NoBrush is a real change there. The line and
    // the text must still have the brush style they began with.
    QCOMPARE(object->brush().style(), takesFill ? Qt::NoBrush : brush.style());
}

QTEST_MAIN(TstSelection)
#include "tst_selection.moc"
