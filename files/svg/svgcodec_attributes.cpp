// The presentation attributes and gradients the SVG reader gives a new page object.
#include "files/svg/svgcodec.h"

#include "board/toolselection.h"
#include "document/bobject.h"
#include "files/svg/svgattributes.h"

#include <QGraphicsItem>
#include <QXmlStreamReader>

namespace {

QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(qBound(0.0, double(alpha), 1.0));
    return color;
}

} // namespace

void SvgCodec::readPresentationAttributes(BObject *object, QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto has = [&](const char *name) { return attributes.hasAttribute(QLatin1String(name)); };
    const auto text = [&](const char *name) { return attributes.value(QLatin1String(name)).toString(); };
    const auto number = [&](const char *name) { return Svg::number(text(name)); };

    if (has("fill")) {
        const QString fill = text("fill");
        if (fill == QLatin1String("none")) {
            object->setBrushColor(Qt::transparent);
            object->setBrushStyle(Qt::NoBrush);
        } else {
            QColor color;
            color.setNamedColor(fill);
            if (color.isValid()) {
                object->setBrushColor(color);
                object->setBrushStyle(Qt::SolidPattern);
            }
        }
    }
    if (has("fill-opacity"))
        object->setBrushColor(withAlpha(object->brush().color(), number("fill-opacity")));
    if (has("stroke")) {
        QColor color;
        color.setNamedColor(text("stroke"));
        if (color.isValid())
            object->setPenColor(color);
    }
    if (has("stroke-opacity"))
        object->setPenColor(withAlpha(object->pen().color(), number("stroke-opacity")));
    if (has("opacity")) {
        const float opacity = number("opacity");
        object->setBrushColor(withAlpha(object->brush().color(), opacity));
        object->setPenColor(withAlpha(object->pen().color(), opacity));
    }
    if (has("stroke-width")) {
        const float width = number("stroke-width");
        if (width >= 0)
            object->setPenWidthF(width);
    }
    if (has("stroke-linecap"))
        object->setPenCapStyle(Svg::svgLineCaps().value(text("stroke-linecap"), Qt::FlatCap));
    if (has("stroke-linejoin"))
        object->setPenJoinStyle(Svg::svgLineJoins().value(text("stroke-linejoin"), Qt::MiterJoin));

    const int referenceWidth = object->pen().width() > 0 ? object->pen().width() : 1;
    if (has("stroke-dasharray")) {
        QString dashes = text("stroke-dasharray");
        if (dashes != QLatin1String("solid")) {
            if (dashes == QLatin1String("dotted"))
                dashes = QStringLiteral("1, 5");
            QVector<qreal> pattern;
            const QStringList parts = dashes.split(QLatin1Char(','));
            for (int i = 0; i < parts.size(); ++i) {
                qreal value = Svg::number(parts.at(i)) / referenceWidth;
                if (i % 2 == 1)
                    value += 1; // the gaps
                pattern.append(value);
            }
            object->setPenDashPattern(pattern);
        }
    }
    if (has("stroke-dashoffset"))
        object->setPenDashOffset(number("stroke-dashoffset") / referenceWidth);

    QGraphicsItem *item = object->graphicsItem();
    if (has("transform") && item) {
        const QTransform transform = Svg::parseTransformList(text("transform"));
        if (!transform.isIdentity())
            item->setTransform(item->transform() * transform);
    }
    if (has("textdirection") && item && text("textdirection").toInt() == 1)
        item->setTransform(QTransform().rotate(90), true);
    // "marker-start" and "marker-end" are known and have no effect.
    if (has("opacity") && item)
        item->setData(ToolSelection::ID_READ_OPACITY, double(number("opacity")));
}

void SvgCodec::readStyleGradient(BObject *object, QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(QStringLiteral("style")))
        return;
    QString style = attributes.value(QStringLiteral("style")).toString();
    style.chop(1);
    const int hash = style.indexOf(QLatin1Char('#'));
    const QString id = hash < 0 ? style : style.mid(hash + 1);
    if (const QGradient *found = m_gradients.value(id))
        object->setBrush(QBrush(*found));
}

void SvgCodec::readGradient(QXmlStreamReader &reader, bool radial)
{
    const QString element = reader.name().toString();
    const QString id = reader.attributes().value(QStringLiteral("id")).toString();
    QGradient *gradient = nullptr;
    if (radial) {
        const float cx = Svg::readNumberAttribute(reader, QStringLiteral("cx"), 0.5f, 1);
        const float cy = Svg::readNumberAttribute(reader, QStringLiteral("cy"), 0.5f, 1);
        const float r = Svg::readNumberAttribute(reader, QStringLiteral("r"), 0.5f, 1);
        const float fx = Svg::readNumberAttribute(reader, QStringLiteral("fx"), cx, 1);
        const float fy = Svg::readNumberAttribute(reader, QStringLiteral("fy"), cy, 1);
        gradient = new QRadialGradient(cx, cy, r, fx, fy);
    } else {
        const float x1 = Svg::readNumberAttribute(reader, QStringLiteral("x1"), 0, 1);
        const float y1 = Svg::readNumberAttribute(reader, QStringLiteral("y1"), 0, 1);
        const float x2 = Svg::readNumberAttribute(reader, QStringLiteral("x2"), 1, 1);
        const float y2 = Svg::readNumberAttribute(reader, QStringLiteral("y2"), 0, 1);
        gradient = new QLinearGradient(x1, y1, x2, y2);
    }
    const QString spread = reader.attributes().hasAttribute(QStringLiteral("spreadMethod"))
                               ? reader.attributes().value(QStringLiteral("spreadMethod")).toString()
                               : QStringLiteral("pad");
    gradient->setSpread(Svg::svgSpreadMethods().value(spread, QGradient::PadSpread));

    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == element)
            break;
        if (!reader.isStartElement() || reader.name() != QLatin1String("stop"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const float offset = Svg::readNumberAttribute(reader, QStringLiteral("offset"), 1, 1);
        QColor color;
        if (attributes.hasAttribute(QStringLiteral("stop-color")))
            color = Svg::parseSvgColor(attributes.value(QStringLiteral("stop-color")).toString());
        if (attributes.hasAttribute(QStringLiteral("stop-opacity")))
            color = withAlpha(color, Svg::numberAttribute(attributes, QStringLiteral("stop-opacity")));
        if (attributes.hasAttribute(QStringLiteral("style"))) {
            const QStringList parts =
                attributes.value(QStringLiteral("style")).toString().split(QLatin1Char(';'));
            for (const QString &part : parts) {
                const int colon = part.indexOf(QLatin1Char(':'));
                const QString value = colon < 0 ? QString() : part.mid(colon + 1);
                if (part.contains(QLatin1String("stop-color")))
                    color = Svg::parseSvgColor(value);
                else if (part.contains(QLatin1String("stop-opacity")))
                    color = withAlpha(color, Svg::number(value));
            }
        }
        gradient->setColorAt(offset, color); // Qt skips an offset outside 0..1 with a warning
    }

    delete m_gradients.take(id);
    m_gradients.insert(id, gradient);
}
