// The presentation attributes and gradients the SVG reader gives a new page object.
#include "files/svg/svgcodec.h"

#include "document/bobject.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "files/svg/svgattributes.h"

#include <QGraphicsItem>
#include <QXmlStreamReader>

namespace {

// Limits alpha to 0 to 1 first, since QColor refuses values outside that range: 1.7 gives an
// opaque colour, -0.2 a clear one.
QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(qBound(0.0, double(alpha), 1.0));
    return color;
}

// The id of a paint server reference "url(#id)", empty for anything else.
QString paintServerId(const QString &paint)
{
    // For "url(#sky) red" hash is 4 and close is 8, so mid(5, 3) gives "sky"; whatever follows the
    // bracket is left to the caller as a fallback colour.
    const QString text = paint.trimmed();
    if (!text.startsWith(QLatin1String("url(")))
        return QString();
    const int hash = text.indexOf(QLatin1Char('#'));
    const int close = text.indexOf(QLatin1Char(')'), hash);
    return hash < 0 || close < 0 ? QString() : text.mid(hash + 1, close - hash - 1).trimmed();
}

} // namespace

// Relies on the fill and stroke being on the object already, because its brush decides which alpha
// the "opacity" is compared with. readPresentationAttributes therefore asks after it has applied
// both.
bool SvgCodec::repeatsAlpha(const BObject *object, const QXmlStreamAttributes &attributes) const
{
    // The program's earlier files wrote a translucent fill's alpha (an outline's, when unfilled)
    // once more as "opacity", right after it: that is no second opacity of the object. The object's
    // own opacity stands before its paint, in those files and in today's.
    if (!m_rules.opacityMayRepeatAlpha)
        return false;
    // A brush with a style but a wholly clear colour counts as unfilled, so the outline's alpha is
    // the one compared.
    const bool filled = object->brush().style() != Qt::NoBrush && object->brush().color().alpha() > 0;
    const QString alpha = filled ? QStringLiteral("fill-opacity") : QStringLiteral("stroke-opacity");
    // Stays -1 without an "opacity". The order of the attributes carries the meaning here, so the
    // index is needed and not just the value.
    int opacity = -1;
    for (int i = 0; i < attributes.size(); ++i) {
        if (attributes.at(i).qualifiedName() == QLatin1String("opacity"))
            opacity = i;
    }
    // An "opacity" at index 0 has nothing before it and can't be a repeat. The tolerance takes in
    // rounding: "0.502" followed by "0.5" differs by 0.002 and is a repeat, while "0.5" followed
    // by "0.51" is not.
    return opacity > 0 && attributes.at(opacity - 1).qualifiedName() == alpha &&
           qAbs(Svg::number(attributes.at(opacity - 1).value().toString()) -
                Svg::number(attributes.at(opacity).value().toString())) < 0.006f;
}

// The order of the steps matters. The opacities of fill and stroke change the colour already on
// the object, so they follow the paint; the dashes are measured in pen widths, so they follow
// "stroke-width". An attribute that is absent leaves the object's present value alone.
void SvgCodec::readPresentationAttributes(BObject *object, QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = Svg::presentationAttributes(reader);
    const auto has = [&](const char *name) { return attributes.hasAttribute(QLatin1String(name)); };
    const auto text = [&](const char *name) { return attributes.value(QLatin1String(name)).toString(); };
    const auto number = [&](const char *name) { return Svg::number(text(name)); };

    // "currentColor" paints with the colour the element is given or inherits
    const auto paint = [&](const char *name) {
        const QString value = text(name).trimmed();
        // The colour is turned into text with its alpha, so that it goes through the same parsing
        // as a colour written in the file.
        return value == QLatin1String("currentColor") ? currentColor(attributes).name(QColor::HexArgb)
                                                      : value;
    };
    if (has("fill")) {
        const QString fill = paint("fill");
        if (fill == QLatin1String("none")) {
            object->setBrushColor(Qt::transparent);
            object->setBrushStyle(Qt::NoBrush);
        } else if (const QGradient *gradient = m_gradients.value(paintServerId(fill))) {
            // The paint names a gradient read earlier; its brush replaces the whole brush of the
            // object, style included.
            object->setBrush(gradientBrush(*gradient));
        } else {
            QColor color = Svg::parseSvgColor(fill);
            // A reference that found no gradient may still carry a colour. In "url(#x) red" the
            // bracket is at 6, so the text from 7 on, trimmed, is "red".
            const bool reference = fill.startsWith(QLatin1String("url("));
            if (reference)
                color = Svg::parseSvgColor(fill.mid(fill.indexOf(QLatin1Char(')')) + 1).trimmed());
            if (reference && !color.isValid()) {
                // a paint server not known and no fallback colour: nothing is painted
                object->setBrushColor(Qt::transparent);
                object->setBrushStyle(Qt::NoBrush);
            } else if (color.isValid()) {
                // A plain value that can't be parsed gets neither this branch nor the one above,
                // and the object keeps the brush it had.
                object->setBrushColor(color);
                object->setBrushStyle(Qt::SolidPattern);
            }
        }
    }
    if (has("fill-opacity"))
        object->setBrushColor(withAlpha(object->brush().color(), number("fill-opacity")));
    if (has("stroke")) {
        const QString stroke = paint("stroke");
        // No gradient is looked up for an outline. A value that is neither "none" nor a valid
        // colour leaves the pen unchanged.
        const QColor color = Svg::parseSvgColor(stroke);
        if (stroke == QLatin1String("none")) {
            object->setPenStyle(Qt::NoPen);
        } else if (color.isValid()) {
            object->setPenColor(color);
            // Naming a colour switches on an outline that was off, but a dashed or dotted style
            // set before is kept.
            if (object->pen().style() == Qt::NoPen)
                object->setPenStyle(Qt::SolidLine);
        }
    }
    if (has("stroke-opacity"))
        object->setPenColor(withAlpha(object->pen().color(), number("stroke-opacity")));
    // Can be null, for an object that is not drawn through a graphics item; the steps below that
    // need an item test for it.
    QGraphicsItem *item = object->graphicsItem();
    const bool picture = object->objectType() == ToolSelection::T_IMAGE;
    const bool isText = object->objectType() == ToolSelection::T_TEXT;
    if (has("opacity") && !repeatsAlpha(object, attributes)) {
        // For an item this is multiplied with the opacity it has: 0.5 on an item already at 0.5
        // gives 0.25.
        const double opacity = qBound(0.0, double(number("opacity")), 1.0);
        // the opacity of the whole object, as SVG means it (over a group's, when in one); a text
        // takes it into the colours of its spans
        if (item && !isText)
            item->setOpacity(item->opacity() * opacity);
        else if (!item && !picture) {
            object->setBrushColor(withAlpha(object->brush().color(), float(opacity)));
            object->setPenColor(withAlpha(object->pen().color(), float(opacity)));
        }
    }
    if (has("stroke-width")) {
        // A negative width is ignored and the pen keeps its width.
        const float width = number("stroke-width");
        if (width >= 0)
            object->setPenWidthF(width);
    }
    if (has("stroke-linecap"))
        object->setPenCapStyle(Svg::svgLineCaps().value(text("stroke-linecap"), Qt::FlatCap));
    if (has("stroke-linejoin"))
        object->setPenJoinStyle(Svg::svgLineJoins().value(text("stroke-linejoin"), Qt::MiterJoin));

    // QPen counts dash lengths and the dash offset in pen widths, while the file gives them as
    // lengths, so both are divided by this. It is the pen's whole-number width, 2 for a width of
    // 2.4, and at least 1, which rules out a division by zero. It has to be read after
    // "stroke-width" is applied.
    const int referenceWidth = object->pen().width() > 0 ? object->pen().width() : 1;
    if (has("stroke-dasharray")) {
        // "none" makes a visible line solid and leaves a hidden one hidden; "solid" changes
        // nothing; "dotted" stands for a list of its own; anything else is read as lengths.
        QString dashes = text("stroke-dasharray");
        if (dashes == QLatin1String("none")) {
            if (object->pen().style() != Qt::NoPen)
                object->setPenStyle(Qt::SolidLine);
        } else if (dashes != QLatin1String("solid")) {
            if (dashes == QLatin1String("dotted"))
                dashes = QStringLiteral("1, 5");
            // lengths apart by commas, spaces or both; an odd list is repeated to make it even
            QStringList parts = Svg::numberTokens(dashes);
            // QPen wants pairs of dash and gap. "4 2 1" becomes 4 2 1 4 2 1, so that dashes and
            // gaps change places in the second half.
            if (parts.size() % 2 == 1)
                parts += parts;
            QVector<qreal> pattern;
            qreal sum = 0;
            for (int i = 0; i < parts.size(); ++i) {
                const qreal length = Svg::number(parts.at(i));
                // Negative lengths count as nothing, so they can't cancel out a positive one in
                // the test below.
                sum += qMax(qreal(0), length);
                // With a pen 2 wide, "1, 5" gives a dash of 0.5 and a gap of 2.5 + 1 = 3.5.
                qreal value = length / referenceWidth;
                if (i % 2 == 1)
                    value += 1; // the gaps
                pattern.append(value);
            }
            // lengths that add up to nothing draw the line whole, as SVG says
            if (sum > 0) {
                // A dash pattern turns the style of a QPen into a custom dash line, which would
                // make a hidden outline appear. The hidden state is noted first and put back
                // afterwards.
                const bool drawn = object->pen().style() != Qt::NoPen;
                object->setPenDashPattern(pattern);
                if (!drawn)
                    object->setPenStyle(Qt::NoPen);
            }
        }
    }
    if (has("stroke-dashoffset"))
        object->setPenDashOffset(number("stroke-dashoffset") / referenceWidth);

    if (has("fill-rule")) {
        // The rule belongs to the painter path, so objects other than a BPath ignore it. It is set
        // on a copy of the path, which is then handed back.
        if (auto *path = dynamic_cast<BPath *>(object)) {
            QPainterPath shape = path->path();
            shape.setFillRule(text("fill-rule") == QLatin1String("evenodd") ? Qt::OddEvenFill
                                                                            : Qt::WindingFill);
            path->setPath(shape, false);
        }
    }
    if (has("transform") && item) {
        // In Qt's order of multiplication the left matrix works first: a point passes through the
        // item's present transform and then through the one from the file.
        const QTransform transform = Svg::parseTransformList(text("transform"), m_rules.transposedMatrix);
        if (!transform.isIdentity())
            item->setTransform(item->transform() * transform);
    }
    // Comes after "transform" and is combined with it: the quarter turn is applied in the item's
    // own coordinates, before the transform set above.
    if (has("textdirection") && item && text("textdirection").toInt() == 1)
        item->setTransform(QTransform().rotate(90), true);
    // "marker-start" and "marker-end" are known and have no effect.
    if (has("opacity") && item && !picture)
        item->setData(ToolSelection::ID_READ_OPACITY, double(number("opacity")));
}

// Fills the object from a gradient named in "style". Without that attribute, or when the name is
// not among the gradients read so far, the brush is left alone.
void SvgCodec::readStyleGradient(BObject *object, QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(QStringLiteral("style")))
        return;
    QString style = attributes.value(QStringLiteral("style")).toString();
    // Drops the closing character, then takes what follows the "#": "url(#a)" becomes "url(#a" and
    // then "a". Without a "#" the whole remainder is the id.
    style.chop(1);
    const int hash = style.indexOf(QLatin1Char('#'));
    const QString id = hash < 0 ? style : style.mid(hash + 1);
    if (const QGradient *found = m_gradients.value(id))
        object->setBrush(gradientBrush(*found));
}

// The gradient must be the very object held in m_gradients, since its id is found by comparing
// pointers; a copy would not be found. The transform is kept apart because a QGradient has none,
// but a QBrush does.
QBrush SvgCodec::gradientBrush(const QGradient &gradient) const
{
    QBrush brush(gradient);
    const QString id = m_gradients.key(const_cast<QGradient *>(&gradient));
    const auto transform = m_gradientTransforms.constFind(id);
    if (transform != m_gradientTransforms.constEnd())
        brush.setTransform(transform.value());
    return brush;
}

// Reads on to the gradient's own end tag and consumes it. skipToken counts on this when it takes
// its element depth back at once. The new gradient is owned by m_gradients.
void SvgCodec::readGradient(QXmlStreamReader &reader, bool radial)
{
    // Kept as a string of its own, because the reader's name changes with each token read below.
    const QString element = reader.name().toString();
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString id = attributes.value(QStringLiteral("id")).toString();
    // The link is looked for by namespace, then by its prefixed name, then as a plain "href"; the
    // first one that is not empty counts.
    QString link =
        attributes.value(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href")).toString();
    if (link.isEmpty())
        link = attributes.value(QStringLiteral("xlink:href")).toString();
    if (link.isEmpty())
        link = attributes.value(QStringLiteral("href")).toString();
    // a gradient may take its stops, units and transform from the one it links to
    const QGradient *linked = link.startsWith(QLatin1Char('#')) ? m_gradients.value(link.mid(1)) : nullptr;
    // Empty when there is no link or its target has not been read yet.
    const QString linkedId = linked ? link.mid(1) : QString();

    QGradient *gradient = nullptr;
    if (radial) {
        // The centre is read first because it is the default of the focal point: a cx of 0.3
        // without fx puts the focus at 0.3 too.
        const float cx = Svg::readNumberAttribute(reader, QStringLiteral("cx"), 0.5f, 1);
        const float cy = Svg::readNumberAttribute(reader, QStringLiteral("cy"), 0.5f, 1);
        const float r = Svg::readNumberAttribute(reader, QStringLiteral("r"), 0.5f, 1);
        const float fx = Svg::readNumberAttribute(reader, QStringLiteral("fx"), cx, 1);
        const float fy = Svg::readNumberAttribute(reader, QStringLiteral("fy"), cy, 1);
        gradient = new QRadialGradient(cx, cy, r, fx, fy);
    } else {
        // With no coordinates given the gradient runs level from left to right, from (0, 0) to (1,
        // 0).
        const float x1 = Svg::readNumberAttribute(reader, QStringLiteral("x1"), 0, 1);
        const float y1 = Svg::readNumberAttribute(reader, QStringLiteral("y1"), 0, 1);
        const float x2 = Svg::readNumberAttribute(reader, QStringLiteral("x2"), 1, 1);
        const float y2 = Svg::readNumberAttribute(reader, QStringLiteral("y2"), 0, 1);
        gradient = new QLinearGradient(x1, y1, x2, y2);
    }
    const QString spread = attributes.hasAttribute(QStringLiteral("spreadMethod"))
                               ? attributes.value(QStringLiteral("spreadMethod")).toString()
                               : QStringLiteral("pad");
    // An unknown spread word falls back to padding, like a missing one.
    gradient->setSpread(Svg::svgSpreadMethods().value(spread, QGradient::PadSpread));

    // Without units of its own a gradient spans the bounds of the object it fills, as SVG says;
    // the gradients of SMART pages are given in page units.
    const QString units = attributes.value(QStringLiteral("gradientUnits")).toString();
    // The gradient's own units come first, then those of the linked gradient, then this default of
    // the file's rules.
    bool boundingBox = m_rules.boundingBoxGradients;
    if (!units.isEmpty())
        boundingBox = units == QLatin1String("objectBoundingBox");
    else if (linked)
        boundingBox = linked->coordinateMode() == QGradient::ObjectMode;
    // A new QGradient is in logical mode, so page units need no call.
    if (boundingBox)
        gradient->setCoordinateMode(QGradient::ObjectMode);
    // The gradient's own transform replaces an inherited one and is not combined with it. With
    // neither, the entry is removed, so that an id used twice doesn't keep the earlier gradient's
    // transform.
    if (attributes.hasAttribute(QStringLiteral("gradientTransform")))
        m_gradientTransforms.insert(
            id, Svg::parseTransformList(attributes.value(QStringLiteral("gradientTransform")).toString(),
                                        m_rules.transposedMatrix));
    else if (m_gradientTransforms.contains(linkedId))
        m_gradientTransforms.insert(id, m_gradientTransforms.value(linkedId));
    else
        m_gradientTransforms.remove(id);

    bool stops = false;
    float lastOffset = 0; // each stop's offset is at least the one before
    // Also ends on a broken or cut-off file, where the end tag never comes.
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == element)
            break;
        if (!reader.isStartElement() || reader.name() != QLatin1String("stop"))
            continue;
        const QXmlStreamAttributes stopAttributes = reader.attributes();
        // a stop without an offset sits at 0, as SVG says
        const float offset = Svg::readNumberAttribute(reader, QStringLiteral("offset"), 0, 1);
        // Invalid until a colour is read. An opacity set meanwhile is still remembered, so a stop
        // with just a "stop-opacity" of 0.5 ends as half-clear black.
        QColor color;
        if (stopAttributes.hasAttribute(QStringLiteral("stop-color")))
            color = Svg::parseSvgColor(stopAttributes.value(QStringLiteral("stop-color")).toString());
        if (stopAttributes.hasAttribute(QStringLiteral("stop-opacity")))
            color = withAlpha(color, Svg::numberAttribute(stopAttributes, QStringLiteral("stop-opacity")));
        if (stopAttributes.hasAttribute(QStringLiteral("style"))) {
            // Read after the attributes, so a colour given in both places is the one from "style".
            const QStringList parts =
                stopAttributes.value(QStringLiteral("style")).toString().split(QLatin1Char(';'));
            for (const QString &part : parts) {
                const int colon = part.indexOf(QLatin1Char(':'));
                const QString value = colon < 0 ? QString() : part.mid(colon + 1).trimmed();
                if (part.contains(QLatin1String("stop-color")))
                    color = Svg::parseSvgColor(value);
                else if (part.contains(QLatin1String("stop-opacity")))
                    color = withAlpha(color, Svg::number(value));
            }
        }
        // a stop without a colour is black, as SVG says
        if (!color.isValid())
            color = QColor(0, 0, 0, color.alpha());
        // Offsets 0.5, 0.3 and 1.4 become 0.5, 0.5 and 1.
        lastOffset = qMax(lastOffset, qBound(0.0f, offset, 1.0f));
        gradient->setColorAt(lastOffset, color);
        stops = true;
    }
    // Stops of its own win over linked ones. A linked gradient still without stops is not copied,
    // because QGradient then reports a default black to white that would pass for real stops.
    if (!stops && linked && !m_stoplessGradients.contains(linkedId)) {
        gradient->setStops(linked->stops());
        stops = true;
    }

    // Removed this late because, with an id used twice, the linked gradient may be this very one.
    // Brushes made from it hold their own copy.
    delete m_gradients.take(id);
    m_gradients.insert(id, gradient);
    if (stops) {
        // The gradient is already stored under its id here, which giveStopsToWaiting needs to find
        // it.
        m_stoplessGradients.remove(id);
        giveStopsToWaiting(id, 0);
    } else {
        m_stoplessGradients.insert(id);
        // the gradient it takes its stops from may come later in the file
        if (link.startsWith(QLatin1Char('#')))
            m_stopsAwaited.insert(link.mid(1), id);
    }
}

// Works down the chain: if a links to b and b to c, and c is read last, c gives its stops to b and
// the nested call passes them on to a.
void SvgCodec::giveStopsToWaiting(const QString &id, int depth)
{
    // a chain of gradients linking on is followed as far as files nest anything
    const QGradient *source = m_gradients.value(id);
    if (!source || depth > 32)
        return;
    // The list is copied and the entry removed before going deeper, so gradients that link in a
    // ring don't serve the same entry again.
    const QStringList waiting = m_stopsAwaited.values(id);
    m_stopsAwaited.remove(id);
    for (const QString &each : waiting) {
        QGradient *gradient = m_gradients.value(each);
        // Passes over a gradient that has got stops since it began to wait, for example when its
        // id was defined again with its own.
        if (!gradient || !m_stoplessGradients.contains(each))
            continue;
        gradient->setStops(source->stops());
        m_stoplessGradients.remove(each);
        giveStopsToWaiting(each, depth + 1);
    }
}
