/*
 * Turns a stream of SVG tokens into pages and objects, one readToken call per token, with the
 * caller's page, object and text buffer carried along by reference. A token without a foreign
 * prefix is recorded for reuse, dropped if its subtree draws nothing, and otherwise passed to the
 * foreign-object, text or element handlers. A shape is made on the current page, linked, styled
 * from the innermost entry of m_gStyleStack and added to the innermost open "group". A "g" only
 * passes on style and transform, while a "group" collects members and becomes an object at its
 * end. This state lives between calls, so tokens must come in document order, ends as well as
 * starts.
 */
#include "files/svg/svgcodec.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "files/svg/applytextstyles.h"
#include "files/svg/iriresolver.h"
#include "files/svg/svgattributes.h"

#include <QDebug>
#include <QFileInfo>
#include <QGradient>
#include <QGraphicsItem>
#include <QUrl>
#include <QXmlStreamReader>

// The text style visitor is given the address of m_textStyles, so that map must be constructed
// before it and must not be replaced by another object. The group member writer is only borrowed:
// the destructor leaves it alone.
SvgCodec::SvgCodec(IriResolver *resolver, BObjectAction *groupMemberWriter)
    : m_textStyleVisitor(new ApplyTextStyles(&m_textStyles)),
      m_resolver(resolver ? resolver : new IriResolver), m_groupMemberWriter(groupMemberWriter)
{
    // The tables are built by the first codec and only read afterwards.
    Svg::svgCssNames();
    Svg::svgTagReplacements();
    Svg::svgLineCaps();
    Svg::svgLineJoins();
    Svg::svgSpreadMethods();
    Svg::svgAlignments();
    Svg::svgShapeElements();
    Svg::svgTextElements();
}

// The style stack still holds entries when reading stopped inside an open "g", so they are freed
// here. Gradients handed out by gradient() belong to the codec and end with it.
SvgCodec::~SvgCodec()
{
    delete m_textStyleVisitor;
    delete m_resolver;
    qDeleteAll(m_gradients);
    qDeleteAll(m_gStyleStack);
}

// The flag is separate from the name, so an empty name can be pending too. The name serves one
// token, of whatever kind, that gets past the skipping and the foreign-object handling.
void SvgCodec::setNextElementName(const QString &name)
{
    m_nextElementNamePending = true;
    m_nextElementName = name;
}

void SvgCodec::readToken(QXmlStreamReader &reader, BDocument *document, BPage *&page, BObject *&object,
                         QString &textBuffer)
{
    if (reader.hasError())
        qCritical("SVG parsing error: %s", reader.errorString().toLocal8Bit().constData());

    // Elements of other namespaces leave before recordToken and skipToken, so neither sees them.
    // Character data has no prefix and goes on.
    const QStringRef prefix = reader.prefix();
    if (!prefix.isEmpty() && prefix != QLatin1String("svg"))
        return;

    QString name = reader.name().toString();
    const QString id = reader.attributes().value(QStringLiteral("id")).toString();
    // Recording comes before skipping because what stands in "defs" draws nothing itself but must
    // be kept for a later "use". Both steps get the name the reader gives, not the one set by
    // setNextElementName.
    recordToken(reader, name, id);
    if (skipToken(reader, name))
        return;

    // Once inside a foreign object every remaining token goes to its handler, which leaves a
    // pending element name untouched.
    if (m_inForeignObject || name == QLatin1String("foreignObject")) {
        readForeignObjectToken(reader, id, document, page, object, textBuffer);
        return;
    }
    if (m_nextElementNamePending) {
        name = m_nextElementName;
        m_nextElementNamePending = false;
    }

    if (reader.isStartElement()) {
        readStartElement(reader, name, id, document, page, object, textBuffer);
    } else if (reader.isCharacters()) {
        if (m_inText)
            readTextToken(reader, name, id, document, page, object, textBuffer);
    } else if (reader.isEndElement()) {
        if (name == QLatin1String("tspan") || Svg::svgTextElements().contains(name))
            readTextToken(reader, name, id, document, page, object, textBuffer);
        else
            readEndElement(name, page, object, textBuffer);
    }
}

void SvgCodec::readStartElement(QXmlStreamReader &reader, const QString &name, const QString &id,
                                BDocument *document, BPage *&page, BObject *&object, QString &textBuffer)
{
    if (name == QLatin1String("svg")) {
        // paint and fonts given to a whole drawing are those of everything in it, as a group's are
        const QXmlStreamAttributes attributes = Svg::presentationAttributes(reader);
        // A drawing without paint or text properties pushes nothing, so its shapes still start
        // from the defaults or from the style around it.
        const bool styled = Svg::hasPaintAttributes(attributes) ||
                            !Svg::inheritedTextAttributes(QXmlStreamAttributes(), attributes).isEmpty();
        if (styled)
            pushGroupStyle(reader, false);
        // Each open "svg" leaves one flag so that its end knows whether to pop. With a styled
        // drawing around a plain one the list is true, false: the inner end takes false and pops
        // nothing, the outer end takes true and pops its style.
        m_styledDrawings.append(styled);
        return;
    }
    if (name == QLatin1String("pageset") || name == QLatin1String("a"))
        return;
    if (name == QLatin1String("page")) {
        startPage(id, document, page);
    } else if (name == QLatin1String("g")) {
        pushGroupStyle(reader, true);
    } else if (name == QLatin1String("switch")) {
        // The state is 0 from the start of a "switch", becomes 1 once a shape has been made, and
        // is set to 2 at the end of a "switch".
        m_switchState = 0;
        m_switches.append({m_elementDepth, false});
    } else if (name == QLatin1String("group")) {
        startGroup(reader, freshObjectId(id, document));
    } else if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient")) {
        readGradient(reader, name == QLatin1String("radialGradient"));
        --m_elementDepth; // it read through its own end
    } else if (name == QLatin1String("use")) {
        readUse(reader, document, page, object, textBuffer);
    } else if (Svg::svgShapeElements().contains(name)) {
        // The caller's object is overwritten even on failure, so after an element that could not
        // be made it is null and not the shape before it.
        object = createElementObject(freshObjectId(id, document), name, page, reader);
        if (!object)
            return;
        readLinkedResource(object, reader);
        if (m_switchState == 0)
            m_switchState = 1;
        // Pictures and videos are not shapes here: outside any group they get no default fill or
        // pen, yet they still take a group's style and transform.
        styleNewObject(object, reader, name != QLatin1String("image") && name != QLatin1String("video"));
        readStyleGradient(object, reader);
        addToOpenGroup(object);
    } else if (Svg::svgTextElements().contains(name) || name == QLatin1String("tspan") ||
               name == QLatin1String("tbreak")) {
        readTextToken(reader, name, id, document, page, object, textBuffer);
    } else {
        qDebug("Unsupported SVG tag: %s", qPrintable(name));
    }
}

// The flag of a closing "svg" is taken off inside the condition itself, so it leaves the list
// whether or not a style is popped with it.
void SvgCodec::readEndElement(const QString &name, BPage *page, BObject *&object, QString &textBuffer)
{
    Q_UNUSED(textBuffer)
    if (name == QLatin1String("g") ||
        (name == QLatin1String("svg") && !m_styledDrawings.isEmpty() && m_styledDrawings.takeLast())) {
        // pushGroupStyle adds to these three stacks together, so they must shrink together, or
        // later elements would take the text or colour of the wrong group.
        if (!m_gStyleStack.isEmpty())
            delete m_gStyleStack.takeLast();
        if (!m_textInheritance.isEmpty())
            m_textInheritance.removeLast();
        if (!m_colorInheritance.isEmpty())
            m_colorInheritance.removeLast();
    } else if (name == QLatin1String("switch")) {
        m_switchState = 2;
        if (!m_switches.isEmpty())
            m_switches.removeLast();
    } else if (name == QLatin1String("group")) {
        endGroup(page, object);
    }
}

void SvgCodec::startPage(const QString &id, BDocument *document, BPage *&page)
{
    qDebug() << "adding page" << id;
    // A page id that is taken already would make two pages answer to it.
    const QString pageId = document->containsPageId(id) ? QString() : id;
    page = document->addPage(pageId, QStringLiteral("Default"));
}

void SvgCodec::startGroup(QXmlStreamReader &reader, const QString &id)
{
    // Set before the depth check and cleared by endGroup only when the last kept group closes.
    // With eight groups open, a ninth just raises m_overflowGroups to 1, and its shapes join the
    // eighth because addToOpenGroup uses the last entry.
    m_collectingGroupMembers = true;
    if (m_openGroups.size() >= maxGroupDepth) {
        ++m_overflowGroups;
        return;
    }
    // the group is made at its end: what its element says waits until then
    BEmptyObject link;
    // A throwaway object receives the link because readLinkedResource can only write to an object,
    // and the group does not exist yet.
    readLinkedResource(&link, reader);
    // The id is reserved now, although the group is made later, so that no member inside can take
    // it first.
    m_openGroups.append({QList<BObject *>(), id, link.hyperlink()});
    if (!id.isEmpty())
        m_readIds.insert(id);
}

void SvgCodec::endGroup(BPage *page, BObject *&object)
{
    // The deepest groups close first, so while any are in overflow an end belongs to one of them
    // and no kept group may be closed.
    if (m_overflowGroups > 0) {
        --m_overflowGroups;
        return;
    }
    if (m_openGroups.isEmpty())
        return;
    const OpenGroup open = m_openGroups.takeLast();
    BObject *group = nullptr;
    if (page) {
        // members read on another page stay there
        group = page->groupObjects(open.members);
        // Grouping may yield null, and the caller's object is then null as well.
        object = group;
    }
    // The page is asked again because an object may have come to hold this id since the group's
    // start.
    if (group && !open.id.isEmpty() && !page->findObject(open.id, true))
        group->setObjectId(open.id);
    if (group && !open.link.isEmpty())
        group->setHyperlink(open.link);
    // A finished group counts as one member of the group around it: an outer group holding A, with
    // B and C grouped inside, ends up with two members, A and the inner group.
    if (!m_openGroups.isEmpty()) {
        if (group)
            m_openGroups.last().members.append(group);
    } else {
        m_collectingGroupMembers = false;
    }
}

// Two sources are checked: m_readIds also knows groups still open, which the document cannot find
// yet, and the document knows objects this codec did not read. The id is not reserved here;
// startGroup and createElementObject do that. An empty id passes through, and the document may be
// null.
QString SvgCodec::freshObjectId(const QString &id, BDocument *document)
{
    if (id.isEmpty())
        return id;
    if (m_readIds.contains(id) || (document && document->findObject(id))) {
        qDebug() << "SvgCodec: object id" << id << "is taken, the object gets a new one";
        return QString();
    }
    return id;
}

// Returns null without a page, for an unsupported element, or when the page makes no object, so
// callers must check. Geometry comes from the plain attributes, not from "style".
BObject *SvgCodec::createElementObject(const QString &id, const QString &element, BPage *page,
                                       QXmlStreamReader &reader)
{
    if (!page)
        return nullptr;
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto number = [&](const char *name) {
        return Svg::numberAttribute(attributes, QLatin1String(name));
    };

    BObject *object = nullptr;
    if (element == QLatin1String("circle")) {
        object = page->addCircle(QPointF(number("cx"), number("cy")), number("r"), id);
    } else if (element == QLatin1String("ellipse")) {
        object = page->addEllipse(QPointF(number("cx"), number("cy")), number("rx"), number("ry"), id);
    } else if (element == QLatin1String("rect")) {
        const QRectF rect(number("x"), number("y"), number("width"), number("height"));
        // rounded corners: one radius given stands for both, neither more than half the side
        float rx = number("rx"), ry = number("ry");
        // For a rectangle 100 wide and 40 high with only rx 30, ry becomes 30 too; the limits are
        // then 50 and 20, which gives radii 30 and 20. If either radius ends as 0 the corners are
        // square and a plain rectangle is made, otherwise the object is a path.
        if (!attributes.hasAttribute(QStringLiteral("rx")))
            rx = ry;
        if (!attributes.hasAttribute(QStringLiteral("ry")))
            ry = rx;
        rx = qBound(0.0f, rx, float(rect.width() / 2));
        ry = qBound(0.0f, ry, float(rect.height() / 2));
        if (rx > 0 && ry > 0) {
            QPainterPath rounded;
            rounded.addRoundedRect(rect, rx, ry);
            object = page->addPath(rounded, id);
        } else {
            object = page->addRectangle(rect, id);
        }
    } else if (element == QLatin1String("line")) {
        const float x1 = number("x1"), y1 = number("y1");
        // The rectangle carries a start point and a signed offset, not a box: from (10, 20) to (4,
        // 50) it is x 10, y 20, width -6, height 30. Normalizing it would change the line's
        // direction.
        object = page->addLine(QRectF(x1, y1, number("x2") - x1, number("y2") - y1), id);
    } else if (element == QLatin1String("polygon") || element == QLatin1String("polyline")) {
        // pairs apart by spaces or commas alike, as SVG writes them
        const QList<QPointF> list =
            Svg::pointList(attributes.value(QStringLiteral("points")).toString()).toList();
        object =
            element == QLatin1String("polygon") ? page->addPolygon(list, id) : page->addPolyline(list, id);
    } else if (element == QLatin1String("path")) {
        QPainterPath path;
        Svg::parsePathData(path, attributes.value(QStringLiteral("d")).toString());
        object = page->addPath(path, id);
    } else if (element == QLatin1String("text")) {
        // the box the program's own texts give for themselves, else one the text will fit
        object = page->addText(QRectF(number("x"), number("y"), number("editwidth"), number("editheight")),
                               QString(), id);
    } else if (element == QLatin1String("textarea") || element == QLatin1String("textArea")) {
        // The text object starts empty; its characters arrive in later tokens through
        // readTextToken.
        object =
            page->addText(QRectF(number("x"), number("y"), number("width"), number("height")), QString(), id);
    } else if (element == QLatin1String("image") || element == QLatin1String("video")) {
        const QRectF rect(number("x"), number("y"), number("width"), number("height"));
        QString reference =
            attributes.value(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href"))
                .toString();
        // The first lookup needs the reader to have resolved the namespace. The literal qualified
        // name catches attributes read without namespace processing.
        if (reference.isEmpty())
            reference = attributes.value(QStringLiteral("xlink:href")).toString();
        const QString path = m_resolver->resolve(reference, id);
        if (element == QLatin1String("image")) {
            object = page->addImage(rect, path, id);
        } else {
            object = page->addMultimedia(rect, path, id);
            if (!object)
                qWarning("The video or sound %s could not be opened; it is left out.", qPrintable(reference));
        }
    } else {
        qWarning("Object of type %s is not supported.", qPrintable(element));
    }
    if (object)
        object->setMadeAtOnce();
    // The id the object really has is recorded, which need not be the one asked for, since that
    // may have been empty.
    if (object && !object->objectId().isEmpty())
        m_readIds.insert(object->objectId());
    return object;
}

// Copying from the innermost entry is enough, because pushGroupStyle builds each entry on the one
// below it. Call it before the object's own attributes are read, or it would overwrite them.
void SvgCodec::inheritGroupStyle(BObject *object)
{
    if (m_gStyleStack.isEmpty())
        return;
    // the style only: the transforms of the groups come after the object's own
    const BObject *style = m_gStyleStack.last();
    object->setLockedAttributes(int(style->lockedAttributes()));
    object->pen() = style->pen();
    object->brush() = style->brush();
    const QGraphicsItem *from = style->graphicsItem();
    QGraphicsItem *to = object->graphicsItem();
    if (from && to)
        to->setOpacity(from->opacity());
}

// The top entry already holds the product of all transforms around it, since each style goes
// through applyGroupTransform before it is pushed. With an outer "g" moved by 10 and an inner one
// scaled by 2, x 3 in the inner one lands at 3 * 2 + 10 = 16.
QTransform SvgCodec::groupTransform() const
{
    const QGraphicsItem *item = m_gStyleStack.isEmpty() ? nullptr : m_gStyleStack.last()->graphicsItem();
    return item ? item->transform() : QTransform();
}

void SvgCodec::pushGroupStyle(QXmlStreamReader &reader, bool linked)
{
    auto *style = new BEmptyObject;
    if (linked)
        readLinkedResource(style, reader);
    // Must come before the append: a style already on the stack would inherit from itself and
    // apply its own transform twice.
    styleNewObject(style, reader, true);
    m_gStyleStack.append(style);
    const QXmlStreamAttributes attributes = Svg::presentationAttributes(reader);
    // The new entry is computed from the last one before it is added, so each entry is complete
    // and nobody has to walk down the stack.
    m_textInheritance.append(Svg::inheritedTextAttributes(inheritedText(), attributes));
    m_colorInheritance.append(currentColor(attributes));
}

QColor SvgCodec::currentColor(const QXmlStreamAttributes &attributes) const
{
    const QColor own = Svg::parseSvgColor(attributes.value(QStringLiteral("color")).toString().trimmed());
    // A "color" that is absent or cannot be parsed gives an invalid colour and falls through to
    // the inherited one.
    if (own.isValid())
        return own;
    return m_colorInheritance.isEmpty() ? QColor(Qt::black) : m_colorInheritance.last();
}

QXmlStreamAttributes SvgCodec::inheritedText() const
{
    return m_textInheritance.isEmpty() ? QXmlStreamAttributes() : m_textInheritance.last();
}

void SvgCodec::applyGroupTransform(BObject *object)
{
    QGraphicsItem *item = object->graphicsItem();
    const QTransform group = groupTransform();
    // Qt applies the left factor first, so the object's own transform acts inside the group's.
    // With an own move of 5 and a group scale of 2, x 1 becomes (1 + 5) * 2 = 12; the other order
    // would give 7.
    if (item && !group.isIdentity())
        item->setTransform(item->transform() * group);
}

// Three layers in a fixed order: the inherited style or the defaults, then the element's own
// attributes over them, then the group transform. The transform comes last because it multiplies
// whatever the attributes have set.
void SvgCodec::styleNewObject(BObject *object, QXmlStreamReader &reader, bool shape)
{
    // The defaults apply only with an empty stack; a stacked style began from them itself, and
    // setting them again would wipe out the group's paint.
    if (!m_gStyleStack.isEmpty()) {
        inheritGroupStyle(object);
    } else if (shape) {
        // SVG paints a shape black and draws no outline unless told otherwise, an outline one unit
        // wide; a stroke of the program's own pens and lines has no fill unless it says so, and a
        // line has no inside to fill
        const bool line = object->objectType() == ToolSelection::T_LINE_LINE;
        // The filledPolylines rule decides only for objects of the line type; an element named
        // "line" stays unfilled under either setting.
        const bool unfilled = (line && !m_rules.filledPolylines) || reader.name() == QLatin1String("line");
        object->pen().setStyle(Qt::NoPen);
        object->pen().setWidthF(1);
        object->brush() = unfilled ? QBrush(Qt::NoBrush) : QBrush(Qt::black);
    }
    readPresentationAttributes(object, reader);
    applyGroupTransform(object);
}

// Without the attribute the object's hyperlink is left as it was; an attribute with an empty value
// sets it to empty.
void SvgCodec::readLinkedResource(BObject *object, QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(QStringLiteral("linked-resource")))
        return;
    const QString link = attributes.value(QStringLiteral("linked-resource")).toString();
    // A link without a scheme names a file the package carries: it opens the copy taken out.
    if (!link.isEmpty() && !link.contains(QLatin1Char(':')) && !link.startsWith(QLatin1Char('/'))) {
        const QString copy = m_resolver->resolve(link, object->objectId());
        // The copy is used only if the resolver gave a different path and a file really exists
        // there; otherwise the link is kept as written.
        if (!copy.isEmpty() && copy != link && QFileInfo(copy).isFile()) {
            object->setHyperlink(QUrl::fromLocalFile(copy).toString());
            return;
        }
    }
    object->setHyperlink(link);
}

void SvgCodec::addToOpenGroup(BObject *object)
{
    if (m_collectingGroupMembers && !m_openGroups.isEmpty())
        m_openGroups.last().members.append(object);
}

// The reader must stand on the start of the element whose content is wanted, and the same codec
// state, such as ids, gradients and styles, serves the nested content. The caller takes ownership
// of the returned document.
BDocument *SvgCodec::readSubDocument(QXmlStreamReader &reader)
{
    auto *document = new BDocument(BDocument::Board);
    BPage *page = document->page(0);
    BObject *object = nullptr;
    QString textBuffer;
    // Starts at 1 for the enclosing element, whose start was read before the call. A single "rect"
    // inside takes the count to 2 and back to 1, and the enclosing end then makes it 0.
    int depth = 1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            ++depth;
        else if (reader.isEndElement())
            --depth;
        // Checked before readToken, so the enclosing element's own end is consumed but never
        // treated as content. After a parse error the reader is at its end, and what was built so
        // far is returned.
        if (depth == 0)
            break;
        readToken(reader, document, page, object, textBuffer);
    }
    return document;
}
