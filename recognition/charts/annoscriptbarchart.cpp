/*
 * Turns pen strokes into bar chart records and, on request, into Chart objects. processStroke()
 * sends straight strokes to addLine(), which starts a chart or adds a bar, and other strokes to
 * addValue(), which reads digits for the chart they lie on. buildChart() takes the charts whose
 * columns have their values, reads title and labels, and emits an object together with the strokes
 * it was made from. A reading can let a clear() through, so records are shared pointers and
 * isPending() tells afterwards whether one still stands in m_charts.
 */
#include "recognition/charts/annoscriptbarchart.h"

#include "document/bpath.h"
#include "objects/chart/chart.h"
#include "recognition/charts/chartlabels.h"
#include "recognition/charts/chartsector.h"

#include <QDebug>

#include <algorithm>

namespace {

using Shape = GeneralShapesRecognizer;

const char *const Generic = "Failed to recognize drawn object";

} // namespace

AnnoscriptBarChart::AnnoscriptBarChart(QObject *parent) : AnnoscriptRecognizer(parent) {}

// Gives null both when no chart meets rect and when two do, so an ambiguous stroke is refused
// rather than given to the first match.
std::shared_ptr<BarChartInfo> AnnoscriptBarChart::chartAt(const QRectF &rect) const
{
    std::shared_ptr<BarChartInfo> found;
    for (const std::shared_ptr<BarChartInfo> &chart : m_charts) {
        if (!chart->rect.intersects(rect))
            continue;
        if (found)
            return nullptr;
        found = chart;
    }
    return found;
}

bool AnnoscriptBarChart::isAreaFree(const QRectF &rect) const
{
    return std::none_of(
        m_charts.begin(), m_charts.end(),
        [&rect](const std::shared_ptr<BarChartInfo> &chart) { return chart->rect.intersects(rect); });
}

// Compares pointers, not contents: a chart drawn anew in the same place does not pass for the one
// that was dropped.
bool AnnoscriptBarChart::isPending(const std::shared_ptr<BarChartInfo> &chart) const
{
    return std::find(m_charts.begin(), m_charts.end(), chart) != m_charts.end();
}

bool AnnoscriptBarChart::processStroke(BObject *stroke, const QPainterPath &path)
{
    auto *drawn = dynamic_cast<BPath *>(stroke);
    if (!drawn) {
        showMessage(tr(Generic));
        return false;
    }
    // A straight stroke goes to addLine() whatever its length and is not tried as a digit; a
    // stroke of another class is tried as a value.
    const int shapeClass = m_shapeRecognizer.recognize(path);
    const QRectF box = path.controlPointRect().normalized();
    if (shapeClass == Shape::LineFalling || shapeClass == Shape::LineRising)
        return addLine(drawn, shapeClass, box);
    return addValue(drawn, path, box);
}

bool AnnoscriptBarChart::addLine(BPath *stroke, int shapeClass, const QRectF &box)
{
    const QLineF line = lineOfBox(shapeClass, box);
    const double length = distance(line.p1(), line.p2());
    if (length < MinLineLength) {
        showMessage(tr("Line is too short - %1, min - 20 pixels").arg(length));
        return false;
    }
    const double direction = toDegrees(lineAngle(line.p1(), line.p2()));
    // A horizontal line over an existing chart fails this test, falls through to the vertical
    // check and is refused there.
    if (isHorizontal(direction) && isAreaFree(box)) {
        auto chart = std::make_shared<BarChartInfo>();
        chart->rect = box;
        // A line box 100 wide and 4 high that starts at x 200 gives a baseRect of 130 by 9, from x
        // 185 to 315. These two limits later bound the columns.
        chart->baseRect = QRectF(0, 0, int(box.width() * 1.3), int(box.height() + 5));
        chart->baseRect.moveCenter(box.center());
        chart->strokes.append(stroke);
        m_charts.push_back(chart);
        return true;
    }
    if (!isVertical(direction)) {
        showMessage(tr("Only vertical or horizontal lines are accepted"));
        return false;
    }
    const std::shared_ptr<BarChartInfo> chart = chartAt(box);
    if (!chart) {
        showMessage(tr("Can't find chart base"));
        return false;
    }
    // Whole pixels turn the exact comparison into a closeness test: bars centred at 122.2 and
    // 122.9 both give 122, and the second is refused.
    const double centre = int(box.x() + box.width() / 2);
    if (chart->barXs.contains(centre)) {
        showMessage(tr("Please draw chart bar not so close to other"));
        return false;
    }
    chart->barXs.append(centre);
    // The space above the bar joins rect, so that chartAt() finds the chart for digits written
    // there. A bar from y 80 to 180 extends it up to y 30.
    chart->rect =
        chart->rect.united(QRectF(box.x(), box.y() - BarReach, box.width(), box.height() + BarReach));
    chart->strokes.append(stroke);
    return true;
}

bool AnnoscriptBarChart::addValue(BPath *stroke, const QPainterPath &path, const QRectF &box)
{
    const std::shared_ptr<BarChartInfo> chart = chartAt(box);
    if (!chart) {
        showMessage(tr(Generic));
        return false;
    }
    QString text;
    // The local shared pointer keeps the record alive through a clear() during the reading, and
    // the callback lets readValue() notice that it is no longer pending.
    const ValueReading reading = readValue(
        stroke, path, [&]() { return isPending(chart); }, text);
    if (reading == ValueReading::Gone)
        return false;
    // Each stroke is stored under its own middle, so a number may take several strokes, which
    // build() gathers by column. A second stroke with the same key would overwrite the first in
    // values and is refused.
    const double key = int(box.x() + box.width() / 2);
    if (reading != ValueReading::Number || chart->valueXs.contains(key)) {
        showMessage(tr(Generic));
        return false;
    }
    chart->valueXs.append(key);
    chart->values.insert(key, text);
    chart->strokes.append(stroke);
    return true;
}

bool AnnoscriptBarChart::addDescription(BObject *stroke, const QPainterPath &path)
{
    auto *drawn = dynamic_cast<BPath *>(stroke);
    if (!drawn)
        return false;
    const std::shared_ptr<BarChartInfo> nearest =
        nearestChart(m_charts, path, [](const BarChartInfo &chart) { return chart.rect; });
    if (!nearest)
        return refuseDescription(stroke);
    nearest->descriptionStrokes.append(drawn);
    return true;
}

bool AnnoscriptBarChart::isComplete(BarChartInfo &chart) const
{
    if (chart.barXs.isEmpty())
        return false;
    // Sorts the record itself, not a copy: build() hands barXs on as it finds it and so depends on
    // this call having come first.
    std::sort(chart.barXs.begin(), chart.barXs.end());
    const double left = chart.baseRect.x();
    const QVector<ChartSector> columns =
        ChartSlots::columns(chart.barXs, left, left + chart.baseRect.width());
    return ChartSlots::allMarked(columns, chart.valueXs);
}

void AnnoscriptBarChart::buildChart()
{
    if (refusesWhileReading("building the bar chart"))
        return;
    setTextEntryMode(false);
    // The loop runs over a copy, since build() erases from m_charts and a clear() can empty it.
    // Incomplete charts are passed over and stay pending; a failed build() ends the whole run.
    const std::vector<std::shared_ptr<BarChartInfo>> pending = m_charts;
    for (const std::shared_ptr<BarChartInfo> &chart : pending) {
        if (isPending(chart) && isComplete(*chart) && !build(chart))
            return;
    }
}

bool AnnoscriptBarChart::build(const std::shared_ptr<BarChartInfo> &chart)
{
    const double left = chart->baseRect.x();
    QVector<ChartSector> columns = ChartSlots::columns(chart->barXs, left, left + chart->baseRect.width());
    for (auto it = chart->values.constBegin(); it != chart->values.constEnd(); ++it) {
        // Digits outside the columns give a negative index and are left out. Strokes at 118 and
        // 126 that fall into one column both go into its texts, each under its own x.
        const int at = ChartSlots::columnOf(columns, it.key());
        if (at >= 0)
            columns[at].texts.insert(it.key(), it.value());
    }
    ChartData data;
    data.chartType = ChartData::Bar;
    data.color = Qt::transparent;
    data.transparency = 0.7;
    data.pieChartBorder = false;
    data.flatPieChart = false;
    data.colors.clear();
    // The values come from the written digits alone; the drawn height of a bar is not used.
    for (ChartSector &column : columns) {
        column.joinTexts();
        data.values.append(column.value);
    }
    // The reading lets input in: a clear on the way drops the chart.
    if (!readDescriptions(*chart, data) || !isPending(chart))
        return false;
    while (chart->labels.size() < data.values.size())
        chart->labels.append(QString());
    data.title = chart->title;
    data.labels = chart->labels;

    auto *object = new Chart(QString());
    const QPointF centre = chart->rect.center();
    object->centerAt(int(centre.x()), int(centre.y()));
    object->setSelected(true);
    object->setChartData(data);
    // Erased before the signal, so that a slot calling back finds the chart no longer pending. The
    // isPending() test above ensures that there is an element to erase.
    m_charts.erase(std::find(m_charts.begin(), m_charts.end(), chart));
    emit recognitionFinished({object}, ChartStrokes::alive(chart->strokes));
    return true;
}

bool AnnoscriptBarChart::readDescriptions(BarChartInfo &chart, ChartData &data)
{
    setTextEntryMode(true);
    const BObjectList described = ChartStrokes::alive(chart.descriptionStrokes);
    BObjectList titleStrokes;
    BObjectList labelStrokes;
    for (BObject *stroke : described) {
        // A stroke belongs to the title only if it ends above the base: with the base top at 195,
        // one from y 100 to 130 is title, one from 190 to 215 is label.
        const QRectF bounds = stroke->graphicsItem()->boundingRect();
        (bounds.y() + bounds.height() < chart.baseRect.top() ? titleStrokes : labelStrokes).append(stroke);
    }
    chart.title.clear();
    if (!titleStrokes.isEmpty()) {
        // m_textStrokes is the input of readHandwriting() and m_recognizedText its result.
        m_textStrokes = ChartStrokes::guarded(titleStrokes);
        if (!readHandwriting())
            return false;
        if (!m_recognizedText.isEmpty())
            chart.title = m_recognizedText;
    }
    emit processAuxilaryObjects({}, described);
    chart.labels.clear();
    if (!labelStrokes.isEmpty()) {
        // With one value at most there is nothing to split, so all label strokes form one label.
        // Otherwise the number of values is passed as the number of groups wanted.
        m_labelGroups = data.values.size() <= 1 ? QList<BObjectList>{labelStrokes}
                                                : ChartLabels::groupByGaps(labelStrokes, data.values.size());
        if (!readLabels(m_labelGroups, chart.labels))
            return false;
        emit processAuxilaryObjects({}, ChartStrokes::alive(chart.descriptionStrokes));
    }
    while (chart.labels.size() < data.values.size())
        chart.labels.append(QString());
    setTextEntryMode(false);
    return true;
}

void AnnoscriptBarChart::clear()
{
    dropDrawing();
    // The list is emptied before the signals go out, so that slots, and an addValue() or build()
    // still waiting in a reading, see these charts as gone.
    const std::vector<std::shared_ptr<BarChartInfo>> dropped = std::move(m_charts);
    m_charts.clear();
    for (const std::shared_ptr<BarChartInfo> &chart : dropped) {
        emit recognitionFinished({}, ChartStrokes::alive(chart->strokes));
        emit processAuxilaryObjects({}, ChartStrokes::alive(chart->descriptionStrokes));
    }
}
