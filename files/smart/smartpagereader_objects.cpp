// The objects of a SMART page: what the SVG codec builds, with SMART's groups, links, locks,
// line markers, text paragraphs, ink strokes and file links around it.
#include "files/smart/smartpagereader.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/btext.h"
#include "document/eventcontrol.h"
#include "document/inkstyle.h"
#include "document/picturebounds.h"
#include "document/smartanimationcodes.h"
#include "document/toolselection.h"
#include "files/smart/smartfile.h"
#include "files/smart/smartiriresolver.h"
#include "files/smart/smarttools.h"
#include "files/svg/svgattributes.h"
#include "files/svg/svgcodec.h"

#include <QDebug>
#include <QFileInfo>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QUrl>

namespace {

// Gives 0 for missing, unreadable or infinite numbers, so the positions and sizes computed from it
// stay finite.
double decimal(const QXmlStreamAttributes &attributes, const char *name)
{
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    return ok && qIsFinite(value) ? value : 0;
}

// Takes the link by value because replace() changes the string in place. Links without
// "firstPage();" come back unchanged.
QString firstPageLink(QString link)
{
    return link.replace(QLatin1String("firstPage();"), QLatin1String("pidx://1"));
}

} // namespace

// Callers take an empty result to mean that the package has no such file, and each of them has its
// own way to go on.
QString SmartPageReader::resolve(const QString &reference) const
{
    return SmartIriResolver(m_file->zip()).resolve(reference, QString());
}

QString SmartPageReader::resolvedLink(const QString &link) const
{
    if (!link.startsWith(QLatin1String("file://")))
        return link;
    // a link opens only when clicked: one to a file outside the package stays as it was
    const QString reference = link.mid(7);
    const QString extracted = resolve(reference);
    return extracted.isEmpty() ? QStringLiteral("file:///") + reference
                               : QUrl::fromLocalFile(extracted).toString();
}

// Goes on from the foreground's start tag, where readBackground() stopped. The first readNext()
// steps past that tag, so the foreground never gets a group entry. After a parse error the objects
// read so far stay on the page.
void SmartPageReader::readObjects()
{
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        if (m_reader.hasError()) {
            qDebug("SMARTFile: %s", m_reader.errorString().toLocal8Bit().constData());
            return;
        }
        readObjectToken();
    }
}

// Handles one token in a fixed order: SMART's group bookkeeping, then the codec, which makes or
// finishes the object, then the attributes the codec does not cover. Pen strokes, tables and file
// links are built by their own readers and skip the last two steps.
void SmartPageReader::readObjectToken()
{
    const QStringRef name = m_reader.name();
    const QXmlStreamAttributes attributes = m_reader.attributes();
    if (m_reader.isStartElement() && name == QLatin1String("g")) {
        const QStringRef kind = attributes.value(QStringLiteral("class"));
        if (kind == QLatin1String("fancypen")) {
            // readFancyPen() reads through the group's end tag, so no group entry is pushed here:
            // no end would come to take it off again. The same holds for tables.
            m_current = readFancyPen();
            m_codec->addToOpenGroup(m_current);
            return;
        }
        if (kind == QLatin1String("table")) {
            m_current = readTable();
            m_codec->addToOpenGroup(m_current);
            return;
        }
        startGroupEntry();
    } else if (m_reader.isEndElement() && name == QLatin1String("g")) {
        if (!endGroupEntry())
            return;
    } else if (m_reader.isStartElement() && name == QLatin1String("flash")) {
        // A link that could not be made leaves the current object as it was.
        if (BObject *link = readFileLink()) {
            m_current = link;
            m_codec->addToOpenGroup(link);
        }
        return;
    }

    const bool groupEnd = m_reader.isEndElement() && name == QLatin1String("g");
    m_codec->readToken(m_reader, nullptr, m_page, m_current, m_text);
    // endGroupEntry() raises this flag before the codec has seen the end tag. The lock is set only
    // now, when the codec has handled that tag.
    if (m_pendingLock && m_current) {
        m_current->setLocked(true);
        m_pendingLock = false;
    }
    // Without an object only a group's start and the tool elements are passed on. A tool is placed
    // on the page through its events and needs no object.
    if (!m_current) {
        // a group's own effect is kept for the group made at its end, even with nothing read before it
        if (SmartTools::forElement(name.toString()) ||
            (m_reader.isStartElement() && name == QLatin1String("g")))
            attributePass(nullptr);
        else if (name != QLatin1String("g"))
            qDebug() << "Error - read object is null";
        return;
    }
    // The shortcut stood on the group's start tag, but the group is made at its end, so the link
    // waits in m_pendingLink until here.
    if (groupEnd && !m_pendingLink.isEmpty()) {
        m_current->setHyperlink(resolvedLink(m_pendingLink));
        m_pendingLink.clear();
    }
    attributePass(m_current);
    // Groups are left out because their lock travels through the group entry. At a group's start
    // the current object is still the one read before it.
    if (m_reader.isStartElement() && name != QLatin1String("g") &&
        attributes.value(QStringLiteral("locked")) == QLatin1String("30"))
        m_current->setLocked(true);
}

// Each group start pushes an entry and raises the depth, whatever its class. Only the classes
// below are announced to the codec as groups, and their depths are remembered so that the matching
// end can be announced too.
void SmartPageReader::startGroupEntry()
{
    const QXmlStreamAttributes attributes = m_reader.attributes();
    GroupEntry entry;
    if (attributes.hasAttribute(QStringLiteral("shortcut")))
        entry.shortcut = firstPageLink(attributes.value(QStringLiteral("shortcut")).toString());
    entry.locked = attributes.value(QStringLiteral("locked")) == QLatin1String("30");
    m_groupStack.append(entry);
    ++m_depth;
    const QStringRef kind = attributes.value(QStringLiteral("class"));
    if (kind == QLatin1String("group") || kind == QLatin1String("textshape") ||
        kind == QLatin1String("metafile")) {
        m_codec->setNextElementName(QStringLiteral("group"));
        m_groupDepths.append(m_depth);
    }
}

// Prepares a group's end before the codec sees it. The entry stays on the stack, because
// attributePass() still needs its animation once the group exists, and takes it off there.
bool SmartPageReader::endGroupEntry()
{
    if (m_depth == 0)
        return false; // the foreground's end; its start was read with the background
    // Compared before the depth goes down, since the start was recorded after it went up. With a
    // plain g at depth 1 around a group at depth 2, the list holds 2: the inner end matches and
    // the outer one does not.
    if (!m_groupDepths.isEmpty() && m_groupDepths.last() == m_depth) {
        m_codec->setNextElementName(QStringLiteral("group"));
        m_groupDepths.removeLast();
    }
    --m_depth;
    if (m_groupStack.isEmpty()) {
        qWarning() << "Warning: group properties is empty";
        return false;
    }
    // Assigned even when empty, so a link left from an earlier group cannot reach this one.
    m_pendingLink = m_groupStack.last().shortcut;
    if (m_groupStack.last().locked)
        m_pendingLock = true;
    return true;
}

// Applies what the current tag says beyond plain SVG. The object may be null, so each use of it is
// guarded, while group effects, text spans and tools work without one.
void SmartPageReader::attributePass(BObject *object)
{
    const QXmlStreamAttributes attributes = m_reader.attributes();
    const QStringRef name = m_reader.name();
    if (m_reader.isStartElement()) {
        if (attributes.hasAttribute(QStringLiteral("animationType")))
            readAnimation(object);
        // Leaves early, so that links and markers are not looked for on a span.
        if (name == QLatin1String("tspan")) {
            readTextSpan(true);
            return;
        }
        if (name == QLatin1String("text")) {
            if (auto *text = dynamic_cast<BText *>(object)) {
                text->setWidth(float(decimal(attributes, "editwidth")));
                text->setHeight(float(decimal(attributes, "editheight")));
            }
        }
        const bool sound = attributes.hasAttribute(QStringLiteral("soundtoken"));
        if (object &&
            (sound || (attributes.hasAttribute(QStringLiteral("shortcut")) && name != QLatin1String("g")))) {
            QString link = firstPageLink(
                attributes.value(sound ? QStringLiteral("soundtoken") : QStringLiteral("shortcut"))
                    .toString());
            // a sound token is a package entry; one already written as a file link is resolved once
            if (sound && !link.startsWith(QLatin1String("file://")))
                link = QStringLiteral("file://") + link;
            object->setHyperlink(resolvedLink(link));
        }
        auto *path = dynamic_cast<BPath *>(object);
        // The element's name is checked as well as the object's type, because the object is the
        // current one and need not come from this element.
        if (path && Svg::svgShapeElements().contains(name.toString())) {
            const auto marker = [&](const char *attribute, int key) {
                if (attributes.hasAttribute(QLatin1String(attribute)))
                    path->insertKeyedPath(key, SmartFile::smartMarkerShapes().value(SmartFile::markerName(
                                                   attributes.value(QLatin1String(attribute)).toString())));
            };
            marker("marker-start", 0);
            marker("marker-end", 2);
        }
        readToolPlacement(name);
    } else if (m_reader.isEndElement()) {
        if (name == QLatin1String("tspan")) {
            readTextSpan(false);
        } else if ((name == QLatin1String("group") || name == QLatin1String("g")) &&
                   !m_groupStack.isEmpty()) {
            // Takes off the entry that startGroupEntry() pushed. By now the codec has handled the
            // end tag, so the kept effect can go to the group.
            const GroupEntry entry = m_groupStack.takeLast();
            if (entry.animation && object)
                object->setSmartAnimation(entry.animation);
        }
    }
}

// Decodes the effect's codes and sets them on the object, or on the open group's entry when the
// tag is a group's. The type is decoded first because the meaning of the direction depends on it.
void SmartPageReader::readAnimation(BObject *object)
{
    const QXmlStreamAttributes attributes = m_reader.attributes();
    const BSmartAnimation::Type type =
        smartTypeFromCode(attributes.value(QStringLiteral("animationType")).toString());
    const int direction =
        smartDirectionFromCode(attributes.value(QStringLiteral("animationOptions")).toString(), type);
    const int speed = smartSpeedFromCode(attributes.value(QStringLiteral("animationSpeed")).toString());
    const int repeat = smartRepeatFromCode(attributes.value(QStringLiteral("animationRepeats")).toString());
    const int trigger = smartTriggerFromCode(attributes.value(QStringLiteral("animationOccurs")).toString());
    const QStringRef name = m_reader.name();
    if (name == QLatin1String("group") || name == QLatin1String("g")) {
        // the group is made at its end; its entry keeps the effect until then
        if (m_groupStack.isEmpty())
            return;
        GroupEntry &entry = m_groupStack.last();
        delete entry.animation;
        entry.animation = new BSmartAnimation;
        entry.animation->setParameters(type, direction, speed, repeat, trigger);
        // Without this return the group's effect would also land on the object that was current
        // before the group began.
        return;
    }
    if (!object)
        return;
    object->ensureSmartAnimation();
    if (BSmartAnimation *animation = object->smartAnimation())
        animation->setParameters(type, direction, speed, repeat, trigger);
}

// Works on m_text, the HTML that the codec gathers for the current text. Each outermost tspan
// becomes one paragraph, and nested ones only count up and down.
void SmartPageReader::readTextSpan(bool start)
{
    if (start) {
        ++m_tspanDepth;
        const QXmlStreamAttributes attributes = m_reader.attributes();
        if (attributes.hasAttribute(QStringLiteral("justification"))) {
            const QString align =
                Svg::svgToCssName(attributes.value(QStringLiteral("justification")).toString());
            // Slips the alignment in right after the last "<p ", so "<p style=..." becomes "<p
            // align=center style=...". Without an open paragraph the justification is dropped.
            const int at = m_text.lastIndexOf(QLatin1String("<p "));
            if (at >= 0)
                m_text.insert(at + 3, QStringLiteral("align=") + align + QLatin1Char(' '));
        }
        return;
    }
    // With two nested spans the first end brings the count from 2 to 1 and returns. Only the
    // second end closes the paragraph.
    if (--m_tspanDepth > 0)
        return;
    // An end without a start would leave the count at -1 and upset the spans that follow.
    m_tspanDepth = 0;
    // If the last span has nothing between its tags, the line is empty, and a break is added so
    // that the paragraph still has a line to show.
    const int span = m_text.lastIndexOf(QLatin1String("<span"));
    if (span >= 0) {
        const int close = m_text.indexOf(QLatin1Char('>'), span);
        if (close >= 0 && m_text.midRef(close + 1).startsWith(QLatin1String("</span>")))
            m_text += QLatin1String("<br />");
    }
    // Closes this paragraph and opens the next one in advance, ready for the following span.
    m_text += QStringLiteral("</p><p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
                             "margin-right:0px; text-indent:0px; white-space:pre-wrap;\">");
}

// Called for start tags of many kinds and returns at once unless the name is a tool's. The tool is
// not drawn as an object: it is shown when the page is entered and hidden when it is left.
void SmartPageReader::readToolPlacement(const QStringRef &name)
{
    const SmartTools::Tool *tool = SmartTools::forElement(name.toString());
    if (!tool)
        return;
    const QXmlStreamAttributes attributes = m_reader.attributes();
    // The limits apply before rounding, because a double beyond the range of int has no defined
    // conversion.
    const QPoint centre(qRound(qBound(-1e6, decimal(attributes, "pointx"), 1e6)),
                        qRound(qBound(-1e6, decimal(attributes, "pointy"), 1e6)));
    // The file gives the tool's centre and the action wants it less the tool's offset: centre
    // (400, 300) with offset (100, 50) gives (300, 250).
    m_page->eventControl().addAction(SmartTools::showAction(*tool, centre - tool->offset),
                                     EventControl::PageEnter);
    m_page->eventControl().addAction(SmartTools::hideAction(*tool), EventControl::PageExit);
}

// Called on the group's start tag and reads through its end. The stroke is already on the page
// when it is returned, and the caller only adds it to the open group.
BObject *SmartPageReader::readFancyPen()
{
    QVector<QPointF> points;
    Svg::putPointsFromString(points, m_reader.attributes().value(QStringLiteral("points")).toString(),
                             QStringLiteral(" "), QStringLiteral(","));
    auto *stroke = new BPath(ToolSelection::T_PEN_FANCY);
    const QString id = m_codec->freshObjectId(m_reader.attributes().value(QStringLiteral("id")).toString(),
                                              m_file->document());
    if (!id.isEmpty())
        stroke->setObjectId(id);
    stroke->setPolyline(points.toList());
    stroke->setMadeAtOnce();
    stroke->finishDrawing();
    m_page->addObject(stroke);
    // the stroke is drawn by its inks: its "stroke" of none leaves its pen as it is
    const Qt::PenStyle penStyle = stroke->pen().style();
    m_codec->readPresentationAttributes(stroke, m_reader);
    stroke->setPenStyle(penStyle);
    // Read after the presentation attributes, which may set it. Every ink below takes its size
    // from this width.
    const double width = stroke->pen().widthF();
    QString inkClass;
    // Starts at 1 for the stroke's own group, so the loop ends at that group's end tag and not at
    // the end of an ink's group inside it.
    int depth = 1;
    while (!m_reader.atEnd() && depth > 0) {
        m_reader.readNext();
        if (m_reader.hasError())
            break;
        const QStringRef name = m_reader.name();
        if (m_reader.isEndElement() && name == QLatin1String("g")) {
            --depth;
            continue;
        }
        if (!m_reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = m_reader.attributes();
        if (name == QLatin1String("g")) {
            inkClass = attributes.value(QStringLiteral("class")).toString();
            if (inkClass == QLatin1String("metafile"))
                addMetafileInk(stroke, width); // reads the group through its end
            else
                ++depth;
        } else if (name == QLatin1String("path")) {
            addPathInk(stroke, width);
        } else if (name == QLatin1String("polyline")) {
            // The attributes go to a throwaway object, so that the stroke's own pen is not changed
            // by its ink.
            BEmptyObject style;
            m_codec->readPresentationAttributes(&style, m_reader);
            QPen pen = style.pen();
            // The ink's width is relative to the stroke's: a stroke of 20 with an ink of "-4"
            // gives 16, and an ink without a width gives 20.
            pen.setWidthF(width + attributes.value(QStringLiteral("stroke-width")).toInt());
            stroke->addPenInk(InkStyle(pen));
        } else if (name == QLatin1String("image")) {
            // The picture is embedded in the attribute. Its first 13 characters are dropped and
            // the rest is decoded as base64, so resolve() is not involved.
            const QImage image =
                PictureBounds::fromData(
                    QByteArray::fromBase64(
                        attributes.value(QStringLiteral("xlink:href")).toString().mid(13).toLatin1()))
                    .image;
            if (image.isNull())
                continue;
            // At least 1, because scaling to a side of 0 would give a null image.
            const int side = qMax(1, int(width));
            if (inkClass == QLatin1String("imageink")) {
                stroke->addPenInk(InkStyle(QPixmap::fromImage(
                    image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation))));
            } else if (inkClass == QLatin1String("penink")) {
                // Starts from a copy of the stroke's pen, so the cap and join stay the same and
                // the image becomes the texture the line is drawn with.
                QPen pen = stroke->pen();
                pen.setBrush(QBrush(image));
                pen.setWidthF(width - 4);
                stroke->addPenInk(InkStyle(pen));
            }
        }
    }
    return stroke;
}

namespace {

// An ink picture is a square as wide as the stroke's pen, at most a size a screen can show.
QPixmap inkPicture(double width)
{
    const int side = qBound(1, int(width), 1024);
    QPixmap picture(side, side);
    // A new pixmap has undefined content, and parts the ink does not cover must stay see-through.
    picture.fill(Qt::transparent);
    return picture;
}

// Paints an item straight into a picture, without a view. The painter's state is saved and
// restored, so the transform of one object does not carry over to the next when several share a
// picture.
void paintObject(QPainter &painter, BObject *object)
{
    QGraphicsItem *item = object ? object->graphicsItem() : nullptr;
    if (!item)
        return;
    painter.save();
    painter.setTransform(item->sceneTransform(), true);
    QStyleOptionGraphicsItem option;
    // Set by hand because there is no view to fill it in, and an item may use it to decide what to
    // draw.
    option.exposedRect = item->boundingRect();
    item->paint(&painter, &option, nullptr);
    painter.restore();
}

} // namespace

// Turns a single path element into a picture ink. The object is painted where its own coordinates
// put it, so what lies outside the square is cut off.
void SmartPageReader::addPathInk(BPath *stroke, double width)
{
    // the ink's own codec: what it reads stays on a page of its own
    SvgCodec codec;
    BDocument scratch(BDocument::Board);
    BPage *page = scratch.page(0);
    BObject *object = nullptr;
    QString text;
    codec.readToken(m_reader, &scratch, page, object, text);
    QPixmap picture = inkPicture(width);
    QPainter painter(&picture);
    paintObject(painter, object);
    // The picture is finished before it is copied into the ink, and before the scratch document
    // with the painted object goes away.
    painter.end();
    stroke->addPenInk(InkStyle(picture));
}

// The sub-document owns its objects and lives until this method returns, so they can be painted
// here. A group that yields no page still adds an ink, a fully transparent one.
void SmartPageReader::addMetafileInk(BPath *stroke, double width)
{
    SvgCodec codec;
    std::unique_ptr<BDocument> drawing(codec.readSubDocument(m_reader));
    QPixmap picture = inkPicture(width);
    QPainter painter(&picture);
    if (drawing && drawing->pageCount() > 0) {
        for (BObject *object : drawing->page(0)->objects(true))
            paintObject(painter, object);
    }
    painter.end();
    stroke->addPenInk(InkStyle(picture));
}

// Shows a linked file as an icon with its name below, grouped so that one link covers both. Gives
// null when no group could be made.
BObject *SmartPageReader::readFileLink()
{
    const QXmlStreamAttributes attributes = m_reader.attributes();
    const QPointF position(decimal(attributes, "x"), decimal(attributes, "y"));
    const QString reference = attributes.value(QStringLiteral("xlink:href")).toString();
    const QString extracted = resolve(reference);
    QString file = extracted.isEmpty() ? reference : QUrl::fromLocalFile(extracted).toString();
    if (!file.startsWith(QLatin1String("file://")))
        file = QStringLiteral("file:///") + file;
    const QRectF rect(position, QSizeF(128, 128));
    BObjectList members;
    const QString suffix = QFileInfo(file).suffix();
    if (BObject *icon = m_page->addImage(rect, Settings::instance()->fileFormatIcon(suffix), QString()))
        members.append(icon);
    // The text starts right under the 128 unit icon: an icon at y 20 puts the name at y 148.
    BObject *name = m_page->addText(rect.translated(0, 128), QString(), QString());
    if (auto *text = dynamic_cast<BText *>(name))
        text->setPlainText(QFileInfo(file).fileName());
    members.append(name);
    BGroup *group = m_page->groupObjects(members);
    if (group)
        group->setHyperlink(file);
    return group;
}
