#include "exchange/wire/compressionchoice.h"

bool CompressionChoice::compressNext()
{
    // Compressed first: on a slow network the first chunks are the ones that count.
    if (m_compressed <= 0)
        return true;
    if (m_stored <= 0)
        return false;
    const bool compressedIsQuicker = m_compressed < m_stored;
    return ++m_choices % TryOtherEvery == 0 ? !compressedIsQuicker : compressedIsQuicker;
}

void CompressionChoice::started(int bytes)
{
    m_compressedNow = false;
    m_bytes = bytes;
    m_timing = bytes > 0;
    m_clock.start();
}

void CompressionChoice::answered()
{
    if (!m_timing)
        return;
    m_timing = false;
    const double sample = double(m_clock.nsecsElapsed()) / m_bytes;
    double &cost = m_compressedNow ? m_compressed : m_stored;
    cost = cost <= 0 ? sample : cost * 0.75 + sample * 0.25;
}
