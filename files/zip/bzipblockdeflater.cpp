#include "files/zip/bzipblockdeflater.h"

#include "document/sidebyside.h"

#include <QIODevice>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <future>

#include <zlib.h>

namespace {

// What a block's deflate stream may reach back into the block before it.
constexpr int DictionarySize = 32 * 1024;

// The threads that deflate blocks: their own pool, so that a save never waits for pictures being
// read in the global one.
QThreadPool *deflaters()
{
    static QThreadPool *pool = SideBySide::ownPool(qBound(1, QThread::idealThreadCount() - 1, 8), 5000);
    return pool;
}

// Blocks under way at once: enough to keep every deflater busy while the finished ones are
// written, and a bound on what a save holds (about two megabytes a block, input and output).
int maxUnderWay()
{
    return 2 * deflaters()->maxThreadCount() + 1;
}

} // namespace

struct BZipBlockDeflater::Block
{
    QByteArray input;
    QByteArray dictionary;
    bool last = false;
    QByteArray output;
    quint32 crc = 0;
    std::promise<void> made;
    std::future<void> done = made.get_future();

    void run()
    {
        crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(input.constData()),
                    uInt(input.size()));
        output = deflateBlock(input, dictionary, last);
        made.set_value();
    }
};

BZipBlockDeflater::BZipBlockDeflater(QIODevice *archive, const char *who) : m_archive(archive), m_who(who)
{
    m_crc = crc32(0L, Z_NULL, 0);
}

BZipBlockDeflater::~BZipBlockDeflater()
{
    // blocks still under way refer to nothing of ours, but their output is not wanted
    for (const std::shared_ptr<Block> &block : m_underWay)
        block->done.wait();
}

QByteArray BZipBlockDeflater::deflateBlock(const QByteArray &input, const QByteArray &dictionary, bool last)
{
    z_stream zs = {};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    if (!dictionary.isEmpty() &&
        deflateSetDictionary(&zs, reinterpret_cast<const Bytef *>(dictionary.constData()),
                             uInt(dictionary.size())) != Z_OK) {
        deflateEnd(&zs);
        return QByteArray();
    }
    // the bound holds a finished stream; a sync flush ends with five bytes of an empty stored block
    QByteArray out(int(deflateBound(&zs, uLong(input.size())) + 16), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    zs.avail_in = uInt(input.size());
    qint64 have = 0;
    int status = Z_OK;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + have);
        zs.avail_out = uInt(out.size() - have);
        status = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
        have = out.size() - qint64(zs.avail_out);
        if (status == Z_STREAM_ERROR || (last ? status == Z_STREAM_END : zs.avail_out > 0))
            break;
        if (status == Z_BUF_ERROR && zs.avail_out > 0) {
            status = Z_STREAM_ERROR; // no progress with room to spare
            break;
        }
        out.resize(out.size() * 2);
    }
    deflateEnd(&zs);
    if (status == Z_STREAM_ERROR)
        return QByteArray();
    out.resize(int(have));
    return out;
}

bool BZipBlockDeflater::write(const char *data, qint64 size)
{
    if (m_failed || m_finished)
        return false;
    while (size > 0) {
        const int room = BlockSize - m_pending.size();
        const int taken = int(qMin<qint64>(room, size));
        if (m_pending.capacity() < BlockSize)
            m_pending.reserve(BlockSize);
        m_pending.append(data, taken);
        data += taken;
        size -= taken;
        // a full block waits for more: only the last block is finished
        if (m_pending.size() == BlockSize && size > 0)
            hand(false);
    }
    // a full block is handed at the next write, or as the last one
    writeFinished(maxUnderWay());
    return !m_failed;
}

void BZipBlockDeflater::hand(bool last)
{
    auto block = std::make_shared<Block>();
    block->input.swap(m_pending);
    block->dictionary = m_dictionary;
    block->last = last;
    if (!last)
        m_dictionary = block->input.right(DictionarySize);
    m_underWay.push_back(block);
    if (last) {
        // the calling thread waits for it anyway
        block->run();
        return;
    }
    deflaters()->start(QRunnable::create([block] { block->run(); }));
    writeFinished(maxUnderWay());
}

void BZipBlockDeflater::writeFinished(int wait)
{
    while (!m_underWay.empty()) {
        const std::shared_ptr<Block> head = m_underWay.front();
        if (int(m_underWay.size()) <= wait &&
            head->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        head->done.wait();
        m_underWay.pop_front();
        if (m_failed)
            continue;
        if (head->output.isEmpty()) {
            qWarning("%s: deflation error", m_who);
            m_failed = true;
            continue;
        }
        m_crc = crc32_combine(m_crc, head->crc, z_off_t(head->input.size()));
        m_bytesIn += head->input.size();
        if (!writeOut(head->output))
            m_failed = true;
    }
}

bool BZipBlockDeflater::writeOut(const QByteArray &bytes)
{
    if (m_archive->write(bytes) != bytes.size()) {
        qWarning("%s: error writing data to device", m_who);
        return false;
    }
    m_bytesOut += bytes.size();
    return true;
}

bool BZipBlockDeflater::finish()
{
    if (!m_finished) {
        m_finished = true;
        if (!m_failed)
            hand(true);
        writeFinished(0);
    }
    return !m_failed;
}
