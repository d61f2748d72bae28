// SVG path data ("d") read into a painter path, elliptical arcs as cubic Bezier segments.
#include "files/svg/svgattributes.h"

#include <QtMath>

#include <cmath>

namespace Svg {
namespace {

// Reads path data from left to right and appends what it describes to a painter path. The scanner
// owns the position in the text, while the parsing loop takes a command letter, or repeats the
// last one when a number follows, then fetches that command's arguments and draws. Between rounds
// the loop carries the current point, the start of the subpath and the last control point, which
// relative, closing and smooth commands depend on. Arcs are converted to a centre and two angles
// and drawn as cubic curves. Input that breaks the grammar ends the reading with false, and
// segments drawn before it stay in the path.
class PathDataScanner
{
public:
    explicit PathDataScanner(const QString &text) : m_text(text) {}

    // Passes one comma at most, so in "1,,2" the second comma stays and the next read fails.
    void skipSeparators()
    {
        skipSpaces();
        if (m_at < m_text.size() && m_text.at(m_at) == QLatin1Char(',')) {
            ++m_at;
            skipSpaces();
        }
    }
    // Trailing spaces count as the end, a trailing comma does not: "M0 0," goes one more round and
    // fails for want of a command.
    bool atEnd()
    {
        skipSpaces();
        return m_at >= m_text.size();
    }
    // Judges by the first character alone, so a lone "-" passes here and is refused by takeNumber.
    // The position moves past separators either way.
    bool atNumber()
    {
        skipSeparators();
        if (m_at >= m_text.size())
            return false;
        const QChar c = m_text.at(m_at);
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
    }
    // Takes whatever character stands here, and a null one at the end; argumentCount is what turns
    // down characters that are no command.
    QChar takeCommand()
    {
        skipSpaces();
        return m_at < m_text.size() ? m_text.at(m_at++) : QChar();
    }
    // A number of the grammar: sign, digits, fraction, exponent. False when none stands here.
    bool takeNumber(double &value)
    {
        skipSeparators();
        const int start = m_at;
        // Works on a copy, so a failed read leaves the position in front of the bad text. Numbers
        // need no separator: "10-5" is 10 and -5, and "1.5.5" is 1.5 and .5.
        int i = m_at;
        const auto digits = [&] {
            const int from = i;
            while (i < m_text.size() && m_text.at(i).isDigit())
                ++i;
            return i > from;
        };
        if (i < m_text.size() && (m_text.at(i) == QLatin1Char('-') || m_text.at(i) == QLatin1Char('+')))
            ++i;
        bool any = digits();
        if (i < m_text.size() && m_text.at(i) == QLatin1Char('.')) {
            ++i;
            // digits() has to come first: the other way round, "1.5" would short-circuit after the
            // 1 and leave its fraction unread.
            any = digits() || any;
        }
        if (!any)
            return false;
        if (i < m_text.size() && (m_text.at(i) == QLatin1Char('e') || m_text.at(i) == QLatin1Char('E'))) {
            // The exponent is looked at ahead and taken only if a digit follows; otherwise the "e"
            // is left for the next read.
            int e = i + 1;
            if (e < m_text.size() && (m_text.at(e) == QLatin1Char('-') || m_text.at(e) == QLatin1Char('+')))
                ++e;
            if (e < m_text.size() && m_text.at(e).isDigit()) {
                i = e;
                digits();
            }
        }
        value = m_text.midRef(start, i - start).toDouble();
        // A number too large for a double, such as 1e999, counts as 0, so that no infinity gets
        // into the path.
        if (!std::isfinite(value))
            value = 0;
        m_at = i;
        return true;
    }

    // An arc flag is one character, "0" or "1", and needs no separator after it ("a1 1 0 011 1").
    bool takeFlag(double &value)
    {
        skipSeparators();
        if (m_at >= m_text.size())
            return false;
        const QChar c = m_text.at(m_at);
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
        value = c == QLatin1Char('1') ? 1 : 0;
        ++m_at;
        return true;
    }

private:
    void skipSpaces()
    {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }

    const QString &m_text;
    int m_at = 0;
};

// One arc segment of at most a quarter turn as a cubic curve (unit-circle form, then mapped).
void arcSegment(QPainterPath &path, double cx, double cy, double rx, double ry, double sinPhi, double cosPhi,
                double theta1, double theta2)
{
    const double half = (theta2 - theta1) / 2.0;
    // Length of the control arms on the unit circle. For a quarter turn half is 45 degrees, and t
    // is 8/3 * 0.14645 / 0.70711, about 0.5523. A half of 0 would divide by zero, but arcTo makes
    // no segments for an empty angle.
    const double t = 8.0 / 3.0 * std::sin(half / 2.0) * std::sin(half / 2.0) / std::sin(half);
    // Stretches a unit-circle point by the radii, turns it by the ellipse's rotation and moves it
    // to the centre.
    const auto point = [&](double x, double y) {
        return QPointF(cx + cosPhi * rx * x - sinPhi * ry * y, cy + sinPhi * rx * x + cosPhi * ry * y);
    };
    const double c1 = std::cos(theta1), s1 = std::sin(theta1);
    const double c2 = std::cos(theta2), s2 = std::sin(theta2);
    path.cubicTo(point(c1 - t * s1, s1 + t * c1), point(c2 + t * s2, s2 - t * c2), point(c2, s2));
}

// The endpoint form of the SVG arc turned into its centre form, then split into segments.
void arcTo(QPainterPath &path, const QPointF &from, double rx, double ry, double rotation, bool largeArc,
           bool sweep, const QPointF &to)
{
    if (from == to)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // An ellipse with a zero radius is drawn as a straight line, which also keeps the divisions
    // below from dividing by zero.
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = qDegreesToRadians(rotation);
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    // Half the chord, then turned into the ellipse's own axes, where the centre can be solved
    // without the rotation.
    const double dx = (from.x() - to.x()) / 2.0, dy = (from.y() - to.y()) / 2.0;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Radii too small to span the chord grow until they just do. From (0,0) to (10,0) with radii
    // 3, lambda is 25/9 and both become 5.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    double factor = (rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1) / (rx2 * y1 * y1 + ry2 * x1 * x1);
    // After radii have grown the exact value is 0, and rounding can push it just below, where the
    // root would be NaN.
    factor = factor > 0 ? std::sqrt(factor) : 0;
    // Two ellipses fit the end points, and the sign picks one. From (10,0) to (0,10) with radii 10
    // and sweep set, the small arc has its centre at (0,0), the large one at (10,10).
    if (largeArc == sweep)
        factor = -factor;
    const double cxp = factor * rx * y1 / ry;
    const double cyp = -factor * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2.0;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2.0;

    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double delta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    // atan2 gives the shorter way round; a full turn is added or taken off when that runs against
    // sweep. The large arc above gets -90 degrees, which becomes 270.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) || !std::isfinite(delta)) {
        path.lineTo(to);
        return;
    }
    // The small slack keeps a quarter turn with a rounding error in one piece; 270 degrees give 3
    // segments.
    const int segments = int(std::ceil(std::fabs(delta) / (M_PI / 2.0 + 0.001)));
    for (int i = 0; i < segments; ++i)
        arcSegment(path, cx, cy, rx, ry, sinPhi, cosPhi, theta1 + i * delta / segments,
                   theta1 + (i + 1) * delta / segments);
    // the last segment ends on the exact end point
    if (segments > 0 && path.currentPosition() != to)
        path.setElementPositionAt(path.elementCount() - 1, to.x(), to.y());
}

// Arguments for one round of the command, in either case of the letter; -1 marks an unknown
// command, as 0 is a valid count for "z".
int argumentCount(QChar command)
{
    switch (command.toLower().toLatin1()) {
    case 'm':
    case 'l':
    case 't':
        return 2;
    case 'h':
    case 'v':
        return 1;
    case 'c':
        return 6;
    case 's':
    case 'q':
        return 4;
    case 'a':
        return 7;
    case 'z':
        return 0;
    default:
        return -1;
    }
}

} // namespace

// Continues the path it is given, so relative commands count from its current position. Empty text
// adds nothing and returns true.
bool parsePathData(QPainterPath &path, const QString &text)
{
    PathDataScanner scanner(text);
    QPointF current = path.currentPosition();
    QPointF subpathStart = current;
    QPointF lastControl = current; // the second control point of the last C/S, or the control of Q/T
    QChar lastCommand;
    QChar command;

    while (!scanner.atEnd()) {
        // A number here means the last command repeats with new arguments: "M0 0 10 0 10 10" is a
        // move and two lines.
        if (!scanner.atNumber()) {
            command = scanner.takeCommand();
        } else if (command.isNull() || command.toLower() == QLatin1Char('z')) {
            return false; // numbers with no command to repeat
        } else if (command == QLatin1Char('M')) {
            command = QLatin1Char('L'); // pairs after a move are lines
        } else if (command == QLatin1Char('m')) {
            command = QLatin1Char('l');
        }
        const int count = argumentCount(command);
        if (count < 0)
            return false; // an unknown command ends the path
        // Seven places suit the longest command, the arc, whose entries 3 and 4 are the flags.
        double a[7] = {};
        const bool arc = command.toLower() == QLatin1Char('a');
        for (int i = 0; i < count; ++i) {
            const bool flag = arc && (i == 3 || i == 4);
            if (!(flag ? scanner.takeFlag(a[i]) : scanner.takeNumber(a[i])))
                return false;
        }
        const bool relative = command.isLower();
        const double ox = relative ? current.x() : 0, oy = relative ? current.y() : 0;
        const QChar lower = command.toLower();
        const bool smoothAfterCubic =
            lastCommand.toLower() == QLatin1Char('c') || lastCommand.toLower() == QLatin1Char('s');
        const bool smoothAfterQuad =
            lastCommand.toLower() == QLatin1Char('q') || lastCommand.toLower() == QLatin1Char('t');
        if (lower == QLatin1Char('m')) {
            current = QPointF(a[0] + ox, a[1] + oy);
            path.moveTo(current);
            subpathStart = current;
        } else if (lower == QLatin1Char('l')) {
            current = QPointF(a[0] + ox, a[1] + oy);
            path.lineTo(current);
        } else if (lower == QLatin1Char('h')) {
            current.setX(a[0] + ox);
            path.lineTo(current);
        } else if (lower == QLatin1Char('v')) {
            current.setY(a[0] + oy);
            path.lineTo(current);
        } else if (lower == QLatin1Char('c')) {
            // All three relative points count from the start of the segment, not from one another.
            const QPointF c1(a[0] + ox, a[1] + oy), c2(a[2] + ox, a[3] + oy), end(a[4] + ox, a[5] + oy);
            path.cubicTo(c1, c2, end);
            lastControl = c2;
            current = end;
        } else if (lower == QLatin1Char('s')) {
            // The last control point is mirrored at the current point: (8,4) at (10,0) gives
            // (12,-4). After a command other than C or S lastControl is stale, so the current
            // point stands in.
            const QPointF c1 = smoothAfterCubic ? 2 * current - lastControl : current;
            const QPointF c2(a[0] + ox, a[1] + oy), end(a[2] + ox, a[3] + oy);
            path.cubicTo(c1, c2, end);
            lastControl = c2;
            current = end;
        } else if (lower == QLatin1Char('q')) {
            const QPointF c(a[0] + ox, a[1] + oy), end(a[2] + ox, a[3] + oy);
            path.quadTo(c, end);
            lastControl = c;
            current = end;
        } else if (lower == QLatin1Char('t')) {
            const QPointF c = smoothAfterQuad ? 2 * current - lastControl : current;
            const QPointF end(a[0] + ox, a[1] + oy);
            path.quadTo(c, end);
            // The mirrored point is stored as well, so a run of T commands keeps reflecting from
            // one to the next.
            lastControl = c;
            current = end;
        } else if (lower == QLatin1Char('a')) {
            // Only the end point is relative; radii, rotation and flags are taken as they stand.
            const QPointF end(a[5] + ox, a[6] + oy);
            arcTo(path, current, a[0], a[1], a[2], a[3] != 0, a[4] != 0, end);
            current = end;
        } else if (lower == QLatin1Char('z')) {
            path.closeSubpath();
            // A relative command after the close counts from the start of the subpath.
            current = subpathStart;
        }
        // Set last, so that the smooth tests above still see the command of the previous round.
        lastCommand = command;
    }
    return true;
}

} // namespace Svg
