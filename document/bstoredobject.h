#pragma once

#include "document/bobject.h"

#include <QGraphicsItem>

// Stands on a page for an object whose kind this build cannot make yet (no builder registered):
// it shows nothing but keeps the object's map, so saving or sending the page loses nothing.
class BStoredObject : public BObject, public QGraphicsItem
{
public:
    // QGraphicsItem has a parentObject() of its own; the page object's parent is meant.
    using BObject::parentObject;

    explicit BStoredObject(const BProperties &map);
    BStoredObject(const BStoredObject &other);

    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    void initialize() override;
    void setProperties(const BProperties &map) override;

    BProperties storedProperties() const { return _stored; }

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    BProperties _stored;
};
