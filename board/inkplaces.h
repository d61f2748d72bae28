#pragma once

#include <QHash>
#include <QRect>
#include <QVector>

#include <vector>

// Where the objects an ink layer holds lie, in tiles of the layer's pixels: a frame that shows a
// small part of a page of thousands of objects asks for those in that part only, instead of going
// over every object the layer holds. Places are given by slot (see InkLayer::State::Look).
class InkPlaces
{
public:
    void clear();
    // The slot's place from now on (an empty rectangle: none).
    void put(int slot, const QRect &rect);
    void remove(int slot);
    // The slots whose place meets the rectangle, each once, in no particular order.
    QVector<int> within(const QRect &rect);
    int size() const;

private:
    static constexpr int TileShift = 7; // tiles of 128 x 128 pixels
    // A place over more tiles than this (an object magnified far) is met by every query instead.
    static constexpr int MaxTiles = 256;
    static quint64 tileKey(int x, int y);
    static QRect tilesOf(const QRect &rect);

    static bool isWide(const QRect &tiles);

    QHash<quint64, QVector<int>> _tiles;
    QVector<int> _wide;
    std::vector<QRect> _placeOf; // by slot
    std::vector<quint32> _seen;  // by slot: the query that last returned it
    quint32 _query = 0;
    int _count = 0;
};
