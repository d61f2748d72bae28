/*
 * Collects strokes as shape and connector records, then turns them into flow objects that stay
 * linked. While drawing, addShape() and addConnector() tie line ends to nearby shapes in either
 * order. buildChart() makes the shape objects first and then the lines between them, links both
 * ways through dynamic properties and drops the records. From then on the slots work from those
 * properties alone: they reroute lines, carry notes along and take lines and notes away with a
 * deleted shape.
 */
#include "recognition/charts/annoscriptflowchart.h"

#include "board/viewcontroller.h"
#include "document/bpath.h"
#include "document/bpathcurves.h"
#include "document/btext.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QVariant>

namespace {

const char *const LinesProperty = "connectedLines";
const char *const BeginProperty = "beginEndpointShape";
const char *const EndProperty = "endEndpointShape";
const char *const NoteProperty = "noteObject";

// The lines attached to a shape object: a child of the shape, so it goes with it, and a line
// that goes first reads null in it.
class FlowLinks : public QObject
{
public:
    explicit FlowLinks(QObject *shape) : QObject(shape) {}
    QList<QPointer<BPath>> lines;
};

// Finds the link list through the shape's property. Without make, a shape that has none gives null
// and is left untouched, which is what lets the reading callers pass a const object. A null shape
// gives null in both modes.
FlowLinks *linksOf(const QObject *shape, bool make)
{
    if (!shape)
        return nullptr;
    // FlowLinks has no Q_OBJECT macro, so qobject_cast cannot be used on it and dynamic_cast does
    // the work.
    auto *links = dynamic_cast<FlowLinks *>(shape->property(LinesProperty).value<QObject *>());
    if (!links && make) {
        auto *owner = const_cast<QObject *>(shape);
        links = new FlowLinks(owner);
        // Stored as a plain QObject pointer, the type that the lookup above asks the variant for.
        owner->setProperty(LinesProperty, QVariant::fromValue<QObject *>(links));
    }
    return links;
}

// Reads a link that is safe to follow after its target has been destroyed. The code that sets
// these properties wraps the target in a QPointer<QObject>, and that type has to match the one
// asked for here. A property that was never set reads as null.
QPointer<QObject> guardedProperty(const QObject *object, const char *name)
{
    return object ? object->property(name).value<QPointer<QObject>>() : QPointer<QObject>();
}

void translateItem(QGraphicsItem *item, const QPointF &delta)
{
    // The translation is applied after the item's own transform, so delta counts in parent
    // coordinates: an item scaled by 2 and given a delta of 10 moves by 10, not 20.
    item->setTransform(item->transform() * QTransform::fromTranslate(delta.x(), delta.y()));
}

} // namespace

AnnoscriptFlowChart::AnnoscriptFlowChart(QObject *parent) : AnnoscriptRecognizer(parent)
{
    // Deletions are reported by the view controller and not by the shapes, so one connection
    // serves the objects of all charts built so far.
    connect(ViewController::instance(), &ViewControllerBase::objectAboutToDeletedNotify, this,
            &AnnoscriptFlowChart::onObjectsDeleted);
}

// Used both for the nearness tests and for the size of the finished object: a box of 100 by 50
// becomes 120 by 70.
QRectF AnnoscriptFlowChart::grown(const QRectF &rect)
{
    return rect.adjusted(-ShapeMargin, -ShapeMargin, ShapeMargin, ShapeMargin);
}

// Measures against the drawn shapes grown by the margin. For a 10 by 10 end square this means a
// reach of 15 from the line end: beside a shape that ends at x 200, an end at 214 is caught, one
// at 215 merely touches and is not.
QList<std::shared_ptr<FlowShapeRecord>> AnnoscriptFlowChart::findShapes(const QRectF &rect) const
{
    QList<std::shared_ptr<FlowShapeRecord>> found;
    for (const std::shared_ptr<FlowShapeRecord> &shape : m_shapes) {
        if (grown(shape->path.controlPointRect().normalized()).intersects(rect))
            found.append(shape);
    }
    return found;
}

bool AnnoscriptFlowChart::processStroke(BObject *stroke, const QPainterPath &path)
{
    auto *drawn = dynamic_cast<BPath *>(stroke);
    if (!drawn)
        return false;
    const int shapeClass = m_flowRecognizer.recognize(flattenPath(path));
    const QRectF box = path.controlPointRect().normalized();
    if (shapeClass == FlowShapesRecognizer::LineFalling || shapeClass == FlowShapesRecognizer::LineRising)
        return addConnector(drawn, path, shapeClass, box);
    if (shapeClass >= FlowShapesRecognizer::Process && shapeClass < FlowShapesRecognizer::ClassCount)
        return addShape(drawn, path, shapeClass, box);
    return false;
}

bool AnnoscriptFlowChart::addConnector(BPath *stroke, const QPainterPath &path, int shapeClass,
                                       const QRectF &box)
{
    // The ends follow the box's diagonal, not the direction the line was drawn in.
    const bool falling = shapeClass == FlowShapesRecognizer::LineFalling;
    // In both cases begin is the upper end. A rising line drawn from (10, 90) to (80, 20)
    // therefore begins at (80, 20).
    const QPointF begin = falling ? box.topLeft() : box.topRight();
    const QPointF end = falling ? box.bottomRight() : box.bottomLeft();
    auto connector = std::make_shared<FlowConnectorRecord>();
    connector->stroke = stroke;
    connector->path = path;
    connector->shapeClass = shapeClass;
    connector->beginSquare = QRectF(0, 0, EndSquare, EndSquare);
    connector->beginSquare.moveCenter(begin);
    connector->endSquare = QRectF(0, 0, EndSquare, EndSquare);
    connector->endSquare.moveCenter(end);
    const QList<std::shared_ptr<FlowShapeRecord>> atBegin = findShapes(connector->beginSquare);
    const QList<std::shared_ptr<FlowShapeRecord>> atEnd = findShapes(connector->endSquare);
    // A line needs a shape near at least one of its ends, so a chart cannot start with a line. The
    // other end may stay free and wait for addShape().
    if (atBegin.isEmpty() && atEnd.isEmpty())
        return false;
    // An end near two shapes stays free.
    if (atBegin.size() == 1) {
        connector->beginShape = atBegin.first();
        atBegin.first()->connectors.append(connector);
    }
    if (atEnd.size() == 1) {
        connector->endShape = atEnd.first();
        atEnd.first()->connectors.append(connector);
    }
    m_connectors.append(connector);
    m_collectedStrokes.append(stroke);
    return true;
}

bool AnnoscriptFlowChart::addShape(BPath *stroke, const QPainterPath &path, int shapeClass, const QRectF &box)
{
    // Shapes that overlap or come closer than the margin are refused. This also keeps the number
    // of shapes around a line end low, which addConnector() needs to attach it.
    if (!findShapes(box).isEmpty())
        return false;
    auto shape = std::make_shared<FlowShapeRecord>();
    shape->stroke = stroke;
    shape->path = path;
    shape->shapeClass = shapeClass;
    // The new shape gets the same margin as the existing ones in findShapes(), so a line end is
    // caught at the same distance whichever of the two was drawn first.
    const QRectF catchment = grown(box);
    // A new shape takes at most one waiting line end.
    for (const std::shared_ptr<FlowConnectorRecord> &connector : qAsConst(m_connectors)) {
        // Connectors are tried in drawing order and the begin end before the end one. An end left
        // free between two shapes counts as waiting too.
        if (!connector->beginShape && connector->beginSquare.intersects(catchment)) {
            connector->beginShape = shape;
        } else if (!connector->endShape && connector->endSquare.intersects(catchment)) {
            connector->endShape = shape;
        } else {
            continue;
        }
        shape->connectors.append(connector);
        break;
    }
    m_shapes.append(shape);
    m_collectedStrokes.append(stroke);
    return true;
}

// Picks the sides from the angle between the centres, in quarters around the four directions. An
// angle of 90 points down, as y grows downwards. From centre (100, 100) to (300, 120) the angle is
// about 6, so the line leaves the middle of the right side and arrives at the middle of the
// other's left side.
QLineF AnnoscriptFlowChart::connectorRoute(const QRectF &from, const QRectF &to)
{
    const double d = toDegrees(lineAngle(from.center(), to.center()));
    const QPointF fromRight(from.right(), from.center().y());
    const QPointF fromLeft(from.left(), from.center().y());
    const QPointF fromTop(from.center().x(), from.top());
    const QPointF fromBottom(from.center().x(), from.bottom());
    if (d >= 315 || d < 45)
        return QLineF(fromRight, QPointF(to.left(), to.center().y()));
    if (d < 135)
        return QLineF(fromBottom, QPointF(to.center().x(), to.top()));
    if (d < 225)
        return QLineF(fromLeft, QPointF(to.right(), to.center().y()));
    return QLineF(fromTop, QPointF(to.center().x(), to.bottom()));
}

BPath *AnnoscriptFlowChart::makeConnectorLine(const QRectF &from, const QRectF &to)
{
    const QLineF route = connectorRoute(from, to);
    // The rectangle is deliberately left as the two points span it. A falling line runs from the
    // top left to the bottom right corner, so these must remain p1 and p2; a route from x 200 to x
    // 120 gives a width of -80.
    BPath *line =
        m_flowRecognizer.createFlowShape(FlowShapesRecognizer::LineFalling, QRectF(route.p1(), route.p2()));
    if (!line)
        return nullptr;
    line->setDrawingDuration(1);
    line->finishDrawing();
    line->setSelected(false);
    return line;
}

// The shape must not be null, since linksOf() would then give no list to append to.
void AnnoscriptFlowChart::attachLine(QObject *shape, BPath *line)
{
    linksOf(shape, true)->lines.append(line);
}

// Returns a fresh list, so callers can go through it while links change. Lines that have been
// destroyed leave null entries behind, which are skipped.
QList<BPath *> AnnoscriptFlowChart::connectedLines(const QObject *shape)
{
    QList<BPath *> lines;
    if (const FlowLinks *links = linksOf(shape, false)) {
        for (const QPointer<BPath> &line : links->lines) {
            if (line)
                lines.append(line.data());
        }
    }
    return lines;
}

QObject *AnnoscriptFlowChart::lineEnd(const QObject *line, bool begin)
{
    return guardedProperty(line, begin ? BeginProperty : EndProperty).data();
}

BText *AnnoscriptFlowChart::noteOf(const QObject *shape)
{
    return dynamic_cast<BText *>(guardedProperty(shape, NoteProperty).data());
}

void AnnoscriptFlowChart::buildChart()
{
    BObjectList made;
    // Maps each record to its object for the second loop. The raw keys stay valid because m_shapes
    // holds the records until both loops are done.
    QHash<const FlowShapeRecord *, BPath *> objects;
    for (const std::shared_ptr<FlowShapeRecord> &shape : qAsConst(m_shapes)) {
        BPath *object = m_flowRecognizer.createFlowShape(shape->shapeClass,
                                                         grown(shape->path.controlPointRect().normalized()));
        if (!object)
            continue;
        object->setDrawingDuration(1);
        object->finishDrawing();
        object->setSelected(false);
        connect(object, &BPath::itemMoved, this, &AnnoscriptFlowChart::onShapeMoved);
        connect(object, &BPath::itemResized, this, &AnnoscriptFlowChart::onShapeResized);
        objects.insert(shape.get(), object);
        made.append(object);
    }
    for (const std::shared_ptr<FlowConnectorRecord> &connector : qAsConst(m_connectors)) {
        BPath *begin = connector->beginShape ? objects.value(connector->beginShape.get()) : nullptr;
        BPath *end = connector->endShape ? objects.value(connector->endShape.get()) : nullptr;
        // A line with a free end makes no object, nor does one whose shape could not be created,
        // for which the lookup gives null. Its stroke is still handed over with the others.
        if (!begin || !end)
            continue;
        // These are the rectangles the shape objects were created with above, so the route starts
        // and ends on their sides.
        BPath *line = makeConnectorLine(grown(connector->beginShape->path.controlPointRect().normalized()),
                                        grown(connector->endShape->path.controlPointRect().normalized()));
        if (!line)
            continue;
        made.append(line);
        // The link goes both ways: the shape lists the line for rerouting, and the line names its
        // two shapes so that reroute() can find their rectangles.
        attachLine(end, line);
        line->setProperty(EndProperty, QVariant::fromValue(QPointer<QObject>(end)));
        attachLine(begin, line);
        line->setProperty(BeginProperty, QVariant::fromValue(QPointer<QObject>(begin)));
        connect(line, &BPath::itemMoved, this, &AnnoscriptFlowChart::onShapeMoved);
    }
    // The records go before the signal, so the recogniser is ready for a new drawing when the
    // slots run. Shapes hold their connectors weakly, so no cycle keeps them alive.
    m_shapes.clear();
    m_connectors.clear();
    const BObjectList strokes = ChartStrokes::alive(m_collectedStrokes);
    m_collectedStrokes.clear();
    emit recognitionFinished(made, strokes);
}

// Discards only what is drawn and not yet built; objects made earlier keep their links, which live
// in their own properties.
void AnnoscriptFlowChart::clear()
{
    dropDrawing();
    m_shapes.clear();
    m_connectors.clear();
    const BObjectList strokes = ChartStrokes::alive(m_collectedStrokes);
    m_collectedStrokes.clear();
    emit recognitionFinished({}, strokes);
}

void AnnoscriptFlowChart::placeNote(BText *note, const QRectF &shapeRect, double minimumWidth)
{
    const QRectF inside = shapeRect.adjusted(5, 5, -5, -5);
    // The whole placement sits in the transform, which is also what translateItem() changes when
    // the shape moves.
    note->setPos(0, 0);
    note->setTransform(QTransform::fromTranslate(inside.x(), inside.y()));
    // A shape 30 wide leaves 20 inside; with a minimum of 25 the text gets 25. The minimum of 0
    // used for new notes keeps the width from going negative on shapes narrower than 10.
    note->setTextWidth(std::max(minimumWidth, inside.width()));
}

BText *AnnoscriptFlowChart::noteForShape(BObject *shape)
{
    auto *owner = dynamic_cast<QObject *>(shape);
    if (!owner || !shape->graphicsItem())
        return nullptr;
    if (BText *note = noteOf(owner))
        return note;
    auto *note = new BText();
    note->setPlainText(QString());
    placeNote(note, shape->graphicsItem()->sceneBoundingRect(), 0);
    owner->setProperty(NoteProperty, QVariant::fromValue(QPointer<QObject>(note)));
    // The note is no page object: it goes with its shape, also when undo takes the shape.
    QPointer<BText> guard(note);
    // The note is the context object, so the connection ends if the note is destroyed first.
    // Taking an item out of its scene passes ownership to the caller, hence the deletion that
    // follows.
    connect(owner, &QObject::destroyed, note, [guard] {
        if (!guard)
            return;
        if (QGraphicsScene *scene = guard->scene())
            scene->removeItem(guard);
        guard->deleteLater();
    });
    emit processAuxilaryObjects({note}, {});
    return note;
}

// Works from the present rectangles and not from a movement, so the line can change sides: when a
// shape is moved from the right of the other to below it, the line leaves from the bottom instead.
void AnnoscriptFlowChart::reroute(BPath *line)
{
    auto *begin = dynamic_cast<BObject *>(lineEnd(line, true));
    auto *end = dynamic_cast<BObject *>(lineEnd(line, false));
    // A line whose shape has gone stays where it is.
    if (!begin || !end || !begin->graphicsItem() || !end->graphicsItem())
        return;
    const QLineF route =
        connectorRoute(begin->graphicsItem()->sceneBoundingRect(), end->graphicsItem()->sceneBoundingRect());
    QPainterPath path(route.p1());
    path.lineTo(route.p2());
    line->setPath(path, true);
}

void AnnoscriptFlowChart::onShapeMoved(QPointF positionDelta)
{
    // Relies on sender(), so a direct call does nothing. Shapes and lines share this slot and are
    // told apart by their object type.
    auto *moved = qobject_cast<BPath *>(sender());
    if (!moved)
        return;
    if (moved->objectType() == ToolSelection::T_FLOWSHAPE_LINE) {
        // A line cannot be dragged away from its shapes.
        if (lineEnd(moved, true) && lineEnd(moved, false)) {
            reroute(moved);
            // Takes back the shift that the drag has put on the line. A line that has lost one of
            // its shapes skips this and can be moved freely.
            translateItem(moved, -positionDelta);
        }
        return;
    }
    for (BPath *line : connectedLines(moved))
        reroute(line);
    if (BText *note = noteOf(moved))
        translateItem(note, positionDelta);
}

void AnnoscriptFlowChart::onShapeResized()
{
    auto *resized = qobject_cast<BPath *>(sender());
    if (!resized)
        return;
    for (BPath *line : connectedLines(resized))
        reroute(line);
    // Unlike a move, a resize changes the room for the text, so the note is laid out anew instead
    // of shifted.
    if (BText *note = noteOf(resized))
        placeNote(note, resized->sceneBoundingRect(), 25);
}

void AnnoscriptFlowChart::onObjectsDeleted(BObjectList objects)
{
    BObjectList lines;
    BObjectList notes;
    for (BObject *object : qAsConst(objects)) {
        auto *path = dynamic_cast<BPath *>(object);
        if (!path)
            continue;
        if (path->objectType() == ToolSelection::T_FLOWSHAPE_LINE) {
            for (const bool begin : {true, false}) {
                // Each pass removes one entry, which also suits a line with both ends on the same
                // shape, as it was attached there twice.
                if (FlowLinks *links = linksOf(lineEnd(path, begin), false))
                    links->lines.removeOne(path);
            }
            continue;
        }
        for (BPath *line : connectedLines(path)) {
            // Lines already being deleted are not reported again, and a line between two deleted
            // shapes is listed once.
            if (!objects.contains(line) && !lines.contains(line))
                lines.append(line);
        }
        if (BText *note = noteOf(path))
            notes.append(note);
    }
    // Lines are page objects and go out through recognitionFinished(); notes are not and take the
    // auxiliary signal.
    if (!lines.isEmpty())
        emit recognitionFinished({}, lines);
    if (!notes.isEmpty())
        emit processAuxilaryObjects({}, notes);
}
