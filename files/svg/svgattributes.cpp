#include "files/svg/svgattributes.h"

#include "document/bpathcurves.h"
#include "document/transformhelpers.h"

#include <QDebug>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace Svg {

const QHash<QString, QString> &svgCssNames()
{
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
    static const QStringList list{QStringLiteral("text"), QStringLiteral("textarea")};
    return list;
}

float number(const QString &text)
{
    const float value = text.toFloat();
    return std::isfinite(value) ? value : 0.0f;
}

float numberAttribute(const QXmlStreamAttributes &attributes, const QString &name)
{
    return number(attributes.value(name).toString());
}

int truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

QString svgToCssName(const QString &name)
{
    const auto it = svgCssNames().constFind(name.trimmed());
    return it == svgCssNames().constEnd() ? name : it.value();
}

void putPointsFromString(QVector<QPointF> &points, const QString &text, const QString &pairSeparator,
                         const QString &coordinateSeparator)
{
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

QTransform parseTransformList(const QString &text)
{
    QTransform result;
    const QStringList parts = text.trimmed().split(QLatin1Char(')'));
    for (const QString &part : parts) {
        const int open = part.indexOf(QLatin1Char('('));
        if (open < 0)
            continue;
        const QString name = part.left(open).trimmed();
        QVector<float> arguments;
        for (const QString &argument : part.mid(open + 1).split(QLatin1Char(',')))
            arguments.append(number(argument));

        if (name == QLatin1String("matrix")) {
            if (arguments.size() < 6)
                continue;
            // Stored files put m21 second and m12 third.
            result.setMatrix(arguments.at(0), arguments.at(2), 0, arguments.at(1), arguments.at(3), 0,
                             arguments.at(4), arguments.at(5), 1);
        } else if (name == QLatin1String("translate")) {
            result.translate(argumentAt(arguments, 0, 0), argumentAt(arguments, 1, 0));
        } else if (name == QLatin1String("rotate")) {
            const float angle = argumentAt(arguments, 0, 0);
            if (angle == 0.0f)
                continue;
            const float cx = argumentAt(arguments, 1, 0);
            const float cy = argumentAt(arguments, 2, 0);
            if (arguments.size() > 1)
                result.translate(cx, cy);
            result.rotate(angle);
            if (cx != 0.0f || cy != 0.0f)
                result.translate(-cx, -cy);
        } else if (name == QLatin1String("scale")) {
            const QStringList raw = part.mid(open + 1).split(QLatin1Char(','));
            const auto factor = [&](int index, float fallback) {
                if (index >= raw.size())
                    return fallback;
                return raw.at(index) == QLatin1String("0") ? 1.0f : arguments.at(index);
            };
            const float sx = factor(0, 1.0f);
            result.scale(sx, factor(1, sx));
        }
    }
    return result;
}

float readNumberAttribute(QXmlStreamReader &reader, const QString &name, float defaultValue, float base)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(name))
        return defaultValue;
    QString text = attributes.value(name).toString();
    if (text.contains(QLatin1Char('%'))) {
        text.chop(1);
        return float(truncated(std::round(double(number(text)) / 100.0 * double(base))));
    }
    return number(text);
}

QColor parseSvgColor(const QString &text)
{
    QColor color;
    color.setNamedColor(text);
    if (color.isValid() || !text.startsWith(QLatin1String("rgb")))
        return color;
    const int open = text.indexOf(QLatin1Char('('));
    const int first = text.indexOf(QLatin1Char(','), open + 1);
    const int second = first < 0 ? -1 : text.indexOf(QLatin1Char(','), first + 1);
    const int close = second < 0 ? -1 : text.indexOf(QLatin1Char(')'), second + 1);
    if (open < 0 || close < 0)
        return color;
    const auto channel = [&](int from, int to) {
        return qBound(0, text.mid(from + 1, to - from - 1).trimmed().toInt(nullptr, 10), 255);
    };
    return QColor(channel(open, first), channel(first, second), channel(second, close), 255);
}

namespace {

// Each element of the path in order; a curve hands its sampled points.
template <typename Out> void walkPath(const QPainterPath &path, bool sampleCurves, Out out)
{
    const int count = path.elementCount();
    QPointF previous;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            out('M', QList<QPointF>{QPointF(e)});
        } else if (e.isLineTo()) {
            out('L', QList<QPointF>{QPointF(e)});
        } else if (e.isCurveTo()) {
            QList<QPointF> controls{QPointF(e)};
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
    text.chop(1);
}

QTransform transformWithItemRotation(const QTransform &transform, const QRectF &rect)
{
    const TransformDecomposition d = decomposeTransform(transform, rect);
    QTransform rotation;
    rotation.translate(d.centerX, d.centerY);
    rotation.rotate(d.rotation);
    rotation.translate(-d.centerX, -d.centerY);
    return transform * rotation;
}

} // namespace Svg
