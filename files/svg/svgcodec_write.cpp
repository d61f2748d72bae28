// The SVG writer: one page object as one element, with its members for groups.
#include "files/svg/svgcodec.h"

#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bobjectaction.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/inkstyle.h"
#include "document/toolselection.h"
#include "files/svg/iriresolver.h"
#include "files/svg/svgattributes.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QMetaEnum>
#include <QTextDocument>
#include <QXmlStreamWriter>

namespace {

// Looks for the exact type first and only then for its tool group, so a shape without an entry of
// its own falls back to path. An empty name means the type has no element, and writeObject then
// refuses the object.
QString elementForType(int type)
{
    static const QHash<int, QString> exact{
        {ToolSelection::T_LINE_LINE, QStringLiteral("polyline")},
        {ToolSelection::T_GROUP, QStringLiteral("group")},
        {ToolSelection::T_TEXT, QStringLiteral("text")},
        {ToolSelection::T_SHAPE_CIRCLE, QStringLiteral("ellipse")},
        {ToolSelection::T_SHAPE_ELLIPSE, QStringLiteral("ellipse")},
        {ToolSelection::T_SHAPE_POLYGON, QStringLiteral("polygon")},
        {ToolSelection::T_SHAPE_RECTANGLE, QStringLiteral("rect")},
        {ToolSelection::T_IMAGE, QStringLiteral("image")},
    };
    static const QHash<int, QString> byGroup{
        {ToolSelection::T_PEN, QStringLiteral("polyline")},
        {ToolSelection::T_LINE, QStringLiteral("polyline")},
        {ToolSelection::T_COMPLEX_SHAPE, QStringLiteral("group")},
        {ToolSelection::T_SHAPE, QStringLiteral("path")},
        {ToolSelection::T_MULTIMEDIA, QStringLiteral("video")},
    };
    const QString name = exact.value(type);
    return name.isEmpty() ? byGroup.value(ToolSelection::toolGroup(type)) : name;
}

// The name is for the log message; a value that is not in the enum shows as its number.
QString typeKeyName(int type)
{
    const QMetaEnum tools = QMetaEnum::fromType<ToolSelection::Tools>();
    const char *key = tools.valueToKey(type);
    return key ? QString::fromLatin1(key) : QString::number(type);
}

// A brush that is set but fully transparent counts as no fill.
bool hasFill(const BObject *object)
{
    return object->brush().style() != Qt::NoBrush && object->brush().color().alpha() > 0;
}

} // namespace

// Picks the element, swaps it if the format forbids it, then writes start tag, attributes, members
// and end tag in that order. Each return of false comes before anything has gone to the writer, so
// a caller can skip the object and carry on with the same document. It calls itself again, through
// the helpers below, for inks, end shapes and group members.
bool SvgCodec::writeObject(BObject *object, QXmlStreamWriter *writer, const QString &forbiddenTags,
                           BObjectAction *beforeAttributes, const QStringList &skippedAttributes,
                           int geometryMode)
{
    if (!object || !writer)
        return false;
    // If the stroke has no ink with a pen, writeInksAsLines writes nothing and the stroke goes on
    // as an ordinary element. The lines it does write are of type T_LINE_LINE, so they do not come
    // back into this branch.
    if (m_writesInksAsLines && object->objectType() == ToolSelection::T_PEN_FANCY) {
        auto *fancy = dynamic_cast<BPath *>(object);
        if (fancy &&
            writeInksAsLines(fancy, writer, forbiddenTags, beforeAttributes, skippedAttributes, geometryMode))
            return true;
    }
    QString element = elementForType(object->objectType());
    if (element.isEmpty()) {
        qWarning("svg saving: unsuported object type: %s", qPrintable(typeKeyName(object->objectType())));
        return false;
    }
    // The names are split at commas and not trimmed, so the list must be written without spaces.
    const QStringList forbidden = forbiddenTags.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (forbidden.contains(element)) {
        QString replacement = Svg::svgTagReplacements().value(element);
        QStringList seen{element};
        // Follows the replacements from tag to tag until one is allowed or the table has no more.
        // The seen list ends the search if the table leads in a circle; the tag is then still
        // forbidden and the object is refused below.
        while (!replacement.isEmpty() && forbidden.contains(replacement) && !seen.contains(replacement)) {
            seen.append(replacement);
            replacement = Svg::svgTagReplacements().value(replacement);
        }
        if (replacement.isEmpty() || forbidden.contains(replacement)) {
            qWarning("svg saving: tag %s is not allowed and no replacement was found.", qPrintable(element));
            return false;
        }
        element = replacement;
    }
    const int group = ToolSelection::toolGroup(object->objectType());
    const bool points = element == QLatin1String("polygon") || element == QLatin1String("polyline");
    // Polylines are written with fill none, so a filled shape goes out as path data instead. Pens
    // and lines stay point lists whatever their brush.
    if (points && group != ToolSelection::T_PEN && group != ToolSelection::T_LINE && hasFill(object))
        element = QStringLiteral("path");
    // A point list runs through every point: pieces apart (an arrow's head) are kept apart only
    // as path data.
    const auto *shape = dynamic_cast<const BPath *>(object);
    if (points && shape && shape->hasSeveralSubpaths())
        element = QStringLiteral("path");

    // Whitespace between the spans of a text would become text of its own when read back.
    const bool formatting = writer->autoFormatting();
    // Written while formatting is still on, so that a text element itself starts on its own line;
    // only its content must stay free of added white space.
    writer->writeStartElement(element);
    if (element == QLatin1String("text"))
        writer->setAutoFormatting(false);
    // The visitor can add attributes of its own here, since the writer accepts them only directly
    // after the start tag and before any content.
    if (beforeAttributes)
        beforeAttributes->visit(object);
    writeElementAttributes(element, object, writer, skippedAttributes, geometryMode);
    // Members are content of the group's element, so they come after its attributes and before its
    // end tag.
    if (element == QLatin1String("group"))
        writeGroupMembers(object, writer, forbiddenTags, beforeAttributes, skippedAttributes, geometryMode);
    writer->writeEndElement();
    // Restored only after the end tag, because the white space put before that tag would also
    // count as part of the text.
    writer->setAutoFormatting(formatting);
    // The end shapes follow the line as siblings. SVG paints in document order, so they lie on top
    // of it.
    if (m_writesEndMarkersAsShapes && shape && !shape->endMarkers().isEmpty())
        writeEndMarkerShapes(shape, writer, forbiddenTags, skippedAttributes, geometryMode);
    return true;
}

void SvgCodec::writeEndMarkerShapes(const BPath *line, QXmlStreamWriter *writer, const QString &forbiddenTags,
                                    const QStringList &skipped, int geometryMode)
{
    // A format without markers gets the shapes at a line's ends as filled shapes of their own,
    // where and as the line draws them.
    const QGraphicsItem *item = line->graphicsItem();
    for (const auto &end : {qMakePair(0, QStringLiteral("start")), qMakePair(2, QStringLiteral("end"))}) {
        const QPainterPath outline = line->placedEndMarker(end.first);
        // No shape at this end of the line.
        if (outline.isEmpty())
            continue;
        BPath shape(ToolSelection::T_SHAPE);
        // The suffix keeps the ids apart: a line a7 gets a7-start and a7-end.
        shape.setObjectId(line->objectId() + QLatin1Char('-') + end.second);
        shape.setPath(outline, false);
        shape.setPen(QPen(Qt::NoPen));
        // The marker takes the colour of the line's pen as its fill and has no outline, which
        // would make it larger.
        shape.setBrush(QBrush(line->pen().color()));
        if (item) {
            // The outline is given the line's own transform and opacity, so that it lands on the
            // line and is just as translucent.
            shape.setTransform(item->transform());
            shape.setOpacity(item->opacity());
        }
        // No visitor is passed on, so what it adds to the line is not repeated on its end shapes.
        writeObject(&shape, writer, forbiddenTags, nullptr, skipped, geometryMode);
    }
}

// Returns false only when no ink has a pen, and then nothing has been written.
bool SvgCodec::writeInksAsLines(BPath *fancy, QXmlStreamWriter *writer, const QString &forbiddenTags,
                                BObjectAction *beforeAttributes, const QStringList &skipped, int geometryMode)
{
    // A fancy pen shows its inks, not its own pen: each ink drawn with a pen is a line of that pen,
    // the first under the stroke's id. Inks of pictures have no SVG form.
    QList<QPen> pens;
    for (const InkStyle &ink : fancy->penInks()) {
        if (!ink.isImageInk())
            pens.append(ink.pen());
    }
    if (pens.isEmpty())
        return false;
    const QGraphicsItem *item = fancy->graphicsItem();
    for (int i = 0; i < pens.size(); ++i) {
        BPath line(ToolSelection::T_LINE_LINE);
        // Numbered by the pens kept, not by all inks: for a stroke s with a pen ink, a picture ink
        // and another pen ink, the lines are s and s-ink1.
        line.setObjectId(i == 0 ? fancy->objectId() : fancy->objectId() + QStringLiteral("-ink%1").arg(i));
        line.setPath(fancy->path(), false);
        line.setPen(pens.at(i));
        // Without a brush hasFill is false, so the line is not turned into a path for the sake of
        // a fill.
        line.setBrush(QBrush(Qt::NoBrush));
        // Each line is an object of its own to the writer and the visitor, so link and lock have
        // to be copied to every one.
        line.setHyperlink(fancy->hyperlink());
        line.setLocked(fancy->isLocked());
        if (item) {
            line.setTransform(item->transform());
            line.setOpacity(item->opacity());
        }
        writeObject(&line, writer, forbiddenTags, beforeAttributes, skipped, geometryMode);
    }
    return true;
}

// Writes copies, so that the members themselves keep their transforms and ids.
void SvgCodec::writeGroupMembers(BObject *object, QXmlStreamWriter *writer, const QString &forbiddenTags,
                                 BObjectAction *beforeAttributes, const QStringList &skipped,
                                 int geometryMode)
{
    auto *group = dynamic_cast<BGroup *>(object);
    // Complex shapes are written as group elements too; one that is not a BGroup gets no members.
    if (!group)
        return;
    for (BObject *member : group->memberList(true)) {
        // The scene transform is taken from the graphics item, so a member without one cannot be
        // placed.
        if (!member->graphicsItem())
            continue;
        BObject *clone = member->clone();
        if (!clone)
            continue;
        // the copy only carries the member's scene transform; it is written as the member, with
        // the inks and end shapes a stroke's copy does not take
        clone->setObjectId(member->objectId());
        const auto *stroke = dynamic_cast<const BPath *>(member);
        if (auto *strokeCopy = dynamic_cast<BPath *>(clone); stroke && strokeCopy) {
            for (const InkStyle &ink : stroke->penInks())
                strokeCopy->addPenInk(ink);
            for (auto it = stroke->endMarkers().constBegin(); it != stroke->endMarkers().constEnd(); ++it)
                strokeCopy->insertKeyedPath(it.key(), it.value());
        }
        // The scene transform already includes those of the parent items, so the copy stands in
        // the right place without its group.
        if (clone->graphicsItem())
            clone->graphicsItem()->setTransform(member->graphicsItem()->sceneTransform());
        // A member writer replaces writeObject altogether and gets only the copy, not the
        // forbidden tags, skipped attributes or geometry mode.
        if (m_groupMemberWriter)
            m_groupMemberWriter->visit(clone);
        else
            // the members say what the format adds to each element as well (a link)
            writeObject(clone, writer, forbiddenTags, beforeAttributes, skipped, geometryMode);
        // The copy lives for this one pass only, so a visitor must not keep the pointer.
        delete clone;
    }
}

namespace {

// Geometry stands in item coordinates when the full matrix goes with the element; otherwise the
// transform without its rotation is applied to it.
bool writesMatrix(const QGraphicsItem *item, const QStringList &skipped)
{
    // An identity transform needs no matrix, and either of the two names in the skipped list rules
    // it out. Without an item the answer is false.
    return item && !item->transform().isIdentity() && !skipped.contains(QLatin1String("transform")) &&
           !skipped.contains(QLatin1String("matrix"));
}

QRectF placedRect(const QRectF &rect, const QGraphicsItem *item, const QStringList &skipped)
{
    // With the matrix written on the element, mapping the rectangle as well would apply the
    // transform twice.
    if (!item || writesMatrix(item, skipped))
        return rect;
    return Svg::transformWithItemRotation(item->transform(), rect).mapRect(rect);
}

QString number(double value)
{
    // Six significant digits: 1234.567 becomes 1234.57, and 1234567 becomes 1.23457e+06.
    return QString::number(value, 'g', 6);
}

} // namespace

// Must run straight after the start tag, as it writes attributes first and, for a text, the
// content after them. Elements without a branch here, such as group, get only the common
// attributes.
void SvgCodec::writeElementAttributes(const QString &element, BObject *object, QXmlStreamWriter *writer,
                                      const QStringList &skipped, int geometryMode)
{
    // Puts every plain attribute through the skipped list, so a caller can leave out single names.
    const auto write = [&](const QString &name, const QString &value) {
        if (!skipped.contains(name))
            writer->writeAttribute(name, value);
    };
    writeCommonAttributes(element, object, writer, skipped);

    const QGraphicsItem *item = object->graphicsItem();
    const auto *path = dynamic_cast<const BPath *>(object);
    // mode 2 carries the transform in the coordinates, unless the matrix says it already
    const bool mapped = geometryMode == 2 && !writesMatrix(item, skipped);

    if (element == QLatin1String("path")) {
        writeFillAttributes(object, writer, skipped);
        writeStrokeAttributes(object, writer, skipped);
        // A cosmetic pen keeps its width at any scale, and non-scaling-stroke is how SVG says the
        // same.
        if (object->pen().isCosmetic())
            write(QStringLiteral("vector-effect"), QStringLiteral("non-scaling-stroke"));
        const QPainterPath shape = path ? path->path() : QPainterPath();
        // Always written, because the defaults differ: SVG assumes nonzero, while a QPainterPath
        // starts with the odd-even rule.
        write(QStringLiteral("fill-rule"),
              shape.fillRule() == Qt::WindingFill ? QStringLiteral("nonzero") : QStringLiteral("evenodd"));
        QString data;
        Svg::pathToPathData(mapped && item ? item->transform().map(shape) : shape, data, true);
        write(QStringLiteral("d"), data);
    } else if (element == QLatin1String("ellipse")) {
        writeFillAttributes(object, writer, skipped);
        writeStrokeAttributes(object, writer, skipped);
        // the figure's own rectangle: the item's bounds also hold half the pen
        const QRectF bounds = path ? path->path().boundingRect() : (item ? item->boundingRect() : QRectF());
        const QRectF rect = placedRect(bounds, item, skipped);
        // SVG wants centre and radii: a rectangle at 10, 20 of size 40 by 30 gives cx 30, cy 35,
        // rx 20 and ry 15.
        write(QStringLiteral("cx"), QString::number(Svg::truncated(rect.center().x())));
        write(QStringLiteral("cy"), QString::number(Svg::truncated(rect.center().y())));
        write(QStringLiteral("rx"), QString::number(Svg::truncated(rect.width() / 2)));
        write(QStringLiteral("ry"), QString::number(Svg::truncated(rect.height() / 2)));
    } else if (element == QLatin1String("rect")) {
        writeFillAttributes(object, writer, skipped);
        writeStrokeAttributes(object, writer, skipped);
        // A rectangle drawn up and to the left has negative sizes, which SVG does not allow. One
        // at 50, 40 of size -30 by -20 becomes 20, 20 of size 30 by 20.
        const QRectF drawn = path ? path->shapeInitRect().normalized() : QRectF();
        const QRectF rect = placedRect(drawn, item, skipped);
        write(QStringLiteral("x"), number(rect.x()));
        write(QStringLiteral("y"), number(rect.y()));
        write(QStringLiteral("width"), number(rect.width()));
        write(QStringLiteral("height"), number(rect.height()));
    } else if (element == QLatin1String("polygon") || element == QLatin1String("polyline")) {
        // SVG fills a polyline without "fill" black
        if (element == QLatin1String("polygon"))
            writeFillAttributes(object, writer, skipped);
        else
            write(QStringLiteral("fill"), QStringLiteral("none"));
        writeStrokeAttributes(object, writer, skipped);
        const QPainterPath shape = path ? path->path() : QPainterPath();
        QString points;
        Svg::pathToPointsText(mapped && item ? item->sceneTransform().map(shape) : shape, points);
        write(QStringLiteral("points"), points);
    } else if (element == QLatin1String("text")) {
        const QRectF bounds = item ? item->boundingRect() : QRectF();
        write(QStringLiteral("x"), QString::number(Svg::truncated(bounds.left())));
        write(QStringLiteral("y"), QString::number(Svg::truncated(bounds.top())));
        // The blocks are content, which closes the start tag, so x and y have to be written before
        // them.
        if (auto *text = dynamic_cast<BText *>(object))
            writeTextBlocks(text, writer, true);
    } else if (element == QLatin1String("image") || element == QLatin1String("video")) {
        // Videos share this branch. An object that is not a BImage gets an empty rectangle and an
        // empty source path.
        auto *image = dynamic_cast<BImage *>(object);
        const QRectF rect = placedRect(image ? image->imageBounds() : QRectF(), item, skipped);
        write(QStringLiteral("x"), number(rect.x()));
        write(QStringLiteral("y"), number(rect.y()));
        write(QStringLiteral("width"), number(rect.width()));
        write(QStringLiteral("height"), number(rect.height()));
        // The test stands apart from the write helper, which takes no namespace. Skipping the link
        // also leaves out the namespace declaration that only it needs.
        if (!skipped.contains(QLatin1String("xlink:href"))) {
            const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");
            writer->writeNamespace(xlink, QStringLiteral("xlink"));
            // The resolver turns the source into the path to write, so m_resolver must be set
            // before an image or video is written with its link.
            writer->writeAttribute(
                xlink, QStringLiteral("href"),
                m_resolver->targetPath(image ? image->fileSource() : QString(), object->objectType()));
        }
    }
}
