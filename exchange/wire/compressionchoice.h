#pragma once

#include "exchange/wire/bodycompression.h"

#include <QElapsedTimer>

// Whether the chunks of a transfer are worth compressing on its connection. zlib's fastest level
// makes about 100 MB/s: a classroom's wireless carries a fifth of that and gains three times
// over on text, a cable between two computers carries seven times more and loses. So the time
// from a chunk being framed to the request for the next one, per byte of the file, is kept for
// stored and for compressed chunks, and the quicker way is taken; every so often the other is
// tried again, since the network and the file's content change. Chunks whose first bytes did
// not shrink make the next ones go stored untried for a while (most files a class exchanges
// are packed already), the while doubling up to a limit.
class CompressionChoice
{
public:
    // One chunk in this many that would shrink tries the way not taken.
    static constexpr int TryOtherEvery = 32;
    // At most this many chunks go untried after ones that did not shrink.
    static constexpr int LongestUntried = 32;

    // Whether the next chunk is to be tried for compression.
    bool compressNext();
    // A chunk of this many of the file's bytes is being framed; then what became of it.
    void started(int bytes);
    void framed(BodyCompression::Outcome outcome);
    // The request for the next chunk came.
    void answered();
    // Nanoseconds per byte of the file, as last measured; 0 when not measured yet.
    double storedCost() const { return m_stored; }
    double compressedCost() const { return m_compressed; }

private:
    double m_stored = 0;
    double m_compressed = 0;
    int m_choices = 0;
    int m_untried = 0;
    int m_nextUntried = 1;
    QElapsedTimer m_clock;
    bool m_timing = false;
    bool m_compressedNow = false;
    int m_bytes = 0;
};
