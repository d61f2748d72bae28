#include "recognition/shapes/inkmask.h"

#include <algorithm>

InkMask::InkMask(const QImage &image) : m_width(image.width()), m_height(image.height())
{
    if (image.isNull())
        return;
    m_ink.resize(size_t(m_width) * size_t(m_height));
    const int bytes = image.depth() / 8;
    for (int y = 0; y < m_height; ++y) {
        const uchar *line = image.constScanLine(y);
        // Ink is black: its first colour byte is 0, whatever the picture's format.
        for (int x = 0; x < m_width; ++x)
            m_ink[size_t(y) * size_t(m_width) + size_t(x)] = line[x * bytes] == 0;
    }
}

int InkMask::distance(int x, int y) const
{
    if (m_width <= 0 || m_height <= 0)
        return OutOfReach;
    // The first column and row skip the test on the point itself: ring 1 finds it there.
    if (x > 0 && x < m_width && y > 0 && y < m_height && at(x, y))
        return 0;
    for (int radius = 1; radius <= MaxRing; ++radius) {
        if (ringHasInk(x, y, radius))
            return radius;
    }
    return OutOfReach;
}

bool InkMask::ringHasInk(int x, int y, int radius) const
{
    const auto clampX = [this](int px) { return std::clamp(px, 0, m_width - 1); };
    const auto clampY = [this](int py) { return std::clamp(py, 0, m_height - 1); };
    const int top = clampY(y - radius);
    const int bottom = clampY(y + radius);
    const int left = clampX(x - radius);
    const int right = clampX(x + radius);
    // Clamping every pixel of the ring gives the border of the clamped square: a ring that lies
    // wholly outside the picture reads the nearest edge pixels.
    for (int px = left; px <= right; ++px) {
        if (at(px, top) || at(px, bottom))
            return true;
    }
    for (int py = top; py <= bottom; ++py) {
        if (at(left, py) || at(right, py))
            return true;
    }
    return false;
}
