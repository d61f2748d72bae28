/*
 * Keeps the set of ids placed in a document and renames any id that comes a second time. A map is
 * handled in two passes: the first claims the id of the object and of each member and notes which
 * prefixes were renamed, the second moves the members' parent references to the new ids. The
 * second pass needs the complete result of the first, since a member's keys may come before its
 * group's.
 */
#include "document/objectidclaims.h"

#include "app/services/uniqueids.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

const QLatin1String memberPrefix("Sub");

// The "Sub<n>_" prefixes before key, or no match: "objectId" is the object's own, "Sub2_objectId"
// a member's, "Sub2_Sub0_objectId" a member's member.
bool splitMemberKey(const QString &key, QLatin1String name, QString &prefix)
{
    if (!key.endsWith(name))
        return false;
    prefix = key.left(key.size() - name.size());
    static const QRegularExpression members(QStringLiteral("^(Sub[0-9]+_)*$"));
    // The plain prefix test comes first and spares most foreign keys the regular expression. A key
    // like "xobjectId" ends with the name too, but its prefix "x" is refused here.
    return prefix.isEmpty() || (prefix.startsWith(memberPrefix) && members.match(prefix).hasMatch());
}

} // namespace

ObjectIdClaims::ObjectIdClaims(const BDocument *document)
{
    if (!document)
        return;
    for (BPage *page : document->pages()) {
        for (BObject *object : page->allObjects(false, true))
            m_placed.insert(object->objectId());
    }
}

// Only finds a free id; claim is what records it as placed.
QString ObjectIdClaims::freshId(int length) const
{
    QString id;
    do {
        id = UniqueIds::fresh(UniqueIds::Object, length);
    } while (m_placed.contains(id));
    return id;
}

bool ObjectIdClaims::claim(QString &id, const char *who)
{
    bool renamed = false;
    if (m_placed.contains(id)) {
        const QString fresh = freshId(qBound(1, id.size(), 40));
        qWarning().noquote() << who << ": two objects have the id" << id << "; the later one is given"
                             << fresh;
        id = fresh;
        renamed = true;
    }
    m_placed.insert(id);
    return renamed;
}

void ObjectIdClaims::keepApart(QString &id, const char *who)
{
    // Empty ids are not claimed: once one was recorded, each further object without an id would
    // count as a duplicate.
    if (!id.isEmpty())
        claim(id, who);
}

void ObjectIdClaims::keepApart(BProperties &map, const char *who)
{
    // prefix of the object whose id changed -> its old id, for the references inside this map
    QHash<QString, QString> renamed;
    QString prefix;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().isEmpty() || !splitMemberKey(it.key(), Keys::ObjectId, prefix))
            continue;
        const QString old = it.value();
        // claim changes the id inside the map itself, so the old one is copied beforehand. Two
        // members of one map with the same id also collide here, and the one met later is renamed.
        if (claim(it.value(), who))
            renamed.insert(prefix, old);
    }
    if (renamed.isEmpty())
        return;
    // A member names its group as its parent; that reference follows the group's new id.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!splitMemberKey(it.key(), Keys::ParentItemId, prefix) || prefix.isEmpty())
            continue;
        // Drops the last "Sub<n>_" to get the group's prefix: "Sub2_Sub0_" gives "Sub2_", and
        // "Sub2_" gives the empty prefix of the object itself.
        const int cut = prefix.lastIndexOf(memberPrefix, prefix.size() - 2);
        const QString parentPrefix = prefix.left(qMax(0, cut));
        const auto old = renamed.constFind(parentPrefix);
        // Only a reference that held the group's old id is moved; one naming some other object
        // stays.
        if (old != renamed.constEnd() && it.value() == old.value())
            it.value() = map.value(parentPrefix + Keys::ObjectId);
    }
}
