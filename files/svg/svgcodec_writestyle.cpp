// The SVG writer's common attributes (id, opacity, transform), fill and stroke, and gradients.
#include "files/svg/svgcodec.h"

#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "document/transformhelpers.h"
#include "files/svg/svgattributes.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QTextDocument>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Turns an object's brush, pen and item transform into attributes of the element the caller has
// just started, so these methods must run before any child or text of that element is written.
// Names in the skipped list hold back single attributes or steer which of three notations the
// transform gets. The decomposed notation measures the object on a rectangle chosen by element
// name and builds its terms from that. Gradients differ in being written as whole elements with
// their stops.
QString fixed(double value)
{
    return QString::number(value, 'f', 2);
}

// Two significant digits, not two decimals: an alpha of 128 out of 255 is 0.50196 and comes out as
// "0.5".
QString alphaText(const QColor &color)
{
    return QString::number(color.alphaF(), 'g', 2);
}

// A brush with a style but a fully transparent colour counts as no fill, so it ends up as "none"
// and not as a colour with zero opacity.
bool styleHasFill(const BObject *object)
{
    return object->brush().style() != Qt::NoBrush && object->brush().color().alpha() > 0;
}

// The rectangle the decomposed transform is measured on.
QRectF referenceRect(const QString &element, BObject *object)
{
    // An object that is not of the class its element name suggests falls through to the item's
    // bounding rectangle; without an item the result is an empty rectangle.
    const QGraphicsItem *item = object->graphicsItem();
    if (element == QLatin1String("rect")) {
        if (const auto *path = dynamic_cast<const BPath *>(object))
            return path->shapeInitRect().normalized();
    } else if (element == QLatin1String("text")) {
        if (const auto *text = dynamic_cast<const BText *>(object))
            return QRectF(QPointF(0, 0), text->document()->size());
    } else if (element == QLatin1String("image") || element == QLatin1String("video")) {
        if (const auto *image = dynamic_cast<const BImage *>(object))
            return image->imageBounds();
    }
    return item ? item->boundingRect() : QRectF();
}

// SVG applies the terms from right to left, so the scale acts first and a leading translate last.
// The list is taken by value because it also records whether a translate is still owed: at most
// one is written, in front or at the end.
QString decomposedTransform(const QString &element, BObject *object, const QTransform &transform,
                            QStringList skipped)
{
    const QRectF rect = referenceRect(element, object);
    const TransformDecomposition d = decomposeTransform(transform, rect);
    double sx = d.scaleX, sy = d.scaleY;
    double tx = d.translateX, ty = d.translateY;
    const auto isSkipped = [&](const char *name) { return skipped.contains(QLatin1String(name)); };

    // Dropping the signs also keeps mirrorOnly false, so skipping both "mirror" and "scale" leaves
    // no scale term at all.
    if (isSkipped("mirror")) {
        sx = std::fabs(sx);
        sy = std::fabs(sy);
    }
    // With only "scale" skipped a flip must still show: factors of -2 and 1.5 are then written as
    // scale(-1,1).
    const bool mirrorOnly = isSkipped("scale") && (sx < 0 || sy < 0);
    const double mx = sx < 0 ? -1 : 1, my = sy < 0 ? -1 : 1;
    if (element == QLatin1String("text")) {
        // Text is placed by where its top left corner lands, which replaces the translation from
        // the decomposition.
        const QPointF corner = transform.map(rect.topLeft());
        tx = corner.x();
        ty = corner.y();
    }
    QString terms;
    bool translated = false;
    if (!isSkipped("translate")) {
        // A negative factor throws the rectangle to the other side of the origin. With left 10,
        // width 100 and a factor of -1 it spans -110 to -10, and adding 2 * 10 + 100 = 120 brings
        // it back to 10 to 110.
        if (sx < 0)
            tx += 2 * rect.left() + rect.width();
        if (sy < 0)
            ty += 2 * rect.top() + rect.height();
        terms += QStringLiteral("translate(%1,%2)").arg(fixed(tx), fixed(ty));
        skipped.append(QStringLiteral("translate"));
        translated = true;
    }
    if (!isSkipped("rotate")) {
        // After a leading translate the rotation works on the scaled but unmoved rectangle, so its
        // centre is scaled too: centre (50,20) with factors 2 and 1 gives (100,20). Without that
        // translate the decomposition's own centre is used.
        const QPointF centre = translated ? QPointF(rect.center().x() * sx, rect.center().y() * sy)
                                          : QPointF(d.centerX, d.centerY);
        terms +=
            QStringLiteral("rotate(%1,%2,%3)").arg(fixed(-d.rotation), fixed(centre.x()), fixed(centre.y()));
    }
    double closeX = 0, closeY = 0;
    if (!isSkipped("scale") || mirrorOnly) {
        const double fx = mirrorOnly ? mx : sx, fy = mirrorOnly ? my : sy;
        // The closing offsets stand to the right of the scale and so act before the flip, which is
        // why they are negative. For a mapped left of 10, width 100 and factor -1, closeX is -120,
        // and x becomes 120 - x: 10 and 110 change places.
        const QRectF mapped = Svg::transformWithItemRotation(transform, rect).mapRect(rect);
        if (fx < 0)
            closeX = -mapped.width() - 2 * mapped.left();
        if (fy < 0)
            closeY = -mapped.height() - 2 * mapped.top();
        terms += QStringLiteral("scale(%1,%2)").arg(fixed(fx), fixed(fy));
        // A flip needs its offset even when the caller skipped "translate"; taking the name off
        // the list lets the closing term below be written. After a leading translate the name
        // stays, so no second one follows.
        if (!translated && (fx < 0 || fy < 0))
            skipped.removeAll(QStringLiteral("translate"));
    }
    if (!isSkipped("translate"))
        terms += QStringLiteral("translate(%1,%2)").arg(fixed(closeX), fixed(closeY));
    return terms;
}

} // namespace

void SvgCodec::writeCommonAttributes(const QString &element, BObject *object, QXmlStreamWriter *writer,
                                     const QStringList &skipped)
{
    const QGraphicsItem *item = object->graphicsItem();
    // "opacity" in the list holds back the id as well, not just the opacity.
    if (!skipped.contains(QLatin1String("opacity"))) {
        writer->writeAttribute(QStringLiteral("id"), object->objectId());
        if (item && item->opacity() < 1) {
            writer->writeAttribute(QStringLiteral("opacity"), fixed(item->opacity()));
        }
    }
    if (!item)
        return;
    QTransform transform = item->transform();
    auto *text = dynamic_cast<BText *>(object);
    if (m_writesForParagraphSplit && text && element == QLatin1String("text")) {
        // The shift is applied in the text's own coordinates, before the item's transform. It is
        // taken off ahead of the identity test, so an untransformed text can still get a transform
        // attribute.
        const QPointF shift = splitShiftTakenOff(text, nullptr);
        transform = QTransform(transform).translate(shift.x(), shift.y());
    }
    // Only a warning: writing goes on, and the matrix form below has no place for the projective
    // parts.
    if (transform.type() > QTransform::TxShear)
        qWarning() << "SVG supports only affine transformations!";
    if (transform.isIdentity() || skipped.contains(QLatin1String("transform")))
        return;
    // A skipped "matrix" wins over m_writesMatrix and leads to the decomposed form at the end.
    if (!skipped.contains(QLatin1String("matrix")) && !m_writesMatrix) {
        writer->writeAttribute(QStringLiteral("transform"), Svg::transformTerms(transform));
        return;
    }
    if (!skipped.contains(QLatin1String("matrix"))) {
        QString text;
        QTextStream stream(&text);
        // a, b, c, d, e, f as SVG orders them, so that other readers turn the object the same way
        stream << "matrix(" << transform.m11() << ',' << transform.m12() << ',' << transform.m21() << ','
               << transform.m22() << ',' << transform.dx() << ',' << transform.dy() << ')';
        stream.flush();
        writer->writeAttribute(QStringLiteral("transform"), text);
        return;
    }
    const QString terms = decomposedTransform(element, object, transform, skipped);
    // Only this decomposed form uses a separate attribute name for groups; the two forms above
    // write "transform" for them too.
    if (!terms.isEmpty())
        writer->writeAttribute(object->objectType() == ToolSelection::T_GROUP
                                   ? QStringLiteral("xbk_transform")
                                   : QStringLiteral("transform"),
                               terms);
}

void SvgCodec::writeFillAttributes(BObject *object, QXmlStreamWriter *writer, const QStringList &skipped)
{
    const auto write = [&](const QString &name, const QString &value) {
        if (!skipped.contains(name))
            writer->writeAttribute(name, value);
    };
    if (!styleHasFill(object)) {
        write(QStringLiteral("fill"), QStringLiteral("none"));
        return;
    }
    // The fill's alpha goes in "fill-opacity" alone: "opacity" is read into the outline too.
    const QColor color = object->brush().color();
    // name() gives "#rrggbb" without alpha, hence the separate opacity attribute for colours that
    // are not opaque.
    write(QStringLiteral("fill"), color.name());
    if (color.alphaF() < 1)
        write(QStringLiteral("fill-opacity"), alphaText(color));
}

void SvgCodec::writeStrokeAttributes(BObject *object, QXmlStreamWriter *writer, const QStringList &skipped)
{
    const auto write = [&](const QString &name, const QString &value) {
        if (!skipped.contains(name))
            writer->writeAttribute(name, value);
    };
    const QPen &pen = object->pen();
    // With "stroke" skipped, an object without a pen does not stop here, and the remaining stroke
    // attributes are still written.
    if (pen.style() == Qt::NoPen && !skipped.contains(QLatin1String("stroke"))) {
        writer->writeAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
        return;
    }
    const QColor color = pen.color();
    write(QStringLiteral("stroke"), color.name());
    if (color.alphaF() < 1)
        write(QStringLiteral("stroke-opacity"), alphaText(color));
    write(QStringLiteral("stroke-width"), QString::number(pen.width()));
    // The tables map SVG names to Qt values, so this is a search by value; a style they lack falls
    // back to the name given as default.
    write(QStringLiteral("stroke-linecap"), Svg::svgLineCaps().key(pen.capStyle(), QStringLiteral("butt")));
    write(QStringLiteral("stroke-linejoin"),
          Svg::svgLineJoins().key(pen.joinStyle(), QStringLiteral("miter")));
    if (pen.style() != Qt::SolidLine) {
        // Qt measures dashes in pen widths. A pen of width 0 counts as 1 here, or the dash offset
        // below would always come out as 0.
        const int width = pen.width() > 0 ? pen.width() : 1;
        // the reader adds one pen width to every gap; written without it, a pattern comes back
        // as it was
        QVector<qreal> pattern = pen.dashPattern();
        // Odd entries are the gaps: a pattern of 4, 2 becomes 4, 1, and a gap of 0.5 stops at 0
        // instead of going negative.
        for (int i = 1; i < pattern.size(); i += 2)
            pattern[i] = qMax(0.0, pattern.at(i) - 1);
        QString dashes;
        Svg::writeNumberList(pattern, dashes, QStringLiteral(","), width);
        write(QStringLiteral("stroke-dasharray"), dashes);
        write(QStringLiteral("stroke-dashoffset"), QString::number(pen.dashOffset() * width, 'g', 6));
    }
}

void SvgCodec::writeGradient(const QGradient *gradient, const QString &id, QXmlStreamWriter *writer)
{
    if (!gradient || !writer)
        return;
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    if (gradient->type() == QGradient::LinearGradient) {
        const auto *linear = static_cast<const QLinearGradient *>(gradient);
        writer->writeStartElement(QStringLiteral("linearGradient"));
        writer->writeAttribute(QStringLiteral("x1"), number(linear->start().x()));
        writer->writeAttribute(QStringLiteral("y1"), number(linear->start().y()));
        writer->writeAttribute(QStringLiteral("x2"), number(linear->finalStop().x()));
        writer->writeAttribute(QStringLiteral("y2"), number(linear->finalStop().y()));
    } else if (gradient->type() == QGradient::RadialGradient) {
        const auto *radial = static_cast<const QRadialGradient *>(gradient);
        writer->writeStartElement(QStringLiteral("radialGradient"));
        writer->writeAttribute(QStringLiteral("cx"), number(radial->center().x()));
        writer->writeAttribute(QStringLiteral("cy"), number(radial->center().y()));
        writer->writeAttribute(QStringLiteral("r"), number(radial->radius()));
        // SVG takes a missing focal point to be the centre, so it is written only when the two
        // differ.
        if (std::fabs(radial->focalPoint().x() - radial->center().x()) > 1e-12 ||
            std::fabs(radial->focalPoint().y() - radial->center().y()) > 1e-12) {
            writer->writeAttribute(QStringLiteral("fx"), number(radial->focalPoint().x()));
            writer->writeAttribute(QStringLiteral("fy"), number(radial->focalPoint().y()));
        }
    } else {
        // Other gradient types leave before any element is started, so nothing is left open.
        return;
    }
    // The id and spread must come before the first stop, since a child element closes the start
    // tag to further attributes.
    if (!id.isEmpty())
        writer->writeAttribute(QStringLiteral("id"), id);
    // Pad is SVG's default spread and needs no attribute.
    if (gradient->spread() != QGradient::PadSpread)
        writer->writeAttribute(QStringLiteral("spreadMethod"),
                               Svg::svgSpreadMethods().key(gradient->spread()));
    for (const QGradientStop &stop : gradient->stops()) {
        // The attributes that follow attach to this empty element, which closes by itself; the end
        // element after the loop belongs to the gradient.
        writer->writeEmptyElement(QStringLiteral("stop"));
        writer->writeAttribute(QStringLiteral("offset"), number(stop.first));
        const QColor &c = stop.second;
        writer->writeAttribute(QStringLiteral("style"),
                               QStringLiteral("stop-color:rgb(%1,%2,%3);stop-opacity:%4")
                                   .arg(c.red())
                                   .arg(c.green())
                                   .arg(c.blue())
                                   .arg(QString::number(c.alphaF(), 'g', 6)));
    }
    writer->writeEndElement();
}
