// ViewController: the geometry instruments over the board, and the lines, arcs, pies and angles
// they hand back, which become page objects like any drawn one.
#include "board/viewcontroller.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/instrumenthook.h"
#include "board/selection.h"
#include "document/bpath.h"

#include <QDebug>
#include <QWidget>

// Connects the tool signals that show and hide the instruments, and turns the figures drawn with
// them into page objects. A show handler gets its window from instrument(), which creates it on
// first use and keeps it in a slot, and showInstrument() then stacks and places it. Figures come
// back in global coordinates, pass through globalToScene() and end in addObjectToPage(). The
// connections must be made once only, since a second run would make each handler run twice per
// signal.
void ViewController::connectInstruments()
{
    ToolSelection *tools = _tools;
    connect(tools, &ToolSelection::showRuler, this, &ViewController::showRuler);
    connect(tools, &ToolSelection::hideRuler, this, &ViewController::hideRuler);
    connect(tools, &ToolSelection::showTriangleSquare, this, &ViewController::showTriangleSquare);
    connect(tools, &ToolSelection::hideTriangleSquare, this, &ViewController::hideTriangleSquare);
    connect(tools, &ToolSelection::showSetSquare, this, &ViewController::showSetSquare);
    connect(tools, &ToolSelection::showCompass, this, &ViewController::showCompass);
    connect(tools, &ToolSelection::hideCompass, this, &ViewController::hideCompass);
    connect(tools, &ToolSelection::showProtractor, this, &ViewController::showProtractor);
    connect(tools, &ToolSelection::hideProtractor, this, &ViewController::hideProtractor);
    connect(tools, &ToolSelection::showGeoProtractor, this, &ViewController::showGeoProtractor);
    connect(tools, &ToolSelection::hideGeoProtractor, this, &ViewController::hideGeoProtractor);
    connect(tools, &ToolSelection::showProtractorToggleable, this, &ViewController::showProtractorToggleable);
    connect(tools, &ToolSelection::hideProtractorToggleable, this, &ViewController::hideProtractorToggleable);
}

// The controller's parent window; where the modern menu lies in it, the menu's own parent, so that
// an instrument is the menu's sibling and can be stacked under it.
QWidget *ViewController::instrumentParent() const
{
    auto *owner = qobject_cast<QWidget *>(parent());
    // A menu in another top-level window does not count, or the instrument would open in that
    // window.
    if (owner && m_modernMenu && m_modernMenu->parentWidget() && m_modernMenu->window() == owner->window())
        return m_modernMenu->parentWidget();
    // Null when the controller's parent is not a widget.
    return owner;
}

// Returns the slot's window, creating it when the slot is empty. The slot is a QPointer, so it
// clears itself when the window is destroyed, and the next call builds and connects a new one.
QWidget *ViewController::instrument(QPointer<QWidget> &slot, int mathTool)
{
    if (slot)
        return slot;
    QWidget *window = InstrumentHook::create(mathTool, instrumentParent());
    // The slot stays empty on failure, so the next request tries again.
    if (!window) {
        qDebug() << "ViewController: no instrument for the math tool" << mathTool;
        return nullptr;
    }
    slot = window;
    // Instruments differ in what they can draw, so each signal is looked up before it is
    // connected; a string-based connect to a missing signal only logs a warning. The looked-up
    // signatures must be in normalized form, without spaces.
    const QMetaObject *meta = window->metaObject();
    if (meta->indexOfSignal("createLine(QLineF)") >= 0)
        connect(window, SIGNAL(createLine(QLineF)), this, SLOT(createLine(QLineF)));
    // The arc signal stands for the pie signal as well: an instrument that offers one is expected
    // to offer both.
    if (meta->indexOfSignal("createArc(QRectF,double,double)") >= 0) {
        connect(window, SIGNAL(createArc(QRectF, double, double)), this,
                SLOT(createArc(QRectF, double, double)));
        connect(window, SIGNAL(createPie(QRectF, double, double)), this,
                SLOT(createPie(QRectF, double, double)));
    }
    if (meta->indexOfSignal("createAngle(QList<QLineF>)") >= 0)
        connect(window, SIGNAL(createAngle(QList<QLineF>)), this, SLOT(createAngle(QList<QLineF>)));
    return window;
}

void ViewController::showInstrument(QWidget *window, const QPoint &pos)
{
    // Null arrives here when the instrument could not be created.
    if (!window)
        return;
    // The menu stays above the instruments.
    if (m_modernMenu && m_modernMenu->parentWidget() == window->parentWidget())
        window->stackUnder(m_modernMenu);
    // The call goes by name, so an instrument class needs an invokable showAt taking a QPoint;
    // without it Qt logs a warning and nothing is shown.
    QMetaObject::invokeMethod(window, "showAt", Q_ARG(QPoint, pos));
}

// Moves the existing instruments to the parent that is right at the moment of the call, so the
// controller's parent and the menu must already be in their new place.
void ViewController::reparentInstruments()
{
    QWidget *owner = instrumentParent();
    for (QWidget *window : {m_ruler.data(), m_triangleSquare.data(), m_setSquare.data(), m_compass.data(),
                            m_protractor.data(), m_geoProtractor.data(), m_protractorToggleable.data()}) {
        // Instruments not created yet are skipped; they get the right parent when they are first
        // shown.
        if (!window || window->parentWidget() == owner)
            continue;
        // setParent() hides a widget, so its visibility is read before the move and restored after
        // it.
        const bool shown = window->isVisible();
        window->setParent(owner);
        if (m_modernMenu && m_modernMenu->parentWidget() == owner)
            window->stackUnder(m_modernMenu);
        window->setVisible(shown);
    }
}

namespace {
void hideShown(QWidget *window)
{
    // Hiding never creates a window: an instrument that was never shown has an empty slot, and
    // nothing happens.
    if (window && window->isVisible())
        window->hide();
}
} // namespace

void ViewController::showRuler(QPoint pos)
{
    // Slot and tool constant must match in each of these handlers. The constant counts only when
    // the window is created; afterwards the slot's window is shown whatever constant is passed.
    showInstrument(instrument(m_ruler, ToolSelection::MMT_RULER), pos);
}

void ViewController::hideRuler()
{
    hideShown(m_ruler);
}

void ViewController::showTriangleSquare(QPoint pos)
{
    showInstrument(instrument(m_triangleSquare, ToolSelection::MMT_SETQUARD_45), pos);
}

void ViewController::hideTriangleSquare()
{
    hideShown(m_triangleSquare);
}

void ViewController::showSetSquare()
{
    // This signal brings no position, so the instrument gets the point (0, 0).
    showInstrument(instrument(m_setSquare, ToolSelection::MMT_SETQUARD_30), QPoint());
}

void ViewController::showCompass(QPoint pos)
{
    showInstrument(instrument(m_compass, ToolSelection::MMT_COMPASSES), pos);
}

void ViewController::hideCompass()
{
    hideShown(m_compass);
}

void ViewController::showProtractor(QPoint pos)
{
    showInstrument(instrument(m_protractor, ToolSelection::MMT_PROTRACTOR), pos);
}

void ViewController::hideProtractor()
{
    hideShown(m_protractor);
}

void ViewController::showGeoProtractor(QPoint pos)
{
    showInstrument(instrument(m_geoProtractor, ToolSelection::MMT_GEOPROTRACTOR), pos);
}

void ViewController::hideGeoProtractor()
{
    hideShown(m_geoProtractor);
}

void ViewController::showProtractorToggleable(QPoint pos)
{
    showInstrument(instrument(m_protractorToggleable, ToolSelection::MMT_PROTRACTOR_TOGGLEABLE), pos);
}

void ViewController::hideProtractorToggleable()
{
    hideShown(m_protractorToggleable);
}

// ---- what the instruments draw

namespace {
// The selection's parameters have no pen width: a figure drawn along an instrument while it is the
// current tool would be invisible, so it takes the teacher's pen instead.
BPath *inked(BPath *path)
{
    // Width and colour are judged together: if either is invisible, both are replaced by the
    // default pen's.
    if (path->pen().widthF() > 0 && path->pen().color().alpha() > 0)
        return path;
    const QPen pen = Settings::instance()->defaultToolPen(ToolSelection::T_PEN_PEN).pen;
    // The default pen may be unusable too, so each value has its own fallback: a pen of width 0
    // and alpha 0 gives a black line of width 2, while a red pen of width 3 is taken as it is.
    path->setPenWidthF(pen.widthF() > 0 ? pen.widthF() : 2);
    path->setPenColor(pen.color().alpha() > 0 ? pen.color() : QColor(Qt::black));
    return path;
}
} // namespace

// A global point, rounded to a whole pixel, where it lies on the scene under the view's transform.
QPointF ViewController::globalToScene(const QPointF &point) const
{
    // Without a view there is no transform to apply, and the point is returned unchanged.
    if (!_view)
        return point;
    return _view->mapToScene(_view->mapFromGlobal(point.toPoint()));
}

void ViewController::createLine(QLineF line)
{
    auto *path = inked(new BPath(ToolSelection::T_LINE_LINE, QString(), this, _tools));
    // The rectangle only carries the two end points and may have negative sides: a line from (100,
    // 50) to (40, 90) gives width -60 and height 40. Normalizing it would turn the line into the
    // other diagonal.
    path->setLine(QRectF(globalToScene(line.p1()), globalToScene(line.p2())));
    path->finishDrawing();
    addObjectToPage(path, false);
}

void ViewController::createArc(QRectF rect, double startAngle, double spanAngle)
{
    // Both corners are mapped, so the size follows the zoom: at double zoom, 200 screen pixels
    // become 100 scene units.
    const QRectF scene(globalToScene(rect.topLeft()),
                       globalToScene(QPointF(rect.x() + rect.width(), rect.y() + rect.height())));
    BPath *path = nullptr;
    // A full turn in either direction, 360 or -360, is stored as a circle, for which the start
    // angle no longer matters.
    if (qAbs(spanAngle) >= 360) {
        path = inked(new BPath(ToolSelection::T_SHAPE_CIRCLE, QString(), this, _tools));
        path->setCircle(scene);
    } else {
        path = inked(new BPath(ToolSelection::T_SHAPE_ARC, QString(), this, _tools));
        path->setArc(scene, startAngle, spanAngle);
    }
    path->finishDrawing();
    addObjectToPage(path, false);
}

void ViewController::createPie(QRectF rect, double startAngle, double spanAngle)
{
    const QRectF scene(globalToScene(rect.topLeft()),
                       globalToScene(QPointF(rect.x() + rect.width(), rect.y() + rect.height())));
    // There is no circle case as in createArc(): a full turn stays a pie.
    auto *path = inked(new BPath(ToolSelection::T_SHAPE_PIE, QString(), this, _tools));
    path->setPie(scene, startAngle, spanAngle);
    path->finishDrawing();
    addObjectToPage(path, false);
}

void ViewController::createAngle(QList<QLineF> lines, bool asSeparate)
{
    // Comes before both branches, so the old selection is gone even if no angle can be built.
    selection()->removeSelectedItems();
    if (asSeparate) {
        // The lines are passed on in global coordinates because createLine() maps them itself;
        // mapping them here would apply the transform twice. Each becomes a page object of its
        // own.
        for (const QLineF &line : qAsConst(lines))
            createLine(line);
        return;
    }
    // One combined object does not pass through createLine(), so its lines are mapped here.
    QList<QLineF> scene;
    for (const QLineF &line : qAsConst(lines))
        scene.append(QLineF(globalToScene(line.p1()), globalToScene(line.p2())));
    // Only the half-circle protractor reports the smaller angle.
    const bool fold = m_protractor && sender() == m_protractor.data();
    // sender() is set only while a signal runs this slot; after a direct call it is null and the
    // angle is built without folding.
    BObject *angle = InstrumentHook::buildAngle(scene, fold);
    if (!angle) {
        qDebug() << "item null";
        return;
    }
    addObjectToPage(angle, false);
}
