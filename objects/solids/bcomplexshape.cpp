/*
 * Assembles figures from line strokes as groups of path members, and restores them from property
 * maps. A solid begins in creation: its constructor takes pen and fill from the tool, picks a
 * builder for its type and runs it, and each mouse move throws the members away and runs the
 * builder again. commit() ends that phase, after which mouse events go to the plain group
 * handling. Coordinate systems and angles skip the dragging and come complete from static
 * functions. A figure read from a map gets its members in setProperties, matched by id, and no
 * builder is involved.
 */
#include "objects/solids/bcomplexshape.h"

#include "app/settings/settings.h"
#include "board/instrumenthook.h"
#include "board/richobjecthook.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>

namespace {

// A damaged map may name any number of members; a figure never has more than a handful.
constexpr int MaxMembers = 64;

BObject *buildFromMap(BPage *page, const BProperties &map)
{
    // All three registered kinds share this function, so the type is read from the map.
    const int type = ToolSelection::toolFromName(map.value(Keys::ObjectType));
    return page->addAndApply(new BComplexShape(type, map.value(Keys::ObjectId)), map);
}

const ObjectRegistry::Registration shapeKinds({ToolSelection::T_COMPLEX_SHAPE,
                                               ToolSelection::T_SHAPE_2DCOORDSYSTEM,
                                               ToolSelection::T_SHAPE_3DCOORDSYSTEM},
                                              buildFromMap);

// The solid tools draw on every board, the split-screen halves included.
const ObjectRegistry::CreatorRegistration solidTools(
    {ToolSelection::T_3DSHAPE_CUBE, ToolSelection::T_3DSHAPE_CYLINDER, ToolSelection::T_3DSHAPE_ROUNDTABLE,
     ToolSelection::T_3DSHAPE_CONE, ToolSelection::T_3DSHAPE_THREEPYRAMID,
     ToolSelection::T_3DSHAPE_FOURPYRAMID, ToolSelection::T_3DSHAPE_SPHERE,
     ToolSelection::T_3DSHAPE_HEMISPHERE, ToolSelection::T_3DSHAPE_DIHEDRAL},
    [](const QRectF &rect, ToolSelection *tools) -> BObject * {
        // The board's own selection goes before the shared one. Its current tool should be one of
        // those listed above, because builderFor() ends the program on any other type.
        ToolSelection *selection = tools ? tools : ToolSelection::instance();
        return new BComplexShape(selection->currentTool(), rect, selection);
    },
    ObjectRegistry::Boards::Every);

const RichObjectHook::Registration coordinateSystems(RichObjectHook::CoordinateBuilder(
    [](bool threeD, const QRectF &area, double x, double y, double z, double scale) -> BObject * {
        return BComplexShape::coordinateSystem(threeD, area, x, y, z, scale);
    }));

// The protractors' angle; the half-circle protractor folds an angle above 180 degrees.
const InstrumentHook::Registration
    angles(InstrumentHook::AngleBuilder([](const QList<QLineF> &sceneLines, bool fold) -> BObject * {
        return BComplexShape::angleBetween(sceneLines, fold);
    }));

} // namespace

BComplexShape::BComplexShape(int type, const QRectF &rect, ToolSelection *toolSelection)
    : BGroup(QString()), m_inCreation(true), m_toolSelection(toolSelection)
{
    // The mark stays until the first rebuild by a drag or until commit() takes it off.
    setData(ToolSelection::ID_TODELETE, true);

    const ToolSelection::ToolParams params =
        (toolSelection ? toolSelection : ToolSelection::instance())->currentParams();
    QColor color = params.color;
    int width = params.width;
    if (width == 0) {
        // as the strokes do: no width chosen means the tool's default pen
        const ToolPenSetting setting = Settings::instance()->defaultToolPen(type);
        // A setting whose tool is 0 counts as no default, and the tool's colour and zero width
        // then stay.
        if (setting.tool != 0) {
            width = setting.pen.width();
            color = setting.pen.color();
        }
    }
    _pen.setColor(color);
    _pen.setWidth(width);
    _pen.setJoinStyle(Qt::RoundJoin);
    _pen.setCapStyle(Qt::RoundCap);
    if (params.fillColor.isValid()) {
        _brush.setColor(params.fillColor);
        _brush.setStyle(Qt::SolidPattern);
    }

    // With both sides 0 nothing is built and m_builder stays null, so later moves do nothing. A
    // rectangle that is flat in one direction only is still built.
    if (rect.width() != 0 || rect.height() != 0) {
        // The press corner becomes the figure's local origin, so a later mouse position is
        // directly the signed size of the solid. After a press at (200, 150), a pointer at scene
        // position (260, 120) arrives as (60, -30) and the builder gets a width of 60 and a height
        // of -30.
        setTransform(QTransform::fromTranslate(rect.left(), rect.top()));
        setObjectType(type);
        m_builder = builderFor(type);
        (this->*m_builder)(QRectF(0, 0, rect.width(), rect.height()));
    }
}

BComplexShape::BComplexShape(int type, const QString &id) : BGroup(id)
{
    setObjectType(type);
}

// m_builder and m_inCreation keep their defaults, so even a copy taken in the middle of a drag is
// a finished figure that no mouse move rebuilds. It isn't marked for deletion either, whatever the
// original's mark.
BComplexShape::BComplexShape(const BComplexShape &other)
    : BGroup(other), m_toolSelection(other.m_toolSelection), m_angle(other.m_angle)
{
    setObjectType(other.objectType());
    setData(ToolSelection::ID_TODELETE, false);
    stopCreationTimer();
}

BComplexShape::~BComplexShape() = default;

BObject *BComplexShape::clone() const
{
    return new BComplexShape(*this);
}

void BComplexShape::initialize()
{
    // the group's set-up, which would make the object a plain group; a figure keeps its type
    const int type = objectType();
    BGroup::initialize();
    if (type != 0)
        setObjectType(type);
}

BProperties BComplexShape::takeChangedProperties()
{
    // An empty result is returned as it is; adding the member keys to it would make an unchanged
    // figure look changed.
    BProperties result = BObject::takeChangedProperties();
    if (result.isEmpty())
        return result;
    // an undo of the change has to find the members again
    const BObjectList sorted = memberList(true);
    for (int n = 0; n < sorted.size(); ++n) {
        BObject *member = sorted.at(n);
        member->clearKnownProperties();
        const BProperties memberMap = member->properties();
        // Members are numbered by their place in the sorted list, so the second one's keys start
        // with "Sub1_". Only id, type and page are added here, not the paths.
        const QString prefix = QStringLiteral("Sub") + QString::number(n) + QLatin1Char('_');
        for (const QString &key : {QString(Keys::ObjectId), QString(Keys::ObjectType), QString(Keys::PageId)})
            result.insert(prefix + key, memberMap.value(key));
    }
    return result;
}

void BComplexShape::penChanged(const QPen &)
{
    // the pen style stays each member's own: visible edges solid, hidden ones dotted
    for (BObject *member : memberList()) {
        // The attributes are set one by one because handing over the whole pen would also replace
        // the dotted style.
        member->setPenCapStyle(pen().capStyle());
        member->setPenColor(pen().color());
        member->setPenJoinStyle(pen().joinStyle());
        member->setPenDashOffset(pen().dashOffset());
        member->setPenWidthF(pen().widthF());
        if (member->graphicsItem())
            member->graphicsItem()->update();
    }
}

void BComplexShape::setProperties(const BProperties &map)
{
    BGroup::setProperties(map);
    // Members are matched by id: a known one is updated, an unknown one is created. Members the
    // map doesn't mention stay in the figure.
    const QMap<unsigned, BProperties> memberMaps = splitMemberProperties(map);
    for (auto it = memberMaps.constBegin(); it != memberMaps.constEnd(); ++it) {
        const QString id = it.value().value(Keys::ObjectId);
        if (id.isEmpty()) {
            qDebug() << "Unable to read sub item id. Error";
            continue;
        }
        // Such a member would leave two objects answering to one id.
        if (id == objectId()) {
            qWarning() << "BComplexShape:" << objectId() << "member with the figure's own id skipped";
            continue;
        }
        BObject *member = findMember(id);
        const bool made = !member;
        if (!member) {
            // The limit applies only to new members. With 64 present, a further id is skipped,
            // while maps for the existing ones are still applied.
            if (memberList().size() >= MaxMembers) {
                qWarning() << "BComplexShape:" << objectId() << "has" << MaxMembers
                           << "members already; member" << id << "skipped";
                continue;
            }
            BPath *path = newMember(id);
            addObject(path);
            member = path;
        }
        // The pen style is known only once the map is applied, so the check for a dotted member
        // has to follow. Members that existed before keep the locks they have.
        member->setProperties(it.value());
        // Maps carry no locks: the dotted member holds the hidden edges, which a fill must
        // never fill nor a style make solid, on the copies of a figure as on the original.
        if (made && member->pen().style() == Qt::DotLine)
            member->setLockedAttributes(LockFillColor | LockFillStyle | LockPenStyle);
    }
}

// The constructor stores the returned pointer so that each drag can run the same builder. qFatal
// ends the program, so the final return isn't reached.
BComplexShape::Builder BComplexShape::builderFor(int type)
{
    switch (type) {
    case ToolSelection::T_3DSHAPE_CUBE:
        return &BComplexShape::buildCube;
    case ToolSelection::T_3DSHAPE_CYLINDER:
        return &BComplexShape::buildCylinder;
    case ToolSelection::T_3DSHAPE_ROUNDTABLE:
        return &BComplexShape::buildTruncatedCone;
    case ToolSelection::T_3DSHAPE_CONE:
        return &BComplexShape::buildCone;
    case ToolSelection::T_3DSHAPE_THREEPYRAMID:
        return &BComplexShape::buildThreePyramid;
    case ToolSelection::T_3DSHAPE_FOURPYRAMID:
        return &BComplexShape::buildFourPyramid;
    case ToolSelection::T_3DSHAPE_SPHERE:
        return &BComplexShape::buildSphere;
    case ToolSelection::T_3DSHAPE_HEMISPHERE:
        return &BComplexShape::buildHemisphere;
    case ToolSelection::T_3DSHAPE_DIHEDRAL:
        return &BComplexShape::buildDihedral;
    default:
        qFatal("BComplexShape: unsupported type");
    }
    return nullptr;
}

// The interval for z is ignored in 2D. No transform is set on the figure, so the scene coordinates
// of the area serve as its own. Both builders end in finish(), which commits, and the caller takes
// over the new object.
BComplexShape *BComplexShape::coordinateSystem(bool threeD, const QRectF &sceneArea, double xInterval,
                                               double yInterval, double zInterval, double viewScale)
{
    auto *shape = new BComplexShape(
        threeD ? ToolSelection::T_SHAPE_3DCOORDSYSTEM : ToolSelection::T_SHAPE_2DCOORDSYSTEM, QString());
    if (threeD)
        shape->buildCoordinateSystem3D(sceneArea, xInterval, yInterval, zInterval, viewScale);
    else
        shape->buildCoordinateSystem2D(sceneArea, xInterval, yInterval, viewScale);
    return shape;
}

// The lines are used in scene coordinates directly, since the new figure has no transform of its
// own.
BComplexShape *BComplexShape::angleBetween(const QList<QLineF> &sceneLines, bool fromPlainProtractor)
{
    auto *shape = new BComplexShape(ToolSelection::T_LINE_ANGLE, QString());
    shape->buildAngle(sceneLines, fromPlainProtractor);
    shape->commit();
    return shape;
}

void BComplexShape::commit()
{
    stopCreationTimer();
    m_inCreation = false;
    setData(ToolSelection::ID_TODELETE, false);
}

void BComplexShape::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press makes the item the mouse grabber, so the moves and the release of this
    // drag reach it. The group's own press handling must not start meanwhile.
    if (m_inCreation) {
        event->accept();
        return;
    }
    BGroup::mousePressEvent(event);
}

void BComplexShape::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_inCreation) {
        BGroup::mouseMoveEvent(event);
        return;
    }
    if (!m_builder)
        return;
    // The builder only adds members, so without this each move would lay another solid over the
    // last.
    deleteMembers();
    setData(ToolSelection::ID_TODELETE, false);
    const QPointF p = event->pos();
    prepareGeometryChange();
    (this->*m_builder)(QRectF(0, 0, p.x(), p.y()));
}

void BComplexShape::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Creation ends before the group sees the release, so it handles a finished figure.
    commit();
    BGroup::mouseReleaseEvent(event);
}

QVariant BComplexShape::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt sends this before the parent changes, so a figure put into another item is committed by
    // the time it gets there.
    if (change == ItemParentChange)
        commit();
    return BGroup::itemChange(change, value);
}

// An empty id is passed for members a builder makes, a map's id for restored ones. The flag keeps
// the figure's opacity from being multiplied into the member's. The caller has to add the path to
// the figure, as nothing holds it yet.
BPath *BComplexShape::newMember(const QString &id) const
{
    BPath *path = BPath::forMap(ToolSelection::T_LINE, id, nullptr);
    path->setFlag(ItemIgnoresParentOpacity, true);
    return path;
}

// Pen and brush are taken from the figure at this moment, so a builder must style the figure
// first. The member is returned so that the caller can adjust it further.
BPath *BComplexShape::addVisibleMember(const QPainterPath &path)
{
    BPath *member = newMember(QString());
    member->setPen(pen());
    member->setBrush(brush());
    member->setPath(path, false);
    member->finishDrawing();
    addObject(member);
    return member;
}

BPath *BComplexShape::addHiddenMember(const QPainterPath &path)
{
    BPath *member = newMember(QString());
    member->setPen(pen());
    member->setBrush(brush());
    member->setPenStyle(Qt::DotLine);
    member->setBrushStyle(Qt::NoBrush);
    // The locks come last, once the dotted style and the empty brush they protect are in place.
    member->setLockedAttributes(LockFillColor | LockFillStyle | LockPenStyle);
    member->setPath(path, false);
    member->finishDrawing();
    addObject(member);
    return member;
}

// The coordinate and angle builders call this after their last member, so their figures are out of
// creation before a caller receives them.
void BComplexShape::finish()
{
    commit();
    update();
}
