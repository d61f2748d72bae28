#pragma once

#include "document/bobject.h"

#include <QObject>
#include <QPointer>

// A borrowed page object that may be deleted behind the holder's back (undo, the eraser, an
// incoming update). Objects that are also QObjects are watched; for the others the holder must
// forget the object when the page reports its removal.
class GuardedObject
{
public:
    GuardedObject() = default;
    GuardedObject(BObject *object) { *this = object; }

    GuardedObject &operator=(BObject *object)
    {
        _object = object;
        _guard = object ? dynamic_cast<QObject *>(object) : nullptr;
        _watched = !_guard.isNull();
        return *this;
    }

    BObject *get() const { return _watched && _guard.isNull() ? nullptr : _object; }
    operator BObject *() const { return get(); }
    BObject *operator->() const { return get(); }
    void clear() { *this = nullptr; }
    bool isNull() const { return get() == nullptr; }
    // False for an object that is no QObject: get() cannot tell whether it still exists.
    bool isWatched() const { return _watched; }

private:
    BObject *_object = nullptr;
    QPointer<QObject> _guard;
    bool _watched = false;
};
