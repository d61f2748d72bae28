#pragma once

#include <QElapsedTimer>

// Whether the chunks of a transfer that would shrink are worth compressing on its connection.
// zlib's fastest level makes about 100 MB/s: a classroom's wireless carries a fifth of that and
// gains three times over on text, a cable between two computers carries seven times more and
// loses. So the time from a chunk being framed to the request for the next one, per byte of the
// file, is kept for stored and for compressed chunks, and the quicker way is taken; every so
// often the other is tried again, since the network and the file's content change.
class CompressionChoice
{
public:
    // One chunk in this many that would shrink tries the way not taken.
    static constexpr int TryOtherEvery = 32;

    // Whether the next chunk that would shrink is compressed.
    bool compressNext();
    // A chunk of this many of the file's bytes is being framed; then it was framed compressed
    // or stored.
    void started(int bytes);
    void framed(bool compressed) { m_compressedNow = compressed; }
    // The request for the next chunk came.
    void answered();
    // Nanoseconds per byte of the file, as last measured; 0 when not measured yet.
    double storedCost() const { return m_stored; }
    double compressedCost() const { return m_compressed; }

private:
    double m_stored = 0;
    double m_compressed = 0;
    int m_choices = 0;
    QElapsedTimer m_clock;
    bool m_timing = false;
    bool m_compressedNow = false;
    int m_bytes = 0;
};
