#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

// The ink pixels of a black-on-white picture, read once, for the many ring searches of one
// recognition. A table of ink counts over every top-left rectangle answers "is there ink in
// this square" at once, so a search costs a few lookups whatever its radius.
class InkMask
{
public:
    explicit InkMask(const QImage &image);
    ~InkMask();
    InkMask(const InkMask &) = delete;
    InkMask &operator=(const InkMask &) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool at(int x, int y) const { return m_image.constScanLine(y)[x * m_bytes] == 0; }
    // The ring search of ShapeRecognizer::inkDistance: the smallest radius whose ring, clamped
    // into the picture, holds ink.
    int distance(int x, int y) const;

    static constexpr int MaxRing = 60;
    static constexpr int OutOfReach = 120;

private:
    // Whether the square of that radius about the point, clamped into the picture, holds ink.
    // The rings up to a radius, each clamped, cover exactly that square (less the point itself,
    // which the caller tests first where it counts).
    bool squareHasInk(int x, int y, int radius) const;
    uint32_t countAbove(int x, int y) const { return m_counts[size_t(y) * size_t(m_width + 1) + size_t(x)]; }
    template <int Bytes> void count();

    int m_width = 0;
    int m_height = 0;
    // Ink is black: its first colour byte is 0, whatever the picture's format.
    QImage m_image;
    int m_bytes = 0;
    // (width + 1) x (height + 1): the ink in the rectangle (0, 0)..(x - 1, y - 1).
    std::unique_ptr<uint32_t[]> m_counts;
    size_t m_countsSize = 0;
};
