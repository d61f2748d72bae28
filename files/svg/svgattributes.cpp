/*
 * Converts between SVG attribute text and Qt values: numbers with units, colours, transform lists,
 * point lists and paths, and sets of attributes. The functions share no state but constant tables,
 * so what they need comes in through their arguments. number() does the reading for lengths,
 * points, transforms and colour channels, and its 0 for unreadable text carries through to all of
 * them. presentationAttributes() is the one that looks into a style attribute; the functions that
 * test or merge attributes see only what stands as an attribute of its own, so they need its
 * result if style declarations are to count.
 */
#include "files/svg/svgattributes.h"

#include "document/bpathcurves.h"
#include "document/transformhelpers.h"

#include <QDebug>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Svg {

const QHash<QString, QString> &svgCssNames()
{
    // A local static is built on the first call, and C++ lets only one thread do so. Other static
    // objects can thus use the table without depending on the order in which files are
    // initialised.
    static const QHash<QString, QString> table{{QStringLiteral("start"), QStringLiteral("left")},
                                               {QStringLiteral("end"), QStringLiteral("right")},
                                               {QStringLiteral("fill"), QStringLiteral("color")}};
    return table;
}

const QHash<QString, QString> &svgTagReplacements()
{
    static const QHash<QString, QString> table{{QStringLiteral("path"), QStringLiteral("polygon")},
                                               {QStringLiteral("textarea"), QStringLiteral("text")}};
    return table;
}

const QHash<QString, Qt::PenCapStyle> &svgLineCaps()
{
    static const QHash<QString, Qt::PenCapStyle> table{{QStringLiteral("butt"), Qt::FlatCap},
                                                       {QStringLiteral("round"), Qt::RoundCap},
                                                       {QStringLiteral("square"), Qt::SquareCap}};
    return table;
}

const QHash<QString, Qt::PenJoinStyle> &svgLineJoins()
{
    static const QHash<QString, Qt::PenJoinStyle> table{{QStringLiteral("miter"), Qt::MiterJoin},
                                                        {QStringLiteral("round"), Qt::RoundJoin},
                                                        {QStringLiteral("bevel"), Qt::BevelJoin}};
    return table;
}

const QHash<QString, QGradient::Spread> &svgSpreadMethods()
{
    static const QHash<QString, QGradient::Spread> table{
        {QStringLiteral("pad"), QGradient::PadSpread},
        {QStringLiteral("repeat"), QGradient::RepeatSpread},
        {QStringLiteral("reflect"), QGradient::ReflectSpread}};
    return table;
}

const QHash<int, QString> &svgAlignments()
{
    // The keys are single flags, so an alignment combined with a vertical flag has to be masked
    // down to its horizontal part before it is looked up.
    static const QHash<int, QString> table{{Qt::AlignLeft, QStringLiteral("left")},
                                           {Qt::AlignRight, QStringLiteral("right")},
                                           {Qt::AlignHCenter, QStringLiteral("center")}};
    return table;
}

const QStringList &svgShapeElements()
{
    static const QStringList list{
        QStringLiteral("circle"),   QStringLiteral("ellipse"), QStringLiteral("image"),
        QStringLiteral("video"),    QStringLiteral("line"),    QStringLiteral("polygon"),
        QStringLiteral("polyline"), QStringLiteral("rect"),    QStringLiteral("path")};
    return list;
}

const QStringList &svgTextElements()
{
    // SVG Tiny 1.2 spells the text box "textArea"
    static const QStringList list{QStringLiteral("text"), QStringLiteral("textarea"),
                                  QStringLiteral("textArea")};
    return list;
}

float number(const QString &text)
{
    // A length may carry its unit; the absolute ones are converted to user units at 96 per inch,
    // as SVG renderers take them. Any other suffix leaves no number.
    static const QHash<QString, double> units{
        {QStringLiteral("px"), 1.0},         {QStringLiteral("pt"), 96.0 / 72.0},
        {QStringLiteral("pc"), 16.0},        {QStringLiteral("in"), 96.0},
        {QStringLiteral("cm"), 96.0 / 2.54}, {QStringLiteral("mm"), 96.0 / 25.4}};
    const QString trimmed = text.trimmed();
    bool ok = false;
    float value = trimmed.toFloat(&ok);
    // A plain number was read above and skips the table. "12pt" fails there and becomes 12 * 96 /
    // 72 = 16. The size has to exceed 2 because a unit alone carries no number, and units are
    // matched in lower case only.
    if (!ok && trimmed.size() > 2) {
        const auto unit = units.constFind(trimmed.right(2));
        if (unit != units.constEnd())
            value = float(trimmed.leftRef(trimmed.size() - 2).toFloat(&ok) * unit.value());
    }
    // ok comes from the last attempt made, so "abpx" gives 0 just as "5em" does. toFloat() also
    // accepts "inf" and "nan", which isfinite() turns into 0 before they can spread through later
    // sums.
    return ok && std::isfinite(value) ? value : 0.0f;
}

float numberAttribute(const QXmlStreamAttributes &attributes, const QString &name)
{
    return number(attributes.value(name).toString());
}

int truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Casting a double that does not fit into int is undefined in C++, so infinite and too large
    // values are dealt with before any cast.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // a whole number that a turn there and back left a hair below itself stays that number
    const double nearest = std::round(value);
    if (std::abs(value - nearest) < 1e-6)
        return int(nearest);
    return int(value);
}

QString svgToCssName(const QString &name)
{
    const auto it = svgCssNames().constFind(name.trimmed());
    // The lookup ignores spaces around the name, but a name without an entry is handed back
    // exactly as it came, spaces included.
    return it == svgCssNames().constEnd() ? name : it.value();
}

void putPointsFromString(QVector<QPointF> &points, const QString &text, const QString &pairSeparator,
                         const QString &coordinateSeparator)
{
    // Points are added behind those already in the list. With a space and a comma as separators,
    // "1,2 3,4" adds (1,2) and (3,4). Empty parts are kept by split(), so two spaces in a row, or
    // an empty text, give a pair that is reported and skipped.
    const QStringList pairs = text.trimmed().split(pairSeparator);
    for (const QString &pair : pairs) {
        const QStringList fields = pair.split(coordinateSeparator);
        if (fields.size() != 2) {
            qWarning() << "Wrong data for putPointsFromString or bad seperators given";
            continue;
        }
        points.append(QPointF(number(fields.at(0)), number(fields.at(1))));
    }
}

namespace {

// The SVG defaults for entries that give fewer numbers than they need.
float argumentAt(const QVector<float> &arguments, int index, float fallback)
{
    return index < arguments.size() ? arguments.at(index) : fallback;
}

} // namespace

QTransform parseTransformList(const QString &text, bool transposedMatrix)
{
    // The list applies from right to left: each entry is put before what came before it.
    QTransform result;
    // Cutting at ")" leaves name, bracket and arguments together: "translate(5,0) scale(2)" gives
    // "translate(5,0", " scale(2" and an empty rest, which has no bracket and is passed over.
    const QStringList parts = text.trimmed().split(QLatin1Char(')'));
    for (const QString &part : parts) {
        const int open = part.indexOf(QLatin1Char('('));
        if (open < 0)
            continue;
        // entries may stand apart with a comma as well as with spaces
        QString name = part.left(open).trimmed();
        if (name.startsWith(QLatin1Char(',')))
            name = name.mid(1).trimmed();
        // numbers are separated by commas, spaces, both, or only by the sign or point of the next
        const QStringList raw = numberTokens(part.mid(open + 1));
        // Runs parallel to raw, one number for each token, so an index means the same in both; the
        // scale branch relies on that.
        QVector<float> arguments;
        for (const QString &argument : raw)
            arguments.append(number(argument));

        QTransform entry;
        if (name == QLatin1String("matrix")) {
            if (arguments.size() < 6)
                continue;
            // a, b, c, d, e, f as SVG orders them; files of the program's older IWB form put
            // the second and third the other way round
            const float b = transposedMatrix ? arguments.at(2) : arguments.at(1);
            const float c = transposedMatrix ? arguments.at(1) : arguments.at(2);
            // Qt multiplies a point as a row from the left, so the columns of the SVG matrix are
            // the rows here, with the translation in the third.
            entry.setMatrix(arguments.at(0), b, 0, c, arguments.at(3), 0, arguments.at(4), arguments.at(5),
                            1);
        } else if (name == QLatin1String("translate")) {
            entry.translate(argumentAt(arguments, 0, 0), argumentAt(arguments, 1, 0));
        } else if (name == QLatin1String("rotate")) {
            const float angle = argumentAt(arguments, 0, 0);
            // Without an angle the two moves around a centre would cancel out, so the entry can be
            // left out whole.
            if (angle == 0.0f)
                continue;
            const float cx = argumentAt(arguments, 1, 0);
            const float cy = argumentAt(arguments, 2, 0);
            // Each call on a QTransform takes effect before the ones made earlier, so a point is
            // first moved by minus the centre, then turned, then moved back. For rotate(90,10,0)
            // the point (20,0) goes to (10,0), (0,10) and at last (10,10).
            if (arguments.size() > 1)
                entry.translate(cx, cy);
            entry.rotate(angle);
            if (cx != 0.0f || cy != 0.0f)
                entry.translate(-cx, -cy);
        } else if (name == QLatin1String("scale")) {
            // The text "0" counts as a factor of 1, so scale(0,3) gives 1 and 3. The test needs
            // the token itself, because unreadable text is a 0 in arguments as well. A missing
            // second factor repeats the first: scale(2) gives 2 and 2.
            const auto factor = [&](int index, float fallback) {
                if (index >= raw.size())
                    return fallback;
                return raw.at(index) == QLatin1String("0") ? 1.0f : arguments.at(index);
            };
            const float sx = factor(0, 1.0f);
            entry.scale(sx, factor(1, sx));
        } else if (name == QLatin1String("skewX")) {
            // The angle comes in degrees, while shear() takes the tangent: 45 gives 1, which moves
            // a point at y = 10 by 10 in x.
            entry.shear(std::tan(double(argumentAt(arguments, 0, 0)) * M_PI / 180.0), 0);
        } else if (name == QLatin1String("skewY")) {
            entry.shear(0, std::tan(double(argumentAt(arguments, 0, 0)) * M_PI / 180.0));
        } else {
            continue;
        }
        // The left factor applies first in Qt, so the newest entry reaches a point before the
        // older ones. For "translate(5,0) scale(2)" the point (1,0) becomes (2,0) and then (7,0).
        result = entry * result;
    }
    return result;
}

QString transformTerms(const QTransform &transform)
{
    const double a = transform.m11(), b = transform.m12(), c = transform.m21(), d = transform.m22();
    const auto text = [](double value) { return QString::number(value, 'g', 6); };
    // The length of the first row is never negative, so a mirrored transform shows in scaleY
    // instead: flipping x comes out as a turn of 180 degrees with a vertical scale of -1.
    const double scaleX = std::hypot(a, b);
    // what is left once the rotation is taken off: [scaleX, skew * scaleY; 0, scaleY]
    const double angle = std::atan2(b, a);
    const double skew = std::cos(angle) * c + std::sin(angle) * d;
    const double scaleY = -std::sin(angle) * c + std::cos(angle) * d;
    // The skew term divides by scaleY, and a scaleX of 0 leaves no direction to take the angle
    // from, so such transforms are written as a plain matrix. The limit grows with scaleX: at 1000
    // a scaleY of up to 1e-6 counts as flat.
    const bool flat = scaleX == 0 || std::abs(scaleY) <= 1e-9 * std::max(1.0, scaleX);
    if (flat || !std::isfinite(scaleX) || !std::isfinite(scaleY)) {
        return QStringLiteral("matrix(%1,%2,%3,%4,%5,%6)")
            .arg(text(a), text(b), text(c), text(d), text(transform.dx()), text(transform.dy()));
    }
    // The terms stand in the order in which parseTransformList() builds the same transform again,
    // apart from rounding to six digits. Rows (2,0) and (3,3) give skewX(45) scale(2,3). A term
    // that would change nothing is left out, so the identity gives an empty text.
    QStringList terms;
    if (transform.dx() != 0 || transform.dy() != 0)
        terms << QStringLiteral("translate(%1,%2)").arg(text(transform.dx()), text(transform.dy()));
    if (angle != 0)
        terms << QStringLiteral("rotate(%1)").arg(text(angle * 180 / M_PI));
    if (skew != 0)
        terms << QStringLiteral("skewX(%1)").arg(text(std::atan(skew / scaleY) * 180 / M_PI));
    if (scaleX != 1 || scaleY != 1)
        terms << QStringLiteral("scale(%1,%2)").arg(text(scaleX), text(scaleY));
    return terms.join(QLatin1Char(' '));
}

QXmlStreamAttributes presentationAttributes(const QXmlStreamReader &reader)
{
    static const QStringList properties{"fill",
                                        "fill-opacity",
                                        "fill-rule",
                                        "stroke",
                                        "stroke-opacity",
                                        "stroke-width",
                                        "stroke-linecap",
                                        "stroke-linejoin",
                                        "stroke-dasharray",
                                        "stroke-dashoffset",
                                        "opacity",
                                        "display",
                                        "font-family",
                                        "font-size",
                                        "font-style",
                                        "font-weight",
                                        "text-anchor",
                                        "text-decoration",
                                        "color"};
    // This is a copy, and the style attribute itself stays in it beside the declarations taken out
    // of it.
    QXmlStreamAttributes attributes = reader.attributes();
    const QString style = attributes.value(QStringLiteral("style")).toString();
    if (style.isEmpty())
        return attributes;
    for (const QString &declaration : style.split(QLatin1Char(';'))) {
        const int colon = declaration.indexOf(QLatin1Char(':'));
        const QString name = declaration.left(colon).trimmed();
        // Without a colon the position is -1 and left() returned the whole declaration; the test
        // drops that case, an empty name and properties outside the list.
        if (colon <= 0 || !properties.contains(name))
            continue;
        // A declaration takes the place of an attribute of the same name, as CSS ranks them, and a
        // later declaration that of an earlier one: "fill:red;fill:blue" ends as blue. Going
        // backwards keeps the indexes still to be visited valid after a removal.
        for (int i = attributes.size() - 1; i >= 0; --i) {
            if (attributes.at(i).qualifiedName() == name)
                attributes.remove(i);
        }
        attributes.append(name, declaration.mid(colon + 1).trimmed());
    }
    return attributes;
}

bool hasPaintAttributes(const QXmlStreamAttributes &attributes)
{
    static const QStringList paint{"fill",         "fill-opacity",   "stroke",          "stroke-opacity",
                                   "stroke-width", "stroke-linecap", "stroke-linejoin", "stroke-dasharray",
                                   "opacity",      "color"};
    // Presence alone counts, whatever the value: a fill of "none" is a paint attribute too.
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (paint.contains(attribute.qualifiedName().toString()))
            return true;
    }
    return false;
}

QXmlStreamAttributes inheritedTextAttributes(const QXmlStreamAttributes &inherited,
                                             const QXmlStreamAttributes &own)
{
    static const QStringList passedOn{"font-family", "font-size",   "font-style",
                                      "font-weight", "text-anchor", "text-decoration"};
    QXmlStreamAttributes out;
    // Only the listed names are passed on, so an inherited opacity or transform does not reach the
    // result. The element's own value wins over the inherited one.
    for (const QString &name : passedOn) {
        if (own.hasAttribute(name))
            out.append(name, own.value(name).toString());
        else if (inherited.hasAttribute(name))
            out.append(name, inherited.value(name).toString());
    }
    // a text's colour is its fill; "none" gives nothing a text could show
    const QString fill = own.hasAttribute(QStringLiteral("fill"))
                             ? own.value(QStringLiteral("fill")).toString()
                             : inherited.value(QStringLiteral("fill")).toString();
    // An own fill of "none" does not fall back to the inherited colour: with red inherited, the
    // result has no fill at all. The same holds for a reference to a gradient, which is no colour.
    if (parseSvgColor(fill).isValid())
        out.append(QStringLiteral("fill"), fill);
    return out;
}

QXmlStreamAttributes withInherited(const QXmlStreamAttributes &own, const QXmlStreamAttributes &inherited)
{
    QXmlStreamAttributes out = own;
    // Unlike inheritedTextAttributes() this takes over every name the element lacks, so inherited
    // may hold only attributes that are meant to pass down.
    for (const QXmlStreamAttribute &attribute : inherited) {
        if (!own.hasAttribute(attribute.qualifiedName().toString()))
            out.append(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    return out;
}

float readNumberAttribute(QXmlStreamReader &reader, const QString &name, float defaultValue, float base)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    // The default stands for a missing attribute only; one that is there but cannot be read gives
    // 0.
    if (!attributes.hasAttribute(name))
        return defaultValue;
    QString text = attributes.value(name).toString();
    if (text.contains(QLatin1Char('%'))) {
        // a fraction of the base: 50% of 1 is one half (rounding to whole numbers made every
        // gradient of object units start or end at 0 or 1)
        text.chop(1);
        // The base matters for percentages alone: "50%" of 200 gives 100, while a plain "50" stays
        // 50.
        return float(double(number(text)) / 100.0 * double(base));
    }
    return number(text);
}

QColor parseSvgColor(const QString &text)
{
    QColor color;
    // Takes colour names and the forms with "#"; what it does not know leaves the colour invalid,
    // which is also the answer for text that cannot be read below.
    color.setNamedColor(text);
    if (color.isValid() || !text.startsWith(QLatin1String("rgb")))
        return color;
    const int open = text.indexOf(QLatin1Char('('));
    const int first = text.indexOf(QLatin1Char(','), open + 1);
    // A comma not found passes its -1 on to the searches after it, so the one test of close covers
    // them all: "rgb(1,2)" has no second comma and stays invalid.
    const int second = first < 0 ? -1 : text.indexOf(QLatin1Char(','), first + 1);
    const int close = second < 0 ? -1 : text.indexOf(QLatin1Char(')'), second + 1);
    if (open < 0 || close < 0)
        return color;
    const auto channel = [&](int from, int to) {
        // a whole number of 0 to 255, or a share of it in per cent (decimals allowed in both)
        QString part = text.mid(from + 1, to - from - 1).trimmed();
        const bool percent = part.endsWith(QLatin1Char('%'));
        if (percent)
            part.chop(1);
        const double value = double(number(part));
        // "100%" gives 255 and "12.6" gives 13. Values beyond the range are held to its ends, so
        // 300 becomes 255, because QColor takes no channel above that.
        return qBound(0, int(std::lround(percent ? value * 255.0 / 100.0 : value)), 255);
    };
    return QColor(channel(open, first), channel(first, second), channel(second, close), 255);
}

namespace {

// Each element of the path in order; a curve hands its sampled points.
template <typename Out> void walkPath(const QPainterPath &path, bool sampleCurves, Out out)
{
    const int count = path.elementCount();
    // Where the last element ended, which is where a following curve starts; QPainterPath stores
    // only the control points and the end with the curve.
    QPointF previous;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            out('M', QList<QPointF>{QPointF(e)});
        } else if (e.isLineTo()) {
            out('L', QList<QPointF>{QPointF(e)});
        } else if (e.isCurveTo()) {
            QList<QPointF> controls{QPointF(e)};
            // QPainterPath keeps a cubic curve as one CurveTo element and two data elements behind
            // it. They are gathered here and i moves past them, so that controls holds both
            // control points and then the end.
            while (i + 1 < count && path.elementAt(i + 1).type == QPainterPath::CurveToDataElement)
                controls.append(QPointF(path.elementAt(++i)));
            if (!sampleCurves) {
                out('C', controls);
            } else if (controls.size() == 3) {
                out('L', cubicBezierPoints(previous, controls.at(0), controls.at(1), controls.at(2)));
            } else if (controls.size() == 2) {
                out('L', cubicBezierPoints(previous, controls.at(0), controls.at(1)));
            } else {
                out('L', QList<QPointF>{controls.last()});
            }
            // The continue skips the update at the end of the loop, so the end of the curve is
            // noted here; with e, the next curve would start at a control point.
            previous = controls.last();
            continue;
        } else {
            continue; // a lone curve-data element
        }
        previous = QPointF(e);
    }
}

} // namespace

void pathToPointsText(const QPainterPath &path, QString &text)
{
    QTextStream stream(&text);
    bool first = true;
    // The command letter is ignored, so a path of several subpaths comes out as one unbroken list
    // of points. QTextStream writes in the C locale with six significant digits, which keeps
    // decimal commas out of the pairs.
    walkPath(path, true, [&](char, const QList<QPointF> &points) {
        for (const QPointF &p : points) {
            if (!first)
                stream << ' ';
            first = false;
            stream << p.x() << ',' << p.y();
        }
    });
}

void pathToPathData(const QPainterPath &path, QString &text, bool sampleCurves)
{
    QTextStream stream(&text);
    bool first = true;
    walkPath(path, sampleCurves, [&](char command, const QList<QPointF> &points) {
        // A curve gets its letter once, before all its points, as in "C1 2 3 4 5 6". The other
        // commands repeat theirs for each point, so a sampled curve becomes a row of separate
        // lines, "L1 2 L3 4".
        if (command == 'C') {
            if (!first)
                stream << ' ';
            first = false;
            stream << 'C';
            for (int i = 0; i < points.size(); ++i)
                stream << (i ? " " : "") << points.at(i).x() << ' ' << points.at(i).y();
            return;
        }
        for (const QPointF &p : points) {
            if (!first)
                stream << ' ';
            first = false;
            stream << command << p.x() << ' ' << p.y();
        }
    });
}

void writeNumberList(const QVector<qreal> &numbers, QString &text, const QString &separator, qreal factor)
{
    for (const qreal value : numbers)
        text += QString::number(value * factor, 'g', 6) + separator;
    // Takes off the separator behind the last number: 1 and 2 with a factor of 2 and a comma give
    // "2,4". One character goes in any case, so the separator has to be one character long, and
    // text that already holds something needs at least one number.
    text.chop(1);
}

QTransform transformWithItemRotation(const QTransform &transform, const QRectF &rect)
{
    const TransformDecomposition d = decomposeTransform(transform, rect);
    QTransform rotation;
    // As in a rotate entry with a centre, the last call reaches a point first: to the origin,
    // turn, and back.
    rotation.translate(d.centerX, d.centerY);
    rotation.rotate(d.rotation);
    rotation.translate(-d.centerX, -d.centerY);
    // The right factor applies last, so the turn is added to what transform does, around a centre
    // in the coordinates transform maps to.
    return transform * rotation;
}

} // namespace Svg
