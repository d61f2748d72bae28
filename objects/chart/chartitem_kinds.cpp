// The five chart kinds and the value grid, labels and category labels under them.
#include "objects/chart/chartitem.h"

#include "objects/chart/chart.h"
#include "objects/chart/chartdata.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRadialGradient>

#include <cmath>

namespace {

// A full turn and 12 o'clock in Qt's sixteenths of a degree.
constexpr double FullTurn = 5760;
constexpr double TwelveOClock = 1440;

// A coordinate as the painter takes it: truncated, and kept inside the int range so that a damaged
// value never overflows the conversion.
int px(double value)
{
    // NaN must be caught before the clamp, whose comparisons cannot order it; an infinity also
    // becomes 0 instead of the edge of the range.
    if (!std::isfinite(value))
        return 0;
    // One billion stays below the int maximum of about 2.147 billion, and the cast drops the
    // fraction towards zero: 9.9 gives 9, -9.9 gives -9.
    return int(qBound(-1e9, value, 1e9));
}

} // namespace

// Gives each value a start angle and a span for the painter, both in sixteenths of a degree. Spans
// are negative because Qt counts angles counter-clockwise and the sectors run clockwise. Values 1
// and 3 make a unit of 5760 / 4 = 1440, so the sectors are (1440, -1440) and (0, -4320).
QList<QPair<int, int>> ChartItem::pieSectors(const QList<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    QList<QPair<int, int>> sectors;
    // An empty list, or values that cancel out such as 5 and -5, would divide by zero below; they
    // yield no sectors, and paintPie then draws nothing.
    if (qFuzzyIsNull(sum) || !std::isfinite(sum))
        return sectors;
    const double unit = FullTurn / sum;
    double angle = TwelveOClock;
    for (double value : values) {
        // The running angle stays a double and only the stored pair is truncated, so rounding does
        // not add up from sector to sector.
        const double end = angle - value * unit;
        sectors.append({px(angle), px(end - angle)});
        angle = end;
    }
    return sectors;
}

void ChartItem::paintPie(QPainter *painter)
{
    const QRectF area = pieArea(geometry().size());
    const QList<QPair<int, int>> sectors = pieSectors(m_data->values);
    for (int i = 0; i < sectors.size(); ++i) {
        // value() gives a default QColor when there are fewer colours than sectors, where at()
        // would read past the end.
        const QColor color = m_data->colors.value(i);
        if (m_data->flatPieChart) {
            painter->setBrush(color);
        } else {
            // The sector keeps its plain colour out to 90% of the radius and darkens only towards
            // the rim.
            QRadialGradient gradient(area.center(), area.width() / 2);
            gradient.setColorAt(0, color);
            gradient.setColorAt(0.9, color);
            gradient.setColorAt(1.0, color.darker(125));
            painter->setBrush(gradient);
        }
        // With a border wanted, the pen stays as the caller left it.
        if (!m_data->pieChartBorder)
            painter->setPen(QColor(Qt::transparent));
        // A lone sector spans the whole circle. As a pie it would show a radius from the centre to
        // 12 o'clock; a full-turn chord has no such line.
        if (sectors.size() == 1)
            painter->drawChord(area, sectors.at(i).first, sectors.at(i).second);
        else
            painter->drawPie(area, sectors.at(i).first, sectors.at(i).second);
    }
}

// Half a slot wide and centred in it; positive values rise from the zero line, negative hang below.
void ChartItem::paintBars(QPainter *painter)
{
    const double width = slot();
    for (int i = 0; i < m_data->values.size(); ++i) {
        // The height keeps its sign. With the zero line at 200 and 2 pixels per unit, 30 gives a
        // top of 140, while -30 gives 260, which qMin brings back to 200; both bars are 60 pixels
        // tall.
        const double height = m_data->values.at(i) * m_pixelsPerUnit;
        const double top = qMin(m_zeroY - height, m_zeroY);
        const int left = px(i * width + width * 0.25 + m_plotLeft);
        painter->fillRect(QRect(left, px(top), px(width * 0.5), px(qAbs(height))), Chart::SeriesColor);
    }
    // Drawn after the bars, so the grid lines run across them.
    paintAxes(painter);
}

void ChartItem::paintLines(QPainter *painter)
{
    painter->setPen(QPen(QBrush(Chart::SeriesColor), 3));
    for (int i = 0; i < m_data->values.size(); ++i) {
        const double y = valueY(m_data->values.at(i));
        // QRect includes both corner points, so an offset of 9 makes a marker 10 pixels wide and
        // high around the value's point.
        const QPoint corner(px(centreX(i) - 5), px(y - 5));
        painter->fillRect(QRect(corner, corner + QPoint(9, 9)), Chart::SeriesColor);
        // Each point is joined to the one before it; a single value shows just its marker.
        if (i > 0)
            painter->drawLine(QPoint(px(centreX(i)), px(y)),
                              QPoint(px(centreX(i - 1)), px(valueY(m_data->values.at(i - 1)))));
    }
    paintAxes(painter);
    // Titles are drawn only as a pair, value axis first. They follow paintAxes because it leaves
    // the default pen set; before it, the thick series pen is still active.
    if (m_data->axisTitles.size() != 2)
        return;
    // The value axis' title above the plot, the category axis' beyond its end.
    const QFontMetrics metrics = painter->fontMetrics();
    const QString &up = m_data->axisTitles.at(0);
    const QString &along = m_data->axisTitles.at(1);
    painter->drawText(QRect(5, px(m_axisY - m_plotHeight - m_labelHeight * 1.5),
                            metrics.horizontalAdvance(up), px(m_labelHeight)),
                      Qt::AlignCenter, up);
    painter->drawText(QRect(px(m_data->labels.size() * slot() + m_plotLeft + 5), px(m_plotHeight),
                            metrics.horizontalAdvance(along), px(m_labelHeight)),
                      Qt::AlignCenter, along);
}

// Round points from 4 pixels for the smallest value to 30 for the largest.
void ChartItem::paintBubbles(QPainter *painter)
{
    // A single point drawn with a round-capped pen comes out as a disc as wide as the pen, so the
    // pen width sets the bubble's diameter.
    QPen pen(QBrush(Chart::SeriesColor), 1);
    pen.setCapStyle(Qt::RoundCap);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double spread = m_scale.maximum - m_scale.minimum;
    for (int i = 0; i < m_data->values.size(); ++i) {
        // On a scale from 10 to 60, a value of 35 gives 25 / 50 * 26 + 4 = 17 pixels.
        const double value = m_data->values.at(i);
        // Equal values have no spread to share out: they all take the middle size.
        pen.setWidthF(spread > 0 ? (value - m_scale.minimum) / spread * 26 + 4 : 17);
        painter->setPen(pen);
        painter->drawPoint(QPoint(px(centreX(i)), px(valueY(value))));
    }
    paintAxes(painter);
}

void ChartItem::paintArea(QPainter *painter)
{
    const int count = m_data->values.size();
    // Without values, centreX(count - 1) would be asked for slot -1; just the axes are drawn then.
    if (count > 0) {
        QPolygon outline;
        for (int i = 0; i < count; ++i)
            outline << QPoint(px(centreX(i)), px(valueY(m_data->values.at(i))));
        // Drops to the zero line under the last point and runs back to under the first, which
        // closes the shape. A single value encloses no area and leaves nothing to see.
        outline << QPoint(px(centreX(count - 1)), px(m_zeroY)) << QPoint(px(centreX(0)), px(m_zeroY));
        QPainterPath area;
        area.addPolygon(QPolygonF(outline));
        painter->fillPath(area, Chart::SeriesColor);
    }
    paintAxes(painter);
}

void ChartItem::paintAxes(QPainter *painter)
{
    // The grid leaves its dashed grey pen on the painter, so the pen is reset before the labels
    // are written.
    paintGrid(painter);
    painter->setPen(QPen());
    paintCategoryLabels(painter);
    paintValueLabels(painter);
}

void ChartItem::paintGrid(QPainter *painter)
{
    QPen grid(QColor(QStringLiteral("gray")), 1, Qt::DashLine, Qt::RoundCap);
    painter->setPen(grid);
    // Starts at 1 because lines are drawn only between slots: four labels give three vertical
    // lines.
    for (int i = 1; i < m_data->labels.size(); ++i) {
        const int x = px(i * slot() + m_plotLeft);
        painter->drawLine(x, 0, x, px(m_axisY));
    }
    // Without ticks the spacing is 0 and the loop still runs once, drawing the line on the axis
    // itself. With 4 ticks over 200 pixels there are five lines, 50 pixels apart.
    const double spacing = m_scale.ticks > 0 ? m_plotHeight / m_scale.ticks : 0;
    for (int k = 0; k <= m_scale.ticks; ++k) {
        const int y = px(m_axisY - k * spacing);
        painter->drawLine(px(m_plotLeft), y, px(geometry().width()), y);
    }
}

// Read from bottom to top, each in its slot, starting 7 pixels under the axis.
void ChartItem::paintCategoryLabels(QPainter *painter)
{
    const QFontMetrics metrics = painter->fontMetrics();
    for (int j = 0; j < m_data->labels.size(); ++j) {
        const QString shown = metrics.elidedText(m_data->labels.at(j), Qt::ElideRight, elideWidth());
        painter->save();
        // After the quarter turn, x runs up the screen and y to the right. The origin is therefore
        // the label's bottom left corner, and the rectangle's width is the label's vertical extent
        // while its height is the slot. save and restore keep the transforms from adding up over
        // the labels.
        painter->translate(px(j * slot() + m_plotLeft), px(m_plotHeight + 7 + m_categoryLabelExtent));
        painter->rotate(-90);
        painter->drawText(QRect(0, 0, px(m_categoryLabelExtent), px(slot())),
                          Qt::AlignCenter | Qt::TextWrapAnywhere, shown);
        painter->restore();
    }
}

void ChartItem::paintValueLabels(QPainter *painter)
{
    // The same spacing as in paintGrid, so that each text, raised by half its height, is centred
    // on its grid line, counting from the bottom.
    const double spacing = m_scale.ticks > 0 ? m_plotHeight / m_scale.ticks : 0;
    const QStringList texts = m_scale.labels();
    for (int k = 0; k < texts.size(); ++k) {
        painter->drawText(QRect(5, px(m_axisY - k * spacing - m_labelHeight * 0.5), px(m_valueLabelWidth),
                                px(m_labelHeight)),
                          Qt::AlignRight | Qt::TextWrapAnywhere, texts.at(k));
    }
}
