/*
 * Picks the cheaper way for each chunk from two running costs. A chunk goes through started,
 * framed and answered in that order, as framed decides which cost the measured time is added to.
 */
#include "exchange/wire/compressionchoice.h"

#include <QtGlobal>

bool CompressionChoice::compressNext()
{
    if (m_untried > 0) {
        --m_untried;
        return false;
    }
    // Compressed first: on a slow network the first chunks are the ones that count.
    if (m_compressed <= 0)
        return true;
    if (m_stored <= 0)
        return false;
    const bool compressedIsQuicker = m_compressed < m_stored;
    // Choices 32, 64 and so on take the slower way, which keeps its cost current.
    return ++m_choices % TryOtherEvery == 0 ? !compressedIsQuicker : compressedIsQuicker;
}

void CompressionChoice::started(int bytes)
{
    m_compressedNow = false;
    m_bytes = bytes;
    m_timing = bytes > 0;
    m_clock.start();
}

void CompressionChoice::framed(BodyCompression::Outcome outcome)
{
    m_compressedNow = outcome == BodyCompression::Outcome::Compressed;
    if (outcome == BodyCompression::Outcome::Incompressible) {
        // Incompressible chunks in a row skip 1, 2, 4 and so on up to 32 chunks; one that
        // compresses starts again at 1.
        m_untried = m_nextUntried;
        m_nextUntried = qMin(m_nextUntried * 2, LongestUntried);
    } else if (m_compressedNow) {
        m_nextUntried = 1;
    }
}

void CompressionChoice::answered()
{
    if (!m_timing)
        return;
    m_timing = false;
    const double sample = double(m_clock.nsecsElapsed()) / m_bytes;
    double &cost = m_compressedNow ? m_compressed : m_stored;
    // The first sample is taken whole; later a cost of 8 and a sample of 4 give 7.
    cost = cost <= 0 ? sample : cost * 0.75 + sample * 0.25;
}
