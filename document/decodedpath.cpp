#include "document/decodedpath.h"

#include "document/streamvalue.h"

namespace {
thread_local const DecodedPath *t_ahead = nullptr;
} // namespace

// Its stream is checked before it is trusted: a damaged element count would make the reader append
// billions of elements.
bool readStoredPath(const QString &text, QPainterPath &path)
{
    path = QPainterPath();
    return text.isEmpty() || readStreamValue(text, path);
}

DecodedPath DecodedPath::decode(const BProperties &map)
{
    DecodedPath decoded;
    decoded.map = map;
    decoded.object = ObjectMapValues::read(map);
    decoded.stroke = StrokeMapValues::read(map, true);
    return decoded;
}

const DecodedPath *DecodedPath::aheadFor(const BProperties &map)
{
    const DecodedPath *ahead = t_ahead;
    if (!ahead || map.isEmpty() || !ahead->map.isSharedWith(map))
        return nullptr;
    return ahead;
}

const ObjectMapValues &DecodedPath::objectValues(const BProperties &map, ObjectMapValues &own, bool head)
{
    if (const DecodedPath *ahead = aheadFor(map))
        return ahead->object;
    own = head ? ObjectMapValues::readHead(map) : ObjectMapValues::read(map);
    return own;
}

const StrokeMapValues &DecodedPath::strokeValues(const BProperties &map, StrokeMapValues &own)
{
    if (const DecodedPath *ahead = aheadFor(map))
        return ahead->stroke;
    own = StrokeMapValues::read(map, false);
    return own;
}

DecodedPathScope::DecodedPathScope(const DecodedPath *decoded) : m_previous(t_ahead)
{
    t_ahead = decoded;
}

DecodedPathScope::~DecodedPathScope()
{
    t_ahead = m_previous;
}
