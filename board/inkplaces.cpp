/*
 * Keeps an index from square tiles to slots, so that a query looks at the lists of the tiles it
 * covers and not at every place. put() files a slot under each tile its place touches, or in one
 * separate list when there are too many. remove() works out the same tiles again from the stored
 * place, so _placeOf and the lists must change together. within() gathers candidates from both and
 * tests them against their exact places.
 */
#include "board/inkplaces.h"

#include <algorithm>
#include <limits>

void InkPlaces::clear()
{
    _tiles.clear();
    _wide.clear();
    _placeOf.clear();
    _seen.clear();
    _count = 0;
}

quint64 InkPlaces::tileKey(int x, int y)
{
    // Going through quint32 keeps the sign bits of a negative y out of the x half: (3, -1) gives
    // 0x00000003FFFFFFFF.
    return (quint64(quint32(x)) << 32) | quint32(y);
}

QRect InkPlaces::tilesOf(const QRect &rect)
{
    // arithmetic shifts round towards minus infinity, so tiles left of or above zero work alike
    return QRect(QPoint(rect.left() >> TileShift, rect.top() >> TileShift),
                 QPoint(rect.right() >> TileShift, rect.bottom() >> TileShift));
}

bool InkPlaces::isWide(const QRect &tiles)
{
    // Multiplied in 64 bits, as the product could overflow an int. 16 x 16 tiles are still filed
    // one by one, 17 x 16 are wide.
    return qint64(tiles.width()) * tiles.height() > MaxTiles;
}

void InkPlaces::put(int slot, const QRect &rect)
{
    if (slot < 0)
        return;
    if (size_t(slot) < _placeOf.size() && _placeOf[size_t(slot)] == rect)
        return;
    // The old place must leave the lists before _placeOf is overwritten, since remove() finds its
    // tiles through it.
    remove(slot);
    if (rect.isEmpty())
        return;
    if (size_t(slot) >= _placeOf.size()) {
        _placeOf.resize(size_t(slot) + 1);
        _seen.resize(size_t(slot) + 1, 0);
    }
    _placeOf[size_t(slot)] = rect;
    ++_count;
    const QRect tiles = tilesOf(rect);
    if (isWide(tiles)) {
        _wide.append(slot);
        return;
    }
    for (int y = tiles.top(); y <= tiles.bottom(); ++y) {
        for (int x = tiles.left(); x <= tiles.right(); ++x)
            _tiles[tileKey(x, y)].append(slot);
    }
}

void InkPlaces::remove(int slot)
{
    if (slot < 0 || size_t(slot) >= _placeOf.size() || _placeOf[size_t(slot)].isEmpty())
        return;
    const QRect tiles = tilesOf(_placeOf[size_t(slot)]);
    _placeOf[size_t(slot)] = QRect();
    --_count;
    if (isWide(tiles)) {
        _wide.removeOne(slot);
        return;
    }
    for (int y = tiles.top(); y <= tiles.bottom(); ++y) {
        for (int x = tiles.left(); x <= tiles.right(); ++x) {
            const auto it = _tiles.find(tileKey(x, y));
            if (it == _tiles.end())
                continue;
            it->removeOne(slot);
            // Dropping empty lists keeps the walk of a wide query to tiles in use.
            if (it->isEmpty())
                _tiles.erase(it);
        }
    }
}

QVector<int> InkPlaces::within(const QRect &rect)
{
    QVector<int> found;
    if (rect.isEmpty() || _count == 0)
        return found;
    // Each query has its own number, so marks of earlier queries need no clearing. At the maximum
    // the marks are zeroed and counting restarts at 1, as 0 stands for an unmarked slot.
    if (++_query == std::numeric_limits<quint32>::max()) {
        std::fill(_seen.begin(), _seen.end(), 0);
        _query = 1;
    }
    const auto take = [&](int slot) {
        if (_seen[size_t(slot)] == _query || !_placeOf[size_t(slot)].intersects(rect))
            return;
        _seen[size_t(slot)] = _query;
        found.append(slot);
    };
    for (int slot : qAsConst(_wide))
        take(slot);
    const QRect tiles = tilesOf(rect);
    if (isWide(tiles)) {
        // a query over that many tiles goes over the tiles held instead
        for (auto it = _tiles.constBegin(); it != _tiles.constEnd(); ++it) {
            for (int slot : *it)
                take(slot);
        }
        return found;
    }
    for (int y = tiles.top(); y <= tiles.bottom(); ++y) {
        for (int x = tiles.left(); x <= tiles.right(); ++x) {
            const auto it = _tiles.constFind(tileKey(x, y));
            if (it == _tiles.constEnd())
                continue;
            for (int slot : *it)
                take(slot);
        }
    }
    return found;
}

int InkPlaces::size() const
{
    return _count;
}
