/*
 * Holds a property map as received and gives it back with the live id, page, z value and time laid
 * over it. Updates are merged into the map, and just identity, type, page and z order take effect
 * on the object.
 */
#include "document/bstoredobject.h"

#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QDateTime>

BStoredObject::BStoredObject(const BProperties &map) : BObject(map.value(Keys::ObjectId))
{
    initialize();
    setProperties(map);
}

BStoredObject::BStoredObject(const BStoredObject &other)
    : BObject(other), QGraphicsItem(), _stored(other._stored)
{
    initialize();
    // The map was copied from the other object, so its id entry is brought into line with this
    // object's own.
    _stored.insert(Keys::ObjectId, objectId());
}

BObject *BStoredObject::clone() const
{
    return new BStoredObject(*this);
}

void BStoredObject::initialize()
{
    setGraphicsItem(this);
    setFlag(ItemIsSelectable, false);
}

void BStoredObject::setProperties(const BProperties &map)
{
    // Merging keeps keys that a partial update does not mention.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key() != Keys::DeleteObject)
            _stored.insert(it.key(), it.value());
    }
    // Identity and z order are the page's business; nothing else is applied to an invisible item.
    setObjectId(_stored.value(Keys::ObjectId, objectId()));
    setObjectType(ToolSelection::toolFromName(_stored.value(Keys::ObjectType)));
    setPageId(_stored.value(Keys::PageId));
    bool ok = false;
    // Read from the incoming map and not from _stored, so an update without a z value leaves the
    // stacking alone.
    const double z = map.value(Keys::ZValue).toDouble(&ok);
    if (ok)
        BPage::setObjectZValue(this, z);
}

BProperties BStoredObject::properties(int)
{
    BProperties current = _stored;
    current.insert(Keys::ObjectId, objectId());
    current.insert(Keys::PageId, pageId());
    current.insert(Keys::ZValue, numberValue(zValue()));
    current.insert(Keys::Timestamp, QString::number(QDateTime::currentMSecsSinceEpoch()));

    BProperties map;
    putProperties(current, map);
    map.insert(Keys::ObjectId, objectId());
    // The stored type text is returned, not the converted tool, so a name this build does not know
    // survives.
    map.insert(Keys::ObjectType, _stored.value(Keys::ObjectType));
    map.insert(Keys::PageId, pageId());
    return map;
}
