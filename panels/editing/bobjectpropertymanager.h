#pragma once

#include <QHash>
#include <QString>
#include <QTransform>
#include <QVariant>

class BObject;

// Reads and writes the geometry of the object the property browser shows: x, y, width, height
// and rotation of its graphics item in scene units and degrees. It keeps the object's id and finds
// the object again before every read and write, so an object deleted or undone meanwhile is never
// touched. It also remembers the value last shown for each property.
class BObjectPropertyManager
{
public:
    explicit BObjectPropertyManager(BObject *object = nullptr);

    void setObject(BObject *object);
    // Valid while the object is found, has a type and a graphics item.
    bool checkValid();
    bool isValid() const { return m_valid; }
    BObject *object() const;
    QString objectId() const { return m_objectId; }

    // Keys: "x", "y", "width", "height", "rotation". An invalid value while not valid.
    QVariant read(const QString &key) const;
    // False when nothing was applied: not valid, the value unchanged, or a size of 0 involved.
    bool write(const QString &key, const QVariant &value);
    void record(const QString &key, const QVariant &value) { m_shown.insert(key, value); }
    QVariant shown(const QString &key) const { return m_shown.value(key); }

    // The rotation a transform shows, mirrored ones reduced by 180 degrees.
    static double rotationOf(const QTransform &transform);

private:
    QString m_objectId;
    bool m_valid = false;
    QHash<QString, QVariant> m_shown;
};
