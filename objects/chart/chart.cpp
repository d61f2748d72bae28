/*
 * Puts labelled values on a page as a titled chart with a legend, and finds a free spot for a new
 * one. Data enters through setChartData, which bounds it, adds missing colours and keeps it in
 * m_data. In a scene, refresh then deletes the child items and builds them anew from m_data, so
 * pointers got from chartItem() or legendItems() hold only until the next refresh. Outside a scene
 * the data just waits until addedToPage calls refresh. The chart itself paints only the
 * background; title, drawing and legend are child items.
 */
#include "objects/chart/chart.h"

#include "board/selection.h"
#include "board/viewcontrollerbase.h"
#include "document/bpage.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"
#include "objects/chart/chartitem.h"

#include <QDebug>
#include <QGraphicsGridLayout>
#include <QGraphicsLinearLayout>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineF>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

const QColor Chart::SeriesColor(232, 0, 0);

namespace {
constexpr double DefaultSide = 325;
constexpr int LegendSquare = 20;
constexpr int Spacing = 20;
// Each generated colour's hue lies this far round the circle from the one before.
constexpr int HueStep = 83;

const ObjectRegistry::Registration chartKind(ToolSelection::T_CHART, [](BPage *page, const BProperties &map) {
    return page->addAndApply(new Chart(map.value(Keys::ObjectId)), map);
});
} // namespace

Chart::Chart(const QString &id) : BObject(id), QGraphicsWidget()
{
    initialize();
}

Chart::Chart(const QRectF &geometry, const ChartData &data, const QString &id) : Chart(id)
{
    QSizeF size = geometry.size();
    if (size.width() <= 0 || size.height() <= 0)
        size = QSizeF(DefaultSide, DefaultSide);
    resize(size);
    setChartData(data);
    setTransform(QTransform::fromTranslate(geometry.x(), geometry.y()));
}

// A QGraphicsWidget cannot be copied, so the graphics side starts fresh. The copy is in no scene
// yet and therefore has no layout.
Chart::Chart(const Chart &other) : BObject(other), QGraphicsWidget()
{
    initialize();
    resize(other.size());
    setChartData(other.m_data);
}

Chart::~Chart()
{
    // The ChartItem holds the address of m_data. Deleting it in the destructor's body makes sure
    // it goes first; left to the base class, it would outlive the data it points to.
    clearLayout();
}

void Chart::initialize()
{
    m_titleLabel = nullptr;
    m_painter = nullptr;
    BObject::setGraphicsItem(this);
    setObjectType(ToolSelection::T_CHART);
    // the selection menu offers its edit button, which opens the chart's settings
    _hasEditAction = true;
}

BObject *Chart::clone() const
{
    return new Chart(*this);
}

// Brings the data within its limits before anything uses it. The lists are cut before
// fillMissingColors, so that never makes more than MaxEntries colours, and transparency is bounded
// before updateOpacity hands it to Qt.
void Chart::setChartData(const ChartData &data)
{
    prepareGeometryChange();
    m_data = data;
    if (const int clamped = m_data.clampValues())
        qWarning() << "Chart:" << clamped << "values that were no numbers or too large were clamped";
    if (m_data.labels.size() > ChartData::MaxEntries || m_data.values.size() > ChartData::MaxEntries ||
        m_data.colors.size() > ChartData::MaxEntries) {
        qWarning() << "Chart: more than" << ChartData::MaxEntries << "entries, the rest left out";
        m_data.labels = m_data.labels.mid(0, ChartData::MaxEntries);
        m_data.values = m_data.values.mid(0, ChartData::MaxEntries);
        m_data.colors = m_data.colors.mid(0, ChartData::MaxEntries);
    }
    if (!std::isfinite(m_data.transparency))
        m_data.transparency = 1.0;
    m_data.transparency = qBound(0.0, m_data.transparency, 1.0);
    updateOpacity();
    fillMissingColors();
    if (scene())
        refresh();
    // The frame around a selected chart follows its new size.
    if (isSelected()) {
        if (auto *controller = dynamic_cast<ViewControllerBase *>(BoardController::mainController())) {
            if (Selection *frame = controller->existingSelection())
                frame->updateContentRect();
        }
    }
}

void Chart::centerAt(int x, int y)
{
    setTransform(QTransform::fromTranslate(x - DefaultSide / 2, y - DefaultSide / 2));
}

QSizeF Chart::defaultSize()
{
    return QSizeF(DefaultSide, DefaultSide);
}

// Tries block positions on a grid over the area. The rectangles become corner marks, then a table
// of sums, so testing a position takes four look-ups however many rectangles there are.
QPointF Chart::freePlace(const QRectF &preferred, const QList<QRectF> &taken, const QRectF &area)
{
    const auto covers = [&](const QRectF &rect) { return rect.intersects(preferred); };
    if (std::none_of(taken.begin(), taken.end(), covers) || area.width() < preferred.width() ||
        area.height() < preferred.height())
        return preferred.topLeft();
    // The area in cells of 8 px, a cell taken when anything covers part of it; a sum table tells
    // of every block of cells at once whether it is free. Pages of thousands of objects cost one
    // pass over them.
    constexpr double Cell = 8;
    const int columns = qMin(int(std::ceil(area.width() / Cell)), 1000);
    const int rows = qMin(int(std::ceil(area.height() / Cell)), 1000);
    // Rounded up so that the block covers the whole rectangle: 325 px need 41 cells.
    const int wide = int(std::ceil(preferred.width() / Cell));
    const int high = int(std::ceil(preferred.height() / Cell));
    QVector<int> marks((rows + 1) * (columns + 1), 0);
    const auto at = [&](int row, int column) -> int & { return marks[row * (columns + 1) + column]; };
    for (const QRectF &rect : taken) {
        const QRectF inside = rect.intersected(area);
        if (inside.isEmpty())
            continue;
        // Positions are cut down to cell numbers. With the area starting at 0, a rectangle from 20
        // to 50 px takes cells 2 to 6; one ending exactly at 48 takes cell 6 as well, which errs
        // towards taken.
        const int c0 = qBound(0, int((inside.left() - area.left()) / Cell), columns - 1);
        const int c1 = qBound(0, int((inside.right() - area.left()) / Cell), columns - 1);
        const int r0 = qBound(0, int((inside.top() - area.top()) / Cell), rows - 1);
        const int r1 = qBound(0, int((inside.bottom() - area.top()) / Cell), rows - 1);
        // Four marks stand for the whole rectangle: +1 where it starts, -1 just past its right and
        // its bottom edge, +1 where those two meet. Summed up they give 1 inside and 0 outside.
        // The tables' extra row and column hold the marks of a rectangle that reaches the last
        // cell.
        ++at(r0, c0);
        --at(r0, c1 + 1);
        --at(r1 + 1, c0);
        ++at(r1 + 1, c1 + 1);
    }
    // Coverage from the marks, then the sum table of taken cells (one row and column of zeros first).
    QVector<int> sums((rows + 1) * (columns + 1), 0);
    const auto sum = [&](int row, int column) -> int & { return sums[row * (columns + 1) + column]; };
    QVector<int> running(columns + 1, 0);
    for (int row = 0; row < rows; ++row) {
        int across = 0;
        for (int column = 0; column < columns; ++column) {
            // across sums this row's marks from the left and running[column] adds the rows above,
            // which gives the number of rectangles over the cell. Cutting that to 0 or 1 makes the
            // table count cells, not overlaps.
            across += at(row, column);
            running[column] += across;
            const int takenCell = running[column] > 0 ? 1 : 0;
            sum(row + 1, column + 1) =
                takenCell + sum(row, column + 1) + sum(row + 1, column) - sum(row, column);
        }
    }
    QPointF best = preferred.topLeft();
    double bestDistance = -1;
    for (int row = 0; row + high <= rows; ++row) {
        for (int column = 0; column + wide <= columns; ++column) {
            const int inBlock = sum(row + high, column + wide) - sum(row, column + wide) -
                                sum(row + high, column) + sum(row, column);
            if (inBlock > 0)
                continue;
            const QPointF place(area.left() + column * Cell, area.top() + row * Cell);
            const double distance = QLineF(place, preferred.topLeft()).length();
            // bestDistance is negative until a free place turns up. The strict comparison keeps
            // the first of equally near places, the higher one, then the one further left.
            if (bestDistance < 0 || distance < bestDistance) {
                best = place;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void Chart::updateOpacity()
{
    // Despite the name, 1 is opaque and 0 invisible. The opacity also reaches the child items, so
    // title, drawing and legend fade with the background.
    setOpacity(m_data.transparency);
}

// The colours made here are kept in the data, so they are saved and shared with the chart.
void Chart::fillMissingColors()
{
    QRandomGenerator *random = QRandomGenerator::global();
    while (m_data.colors.size() < m_data.labels.size()) {
        if (m_data.colors.isEmpty() || !m_data.colors.last().isValid()) {
            m_data.colors.append(SeriesColor);
            continue;
        }
        // After SeriesColor, hue 0, the hues run 83, 166, 249, 332 and then 415 - 360 = 55.
        // Saturation stays within 128 to 255 and brightness within 224 to 255, so no generated
        // colour is pale or dark.
        const int hue = (m_data.colors.last().hsvHue() + HueStep) % 360;
        m_data.colors.append(
            QColor::fromHsv(hue, 255 - int(random->bounded(128)), 255 - int(random->bounded(32)), 255));
    }
}

BProperties Chart::properties(int mode)
{
    BProperties map = BObject::properties(mode);
    putProperty(Keys::Geometry, writeStreamValue(geometry()), map);
    putProperty(Keys::Content, writeStreamValue(m_data), map);
    return map;
}

// Without a content entry the chart keeps its data. Content that cannot be decoded replaces it
// with a ChartData as constructed, and a damaged stream with whatever could be read.
void Chart::setProperties(const BProperties &map)
{
    BObject::setProperties(map);
    const auto content = map.constFind(Keys::Content);
    if (content == map.constEnd())
        return;
    ChartData data;
    QByteArray bytes;
    if (decodeStreamText(content.value(), bytes)) {
        QDataStream stream(bytes);
        stream.setVersion(PropertyStreamVersion);
        stream >> data;
        if (stream.status() != QDataStream::Ok)
            qWarning() << "Chart: damaged content of" << objectId() << "read as far as it went";
    } else {
        qWarning() << "Chart: content of" << objectId() << "is no stream";
    }
    setChartData(data);
}

void Chart::addedToPage()
{
    refresh();
}

void Chart::clearLayout()
{
    // The layouts only arrange the items; the chart owns them.
    setLayout(nullptr);
    delete m_titleLabel;
    m_titleLabel = nullptr;
    delete m_painter;
    m_painter = nullptr;
    qDeleteAll(m_legendItems);
    m_legendItems.clear();
}

void Chart::refresh()
{
    QGraphicsScene *page = scene();
    if (!page)
        return;
    clearLayout();
    auto *main = new QGraphicsLinearLayout(Qt::Vertical);
    main->setSpacing(Spacing);

    auto *title = new QLabel(m_data.title);
    title->setStyleSheet(QStringLiteral("font-weight:bold; background-color: rgba(255, 255, 255, 0);"));
    title->setAlignment(Qt::AlignHCenter);
    // addWidget wraps the label in a proxy item, which is why a scene is needed; setLayout below
    // makes the chart its parent.
    m_titleLabel = page->addWidget(title);
    main->addItem(m_titleLabel);

    auto *row = new QGraphicsLinearLayout(Qt::Horizontal);
    row->setSpacing(Spacing);
    m_painter = new ChartItem(this, &m_data);
    m_painter->setMinimumChartSize(QSizeF(200, 200));
    row->addItem(m_painter);
    row->setAlignment(m_painter, Qt::AlignCenter);

    auto *legend = new QGraphicsGridLayout;
    if (m_data.chartType == ChartData::Pie) {
        for (int i = 0; i < m_data.labels.size(); ++i)
            addLegendRow(legend, i, m_data.colors.value(i), m_data.labels.at(i));
    } else {
        addLegendRow(legend, 0, SeriesColor, tr("Series 1"));
    }
    row->addItem(legend);
    row->setStretchFactor(legend, 1);
    main->addItem(row);
    setLayout(main);
    // Arranges the items now instead of waiting for the posted layout event.
    main->activate();
    update();
}

// The proxies own the widgets. They are appended as square, then label, so row i has its pair at 2
// * i and 2 * i + 1 of m_legendItems. name() leaves out alpha: SeriesColor gives #e80000.
void Chart::addLegendRow(QGraphicsGridLayout *legend, int row, const QColor &fill, const QString &text)
{
    auto *square = new QWidget;
    square->setMinimumSize(LegendSquare, LegendSquare);
    square->setMaximumSize(LegendSquare, LegendSquare);
    square->setStyleSheet(
        QStringLiteral("background-color:%1; border:1px solid %2").arg(fill.name(), fill.darker(150).name()));
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));
    // Answers and labels come from people: never read as rich text.
    label->setTextFormat(Qt::PlainText);
    auto *squareItem = new QGraphicsProxyWidget(this);
    squareItem->setWidget(square);
    auto *labelItem = new QGraphicsProxyWidget(this);
    labelItem->setWidget(label);
    legend->addItem(squareItem, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    legend->addItem(labelItem, row, 1);
    m_legendItems << squareItem << labelItem;
}

QRectF Chart::boundingRect() const
{
    return QRectF(QPointF(0, 0), geometry().size());
}

void Chart::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // Children are painted after their parent, so this fill lies beneath them.
    painter->fillRect(boundingRect(), m_data.color);
}
