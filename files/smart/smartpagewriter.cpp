/*
 * Turns each visited page into one SVG document, stores it in the zip and appends its name to
 * pages. A page visit opens a writer over a byte buffer and sends the background, the tools and
 * then the objects through it. The save object picks a way to write an object by its kind, leaves
 * plain ones to the codec, and serves the codec as writer for group members. The custom saver adds
 * the SMART attributes to elements the codec opens. The finished text passes through rewritten
 * before it is stored, and m_writer is null between visits, so the helpers work only during one.
 */
#include "files/smart/smartpagewriter.h"

#include "app/settings/settings.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/eventcontrol.h"
#include "document/inkstyle.h"
#include "document/smartanimationcodes.h"
#include "document/toolselection.h"
#include "files/smart/smartfile.h"
#include "files/smart/smartiriresolver.h"
#include "files/smart/smarttools.h"
#include "files/svg/svgattributes.h"
#include "files/svg/svgcodec.h"
#include "files/zip/zipfile.h"
#include "objects/pageactions.h"
#include "objects/table/table.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionGraphicsItem>
#include <QUrl>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <limits>

using T = ToolSelection;

namespace {

// A page's extent in whole pixels: a page grows to an object far out, which a file may place
// beyond what an int holds.
int pageExtent(qreal extent)
{
    // The bounds are applied before the cast, since converting a double beyond the range of int is
    // undefined. An extent of 3e9 gives 2147483647, -5 gives 0, and 799.6 is cut to 799.
    return int(qBound<qreal>(0, extent, std::numeric_limits<int>::max()));
}

const QString svgNs = QStringLiteral("http://www.w3.org/2000/svg");
const QString xlinkNs = QStringLiteral("http://www.w3.org/1999/xlink");

// What the SVG writer leaves out for each kind: pens and lines carry page coordinates, shapes
// their baked geometry, texts and plain figures the terms they keep.
QStringList skippedFor(int type)
{
    static const QStringList noTransform{"mirror", "rotate", "scale", "translate", "matrix"};
    // The custom saver writes a stroke-width of its own for pens and shapes. A second one from the
    // codec would put the same attribute twice on an element, which is not well-formed XML.
    static const QStringList noTransformNoWidth = noTransform + QStringList{"stroke-width"};
    // Kinds named in the switch win over the group rules after it, so a kind that needs its own
    // list must get a case there.
    const int group = T::toolGroup(type);
    switch (type) {
    case T::T_PEN_PEN:
    // a dotted stroke carries page coordinates like the other pens: a transform would move it twice
    case T::T_PEN_DOTTED:
    case 259:
    case 260:
    case 261:
    case 262:
    case T::T_PEN_POINT2POINT:
        return noTransformNoWidth;
    case T::T_LINE_ANGLE:
    case T::T_LINE_RUBBER_BAND:
        return noTransform;
    case T::T_TEXT:
        // Rotate, scale and translate are not in this list, so a text may still carry them as
        // separate terms; the position attributes and the combined matrix are left out.
        return {"y", "x", "matrix"};
    case T::T_SHAPE_ELLIPSE:
    case T::T_SHAPE_RECTANGLE:
        // Rotate is missing from the list on purpose of the format used here: a turned ellipse or
        // rectangle keeps its turn as a term, unlike the other shapes, whose rotate is skipped
        // too.
        return {"scale", "mirror", "translate", "matrix", "stroke-width"};
    case T::T_GROUP:
        return noTransformNoWidth;
    case T::T_IMAGE:
    case T::T_CHART:
    case T::T_SCRATCHCARD:
        return {"scale", "translate", "matrix"};
    default:
        break;
    }
    if (group == T::T_LINE)
        return noTransform;
    // Types 1537 to 1545, both ends included, follow the shape rule whatever group toolGroup
    // reports for them.
    if (group == T::T_SHAPE || (type >= 1537 && type <= 1545))
        return noTransformNoWidth;
    return {};
}

} // namespace

// The save object merely stores the pointer to this half-built object, so passing it here is fine.
// The zip, resolver and codec are not owned and must outlive the page visits; m_custom gets its
// writer later, at the start of each visit.
SmartFile_SavePage::SmartFile_SavePage(ZipFile *zip, SmartIriResolver *resolver, SvgCodec *codec)
    : m_zip(zip), m_resolver(resolver), m_codec(codec), m_saveObject(this)
{
    m_custom.resolver = resolver;
}

SmartFile_SavePage::~SmartFile_SavePage()
{
    // A visit empties this list after writing a page's objects, so what is left here are groups
    // that no visit has released yet.
    qDeleteAll(m_temporaryGroups);
}

QString SmartFile_SavePage::rewritten(QString text)
{
    // The replacements work on plain text, which holds because the stream writer escapes "<" in
    // texts and attribute values: a user's text reading "<group" arrives as "&lt;group" and stays
    // untouched.
    text.replace(QLatin1String("<group"), QLatin1String("<g class=\"group\""));
    text.replace(QLatin1String("</group>"), QLatin1String("</g>"));
    // Each break closes the current span and opens a bare one, so "a<tbreak/>b" becomes
    // "a</tspan><tspan>b". This relies on a tspan being open wherever a break or the end of a
    // textarea stands.
    text.replace(QLatin1String("<tbreak/>"), QLatin1String("</tspan><tspan>"));
    text.replace(QLatin1String("</textarea>"), QLatin1String("</tspan></text>"));
    // only size values lose their unit: a font family or a text ending in "pt" keeps it
    static const QRegularExpression sizes(QStringLiteral("(=\"-?[0-9.]+)pt\""));
    // The closing quote must follow the unit directly: x="-3.5pt" becomes x="-3.5", while "12pt
    // Arial" does not match and keeps its unit.
    text.replace(sizes, QStringLiteral("\\1\""));
    return text;
}

void SmartFile_SavePage::visit(BPage *page)
{
    // written as UTF-8 bytes, so that the declaration says so
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    // The helpers write through m_writer and the custom saver through its own pointer. Both must
    // name this writer, or the SMART attributes would miss the element the codec has just opened.
    m_writer = &writer;
    m_custom.writer = &writer;
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("svg"));
    writer.writeNamespace(svgNs, QStringLiteral("svg"));
    // pages with pictures and ink images name them through xlink
    writer.writeNamespace(xlinkNs, QStringLiteral("xlink"));
    const int sceneWidth = pageExtent(page->sceneWidth());
    // Both conditions must hold for a width other than 800. With the setting on, a scene 1200 wide
    // is written as 1200 and one 640 wide as 800; with it off, both are written as 800.
    const bool wide = Settings::instance()->scaleContentForSmart() && sceneWidth > 800;
    writer.writeAttribute(QStringLiteral("width"), QString::number(wide ? sceneWidth : 800));
    writer.writeAttribute(QStringLiteral("height"), QString::number(pageExtent(page->sceneHeight())));
    writer.writeAttribute(QStringLiteral("xml:id"), page->pageId());
    if (page->hasShade()) {
        // QRect::right() is left + width - 1, so it does not serve here: a shade at left 10 and
        // 100 wide has right() 109, but 110 is written.
        const QRect shade = page->shadeRect();
        writer.writeAttribute(QStringLiteral("shadetype"), QStringLiteral("14"));
        writer.writeAttribute(QStringLiteral("shadeleft"), QString::number(shade.left()));
        writer.writeAttribute(QStringLiteral("shadetop"), QString::number(shade.top()));
        // the reader takes the width as right minus left: the edges lie one past the last pixel
        writer.writeAttribute(QStringLiteral("shaderight"), QString::number(shade.left() + shade.width()));
        writer.writeAttribute(QStringLiteral("shadebottom"), QString::number(shade.top() + shade.height()));
    }
    // Writing this child closes the start tag of "svg", so attributes of the page itself have to
    // be written before this point.
    writer.writeTextElement(QStringLiteral("title"), page->pageTitle());
    // SVG paints in document order, so the background has to come before the foreground group to
    // lie beneath the objects.
    writeBackground(page);
    if (!page->objects().isEmpty()) {
        writer.writeStartElement(QStringLiteral("g"));
        writer.writeAttribute(QStringLiteral("class"), QStringLiteral("foreground"));
        writeTools(page);
        // The ids of table parts start at 0 on each page and run on through all tables of that
        // page.
        m_tableParts = 0;
        // With this set, members of a group come back through the save object, so a table or fancy
        // pen inside a group gets the same treatment as one directly on the page.
        m_codec->setGroupMemberWriter(&m_saveObject);
        forEachObject(page, m_saveObject);
        // The codec is shared and not owned, so it must not keep a pointer to a member of this
        // object once the page is done.
        m_codec->setGroupMemberWriter(nullptr);
        writer.writeEndElement();
        // Groups made from split lines are needed while the codec writes them and their members,
        // so they are released after the whole page has been walked.
        qDeleteAll(m_temporaryGroups);
        m_temporaryGroups.clear();
    }
    writer.writeEndElement(); // svg
    writer.writeEndDocument();
    m_writer = nullptr;
    // The first page becomes page0.svg. writeLink builds the same names from page numbers, so
    // pages have to be visited in document order. The counter also names the background folder and
    // therefore moves on only after writeBackground has run.
    const QString name = QStringLiteral("page%1.svg").arg(m_counter++);
    m_zip->addDataEntry(name, rewritten(QString::fromUtf8(bytes)).toUtf8());
    pages.append(name);
}

void SmartFile_SavePage::writeTools(BPage *page)
{
    for (const Action *action : page->eventControl().actions(EventControl::PageEnter)) {
        // An action is left out when its type has no entry in the tool table or when it carries no
        // position.
        const SmartTools::Tool *tool = SmartTools::forActionType(action->type());
        const auto *placed = dynamic_cast<const PositionAction *>(action);
        if (!tool || !placed)
            continue;
        // the reader takes the offset off again, so the tool opens where it was
        const QPoint point = placed->position() + tool->offset;
        // Attributes written after writeEmptyElement still belong to that element until the next
        // node starts. A ruler at (10, 20), with its offset of (350, 350), is written as pointx
        // 360 and pointy 370.
        m_writer->writeEmptyElement(QLatin1String(tool->element));
        m_writer->writeAttribute(QStringLiteral("pointx"), QString::number(point.x()));
        m_writer->writeAttribute(QStringLiteral("pointy"), QString::number(point.y()));
        m_writer->writeAttribute(QStringLiteral("visible"), QStringLiteral("1"));
    }
}

void SmartFile_SavePage::writeBackground(BPage *page)
{
    const PageBackground background = page->background();
    // Lays a rectangle over the whole page. A plain colour goes straight into "fill", while a
    // picture or gradient is named through "style", which refers to the paint defined just before
    // it.
    const auto writeRect = [&](const QString &attribute, const QString &value) {
        m_writer->writeEmptyElement(QStringLiteral("rect"));
        m_writer->writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        m_writer->writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        m_writer->writeAttribute(QStringLiteral("width"), QStringLiteral("100%"));
        m_writer->writeAttribute(QStringLiteral("height"), QStringLiteral("100%"));
        m_writer->writeAttribute(attribute, value);
    };
    // One background at most is written: a valid colour wins over a picture, and a picture over a
    // gradient. With none of them the page gets no rectangle.
    if (background.color.isValid()) {
        writeRect(QStringLiteral("fill"), background.color.name());
    } else if (!background.pixmap.isNull()) {
        // each page's picture is a file of its own; one shared name would give every page the last
        const QString folder = m_backgrounds.path() + QLatin1Char('/') + QString::number(m_counter);
        // The folder lies in a QTemporaryDir and disappears with this object, so whoever reads the
        // picture by its path has to do so while this object lives.
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/background.png");
        background.pixmap.save(path, "PNG");
        m_writer->writeStartElement(QStringLiteral("defs"));
        m_writer->writeAttribute(QStringLiteral("class"), QStringLiteral("st_brush"));
        m_writer->writeStartElement(QStringLiteral("pattern"));
        m_writer->writeAttribute(QStringLiteral("class"), QStringLiteral("st_texture"));
        m_writer->writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        m_writer->writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        m_writer->writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        m_writer->writeAttribute(QStringLiteral("width"), QString::number(background.pixmap.width()));
        m_writer->writeAttribute(QStringLiteral("height"), QString::number(background.pixmap.height()));
        BImage picture;
        picture.setPixmap(QPointF(0, 0), background.pixmap);
        picture.setSourcePath(path);
        // The null argument stands where page objects pass the custom saver: this picture is part
        // of the pattern and gets no lock, link or animation attributes.
        m_codec->writeObject(&picture, m_writer, QString(), nullptr, QStringList(), 1);
        m_writer->writeEndElement(); // pattern
        m_writer->writeEndElement(); // defs
        writeRect(QStringLiteral("style"), QStringLiteral("fill:url(#1)"));
    } else if (background.gradient.type() != QGradient::NoGradient) {
        m_writer->writeStartElement(QStringLiteral("defs"));
        m_writer->writeAttribute(QStringLiteral("class"), QStringLiteral("st_brush"));
        // The gradient may use the same id "1" as the picture's pattern, because a page goes
        // through one of these branches at most and so defines the id once.
        m_codec->writeGradient(&background.gradient, QStringLiteral("1"), m_writer);
        m_writer->writeEndElement();
        writeRect(QStringLiteral("style"), QStringLiteral("fill:url(#1)"));
    }
}

// Runs while the start tag of the object's element is still open, so everything here must write
// attributes and no child elements or text.
void SmartFile_SavePage::SmartFile_CustomSaving::visit(BObject *object)
{
    if (object->isLocked())
        writer->writeAttribute(QStringLiteral("locked"), QStringLiteral("30"));
    if (object->hasHyperlink())
        writeLink(object->hyperlink());
    writeAnimation(object->smartAnimation());
    writeMarkers(dynamic_cast<const BPath *>(object));
    const int group = T::toolGroup(object->objectType());
    const QGraphicsItem *item = object->graphicsItem();
    if ((group == T::T_PEN || group == T::T_SHAPE) && item) {
        // The written width is the pen width times the root mean square of the two scales. A pen
        // of 4 scaled by 2 both ways gives e of about 8, so stroke-width is 8 and
        // thicknessMultiplier 0.5, the factor that leads back to 4.
        const double w = object->pen().widthF();
        // the scale of the transform, the lengths of its unit vectors: a turn leaves it 1 (the
        // bounds of the turned unit square would thicken a turned outline on every save)
        const QTransform transform = item->transform();
        const double sx = std::hypot(transform.m11(), transform.m12());
        const double sy = std::hypot(transform.m21(), transform.m22());
        const double e = std::hypot(w / 1.41421 * sx, w / 1.41421 * sy);
        // A pen of width 0 or a transform that collapses everything gives e = 0; the multiplier is
        // then left out, as it would divide by zero, and stroke-width is written as 1.
        if (e > 0)
            writer->writeAttribute(QStringLiteral("thicknessMultiplier"), QString::number(w / e, 'g', 6));
        // Whole numbers are written, cut and not rounded: 2.7 becomes 2, and anything below 1 is
        // raised to 1 so that the outline does not vanish.
        writer->writeAttribute(QStringLiteral("stroke-width"), QString::number(e < 1 ? 1 : int(e)));
    }
}

void SmartFile_SavePage::SmartFile_CustomSaving::writeLink(const QString &link)
{
    // A file of this computer goes into the package, a sound as the object's sound and anything
    // else as an attachment, so that the link opens on any computer the file is taken to.
    const QUrl url(link);
    const QString local = url.isLocalFile() ? url.toLocalFile() : QString();
    // Without a resolver, or when the file no longer exists, nothing can be packed, and the link
    // falls through to the general form at the end.
    if (resolver && !local.isEmpty() && QFileInfo(local).isFile()) {
        static const QStringList sounds{"wav", "mp3", "wma", "ogg", "oga", "m4a", "aac", "flac"};
        // The ending is compared in lower case, so "Song.MP3" counts as a sound.
        if (sounds.contains(QFileInfo(local).suffix().toLower())) {
            writer->writeAttribute(QStringLiteral("soundtoken"),
                                   QStringLiteral("sounds/") +
                                       resolver->entryFor(QStringLiteral("sounds"), local));
        } else {
            writer->writeAttribute(QStringLiteral("shortcut"),
                                   QStringLiteral("file://attachments/") +
                                       resolver->entryFor(QStringLiteral("attachments"), local));
        }
        return;
    }
    // a link to a page names the page's file, as SMART files link pages
    static const QRegularExpression pageIndex(QStringLiteral("^pidx://(\\d+)$"));
    const QRegularExpressionMatch page = pageIndex.match(link);
    if (page.hasMatch()) {
        writer->writeAttribute(QStringLiteral("shortcut"),
                               QStringLiteral("page://page%1.svg").arg(page.captured(1).toInt()));
        return;
    }
    writer->writeAttribute(QStringLiteral("shortcut"),
                           QString(link).replace(QLatin1String("///"), QLatin1String("//")));
}

void SmartFile_SavePage::SmartFile_CustomSaving::writeMarkers(const BPath *path)
{
    if (!path)
        return;
    // the ends a SMART line was read with go back under their names
    const auto write = [&](int key, const QString &attribute) {
        const QPainterPath marker = path->endMarker(key);
        if (marker.isEmpty())
            return;
        // The name is found by comparing the outline with the known shapes. A marker that equals
        // none of them yields an empty name and gets no attribute.
        const QString name = SmartFile::smartMarkerShapes().key(marker);
        if (!name.isEmpty())
            writer->writeAttribute(attribute, QStringLiteral("url(#%1)").arg(name));
    };
    write(0, QStringLiteral("marker-start"));
    write(2, QStringLiteral("marker-end"));
}

void SmartFile_SavePage::SmartFile_CustomSaving::writeAnimation(const BSmartAnimation *animation)
{
    // a random spin has no code in SMART files
    if (!animation || animation->type() == BSmartAnimation::NoType ||
        animation->type() == BSmartAnimation::Random)
        return;
    // Type, speed and trigger are written for each animation that gets this far, while direction
    // and repeat appear only when set. The code for a direction depends on the animation type too,
    // so both are passed.
    writer->writeAttribute(QStringLiteral("animationType"), smartTypeToCode(animation->type()));
    writer->writeAttribute(QStringLiteral("animationSpeed"), smartSpeedToCode(animation->speed()));
    if (animation->direction() != BSmartAnimation::NoDirection)
        writer->writeAttribute(QStringLiteral("animationOptions"),
                               smartDirectionToCode(animation->direction(), animation->type()));
    writer->writeAttribute(QStringLiteral("animationOccurs"), smartTriggerToCode(animation->trigger()));
    if (animation->repeat() != BSmartAnimation::None)
        writer->writeAttribute(QStringLiteral("animationRepeats"), smartRepeatToCode(animation->repeat()));
}

BGroup *SmartFile_SavePage::SmartFile_SaveObject::splitLine(BPath *line)
{
    auto *group = new BGroup;
    // The pieces go into a new group without a transform of its own, so each takes over the line's
    // full scene transform, including that of any parent, to stay in its place on the page.
    const QTransform transform = line->sceneTransform();
    for (BPath *piece : line->splitIntoStrokes()) {
        piece->setTransform(transform);
        group->addObject(piece);
    }
    // The caller gets a bare pointer; the list owns the group and keeps it alive until the page's
    // objects are written.
    m_owner->m_temporaryGroups.append(group);
    return group;
}

void SmartFile_SavePage::SmartFile_SaveObject::visit(BObject *object)
{
    auto *path = dynamic_cast<BPath *>(object);
    if (path && T::toolGroup(object->objectType()) == T::T_LINE && path->hasSeveralSubpaths())
        object = splitLine(path);
    // Read after a line may have been swapped for its group, so that the switch and the skip list
    // follow what is really written.
    const int type = object->objectType();
    switch (type) {
    case T::T_PEN_TEXTURE:
    case T::T_PEN_FANCY:
    case T::T_PEN_MAGIC:
        // These pens write their complete element themselves, so they return without reaching the
        // codec's writeObject below.
        if (auto *stroke = dynamic_cast<BPath *>(object))
            writeFancyPen(stroke);
        return;
    case T::T_IMAGE:
        // Gives the picture a file first, then breaks to the common write below, which needs the
        // source path in place.
        if (auto *image = dynamic_cast<BImage *>(object))
            writePicture(image);
        break;
    case T::T_TABLE:
        if (auto *table = dynamic_cast<Table *>(object))
            writeTable(table);
        return;
    case T::T_CHART:
    case T::T_SCRATCHCARD:
        writeRendered(object);
        return;
    default:
        break;
    }
    m_owner->m_codec->writeObject(object, m_owner->m_writer, QString(), &m_owner->m_custom, skippedFor(type),
                                  2);
}

namespace {

// An item with its children, as the scene would paint them.
void paintItem(QPainter &painter, QGraphicsItem *item)
{
    // Expects the painter to be in the item's own coordinates already. An invisible item ends the
    // walk here, so its children are not painted either.
    if (!item->isVisible())
        return;
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    painter.save();
    painter.setOpacity(painter.opacity() * item->opacity());
    item->paint(&painter, &option, nullptr);
    painter.restore();
    QList<QGraphicsItem *> children = item->childItems();
    // The sort is stable, so children with equal z values keep the order childItems gave them.
    std::stable_sort(children.begin(), children.end(), [](const QGraphicsItem *a, const QGraphicsItem *b) {
        return a->zValue() < b->zValue();
    });
    for (QGraphicsItem *child : children) {
        painter.save();
        // Qt applies the leftmost matrix first: the child's transform, then its position, then the
        // parent's. With a scale of 2 and a position of (10, 0), the point (5, 0) lands on (20,
        // 0); with the first two swapped it would land on (30, 0).
        painter.setTransform(child->transform() *
                             QTransform::fromTranslate(child->pos().x(), child->pos().y()) *
                             painter.transform());
        paintItem(painter, child);
        painter.restore();
    }
}

} // namespace

void SmartFile_SavePage::SmartFile_SaveObject::writeRendered(BObject *object)
{
    // SMART has no charts or scratch cards of this kind: they go as the picture they show
    QGraphicsItem *item = object->graphicsItem();
    const QRectF bounds = item ? item->boundingRect() : QRectF();
    // Each side is capped without scaling: bounds of 5000 by 300 give a picture of 4096 by 300,
    // showing the left part.
    const QSize size = bounds.size().toSize().boundedTo(QSize(4096, 4096));
    if (!item || size.isEmpty())
        return;
    QPixmap picture(size);
    // A new pixmap has undefined content, so it is cleared before anything is painted on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Moves the corner of the bounds to the picture's origin; an item whose bounds start at (-5,
    // -5) would otherwise lose its edge.
    painter.translate(-bounds.topLeft());
    paintItem(painter, item);
    // Painting has to end before the pixmap is handed on, since it must not be copied while a
    // painter is active on it.
    painter.end();
    BImage image;
    image.setPixmap(QPointF(0, 0), picture);
    // Undoes the shift made for painting, then applies the item's transform, which paintItem
    // leaves out for the outermost item. Thus the picture lands where the object stood.
    image.setTransform(QTransform::fromTranslate(bounds.x(), bounds.y()) * item->transform());
    image.setOpacity(item->opacity());
    image.setLocked(object->isLocked());
    image.setHyperlink(object->hyperlink());
    writePicture(&image);
    m_owner->m_codec->writeObject(&image, m_owner->m_writer, QString(), &m_owner->m_custom,
                                  skippedFor(T::T_IMAGE), 2);
}

void SmartFile_SavePage::SmartFile_SaveObject::writePicture(BImage *image)
{
    const QString source = image->fileSource();
    if (!source.isEmpty() && QFileInfo(source).isFile())
        return;
    // a picture without its file is stored from memory
    // the id may come from a file read earlier: only its plain characters name a file
    QString name = image->objectId();
    // An id such as "a/b:1" becomes "a_b_1"; left alone, the slash would point into another
    // folder.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    // the picture's own bytes when it has them, not decoded for it
    const QString path = image->writePictureFile(Settings::instance()->tempPath() + QLatin1Char('/') + name);
    // An empty result leaves the image's source path as it was.
    if (!path.isEmpty())
        image->setSourcePath(path);
}

void SmartFile_SavePage::SmartFile_SaveObject::writeFancyPen(BPath *stroke)
{
    QXmlStreamWriter *writer = m_owner->m_writer;
    const bool magic = stroke->objectType() == T::T_PEN_MAGIC;
    const QString penType = magic ? QStringLiteral("3") : QStringLiteral("2");
    writer->writeStartElement(QStringLiteral("g"));
    writer->writeAttribute(QStringLiteral("class"), QStringLiteral("fancypen"));
    writer->writeAttribute(QStringLiteral("pentype"), penType);
    writer->writeAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
    const double w = stroke->pen().widthF();
    double width = w;
    // The points are mapped through the item's transform here, which is why the transform terms
    // are skipped below. The stroke must have a graphics item, as it is used without a check.
    QPainterPath path = stroke->graphicsItem()->transform().map(stroke->path());
    if (magic) {
        // The pattern's width counts as a percentage of the pen width: a pattern 50 wide with a
        // pen of 20 gives 10. The result is at least 1, so the scaled picture further down cannot
        // become empty.
        width = qMax(1.0, stroke->pattern().width() * w / 100);
        const double length = path.length();
        // The step is the share of the path that one texture width covers: 20 on a path of 80
        // gives 0.25, so samples lie at 0, 0.25, 0.5 and 0.75. A path of no length or an empty
        // texture gives 0, and the path stays unsampled.
        const double step = length > 0 ? stroke->texturePixmap().width() / length : 0;
        if (step > 0) {
            QPainterPath sampled;
            sampled.moveTo(path.pointAtPercent(0));
            // at most a few thousand samples, however short the stamp
            for (double at = step; at < 1 && sampled.elementCount() < 4096; at += step)
                sampled.lineTo(path.pointAtPercent(at));
            path = sampled;
        }
    }
    writer->writeAttribute(QStringLiteral("stroke-width"), QString::number(width, 'g', 6));
    // Width and transform are left out because both are already written in their own way: the
    // width just above, the transform inside the points.
    m_owner->m_codec->writeElementAttributes(QString(), stroke, writer,
                                             {"stroke-width", "matrix", "translate", "scale", "rotate"}, 2);
    QString points;
    Svg::pathToPointsText(path, points);
    writer->writeAttribute(QStringLiteral("points"), points);

    const QPixmap pattern = stroke->pattern();
    // Without a pattern, each ink becomes a "penink" group numbered in list order; with one, a
    // single "penink" of order 0 holds the pattern and the inks are not written.
    if (pattern.isNull()) {
        const QList<InkStyle> inks = stroke->penInks();
        for (int i = 0; i < inks.size(); ++i) {
            const InkStyle &ink = inks.at(i);
            writer->writeStartElement(QStringLiteral("g"));
            writer->writeAttribute(QStringLiteral("class"), QStringLiteral("penink"));
            writer->writeAttribute(QStringLiteral("order"), QString::number(i));
            const QImage texture = ink.pen().brush().textureImage();
            if (ink.isImageInk()) {
                // an image ink stands in a group of class "imageink", which the reader takes as one
                writer->writeAttribute(QStringLiteral("inkstyle"), penType);
                writer->writeAttribute(QStringLiteral("tiled_size"), QString::number(ink.pixmap().width()));
                writer->writeStartElement(QStringLiteral("g"));
                writer->writeAttribute(QStringLiteral("class"), QStringLiteral("imageink"));
                writer->writeAttribute(QStringLiteral("anno_num"), QStringLiteral("0"));
                Svg::writeImageData(ink.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), writer);
                writer->writeEndElement();
            } else if (!texture.isNull()) {
                // a pen painting with a picture: the picture right in the pen ink
                writer->writeAttribute(QStringLiteral("inkstyle"), penType);
                writer->writeAttribute(QStringLiteral("tiled_size"), QString::number(texture.width()));
                Svg::writeImageData(texture.convertToFormat(QImage::Format_ARGB32), writer);
            } else {
                writer->writeAttribute(QStringLiteral("inkstyle"), QStringLiteral("1"));
                writer->writeStartElement(QStringLiteral("polyline"));
                // An empty object carries the ink's pen to the codec's stroke writer. The width is
                // skipped there because a difference is written instead: an ink of 14 in a stroke
                // of 10 gives 4, one of 6 gives -4.
                BEmptyObject penOnly;
                penOnly.setPen(ink.pen());
                m_owner->m_codec->writeStrokeAttributes(&penOnly, writer, {"stroke-width"});
                // an ink's width counts from the stroke's, as the reader takes it
                writer->writeAttribute(QStringLiteral("stroke-width"),
                                       QString::number(qRound(ink.pen().widthF() - w)));
                writer->writeEndElement();
            }
            writer->writeEndElement();
        }
    } else {
        QImage picture = pattern.toImage().convertToFormat(QImage::Format_ARGB32);
        // The picture is scaled to a square of the stroke's width in whole pixels, so 7.8 gives 7
        // by 7, while tiled_size below still states the pattern's own width.
        if (magic)
            picture = picture.scaled(int(width), int(width), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        writer->writeStartElement(QStringLiteral("g"));
        writer->writeAttribute(QStringLiteral("class"), QStringLiteral("penink"));
        writer->writeAttribute(QStringLiteral("order"), QStringLiteral("0"));
        writer->writeAttribute(QStringLiteral("inkstyle"), penType);
        writer->writeAttribute(QStringLiteral("tiled_size"), QString::number(pattern.width()));
        writer->writeStartElement(QStringLiteral("g"));
        writer->writeAttribute(QStringLiteral("class"), QStringLiteral("imageink"));
        writer->writeAttribute(QStringLiteral("anno_num"), QStringLiteral("0"));
        Svg::writeImageData(picture, writer);
        writer->writeEndElement();
        writer->writeEndElement();
    }
    writer->writeEndElement(); // fancypen
}
