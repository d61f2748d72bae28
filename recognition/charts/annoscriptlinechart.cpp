/*
 * Builds line charts from a fixed sequence of strokes: two axes in either order, the chart line,
 * then the written values. processStroke() finds the sketch under the stroke and lets its state
 * choose the step. The corners of the chart line supply the x positions of the columns, while the
 * values come from the digits. buildChart() handles each sketch with its values in place, reads
 * axis titles and labels, and emits the Chart with the strokes used. As reading handwriting can
 * let a clear() in, isPending() is asked again afterwards.
 */
#include "recognition/charts/annoscriptlinechart.h"

#include "document/bpath.h"
#include "document/bpathcurves.h"
#include "objects/chart/chart.h"
#include "recognition/charts/chartlabels.h"
#include "recognition/charts/chartsector.h"

#include <QDebug>
#include <QGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

using Shape = GeneralShapesRecognizer;

const char *const LineChartFailure = "Failed to recognize drawn object";
// The second base line grows the area by this much upwards and to the right.
constexpr double AreaMargin = 50;
// Segments this short carry no direction.
constexpr double ShortestSegment = 1.5;
// A turn by more than this is a corner.
constexpr double CornerTurn = 45;
// A point this close to the one before is the same point.
constexpr double NearestPoints = 10;

// Compares with the last point kept, not with all of them: a point 9 away from it is dropped, one
// 10 away is kept. The first point is taken without a test.
bool addPointIfFar(QVector<QPointF> &points, const QPointF &point)
{
    if (!points.isEmpty() && AnnoscriptRecognizer::distance(points.last(), point) < NearestPoints)
        return false;
    points.append(point);
    return true;
}

double direction(const QPointF &from, const QPointF &to)
{
    return AnnoscriptRecognizer::toDegrees(AnnoscriptRecognizer::lineAngle(from, to));
}

} // namespace

AnnoscriptLineChart::AnnoscriptLineChart(QObject *parent) : AnnoscriptRecognizer(parent) {}

// Null stands for no sketch as well as for several. A stroke lying across two sketches is
// therefore tried by processStroke() as the start of a new one.
std::shared_ptr<LineChartSketch> AnnoscriptLineChart::findSketch(const QRectF &rect) const
{
    std::shared_ptr<LineChartSketch> found;
    for (const std::shared_ptr<LineChartSketch> &sketch : m_sketches) {
        if (!sketch->area.intersects(rect))
            continue;
        if (found)
            return nullptr;
        found = sketch;
    }
    return found;
}

bool AnnoscriptLineChart::isPending(const std::shared_ptr<LineChartSketch> &sketch) const
{
    return std::find(m_sketches.begin(), m_sketches.end(), sketch) != m_sketches.end();
}

// Callers must check isLine first; the other fields are filled in only for a straight stroke. The
// curve is flattened before it is classified, and the line is the diagonal of its box.
BaseLineInfo AnnoscriptLineChart::analyseBaseLine(const QPainterPath &path)
{
    BaseLineInfo info;
    const int shapeClass = m_shapeRecognizer.recognize(flattenPath(path));
    if (shapeClass != Shape::LineFalling && shapeClass != Shape::LineRising)
        return info;
    info.isLine = true;
    info.line = lineOfBox(shapeClass, path.controlPointRect().normalized());
    // Length and angle lose their fractions here, and the direction tests below see the shortened
    // angle: 359.8 counts as 359.
    info.length = int(distance(info.line.p1(), info.line.p2()));
    info.angle = int(direction(info.line.p1(), info.line.p2()));
    info.horizontal = isHorizontal(info.angle);
    info.vertical = isVertical(info.angle);
    return info;
}

bool AnnoscriptLineChart::processStroke(BObject *stroke, const QPainterPath &path)
{
    auto *drawn = dynamic_cast<BPath *>(stroke);
    if (!drawn) {
        showMessage(tr(LineChartFailure));
        return false;
    }
    const QRectF box = path.controlPointRect().normalized();
    const std::shared_ptr<LineChartSketch> sketch = findSketch(box);
    if (!sketch)
        return startSketch(drawn, path, box);
    // The order of these checks is the drawing order. The first stroke on a finished base is taken
    // as the chart line without being classified, so digits have to wait until that line is there.
    if (!sketch->isComplete())
        return finishBase(*sketch, drawn, path, box);
    if (!sketch->hasChartLine())
        return addChartLine(*sketch, drawn, path);
    return addValue(sketch, drawn, path, box);
}

bool AnnoscriptLineChart::startSketch(BPath *stroke, const QPainterPath &path, const QRectF &box)
{
    const BaseLineInfo base = analyseBaseLine(path);
    if (!base.isLine) {
        showMessage(tr(LineChartFailure));
        return false;
    }
    if (base.length < MinBaseLength) {
        showMessage(tr("Line for chart base is too short"));
        return false;
    }
    if (!base.horizontal && !base.vertical) {
        showMessage(tr("Lines for chart base should be only horizontal or vertical"));
        return false;
    }
    auto sketch = std::make_shared<LineChartSketch>();
    sketch->hasHorizontalAxis = base.horizontal;
    sketch->hasVerticalAxis = base.vertical;
    // Until the second axis comes, the area is just the box of this line. The second axis has to
    // overlap it, or it is taken for the start of another sketch.
    sketch->area = box;
    // Kept whichever axis comes first, because the descriptions are later sorted by their position
    // relative to the horizontal one.
    if (base.horizontal)
        sketch->horizontalAxisRect = box;
    sketch->strokes.append(stroke);
    m_sketches.push_back(sketch);
    return true;
}

bool AnnoscriptLineChart::finishBase(LineChartSketch &sketch, BPath *stroke, const QPainterPath &path,
                                     const QRectF &box)
{
    const BaseLineInfo base = analyseBaseLine(path);
    if (!base.isLine) {
        showMessage(tr("Please finish chart base with horizontal or vertical line"));
        return false;
    }
    // The stroke must supply the direction still missing: a second horizontal line is refused like
    // a slanted one.
    if (!(base.horizontal && !sketch.hasHorizontalAxis) && !(base.vertical && !sketch.hasVerticalAxis)) {
        showMessage(tr(LineChartFailure));
        return false;
    }
    QRectF area = sketch.area.united(box);
    // Moving the top leaves the bottom in place, and the new width extends the right side. Axes
    // that span x 100 to 300 and y 50 to 200 give an area from x 100 to 350 and y 0 to 200, so
    // values beside and above the line still find the sketch.
    area.setTop(area.top() - AreaMargin);
    area.setWidth(area.width() + AreaMargin);
    sketch.area = area;
    sketch.hasHorizontalAxis = true;
    sketch.hasVerticalAxis = true;
    sketch.strokes.append(stroke);
    if (base.horizontal)
        sketch.horizontalAxisRect = box;
    return true;
}

// Reduces the stroke to its start, its corners and its end. For (0, 40), (20, 20), (40, 0), (42,
// 2), (80, 40) the heading is 315 up to the peak; the short step to (42, 2) has heading 45, a turn
// of 90, so (42, 2) is kept as the corner. With the two ends this makes three points.
QVector<QPointF> AnnoscriptLineChart::chartLinePoints(const QPainterPath &path)
{
    QVector<QPointF> points;
    QPointF previous(0, 0);
    bool hasReference = false;
    double reference = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element);
        if (element.isMoveTo()) {
            addPointIfFar(points, point);
        } else if (element.isLineTo() && distance(previous, point) > ShortestSegment) {
            const double heading = direction(previous, point);
            // Headings are compared with the first one after the last corner, not with the segment
            // before, so a gradual bend also becomes a corner once it adds up to more than the
            // limit.
            if (!hasReference) {
                reference = heading;
                hasReference = true;
            } else if (angleDifference(heading, reference) > CornerTurn) {
                // The next segment long enough sets the new reference, so one corner is not
                // counted again on the way out of it.
                hasReference = false;
                addPointIfFar(points, point);
            }
        }
        // Moves on past segments too short to be judged as well, so each heading belongs to a
        // single segment.
        previous = point;
    }
    // The last corner may lie within a few pixels of the end; then the end adds no point of its
    // own.
    if (path.elementCount() > 0)
        addPointIfFar(points, QPointF(path.elementAt(path.elementCount() - 1)));
    return points;
}

bool AnnoscriptLineChart::addChartLine(LineChartSketch &sketch, BPath *stroke, const QPainterPath &path)
{
    // Taken only when the line is: a refused line leaves the sketch as it was.
    const QVector<QPointF> points = chartLinePoints(path);
    // A stroke whose ends are close together and that has no corner farther off yields a single
    // point, which makes no line.
    if (points.size() < 2) {
        showMessage(tr("Can't recognize line chart with more than 1 edge"));
        return false;
    }
    // Only the x positions are kept. How high the line was drawn does not matter, as the values
    // are written by hand.
    for (const QPointF &point : points)
        sketch.pointXs.append(point.x());
    sketch.strokes.append(stroke);
    return true;
}

bool AnnoscriptLineChart::addValue(const std::shared_ptr<LineChartSketch> &sketch, BPath *stroke,
                                   const QPainterPath &path, const QRectF &box)
{
    QString text;
    // The reading can let a clear() through. The shared pointer keeps the sketch valid meanwhile,
    // and the callback tells readValue() whether it is still pending.
    const ValueReading reading = readValue(
        stroke, path, [&]() { return isPending(sketch); }, text);
    if (reading == ValueReading::Gone)
        return false;
    // The middle of the stroke in whole pixels: x 100.6 and width 9 give 105. A second stroke with
    // key 105 is refused, since it would replace the first text in the map.
    const double key = double(int(std::trunc(box.x() + box.width() * 0.5)));
    if (reading != ValueReading::Number || sketch->valueKeys.contains(key)) {
        showMessage(tr(LineChartFailure));
        return false;
    }
    sketch->valueKeys.append(key);
    sketch->valueTexts.insert(key, text);
    sketch->strokes.append(stroke);
    return true;
}

bool AnnoscriptLineChart::addDescription(BObject *stroke, const QPainterPath &path)
{
    auto *drawn = dynamic_cast<BPath *>(stroke);
    if (!drawn)
        return false;
    // Distance is judged by the whole area with its margins, not by the axes alone.
    const std::shared_ptr<LineChartSketch> nearest =
        nearestChart(m_sketches, path, [](const LineChartSketch &sketch) { return sketch.area; });
    if (!nearest)
        return refuseDescription(stroke);
    nearest->descriptionStrokes.append(drawn);
    return true;
}

// Decides whether the sketch can be built: the columns around the points are checked against the
// positions of the values.
bool AnnoscriptLineChart::hasValueForEveryPoint(const LineChartSketch &sketch)
{
    if (!sketch.hasChartLine())
        return false;
    // The points come in drawing order, which need not run from left to right, so a copy is
    // sorted. The sketch keeps its own order, and build() has to sort again.
    QVector<double> xs = sketch.pointXs;
    std::sort(xs.begin(), xs.end());
    const QVector<ChartSector> columns =
        ChartSlots::columns(xs, sketch.area.x(), sketch.area.x() + sketch.area.width());
    return ChartSlots::allMarked(columns, sketch.valueKeys);
}

void AnnoscriptLineChart::buildChart()
{
    if (refusesWhileReading("building the line chart"))
        return;
    setTextEntryMode(false);
    // A copy, because a finished build() erases its sketch from m_sketches and a clear() may drop
    // the rest. Sketches that still lack values are skipped and remain for a later call.
    const std::vector<std::shared_ptr<LineChartSketch>> pending = m_sketches;
    for (const std::shared_ptr<LineChartSketch> &sketch : pending) {
        if (isPending(sketch) && hasValueForEveryPoint(*sketch) && !build(sketch))
            return;
    }
}

bool AnnoscriptLineChart::build(const std::shared_ptr<LineChartSketch> &sketch)
{
    QVector<double> xs = sketch->pointXs;
    std::sort(xs.begin(), xs.end());
    QVector<ChartSector> columns =
        ChartSlots::columns(xs, sketch->area.x(), sketch->area.x() + sketch->area.width());
    for (auto it = sketch->valueTexts.constBegin(); it != sketch->valueTexts.constEnd(); ++it) {
        // Several strokes can fall into one column and make up its number; each goes in under its
        // own x. A stroke outside the columns gives a negative index and is ignored.
        const int at = ChartSlots::columnOf(columns, it.key());
        if (at >= 0)
            columns[at].texts.insert(it.key(), it.value());
    }
    ChartData data;
    data.chartType = ChartData::Lines;
    data.title.clear();
    data.color = Qt::transparent;
    data.colors.clear();
    // The values have to be complete before the descriptions are read, as their number decides
    // into how many labels the strokes are split.
    for (ChartSector &column : columns) {
        column.joinTexts();
        data.values.append(column.value);
    }
    // Both tests are needed: the reading may succeed although the sketch was dropped on the way,
    // and erasing it below requires that it is still in the list.
    if (!recogniseDescriptions(*sketch, data) || !isPending(sketch))
        return false;
    data.axisTitles = sketch->axisTitles;
    while (sketch->labels.size() < data.values.size())
        sketch->labels.append(QString());
    data.labels = sketch->labels;

    auto *object = new Chart(QString());
    // The centre of the widened area, so the object sits a little up and to the right of the
    // middle of the axes: an area from x 100 to 350 and y 0 to 200 gives (225, 100).
    const QPointF centre = sketch->area.center();
    object->centerAt(int(centre.x()), int(centre.y()));
    object->setSelected(true);
    object->setChartData(data);
    // Removed before the signal, so a slot that starts another build does not meet this sketch
    // again.
    m_sketches.erase(std::find(m_sketches.begin(), m_sketches.end(), sketch));
    emit recognitionFinished({object}, ChartStrokes::alive(sketch->strokes));
    return true;
}

bool AnnoscriptLineChart::recogniseDescriptions(LineChartSketch &sketch, ChartData &data)
{
    setTextEntryMode(true);
    // The middle of the horizontal axis divides titles from labels. With the axis at y 200 and 6
    // high it is 203: a stroke centred at 150 belongs to a title, one at 230 to a label.
    const double axisCentre = sketch.horizontalAxisRect.y() + sketch.horizontalAxisRect.height() / 2;
    BObjectList above;
    BObjectList below;
    for (BObject *stroke : ChartStrokes::alive(sketch.descriptionStrokes)) {
        const QRectF bounds = stroke->graphicsItem()->boundingRect();
        (bounds.center().y() < axisCentre ? above : below).append(stroke);
    }
    if (!above.isEmpty() && !readAxisTitles(sketch, above))
        return false;
    sketch.labels.clear();
    if (!below.isEmpty()) {
        // A single value takes all strokes below the axis as its label, so no gaps are looked for.
        m_labelGroups = data.values.size() <= 1 ? QList<BObjectList>{below}
                                                : ChartLabels::groupByGaps(below, data.values.size());
        if (!readLabels(m_labelGroups, sketch.labels))
            return false;
        emit processAuxilaryObjects({}, ChartStrokes::alive(sketch.descriptionStrokes));
        qDebug() << "AnnoscriptLineChart: labels" << sketch.labels;
    }
    // Labels and values are matched by position, so values without a label get an empty one: four
    // values and two labels read add two empty strings.
    while (sketch.labels.size() < data.values.size())
        sketch.labels.append(QString());
    setTextEntryMode(false);
    return true;
}

// Strokes nearer the topmost of them than the axis make the first title, the others the second.
bool AnnoscriptLineChart::readAxisTitles(LineChartSketch &sketch, const BObjectList &above)
{
    const double axisTop = sketch.horizontalAxisRect.y();
    double top = axisTop;
    for (BObject *stroke : above)
        top = std::min(top, stroke->graphicsItem()->boundingRect().y());
    BObjectList topGroup;
    BObjectList nearAxis;
    // The border lies halfway between the topmost edge and the axis. With the axis at 200 and the
    // top at 20, a stroke centred at 30 is 170 from the axis and 10 from the top, so it joins the
    // top group; one at 180 joins the other. A tie goes to the axis group.
    for (BObject *stroke : above) {
        const double centre = stroke->graphicsItem()->boundingRect().center().y();
        (axisTop - centre > centre - top ? topGroup : nearAxis).append(stroke);
    }
    // Both groups are guarded before the first reading starts, because strokes of the second may
    // disappear while it runs. The order here fixes the order of the titles: index 0 is the top
    // one, index 1 the one near the axis.
    for (const GuardedStrokes &group : {ChartStrokes::guarded(topGroup), ChartStrokes::guarded(nearAxis)}) {
        m_textStrokes = group;
        if (!readHandwriting())
            return false;
        sketch.axisTitles.append(m_recognizedText);
        emit processAuxilaryObjects({}, ChartStrokes::alive(group));
    }
    // value() gives an empty string for a missing index, where at() would not allow one.
    showMessage(sketch.axisTitles.value(0) + QStringLiteral(" : ") + sketch.axisTitles.value(1));
    return true;
}

void AnnoscriptLineChart::clear()
{
    dropDrawing();
    // Taken out of the member first: by the time the signals are sent, isPending() is false for
    // these sketches, which stops a build() or addValue() that is still waiting for a reading.
    const std::vector<std::shared_ptr<LineChartSketch>> dropped = std::move(m_sketches);
    m_sketches.clear();
    for (const std::shared_ptr<LineChartSketch> &sketch : dropped) {
        emit recognitionFinished({}, ChartStrokes::alive(sketch->strokes));
        emit processAuxilaryObjects({}, ChartStrokes::alive(sketch->descriptionStrokes));
    }
}
