#include "files/zip/bzipentrystream.h"

#include "files/zip/bzipformat.h"

#include <QDebug>

namespace {
// Chunks handed to the worker, and how much may wait for it before the producer waits in turn.
constexpr int HandSize = 1 << 20;
constexpr qint64 MaxWaiting = 8 << 20;
} // namespace

BZipEntryStream::BZipEntryStream(QIODevice *archive)
    : m_archive(archive), m_out(BZip::ChunkSize, Qt::Uninitialized)
{
    m_crc = crc32(0L, Z_NULL, 0);
    m_zsReady =
        deflateInit2(&m_zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (!m_zsReady) {
        qWarning("BZipEntryStream: deflation init error");
        m_failed = true;
    }
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_pending.reserve(HandSize);
    m_worker = std::thread([this]() { work(); });
}

BZipEntryStream::~BZipEntryStream()
{
    finish();
}

qint64 BZipEntryStream::writeData(const char *data, qint64 size)
{
    if (m_finished)
        return -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_failed)
            return -1;
    }
    // The chunk is handed before it would outgrow its memory; deflating gives the same bytes
    // wherever the input is cut.
    if (!m_pending.isEmpty() && m_pending.size() + size > HandSize)
        handPending();
    m_pending.append(data, int(size));
    if (m_pending.size() >= HandSize)
        handPending();
    return size;
}

void BZipEntryStream::handPending()
{
    QByteArray chunk;
    chunk.swap(m_pending);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_spare.empty()) {
            m_pending.swap(m_spare.front());
            m_spare.pop_front();
        }
    }
    // reserved, so that emptying it keeps its memory
    m_pending.reserve(HandSize);
    m_pending.resize(0);
    hand(std::move(chunk), false);
}

void BZipEntryStream::hand(QByteArray chunk, bool last)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this]() { return m_queued < MaxWaiting || m_failed; });
    m_queued += chunk.size();
    m_queue.push_back(std::move(chunk));
    m_lastHanded = last;
    m_changed.notify_all();
}

void BZipEntryStream::work()
{
    for (;;) {
        QByteArray chunk;
        bool last = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this]() { return !m_queue.empty() || m_lastHanded; });
            if (m_queue.empty())
                return;
            chunk = std::move(m_queue.front());
            m_queue.pop_front();
            m_queued -= chunk.size();
            last = m_queue.empty() && m_lastHanded;
            m_changed.notify_all();
            if (m_failed)
                continue; // the producer is told at its next write; the rest is dropped
        }
        const bool ok = deflateChunk(chunk, last ? Z_FINISH : Z_NO_FLUSH);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!ok) {
            m_failed = true;
            m_changed.notify_all();
        }
        if (!last && m_spare.size() < 2)
            m_spare.push_back(std::move(chunk));
        if (last)
            return;
    }
}

bool BZipEntryStream::deflateChunk(const QByteArray &chunk, int flush)
{
    m_crc = crc32(m_crc, reinterpret_cast<const Bytef *>(chunk.constData()), uInt(chunk.size()));
    m_bytesIn += chunk.size();
    m_zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk.constData()));
    m_zs.avail_in = uInt(chunk.size());
    do {
        m_zs.next_out = reinterpret_cast<Bytef *>(m_out.data());
        m_zs.avail_out = uInt(m_out.size());
        deflate(&m_zs, flush);
        const qint64 have = m_out.size() - qint64(m_zs.avail_out);
        if (have > 0 && m_archive->write(m_out.constData(), have) != have) {
            qWarning("BZipEntryStream: error writing data to device");
            return false;
        }
        m_bytesOut += have;
    } while (m_zs.avail_out == 0);
    return true;
}

bool BZipEntryStream::finish()
{
    if (!m_finished) {
        m_finished = true;
        QByteArray rest;
        rest.swap(m_pending);
        hand(std::move(rest), true);
        if (m_worker.joinable())
            m_worker.join();
        if (m_zsReady)
            deflateEnd(&m_zs);
        m_zsReady = false;
        close();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_failed;
}
