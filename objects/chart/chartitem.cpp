/*
 * Works out a chart's value scale and pixel metrics, then hands painting to the routine for its
 * kind. On the first paint of every kind but the pie, the values give a scale of even steps that
 * includes 0, the scale's labels decide the width left for the plot, and the category labels
 * decide its height. The results stay in members, from which slot, centreX and valueY turn entries
 * and values into positions.
 */
#include "objects/chart/chartitem.h"

#include "objects/chart/chartdata.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// Grid lines a scale may have: the step keeps them under ten, this only guards the loops.
constexpr int MostTicks = 100;

// The length of the span that holds the values and also 0: values from 3 to 7 give 7, not 4, and
// values from -3 to 7 give 10.
double rangeOf(double minimum, double maximum)
{
    if (minimum >= 0)
        return maximum;
    if (maximum <= 0)
        return qAbs(minimum);
    return qAbs(minimum) + maximum;
}

bool nearZero(double value)
{
    return qAbs(value) <= 1e-12;
}

} // namespace

ChartScale ChartScale::of(const QList<double> &values)
{
    ChartScale scale;
    for (double value : values) {
        if (value < scale.minimum)
            scale.minimum = value;
        if (value > scale.maximum)
            scale.maximum = value;
    }
    if (values.isEmpty())
        scale.minimum = scale.maximum = 0;
    double range = rangeOf(scale.minimum, scale.maximum);
    // Values that are all 0 have no range to take a logarithm of: the scale shows one step.
    if (!(range > 0) || !std::isfinite(range))
        range = 1;
    // Starts at half the nearest power of ten and adjusts until fewer than five steps fit the
    // range. A range of 7 starts at 5 and is halved to 2.5. A range of 15 is also halved from 5 to
    // 2.5, but that makes 6 steps, so the loop doubles it back to 5.
    scale.step = std::pow(10.0, qRound(std::log10(range))) / 2;
    if (range / scale.step <= 4)
        scale.step /= 2;
    while (range / scale.step >= 5)
        scale.step *= 2;

    const int top = int(scale.maximum / scale.step);
    if (scale.maximum < 0 && top == 0) {
        scale.scaleMaximum = scale.maximum;
    } else {
        const double at = top * scale.step;
        // A maximum that lies on a grid line stays the top, otherwise the next line up is taken:
        // with a step of 2.5, 10 stays 10 and 7 becomes 7.5.
        scale.scaleMaximum = qFuzzyCompare(at, scale.maximum) ? scale.maximum : at + scale.step;
    }
    if (scale.scaleMaximum < 0 || nearZero(scale.scaleMaximum))
        scale.scaleMaximum = 0;

    const int bottom = int(scale.minimum / scale.step);
    if (scale.minimum > 0 && bottom == 0) {
        scale.scaleMinimum = scale.minimum;
    } else {
        const double at = bottom * scale.step;
        scale.scaleMinimum = qFuzzyCompare(at, scale.minimum) ? scale.minimum : at - scale.step;
    }
    // Brings 0 onto the scale when the values are all positive: 6 and 7 with a step of 2.5 give a
    // bottom line of 2.5, which becomes 0 here.
    if (scale.scaleMinimum > 0 || nearZero(scale.scaleMinimum))
        scale.scaleMinimum = 0;

    // If all values are 0, both ends are 0 and the top moves up one step, to 0.25. labelRange is
    // then 0.25, so computeLayout does not divide by 0.
    if (nearZero(scale.scaleMaximum - scale.scaleMinimum))
        scale.scaleMaximum = scale.scaleMinimum + scale.step;
    scale.labelRange = scale.minimum >= 0   ? scale.scaleMaximum
                       : scale.maximum <= 0 ? qAbs(scale.scaleMinimum)
                                            : qAbs(scale.scaleMinimum) + scale.scaleMaximum;
    scale.ticks = qBound(0, int(scale.labelRange / scale.step), MostTicks);
    return scale;
}

QStringList ChartScale::labels() const
{
    QStringList texts;
    for (int k = 0; k <= ticks; ++k)
        texts.append(QString::number(k * step + scaleMinimum, 'g', 6));
    return texts;
}

double ChartScale::zeroShare() const
{
    if (minimum >= 0)
        return 1;
    if (maximum <= 0)
        return 0;
    // Values of -3 and 7 give a scale from -5 to 7.5, so 0 lies at 1 - 5 / 12.5 = 0.6 of the
    // height.
    return 1 - qAbs(scaleMinimum) / (scaleMaximum + qAbs(scaleMinimum));
}

// Keeps the pointer without copying or owning the data, so the record must outlive the item.
ChartItem::ChartItem(QGraphicsItem *parent, const ChartData *data) : QGraphicsWidget(parent), m_data(data)
{
    setGraphicsItem(this);
}

void ChartItem::setMinimumChartSize(const QSizeF &size)
{
    m_minimumChartSize = size;
    setMinimumSize(size);
}

QSizeF ChartItem::sizeHint(Qt::SizeHint which, const QSizeF &constraint) const
{
    switch (which) {
    case Qt::MinimumSize:
    case Qt::PreferredSize:
        return m_minimumChartSize;
    case Qt::MaximumSize:
        return QSizeF(10000, 10000);
    default:
        return constraint;
    }
}

void ChartItem::setGeometry(const QRectF &rect)
{
    // The scene must hear of the change first, because boundingRect reads the geometry.
    prepareGeometryChange();
    QGraphicsLayoutItem::setGeometry(rect);
    setPos(rect.topLeft());
}

QRectF ChartItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), geometry().size());
}

void ChartItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (!m_data)
        return;
    if (!m_layoutValid)
        computeLayout(painter);
    keepSquare();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    switch (m_data->chartType) {
    case ChartData::Pie:
        paintPie(painter);
        break;
    case ChartData::Bar:
        paintBars(painter);
        break;
    case ChartData::Lines:
        paintLines(painter);
        break;
    case ChartData::Bubbles:
        paintBubbles(painter);
        break;
    case ChartData::Area:
        paintArea(painter);
        break;
    // The type is read from a stream without a range check, so a number outside the enum can
    // arrive here and draws nothing.
    default:
        break;
    }
}

// The surrounding layout gives the item the larger side both ways.
void ChartItem::keepSquare()
{
    const QSizeF size = geometry().size();
    if (qFuzzyCompare(size.width(), size.height()))
        return;
    const double side = qMax(size.width(), size.height());
    setMinimumChartSize(QSizeF(side, side));
    emit geometryChanged();
}

// Measured once, with the geometry of the first paint; the pie needs only the plot's place.
void ChartItem::computeLayout(QPainter *painter)
{
    const QSizeF size = geometry().size();
    if (m_data->chartType != ChartData::Pie) {
        m_scale = ChartScale::of(m_data->values);
        for (const QString &label : m_scale.labels()) {
            // measured in whole pixels, rounded out, so that the label fits the whole-pixel
            // rectangle it is drawn in and does not wrap
            const QRect bounds =
                painter->boundingRect(QRect(0, 0, m_maximumLabelWidth, 40),
                                      Qt::AlignLeft | Qt::AlignHCenter | Qt::TextWrapAnywhere, label);
            m_valueLabelWidth = qMax(m_valueLabelWidth, double(bounds.width()));
        }
        // The order matters: slot() needs this width, and measuring the category labels needs
        // slot(). An item 400 wide with value labels of 30 has a plot 360 wide that begins at 40.
        m_plotWidth = size.width() - m_valueLabelWidth - 10;
        measureCategoryLabels(painter);
    }
    m_plotLeft = m_valueLabelWidth + 10;
    m_plotHeight = size.height() - m_categoryLabelExtent - 20;
    m_axisY = m_plotHeight;
    if (m_data->chartType != ChartData::Pie) {
        m_zeroY = m_scale.zeroShare() * m_plotHeight;
        m_pixelsPerUnit = m_plotHeight / m_scale.labelRange;
    }
    m_layoutValid = true;
}

void ChartItem::measureCategoryLabels(QPainter *painter)
{
    const int slotHeight = int(slot());
    m_labelHeight = 0;
    for (const QString &label : m_data->labels) {
        if (label.isEmpty())
            continue;
        m_labelHeight =
            painter->boundingRect(QRect(0, 0, m_maximumLabelWidth, slotHeight), Qt::AlignLeft, label)
                .height();
        break;
    }
    // pointSizeF is -1 for a font sized in pixels, so the fallback can be negative; elideWidth
    // checks for that.
    if (nearZero(m_labelHeight))
        m_labelHeight = painter->font().pointSizeF() * 1.5;
    const QFontMetrics metrics = painter->fontMetrics();
    for (const QString &label : m_data->labels) {
        const QString shown = metrics.elidedText(label, Qt::ElideRight, elideWidth());
        const QRect bounds = painter->boundingRect(QRect(0, 0, m_maximumLabelWidth, slotHeight),
                                                   Qt::AlignCenter | Qt::TextWrapAnywhere, shown);
        m_categoryLabelExtent = qMax(m_categoryLabelExtent, double(bounds.width()));
    }
}

double ChartItem::slot() const
{
    const int entries = m_data ? m_data->labels.size() : 0;
    // Without labels the whole plot is one slot, which avoids a division by 0.
    return entries > 0 ? m_plotWidth / entries : m_plotWidth;
}

double ChartItem::centreX(int entry) const
{
    return m_plotLeft + entry * slot() + slot() / 2;
}

double ChartItem::valueY(double value) const
{
    // Painter y grows downwards, so the value is subtracted. For a scale from -5 to 7.5 on 330
    // pixels, m_zeroY is 198 and a unit 26.4 pixels, which puts 7 at 13.2.
    return m_zeroY - value * m_pixelsPerUnit;
}

// How wide a category label may be before it is cut: the label box turned along its slot.
int ChartItem::elideWidth() const
{
    if (!(m_labelHeight > 0))
        return m_maximumLabelWidth;
    // A slot of 90 and a label height of 15 allow 60 * 90 / 15 = 360 pixels. The bounds catch a
    // negative slot, from an item narrower than its value labels, and keep the result within an
    // int.
    return int(qBound(0.0, m_maximumLabelWidth * slot() / m_labelHeight, 1e6));
}

// The pie is a circle whatever room the layout gave: the largest square, centred.
QRectF ChartItem::pieArea(const QSizeF &size)
{
    const double side = qMin(size.width(), size.height());
    return QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}
