// The page's own property map and the application of object maps to a page.
#include "document/bpage.h"

#include "document/bgroup.h"
#include "document/boardcontroller.h"
#include "document/bobject.h"
#include "document/bobjectxml.h"
#include "document/bstoredobject.h"
#include "document/decodedpath.h"
#include "document/objectidclaims.h"
#include "document/objectregistry.h"
#include "document/pageshade.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QXmlStreamWriter>

namespace {

using T = ToolSelection;

// Kinds a map may never create on a page: tools, categories and auxiliary strokes.
bool isRefused(int type, int category)
{
    // Category and type are tested apart: the type T_PEN is refused here, while other types of the
    // category T_PEN may pass and are accepted by isPageKind. In the same way T_LINE is refused as
    // a type in the switch below but accepted as a category there.
    if (category == T::T_NONE || category == T::T_SELECTION || type == T::T_PEN || category == T::T_ERASER)
        return true;
    switch (type) {
    case T::T_LINE:
    case T::T_CRUISE:
    case T::T_CONTEXTMENU:
    case T::T_ADD_RECTANGLE:
    case T::T_ADD_TRIANGLE:
    case T::T_SHAPE_POLYGON:
    case T::T_FLOWSHAPES_BEGIN:
    case T::T_SVG:
        return true;
    default:
        return false;
    }
}

// Kinds that a page rebuilds from maps (the rest have no place on a page).
bool isPageKind(int type, int category)
{
    // A kind passes by its category or, failing that, by its own type. The caller asks isRefused
    // first, so a refused type such as T_SHAPE_POLYGON does not get in through its category.
    switch (category) {
    case T::T_PEN:
    case T::T_LINE:
    case T::T_SHAPE:
    case T::T_ANNOSCRIPT:
    case T::T_MULTIMEDIA:
    case T::T_COMPLEX_SHAPE:
        return true;
    default:
        break;
    }
    switch (type) {
    case T::T_FILL:
    case T::T_GROUP:
    case T::T_TEXT:
    case T::T_SHAPE_2DCOORDSYSTEM:
    case T::T_SHAPE_3DCOORDSYSTEM:
    case T::T_VIDEO_GIF:
    case T::T_IMAGE:
    case T::T_CHART:
    case T::T_TABLE:
    case T::T_SCRATCHCARD:
    case T::T_VOTE:
    case T::T_MINDMAP_NODE:
        return true;
    default:
        return false;
    }
}

// "Adding new object: "id" which is a "type"", as QDebug quotes the two texts, without a text
// stream for each of fifty thousand strokes; a text QDebug would escape goes through QDebug.
void logAdded(const QString &id, const QString &type)
{
    // Plain means 0x20 to 0x7e without a quote or backslash. An id containing a line break or an
    // accented letter is not plain and takes the QDebug route; an empty text is plain.
    auto plain = [](const QString &text) {
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u < 0x20 || u > 0x7e || u == '"' || u == '\\')
                return false;
        }
        return true;
    };
    if (!plain(id) || !plain(type)) {
        qDebug() << "Adding new object:" << id << "which is a" << type;
        return;
    }
#ifndef QT_NO_DEBUG_OUTPUT
    // what qDebug() hands on: a debug message of the default category, with its place
    const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
    // The guard around this call is the macro that also silences qDebug(), so both routes go quiet
    // together.
    qt_message_output(QtDebugMsg, context,
                      QLatin1String("Adding new object: \"") + id + QLatin1String("\" which is a \"") + type +
                          QLatin1Char('"'));
#endif
}

} // namespace

BProperties BPage::properties() const
{
    // the keys as strings once: an undo step of page changes holds every page's map
    static const QString pageKey = Keys::Page, idKey = Keys::PageId, titleKey = Keys::PageTitle,
                         groupKey = Keys::PageGroup, hasShadeKey = Keys::HasShade, leftKey = Keys::ShadeLeft,
                         topKey = Keys::ShadeTop, widthKey = Keys::ShadeWidth, heightKey = Keys::ShadeHeight;
    // The background's map is the base and the page's own keys are inserted over it, so the result
    // describes both in one map, as setProperties reads it back.
    BProperties map = _background.toProperties();
    const QRect shade = shadeRect();
    map.insert(pageKey, QStringLiteral("1"));
    map.insert(idKey, _id);
    map.insert(titleKey, _title);
    map.insert(groupKey, _group);
    map.insert(hasShadeKey, flagValue(_hasShade));
    map.insert(leftKey, QString::number(shade.x()));
    map.insert(topKey, QString::number(shade.y()));
    map.insert(widthKey, QString::number(shade.width()));
    map.insert(heightKey, QString::number(shade.height()));
    return map;
}

void BPage::setProperties(const BProperties &map, PathPolicy policy, const QString &mediaFolder)
{
    const QRect present = shadeRect();
    // The four shade values are gathered here and applied once after the loop. moveLeft and
    // moveTop keep the size, setWidth and setHeight keep the corner, so the keys may come in any
    // order: left 10 and width 200 give x 10 to 209 either way.
    QRect rect(0, 0, 0, 0);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString &key = it.key();
        const QString &value = it.value();
        if (key == Keys::PageId) {
            // The id goes through setPageId and not straight into the field, because the document
            // keeps its pages by id and has to learn of the change.
            setPageId(value);
        } else if (key == Keys::PageTitle) {
            if (value != _title)
                _title = value;
        } else if (key == Keys::PageGroup) {
            if (value != _group)
                _group = value;
        } else if (key == Keys::HasShade) {
            const int flag = value.toInt();
            // Only a change of the flag touches the shade, and only on the page being shown. On
            // any other page the flag alone is stored.
            if (flag != int(_hasShade)) {
                _hasShade = flag != 0;
                if (isShownPage()) {
                    if (_hasShade)
                        showShade();
                    else
                        _shade->hide();
                }
            }
        } else if (key == Keys::ShadeLeft) {
            rect.moveLeft(value.toInt());
        } else if (key == Keys::ShadeTop) {
            rect.moveTop(value.toInt());
        } else if (key == Keys::ShadeWidth) {
            rect.setWidth(value.toInt());
        } else if (key == Keys::ShadeHeight) {
            rect.setHeight(value.toInt());
        }
    }
    if (rect != present)
        _shade->setShadeGeometry(rect);
    _background.fromProperties(map, policy, mediaFolder);
}

void BPage::setBackgroundProperties(const BProperties &map, PathPolicy policy, const QString &mediaFolder)
{
    // Reading into a fresh background keeps the current one's values from mixing with the map's.
    // setProperties differs: it reads the map into the background the page already has.
    PageBackground background;
    background.fromProperties(map, policy, mediaFolder);
    _background = background;
}

BProperties BPage::deletePageProperties(const QString &pageId)
{
    BProperties map;
    map.insert(Keys::Page, QStringLiteral("1"));
    map.insert(Keys::PageId, pageId);
    map.insert(Keys::DeletePage, QStringLiteral("1"));
    return map;
}

BObject *BPage::addAndApply(BObject *object, const BProperties &map)
{
    if (!object)
        return nullptr;
    // The object joins the page before it gets its map, so setProperties runs on an object that
    // already has its place there. A null object is passed through as null.
    addObject(object);
    object->setProperties(map);
    return object;
}

BObject *BPage::applyObjectValues(const DecodedPath &values)
{
    // The scope object lives until this method returns, so the values are on hand for the whole
    // call. The empty map passed on is what makes applyObjectProperties look for them.
    DecodedPathScope ahead(&values);
    return applyObjectProperties(BProperties());
}

BObject *BPage::applyObjectProperties(const BProperties &map)
{
    // A map a reader has read ahead is not read again.
    ObjectMapValues own;
    // The result may refer to own, which is therefore declared first and lives as long as the
    // values are used.
    const ObjectMapValues &values = DecodedPath::objectValues(map, own, true);
    const QString &id = values.objectId.value;
    // Group members are searched too, so a map can change or delete an object inside a group.
    BObject *existing = id.isEmpty() ? nullptr : findObject(id, true);

    const bool isDeletion = values.deletion;
    if (isDeletion) {
        qDebug() << "Deleting object: " << id;
        // Null is also the result of a deletion that worked, so a caller cannot take null alone as
        // a failure.
        if (existing) {
            removeObject(existing, true);
            return nullptr;
        }
    } else if (existing) {
        existing->setProperties(map);
        if (existing->graphicsItem())
            existing->graphicsItem()->update();
        // values read without a map name the lock among them
        const DecodedPath *ahead = map.isEmpty() ? DecodedPath::aheadFor(map) : nullptr;
        // The lock comes from the values read ahead when the map is empty, otherwise from the
        // map's own key. With neither, given stays false and the controller is not called. A lock
        // value of "0" counts as given, so unlocking is reported as well.
        MapValue<bool> locked = ahead ? ahead->object.locked : MapValue<bool>();
        const auto lockText = map.constFind(Keys::Locked);
        if (lockText != map.constEnd())
            locked = {true, true, lockText.value().toInt() != 0};
        if (locked.given) {
            if (BoardController *controller = BoardController::mainController())
                controller->onLockPropertyChange(existing, locked.value);
        }
        return existing;
    }

    if (id.isEmpty()) {
        qWarning() << "BPage: object map without an id skipped";
        return nullptr;
    }

    const int type = ToolSelection::toolFromName(values.objectType.value);
    const int category = ToolSelection::toolGroup(type);
    // A deletion whose object was not found also gets this far. Nothing is created for it, the
    // search below finds nothing, and the call ends with a warning and null.
    if (!isDeletion) {
        if (isRefused(type, category))
            return nullptr;
        if (type == T::T_GROUP) {
            buildGroup(map);
        } else if (isPageKind(type, category)) {
            if (ObjectRegistry::Builder build = ObjectRegistry::builderFor(type)) {
                build(this, map);
            } else {
                qWarning() << "BPage: no builder for" << ToolSelection::toolName(type) << "yet; object" << id
                           << "kept as its map";
                // A kind without a builder is kept as an object holding its map instead of being
                // dropped.
                addAndApply(new BStoredObject(map), map);
            }
        }
    }

    // The builder's and buildGroup's results are not used: the new object is looked up by the
    // map's id, so one that was not added under that id is reported as an error.
    BObject *found = findObject(id, true);
    if (!found) {
        qWarning() << "Error: unable to add object: " << id;
        return nullptr;
    }
    logAdded(found->objectId(), values.objectType.value);
    found->setDrawingDuration(values.creationDuration);
    // Members built by buildGroup come through here too, so each gets this page's id and its own
    // drawing duration.
    found->setPageId(_id);
    // unmarked, as an item without the mark reads
    QGraphicsItem *item = found->graphicsItem();
    if (item && item->data(ToolSelection::ID_TODELETE).toBool())
        item->setData(ToolSelection::ID_TODELETE, false);
    return found;
}

BObject *BPage::buildGroup(const BProperties &received)
{
    qDebug() << "++----- BGroup start";
    // Two members of one id would become one object: the later is given an id of its own.
    BProperties map = received;
    ObjectIdClaims members;
    members.keepApart(map, "BPage");
    auto *group = new BGroup(map.value(Keys::ObjectId));
    // The group goes on the page before its members are built, so that the checks below can
    // compare their parent items with it.
    addAndApply(group, map);
    const QMap<unsigned, BProperties> memberMaps = BGroup::splitMemberProperties(map);
    for (auto it = memberMaps.constBegin(); it != memberMaps.constEnd(); ++it) {
        // Each member is applied like a separate object: a new one first lands on the page's own
        // list, an existing one is updated, and a member that is itself a group recurses into
        // buildGroup.
        BObject *member = applyObjectProperties(it.value());
        if (!member)
            continue;
        QGraphicsItem *item = member->graphicsItem();
        const bool foreign = item && item->parentItem() && item->parentItem() != group;
        if (member == group || (item && item->isAncestorOf(group)) || foreign) {
            // A damaged map naming the group itself or another group's member: a cycle or a
            // member owned twice would follow.
            qWarning() << "BPage: group" << group->objectId() << "member" << member->objectId() << "skipped";
            continue;
        }
        // A member must not stay listed as a top-level object once the group holds it. forget only
        // takes it off the lists and the lookup by id, so the object lives on and can be handed to
        // the group.
        if (_objects.contains(member)) {
            forget(member);
            qDebug() << "-- remove group object from scene:" << ToolSelection::toolName(member->objectType())
                     << member->objectId();
        }
        if (!group->memberList().contains(member))
            group->addObject(member);
    }
    qDebug() << "++----- BGroup end";
    return group;
}

void writePagePropertiesXml(QXmlStreamWriter &writer, const BProperties &map)
{
    writeMapAsElement(writer, Keys::Page, map);
}
