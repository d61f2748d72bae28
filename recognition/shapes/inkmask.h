#pragma once

#include <QImage>

#include <vector>

// The ink pixels of a black-on-white picture, read once, for the many ring searches of one
// recognition.
class InkMask
{
public:
    explicit InkMask(const QImage &image);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool at(int x, int y) const { return m_ink[size_t(y) * size_t(m_width) + size_t(x)] != 0; }
    // The ring search of ShapeRecognizer::inkDistance.
    int distance(int x, int y) const;

    static constexpr int MaxRing = 60;
    static constexpr int OutOfReach = 120;

private:
    bool ringHasInk(int x, int y, int radius) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_ink;
};
