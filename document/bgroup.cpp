/*
 * Holds several page objects as one and writes them into a single flat map. Members are owned by
 * the group and their items are children of its item, so they follow its transform; adding, taking
 * or deleting one also updates the lookups through lookupsChanged(). properties() calls itself
 * through nested groups and prefixes each member's keys with its rank in painting order, and
 * splitMemberProperties() takes one such level apart again. The empty object at the end is an item
 * that draws nothing.
 */
#include "document/bgroup.h"

#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QDebug>

#include <algorithm>
#include <atomic>

namespace {

// Shared by properties() and splitMemberProperties(); maps already written can only be split while
// it stays the same.
const QString subPrefix = QStringLiteral("Sub");

// How deep the group being written lies in the groups around it, on this thread.
thread_local int writtenDepth = 0;
std::atomic<int> flattened{0};

// Counts one running BGroup::properties() call. The destructor lowers the depth on every way out,
// and a copy would lower it a second time for one increase.
class DepthScope
{
public:
    DepthScope() { ++writtenDepth; }
    ~DepthScope() { --writtenDepth; }
    DepthScope(const DepthScope &) = delete;
    DepthScope &operator=(const DepthScope &) = delete;
};

// The objects that are no group under object, in the order they are painted.
void collectLeaves(BObject *object, BObjectList &leaves)
{
    if (object->objectType() != ToolSelection::T_GROUP) {
        leaves.append(object);
        return;
    }
    for (BObject *member : static_cast<BGroup *>(object)->memberList(true))
        collectLeaves(member, leaves);
}

} // namespace

int BGroup::flattenedCount()
{
    return flattened.load();
}

BGroup::BGroup(const QString &id) : BObject(id)
{
    initialize();
}

BGroup::BGroup(const BGroup &other) : BObject(other), QGraphicsItem()
{
    initialize();
    BObjectList sources = other._members;
    // A stable sort keeps members of equal z-value in the order in which they were added.
    std::stable_sort(sources.begin(), sources.end(), zValueLess);
    for (const BObject *source : sources) {
        BObject *clone = source->clone();
        if (!clone || !clone->graphicsItem()) {
            delete clone;
            continue;
        }
        clone->graphicsItem()->setTransform(source->graphicsItem()->transform());
        clone->graphicsItem()->setFlag(ItemIsSelectable, false);
        clone->graphicsItem()->setParentItem(this);
        _members.append(clone);
    }
}

BGroup::~BGroup()
{
    // Runs before the QGraphicsItem base is destroyed, which would delete any child items still
    // attached. A deleted item leaves its parent, so no member is deleted twice.
    deleteMembers();
}

BObject *BGroup::clone() const
{
    return new BGroup(*this);
}

void BGroup::initialize()
{
    setGraphicsItem(this);
    setObjectType(ToolSelection::T_GROUP);
    // Lists of objects take in a group's members through this flag; every route that makes a
    // group (grouping, reading, copying, undo) comes through here.
    setHasChildObjects(true);
    setFlag(ItemIsSelectable, true);
    // Must follow the flag: Qt ignores the selection of an item that is not selectable.
    setSelected(true);
}

BProperties BGroup::properties(int mode)
{
    BProperties map = BObject::properties(mode);
    const DepthScope scope;
    BObjectList sorted = memberList(true);
    // Each level lengthens every key below it: past MaxNesting the groups inside are written
    // undone, their objects as members of this one, where they are and in their order.
    bool flatten = false;
    // The outermost group has depth 1, so the group at level 32 is the one that lists leaves.
    // Leaves are no groups, so the recursion ends there.
    if (writtenDepth >= MaxNesting) {
        BObjectList leaves;
        for (BObject *member : qAsConst(sorted))
            collectLeaves(member, leaves);
        flatten = leaves != sorted;
        if (flatten) {
            qWarning() << "BGroup:" << objectId() << "holds groups nested deeper than" << MaxNesting
                       << "levels; they are written undone";
            ++flattened;
            sorted = leaves;
        }
    }
    for (int n = 0; n < sorted.size(); ++n) {
        BObject *member = sorted.at(n);
        member->clearKnownProperties();
        BProperties memberMap = member->properties(mode);
        QGraphicsItem *item = member->graphicsItem();
        if (flatten && item) {
            // item to group, less the offset of its position, which it keeps
            const QTransform inGroup =
                item->itemTransform(this) * QTransform::fromTranslate(-item->pos().x(), -item->pos().y());
            // For an item at position (5, 0) in an inner group moved by (10, 0), a move by (10, 0)
            // is written; the item's position adds the other 5.
            memberMap.insert(Keys::Transform, writeStreamValue(inGroup));
            // Z-values from different inner groups cannot be compared with each other, so the rank
            // in the collected order replaces them.
            memberMap.insert(Keys::ZValue, numberValue(n));
        }
        const QString prefix = subPrefix + QString::number(n) + QLatin1Char('_');
        for (auto it = memberMap.constBegin(); it != memberMap.constEnd(); ++it) {
            const QString key = prefix + it.key();
            // These three bypass putProperty() and are stored as they are, so a member's identity
            // does not depend on its rules.
            if (it.key() == Keys::ObjectId || it.key() == Keys::ObjectType || it.key() == Keys::PageId)
                map.insert(key, it.value());
            else
                putProperty(key, it.value(), map);
        }
    }
    return map;
}

void BGroup::addedToPage()
{
    for (BObject *member : qAsConst(_members))
        member->addedToPage();
}

// Depth first, each group before its own members: for B holding c, followed by d, the list is B,
// c, d, where members(false) gives B, d, c.
BObjectList BGroup::childObjects() const
{
    BObjectList list;
    for (BObject *member : _members) {
        list.append(member);
        if (member->hasChildObjects())
            list += member->childObjects();
    }
    return list;
}

void BGroup::penChanged(const QPen &)
{
    for (BObject *member : qAsConst(_members))
        member->setPen(pen());
}

void BGroup::brushChanged(const QBrush &)
{
    for (BObject *member : qAsConst(_members))
        member->setBrush(brush());
}

void BGroup::setProperties(const BProperties &map)
{
    initialize();
    BObject::setProperties(map);
}

QRectF BGroup::boundingRect() const
{
    return childrenBoundingRect();
}

void BGroup::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

// Takes ownership, except of an object that is null or has no item, which is left to the caller.
// The object must not be a member yet, or it would be listed, and later deleted, twice. Its
// transform is kept and from now on counts in the group's coordinates.
void BGroup::addObject(BObject *object)
{
    if (!object || !object->graphicsItem())
        return;
    object->graphicsItem()->setFlag(ItemIsSelectable, false);
    object->graphicsItem()->setParentItem(this);
    _members.append(object);
    lookupsChanged();
}

BObjectList BGroup::memberList(bool sorted)
{
    if (!sorted)
        return _members;
    _sortedMembers = _members;
    std::stable_sort(_sortedMembers.begin(), _sortedMembers.end(), zValueLess);
    return _sortedMembers;
}

BObjectList BGroup::members(bool sorted) const
{
    BObjectList list;
    QList<const BGroup *> queue{this};
    while (!queue.isEmpty()) {
        const BGroup *group = queue.takeFirst();
        for (BObject *member : group->_members) {
            list.append(member);
            if (member->objectType() == ToolSelection::T_GROUP)
                queue.append(static_cast<const BGroup *>(member));
        }
    }
    if (sorted)
        std::stable_sort(list.begin(), list.end(), zValueLess);
    return list;
}

BObject *BGroup::findMember(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    // Level by level, so of two members with the same id the one nearest to this group is found.
    const BObjectList all = members(false);
    for (BObject *member : all) {
        if (member->objectId() == id)
            return member;
    }
    return nullptr;
}

BObject *BGroup::takeMember(int index)
{
    if (index < 0 || index >= _members.size())
        return nullptr;
    BObject *member = _members.takeAt(index);
    _sortedMembers.removeAll(member);
    lookupsChanged();
    if (QGraphicsItem *item = member->graphicsItem()) {
        // Read while the item is still a child; once it is detached, the group's share of the
        // transform is gone. The caller owns the member afterwards.
        const QTransform sceneTransform = item->sceneTransform();
        item->setParentItem(nullptr);
        item->setTransform(sceneTransform);
        item->setFlag(ItemIsSelectable, true);
    }
    return member;
}

void BGroup::deleteMember(BObject *object)
{
    if (!object || !_members.removeOne(object))
        return;
    _sortedMembers.removeAll(object);
    lookupsChanged();
    delete object;
}

void BGroup::deleteMembers()
{
    // Each member leaves the list before it is deleted, so the list never holds a dangling pointer
    // while a destructor runs.
    while (!_members.isEmpty())
        delete _members.takeFirst();
    _sortedMembers.clear();
    lookupsChanged();
}

QString BGroup::hyperlinkAt(const QPointF &scenePoint) const
{
    if (hasHyperlink())
        return hyperlink();
    QString link;
    double bestZ = 0;
    bool found = false;
    for (BObject *member : _members) {
        QGraphicsItem *item = member->graphicsItem();
        if (!item || item->zValue() < 0 || !item->sceneBoundingRect().contains(scenePoint))
            continue;
        const QString text = member->objectType() == ToolSelection::T_GROUP
                                 ? static_cast<BGroup *>(member)->hyperlinkAt(scenePoint)
                                 : member->hyperlink();
        if (text.isEmpty())
            continue;
        // On equal z-values the later member wins. Members without a link were skipped above, so a
        // plain picture at z 3 does not hide the link of a text at z 1.
        if (!found || item->zValue() >= bestZ) {
            link = text;
            bestZ = item->zValue();
            found = true;
        }
    }
    return link;
}

QMap<unsigned, BProperties> BGroup::splitMemberProperties(const BProperties &map)
{
    QMap<unsigned, BProperties> result;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.key().startsWith(subPrefix))
            continue;
        const QString rest = it.key().mid(subPrefix.size());
        const int separator = rest.indexOf(QLatin1Char('_'));
        // "Sub1_Sub0_X" goes to entry 1 as "Sub0_X", ready to be split again for the inner group.
        // Ranks are numbers here, so 10 sorts after 2; a key without a separator, or with a rank
        // that is no number, lands in entry 0.
        const unsigned index = separator < 0 ? 0 : rest.left(separator).toUInt();
        const QString key = separator < 0 ? rest : rest.mid(separator + 1);
        result[index].insert(key, it.value());
    }
    return result;
}

BEmptyObject::BEmptyObject()
{
    initialize();
}

BEmptyObject::BEmptyObject(const BEmptyObject &other) : BObject(other), QGraphicsItem()
{
    initialize();
    if (other.graphicsItem())
        setTransform(other.graphicsItem()->transform());
}

BEmptyObject::~BEmptyObject() = default;

BObject *BEmptyObject::clone() const
{
    return new BEmptyObject(*this);
}

void BEmptyObject::initialize()
{
    // The object is its own item, since addObject() and the copying of a group leave out objects
    // that have none.
    setGraphicsItem(this);
}
