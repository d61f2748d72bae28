#include "document/decodedpath.h"

#include "document/bpathcurves.h"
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

DecodedPath DecodedPath::decode(const QString &text)
{
    DecodedPath decoded;
    decoded.text = text;
    decoded.valid = readStoredPath(text, decoded.path);
    if (!decoded.path.isEmpty())
        decoded.flattened = flattenPath(decoded.path);
    return decoded;
}

const DecodedPath *DecodedPath::aheadFor(const QString &text)
{
    const DecodedPath *ahead = t_ahead;
    if (!ahead || text.isEmpty() || ahead->text.size() != text.size() ||
        ahead->text.constData() != text.constData())
        return nullptr;
    return ahead;
}

DecodedPathScope::DecodedPathScope(const DecodedPath *decoded) : m_previous(t_ahead)
{
    t_ahead = decoded;
}

DecodedPathScope::~DecodedPathScope()
{
    t_ahead = m_previous;
}
