#include "recognition/shapes/inkmask.h"

#include <algorithm>

namespace {

// The table let go of last on this thread: a recognition makes a table of one size for every
// template, and one made in fresh memory costs a page fault every few thousand pixels.
struct SpareTable
{
    std::unique_ptr<uint32_t[]> table;
    size_t size = 0;
};
thread_local SpareTable spareTable;

} // namespace

InkMask::InkMask(const QImage &image)
    : m_width(image.width()), m_height(image.height()), m_image(image), m_bytes(image.depth() / 8)
{
    if (image.isNull() || m_width <= 0 || m_height <= 0 || m_bytes <= 0) {
        m_width = m_height = 0;
        return;
    }
    // Built for every template of every stroke: left uninitialised but for its first row and
    // column, and counted with the pixel size known to the compiler.
    m_countsSize = size_t(m_width + 1) * size_t(m_height + 1);
    if (spareTable.size >= m_countsSize) {
        m_counts = std::move(spareTable.table);
        m_countsSize = spareTable.size;
        spareTable.size = 0;
    } else {
        m_counts.reset(new uint32_t[m_countsSize]);
    }
    switch (m_bytes) {
    case 3:
        count<3>();
        break;
    case 4:
        count<4>();
        break;
    default:
        count<0>();
        break;
    }
}

InkMask::~InkMask()
{
    if (m_counts && m_countsSize >= spareTable.size) {
        spareTable.table = std::move(m_counts);
        spareTable.size = m_countsSize;
    }
}

template <int Bytes> void InkMask::count()
{
    const int bytes = Bytes > 0 ? Bytes : m_bytes;
    const size_t stride = size_t(m_width + 1);
    std::fill(m_counts.get(), m_counts.get() + stride, 0u);
    for (int y = 0; y < m_height; ++y) {
        const uchar *line = m_image.constScanLine(y);
        const uint32_t *above = m_counts.get() + size_t(y) * stride;
        uint32_t *here = m_counts.get() + size_t(y + 1) * stride;
        here[0] = 0;
        uint32_t row = 0;
        for (int x = 0; x < m_width; ++x) {
            row += line[x * bytes] == 0;
            here[x + 1] = above[x + 1] + row;
        }
    }
}

int InkMask::distance(int x, int y) const
{
    if (m_width <= 0 || m_height <= 0)
        return OutOfReach;
    // The first column and row skip the test on the point itself: ring 1 finds it there.
    if (x > 0 && x < m_width && y > 0 && y < m_height && at(x, y))
        return 0;
    if (!squareHasInk(x, y, MaxRing))
        return OutOfReach;
    // The squares grow with the radius: the first that holds ink is found by halving.
    int low = 1, high = MaxRing;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (squareHasInk(x, y, middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

bool InkMask::squareHasInk(int x, int y, int radius) const
{
    // In 64 bits: the point may lie anywhere a path element rounds to.
    const auto clampTo = [](qint64 v, int last) { return int(std::clamp<qint64>(v, 0, last)); };
    const int left = clampTo(qint64(x) - radius, m_width - 1);
    const int right = clampTo(qint64(x) + radius, m_width - 1);
    const int top = clampTo(qint64(y) - radius, m_height - 1);
    const int bottom = clampTo(qint64(y) + radius, m_height - 1);
    const uint32_t inside = countAbove(right + 1, bottom + 1) - countAbove(left, bottom + 1) -
                            countAbove(right + 1, top) + countAbove(left, top);
    return inside != 0;
}
