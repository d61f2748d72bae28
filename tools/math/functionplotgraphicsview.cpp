/*
 * Carries a formula from typed text to a curve on the scene and handles panning, drawing and
 * erasing by mouse. createPlot rewrites and checks the text, has FunctionPlotData define the
 * function, and recalcPlot samples it into a path in scene pixels. Scale and pan live in the grid
 * and m_centerOffset; a change of either samples every curve again, while strokes are moved by a
 * pan and left alone by a new scale. The view deletes its curves and strokes itself, and the
 * scripts share one engine and one watchdog.
 */
#include "tools/math/functionplotgraphicsview.h"

#include "board/lineeraser.h"
#include "tools/math/formulascript.h"
#include "tools/math/functionplot.h"
#include "tools/math/functionplotdata.h"
#include "tools/math/functionplotgrid.h"
#include "tools/math/functionplotpath.h"
#include "tools/math/scriptwatchdog.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QMouseEvent>

#include <cmath>

namespace {
constexpr double EraserSize = 50;
// Samples are this many scene pixels apart, whatever the scale.
constexpr double SampleStep = 5;

// The numbers are compared with FunctionPlot::currentTool and passed to toolColor, so both classes
// must count the tools alike.
enum Tool { NoTool = -1, Arrow = 0, Pen = 1, Marker = 2, Eraser = 3 };
} // namespace

FunctionPlotGraphicsView::FunctionPlotGraphicsView(QWidget *parent)
    : QGraphicsView(parent), m_watchdog(new ScriptWatchdog(&m_engine, ScriptLimitMs, this)),
      m_grid(new FunctionPlotGrid(this)), m_eraser(std::make_unique<LineEraser>(EraserSize))
{
    m_watchdog->evaluate(FormulaScript::helpers());
}

FunctionPlotGraphicsView::~FunctionPlotGraphicsView()
{
    clearPlot();
    // A scene deletes the items it holds, so the grid is deleted here just while it is on none.
    if (!m_grid->scene())
        delete m_grid;
}

FunctionPlot *FunctionPlotGraphicsView::window() const
{
    // Null unless the direct parent is a FunctionPlot; callers then fall back to the arrow, black
    // and a width of 4. This method hides QWidget::window.
    return qobject_cast<FunctionPlot *>(parentWidget());
}

int FunctionPlotGraphicsView::currentTool() const
{
    FunctionPlot *plot = window();
    return plot ? plot->currentTool() : Arrow;
}

void FunctionPlotGraphicsView::setPlotScale(double scale)
{
    m_grid->setPlotScale(scale);
    for (FunctionPlotData *plot : qAsConst(m_plots))
        recalcPlot(plot);
}

double FunctionPlotGraphicsView::plotScale() const
{
    return m_grid->plotScale();
}

void FunctionPlotGraphicsView::clearPlot()
{
    qDeleteAll(m_strokes);
    m_strokes.clear();
    qDeleteAll(m_plots);
    m_plots.clear();
    viewport()->update();
}

void FunctionPlotGraphicsView::addGrid()
{
    m_grid->setView(this);
    if (scene() && m_grid->scene() != scene())
        scene()->addItem(m_grid);
}

void FunctionPlotGraphicsView::refuse(const QString &reason)
{
    // Stored before the signal, so that a slot can read lastError.
    m_lastError = reason;
    qDebug() << "FunctionPlotGraphicsView: no curve:" << reason;
    emit plotCreationError();
}

void FunctionPlotGraphicsView::createPlot(QString func)
{
    if (func.size() > FormulaScript::MaximumLength) {
        refuse(tr("the formula is too long"));
        return;
    }
    const QString script = FormulaScript::rewrite(func);
    const QString refusal = FormulaScript::refusal(script);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    FunctionPlot *plot = window();
    auto *data = new FunctionPlotData(this, script, plot ? plot->toolColor(Pen) : QColor(Qt::black));
    if (data->hasError()) {
        const QString reason = data->errorText();
        delete data;
        refuse(reason);
        return;
    }
    // Sampled before it joins m_plots: recalcPlot takes a plot missing from the list for a new
    // one, and reports a failing function just then. Such a plot is still added, with an empty
    // curve.
    recalcPlot(data);
    m_plots.append(data);
    if (scene())
        scene()->addItem(data->curve());
    viewport()->update();
}

// Samples 5 scene pixels apart across the width. A value that is not a finite number adds no
// point, so the curve joins the finite samples on either side; a call that fails ends the curve.
void FunctionPlotGraphicsView::recalcPlot(FunctionPlotData *plot)
{
    if (!plot || !plot->curve())
        return;
    const double w = width();
    const double scale = plotScale();
    const double cx = m_centerOffset.x(), cy = m_centerOffset.y();
    // Values far beyond the view are drawn at this distance: the steep segment looks the same,
    // and the painter is never handed coordinates it cannot raster.
    const double reach = 10.0 * (height() + 100);
    QPainterPath path;
    bool started = false;
    QString failure;
    const auto sample = [&](double px) {
        bool timedOut = false;
        // px is a scene x, turned into a plot x by undoing pan and scale: with a scale of 50 and
        // cx of 100, px = -200 gives x = -2; a value of 4 there is drawn at scene y = -cy - 200.
        const QScriptValue value = m_watchdog->call(plot->function(), (cx + px) / scale, &timedOut);
        if (timedOut || m_engine.hasUncaughtException()) {
            qDebug() << "Exception!";
            failure =
                timedOut ? tr("it took too long to evaluate") : FormulaErrors::forUser(value.toString());
            m_engine.clearExceptions();
            return false;
        }
        const double y = value.toNumber();
        if (!std::isfinite(y))
            return true;
        const QPointF point(px, qBound(-reach, -cy - y * scale, reach));
        if (started)
            path.lineTo(point);
        else
            path.moveTo(point);
        started = true;
        return true;
    };
    double px = -w / 2;
    bool going = sample(px);
    // Samples go on at least one step past the right edge, so that the curve reaches it: a width
    // of 100 gives -50, -45 and so on up to 55.
    while (going && px < w / 2 + SampleStep) {
        px += SampleStep;
        going = sample(px);
    }
    plot->curve()->setPath(path);
    // A formula whose every call fails draws nothing: say why when it is first plotted.
    if (!going && !started && !m_plots.contains(plot)) {
        m_lastError = failure;
        emit plotEvaluationError();
    }
}

void FunctionPlotGraphicsView::moveCenterPoint(QPointF delta)
{
    m_grid->update();
    // A drag of 10 pixels to the right lowers cx by 10, and a plot point at x·S − cx moves right
    // by 10.
    m_centerOffset -= delta;
    // Strokes stay on what they were drawn over.
    for (FunctionPlotPath *stroke : qAsConst(m_strokes))
        stroke->moveBy(delta.x(), delta.y());
    for (FunctionPlotData *plot : qAsConst(m_plots))
        recalcPlot(plot);
    viewport()->update();
}

void FunctionPlotGraphicsView::mousePressEvent(QMouseEvent *event)
{
    m_lastPosition = mapToScene(event->pos());
    if (FunctionPlot *plot = window())
        plot->hideColorPicker();
    const int tool = currentTool();
    if (tool == Pen || tool == Marker) {
        beginStroke(m_lastPosition, tool);
    } else if (tool == Eraser) {
        m_eraser->setTopLeft(m_lastPosition);
        eraseStrokes();
    }
    event->accept();
}

void FunctionPlotGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    const QPointF position = mapToScene(event->pos());
    const int tool = currentTool();
    if (tool == Arrow) {
        moveCenterPoint(position - m_lastPosition);
    } else if (tool == Pen || tool == Marker) {
        if (!m_strokes.isEmpty())
            m_strokes.last()->extendTo(position);
    } else if (tool == Eraser) {
        m_eraser->setTopLeft(position);
        eraseStrokes();
    }
    m_lastPosition = position;
    event->accept();
}

void FunctionPlotGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void FunctionPlotGraphicsView::beginStroke(const QPointF &point, int tool)
{
    FunctionPlot *plot = window();
    const QColor color = plot ? plot->toolColor(tool) : QColor(Qt::black);
    const double width = plot ? plot->penWidth() : 4.0;
    auto *stroke = new FunctionPlotPath(color, width, tool == Marker ? 0.5 : 1.0);
    QPainterPath path;
    path.moveTo(point);
    stroke->setPath(path);
    m_strokes.append(stroke);
    if (scene())
        scene()->addItem(stroke);
}

// A cut stroke gives way to its pieces, each with the stroke's colour, width and opacity, stacked
// where it was. Curves and the grid are never erased.
void FunctionPlotGraphicsView::eraseStrokes()
{
    // Iterates over a copy, because the loop adds pieces to m_strokes and removes the cut stroke;
    // new pieces are not cut again in this pass.
    const QVector<FunctionPlotPath *> snapshot = m_strokes;
    for (FunctionPlotPath *stroke : snapshot) {
        // A pan moves the stroke's item and not its path, so the path is mapped to the scene
        // first; the pieces are set on new items at (0, 0), where path and scene coordinates
        // agree.
        const QPainterPath scenePath = stroke->sceneTransform().map(stroke->path());
        bool erased = false;
        const QVector<QPainterPath> pieces = m_eraser->erasePath(scenePath, erased);
        if (!erased)
            continue;
        for (const QPainterPath &piece : pieces) {
            auto *rest = new FunctionPlotPath(stroke->color(), stroke->width(), stroke->opacity());
            rest->setPath(piece);
            if (scene())
                scene()->addItem(rest);
            // Needs both items on the scene, so it comes after addItem and before the stroke is
            // deleted.
            rest->stackBefore(stroke);
            m_strokes.append(rest);
        }
        m_strokes.removeOne(stroke);
        delete stroke;
    }
}
