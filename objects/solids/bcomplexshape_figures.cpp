// The coordinate systems the coordinate dialog asks for and the angle a protractor measures.
#include "objects/solids/bcomplexshape.h"

#include "document/bpath.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtMath>

#include <cmath>

namespace {

void addSegment(QPainterPath &path, const QPointF &p, const QPointF &q)
{
    // Moving first starts a new subpath, so separate segments aren't joined to each other.
    path.moveTo(p);
    path.lineTo(q);
}

// The two strokes of an arrowhead at the tip, each at one of the two angles (in degrees).
void addArrowhead(QPainterPath &path, const QPointF &tip, double length, double first, double second)
{
    // Angle 0 points up from the tip and angles grow anticlockwise. For an arrow pointing up, 162
    // degrees and length 25 end a stroke about 7.7 left of the tip and 23.8 below it; 198 mirrors
    // it to the right.
    for (double degrees : {first, second}) {
        const double a = qDegreesToRadians(degrees);
        addSegment(path, tip, QPointF(tip.x() - length * std::sin(a), tip.y() - length * std::cos(a)));
    }
}

QFont labelFont(const QString &family, int pointSize)
{
    QFont font(family);
    font.setPointSize(pointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QString labelText(double value)
{
    // Six significant digits hide rounding noise, so 3 * 0.1 reads "0.3". Large values switch to
    // exponent form: 1234567 reads "1.23457e+06".
    return QString::number(value, 'g', 6);
}

// A view scale that is not a positive number would make every length infinite.
double usableScale(double scale)
{
    if (std::isfinite(scale) && scale > 0)
        return scale;
    qWarning() << "BComplexShape: view scale" << scale << "is not usable, 1 taken";
    return 1;
}

// The measures every coordinate system shares, from the area and the view scale.
struct Frame
{
    Frame(const QRectF &rect, double s)
    {
        // Lengths are divided by the view scale so that they look equally large at any zoom. An
        // area of 950 by 550 at scale 1 has a margin of 50, which leaves W = 850 and H = 450,
        // steps dx and dy of 50 and the centre at (475, 275).
        const int m = int(50 / s);
        l = rect.x() + m;
        t = rect.y() + m;
        W = rect.width() - 2 * m;
        H = rect.height() - 2 * m;
        r = l + W;
        b = t + H;
        cx = l + W / 2;
        cy = t + H / 2;
        dx = W / 17;
        dy = H / 9;
        // This is both tick length and font size. The lower bound keeps it usable when zoomed far
        // in: at scale 20 the division alone would give 0.
        f = qMax(int(10 / s), 2);
        arrow = int(25 / s);
        this->s = s;
    }
    double l, t, W, H, r, b, cx, cy, dx, dy, s;
    int f, arrow;
};

void addYTicks(QPainterPath &axes, QPainterPath &labels, const Frame &c, double yInterval)
{
    const QFont font = labelFont(QStringLiteral("Times"), c.f);
    const QFontMetricsF metrics(font);
    for (int i = -4; i <= 4; ++i) {
        // Scene y grows downwards, so positive values are subtracted to lie above the centre. Four
        // steps of a ninth each way end short of the arrowhead.
        const double y = c.cy - i * c.dy;
        addSegment(axes, QPointF(c.cx, y), QPointF(c.cx + c.f, y));
        const QString text = labelText(i * yInterval);
        QPointF at(c.cx - metrics.horizontalAdvance(text) - 5 / c.s, y + 5 / c.s);
        // The zero is moved down and to the left, off the horizontal axis. It is the only one
        // drawn, as addXTicks leaves its own out.
        if (i == 0)
            at += QPointF(-12 / c.s, 24 / c.s);
        labels.addText(at, font, text);
    }
}

void addXTicks(QPainterPath &axes, QPainterPath &labels, const Frame &c, double xInterval)
{
    const QFont font = labelFont(QStringLiteral("Arial"), c.f);
    const QFontMetricsF metrics(font);
    for (int j = -8; j <= 7; ++j) {
        const double x = c.cx + j * c.dx;
        addSegment(axes, QPointF(x, c.cy - c.f), QPointF(x, c.cy));
        if (j == 0)
            continue;
        const QString text = labelText(j * xInterval);
        labels.addText(QPointF(x - metrics.horizontalAdvance(text) / 2, c.cy + 17 / c.s), font, text);
    }
}

} // namespace

// Must run before members are added, since they copy the figure's pen and brush. The width of 1 /
// scale shows as one unit in the view, and the black fill is for the labels, whose text is added
// as outlines.
void BComplexShape::styleAsCoordinateSystem(double scale)
{
    QPen pen = this->pen();
    pen.setStyle(Qt::SolidLine);
    pen.setWidthF(1 / scale);
    _pen = pen;
    _brush = QBrush(Qt::black, Qt::SolidPattern);
}

void BComplexShape::buildCoordinateSystem2D(const QRectF &rect, double xInterval, double yInterval,
                                            double scale)
{
    const double s = usableScale(scale);
    styleAsCoordinateSystem(s);
    const Frame c(rect, s);
    QPainterPath axes, labels;
    addSegment(axes, QPointF(c.l, c.cy), QPointF(c.r, c.cy));
    addSegment(axes, QPointF(c.cx, c.b), QPointF(c.cx, c.t));
    addYTicks(axes, labels, c, yInterval);
    addArrowhead(axes, QPointF(c.cx, c.t), c.arrow, 162, 198);
    addXTicks(axes, labels, c, xInterval);
    addArrowhead(axes, QPointF(c.r, c.cy), c.arrow, 72, 108);
    // Axes and labels can share one filled member because the separate strokes enclose no area;
    // only the glyphs are filled.
    axes.addPath(labels);
    addVisibleMember(axes);
    finish();
}

void BComplexShape::buildCoordinateSystem3D(const QRectF &rect, double xInterval, double yInterval,
                                            double zInterval, double scale)
{
    const double s = usableScale(scale);
    styleAsCoordinateSystem(s);
    const Frame c(rect, s);
    const QPointF origin(c.cx, c.cy);
    // The third axis runs diagonally through the centre. In an area of 950 by 550 at scale 1, its
    // near end is (262.5, 387.5) and its far end (687.5, 162.5).
    const QPointF nearEnd(c.cx - c.W / 4, c.cy + c.H / 4), farEnd(c.cx + c.W / 4, c.cy - c.H / 4);
    QPainterPath axes, labels, hidden;
    addSegment(axes, origin, QPointF(c.r, c.cy));
    addSegment(axes, origin, QPointF(c.cx, c.t));
    addSegment(axes, origin, nearEnd);
    addYTicks(axes, labels, c, yInterval);
    addArrowhead(axes, QPointF(c.r, c.cy), c.arrow, 72, 108);
    addXTicks(axes, labels, c, xInterval);
    addArrowhead(axes, QPointF(c.cx, c.t), c.arrow, 162, 198);

    const QFont font = labelFont(QStringLiteral("Arial"), c.f);
    const QFontMetricsF metrics(font);
    for (int half = 0; half < 2; ++half) {
        const QPointF end = half == 0 ? farEnd : nearEnd;
        const double sign = half == 0 ? -1 : 1;
        for (int k = 1; k <= 5; ++k) {
            // Ticks stand at sixths of each half, which leaves the end free for the arrowhead.
            // With an interval of 2, the third tick on the near half lies halfway along and reads
            // 6; its counterpart on the far half reads -6.
            const QPointF p = origin + (k / 6.0) * (end - origin);
            addSegment(axes, p, QPointF(p.x() + c.f, p.y() + c.f));
            const QString text = labelText(sign * k * zInterval);
            labels.addText(QPointF(p.x() + c.f - metrics.horizontalAdvance(text) / 2, p.y() + c.f + 17 / c.s),
                           font, text);
        }
    }
    addArrowhead(axes, nearEnd, c.arrow, 282, 318);
    axes.addPath(labels);

    // The negative halves of the axes are dotted, but their ticks and labels are in the visible
    // member and stay solid.
    addSegment(hidden, QPointF(c.l, c.cy), origin);
    addSegment(hidden, QPointF(c.cx, c.b), origin);
    addSegment(hidden, origin, farEnd);
    addVisibleMember(axes);
    addHiddenMember(hidden);
    finish();
}

void BComplexShape::buildAngle(const QList<QLineF> &lines, bool fromPlainProtractor)
{
    QPainterPath path, label;
    for (const QLineF &line : lines)
        addSegment(path, line.p1(), line.p2());

    // With any other number of lines, the strokes are still drawn, the angle stays 0 and the label
    // member is added empty.
    if (lines.size() != 2) {
        qDebug() << "Not 2 lines";
    } else {
        const QLineF &first = lines.at(0);
        const QLineF &second = lines.at(1);
        double a = first.angleTo(second);
        // angleTo() measures anticlockwise from 0 up to 360, so 300 becomes -60. The sign is kept
        // for the sweep of the arc and dropped only in the label.
        if (fromPlainProtractor && a > 180)
            a -= 360;
        m_angle = a;

        const double length = first.length() < second.length() ? first.length() : second.length();
        // Starts at the second line's first point, which is taken as the vertex. With the first
        // line at 30 degrees and an angle of -60, the bisector points to 0 degrees. Its length is
        // that of the shorter line, which keeps the arc and label in proportion.
        const QLineF bisector = QLineF::fromPolar(length, first.angle() + a / 2).translated(second.p1());

        const int r = int(bisector.length() / 4);
        const QPointF start = bisector.p1();
        const QRectF square(start.x() - r, start.y() - r, 2 * r, 2 * r);
        // The difference comes to the first line's direction, up to a full turn. For lines at 30
        // and 330 degrees it is 60 - 30 = 30, and a sweep of -60 then ends on the second line.
        const double from = second.angleTo(first) - second.angleTo(QLineF(0, 0, 1, 0));
        path.arcMoveTo(square, from);
        path.arcTo(square, from, a);

        QFont font = QGuiApplication::font();
        font.setPointSize(22);
        label.addText(bisector.center(), font, QStringLiteral("%1°").arg(qRound(qAbs(a))));
    }

    _pen.setJoinStyle(Qt::RoundJoin);
    _pen.setCapStyle(Qt::RoundCap);
    addVisibleMember(path);
    // Adding the label as a hidden member leaves its digits unfilled and locks that, so a fill
    // given to the figure doesn't reach them. The type set next tells it apart from the line
    // members.
    BPath *labelMember = addHiddenMember(label);
    labelMember->setObjectType(ToolSelection::T_LINE_ANGLE);
    finish();
}
