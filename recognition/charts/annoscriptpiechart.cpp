/*
 * Builds pie charts from hand-drawn strokes. Outside text-entry mode a stroke is a circle that
 * opens a pending pie, a line that adds sector boundaries, or a written number; in text-entry mode
 * a stroke starting on a pie picks a spot, and those started off the pies after it spell the
 * label. Boundaries, numbers and labels are matched by their angle around the pie's centre,
 * sectors being the gaps between sorted boundaries. buildChart finishes an open label and turns
 * complete pies into Chart objects. The drawing can change while handwriting is read, so pies are
 * looked up again afterwards.
 */
#include "recognition/charts/annoscriptpiechart.h"

#include "document/bpath.h"
#include "objects/chart/chart.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

using Shape = GeneralShapesRecognizer;

const char *const PieChartFailure = "Failed to recognize drawn object";
// A radius may be this much shorter or longer than the circle's, relatively; a diameter the same
// against twice the radius.
constexpr double LengthTolerance = 0.4;

bool isClosedShape(int shapeClass)
{
    return shapeClass == Shape::Ellipse || shapeClass == Shape::Hexagon || shapeClass == Shape::PentagonUp ||
           shapeClass == Shape::PentagonDown;
}

// The stroke's start as a box of one by one, because QRectF::intersects is false for an empty
// rectangle. A path without elements gives the box at the origin.
QRectF pointBox(const QPainterPath &path)
{
    const QPointF first = path.elementCount() > 0 ? QPointF(path.elementAt(0)) : QPointF();
    return QRectF(first, QSizeF(1, 1)).normalized();
}

} // namespace

AnnoscriptPieChart::AnnoscriptPieChart(QObject *parent) : AnnoscriptRecognizer(parent) {}

void AnnoscriptPieChart::resetDescription()
{
    m_descriptionActive = false;
    m_selectionStroke = nullptr;
}

// Null for none and also for several, as a stroke over two pies cannot be assigned; isAreaFree
// tells the two cases apart.
std::shared_ptr<ChartInfo> AnnoscriptPieChart::chartAt(const QRectF &rect) const
{
    std::shared_ptr<ChartInfo> found;
    for (const std::shared_ptr<ChartInfo> &chart : m_charts) {
        if (!chart->rect.intersects(rect))
            continue;
        if (found)
            return nullptr;
        found = chart;
    }
    return found;
}

bool AnnoscriptPieChart::isAreaFree(const QRectF &rect) const
{
    return std::none_of(m_charts.begin(), m_charts.end(), [&rect](const std::shared_ptr<ChartInfo> &chart) {
        return chart->rect.intersects(rect);
    });
}

// Compares pointers, so it tells whether this very pie was built or dropped since the caller got
// hold of it.
bool AnnoscriptPieChart::isPending(const std::shared_ptr<ChartInfo> &chart) const
{
    return std::find(m_charts.begin(), m_charts.end(), chart) != m_charts.end();
}

bool AnnoscriptPieChart::processStroke(BObject *stroke, const QPainterPath &path)
{
    if (isTextEntryMode())
        return addDescription(stroke, path);
    auto *drawn = dynamic_cast<BPath *>(stroke);
    if (!drawn) {
        showMessage(tr(PieChartFailure));
        return false;
    }
    const int shapeClass = m_shapeRecognizer.recognize(path);
    const QRectF box = path.controlPointRect().normalized();
    // Asking for a free area also keeps the boxes of pending pies from overlapping.
    if (isClosedShape(shapeClass) && isAreaFree(box))
        return addCircle(drawn, box);
    if (shapeClass == Shape::LineFalling || shapeClass == Shape::LineRising)
        return addLine(drawn, shapeClass, box);
    // A circle over a pending pie is a written zero.
    return addValue(drawn, path, box);
}

bool AnnoscriptPieChart::addCircle(BPath *stroke, const QRectF &box)
{
    auto chart = std::make_shared<ChartInfo>();
    chart->rect = box;
    // The zone lines have to reach: 30 percent of each side, cut to whole units. A box of 205 by
    // 155 gives 61 by 46.
    chart->centerRect = QRectF(0, 0, int(box.width() * 0.3), int(box.height() * 0.3));
    chart->centerRect.moveCenter(box.center());
    chart->strokes.append(stroke);
    m_charts.push_back(chart);
    return true;
}

// A line with an end in the centre zone is a radius and adds one boundary. One with both ends
// outside, whose box touches the zone, is a diameter and adds up to two. Nothing is stored until
// the checks have passed.
bool AnnoscriptPieChart::addLine(BPath *stroke, int shapeClass, const QRectF &box)
{
    const QLineF line = lineOfBox(shapeClass, box);
    const QPointF a = line.p1();
    const QPointF b = line.p2();
    const double length = distance(a, b);
    const std::shared_ptr<ChartInfo> chart = chartAt(box);
    if (!chart) {
        showMessage(tr(PieChartFailure));
        return false;
    }
    const bool aInside = chart->centerRect.contains(a);
    const bool bInside = chart->centerRect.contains(b);
    const double r = chart->radius();
    if (!aInside && !bInside) {
        if (!chart->centerRect.intersects(box)) {
            showMessage(tr("Line endpoints should intersects center"));
            return false;
        }
        // With a radius of 100, a diameter of 150 passes, being 0.25 short of 200, while one of
        // 100 is refused at 0.5.
        if (std::fabs(length / (2 * r) - 1) > LengthTolerance) {
            showMessage(tr("Line doesn't have proper length"));
            return false;
        }
        // A known boundary is skipped here, while a repeated radius is refused below. Either way
        // no angle is stored twice, which the sectors depend on.
        for (const QPointF &end : {a, b}) {
            const double angle = lineAngle(chart->centre(), end);
            if (!chart->angles.contains(angle))
                chart->angles.append(angle);
        }
        chart->strokes.append(stroke);
        return true;
    }
    const QPointF outer = bInside && !aInside ? a : b;
    if (std::fabs(length / r - 1) > LengthTolerance) {
        showMessage(tr("Line doesn't have proper length"));
        return false;
    }
    // Measured from the pie's centre, not from the line's inner end, so a radius started slightly
    // off the centre still gives a boundary through it.
    const double angle = lineAngle(chart->centre(), outer);
    if (chart->angles.contains(angle)) {
        showMessage(tr(PieChartFailure));
        return false;
    }
    chart->angles.append(angle);
    chart->strokes.append(stroke);
    return true;
}

// Reads one stroke and files its text under its angle. A number written in several strokes makes
// several entries, which build brings together by sector.
bool AnnoscriptPieChart::addValue(BPath *stroke, const QPainterPath &path, const QRectF &box)
{
    const std::shared_ptr<ChartInfo> chart = chartAt(box);
    if (!chart) {
        showMessage(tr(PieChartFailure));
        return false;
    }
    QString text;
    // The callback tells the reading whether the pie is still there. Gone ends without a message,
    // as there is nothing left to add the number to.
    const ValueReading reading = readValue(
        stroke, path, [&]() { return isPending(chart); }, text);
    if (reading == ValueReading::Gone)
        return false;
    if (reading == ValueReading::NoValue) {
        showMessage(tr(PieChartFailure));
        return false;
    }
    if (reading == ValueReading::NotANumber) {
        showMessage(tr("Can't recognize digit, please try again"));
        return false;
    }
    const double key = lineAngle(chart->centre(), box.center());
    qDebug() << "CURRENT OBJECT ANGLE:" << key;
    if (chart->valueRects.contains(key)) {
        showMessage(tr(PieChartFailure));
        return false;
    }
    // Both maps get the same key; build uses it to find the box that belongs to a text.
    chart->valueRects.insert(key, stroke->boundingRect());
    chart->values.insert(key, text);
    chart->strokes.append(stroke);
    return true;
}

// Only the point where the stroke starts counts. With no label open and no single pie under that
// point, the stroke goes out with the signal, together with any leftovers of an earlier label.
bool AnnoscriptPieChart::addDescription(BObject *stroke, const QPainterPath &path)
{
    auto *drawn = dynamic_cast<BPath *>(stroke);
    if (!drawn)
        return false;
    const QRectF start = pointBox(path);
    const std::shared_ptr<ChartInfo> chart = chartAt(start);
    if (!m_descriptionActive) {
        m_descriptionStartRect = start;
        if (chart)
            return openDescription(drawn, start, *chart);
        BObjectList gone{stroke};
        if (m_selectionStroke)
            gone.append(m_selectionStroke.data());
        gone += ChartStrokes::alive(m_textStrokes);
        m_textStrokes.clear();
        m_selectionStroke = nullptr;
        emit processAuxilaryObjects({}, gone);
        showMessage(tr("Select cell for description"));
        return false;
    }
    if (!chart) {
        m_textStrokes.append(drawn);
        // The differing interval marks a timer not set up yet, and UniqueConnection keeps the slot
        // from being connected twice.
        if (m_descriptionTimer.interval() != DescriptionTimeoutMs) {
            m_descriptionTimer.setSingleShot(true);
            m_descriptionTimer.setInterval(DescriptionTimeoutMs);
            connect(&m_descriptionTimer, &QTimer::timeout, this,
                    &AnnoscriptRecognizer::descriptionTimerTimeout, Qt::UniqueConnection);
        }
        // Starting a running timer begins the pause anew, so strokes written in quick succession
        // stay one label.
        m_descriptionTimer.start();
        return true;
    }
    // Another sector was picked: the label so far is finished first.
    if (ChartStrokes::alive(m_textStrokes).isEmpty()) {
        if (m_selectionStroke)
            emit processAuxilaryObjects({}, {m_selectionStroke.data()});
    } else {
        // Finishing the label reads handwriting, and meanwhile the stroke or the pie may go. The
        // guard notices the first, the new lookup the second.
        QPointer<BPath> guard(drawn);
        const bool finished = finishDescription();
        if (!guard)
            return false;
        const std::shared_ptr<ChartInfo> picked = chartAt(start);
        if (!finished || !picked) {
            emit processAuxilaryObjects({}, {drawn});
            return false;
        }
        return openDescription(drawn, start, *picked);
    }
    return openDescription(drawn, start, *chart);
}

// Keeps the picking stroke apart from the text strokes. The angle taken here is the key under
// which the finished label is stored.
bool AnnoscriptPieChart::openDescription(BPath *stroke, const QRectF &start, const ChartInfo &chart)
{
    m_selectionStroke = stroke;
    m_descriptionStartRect = start;
    m_descriptionActive = true;
    m_descriptionAngle = lineAngle(chart.centre(), start.center());
    qDebug() << "CURRENT DESCRIPTION ANGLE:" << m_descriptionAngle;
    showMessage(tr("Creating new description"));
    return true;
}

// False only when the reading fails. No open label, a postponed one and an empty text all count as
// true, so buildChart goes on after them.
bool AnnoscriptPieChart::finishDescription()
{
    if (!m_descriptionActive)
        return true;
    if (isReading()) {
        // The pause ended while a digit is read: the label is read after it.
        m_descriptionTimer.start();
        return true;
    }
    // Stopped first, so that the pause cannot run out again while this label is read.
    m_descriptionTimer.stop();
    QList<QPainterPath> paths;
    for (const QPointer<BPath> &stroke : qAsConst(m_textStrokes)) {
        if (stroke)
            paths.append(stroke->path());
    }
    if (!readPaths(paths, true))
        return false;
    const QString text = m_recognizedText;
    if (text.isEmpty()) {
        BObjectList gone = ChartStrokes::alive(m_textStrokes);
        if (m_selectionStroke)
            gone.prepend(m_selectionStroke.data());
        m_textStrokes.clear();
        m_selectionStroke = nullptr;
        m_descriptionActive = false;
        emit processAuxilaryObjects({}, gone);
        showMessage(tr("Text is empty!"));
        return true;
    }
    // Looked up afresh from the picked spot, as the pie may have gone during the reading.
    const std::shared_ptr<ChartInfo> chart = chartAt(m_descriptionStartRect);
    if (!chart) {
        showMessage(tr("ChartInfo not found!"));
        return true;
    }
    chart->descriptions.insert(m_descriptionAngle, text);
    // From here on the strokes belong to the pie and leave with it in build or clear.
    if (m_selectionStroke)
        chart->strokes.append(m_selectionStroke);
    chart->strokes += m_textStrokes;
    m_textStrokes.clear();
    m_selectionStroke = nullptr;
    m_descriptionActive = false;
    return true;
}

// Sorts the angles in place and pairs each with the next, the last with the first. Boundaries 250,
// 10 and 120 give the sectors 10 to 120, 120 to 250 and 250 to 10. A single boundary gives one
// sector that starts and ends at it.
QVector<ChartSector> AnnoscriptPieChart::sectorsOf(ChartInfo &chart)
{
    std::sort(chart.angles.begin(), chart.angles.end());
    QVector<ChartSector> sectors;
    const int n = chart.angles.size();
    for (int i = 0; i < n; ++i) {
        ChartSector sector;
        sector.start = chart.angles.at(i);
        sector.end = chart.angles.at(n == 1 ? 0 : (i + 1) % n);
        sectors.append(sector);
    }
    return sectors;
}

// A key on a boundary falls into the last, wrapping sector.
int AnnoscriptPieChart::sectorOf(const QVector<ChartSector> &sectors, double key)
{
    // With sectors 10 to 120, 120 to 250 and 250 to 10, key 60 gives 0 and 200 gives 1. Keys 300
    // and 5 both reach the last, which takes whatever is left because its end lies below its
    // start.
    for (int i = 0; i < sectors.size(); ++i) {
        const ChartSector &sector = sectors.at(i);
        if ((sector.start < key && key < sector.end) || sector.end < sector.start || sectors.size() == 1)
            return i;
    }
    return -1;
}

// A pie is complete when each sector holds at least one number. The call also switches text-entry
// mode off.
bool AnnoscriptPieChart::isComplete(ChartInfo &chart)
{
    setTextEntryMode(false);
    const int n = chart.angles.size();
    // Fewer numbers than sectors cannot fill them all. At least one boundary is required because
    // build writes to the last label.
    if (n < 1 || n > chart.valueRects.size())
        return false;
    const QVector<ChartSector> sectors = sectorsOf(chart);
    QVector<bool> filled(sectors.size(), false);
    for (auto it = chart.valueRects.constBegin(); it != chart.valueRects.constEnd(); ++it) {
        const int at = sectorOf(sectors, it.key());
        if (at >= 0)
            filled[at] = true;
    }
    return !filled.contains(false);
}

void AnnoscriptPieChart::buildChart()
{
    if (refusesWhileReading("building the pie"))
        return;
    if (!finishDescription())
        return;
    // A copy, because build erases from m_charts and a slot of its signal may drop further pies,
    // which isPending then skips. Incomplete pies stay pending.
    const std::vector<std::shared_ptr<ChartInfo>> pending = m_charts;
    for (const std::shared_ptr<ChartInfo> &chart : pending) {
        if (isPending(chart) && isComplete(*chart))
            build(chart);
    }
}

// Expects a pie that passed isComplete, and a pointer held outside m_charts, since the entry there
// is erased before the pie's strokes are used for the signal.
void AnnoscriptPieChart::build(const std::shared_ptr<ChartInfo> &chart)
{
    QVector<ChartSector> sectors = sectorsOf(*chart);
    for (auto it = chart->values.constBegin(); it != chart->values.constEnd(); ++it) {
        const int at = sectorOf(sectors, it.key());
        // Keyed by the horizontal middle of the box, so texts within a sector are told apart by
        // their place from left to right, not by angle.
        if (at >= 0)
            sectors[at].texts.insert(chart->valueRects.value(it.key()).center().x(), it.value());
    }
    const QString rule(67, QLatin1Char('='));
    qDebug().noquote() << rule;
    for (ChartSector &sector : sectors) {
        sector.joinTexts();
        qDebug() << sector.start << sector.end << sector.value;
    }
    for (auto it = chart->descriptions.constBegin(); it != chart->descriptions.constEnd(); ++it)
        qDebug() << it.key() << it.value();
    qDebug().noquote() << rule;

    QStringList labels;
    QList<double> used;
    for (const ChartSector &sector : qAsConst(sectors)) {
        QString label;
        for (auto it = chart->descriptions.constBegin(); it != chart->descriptions.constEnd(); ++it) {
            // Not met by the wrapping sector or a single one, whose end is not above its start;
            // their labels are left to the next loop.
            if (sector.start < it.key() && it.key() < sector.end) {
                qDebug() << "ANGLES:" << sector.start << sector.end << it.key() << it.value();
                label += it.value();
                used.append(it.key());
            }
        }
        labels.append(label);
    }
    // Labels still unplaced lie on a boundary or in the wrapping or single sector. They go to the
    // last sector, where sectorOf puts such numbers too.
    for (auto it = chart->descriptions.constBegin(); it != chart->descriptions.constEnd(); ++it) {
        if (!used.contains(it.key()))
            labels.last() = it.value();
    }

    ChartData data;
    data.title.clear();
    data.chartType = ChartData::Pie;
    data.color = Qt::transparent;
    data.transparency = 0.7;
    data.pieChartBorder = false;
    data.flatPieChart = false;
    data.colors.clear();
    for (int i = 0; i < sectors.size(); ++i) {
        qDebug().noquote() << "ADDING SECTOR" << sectors.at(i).value
                           << QStringLiteral("\"%1\"").arg(labels.at(i));
        data.values.append(sectors.at(i).value);
    }
    data.labels = labels;

    auto *object = new Chart(QString());
    // The pie is centred in the largest square at the box's top left: a box at 10, 20 of 200 by
    // 150 gives a side of 150 and the centre 85, 95.
    const int side = int(std::min(chart->rect.width(), chart->rect.height()));
    object->centerAt(int(chart->rect.x() + side / 2.0), int(chart->rect.y() + side / 2.0));
    object->setSelected(true);
    object->setChartData(data);
    // Taken off the list before the signal, so a slot that calls back no longer finds the pie
    // pending.
    m_charts.erase(std::find(m_charts.begin(), m_charts.end(), chart));
    emit recognitionFinished({object}, ChartStrokes::alive(chart->strokes));
}

void AnnoscriptPieChart::clear()
{
    dropDrawing();
    // Moved out of the member first, so a slot that changes m_charts cannot disturb the loop.
    const std::vector<std::shared_ptr<ChartInfo>> dropped = std::move(m_charts);
    m_charts.clear();
    for (const std::shared_ptr<ChartInfo> &chart : dropped)
        emit recognitionFinished({}, ChartStrokes::alive(chart->strokes));
}
