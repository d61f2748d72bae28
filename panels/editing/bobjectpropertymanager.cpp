/*
 * Reads and changes an object's position, size and rotation by property name. Only the object's id
 * is kept and the object is looked up again for each use, so no pointer can outlive it. write()
 * measures the current value with read() and turns the difference into one step added to the
 * item's transform.
 */
#include "panels/editing/bobjectpropertymanager.h"

#include "document/bobject.h"
#include "panels/editing/objectlookup.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QLineF>
#include <QTransform>

BObjectPropertyManager::BObjectPropertyManager(BObject *object)
{
    setObject(object);
}

void BObjectPropertyManager::setObject(BObject *object)
{
    m_objectId = object ? object->objectId() : QString();
    // Forgotten with the old object, or write() could drop a value for the new one as a repeat.
    m_shown.clear();
    checkValid();
}

BObject *BObjectPropertyManager::object() const
{
    return ObjectLookup::findObject(m_objectId);
}

bool BObjectPropertyManager::checkValid()
{
    BObject *found = object();
    m_valid = found && found->objectType() != 0 && found->graphicsItem();
    if (!m_valid)
        qDebug() << Q_FUNC_INFO << "Invalid object" << m_objectId;
    return m_valid;
}

double BObjectPropertyManager::rotationOf(const QTransform &transform)
{
    const QLineF unitX(0, 0, 1, 0);
    const QLineF unitY(0, 0, 0, 1);
    // angleTo() counts counter-clockwise, so a transform made by rotate(30) reads as 330. A
    // horizontal mirror turns the x axis by 180 and leaves the y axis alone; the difference of 180
    // reveals it, and the result is 0.
    const double a = unitX.angleTo(transform.map(unitX));
    const double b = unitY.angleTo(transform.map(unitY));
    return a - b > 0.1 ? a - 180 : a;
}

QVariant BObjectPropertyManager::read(const QString &key) const
{
    BObject *found = m_valid ? object() : nullptr;
    QGraphicsItem *item = found ? found->graphicsItem() : nullptr;
    if (!item)
        return QVariant();
    // This is the upright box in the scene, so for a turned object the width and height are those
    // of the box around it.
    const QRectF rect = item->sceneBoundingRect();
    if (key == QLatin1String("x"))
        return rect.left();
    if (key == QLatin1String("y"))
        return rect.top();
    if (key == QLatin1String("width"))
        return rect.width();
    if (key == QLatin1String("height"))
        return rect.height();
    if (key == QLatin1String("rotation"))
        return rotationOf(item->transform());
    return QVariant();
}

bool BObjectPropertyManager::write(const QString &key, const QVariant &value)
{
    if (!m_valid)
        return false;
    BObject *found = object();
    QGraphicsItem *item = found ? found->graphicsItem() : nullptr;
    if (!item) {
        // The object has gone since the last check; later reads and writes stop early until
        // checkValid() succeeds again.
        m_valid = false;
        return false;
    }
    if (value == m_shown.value(key))
        return false;
    const double v = value.toDouble();
    const double c = read(key).toDouble();
    const QRectF rect = item->sceneBoundingRect();
    const QPointF corner = rect.topLeft();
    const QPointF centre = rect.center();
    const auto about = [](const QPointF &point, const QTransform &step) {
        // QTransform applies the left factor first: the point moves to the origin, the step acts,
        // and the point moves back, so it stays fixed.
        return QTransform::fromTranslate(-point.x(), -point.y()) * step *
               QTransform::fromTranslate(point.x(), point.y());
    };

    QTransform step;
    if (key == QLatin1String("x")) {
        step = QTransform::fromTranslate(v - c, 0);
    } else if (key == QLatin1String("y")) {
        step = QTransform::fromTranslate(0, v - c);
    } else if (key == QLatin1String("width") || key == QLatin1String("height")) {
        // A flat object has nothing to stretch, and a size of 0 would fold it away.
        if (c <= 0 || v <= 0) {
            qDebug() << "BObjectPropertyManager: a size of 0 is refused for" << key << "of" << m_objectId;
            return false;
        }
        const bool width = key == QLatin1String("width");
        // Going from 100 to 200 wide scales x by 2 and keeps the top-left corner in place.
        step = about(corner, QTransform::fromScale(width ? v / c : 1, width ? 1 : v / c));
    } else if (key == QLatin1String("rotation")) {
        // The order is c - v because rotate() turns clockwise on screen while read() counts the
        // other way: from 30 to 50 takes rotate(-20).
        step = about(centre, QTransform().rotate(c - v));
    } else {
        return false;
    }
    // Multiplied on the right, so the step acts after the existing transform and is not itself
    // scaled or turned by it.
    item->setTransform(item->transform() * step);
    m_shown.insert(key, value);
    return true;
}
