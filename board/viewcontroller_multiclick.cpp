// Multi-click entries on the main board: the item that collects the clicks, the scene and touch
// input it takes while active, and the objects its result becomes.
#include "board/viewcontroller.h"

#include "board/graphicsview.h"
#include "board/multiclickhook.h"
#include "board/recognitionhook.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bpathcurves.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>

#include <iterator>
#include <limits>

namespace {

// A tap leaves a dot a pixel across (the item draws it so): alone it is no writing, and a reader
// takes it for a stroke of some sign (a backslash). A dot beside letters is read with them.
bool isOnlyATap(const QList<QPainterPath> &strokes)
{
    // The limit applies to the joint bounds of the strokes, not to each alone: two one-pixel dots
    // at x = 10 and x = 40 span 31 and count as writing.
    constexpr double MostTapSpan = 3;
    QRectF area;
    bool first = true;
    for (const QPainterPath &stroke : strokes) {
        if (stroke.isEmpty())
            continue;
        const QRectF bounds = stroke.controlPointRect();
        area = first ? bounds : area.united(bounds);
        first = false;
        if (area.width() > MostTapSpan || area.height() > MostTapSpan)
            return false;
    }
    // Also reached when there are no strokes or all are empty, so an entry without ink is not sent
    // to the reader.
    return true;
}

} // namespace

// Creates the item when there is none or its object has gone, and otherwise hands back the same
// one for reuse. The result is null if the hook creates nothing.
MultiClickInput *ViewController::multiClick()
{
    if (!liveMultiClick()) {
        m_multiClick = MultiClickHook::create(this);
        m_multiClickObject = m_multiClick ? m_multiClick->object() : nullptr;
    }
    return m_multiClick;
}

// m_multiClick is handed out only while m_multiClickObject is set, so a pointer to a vanished item
// is not followed.
MultiClickInput *ViewController::liveMultiClick() const
{
    return m_multiClickObject ? m_multiClick : nullptr;
}

// An entry runs only when the item exists, is marked active and sits in a scene. Code that has
// passed this test may use m_multiClick directly.
bool ViewController::isMultiClickActive() const
{
    MultiClickInput *item = liveMultiClick();
    return item && item->isActive() && item->item()->scene();
}

bool ViewController::routeToMultiClick(QEvent *event)
{
    if (!isMultiClickActive())
        return false;
    // The cast comes before the type is known, so the pointer may be used only in the four mouse
    // cases below. The result tells the caller whether the event was taken.
    auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        m_multiClick->press(mouse->scenePos(), mouse->button());
        return true;
    case QEvent::GraphicsSceneMouseMove:
        // A move has no button of its own, so the set of buttons held down is passed instead.
        m_multiClick->move(mouse->scenePos(), mouse->buttons());
        return true;
    case QEvent::GraphicsSceneMouseRelease:
        m_multiClick->release(mouse->scenePos(), mouse->button());
        return true;
    case QEvent::GraphicsSceneMouseDoubleClick:
        m_multiClick->doubleClick(mouse->scenePos(), mouse->button());
        return true;
    default:
        return false;
    }
}

// Every finger of a touch event counts: a press starts the entry or adds to it, as a click does.
bool ViewController::multiClickTouch(Qt::TouchPointState state, const QPointF &scenePoint)
{
    // Read once before the switch: a press that starts an entry goes to startMultiClickAdd and is
    // not sent to the item a second time as a press.
    const bool active = isMultiClickActive();
    switch (state) {
    case Qt::TouchPointPressed:
        if (active)
            m_multiClick->press(scenePoint, Qt::LeftButton);
        else if (_page)
            startMultiClickAdd(ToolSelection::Tools(_tools->currentTool()), scenePoint);
        // The touch is reported as taken even if no entry is active and none could start; other
        // states, such as a stationary finger, return false.
        return true;
    case Qt::TouchPointMoved:
        if (active)
            m_multiClick->move(scenePoint, Qt::LeftButton);
        return true;
    case Qt::TouchPointReleased:
        if (active)
            m_multiClick->release(scenePoint, Qt::LeftButton);
        return true;
    default:
        return false;
    }
}

void ViewController::startMultiClickAdd(ToolSelection::Tools type, QPointF pos)
{
    MultiClickInput *item = multiClick();
    if (!item || !_page) {
        qDebug() << "ViewController: no multi-click entry can start here";
        return;
    }
    // The item is reused between entries, and a start may come while it is still connected; the
    // unique connection keeps one finish signal from running the slot twice.
    connect(item->object(), SIGNAL(finishMultiClickAdd()), this, SLOT(finishMultiClickAdd()),
            Qt::UniqueConnection);
    qDebug() << "+ addAuxilaryGraphic multiClick" << ToolSelection::toolName(type);
    QGraphicsItem *graphics = item->item();
    graphics->setZValue(std::numeric_limits<double>::max());
    item->setActive(true);
    item->setTool(type);
    // The inverse turns the zoom into scene units per view pixel: at a zoom of 2 the scale is 0.5.
    // Without a view it is 1.
    const double scale = _view ? _view->transform().inverted().m11() : 1.0;
    item->setViewScale(pos, scale);
    item->setView(_view);
    if (graphics->scene() != _page)
        _page->addSceneItem(graphics);
    // Selection and focus are managed by the scene, so they are set after the item has been added
    // to it.
    graphics->setSelected(true);
    graphics->setFocus(Qt::OtherFocusReason);
    // Override cursors stack, so one is popped before the cross is pushed; starting again does not
    // pile up a second cross.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
}

void ViewController::finishMultiClickAdd()
{
    // A repeated finish signal stops here, since the end of this method takes the item off the
    // scene and marks it inactive.
    if (!isMultiClickActive())
        return;
    qDebug() << "Finishing multiclick item adding.";
    // Drops every connection from the item's object, whoever made it; startMultiClickAdd connects
    // the finish signal again for the next entry.
    QObject::disconnect(m_multiClick->object(), nullptr, nullptr, nullptr);
    switch (m_multiClick->tool()) {
    case ToolSelection::T_TEXT_WORD:
        qDebug() << "HR text detection";
        if (isOnlyATap(m_multiClick->strokes()))
            qDebug() << "ViewController: a tap alone writes nothing";
        else if (HandwritingReader *reader = handwritingReader())
            reader->recognizePaths(m_multiClick->strokes());
        else
            qDebug() << "ViewController: no handwriting reader is registered";
        break;
    case ToolSelection::T_PEN_POINT2POINT: {
        auto *line = new BPath(ToolSelection::T_LINE_LINE, QString(), this, _tools);
        line->setPath(flattenPath(m_multiClick->path()), false);
        line->finishDrawing();
        addObjectToPage(line, false);
        break;
    }
    default:
        addMultiClickLines();
        break;
    }
    // removeItem does not delete the item, so it stays available for the next entry.
    if (QGraphicsItem *graphics = m_multiClick->item(); graphics->scene())
        graphics->scene()->removeItem(graphics);
    m_multiClick->setActive(false);
    // The cursor is popped only if the cross is still on top, so one set meanwhile by other code
    // is left alone.
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::CrossCursor)
        QApplication::restoreOverrideCursor();
}

namespace {

// What each kind of record becomes: its object type, the item's pen it takes, and whether dashed.
struct LineLook
{
    int type;
    // A pointer to a getter, not a stored pen, so the colour and width are those the item has when
    // the lines are made.
    QPen (MultiClickInput::*pen)() const;
    bool dashed;
};
// Indexed by the record's kind, so the order of rows matters: kind 1 gives an arrow in the tool's
// pen, kind 4 a dashed line in the parallelogram pen.
const LineLook lineLooks[] = {
    {ToolSelection::T_LINE_LINE, &MultiClickInput::toolPen, false},
    {ToolSelection::T_LINE_ARROW, &MultiClickInput::toolPen, false},
    {ToolSelection::T_LINE_ARROW, &MultiClickInput::resultantPen, false},
    {ToolSelection::T_LINE_ARROW, &MultiClickInput::equilibrantPen, false},
    {ToolSelection::T_LINE_LINE, &MultiClickInput::parallelogramPen, true},
};

} // namespace

// Rubber-band lines and forces: one line or arrow per record, each its own undo step.
void ViewController::addMultiClickLines()
{
    const QList<MultiClickLine> lines = m_multiClick->forceArrows();
    for (const MultiClickLine &record : lines) {
        // The table has five rows, so kinds 0 to 4 pass; a record of kind 5 or -1 is logged and
        // skipped, and the remaining ones are still added.
        if (record.kind < 0 || record.kind >= int(std::size(lineLooks))) {
            qDebug() << "Hr warning: unsupported type.";
            continue;
        }
        const LineLook &look = lineLooks[record.kind];
        const QPen pen = (m_multiClick->*look.pen)();
        auto *line = new BPath(look.type, QString(), this, _tools);
        line->setPenColor(pen.color());
        // QPen::width() is an integer, so a fractional pen width does not carry over exactly.
        line->setPenWidth(pen.width());
        if (look.dashed)
            line->setPenStyle(Qt::DashLine);
        if (look.type == ToolSelection::T_LINE_ARROW)
            line->setArrowLine(record.line);
        else
            line->setLine(record.line, false);
        line->finishDrawing();
        addObjectToPage(line, false);
    }
}
