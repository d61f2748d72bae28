#pragma once

#include <QtGlobal>

#include <atomic>

// What reading one archive may inflate. A few kilobytes of deflate data inflate to gigabytes: an
// entry is checked against these before anything of it is written, and its inflation stops at its
// declared size.
namespace BZipBounds {

// Deflate cannot expand more than about 1032 to 1; a declared size beyond that is a lie.
constexpr qint64 MaxDeflateRatio = 1032;
constexpr qint64 DeflateSlack = 1024;
// An entry, and an archive's entries together, inflate this much freely...
constexpr qint64 RatioFreeBytes = qint64(64) << 20;
// ...and beyond it at most this many times their compressed bytes. Pictures and media hardly
// shrink, the XML of documents shrinks a few times to a few dozen times; a zip bomb a thousand.
constexpr qint64 MaxRatio = 100;
// What all the entries read from one archive may inflate to together, whatever its size.
constexpr qint64 MaxArchiveTotal = qint64(8) << 30;
// An entry gathered whole in memory (a main XML document, a page, an embedded picture).
constexpr qint64 MaxInMemoryEntry = qint64(256) << 20;

// What an entry may inflate to for its compressed size.
inline qint64 entryAllowance(qint64 compressed)
{
    return qMax(RatioFreeBytes, compressed * MaxRatio);
}

} // namespace BZipBounds

// The inflated bytes one archive has given so far, against what its size allows. Entries reserve
// their declared size before they are read; reading on several threads is allowed.
class BZipBudget
{
public:
    void setArchiveSize(qint64 compressed)
    {
        m_limit = qMin(BZipBounds::MaxArchiveTotal, BZipBounds::entryAllowance(compressed));
    }
    qint64 limit() const { return m_limit; }
    qint64 used() const { return m_used.load(); }
    // False, reserving nothing, when the bytes would pass the limit.
    bool reserve(qint64 bytes)
    {
        qint64 now = m_used.load();
        do {
            if (bytes < 0 || now + bytes > m_limit)
                return false;
        } while (!m_used.compare_exchange_weak(now, now + bytes));
        return true;
    }
    // What a reservation did not use.
    void giveBack(qint64 bytes) { m_used -= bytes; }

private:
    qint64 m_limit = BZipBounds::MaxArchiveTotal;
    std::atomic<qint64> m_used{0};
};
