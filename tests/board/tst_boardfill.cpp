// The fill tool on the board: a press inside an outline adds one fill image as one undo step; a
// press that fills nothing adds and records nothing.
#include "boardfixture.h"

#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bfillimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Replaces the whole parameter set, so everything except the fill colour falls back to its
// default. Call it after the outline has been built with the pen set earlier.
void useFill(const QColor &colour)
{
    ToolSelection::ToolParams params;
    params.fillColor = colour;
    ToolSelection::instance()->setCurrentParams(params);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_FILL);
}

} // namespace

// Each test builds its own board as a local, so only the shared tool selection has to be reset
// between tests.
class TstBoardFill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void cleanup() { ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE); }
    void fillInsideAnOutlineIsOneStep();
    void fillFindingNothingAddsNothing();
};

void TstBoardFill::fillInsideAnOutlineIsOneStep()
{
    Board board;
    BoardFixture::setPen(6, Qt::black);
    auto *box = new BPath(ToolSelection::T_SHAPE_RECTANGLE);
    // The tap is given in view pixels and the rectangle in scene coordinates, so the corner is
    // mapped first. In an unscaled view the 200 by 120 box then has its centre at pixel (200,
    // 160), where the tap goes.
    const QPointF corner = board.view->mapToScene(QPoint(100, 100));
    box->setRectangle(QRectF(corner, QSizeF(200, 120)));
    box->finishDrawing();
    board.page()->addObject(box);
    // Created after the box is on the page, so one update means the fill alone.
    QSignalSpy updates(board.controller, &ViewController::documentUpdate);

    useFill(QColor(30, 160, 60));
    board.tap(QPoint(200, 160));

    QCOMPARE(board.page()->objects().size(), 2);
    auto *fill = dynamic_cast<BFillImage *>(board.page()->objects().last());
    QVERIFY(fill);
    QCOMPARE(fill->objectType(), int(ToolSelection::T_IMAGE));
    // Inside the outline only.
    const QRectF covered = fill->sceneTransform().mapRect(fill->imageBounds());
    QVERIFY2(QRectF(corner, QSizeF(200, 120)).contains(covered),
             qPrintable(QString::number(covered.width())));
    // The 6 wide border reaches 3 inwards on each side and leaves about 194 by 114 free. The
    // limits allow for ragged edges but reject a fill that stopped early.
    QVERIFY(covered.width() > 180 && covered.height() > 100);
    QCOMPARE(board.commandCount(), 1);
    QCOMPARE(updates.size(), 1);
    // The box was added directly to the page and has no step of its own, so undo removes the fill
    // and leaves the box.
    board.document->undo();
    QCOMPARE(board.page()->objects().size(), 1);
}

void TstBoardFill::fillFindingNothingAddsNothing()
{
    Board board;
    BoardFixture::setPen(6, Qt::black);
    auto *box = new BPath(ToolSelection::T_SHAPE_RECTANGLE);
    box->setRectangle(QRectF(board.view->mapToScene(QPoint(100, 100)), QSizeF(200, 120)));
    box->finishDrawing();
    board.page()->addObject(box);
    QSignalSpy updates(board.controller, &ViewController::documentUpdate);

    // The board's own background colour filled with itself changes nothing.
    const QColor shown =
        board.view->grab().toImage().pixelColor(QPoint(200, 160) * board.view->devicePixelRatioF());
    // The colour was read from the picture of the view, so it is what the fill meets at the tap.
    // The picture has device pixels: with a ratio of 2, the point (200, 160) is read at (400,
    // 320).
    useFill(shown);
    board.tap(QPoint(200, 160));

    QCOMPARE(board.page()->objects().size(), 1);
    // Neither a step nor an update signal may come from a fill that changes nothing; an empty step
    // would make the next undo appear to do nothing.
    QCOMPARE(board.commandCount(), 0);
    QCOMPARE(updates.size(), 0);
}

QTEST_MAIN(TstBoardFill)
#include "tst_boardfill.moc"
