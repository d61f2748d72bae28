#pragma once

#include "document/bobject.h"

#include <QGraphicsItem>
#include <QMap>

// Page objects held as one unit. The members' items are children of the group's item; the group
// owns the members. Its map carries every member's map under keys "Sub<rank>_<key>".
class BGroup : public BObject, public QGraphicsItem
{
public:
    // QGraphicsItem has a parentObject() of its own; the page object's parent is meant.
    using BObject::parentObject;

    explicit BGroup(const QString &id = QString());
    BGroup(const BGroup &other);
    ~BGroup() override;

    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    void addedToPage() override;
    BObjectList childObjects() const override;
    void initialize() override;
    void penChanged(const QPen &oldPen) override;
    void brushChanged(const QBrush &oldBrush) override;
    void setProperties(const BProperties &map) override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void addObject(BObject *object);
    BObjectList memberList(bool sorted = false);
    BObjectList members(bool sorted = false) const;
    BObject *findMember(const QString &id) const;
    BObject *takeMember(int index);
    void deleteMember(BObject *object);
    void deleteMembers();
    QString hyperlinkAt(const QPointF &scenePoint) const;

    static QMap<unsigned, BProperties> splitMemberProperties(const BProperties &map);

    // Groups in groups are written this many levels deep at most; a reader must read back every
    // key, and Qt's reader stops at a name of 4,096 characters.
    static constexpr int MaxNesting = 32;
    // How often a group was written with its inner groups undone, since the program started.
    static int flattenedCount();

private:
    BObjectList _members;
    BObjectList _sortedMembers;
};

// A page object that shows nothing; readers make it for elements that keep only the common keys.
class BEmptyObject : public BObject, public QGraphicsItem
{
public:
    // QGraphicsItem has a parentObject() of its own; the page object's parent is meant.
    using BObject::parentObject;

    BEmptyObject();
    BEmptyObject(const BEmptyObject &other);
    ~BEmptyObject() override;

    BObject *clone() const override;
    void initialize() override;

    QRectF boundingRect() const override { return QRectF(0, 0, 0, 0); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};
