// The notebook view's set-up and its mouse: the six tools of the notebook.
#include "tools/presentation/notebook/boardinboardview.h"

#include "board/lineeraser.h"
#include "board/viewcontroller.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "tools/presentation/notebook/notesmanager.h"

#include <QDebug>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// The notebook pen: always black and this wide, whatever the board's pen is.
constexpr int notebookPenWidth = 3;
constexpr double eraserSize = 40;
const QString anchorPicture = QStringLiteral(":/icons/icons/Hyperlink/Anchors.png");

// Accepts null, so a search that found nothing can be passed straight in.
bool isText(const BObject *object)
{
    return object && object->objectType() == ToolSelection::T_TEXT;
}

// Tests the bounding rectangle, not the drawn shape: a point in the empty corner beside a slanted
// stroke counts as a hit.
bool containsPoint(const BObject *object, const QPointF &scenePoint)
{
    return object && object->graphicsItem() &&
           object->graphicsItem()->sceneBoundingRect().contains(scenePoint);
}

} // namespace

BoardInBoardView::BoardInBoardView(BPage *page, QWidget *parent)
    : GraphicsView(parent, ToolSelection::instance())
{
    // The page comes first, so that the scene is in place before the set-up. Without a page the
    // view may have no scene, which is why the code below checks for one.
    if (page)
        page->showInView(this);
    setUp();
}

BoardInBoardView::BoardInBoardView(QWidget *parent) : GraphicsView(parent, ToolSelection::instance())
{
    setUp();
}

BoardInBoardView::~BoardInBoardView() = default;

void BoardInBoardView::setUp()
{
    // QGraphicsView scrolls on its scroll bars' signals; blocked, a changed bar value does not
    // move the notebook.
    horizontalScrollBar()->blockSignals(true);
    verticalScrollBar()->blockSignals(true);
    // The tool bar checks the pen at its start without a signal, so the same default has to stand
    // here.
    m_tool = BoardInBoardEdge::PEN;
    m_eraser = std::make_unique<LineEraser>(eraserSize);
    setDragMode(QGraphicsView::RubberBandDrag);
    // The board view turns touches into objects of the main board's page; here a finger writes
    // through the mouse events Qt makes of it.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
    NotesManager::instance()->setNotesView(this);
}

BPage *BoardInBoardView::notebookPage() const
{
    // Null without a scene or when the scene is not a BPage; the callers handle both.
    return qobject_cast<BPage *>(scene());
}

void BoardInBoardView::setTool(BoardInBoardEdge::Tool tool)
{
    // The new tool starts without active objects. A text box still in editing stays so until the
    // next press, when finishTextEditing() ends it.
    m_active.clear();
    m_tool = quint8(tool);
    setPanEnabled(tool == BoardInBoardEdge::ROAM);
}

void BoardInBoardView::addNotebookObject(BObject *object)
{
    // The list keeps the order of creation, which the select tool reads backwards to find the
    // newest object first.
    m_objects.append(object);
    if (BPage *page = notebookPage())
        page->addObject(object);
    else if (scene() && object->graphicsItem())
        scene()->addItem(object->graphicsItem());
}

void BoardInBoardView::removeNotebookObject(BObject *object)
{
    // Leaves both lists before it is removed, so that neither keeps a pointer to a deleted object.
    // If there is no page or the page refuses, the object is deleted here. Callers that loop over
    // m_objects must loop over a copy.
    m_objects.removeAll(object);
    m_active.removeAll(object);
    BPage *page = notebookPage();
    if (!page || !page->removeObject(object, true))
        delete object;
}

bool BoardInBoardView::isEditedText(BObject *object) const
{
    // Qt sets this flag on a text item while it accepts text interaction and clears it with
    // NoTextInteraction, so no separate editing state is kept.
    return isText(object) && object->graphicsItem() &&
           (object->graphicsItem()->flags() & QGraphicsItem::ItemAcceptsInputMethod);
}

// Text boxes being edited leave editing; one left empty goes.
void BoardInBoardView::finishTextEditing()
{
    // A copy, because removing an empty box changes m_objects during the loop.
    const QVector<BObject *> objects = m_objects;
    for (BObject *object : objects) {
        if (!isEditedText(object))
            continue;
        auto *text = static_cast<BText *>(object);
        text->setTextInteractionFlags(Qt::NoTextInteraction);
        text->clearFocus();
        text->storeCurrentSize();
        text->clearEditState();
        text->fitWidthToContent();
        if (text->isEmpty())
            removeNotebookObject(text);
    }
}

void BoardInBoardView::mousePressEvent(QMouseEvent *event)
{
    const QPointF scenePoint = mapToScene(event->pos());
    if (m_tool == BoardInBoardEdge::SELECT) {
        for (BObject *object : qAsConst(m_active)) {
            // A press on an object that is already active keeps the whole group, so that several
            // objects can be dragged together. A press elsewhere goes on below and starts a new
            // choice.
            if (containsPoint(object, scenePoint)) {
                m_lastPosition = event->localPos();
                GraphicsView::mousePressEvent(event);
                return;
            }
        }
    }
    // The click goes into the text being edited.
    if (m_active.size() == 1 && isText(m_active.first()) && containsPoint(m_active.first(), scenePoint)) {
        m_lastPosition = event->localPos();
        GraphicsView::mousePressEvent(event);
        return;
    }
    // From here on the press lies outside the active text, so editing ends before the tool acts,
    // whichever tool it is.
    m_active.clear();
    finishTextEditing();

    switch (m_tool) {
    case BoardInBoardEdge::SELECT:
        // Backwards through the list, so the newest of several overlapping objects is taken, and
        // only that one.
        for (auto it = m_objects.crbegin(); it != m_objects.crend(); ++it) {
            if (containsPoint(*it, scenePoint)) {
                m_active.append(*it);
                m_lastPosition = event->localPos();
                break;
            }
        }
        GraphicsView::mousePressEvent(event);
        break;
    case BoardInBoardEdge::ROAM:
        GraphicsView::mousePressEvent(event);
        break;
    case BoardInBoardEdge::PEN:
        startStroke(scenePoint);
        GraphicsView::mousePressEvent(event);
        break;
    case BoardInBoardEdge::ERASER:
        eraseAt(event->pos());
        GraphicsView::mousePressEvent(event);
        break;
    case BoardInBoardEdge::TEXT:
        // The press is not passed on to the base class here, unlike with the other tools; the new
        // box already has the focus.
        startText(event->pos(), scenePoint);
        break;
    case BoardInBoardEdge::ANCHOR:
        placeAnchor(scenePoint);
        GraphicsView::mousePressEvent(event);
        break;
    default:
        qDebug() << "Error: unsupported tool";
        GraphicsView::mousePressEvent(event);
        break;
    }
}

void BoardInBoardView::startStroke(const QPointF &scenePoint)
{
    ToolSelection *tools = ToolSelection::instance();
    // ToolSelection is shared with the main board. Its parameters are kept, replaced by the
    // notebook pen while the stroke is made, and put back at the end; otherwise the board's pen
    // would turn black and 3 wide.
    const ToolSelection::ToolParams kept = tools->currentParams();
    ToolSelection::ToolParams notebookPen;
    notebookPen.width = notebookPenWidth;
    notebookPen.color = Qt::black;
    notebookPen.cacheable = false;
    tools->setCurrentParams(notebookPen, true);
    provideDrawingBufferGeometry();
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN, QString(), ViewController::instance(), tools);
    addNotebookObject(stroke);
    // No move has happened yet, so the stroke begins with a 2 x 2 area and the same point as start
    // and end. Later moves reach it through the base class.
    stroke->extendStroke(QRectF(scenePoint, QSizeF(2, 2)), scenePoint, scenePoint);
    tools->setCurrentParams(kept, true);
    m_active.append(stroke);
}

void BoardInBoardView::startText(const QPoint &viewPoint, const QPointF &scenePoint)
{
    // From the press to 5 pixels before the right edge: in a view 1728 wide, a press at x = 400
    // gives 1323.
    const double width = this->width() - viewPoint.x() - 5;
    auto *text = new BText(scenePoint.x(), scenePoint.y(), width, 40, QString(), QString());
    text->setTextWidth(width);
    // Also marks the box as edited, which lets finishTextEditing() find it later and remove it if
    // it is still empty.
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    addNotebookObject(text);
    // Only after the box is added: an item needs a scene to receive the keyboard focus.
    text->setFocus();
    m_active.append(text);
}

void BoardInBoardView::placeAnchor(const QPointF &scenePoint)
{
    auto *anchor = new BImage(QString());
    anchor->loadImage(scenePoint, anchorPicture, false);
    // The link is taken when the anchor is placed; a double click with the select tool follows it
    // later.
    anchor->setHyperlink(currentPositionLink());
    addNotebookObject(anchor);
    m_active.append(anchor);
}

void BoardInBoardView::mouseMoveEvent(QMouseEvent *event)
{
    // Roaming passes on every move, even without a button; the other tools go on only while the
    // left button is held.
    if (m_tool == BoardInBoardEdge::ROAM) {
        GraphicsView::mouseMoveEvent(event);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (m_tool == BoardInBoardEdge::SELECT && !m_active.isEmpty()) {
        const bool editing = std::any_of(m_active.cbegin(), m_active.cend(),
                                         [this](BObject *object) { return isEditedText(object); });
        // While a text is edited the move goes to the base class, so that dragging selects text
        // instead of moving the box.
        if (!editing) {
            // The offset counts from the last move, not from the press: from (100, 100) to (107,
            // 96) adds (7, -4).
            const QPointF offset = event->localPos() - m_lastPosition;
            m_lastPosition = event->localPos();
            for (BObject *object : qAsConst(m_active)) {
                if (QGraphicsItem *item = object->graphicsItem())
                    item->setTransform(item->transform() * QTransform::fromTranslate(offset.x(), offset.y()));
            }
            return;
        }
    } else if (m_tool == BoardInBoardEdge::ERASER && !m_objects.isEmpty()) {
        eraseAt(event->pos());
        return;
    }
    GraphicsView::mouseMoveEvent(event);
    if (scene())
        scene()->update();
}

void BoardInBoardView::mouseReleaseEvent(QMouseEvent *event)
{
    // Objects selected by the rubber band join the active ones here, before the base class handles
    // the release. The next press on one of them with the select tool drags them all.
    for (BObject *object : qAsConst(m_objects)) {
        QGraphicsItem *item = object->graphicsItem();
        if (item && item->isSelected() && !m_active.contains(object))
            m_active.append(object);
    }
    GraphicsView::mouseReleaseEvent(event);
    if (scene())
        scene()->update();
}

void BoardInBoardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_tool != BoardInBoardEdge::SELECT || !(event->buttons() & Qt::LeftButton)) {
        GraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    const QPointF scenePoint = mapToScene(event->pos());
    BObject *hit = nullptr;
    // Searches the active objects only; the first click of the double click has already made the
    // object under the pointer active.
    for (BObject *object : qAsConst(m_active)) {
        if (containsPoint(object, scenePoint)) {
            hit = object;
            break;
        }
    }
    if (isText(hit) && !isEditedText(hit)) {
        auto *text = static_cast<BText *>(hit);
        text->setTextInteractionFlags(Qt::TextEditorInteraction);
        text->setSizeUpdatePending();
        text->setFocus();
        // The box may again grow to 5 pixels before the view's right edge; finishTextEditing()
        // fits it to its content afterwards.
        text->setTextWidth(width() - text->sceneBoundingRect().x() - 5);
        return;
    }
    if (hit && hit->objectType() == ToolSelection::T_IMAGE && !hit->hyperlink().isEmpty())
        followAnchor(hit->hyperlink());
    GraphicsView::mouseDoubleClickEvent(event);
}

// The square keeps its size and centres on the point; strokes are cut, text boxes and anchors go
// when the point itself lies on them.
void BoardInBoardView::eraseAt(const QPoint &viewPoint)
{
    const QPointF scenePoint = mapToScene(viewPoint);
    // A square 40 wide centred on (100, 100) has its top left corner at (80, 80).
    const double half = m_eraser->rect.width() / 2;
    m_eraser->setTopLeft(scenePoint - QPointF(half, half));
    const QRectF square = m_eraser->rect;
    QVector<BObject *> pieces;
    // A copy, because removals change m_objects during the loop. New pieces are collected apart
    // and first meet the eraser at the next eraser event.
    const QVector<BObject *> objects = m_objects;
    for (BObject *object : objects) {
        QGraphicsItem *item = object->graphicsItem();
        if (!item || !item->sceneBoundingRect().intersects(square))
            continue;
        if (object->objectCategory() == ToolSelection::T_PEN) {
            auto *stroke = dynamic_cast<BPath *>(object);
            if (!stroke)
                continue;
            const QTransform own = stroke->transform();
            bool erased = false;
            // The square is in scene coordinates, so the path is mapped there before the cut. For
            // a stroke moved by 50, x = 10 is cut at 60 and mapped back to 10 for the piece.
            const QVector<QPainterPath> rest = m_eraser->erasePath(own.map(stroke->strokePath()), erased);
            if (!erased)
                continue;
            // The pieces keep the stroke's transform: their paths go back into its coordinates.
            const QTransform back = own.inverted();
            // Read while the stroke still exists, and given to each piece so that it keeps the
            // stroke's height among the other objects.
            const double z = stroke->zValue();
            for (const QPainterPath &path : rest) {
                // Copied from the stroke, which may therefore be removed only after the loop. If
                // nothing of it is left, the loop does not run and the stroke simply goes.
                auto *piece = new BPath(*stroke);
                piece->setPath(back.map(path), true);
                piece->finishDrawing();
                if (BPage *page = notebookPage())
                    page->addObject(piece);
                piece->setZValue(z);
                pieces.append(piece);
            }
            removeNotebookObject(stroke);
        } else if (object->objectType() == ToolSelection::T_TEXT ||
                   object->objectType() == ToolSelection::T_IMAGE) {
            if (item->sceneBoundingRect().contains(scenePoint))
                removeNotebookObject(object);
        } else {
            qDebug() << "Error, unsupported object type detected.";
        }
    }
    // At the end of the list the pieces count as the newest, so the select tool finds them before
    // older objects, although their z value is the old stroke's.
    m_objects += pieces;
}
