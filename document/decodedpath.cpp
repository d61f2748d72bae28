#include "document/decodedpath.h"

#include "app/services/codecs.h"
#include "document/storedpoints.h"
#include "document/streamguard.h"
#include "document/streamvalue.h"

#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>

namespace {
thread_local const DecodedPath *t_ahead = nullptr;
} // namespace

// Its stream is checked before it is trusted: a damaged element count would make the reader append
// billions of elements.
bool readStoredPath(const QString &text, QPainterPath &path)
{
    return readStoredPathFlat(text, path, nullptr);
}

namespace {

// Whether encoding bytes gives text back: its length with the padding, and the last group of
// characters (whose spare bits the decoder ignores) as encoding makes it.
bool isBase64Of(const QString &text, const QByteArray &bytes)
{
    if (text.size() != (bytes.size() + 2) / 3 * 4)
        return false;
    const int lastGroup = (bytes.size() - 1) / 3 * 3;
    const QByteArray tail = bytes.mid(lastGroup).toBase64();
    return text.midRef(text.size() - tail.size()) == QLatin1String(tail);
}

} // namespace

bool readStoredPathFlat(const QString &text, QPainterPath &path, bool *storedFlat, StoredPoints *points)
{
    path = QPainterPath();
    if (storedFlat)
        *storedFlat = false;
    if (text.isEmpty())
        return true;
    QByteArray bytes;
    bool flat = false;
    if (!decodeStreamText(text, bytes) || bytes.isEmpty() || !StreamGuard::pathFits(bytes, &flat))
        return false;
    // a path stored flat is drawn from its bytes; the reader would go through a stream
    if (storedFlat && flat && isBase64Of(text, bytes)) {
        *storedFlat = true;
        if (points) {
            *points = StoredPoints::fromStoredBytes(bytes);
            if (!points->isNull())
                return true;
        }
        path = StreamGuard::storedFlatPath(bytes);
        return true;
    }
    // the reader appends element by element: room for all of them at once keeps the path as
    // small as a path drawn anew
    const qint32 count = qFromBigEndian<qint32>(bytes.constData());
    if (count == 0)
        return true;
    path.reserve(count);
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    stream >> path;
    if (stream.status() != QDataStream::Ok) {
        path = QPainterPath();
        return false;
    }
    return true;
}

namespace {

// The strokes of one pen bring the same pen, brush and pattern texts, each its own copy: a text
// met again is handed on as the copy met first, which the object side knows without comparing
// the characters.
QString sharedText(const QString &text)
{
    static thread_local QVector<QString> recent;
    for (const QString &known : qAsConst(recent)) {
        if (known == text)
            return known;
    }
    // a handful of pens in a document; the oldest is forgotten first
    if (recent.size() >= 8)
        recent.removeFirst();
    recent.append(text);
    return text;
}

} // namespace

DecodedPath DecodedPath::decode(const BProperties &map)
{
    DecodedPath decoded;
    decoded.texts.reserve(map.size());
    decoded.places.reserve(map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        decoded.texts.append({it.key(), it.value()});
        decoded.places.append(&it.value());
    }
    decoded.object = ObjectMapValues::read(map);
    decoded.stroke = StrokeMapValues::read(map, true);
    decoded.finishOnReader();
    return decoded;
}

void DecodedPath::finishOnReader()
{
    for (QString *text : {&object.pen.value, &object.brush.value, &stroke.pattern.value})
        *text = sharedText(*text);
}

// One walk over the map, comparing where the texts lie, not what they say: a copy of the map
// walks in the same order, so each key is found at once.
bool DecodedPath::describes(const BProperties &map) const
{
    if (texts.isEmpty() || map.isEmpty())
        return false;
    // one string data is one text; the characters themselves are not touched
    const auto same = [](const QString &a, const QString &b) {
        return const_cast<QString &>(a).data_ptr() == const_cast<QString &>(b).data_ptr();
    };
    // a place no longer in the map is only a hint: fetching it reads nothing
    for (const void *place : places)
        __builtin_prefetch(place);
    QVarLengthArray<bool, 64> seen(texts.size());
    std::fill(seen.begin(), seen.end(), false);
    int next = 0;
    int found = 0;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        int at = next < texts.size() && same(texts.at(next).first, it.key()) ? next : -1;
        for (int i = 0; at < 0 && i < texts.size(); ++i) {
            if (same(texts.at(i).first, it.key()))
                at = i;
        }
        if (at < 0 || seen[at]) {
            // a key added since
            if (isReadMapKey(it.key()))
                return false;
            continue;
        }
        seen[at] = true;
        ++found;
        next = at + 1;
        if (!same(texts.at(at).second, it.value()) && isReadMapKey(it.key()))
            return false;
    }
    for (int i = 0; found < texts.size() && i < texts.size(); ++i) {
        // a key gone since
        if (!seen[i] && isReadMapKey(texts.at(i).first))
            return false;
    }
    return true;
}

const DecodedPath *DecodedPath::aheadFor(const BProperties &map)
{
    const DecodedPath *ahead = t_ahead;
    if (ahead && ahead->mapless)
        return map.isEmpty() ? ahead : nullptr;
    if (!ahead || map.isEmpty())
        return nullptr;
    if (ahead->described.isSharedWith(map))
        return ahead;
    if (!ahead->describes(map))
        return nullptr;
    ahead->described = map;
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
