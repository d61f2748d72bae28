#pragma once

#include <QByteArray>
#include <QIODevice>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <zlib.h>

// The bytes of one zip entry as they are produced: what is written here is deflated and written
// to the archive's device on a worker thread, in order, so that the producer goes on while the
// entry is compressed. The archive's device belongs to the worker until finish() returns.
class BZipEntryStream : public QIODevice
{
public:
    explicit BZipEntryStream(QIODevice *archive);
    ~BZipEntryStream() override;

    // Sends what is left, waits for the worker and ends the deflate stream; false when reading,
    // compressing or writing failed. The results below are then final.
    bool finish();
    quint32 crc() const { return m_crc; }
    qint64 bytesIn() const { return m_bytesIn; }
    qint64 bytesOut() const { return m_bytesOut; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    void hand(QByteArray chunk, bool last);
    void handPending();
    void work();
    bool deflateChunk(const QByteArray &chunk, int flush);

    QIODevice *m_archive;
    QByteArray m_pending;
    z_stream m_zs = {};
    bool m_zsReady = false;
    QByteArray m_out;
    quint32 m_crc = 0;
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
    bool m_finished = false;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queue;
    // Chunks the worker is done with, filled again by the producer: a fresh chunk costs a page
    // fault for each of its pages, and a chunk that grows is copied.
    std::deque<QByteArray> m_spare;
    qint64 m_queued = 0;
    bool m_lastHanded = false;
    bool m_failed = false;
    std::thread m_worker;
};
