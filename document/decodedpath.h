#pragma once

#include "document/bproperties.h"
#include "document/objectmapvalues.h"

#include <QPainterPath>
#include <QString>

// A stored path read false when its text is damaged (the path is then empty); an empty text is an
// empty path.
bool readStoredPath(const QString &text, QPainterPath &path);

// A stroke's map read ahead of its object, on a reader's thread: the map it was read from and
// every value of it that is a pure function of its text, the path also as a pen stroke keeps it.
struct DecodedPath
{
    BProperties map;
    ObjectMapValues object;
    StrokeMapValues stroke;

    static DecodedPath decode(const BProperties &map);
    // The values read ahead on this thread for map, when map is that very map (shares its data,
    // which a change would have detached, so it cannot differ); null otherwise.
    static const DecodedPath *aheadFor(const BProperties &map);
    // The values read ahead for map, or else those read from it now into own (of an object's
    // values only the head when head).
    static const ObjectMapValues &objectValues(const BProperties &map, ObjectMapValues &own,
                                               bool head = false);
    static const StrokeMapValues &strokeValues(const BProperties &map, StrokeMapValues &own);
};

// While it lives, a map applied on this thread that is the map of decoded is taken from decoded
// instead of being read again.
class DecodedPathScope
{
public:
    explicit DecodedPathScope(const DecodedPath *decoded);
    ~DecodedPathScope();
    DecodedPathScope(const DecodedPathScope &) = delete;
    DecodedPathScope &operator=(const DecodedPathScope &) = delete;

private:
    const DecodedPath *m_previous;
};
